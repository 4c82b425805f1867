import QtQuick
import QtQuick.Controls
import TerminalApp

// Mode LS: the airflow follows a 0-10 V signal between two points; the fans may stop below or
// above a voltage; on double-flow units the K3 input may carry the signal of one fan. Then the
// pressure alarm and the temperature setpoints.
SubPages {
    id: root
    property var cfg
    property var host
    readonly property var texts: cfg ? cfg.texts : ({})
    readonly property var shown: cfg ? cfg.shown : ({})
    visibleFlags: cfg ? cfg.modeSubPages : []
    showDots: cfg ? cfg.subPageDots : false
    onVisibleFlagsChanged: if (currentIndex < visibleFlags.length && !visibleFlags[currentIndex]) first()

    function tx(key) { return texts["LS1." + key] || "" }

    Flickable {
        objectName: "TabItemConfigLS1"
        contentHeight: main.height
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Column {
            id: main
            width: parent.width
            spacing: 0
            Label {
                x: 8; height: 30
                verticalAlignment: Text.AlignVCenter
                text: root.tx("Title")
                font.pixelSize: Theme.fontLarge
                font.bold: true
                color: Theme.text
            }
            ConfigRow {
                label: root.tx("Vmin")
                NumberBox { objectName: "NumberBox5"; host: root.host; width: 80 }
                UnitLabel { text: "V" }
            }
            ConfigRow {
                label: root.tx("FlowVmin")
                NumberBox { objectName: "NumberBox7"; host: root.host; width: 80 }
                UnitLabel { text: root.tx("FlowUnit") }
            }
            ConfigRow {
                label: root.tx("Vmax")
                NumberBox { objectName: "NumberBox6"; host: root.host; width: 80 }
                UnitLabel { text: "V" }
            }
            ConfigRow {
                label: root.tx("FlowVmax")
                NumberBox { objectName: "NumberBox8"; host: root.host; width: 80 }
                UnitLabel { text: root.tx("FlowUnit") }
            }
            ConfigRow {
                label: root.tx("StopLow")
                SettingSwitch { objectName: "Switch3"; host: root.host }
                NumberBox { id: box9; objectName: "NumberBox9"; host: root.host; width: 64 }
                UnitLabel { text: "V"; visible: box9.field ? box9.field.visible : false }
            }
            ConfigRow {
                label: root.tx("StopHigh")
                SettingSwitch { objectName: "Switch4"; host: root.host }
                NumberBox { id: box10; objectName: "NumberBox10"; host: root.host; width: 64 }
                UnitLabel { text: "V"; visible: box10.field ? box10.field.visible : false }
            }
            ConfigRow {
                label: root.tx("K3")
                visible: root.shown["LS1.K3"] || false
                CodeCombo { objectName: "ComboBoxConfigLS010VK3"; host: root.host; width: 150 }
            }
            ConfigRow {
                label: root.tx("Ratio")
                visible: box11.field ? box11.field.visible : false
                NumberBox { id: box11; objectName: "NumberBox11"; host: root.host; width: 80 }
                UnitLabel { text: "%" }
            }
            ConfigRow {
                label: root.tx("Sleep")
                visible: box12.field ? box12.field.visible : false
                NumberBox { id: box12; objectName: "NumberBox12"; host: root.host; width: 80 }
                UnitLabel { text: "%" }
            }
        }
    }
    PressureAlarmPage {
        objectName: "TabItemConfigLS2"
        cfg: root.cfg
        host: root.host
        prefix: "LS2"
        names: ({ alarmSwitch: "Switch2", reference: "NumberBox24", referenceExhaust: "NumberBox98",
                  maxPressure: "NumberBox23", maxPressureExhaust: "NumberBox22", initialise: "Button2" })
    }
    TemperatureSetpointsPage {
        objectName: "TabItemConfigLS3"
        cfg: root.cfg
        host: root.host
        prefix: "LS3"
        boxes: ["NumberBox30", "NumberBox29", "NumberBox28"]
    }
}
