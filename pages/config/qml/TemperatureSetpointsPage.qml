import QtQuick
import QtQuick.Controls
import TerminalApp

// The temperature setpoints of a mode page (the same on every mode that has them): three
// tenths rows whose captions and registers follow the neutral-band regulation.
Flickable {
    id: root
    property var cfg
    property var host
    // The controls take their names from the page's users: they bind to their editors once
    // those names are in.
    property bool ready: false
    Component.onCompleted: ready = true
    // Key prefix of the page's texts ("CA3") and the names of its three boxes.
    property string prefix
    property var boxes: []
    readonly property var texts: cfg ? cfg.texts : ({})
    readonly property var shown: cfg ? cfg.shown : ({})

    contentHeight: column.height
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Column {
        id: column
        width: root.width
        spacing: 4
        Label {
            x: 8; height: 30
            verticalAlignment: Text.AlignVCenter
            text: root.texts[root.prefix + ".Title"] || ""
            font.pixelSize: Theme.fontLarge
            font.bold: true
            color: Theme.text
        }
        Label {
            x: 8; height: 24
            visible: root.shown[root.prefix + ".Subtitle"] || false
            text: root.texts[root.prefix + ".Subtitle"] || ""
            font.pixelSize: Theme.fontNormal
            color: Theme.textMuted
        }
        Repeater {
            model: 3
            ConfigRow {
                id: tempRow
                label: root.texts[root.prefix + ".Row" + (index + 1)] || ""
                visible: box.field ? box.field.visible : false
                NumberBox {
                    id: box
                    objectName: root.boxes[index] || ""
                    host: root.ready ? root.host : null
                }
                Label {
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: "°C"
                    font.pixelSize: Theme.fontNormal
                    color: Theme.text
                }
            }
        }
    }
}
