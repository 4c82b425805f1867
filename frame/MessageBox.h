#pragma once
// The terminal's message box: messages wait in a queue and are shown one after another, never
// piled up; a Yes/No question carries what to do on Yes. The view shows `text` while `visible`.
#include <QObject>
#include <QQueue>
#include <QString>
#include <functional>

class MessageBox : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visible READ visible NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool question READ question NOTIFY changed)
public:
    using QObject::QObject;

    // Queues a message; the same text already waiting or shown is not queued twice.
    Q_INVOKABLE void ShowPopupMsg(const QString &text);
    // Queues a Yes/No question; onYes runs when the operator answers Yes.
    void Confirm(const QString &text, std::function<void()> onYes);

    bool visible() const { return !m_queue.isEmpty(); }
    QString text() const { return visible() ? m_queue.head().text : QString(); }
    bool question() const { return visible() && bool(m_queue.head().onYes); }
    int pending() const { return int(m_queue.size()); }

    // The operator closed the message (OK or No) / answered Yes.
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void accept();

signals:
    void changed();

private:
    struct Message {
        QString text;
        std::function<void()> onYes;
    };
    QQueue<Message> m_queue;
};

// Runs a handler that the toolkit called: whatever it raises is shown in the message box and
// never reaches the event loop.
void Guarded(MessageBox &box, const std::function<void()> &handler);
