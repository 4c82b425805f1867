import QtQuick
import QtQuick.VirtualKeyboard

// The on-screen keyboard, loaded only on machines with a touch screen.
InputPanel {
    id: panel
    objectName: "InputPanel"
}
