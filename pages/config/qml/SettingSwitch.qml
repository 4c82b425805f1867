import QtQuick
import QtQuick.Controls
import TerminalApp

// A switch bound to its setting editor by its objectName. Only the operator's toggle writes;
// the refresh changes what it shows without a write, and not while it has the focus.
Switch {
    id: sw
    property var host
    readonly property var field: host ? host.field(objectName) : null
    property string label: field ? field.label : ""

    height: Theme.touch
    // Our own track and knob: the style's knob is drawn through a shader effect, which the
    // software renderer (machines without a GPU) leaves out.
    indicator: Rectangle {
        x: sw.leftPadding
        y: (sw.height - height) / 2
        implicitWidth: 40
        implicitHeight: 20
        radius: 10
        color: sw.checked ? Theme.primary : Theme.divider
        opacity: sw.enabled ? 1 : 0.4
        Rectangle {
            x: sw.checked ? parent.width - width - 2 : 2
            y: 2
            width: 16; height: 16; radius: 8
            color: Theme.white
            border.color: sw.checked ? Theme.primary : Theme.textMuted
            Behavior on x { NumberAnimation { duration: 100 } }
        }
    }
    visible: field ? field.visible : false
    enabled: field ? field.enabled : false
    Accessible.name: label

    function show() {
        if (field && checked !== field.checked)
            checked = field.checked
    }
    onFieldChanged: show()
    Component.onCompleted: show()
    Connections {
        target: sw.field
        function onCheckedChanged() { sw.show() }
    }
    onActiveFocusChanged: if (field) field.focusChanged(activeFocus)
    onToggled: if (field) field.switched(checked)
    // A screen reader's toggle counts as the operator's own.
    Accessible.onToggleAction: {
        if (!enabled || !visible)
            return
        toggle()
        toggled()
    }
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
