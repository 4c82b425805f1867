import QtQuick
import QtQuick.Controls
import TerminalApp

// The sign-in screen's connection panel: address and port of a unit, then connect.
Rectangle {
    id: root
    objectName: "ConnectionPanel"
    color: "#80000000"
    z: 10
    readonly property var form: App.form1
    readonly property var texts: form.texts
    MouseArea { anchors.fill: parent; onClicked: form.ClosePanel() }

    Rectangle {
        width: 330; height: 260
        anchors.centerIn: parent
        radius: 6
        color: Theme.white
        MouseArea { anchors.fill: parent }
        Column {
            anchors.fill: parent
            anchors.margins: 12
            spacing: 6
            Label { objectName: "Label161"; text: texts.Label161 || ""; font.pixelSize: Theme.fontLarge; font.bold: true }
            Label { objectName: "Label160"; text: texts.Label160 || ""; font.pixelSize: Theme.fontSmall; color: Theme.textMuted }
            TextField {
                id: editIP
                objectName: "EditIP"
                width: parent.width; height: Theme.touch
                text: form.addressText
                inputMethodHints: Qt.ImhPreferNumbers
                onTextEdited: form.EditAddressChange(text)
                Accessible.name: texts.Label160 || ""
            }
            Label { objectName: "Label162"; text: texts.Label162 || ""; font.pixelSize: Theme.fontSmall; color: Theme.textMuted }
            TextField {
                id: editPort
                objectName: "EditPort"
                width: parent.width; height: Theme.touch
                text: form.portText
                inputMethodHints: Qt.ImhDigitsOnly
                validator: IntValidator { bottom: 0; top: 65535 }
                onTextEdited: form.EditPortChange(text)
                Accessible.name: texts.Label162 || ""
            }
            TouchButton {
                objectName: "ButtonConnect"
                width: parent.width; height: 44
                text: texts.ButtonConnect || ""
                highlighted: true
                onClicked: form.ButtonConnectClick(editIP.text, editPort.text)
                Accessible.name: text
                Accessible.onPressAction: if (enabled && visible) form.ButtonConnectClick(editIP.text, editPort.text)
            }
        }
    }
}
