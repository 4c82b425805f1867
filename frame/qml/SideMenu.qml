import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import TerminalApp

// The side menu under the page layer: one entry per navigation index, and a strip on the right
// that closes it.
Rectangle {
    id: root
    color: Theme.panel
    readonly property var form: App.form2

    ListView {
        id: menuList
        objectName: "MenuList"
        x: 0; y: 0; width: 310; height: parent.height
        model: form.menu
        interactive: false
        delegate: ItemDelegate {
            objectName: "MenuItem" + index
            width: menuList.width
            height: modelData.visible ? 44 : 0
            visible: modelData.visible
            enabled: modelData.enabled
            text: modelData.text || ""
            font.pixelSize: Theme.fontLarge
            // The entry of the page on show stands out; the entry under a resting mouse
            // pointer does not (it was the last one tapped, usually Home's place).
            readonly property bool current: index === form.navigationIndex
            highlighted: current
            hoverEnabled: false
            font.bold: current
            Material.foreground: current ? Theme.primary : Theme.text
            Rectangle {
                visible: parent.current
                width: 4; height: parent.height
                color: Theme.primary
            }
            onClicked: form.MenuItemClick(index)
            Accessible.name: modelData.text || ""
            Accessible.onPressAction: if (enabled && visible) form.MenuItemClick(index)
        }
    }
    Rectangle {
        x: 310; width: 50; height: parent.height
        color: Theme.primary
        ToolButton {
            objectName: "HideMenuButton"
            x: 5; y: 10; width: 40; height: 40
            icon.source: "qrc:/resources/icons/ImageClose.svg"
            icon.color: Theme.white
            onClicked: form.toggleDrawer()
            Accessible.name: "Close menu"
            Accessible.onPressAction: if (enabled && visible) form.toggleDrawer()
        }
        Image {
            objectName: "MenuEditionIcon"
            x: 7; y: 60; width: 36; height: 36
            source: "qrc:/resources/editions/Icon" + App.iconEdition + ".svg"
            sourceSize: Qt.size(72, 72)
            TapHandler { onTapped: form.toggleDrawer() }
        }
    }
}
