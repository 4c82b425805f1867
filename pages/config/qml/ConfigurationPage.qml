import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TerminalApp

// The Configuration page: Base / Advanced / Factory tabs as the level allows. The Base tab
// holds the operating-mode selector and, under it, the page of the selected mode.
Rectangle {
    id: root
    color: Theme.background
    readonly property var cfg: App.config
    readonly property var host: cfg.editors
    readonly property var texts: cfg.texts

    Row {
        id: tabs
        objectName: "TabControlConfig"
        width: parent.width
        height: Theme.touch
        Repeater {
            model: ["TabItemConfigBase", "TabItemConfigAvance", "TabItemConfigUsine"]
            TabButton {
                objectName: modelData + "Button"
                width: root.width / 3
                height: tabs.height
                visible: root.cfg.tabsVisible[index] || false
                checked: root.cfg.tabIndex === index
                text: root.texts["Tab" + index] || ""
                font.pixelSize: Theme.fontNormal
                onClicked: root.cfg.TabControlConfigChange(index)
                Accessible.onPressAction: if (enabled && visible) root.cfg.TabControlConfigChange(index)
            }
        }
    }
    Rectangle { anchors.top: tabs.bottom; width: parent.width; height: 1; color: Theme.divider }

    StackLayout {
        anchors { top: tabs.bottom; topMargin: 1; left: parent.left; right: parent.right; bottom: parent.bottom }
        currentIndex: root.cfg.tabIndex

        Item {
            objectName: "TabItemConfigBase"
            ConfigRow {
                id: modeRow
                y: 2
                label: root.texts["ModeLabel"] || ""
                labelWidth: 130
                CodeCombo { objectName: "ComboBoxMode"; host: root.host; width: 130 }
            }
            StackLayout {
                id: modePages
                objectName: "ModePages"
                anchors { top: modeRow.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
                currentIndex: Math.max(0, root.cfg.modePage)
                ModeOffPage { objectName: "TabItemConfigOFF"; cfg: root.cfg }
                ModeCaPage { id: caPage; objectName: "TabItemConfigCA"; cfg: root.cfg; host: root.host }
                ModeLsPage { id: lsPage; objectName: "TabItemConfigLS"; cfg: root.cfg; host: root.host }
                EmptyPage { objectName: "TabItemConfigCPf" }
                EmptyPage { objectName: "TabItemConfigCPs" }
            }
        }
        EmptyPage { objectName: "TabItemConfigAvance" }
        EmptyPage { objectName: "TabItemConfigUsine" }
    }

    // Signing in and entering the page start every sub-page stack from its first sub-page.
    Connections {
        target: App.form2
        function onFirstTabsRequested() {
            caPage.first()
            lsPage.first()
        }
    }
}
