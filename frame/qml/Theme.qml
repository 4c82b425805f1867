pragma Singleton
import QtQuick
import TerminalApp

// Colours, font sizes and spacing of the whole terminal.
QtObject {
    readonly property color green: "#008000"
    readonly property color orange: "#FFA500"
    readonly property color red: "#FF0000"
    readonly property color white: "#FFFFFF"
    readonly property color pressedFrame: "#000000"
    readonly property color unpressedFrame: "#C0C0C0"

    // The edition's brand colour: top bar, side menu strip, switches, and (set in Main) the
    // accent of every control. White text on it stays readable.
    readonly property color primary: App.accent || "#1F5F8B"
    // A pale tint of it for pressed surfaces on the page background.
    readonly property color primaryLight: Qt.tint(background, Qt.rgba(primary.r, primary.g, primary.b, 0.12))
    readonly property color background: "#FAFBFC"
    readonly property color panel: "#F0F3F6"
    readonly property color text: "#1B1F23"
    readonly property color textMuted: "#5A6570"
    readonly property color divider: "#D0D7DE"
    readonly property color alert: "#D0021B"

    readonly property int fontSmall: 11
    readonly property int fontNormal: 14
    readonly property int fontLarge: 17
    readonly property int fontTitle: 19
    readonly property int touch: 40
    readonly property int spacing: 8

    readonly property int designWidth: 360
    readonly property int designHeight: 615
    readonly property int topBarHeight: 60
    readonly property int actionBarHeight: 44
    readonly property int statusBarHeight: 61
}
