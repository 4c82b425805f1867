import QtQuick
import QtQuick.Controls
import QtQuick.Window
import TerminalApp

// The Visualisation page: the synoptic as stacked layers with its labels, on a 360 x 450 page.
// Items are made once from the model's name lists; a refresh only changes their bindings.
Rectangle {
    id: root
    color: Theme.background
    readonly property var model: App.visu
    readonly property var layers: model.layers
    // Labels sit on a 15-unit grid: one line of text each.
    readonly property int lineHeight: 15
    readonly property int labelFont: 12

    Flickable {
        anchors.fill: parent
        contentWidth: page.width
        contentHeight: page.height
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Item {
            id: page
            width: 360; height: 450

            Item {
                id: synoptic
                objectName: "Synoptic"
                x: 5; y: 148; width: 350; height: 151
                Accessible.role: Accessible.Graphic
                Accessible.name: root.layers.join(" ")
                // The stacked layers change only with the unit's state: they are drawn once into
                // one picture, so that a value changing above them does not blend them again.
                layer.enabled: true
                // Drawn at the size it has on screen: larger on a scaled or dense screen. (A picture
                // drawn larger than shown only costs memory: it is shrunk into the layer.)
                readonly property real density: Math.max(1, App.scale * Screen.devicePixelRatio)
                layer.textureSize: Qt.size(Math.ceil(width * density), Math.ceil(height * density))
                layer.smooth: true

                Repeater {
                    model: root.model.layerNames
                    Image {
                        readonly property bool shown: root.layers.indexOf(modelData) >= 0
                        objectName: modelData
                        anchors.fill: parent
                        visible: shown
                        // Hidden layers hold no pixmap; the pixmap cache brings them back quickly.
                        source: shown ? "qrc:/resources/synoptic/" + modelData + ".svg" : ""
                        sourceSize: Qt.size(Math.ceil(350 * synoptic.density), Math.ceil(151 * synoptic.density))
                        smooth: true
                        Accessible.ignored: true
                    }
                }
            }

            Repeater {
                model: root.model.labelNames
                Label {
                    // Each property of the label has its own change signal: a new value
                    // re-evaluates only the bindings that show it.
                    readonly property QtObject info: root.model.label(modelData)
                    readonly property bool header: modelData === "LabelComIp"
                    objectName: modelData
                    // The address line shows only while connected; the poll cycle decides.
                    visible: info.visible && (!header || App.form2.addressLabelVisible)
                    // A label placed near the right edge (T8 beside the external batteries)
                    // moves left rather than lose its end beyond the page.
                    x: Math.max(0, Math.min(info.x, page.width - width)); y: info.y
                    width: info.width || 75
                    height: info.height || root.lineHeight
                    verticalAlignment: Text.AlignVCenter
                    text: info.text
                    color: info.color || Theme.text
                    // Values of a block that keeps failing are dimmed: they are getting old.
                    opacity: info.stale ? 0.45 : 1
                    font.pixelSize: info.fontSize || root.labelFont
                    font.bold: info.bold
                    // A long translation shrinks rather than runs over its neighbours.
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 8
                    horizontalAlignment: info.align === "center" ? Text.AlignHCenter
                                       : info.align === "trailing" ? Text.AlignRight : Text.AlignLeft
                    Accessible.name: text

                    // Labels placed over the picture stay legible on a plate as wide as their text.
                    Rectangle {
                        z: -1
                        visible: parent.text !== "" && !parent.header
                        width: parent.contentWidth + 4
                        height: parent.height
                        x: parent.horizontalAlignment === Text.AlignHCenter ? (parent.width - width) / 2
                         : parent.horizontalAlignment === Text.AlignRight ? parent.width - width + 2 : -2
                        radius: 3
                        color: Theme.background
                        opacity: 0.85
                    }
                }
            }
        }
    }
}
