/*
 * Queues plain messages and Yes/No questions in arrival order. A plain text already waiting is
 * skipped, but a question is always queued. Every change to the queue emits changed.
 */
#include "frame/MessageBox.h"

#include <exception>

void MessageBox::ShowPopupMsg(const QString &text)
{
    for (const Message &m : m_queue)
        if (m.text == text && !m.onYes)
            return;
    m_queue.enqueue({text, {}});
    emit changed();
}

void MessageBox::Confirm(const QString &text, std::function<void()> onYes)
{
    m_queue.enqueue({text, std::move(onYes)});
    emit changed();
}

void MessageBox::dismiss()
{
    if (m_queue.isEmpty())
        return;
    m_queue.dequeue();
    emit changed();
}

void MessageBox::accept()
{
    if (m_queue.isEmpty())
        return;
    // The answered question leaves the queue and changed fires before its Yes action runs, so
    // anything that action queues goes behind the messages already waiting.
    const Message m = m_queue.dequeue();
    emit changed();
    if (m.onYes)
        Guarded(*this, m.onYes);
}

void Guarded(MessageBox &box, const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &e) {
        box.ShowPopupMsg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        box.ShowPopupMsg(QStringLiteral("Unexpected error"));
    }
}
