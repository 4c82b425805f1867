#include "frame/FocusGuard.h"

#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTouchEvent>

namespace {
const char *const KeyboardName = "InputPanel";

bool isTextBox(const QQuickItem *item)
{
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

bool inside(const QQuickItem *item, const QPointF &scenePos)
{
    return item->contains(item->mapFromScene(scenePos));
}

// The visible on-screen keyboard under the press, if any.
bool onKeyboard(QQuickItem *from, const QPointF &scenePos)
{
    if (!from || !from->isVisible())
        return false;
    if (from->objectName() == QLatin1String(KeyboardName))
        return inside(from, scenePos);
    const QList<QQuickItem *> children = from->childItems();
    return std::any_of(children.begin(), children.end(), [&](QQuickItem *c) { return onKeyboard(c, scenePos); });
}
} // namespace

FocusGuard::FocusGuard(QQuickWindow *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
}

bool FocusGuard::pressLeaves(QQuickItem *focused, QQuickItem *root, const QPointF &scenePos)
{
    if (!isTextBox(focused) || inside(focused, scenePos))
        return false;
    return !onKeyboard(root, scenePos);
}

void FocusGuard::pressAt(const QPointF &scenePos)
{
    QQuickItem *focused = m_window->activeFocusItem();
    if (!pressLeaves(focused, m_window->contentItem(), scenePos))
        return;
    // The box lets go of the focus; its focus scope (the window's root, a page) takes it back and
    // handles no keys, so nothing typed lands in a box until the operator enters one.
    focused->setFocus(false, Qt::MouseFocusReason);
}

bool FocusGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::MouseButtonPress) {
            pressAt(static_cast<QMouseEvent *>(event)->scenePosition());
        } else if (event->type() == QEvent::TouchBegin) {
            const auto *touch = static_cast<QTouchEvent *>(event);
            if (!touch->points().isEmpty())
                pressAt(touch->points().first().scenePosition());
        }
    }
    return QObject::eventFilter(watched, event);
}
