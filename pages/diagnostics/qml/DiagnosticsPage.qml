import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TerminalApp

// The Diagnostics page: Alarms, Flows, T°, I/O and Registers tabs, as the level allows.
Rectangle {
    id: root
    color: Theme.background
    readonly property var diag: App.diagnostics
    readonly property var tabNames: ["TabItemAlarm", "TabItemFlows", "TabItemTemp", "TabItemIO", "TabItemRegisters"]
    readonly property int shownTabs: {
        let n = 0
        for (let i = 0; i < tabNames.length; ++i)
            if (diag.label(tabNames[i]).visible)
                ++n
        return Math.max(1, n)
    }

    Row {
        id: tabs
        objectName: "TabControlDiagnost"
        width: parent.width
        height: Theme.touch
        Repeater {
            model: root.tabNames
            TabButton {
                readonly property QtObject info: root.diag.label(modelData)
                objectName: modelData + "Button"
                width: root.width / root.shownTabs
                height: tabs.height
                visible: info.visible
                checked: root.diag.tabIndex === index
                text: info.text
                font.pixelSize: Theme.fontSmall
                // Five captions share the width: a long translation shrinks to fit its tab.
                contentItem: Text {
                    text: parent.text
                    font: parent.font
                    color: parent.checked ? Theme.primary : Theme.text
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 8
                }
                onClicked: root.diag.selectTab(index)
                Accessible.onPressAction: if (enabled && visible) root.diag.selectTab(index)
            }
        }
    }
    Rectangle { anchors.top: tabs.bottom; width: parent.width; height: 1; color: Theme.divider }

    StackLayout {
        anchors { top: tabs.bottom; topMargin: 1; left: parent.left; right: parent.right; bottom: parent.bottom }
        currentIndex: root.diag.tabIndex

        Item {
            objectName: "TabItemAlarm"
            ListView {
                id: alarmList
                objectName: "ListBoxAlarm"
                anchors { top: parent.top; left: parent.left; right: parent.right; bottom: resetStrip.top }
                clip: true
                model: root.diag.alarms
                boundsBehavior: Flickable.StopAtBounds
                delegate: Rectangle {
                    width: alarmList.width
                    height: modelData.height
                    color: index % 2 ? Theme.background : Theme.panel
                    Text {
                        anchors { fill: parent; leftMargin: 8; rightMargin: 8 }
                        verticalAlignment: Text.AlignVCenter
                        text: modelData.text
                        wrapMode: Text.WordWrap
                        font.pixelSize: 14
                        color: Theme.text
                        opacity: modelData.stale ? 0.45 : 1
                    }
                }
                ScrollIndicator.vertical: ScrollIndicator {}
            }
            Item {
                id: resetStrip
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: 60
                TouchButton {
                    objectName: "ButtonResetAlarme"
                    anchors.centerIn: parent
                    width: 340; height: 40
                    text: root.diag.label("ButtonResetAlarme").text
                    enabled: !root.diag.resetRunning && App.connected
                    onClicked: root.diag.ButtonResetAlarmeClick()
                }
                BusyIndicator {
                    anchors { verticalCenter: parent.verticalCenter; right: parent.right; rightMargin: 14 }
                    width: 32; height: 32
                    running: root.diag.resetRunning
                    visible: running
                }
            }
        }
        DiagnosticsGrid { objectName: "TabItemFlows"; grid: root.diag.flows }
        DiagnosticsGrid { objectName: "TabItemTemp"; grid: root.diag.temperatures }
        DiagnosticsGrid { objectName: "TabItemIO"; grid: root.diag.inOut }

        Item {
            objectName: "TabItemRegisters"
            Row {
                id: searchStrip
                x: 10; y: 4
                spacing: 10
                height: 44
                Label {
                    objectName: "LabelSearch"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.diag.label("LabelSearch").text
                }
                TextField {
                    id: search
                    objectName: "EditSearch"
                    width: 110; height: 44
                    horizontalAlignment: TextInput.AlignHCenter
                    inputMethodHints: Qt.ImhDigitsOnly
                    maximumLength: 5
                    onActiveFocusChanged: if (activeFocus) text = root.diag.searchEntered(text)
                    onTextEdited: {
                        const row = root.diag.searchChanged(text)
                        if (row >= 0) {
                            registerTable.positionViewAtRow(row, TableView.Contain)
                            // The keyboard closes: the focus goes to a field that only takes it.
                            focusSink.forceActiveFocus()
                        }
                    }
                    Keys.onReturnPressed: focusSink.forceActiveFocus()
                    Keys.onEnterPressed: focusSink.forceActiveFocus()
                }
                Item { id: focusSink; objectName: "EditFocusSink"; width: 1; height: 1; activeFocusOnTab: false }
            }
            ManualCommandsPanel {
                id: manualPanel
                objectName: "ManualCommands"
                anchors { top: searchStrip.bottom; topMargin: 4; left: parent.left; right: parent.right }
                commands: root.diag.manual
            }
            Row {
                id: tableHeader
                anchors { top: manualPanel.bottom; topMargin: 4; left: parent.left; leftMargin: 5 }
                Repeater {
                    model: ["Reg", "Val"]
                    Rectangle {
                        width: 170; height: 30
                        color: Theme.panel
                        Label { anchors.centerIn: parent; text: modelData; font.bold: true }
                    }
                }
            }
            TableView {
                id: registerTable
                objectName: "GridRegisters"
                anchors { top: tableHeader.bottom; left: parent.left; leftMargin: 5; right: parent.right; bottom: parent.bottom }
                clip: true
                model: root.diag.registers
                boundsBehavior: Flickable.StopAtBounds
                columnWidthProvider: function () { return 170 }
                rowHeightProvider: function () { return 30 }
                delegate: Rectangle {
                    required property int row
                    required property string display
                    required property bool stale
                    implicitWidth: 170; implicitHeight: 30
                    color: row === root.diag.selectedRow ? Qt.lighter(Theme.primary, 1.9)
                                                         : (row % 2 ? Theme.background : Theme.panel)
                    Text {
                        anchors.centerIn: parent
                        text: display
                        color: Theme.text
                        opacity: stale ? 0.45 : 1
                        font.pixelSize: Theme.fontNormal
                    }
                }
                ScrollIndicator.vertical: ScrollIndicator {}
            }
        }
    }
}
