import QtQuick
import QtQuick.Controls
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

    Item {
        id: content
        width: Theme.designWidth
        height: Theme.designHeight
        transformOrigin: Item.TopLeft
        scale: window.scale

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

    Component.onCompleted: App.form1.activate()
}
