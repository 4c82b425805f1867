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
            Button {
                objectName: "MessageNo"
                visible: App.messages.question
                text: qsTr("No")
                flat: true
                onClicked: App.messages.dismiss()
                Accessible.name: text
                Accessible.onPressAction: App.messages.dismiss()
            }
            Button {
                objectName: "MessageOk"
                text: App.messages.question ? qsTr("Yes") : "OK"
                highlighted: true
                onClicked: App.messages.accept()
                Accessible.name: text
                Accessible.onPressAction: App.messages.accept()
            }
        }
    }
    Keys.onEscapePressed: App.messages.dismiss()
    Keys.onReturnPressed: App.messages.accept()
    onVisibleChanged: if (visible) forceActiveFocus()
}
