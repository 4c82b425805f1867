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
        // The main screen and its pages are made when the terminal creates the main screen
        // (connecting, the automatic start), not before the first frame of the sign-in screen.
        Loader {
            id: mainScreen
            anchors.fill: parent
            active: App.mainScreenCreated
            visible: App.mainScreenShown
            sourceComponent: MainScreen {
                objectName: "TForm2"
                anchors.fill: parent
            }
        }
        MessageBoxView {
            anchors.fill: parent
        }
    }

    // Popups (the lists of combo boxes, ...) open in the window's overlay, outside the scaled
    // content: the overlay is scaled the same way and keeps the design size, so that a list is
    // as wide as its box and is kept inside the window like the rest of the content. The
    // window sizes the overlay to itself whenever its content resizes: the design size is put
    // back each time.
    // (Held as a var: the 6.4 QML compiler crashes on this function with the overlay typed Item.)
    readonly property var popupLayer: Overlay.overlay
    function fitOverlay() {
        const overlay = window.popupLayer
        if (!overlay)
            return
        overlay.transformOrigin = Item.TopLeft
        overlay.scale = window.scale
        overlay.width = Theme.designWidth
        overlay.height = Theme.designHeight
    }
    Connections {
        target: window.popupLayer
        function onWidthChanged() { window.fitOverlay() }
        function onHeightChanged() { window.fitOverlay() }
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

    Component.onCompleted: {
        fitOverlay()
        App.form1.activate()
    }
}
