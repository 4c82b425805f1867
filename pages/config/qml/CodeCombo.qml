import QtQuick
import QtQuick.Controls
import TerminalApp

// A combo box bound to its setting editor by its objectName: code combos (fixed items) and
// tag combos (items filled at run time) alike. Only the operator's choice writes; the refresh
// changes the items and the selection without a write, and not while the combo has the focus.
ComboBox {
    id: combo
    property var host
    readonly property var field: host ? host.field(objectName) : null
    property string label: field ? field.label : ""

    implicitWidth: 150
    height: Theme.touch
    font.pixelSize: Theme.fontNormal
    visible: field ? field.visible : false
    enabled: field ? field.enabled : false
    Accessible.name: label

    // A new model resets the selection: the editor's selection is applied after it.
    function showItems() {
        if (!field)
            return
        model = field.items
        showSelection()
    }
    function showSelection() {
        if (field && currentIndex !== field.currentIndex)
            currentIndex = field.currentIndex
    }
    onFieldChanged: showItems()
    Component.onCompleted: showItems()
    Connections {
        target: combo.field
        function onItemsChanged() { combo.showItems() }
        function onCurrentIndexChanged() { combo.showSelection() }
    }
    // An open list counts as having the focus.
    readonly property bool holdsFocus: activeFocus || popup.visible
    onHoldsFocusChanged: if (field) field.focusChanged(holdsFocus)
    onActivated: (index) => { if (field) field.activated(index) }
}
