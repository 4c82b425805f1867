import QtQuick
import QtQuick.Controls
import TerminalApp

// The Visualisation page: the synoptic as stacked layers with its labels, on a 360 x 450 page.
Rectangle {
    id: root
    color: Theme.background
    readonly property var model: App.visu
    readonly property var labels: model.labels

    Item {
        id: page
        width: 360; height: 450

        Repeater {
            model: root.model.layers
            Image {
                objectName: modelData
                x: 5; y: 148; width: 350; height: 151
                source: "qrc:/resources/synoptic/" + modelData + ".svg"
                sourceSize: Qt.size(700, 302)
            }
        }

        Repeater {
            model: Object.keys(root.labels)
            Label {
                readonly property var spec: root.labels[modelData]
                objectName: modelData
                visible: spec.visible
                x: spec.x; y: spec.y
                width: spec.width || 75
                text: spec.text
                color: spec.color || Theme.text
                font.pixelSize: spec.fontSize || Theme.fontNormal
                font.bold: spec.bold || false
                horizontalAlignment: spec.align === "center" ? Text.AlignHCenter
                                   : spec.align === "trailing" ? Text.AlignRight : Text.AlignLeft
            }
        }
    }
}
