import QtQuick
import QtQuick.Controls
import TerminalApp

// The Maintenance page on a 360-unit-wide page. The model places every control and says what it
// shows; the items are made once from its name list, and a refresh only changes their bindings.
Rectangle {
    id: root
    color: Theme.background
    readonly property var model: App.maintenance

    readonly property var buttonNames: model.labelNames.filter(n => n.startsWith("Button"))
    readonly property var indicatorNames: model.labelNames.filter(n => n.startsWith("RoundRect"))
    readonly property var textNames: model.labelNames.filter(n => n.startsWith("Label"))

    Flickable {
        anchors.fill: parent
        contentWidth: page.width
        contentHeight: page.height
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Item {
            id: page
            width: 360; height: 380

            Repeater {
                model: root.textNames
                Label {
                    id: cell
                    readonly property QtObject info: root.model.label(modelData)
                    objectName: modelData
                    visible: info.visible
                    x: info.x; y: info.y
                    width: info.width; height: info.height
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: info.align === "center" ? Text.AlignHCenter
                                       : info.align === "trailing" ? Text.AlignRight : Text.AlignLeft
                    text: info.text
                    color: info.color || Theme.text
                    opacity: info.stale ? 0.45 : 1
                    font.pixelSize: info.fontSize || Theme.fontNormal
                    font.bold: info.bold
                    // The days left share a narrow box between two buttons: they break at words
                    // and shrink until their lines fit; a caption shrinks a little on its line.
                    wrapMode: Text.WordWrap
                    fontSizeMode: Text.Fit
                    minimumPixelSize: 9
                    lineHeight: 0.9
                    Accessible.name: text
                }
            }

            Repeater {
                model: root.buttonNames
                Button {
                    id: button
                    readonly property QtObject info: root.model.label(modelData)
                    // White on the green of a reminder that is on, dark on silver.
                    readonly property bool dark: Qt.color(info.color).hslLightness < 0.5
                    objectName: modelData
                    visible: info.visible
                    x: info.x; y: info.y
                    width: info.width; height: info.height
                    text: info.text
                    font.pixelSize: Theme.fontNormal
                    opacity: info.stale ? 0.6 : 1
                    background: Rectangle {
                        radius: 4
                        color: button.down ? Qt.darker(button.info.color, 1.15) : button.info.color
                        border.color: button.dark ? "transparent" : Theme.divider
                        border.width: button.visualFocus ? 2 : 1
                    }
                    contentItem: Label {
                        text: button.text
                        font: button.font
                        color: button.dark ? Theme.white : Theme.text
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 9
                        elide: Text.ElideRight
                    }
                    onClicked: root.model[modelData + "Click"]()
                    Accessible.name: text
                    Accessible.onPressAction: if (enabled && visible) root.model[modelData + "Click"]()
                }
            }

            Repeater {
                model: root.indicatorNames
                Rectangle {
                    readonly property QtObject info: root.model.label(modelData)
                    objectName: modelData
                    visible: info.visible
                    x: info.x; y: info.y
                    width: info.width; height: info.height
                    radius: 3
                    color: info.color
                    border.color: Theme.divider
                    opacity: info.stale ? 0.45 : 1
                }
            }
        }
    }
}
