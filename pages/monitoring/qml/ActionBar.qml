import QtQuick
import QtQuick.Controls
import TerminalApp

// The action bar: nine quick-command buttons of 40 x 40 at fixed places (a hidden button leaves
// its place empty). The model lists them from left to right; a press names the button's own
// number, not its place.
Rectangle {
    id: root
    color: Theme.panel
    property bool contentVisible: true
    readonly property var model: App.bars

    Item {
        anchors.fill: parent
        visible: root.contentVisible

        Repeater {
            // A fixed count keeps the delegates alive across refreshes; each reads its entry.
            model: 9
            AbstractButton {
                id: button
                readonly property var entry: root.model.buttons[index] || ({})
                readonly property bool frameBlack: entry.tint === "#000000"

                objectName: entry.name || ""
                x: index * Theme.touch
                y: 2
                width: Theme.touch
                height: Theme.touch
                visible: entry.visible || false
                enabled: entry.enabled || false
                focusPolicy: Qt.TabFocus
                onClicked: root.model.SpeedButtonClick(entry.number)

                Accessible.role: Accessible.Button
                Accessible.name: entry.accessibleName || entry.name || ""
                Accessible.checkable: entry.sticky || false
                Accessible.checked: entry.pressed || false
                Accessible.onPressAction: if (enabled && visible) root.model.SpeedButtonClick(entry.number)

                background: Rectangle {
                    anchors.fill: parent
                    anchors.margins: 1
                    radius: 4
                    color: "transparent"
                    border.width: button.frameBlack ? 2 : 1
                    border.color: button.frameBlack ? Theme.pressedFrame : Theme.unpressedFrame
                    // The tint: the frame's colour, faint.
                    Rectangle {
                        anchors.fill: parent
                        radius: 4
                        color: button.frameBlack ? Theme.pressedFrame : Theme.unpressedFrame
                        opacity: 0.1
                    }
                    // Touch feedback while the finger is down.
                    Rectangle {
                        anchors.fill: parent
                        radius: 4
                        color: Theme.primary
                        opacity: button.down ? 0.2 : (button.visualFocus ? 0.1 : 0)
                    }
                }

                contentItem: Item {
                    opacity: button.enabled ? 1 : 0.4
                    Image {
                        id: picture
                        anchors.centerIn: parent
                        width: 30
                        height: 30
                        visible: (button.entry.picture || "") !== "" && status === Image.Ready
                        source: (button.entry.picture || "") !== ""
                                ? "qrc:/resources/icons/" + button.entry.picture + ".svg" : ""
                        sourceSize: Qt.size(60, 60)
                        fillMode: Image.PreserveAspectFit
                    }
                    Label {
                        anchors.fill: parent
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        // A picture that could not be loaded still says what the button does.
                        text: button.entry.text
                              || (picture.status === Image.Error ? (button.entry.accessibleName || "") : "")
                        wrapMode: Text.WordWrap
                        elide: Text.ElideRight
                        font.pixelSize: button.entry.text
                                        ? (button.entry.fontSize || Theme.fontNormal)
                                        : 8
                        color: Theme.text
                    }
                }
            }
        }
    }
}
