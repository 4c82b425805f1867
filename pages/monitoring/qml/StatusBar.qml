import QtQuick
import QtQuick.Controls
import TerminalApp

// The status bar: what is in control, the unit's type code, five indicators and the clock.
Rectangle {
    id: root
    color: Theme.panel
    property bool contentVisible: true
    property int userView: 0
    readonly property var status: App.bars.status

    Item {
        anchors.fill: parent
        visible: root.contentVisible && (root.status.visible || false)
        Image {
            objectName: "ImageUserType"
            x: 5; y: 7; width: 16; height: 16
            source: "qrc:/resources/icons/" + ["UserNormal", "UserAdvanced", "UserInstaller", "UserFactory"][root.userView] + ".svg"
            sourceSize: Qt.size(32, 32)
        }
        Label { objectName: "Label12"; x: 25; y: 5; text: "Codeid"; font.pixelSize: Theme.fontSmall; color: Theme.textMuted }
        Label { objectName: "Label13"; x: 78; y: 5; text: root.status.Label13 || ""; font.pixelSize: Theme.fontSmall }
        Label { objectName: "Label10"; x: 137; y: 5; text: root.status.Label10 || ""; font.pixelSize: Theme.fontSmall; color: Theme.textMuted }
        Label { objectName: "Label11"; x: 200; y: 5; width: 155; text: root.status.Label11 || ""; font.pixelSize: Theme.fontSmall; elide: Text.ElideRight }
        Repeater {
            model: ["AL", "Pa", "AF", "BP", "Com"]
            Row {
                x: 5 + index * 45; y: 30
                spacing: 3
                visible: modelData === "AF" ? (root.status.AFVisible || false)
                       : modelData === "BP" ? (root.status.BPVisible || false) : true
                Rectangle {
                    objectName: "Indicator" + modelData
                    y: 2; width: 15; height: 10; radius: 3
                    color: root.status["colour" + modelData] || Theme.white
                    border.color: Theme.divider
                }
                Label { text: modelData; font.pixelSize: Theme.fontSmall }
            }
        }
        Label {
            // The link's state: a reply awaited for long, or values that are getting old.
            objectName: "LabelLinkNote"
            x: 180; y: 45; width: 175
            horizontalAlignment: Text.AlignRight
            text: App.linkNote
            visible: text !== ""
            font.pixelSize: Theme.fontSmall
            font.bold: App.waiting
            color: App.waiting ? Theme.orange : Theme.textMuted
            elide: Text.ElideLeft
        }
        Label {
            objectName: "LabelHeureWX"
            x: 240; y: 25; width: 115
            horizontalAlignment: Text.AlignHCenter
            text: root.status.LabelHeureWX || ""
            font.pixelSize: Theme.fontNormal
        }
    }
}
