import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TerminalApp

// The modal message box: one message at a time, the next one after OK.
Item {
    id: root
    objectName: "MessageBox"
    visible: App.messages.visible
    z: 100

    Rectangle {
        anchors.fill: parent
        color: "#80000000"
        MouseArea { anchors.fill: parent }   // modal: nothing below reacts
    }
    Rectangle {
        width: 300
        height: Math.max(140, body.implicitHeight + 80)
        anchors.centerIn: parent
        radius: 6
        color: Theme.white
        border.color: Theme.divider

        Label {
            id: body
            objectName: "MessageText"
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 16 }
            text: App.messages.text
            wrapMode: Text.Wrap
            font.pixelSize: Theme.fontNormal
            color: Theme.text
        }
        RowLayout {
            anchors { right: parent.right; bottom: parent.bottom; margins: 8 }
            TouchButton {
                objectName: "MessageNo"
                visible: App.messages.question
                text: qsTr("No")
                flat: true
                focusPolicy: Qt.NoFocus
                onClicked: App.messages.dismiss()
                Accessible.name: text
                Accessible.onPressAction: if (enabled && visible) App.messages.dismiss()
            }
            TouchButton {
                objectName: "MessageOk"
                text: App.messages.question ? qsTr("Yes") : "OK"
                highlighted: true
                focusPolicy: App.messages.question ? Qt.NoFocus : Qt.StrongFocus

                onClicked: App.messages.accept()
                Accessible.name: text
                Accessible.onPressAction: if (enabled && visible) App.messages.accept()
            }
        }
    }
    // Return closes a message; a question (a factory reset, say) is answered only by a tap on
    // one of its buttons, never by a stray key.
    Keys.onEscapePressed: App.messages.dismiss()
    Keys.onReturnPressed: if (!App.messages.question) App.messages.accept()
    Keys.onEnterPressed: if (!App.messages.question) App.messages.accept()
    onVisibleChanged: if (visible) forceActiveFocus()
}
