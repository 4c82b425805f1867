/*
 * Keeps the reconnection schedule. start() and failed() arm a single-shot wait whose timeout runs
 * the host's attempt, and failed() lengthens each wait. A one-second tick emits changed() so
 * secondsLeft() can refresh the countdown.
 */
#include "link/Reconnector.h"

#include <algorithm>
#include <iterator>

int Reconnector::DelayBeforeAttempt(int n)
{
    static const int Delays[] = {1, 2, 4, 8, 16};
    // n from 0 to 4 gives 1, 2, 4, 8 or 16 seconds; n of 5 or more, and any negative n, gives 30.
    return n >= 0 && n < int(std::size(Delays)) ? Delays[n] : 30;
}

Reconnector::Reconnector(QObject *parent) : QObject(parent)
{
    m_next.setSingleShot(true);
    m_next.setTimerType(Qt::PreciseTimer);
    connect(&m_next, &QTimer::timeout, this, [this] {
        m_tick.stop();
        m_attempting = true;
        emit changed();
        // With no attempt handler set, the attempt fails at once, so the schedule still moves on.
        if (attempt)
            attempt();
        else
            failed();
    });
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &Reconnector::changed);
}

void Reconnector::start()
{
    m_attempt = 0;
    m_active = true;
    m_attempting = false;
    schedule();
}

void Reconnector::stop()
{
    if (!m_active)
        return;
    m_active = false;
    m_attempting = false;
    m_next.stop();
    m_tick.stop();
    emit changed();
}

void Reconnector::succeeded()
{
    stop();
}

void Reconnector::failed()
{
    if (!m_active)
        return;
    m_attempting = false;
    ++m_attempt;
    schedule();
}

void Reconnector::schedule()
{
    m_next.start(DelayBeforeAttempt(m_attempt) * 1000);
    m_tick.start();
    emit changed();
}

int Reconnector::secondsLeft() const
{
    if (!m_active || m_attempting || !m_next.isActive())
        return 0;
    // Rounded to the nearest second, never below one while the wait runs.
    return std::max(1, (m_next.remainingTime() + 500) / 1000);
}
