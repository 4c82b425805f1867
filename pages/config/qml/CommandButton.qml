import QtQuick
import QtQuick.Controls
import TerminalApp

// A command button bound to its setting editor by its objectName: a press writes the command
// and the editor disables the button until its page enables it again.
Button {
    id: button
    property var host
    readonly property var field: host ? host.field(objectName) : null
    property string label: field ? field.label : ""

    height: Theme.touch
    font.pixelSize: Theme.fontNormal
    visible: field ? field.visible : false
    enabled: field ? field.enabled : false
    Accessible.name: label !== "" ? label : text
    onActiveFocusChanged: if (field) field.focusChanged(activeFocus)
    onClicked: if (field) field.clicked()
    Accessible.onPressAction: if (enabled && visible && field) field.clicked()
}
