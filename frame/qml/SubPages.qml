import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TerminalApp

// Sub-pages of a page: a swipe to the left shows the next visible sub-page, to the right the
// previous visible one; hidden sub-pages are skipped. Page dots on request.
Item {
    id: root
    property int currentIndex: 0
    // One flag per sub-page; a missing flag counts as visible.
    property var visibleFlags: []
    property bool showDots: false
    default property alias pages: stack.data

    function flags() {
        const f = []
        for (let i = 0; i < stack.count; ++i)
            f.push(i < visibleFlags.length ? !!visibleFlags[i] : true)
        return f
    }
    function next() { currentIndex = App.nextVisibleTab(flags(), currentIndex) }
    function previous() { currentIndex = App.previousVisibleTab(flags(), currentIndex) }
    function first() { currentIndex = 0 }

    StackLayout {
        id: stack
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: dotsBar.visible ? dotsBar.top : parent.bottom }
        currentIndex: root.currentIndex
    }

    // The sub-page on show, when it is taller than its room (a Flickable): a scroll indicator
    // stays on show beside it and its lower edge fades while more lies below.
    readonly property var shownPage: root.currentIndex >= 0 && root.currentIndex < stack.children.length
                                      ? stack.children[root.currentIndex] : null
    readonly property bool scrolls: !!shownPage && shownPage.contentHeight !== undefined
                                    && shownPage.contentHeight > shownPage.height + 1
    ScrollIndicator {
        objectName: "SubPageScroll"
        orientation: Qt.Vertical
        anchors { right: stack.right; top: stack.top; bottom: stack.bottom }
        visible: root.scrolls
        active: root.scrolls
        size: root.scrolls ? root.shownPage.visibleArea.heightRatio : 1
        position: root.scrolls ? root.shownPage.visibleArea.yPosition : 0
    }
    Rectangle {
        anchors { left: stack.left; right: stack.right; bottom: stack.bottom }
        height: 24
        visible: root.scrolls && !root.shownPage.atYEnd
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(Theme.background.r, Theme.background.g, Theme.background.b, 0) }
            GradientStop { position: 1; color: Theme.background }
        }
    }

    DragHandler {
        id: swipe
        target: null
        xAxis.enabled: true
        yAxis.enabled: false
        onActiveChanged: {
            if (active)
                return
            if (translation.x < -40)
                root.next()
            else if (translation.x > 40)
                root.previous()
        }
    }

    // The dots have a strip of their own under the sub-page, never over its last row.
    Rectangle {
        id: dotsBar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 22
        visible: root.showDots
        color: Theme.background
        Rectangle { width: parent.width; height: 1; color: Theme.divider }
        PageIndicator {
            id: dots
            objectName: "PageDots"
            anchors.centerIn: parent
            padding: 0
            count: root.flags().filter(v => v).length
            currentIndex: root.flags().slice(0, root.currentIndex).filter(v => v).length
        }
    }
}
