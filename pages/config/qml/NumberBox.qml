import QtQuick
import QtQuick.Controls
import TerminalApp

// A number box bound to its setting editor by its objectName. Entering it empties it (the
// editor remembers the old text), Return commits and leaves, leaving writes a value typed and
// not yet committed. What it shows comes from the editor, which leaves it alone while it has
// the focus. The same box serves the plain text entries (port, unit name, register search).
TextField {
    id: box
    // The page's SettingEditors.
    property var host
    readonly property var field: host ? host.field(objectName) : null
    // The row label, read by screen readers.
    property string label: field ? field.label : ""

    implicitWidth: 90
    height: Theme.touch
    horizontalAlignment: TextInput.AlignHCenter
    font.pixelSize: Theme.fontNormal
    visible: field ? field.visible : false
    enabled: field ? field.enabled : false
    readOnly: field ? field.readOnly : true
    // A read-only box is a plain value: it is not entered (entering would empty it for nothing),
    // takes no focus, and has neither the underline nor the hover of an editable box. A tap on
    // it leaves the box being edited (the window's focus guard).
    activeFocusOnPress: !readOnly
    activeFocusOnTab: !readOnly
    hoverEnabled: !readOnly
    selectByMouse: !readOnly
    background.visible: !readOnly
    inputMethodHints: field && field.kind === "number" && field.decimals === 0 && field.minimum >= 0
                      ? Qt.ImhDigitsOnly : Qt.ImhFormattedNumbersOnly
    Accessible.name: label

    function show() {
        if (field && text !== field.text)
            text = field.text
    }
    onFieldChanged: show()
    Component.onCompleted: show()
    Connections {
        target: box.field
        function onTextChanged() { box.show() }
        // The connection closed while typing: the typing is dropped and the box left.
        function onLeaveRequested() {
            if (box.activeFocus)
                box.focus = false
        }
    }

    onActiveFocusChanged: {
        if (!field || (readOnly && activeFocus))
            return
        if (activeFocus)
            field.enter(text)
        else
            field.exit(text)
    }
    // Return commits and leaves editing; the exit that follows finds the value handled.
    onAccepted: {
        if (field && !readOnly)
            field.commit(text)
        focus = false
    }
    // The arrow keys and a vertical drag step the value; an emptied box steps from the value it
    // had when entered.
    Keys.onUpPressed: if (field && !readOnly) text = field.stepped(text, 1)
    Keys.onDownPressed: if (field && !readOnly) text = field.stepped(text, -1)
    // A write of this control is on its way and the unit is slow to answer: it shows so (the
    // write is pending, not lost, and is not sent again).
    BusyIndicator {
        objectName: "Pending"
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        width: 20; height: 20
        running: visible
        visible: !!parent.field && parent.field.pending && App.waiting
    }
    DragHandler {
        id: stepDrag
        objectName: "StepDrag"
        target: null
        xAxis.enabled: false
        enabled: box.field !== null && !box.readOnly && box.enabled
        grabPermissions: PointerHandler.CanTakeOverFromAnything
        property string startText
        // Design units of drag per step, upwards increasing.
        readonly property real stepDistance: 12
        onActiveChanged: {
            if (!active)
                return
            if (!box.activeFocus)
                box.forceActiveFocus(Qt.MouseFocusReason)
            startText = box.text
        }
        onTranslationChanged: {
            if (active)
                box.text = box.field.stepped(startText, Math.round(-translation.y / stepDistance))
        }
    }
}
