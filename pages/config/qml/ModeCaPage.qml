import QtQuick
import QtQuick.Controls
import TerminalApp

// Mode CA (and TQ, in torque wording): three airflow steps per fan, the exhaust steps derived
// from the supply ones by the ratio unless the second fan has a sensor of its own; then the
// pressure alarm and the temperature setpoints.
SubPages {
    id: root
    property var cfg
    property var host
    // The step rows are made by a repeater: their boxes bind once their names are in.
    property bool ready: false
    Component.onCompleted: ready = true
    readonly property var texts: cfg ? cfg.texts : ({})
    readonly property var shown: cfg ? cfg.shown : ({})
    visibleFlags: cfg ? cfg.modeSubPages : []
    showDots: cfg ? cfg.subPageDots : false
    // A sub-page that disappears (no more COMFORT, a lower level) gives way to the first.
    onVisibleFlagsChanged: if (currentIndex < visibleFlags.length && !visibleFlags[currentIndex]) first()

    Flickable {
        objectName: "TabItemConfigCA1"
        contentHeight: main.height
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Column {
            id: main
            width: parent.width
            spacing: 2
            Label {
                x: 8; height: 30
                verticalAlignment: Text.AlignVCenter
                text: root.texts["CA1.Title"] || ""
                font.pixelSize: Theme.fontLarge
                font.bold: true
                color: Theme.text
            }
            ConfigRow {
                label: root.texts["CA1.Ratio"] || ""
                labelWidth: 118
                visible: root.shown["CA1.Ratio"] || false
                NumberBox { objectName: "NumberBox1"; host: root.host; width: 80 }
                UnitLabel { text: "%" }
            }
            // Column headings over the boxes: a long one ("Ventilator 1") shrinks to the width
            // of its box, so that the gap between the boxes stays between the headings too.
            Row {
                x: 130
                spacing: 6
                UnitLabel {
                    text: root.texts["CA1.Supply"] || ""; width: 80; horizontalAlignment: Text.AlignHCenter; font.bold: true
                    fontSizeMode: Text.HorizontalFit; minimumPixelSize: 9; elide: Text.ElideRight
                }
                UnitLabel {
                    text: root.texts["CA1.Exhaust"] || ""; width: 80; horizontalAlignment: Text.AlignHCenter; font.bold: true
                    fontSizeMode: Text.HorizontalFit; minimumPixelSize: 9; elide: Text.ElideRight
                    visible: root.shown["CA1.Exhaust"] || false
                }
            }
            Repeater {
                model: 3
                ConfigRow {
                    label: root.texts["CA1.Row" + (index + 1)] || ""
                    labelWidth: 118
                    NumberBox { objectName: "NumberBox" + (2 + index); host: root.ready ? root.host : null; width: 80 }
                    NumberBox { objectName: "NumberBox" + (85 + index); host: root.ready ? root.host : null; width: 80 }
                    UnitLabel { text: root.texts["CA1.Unit"] || "" }
                }
            }
        }
    }
    PressureAlarmPage {
        objectName: "TabItemConfigCA2"
        cfg: root.cfg
        host: root.host
        prefix: "CA2"
        names: ({ alarmSwitch: "Switch1", reference: "NumberBox19", referenceExhaust: "NumberBox97",
                  maxPressure: "NumberBox20", maxPressureExhaust: "NumberBox21", initialise: "Button1" })
    }
    TemperatureSetpointsPage {
        objectName: "TabItemConfigCA3"
        cfg: root.cfg
        host: root.host
        prefix: "CA3"
        boxes: ["NumberBox25", "NumberBox26", "NumberBox27"]
    }
}
