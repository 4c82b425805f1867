import QtQuick
import QtQuick.Controls
import TerminalApp

// One grid of the Diagnostics page: a header row, then 30-unit rows on alternating backgrounds.
// The model signals the cells that changed; only those are drawn again.
Item {
    id: root
    property var grid
    readonly property var widths: grid ? grid.columnWidths : []
    // A column of width 0 shares what the others leave with the other such columns.
    function widthOf(column) {
        const w = widths[column] || 0
        if (w > 0)
            return w
        let used = 0, shared = 0
        const columns = grid ? grid.headers.length : 0
        for (let i = 0; i < columns; ++i) {
            if ((widths[i] || 0) > 0)
                used += widths[i]
            else
                ++shared
        }
        return Math.max(60, (root.width - 10 - used) / Math.max(1, shared))
    }

    Row {
        id: header
        x: 5; y: 4
        Repeater {
            model: root.grid ? root.grid.headers : []
            Rectangle {
                width: root.widthOf(index); height: 30
                color: Theme.panel
                Label {
                    anchors { fill: parent; leftMargin: 6; rightMargin: 6 }
                    verticalAlignment: Text.AlignVCenter
                    text: modelData
                    font.bold: true
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 9
                }
            }
        }
    }
    TableView {
        id: table
        anchors { top: header.bottom; left: parent.left; leftMargin: 5; right: parent.right; bottom: parent.bottom }
        clip: true
        model: root.grid
        boundsBehavior: Flickable.StopAtBounds
        columnWidthProvider: function (column) { return root.widthOf(column) }
        rowHeightProvider: function () { return 30 }
        delegate: Rectangle {
            required property int row
            required property int column
            required property string display
            required property bool stale
            implicitWidth: root.widthOf(column); implicitHeight: 30
            color: row % 2 ? Theme.panel : Theme.background
            Text {
                anchors { fill: parent; leftMargin: 6; rightMargin: 6 }
                verticalAlignment: Text.AlignVCenter
                text: display
                color: Theme.text
                opacity: stale ? 0.45 : 1
                font.pixelSize: Theme.fontNormal
                elide: Text.ElideRight
            }
        }
        ScrollIndicator.vertical: ScrollIndicator {}
    }
}
