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
        // One line, a little smaller if need be; a caption that would have to shrink more
        // breaks at words instead, and shrinks until its lines fit the row's height. So
        // "Airflow I" never leaves its "I" alone on a second line.
        readonly property bool oneLine: fullWidth.advanceWidth * 0.85 <= width
        wrapMode: oneLine ? Text.NoWrap : Text.WordWrap
        fontSizeMode: oneLine ? Text.HorizontalFit : Text.Fit
        minimumPixelSize: 9
        // (Eliding or a line limit would stop a wrapped caption from shrinking: Qt counts a
        // cut text as fitting.)
        elide: oneLine ? Text.ElideRight : Text.ElideNone
        TextMetrics { id: fullWidth; font: caption.font; text: caption.text }
    }
    Row {
        id: controls
        x: caption.x + row.labelWidth + 4
        height: parent.height
        spacing: 6
    }
}
