import QtQuick
import QtQuick.Controls
import TerminalApp

// The Communication page: the unit's address and port, connect / disconnect, search, and the
// automatic connection at start.
Rectangle {
    id: root
    color: Theme.background
    readonly property var form: App.form2
    readonly property var texts: form.texts

    Column {
        anchors.fill: parent
        anchors.margins: 15
        spacing: 8
        Label { objectName: "Label161"; text: texts.Label161 || ""; font.pixelSize: Theme.fontLarge; font.bold: true }
        Label { objectName: "Label160"; text: texts.Label160 || ""; font.pixelSize: Theme.fontSmall; color: Theme.textMuted }
        ComboBox {
            id: comboEdit1
            objectName: "ComboEdit1"
            width: parent.width; height: Theme.touch
            editable: true
            model: form.comDevices
            editText: form.comAddress
            inputMethodHints: Qt.ImhPreferNumbers
            onActivated: index => form.ComboEdit1Change(textAt(index), index)
            onAccepted: form.ComboEdit1Change(editText, -1)
            // The address typed is the unit's address as it changes, not only after Return.
            Connections {
                target: comboEdit1.contentItem
                ignoreUnknownSignals: true
                function onTextEdited() { form.ComboEdit1Change(comboEdit1.editText, -1) }
            }
            Connections {
                target: form
                function onChanged() { if (form.comDevicesOpen) comboEdit1.popup.open() }
            }
            // The current unit stands out in the list.
            delegate: ItemDelegate {
                required property int index
                required property string modelData
                objectName: "ComDevice" + index
                width: comboEdit1.width
                text: modelData
                font.bold: index === form.comDeviceIndex
                highlighted: index === form.comDeviceIndex
            }
            Accessible.name: texts.Label160 || ""
        }
        Label { objectName: "Label162"; text: texts.Label162 || ""; font.pixelSize: Theme.fontSmall; color: Theme.textMuted }
        NumberBox {
            id: editPort
            objectName: "NumberBox66"
            host: form.editors
            label: texts.Label162 || ""
            width: parent.width
            horizontalAlignment: TextInput.AlignLeft
            inputMethodHints: Qt.ImhDigitsOnly
            validator: IntValidator { bottom: 0; top: 65535 }
            onTextEdited: form.EditPortChange(text)
        }
        TouchButton {
            objectName: "ButtonConnectDisconnect"
            width: parent.width; height: 44
            highlighted: true
            text: texts.ButtonConnectDisconnect || ""
            onClicked: form.ButtonConnectDisconnectClick(comboEdit1.editText, editPort.text)
            Accessible.name: text
            Accessible.onPressAction: if (enabled && visible) form.ButtonConnectDisconnectClick(comboEdit1.editText, editPort.text)
        }
        TouchButton {
            objectName: "ButtonDetect"
            width: parent.width; height: 44
            text: texts.ButtonDetect || ""
            enabled: !App.searching
            onClicked: form.ButtonDetectClick()
            Accessible.name: text
            Accessible.onPressAction: if (enabled && visible) form.ButtonDetectClick()
        }
        CheckBox {
            id: checkBoxAuto
            objectName: "CheckBoxAuto"
            width: parent.width
            checked: form.comAutoConnect
            text: texts.CheckBoxAuto || ""
            contentItem: Label {
                leftPadding: checkBoxAuto.indicator.width + 6
                text: checkBoxAuto.text
                wrapMode: Text.Wrap
                font.pixelSize: Theme.fontNormal
                verticalAlignment: Text.AlignVCenter
            }
            // The stored choice follows the operator's tap, never a refresh.
            onToggled: form.CheckBoxAutoClick(!checked)
            Accessible.name: text
            Accessible.onToggleAction: {
                if (!enabled || !visible)
                    return
                toggle()
                form.CheckBoxAutoClick(!checked)
            }
        }
        CheckBox {
            id: switchReconnect
            objectName: "SwitchReconnect"
            width: parent.width
            checked: form.comAutoReconnect
            text: texts.SwitchReconnect || ""
            font.pixelSize: Theme.fontNormal
            // The stored choice follows the operator's toggle only.
            onToggled: form.SwitchReconnectClick(checked)
            Accessible.name: text
            Accessible.onToggleAction: {
                if (!enabled || !visible)
                    return
                toggle()
                form.SwitchReconnectClick(checked)
            }
        }
        Label {
            // The countdown to the next attempt while the connection is being retried.
            objectName: "LabelReconnect"
            width: parent.width
            visible: text !== ""
            text: form.reconnectText
            color: Theme.orange
            font.pixelSize: Theme.fontNormal
            font.bold: true
        }
    }
}
