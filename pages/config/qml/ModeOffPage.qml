import QtQuick
import QtQuick.Controls
import TerminalApp

// Mode OFF: nothing to set, the fans stand still.
Rectangle {
    id: root
    property var cfg
    color: Theme.background
    Label {
        objectName: "LabelConfigOFF"
        anchors.centerIn: parent
        text: root.cfg ? root.cfg.texts["OFF.Text"] || "" : ""
        color: Theme.text
        font.pixelSize: Theme.fontLarge
    }
}
