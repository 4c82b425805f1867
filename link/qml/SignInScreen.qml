import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TerminalApp

// The sign-in screen: edition logo, language, device search and list, PIN and user levels.
Rectangle {
    id: root
    color: Theme.background
    readonly property var form: App.form1
    readonly property var texts: form.texts

    Column {
        id: logos
        anchors { top: parent.top; left: parent.left; right: parent.right; topMargin: 6 }
        Repeater {
            model: App.logos
            Image {
                objectName: "Logo" + modelData
                width: 340; height: 54
                anchors.horizontalCenter: parent.horizontalCenter
                source: "qrc:/resources/editions/Logo" + modelData + ".svg"
                sourceSize: Qt.size(680, 108)
                fillMode: Image.PreserveAspectFit
            }
        }
    }

    ComboBox {
        id: comboBox1
        objectName: "ComboBox1"
        anchors { top: logos.bottom; topMargin: 6; horizontalCenter: parent.horizontalCenter }
        width: 200; height: Theme.touch
        model: form.languages
        currentIndex: form.languageIndex
        onActivated: index => form.ComboBox1Change(index)
        Accessible.name: form.languages.length > 0 ? form.languages[form.languageIndex] : ""
    }

    TouchButton {
        id: buttonSelectREC
        objectName: "ButtonSelectREC"
        anchors { top: comboBox1.bottom; topMargin: 6; horizontalCenter: parent.horizontalCenter }
        width: 330; height: 44
        text: texts.ButtonSelectREC || ""
        enabled: !App.searching
        onClicked: form.ButtonSelectRECClick()
        Accessible.name: text
        Accessible.onPressAction: if (enabled && visible) form.ButtonSelectRECClick()
    }

    Rectangle {
        id: listFrame
        anchors { top: buttonSelectREC.bottom; topMargin: 6; left: parent.left; right: parent.right; margins: 15 }
        height: 150
        color: Theme.white
        border.color: Theme.divider
        radius: 4
        ListView {
            id: listBox1
            objectName: "ListBox1"
            anchors.fill: parent
            anchors.margins: 2
            clip: true
            visible: form.deviceListVisible
            model: form.deviceList
            delegate: ItemDelegate {
                objectName: "Device" + index
                width: listBox1.width
                height: Theme.touch
                text: modelData
                font.pixelSize: Theme.fontNormal
                highlighted: index === form.currentDeviceIndex
                onClicked: form.ListBox1ItemClick(index)
                Accessible.name: modelData
                Accessible.onPressAction: if (enabled && visible) form.ListBox1ItemClick(index)
            }
        }
        BusyIndicator {
            objectName: "BusySignIn"
            anchors.centerIn: parent
            running: form.busy
            visible: form.busy
        }
    }

    Label {
        id: label1
        objectName: "Label1"
        anchors { top: listFrame.bottom; topMargin: 8; horizontalCenter: parent.horizontalCenter }
        visible: form.signInControlsVisible
        text: texts.Label1 || ""
        font.pixelSize: Theme.fontNormal
        color: Theme.textMuted
    }
    TextField {
        id: editPIN
        objectName: "EditPIN"
        anchors { top: label1.bottom; topMargin: 2; horizontalCenter: parent.horizontalCenter }
        width: 140; height: Theme.touch
        visible: form.signInControlsVisible
        echoMode: TextInput.Password
        inputMethodHints: Qt.ImhDigitsOnly
        horizontalAlignment: TextInput.AlignHCenter
        // A PIN has four digits; a tap on the field starts a new one instead of appending to
        // the last.
        maximumLength: 4
        onActiveFocusChanged: {
            if (activeFocus && text !== "") {
                clear()
                form.EditPINChangeTracking(text)
            }
        }
        onTextEdited: if (form.EditPINChangeTracking(text)) focusSink.forceActiveFocus()
        Accessible.name: texts.Label1 || ""
    }
    Item { id: focusSink; objectName: "FocusSink"; focus: false }

    Row {
        id: levels
        anchors { top: editPIN.bottom; topMargin: 10; horizontalCenter: parent.horizontalCenter }
        spacing: 4
        visible: form.signInControlsVisible
        Repeater {
            model: [
                { name: "ImageUser", label: "LabelUser", icon: "UserNormal", level: 0 },
                { name: "ImageUserAdv", label: "LabelUserAdv", icon: "UserAdvanced", level: 1 },
                { name: "ImageUserAdmin", label: "LabelUserAdmin", icon: "UserInstaller", level: 2 },
                { name: "ImageUserFactory", label: "LabelUserFactory", icon: "UserFactory", level: 3 }
            ]
            delegate: AbstractButton {
                id: levelButton
                objectName: modelData.name
                width: 84; height: 84
                enabled: modelData.level === 0 ? true
                       : modelData.level === 1 ? form.advancedEnabled
                       : modelData.level === 2 ? form.installerEnabled : form.factoryEnabled
                opacity: enabled ? 1.0 : 0.35
                onClicked: form.UserLevelClick(modelData.level, editPIN.text)
                Accessible.name: texts[modelData.label] || ""
                Accessible.onPressAction: if (enabled && visible) form.UserLevelClick(modelData.level, editPIN.text)
                contentItem: Column {
                    spacing: 2
                    Image {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 44; height: 44
                        source: "qrc:/resources/icons/" + modelData.icon + ".svg"
                        sourceSize: Qt.size(88, 88)
                    }
                    Label {
                        objectName: modelData.label
                        width: levelButton.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: texts[modelData.label] || ""
                        font.pixelSize: Theme.fontSmall
                        color: Theme.text
                    }
                }
                background: Rectangle {
                    radius: 6
                    color: levelButton.pressed ? Theme.primaryLight : "transparent"
                }
            }
        }
    }

    ConnectionPanel {
        anchors.fill: parent
        visible: form.panelVisible
    }
}
