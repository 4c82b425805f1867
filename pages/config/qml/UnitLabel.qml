import QtQuick
import QtQuick.Controls
import TerminalApp

// A unit or value caption beside the boxes of a configuration row.
Label {
    height: Theme.touch
    verticalAlignment: Text.AlignVCenter
    font.pixelSize: Theme.fontNormal
    color: Theme.text
}
