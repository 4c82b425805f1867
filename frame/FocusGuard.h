#pragma once
// Leaving a box by tapping elsewhere. A text box keeps the keyboard focus until something else
// takes it, and a label, a read-only box or an empty part of the page takes nothing: the
// operator would see the tap land elsewhere while the next keystrokes still went to the box
// left behind, and Return would write its register. So a press outside the box being edited
// leaves that box first (its exit rule runs), then reaches whatever was tapped. Presses on the
// on-screen keyboard are typing, not leaving.
#include <QObject>
#include <QPointF>

class QQuickItem;
class QQuickWindow;

class FocusGuard : public QObject {
public:
    explicit FocusGuard(QQuickWindow *window);

    // Whether a press at this scene position leaves the focused item: it is a text box and the
    // press is neither inside it nor on the on-screen keyboard.
    static bool pressLeaves(QQuickItem *focused, QQuickItem *root, const QPointF &scenePos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pressAt(const QPointF &scenePos);
    QQuickWindow *m_window;
};
