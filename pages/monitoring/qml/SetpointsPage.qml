import QtQuick
import QtQuick.Controls
import TerminalApp

// The Setpoints page: a read-only grid of labels on a 360-unit-wide page. Items are made once
// from the model's name list; a refresh only changes their bindings.
Rectangle {
    id: root
    color: Theme.background
    readonly property var model: App.setpoints
    readonly property var labels: model.labels

    Flickable {
        anchors.fill: parent
        contentWidth: page.width
        contentHeight: page.height
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Item {
            id: page
            width: 360; height: 320

            // Speed-step and setpoint rows are easier to follow on alternate shading.
            Repeater {
                model: 6
                Rectangle {
                    visible: (root.labels["LabelConsigne" + (index + 1) + "a"] || {}).text ? true : false
                    x: 5; y: 100 + index * 35; width: 350; height: 30
                    radius: 3
                    color: index % 2 === 0 ? Theme.panel : "transparent"
                }
            }

            Repeater {
                model: root.model.labelNames
                Label {
                    readonly property var info: root.labels[modelData] || ({})
                    objectName: modelData
                    visible: info.visible || false
                    x: info.x || 0; y: info.y || 0
                    width: info.width || 45
                    height: info.height || 20
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: info.align === "center" ? Text.AlignHCenter
                                       : info.align === "trailing" ? Text.AlignRight : Text.AlignLeft
                    text: info.text || ""
                    color: Theme.text
                    font.pixelSize: Theme.fontNormal
                    font.bold: info.bold || false
                    // A long translation takes a second line, then shrinks, rather than run
                    // over its neighbours.
                    wrapMode: Text.WordWrap
                    maximumLineCount: height >= 30 ? 2 : 1
                    fontSizeMode: Text.Fit
                    minimumPixelSize: 9
                    Accessible.name: text
                }
            }
        }
    }
}
