import QtQuick
import QtQuick.Controls
import TerminalApp

// One row of a configuration sub-page: its caption on the left, its controls on the right.
Item {
    id: row
    property string label
    property int labelWidth: 150
    default property alias content: controls.data
    width: parent ? parent.width : 360
    height: Theme.touch + 2

    Label {
        id: caption
        x: 8
        width: row.labelWidth
        height: parent.height
        verticalAlignment: Text.AlignVCenter
        text: row.label
        color: Theme.text
        font.pixelSize: Theme.fontNormal
        wrapMode: Text.WordWrap
        fontSizeMode: Text.Fit
        minimumPixelSize: 9
    }
    Row {
        id: controls
        x: caption.x + row.labelWidth + 4
        height: parent.height
        spacing: 6
    }
}
