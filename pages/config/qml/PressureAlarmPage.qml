import QtQuick
import QtQuick.Controls
import TerminalApp

// The pressure alarm of the CA and LS pages: its switch, the reference airflow and the
// allowed pressure variation per fan, the initialisation that measures the references, and its
// results. Fans without their airflow sensor get a notice instead.
Flickable {
    id: root
    property var cfg
    property var host
    // The controls take their names from the page's users: they bind to their editors once
    // those names are in.
    property bool ready: false
    Component.onCompleted: ready = true
    property string prefix                 // "CA2", "LS2"
    property var names: ({})               // alarmSwitch, reference, referenceExhaust, maxPressure, maxPressureExhaust, initialise
    readonly property var texts: cfg ? cfg.texts : ({})
    readonly property var shown: cfg ? cfg.shown : ({})
    function tx(key) { return texts[prefix + "." + key] || "" }
    function sh(key) { return shown[prefix + "." + key] || false }

    contentHeight: column.height
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Column {
        id: column
        width: root.width
        spacing: 2
        Label {
            x: 8; height: 30
            verticalAlignment: Text.AlignVCenter
            text: root.tx("Title")
            font.pixelSize: Theme.fontLarge
            font.bold: true
            color: Theme.text
        }
        Label {
            objectName: root.prefix + "Notice"
            x: 8; width: parent.width - 16
            visible: root.sh("Notice")
            text: root.tx("Notice")
            wrapMode: Text.WordWrap
            font.pixelSize: Theme.fontNormal
            color: Theme.text
        }
        Column {
            width: parent.width
            visible: root.sh("Fields")
            spacing: 2
            ConfigRow {
                label: root.tx("Title")
                SettingSwitch { objectName: root.names.alarmSwitch || ""; host: root.ready ? root.host : null }
            }
            Label {
                x: 8; height: 20
                text: root.tx("Reference")
                font.pixelSize: Theme.fontNormal
                font.bold: true
                color: Theme.text
            }
            ConfigRow {
                label: root.tx("ReferenceRow")
                labelWidth: 124
                NumberBox { objectName: root.names.reference || ""; host: root.ready ? root.host : null; width: 72 }
                NumberBox { objectName: root.names.referenceExhaust || ""; host: root.ready ? root.host : null; width: 72 }
                UnitLabel { text: root.tx("FlowUnit") }
            }
            ConfigRow {
                label: root.tx("MaxPressure")
                labelWidth: 124
                NumberBox { objectName: root.names.maxPressure || ""; host: root.ready ? root.host : null; width: 72 }
                NumberBox { objectName: root.names.maxPressureExhaust || ""; host: root.ready ? root.host : null; width: 72 }
                UnitLabel { text: "Pa" }
            }
            ConfigRow {
                label: root.tx("Threshold")
                CommandButton {
                    objectName: root.names.initialise || ""
                    host: root.ready ? root.host : null
                    text: root.tx("Button")
                }
            }
            Label {
                objectName: root.prefix + "Waiting"
                x: 8; height: 22
                visible: root.sh("Waiting")
                text: root.tx("Waiting")
                color: Theme.orange
                font.pixelSize: Theme.fontNormal
                font.bold: true
            }
            Grid {
                x: 8
                columns: 5
                columnSpacing: 8
                rowSpacing: 2
                UnitLabel { text: root.tx("SupplyRow"); width: 110 }
                UnitLabel { objectName: root.prefix + "SupplyFlow"; text: root.tx("SupplyFlow"); horizontalAlignment: Text.AlignRight; width: 60 }
                UnitLabel { text: root.tx("FlowUnit") }
                UnitLabel { objectName: root.prefix + "SupplyPressure"; text: root.tx("SupplyPressure"); horizontalAlignment: Text.AlignRight; width: 40 }
                UnitLabel { text: "Pa" }
                UnitLabel { text: root.tx("ExhaustRow"); width: 110; visible: root.sh("SecondFan") }
                UnitLabel { objectName: root.prefix + "ExhaustFlow"; text: root.tx("ExhaustFlow"); horizontalAlignment: Text.AlignRight; width: 60; visible: root.sh("SecondFan") }
                UnitLabel { text: root.tx("FlowUnit"); visible: root.sh("SecondFan") }
                UnitLabel { objectName: root.prefix + "ExhaustPressure"; text: root.tx("ExhaustPressure"); horizontalAlignment: Text.AlignRight; width: 40; visible: root.sh("SecondFan") }
                UnitLabel { text: "Pa"; visible: root.sh("SecondFan") }
            }
        }
    }
}
