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
    // The focus is reported once the change that moved it is over: a press disables the
    // button, which takes its focus away while `enabled` is being updated, and the report
    // (the field's one state signal) would notify `enabled` again in the middle of that.
    function reportFocus() { if (field) field.focusChanged(activeFocus) }
    onActiveFocusChanged: Qt.callLater(reportFocus)
    onClicked: if (field) field.clicked()
    Accessible.onPressAction: if (enabled && visible && field) field.clicked()
    // A write of this control is on its way and the unit is slow to answer: it shows so (the
    // write is pending, not lost, and is not sent again).
    BusyIndicator {
        objectName: "Pending"
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        width: 20; height: 20
        running: visible
        visible: !!parent.field && parent.field.pending && App.waiting
    }
}
