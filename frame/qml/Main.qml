import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Window
import TerminalApp

// The one window: the sign-in screen and, once created, the main screen above it. The content
// is designed at 360 x 615 and scaled as a whole.
ApplicationWindow {
    id: window
    objectName: "window"
    visible: true
    readonly property real scale: App.scale
    width: Math.round(Theme.designWidth * scale)
    height: Math.round(Theme.designHeight * scale)
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    title: App.caption
    color: Theme.background
    // Every control takes the edition's colour instead of the style's default accent.
    Material.accent: Theme.primary
    Material.primary: Theme.primary

    Item {
        id: content
        width: Theme.designWidth
        height: Theme.designHeight
        transformOrigin: Item.TopLeft
        scale: window.scale
        Behavior on y { NumberAnimation { duration: 100; easing.type: Easing.Linear } }

        SignInScreen {
            id: signIn
            objectName: "TForm1"
            anchors.fill: parent
            visible: !App.mainScreenShown
        }
        MainScreen {
            id: mainScreen
            objectName: "TForm2"
            anchors.fill: parent
            visible: App.mainScreenShown
        }
        MessageBoxView {
            anchors.fill: parent
        }
    }

    // The on-screen keyboard of touch machines; the content moves up so that the focused
    // control stays visible above it, and back when it closes.
    Loader {
        id: keyboard
        active: App.virtualKeyboard
        source: "KeyboardPanel.qml"
        width: window.width
        y: item && item.active ? window.height - item.height : window.height
        onYChanged: window.placeForKeyboard()
    }
    function placeForKeyboard() {
        const focused = window.activeFocusItem
        if (!keyboard.item || !keyboard.item.active || !focused) {
            content.y = 0
            return
        }
        const top = focused.mapToItem(null, 0, 0).y - content.y
        content.y = App.keyboardOffset(keyboard.y, top, focused.height * window.scale, window.height, true)
    }
    onActiveFocusItemChanged: placeForKeyboard()

    Component.onCompleted: App.form1.activate()
}
