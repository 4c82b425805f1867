import QtQuick
import QtQuick.Controls
import TerminalApp

// A button that draws its own background: the style's raised background is an effect that
// software rendering (machines without a GPU, the offscreen platform) leaves out, which would
// leave a highlighted button as white text on white.
Button {
    id: control
    font.pixelSize: Theme.fontNormal
    background: Rectangle {
        implicitWidth: 88
        implicitHeight: Theme.touch
        radius: 4
        opacity: control.enabled ? 1 : 0.45
        color: control.highlighted ? (control.down ? Qt.darker(Theme.primary, 1.2) : Theme.primary)
                                   : (control.down ? Theme.divider : Theme.panel)
        border.color: control.highlighted ? "transparent" : Theme.divider
        border.width: control.visualFocus ? 2 : 1
    }
    contentItem: Label {
        text: control.text
        font: control.font
        color: control.highlighted ? Theme.white : Theme.text
        opacity: control.enabled ? 1 : 0.6
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
