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
    // A read-only box is not entered: entering would empty it for nothing.
    activeFocusOnPress: !readOnly
    activeFocusOnTab: !readOnly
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
    }

    onActiveFocusChanged: {
        if (!field)
            return
        if (activeFocus)
            field.enter(text)
        else
            field.exit(text)
    }
    // Return commits and leaves editing; the exit that follows finds the value handled.
    onAccepted: {
        if (field)
            field.commit(text)
        focus = false
    }
    Keys.onUpPressed: if (field && !readOnly) text = field.stepped(text, 1)
    Keys.onDownPressed: if (field && !readOnly) text = field.stepped(text, -1)
}
