import QtQuick
import QtQuick.Controls
import TerminalApp

// The Version page: three captions, each with its version right-aligned under it.
Rectangle {
    id: root
    color: Theme.background
    readonly property var model: App.version

    Item {
        id: page
        width: 360; height: 260

        Repeater {
            model: root.model.labelNames
            Label {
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
                font.pixelSize: info.fontSize || Theme.fontNormal
                font.bold: info.bold
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 9
                elide: Text.ElideRight
                Accessible.name: text
            }
        }

        BusyIndicator {
            objectName: "VersionBusy"
            x: 15; y: 150; width: 30; height: 30
            running: root.model.reading
            visible: running
        }
    }
}
