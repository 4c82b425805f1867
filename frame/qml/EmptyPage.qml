import QtQuick
import TerminalApp

// A page whose content comes later.
Rectangle {
    color: Theme.background
}
