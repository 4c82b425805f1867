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
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: dots.visible ? dots.top : parent.bottom }
        currentIndex: root.currentIndex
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

    PageIndicator {
        id: dots
        objectName: "PageDots"
        anchors { bottom: parent.bottom; horizontalCenter: parent.horizontalCenter }
        visible: root.showDots
        count: root.flags().filter(v => v).length
        currentIndex: root.flags().slice(0, root.currentIndex).filter(v => v).length
    }
}
