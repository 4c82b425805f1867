import QtQuick
import QtQuick.Controls
import TerminalApp

// The action bar: nine quick-command buttons of 40 x 40.
Rectangle {
    id: root
    color: Theme.panel
    property bool contentVisible: true
    readonly property var model: App.bars

    Row {
        y: 2
        visible: root.contentVisible
        Repeater {
            model: root.model.buttons
            AbstractButton {
                id: button
                objectName: modelData.name
                width: 40; height: 40
                visible: modelData.visible
                enabled: modelData.enabled
                onClicked: root.model.SpeedButtonClick(index)
                Accessible.name: modelData.accessibleName || modelData.name
                Accessible.onPressAction: root.model.SpeedButtonClick(index)
                background: Rectangle {
                    color: "transparent"
                    border.width: modelData.sticky ? 2 : 0
                    border.color: modelData.pressed ? Theme.pressedFrame : Theme.unpressedFrame
                    radius: 4
                    Rectangle {
                        anchors.fill: parent
                        radius: 4
                        color: modelData.pressed ? Theme.pressedFrame : Theme.unpressedFrame
                        opacity: 0.1
                    }
                }
                contentItem: Item {
                    Image {
                        anchors.centerIn: parent
                        width: 32; height: 32
                        visible: (modelData.picture || "") !== ""
                        source: visible ? "qrc:/resources/icons/" + modelData.picture + ".svg" : ""
                        sourceSize: Qt.size(64, 64)
                        opacity: button.enabled ? 1 : 0.4
                    }
                    Label {
                        anchors.centerIn: parent
                        text: modelData.text || ""
                        font.pixelSize: modelData.fontSize || Theme.fontNormal
                    }
                }
            }
        }
    }
}
