import QtQuick
import QtQuick.Controls
import TerminalApp

// The Setpoints page: a read-only grid of labels on a 360-unit-wide page. Items are made once
// from the model's name list; a refresh only changes their bindings.
Rectangle {
    id: root
    color: Theme.background
    readonly property var model: App.setpoints

    Flickable {
        anchors.fill: parent
        contentWidth: page.width
        contentHeight: page.height
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Item {
            id: page
            width: 360; height: 320

            // Speed-step and setpoint rows are easier to follow on alternate shading.
            Repeater {
                model: 6
                Rectangle {
                    readonly property QtObject heading: root.model.label("LabelConsigne" + (index + 1) + "a")
                    visible: heading ? heading.text !== "" : false
                    x: 5; y: 100 + index * 35; width: 350; height: 30
                    radius: 3
                    color: index % 2 === 0 ? Theme.panel : "transparent"
                }
            }

            Repeater {
                model: root.model.labelNames
                Label {
                    id: cell
                    // Each property of the label has its own change signal: a new value
                    // re-evaluates only the bindings that show it.
                    readonly property QtObject info: root.model.label(modelData)
                    objectName: modelData
                    visible: info.visible
                    x: info.x; y: info.y
                    width: info.width || 45
                    height: info.height || 20
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: info.align === "center" ? Text.AlignHCenter
                                       : info.align === "trailing" ? Text.AlignRight : Text.AlignLeft
                    text: info.text
                    color: Theme.text
                    font.pixelSize: Theme.fontNormal
                    font.bold: info.bold
                    // A long translation shrinks a little on its line; when it would have to
                    // shrink more, a row heading (30 high) breaks at words and shrinks until
                    // its lines fit, rather than run over its neighbours. Centred headings
                    // keep a gap between them ("Fan 1", "Fan 2" over their columns).
                    readonly property bool oneLine: height < 30 || fullWidth.advanceWidth * 0.85 <= width
                    wrapMode: oneLine ? Text.NoWrap : Text.WordWrap
                    fontSizeMode: oneLine ? Text.HorizontalFit : Text.Fit
                    minimumPixelSize: 9
                    // (Eliding or a line limit would stop a wrapped heading from shrinking:
                    // Qt counts a cut text as fitting.)
                    elide: oneLine ? Text.ElideRight : Text.ElideNone
                    leftPadding: info.align === "center" ? 4 : 0
                    rightPadding: leftPadding
                    TextMetrics { id: fullWidth; font: cell.font; text: cell.text }
                    Accessible.name: text
                }
            }
        }
    }
}
