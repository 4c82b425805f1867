import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import TerminalApp

// The main screen: top bar, action bar, the pages, the status bar; the side menu lies under
// the page layer, which slides right to uncover it.
Item {
    id: root
    readonly property var form: App.form2

    SideMenu {
        id: drawer
        objectName: "Drawer"
        anchors.fill: parent
        visible: form.drawerVisible || pageLayer.x > 0
    }

    Rectangle {
        id: pageLayer
        objectName: "PageLayer"
        width: parent.width
        height: parent.height
        color: Theme.background
        x: form.drawerVisible ? drawer.width : 0
        Behavior on x { NumberAnimation { duration: 200; easing.type: Easing.Linear } }

        // Top bar
        Rectangle {
            id: topBar
            width: parent.width
            height: Theme.topBarHeight
            color: Theme.primary
            ToolButton {
                id: sideMenuButton
                objectName: "SideMenuButton"
                x: 4; y: 10; width: 40; height: 40
                enabled: form.sideMenuEnabled
                icon.source: "qrc:/resources/icons/ImageMenu.svg"
                icon.color: Theme.white
                onClicked: form.toggleDrawer()
                Accessible.name: "Menu"
                Accessible.onPressAction: if (enabled && visible) form.toggleDrawer()
            }
            Label {
                id: pageTitle
                objectName: "PageTitle"
                x: 50; width: 200; height: parent.height
                verticalAlignment: Text.AlignVCenter
                text: form.pageTitle
                color: Theme.white
                font.pixelSize: Theme.fontTitle
                elide: Text.ElideRight
                MouseArea { anchors.fill: parent; enabled: form.navigationEnabled; onClicked: form.toggleDrawer() }
            }
            // The level icons are drawn for light pages (the advanced one in the brand blue):
            // on the bar they sit on a light disc.
            Rectangle {
                id: userPlate
                x: 260; y: 10; width: 40; height: 40
                radius: width / 2
                color: Theme.white
            }
            Image {
                id: userImage
                objectName: "UserImage"
                anchors.centerIn: userPlate
                width: 32; height: 32
                source: "qrc:/resources/icons/" + ["UserNormal", "UserAdvanced", "UserInstaller", "UserFactory"][form.userView] + ".svg"
                sourceSize: Qt.size(72, 72)
                TapHandler { onDoubleTapped: form.UserImageDoubleTap() }
                Accessible.role: Accessible.Button
                Accessible.name: "User level"
                Accessible.onPressAction: if (enabled && visible) form.UserImageDoubleTap()
            }
            AbstractButton {
                id: refreshButton
                objectName: "RefreshButton"
                x: 312; y: 12; width: 40; height: 40
                visible: form.refreshVisible && !form.busy
                onClicked: form.RefreshClick()
                Accessible.name: "Refresh"
                Accessible.onPressAction: if (enabled && visible) form.RefreshClick()
                contentItem: Image {
                    source: "qrc:/resources/editions/Icon" + App.iconEdition + ".svg"
                    sourceSize: Qt.size(72, 72)
                }
            }
            BusyIndicator {
                objectName: "BusyMain"
                x: 312; y: 10; width: 40; height: 40
                padding: 4
                running: form.busy
                visible: form.busy
                // The style draws it in the accent colour, which is the bar's own.
                Material.accent: Theme.white
            }
        }

        ActionBar {
            id: actionBar
            objectName: "PanelAction"
            anchors.top: topBar.bottom
            width: parent.width
            height: Theme.actionBarHeight
            contentVisible: form.barsVisible
        }

        StackLayout {
            id: pages
            objectName: "TabControlPages"
            anchors { top: actionBar.bottom; bottom: statusBar.top; left: parent.left; right: parent.right }
            currentIndex: Math.max(0, form.navigationIndex - 1)
            VisualisationPage { objectName: "TabItemVisu" }
            SetpointsPage { objectName: "TabItemConsigne" }
            ConfigurationPage { objectName: "TabItemConfig" }
            EmptyPage { objectName: "TabItemPlanning" }
            DiagnosticsPage { objectName: "TabItemDiagnost" }
            CommunicationPage { objectName: "TabItemCom" }
            EmptyPage { objectName: "TabItemReseau" }
            MaintenancePage { objectName: "TabItemMaintenance" }
            VersionPage { objectName: "TabItemVersion" }
        }

        StatusBar {
            id: statusBar
            objectName: "PanelEtat"
            anchors.bottom: parent.bottom
            width: parent.width
            height: Theme.statusBarHeight
            contentVisible: form.barsVisible
            userView: form.userView
        }
    }
}
