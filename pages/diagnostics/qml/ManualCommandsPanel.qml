import QtQuick
import QtQuick.Controls
import TerminalApp

// The factory's manual commands: read a block of registers, write one register. Every answer
// comes in the message box; a write is confirmed first.
Column {
    id: root
    property var commands
    spacing: 4
    leftPadding: 10

    function caption(name) { return root.commands ? root.commands.label(name).text : "" }

    Label {
        objectName: "LabelManualTitle"
        text: root.caption("LabelManualTitle")
        font.bold: true
    }
    Row {
        spacing: 6
        Column {
            Label { text: root.caption("LabelStart"); font.pixelSize: Theme.fontSmall; width: 90; elide: Text.ElideRight }
            TextField { id: start; objectName: "EditStart"; width: 90; height: 40; inputMethodHints: Qt.ImhDigitsOnly }
        }
        Column {
            Label { text: root.caption("LabelCount"); font.pixelSize: Theme.fontSmall; width: 90; elide: Text.ElideRight }
            TextField { id: count; objectName: "EditCount"; width: 90; height: 40; inputMethodHints: Qt.ImhDigitsOnly }
        }
        TouchButton {
            objectName: "ButtonRead"
            anchors.bottom: parent.bottom
            width: 140; height: 36
            text: root.caption("ButtonRead")
            enabled: !root.commands.busy
            onClicked: root.commands.read(start.text, count.text)
        }
    }
    Row {
        spacing: 6
        Column {
            Label { text: root.caption("LabelRegister"); font.pixelSize: Theme.fontSmall; width: 90; elide: Text.ElideRight }
            TextField { id: reg; objectName: "EditRegister"; width: 90; height: 40; inputMethodHints: Qt.ImhDigitsOnly }
        }
        Column {
            Label { text: root.caption("LabelValue"); font.pixelSize: Theme.fontSmall; width: 90; elide: Text.ElideRight }
            TextField { id: value; objectName: "EditValue"; width: 90; height: 40; inputMethodHints: Qt.ImhFormattedNumbersOnly }
        }
        TouchButton {
            objectName: "ButtonWrite"
            anchors.bottom: parent.bottom
            width: 140; height: 36
            text: root.caption("ButtonWrite")
            enabled: !root.commands.busy
            onClicked: root.commands.write(reg.text, value.text)
        }
    }
}
