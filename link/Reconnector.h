#pragma once
// Retrying a lost connection on its own: after 1, 2, 4, 8 and 16 seconds, then every 30 seconds,
// until an attempt succeeds or the operator stops it. What an attempt does is the terminal's
// (connect, first poll, accept); this only keeps the time and counts down for the screen.
#include <QObject>
#include <QTimer>
#include <functional>

class Reconnector : public QObject {
    Q_OBJECT
public:
    // Seconds before attempt n (0 = the first after the loss).
    static int DelayBeforeAttempt(int n);

    explicit Reconnector(QObject *parent = nullptr);

    // Starts one attempt; it reports back through succeeded() or failed().
    std::function<void()> attempt;

    // The connection was lost: the schedule starts (again) from the first delay.
    void start();
    // The operator took over (Disconnect, another unit, the switch off): no further attempt.
    void stop();
    void succeeded();
    void failed();

    bool active() const { return m_active; }
    bool attempting() const { return m_attempting; }
    int attempts() const { return m_attempt; }
    // Whole seconds to the next attempt (0 while one runs).
    int secondsLeft() const;

signals:
    void changed();

private:
    void schedule();

    QTimer m_next;
    QTimer m_tick;         // the countdown shown, once a second
    int m_attempt = 0;
    bool m_active = false;
    bool m_attempting = false;
};
