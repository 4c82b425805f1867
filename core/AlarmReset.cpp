/*
 * Runs the alarm reset as a chain of steps, each started by a Poller callback, a Modbus reply or
 * the single-shot m_wait timer. start holds the poll and queues writeReset for the end of any
 * running cycle. writeReset writes CommandOn to the alarm-reset register; written either finishes
 * with WriteFailed or closes the connection and arms m_wait. attempt then reconnects until it
 * succeeds or the deadline passes. finish releases the hold, restarts the poll timer if nothing
 * else holds it, and emits the outcome.
 */
#include "core/AlarmReset.h"

#include "core/Device.h"
#include "core/Poller.h"
#include "core/RegisterWriter.h"
#include "link/IdModBusClient.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPoll)

AlarmReset::AlarmReset(TIdModBusClient &client, RegisterImage &image, Poller &poller, QObject *parent)
    : QObject(parent), m_client(client), m_image(image), m_poller(poller)
{
    // By default these hooks call the client directly; both are public members, so they can be
    // replaced before start.
    openConnection = [this] { m_client.Connect(); };
    closeConnection = [this] { m_client.Disconnect(); };
    m_wait.setSingleShot(true);
    // Every retry goes through attempt, which re-arms this single-shot timer itself.
    connect(&m_wait, &QTimer::timeout, this, &AlarmReset::attempt);
}

void AlarmReset::start()
{
    if (m_running)
        return;
    m_running = true;
    // Cleared only here, so attempts() still reports the previous reset after it finishes.
    m_attempts = 0;
    emit runningChanged(true);
    // Held from now on: whatever restarts the timer meanwhile (the page left for Communication
    // when the connection closes) starts no cycle.
    m_poller.Hold();
    m_poller.BetweenCycles([this] { writeReset(); });
}

void AlarmReset::writeReset()
{
    m_poller.Timer1().stop();
    // The deadline runs from the write, not from the reply. With the defaults, the attempts come
    // about 10, 20 … 60 seconds after the reply. The one near 60 seconds finds the deadline
    // expired and gives up, so a unit that never returns typically gets six tries.
    m_deadline = QDeadlineTimer(deadlineMs);
    // Lets written tell whether the connection it is about to close is still the one the write
    // went out on.
    m_connection = m_client.connectionNumber();
    WriteRegisterToUnit(m_client, m_image, Device::AlarmReset, qint16(Device::CommandOn),
                        [this](const ModbusResult &r) { written(r); });
}

void AlarmReset::written(const ModbusResult &result)
{
    if (!result.ok()) {
        qCDebug(lcPoll) << "alarm reset not taken:" << result.error;
        if (reportWriteProblem)
            reportWriteProblem(Device::AlarmReset);
        finish(Outcome::WriteFailed);
        return;
    }
    // Set before closing, so anything that reacts to the close can see through awaitingReconnect()
    // that the reset caused it.
    m_awaitingReconnect = true;
    // The unit may have dropped the connection already; otherwise it is closed here.
    if (m_client.Connected() && m_client.connectionNumber() == m_connection) {
        // A throwing close is only logged, so the retry timer below still starts.
        try {
            if (closeConnection)
                closeConnection();
        } catch (const std::exception &e) {
            qCDebug(lcPoll) << "closing after the alarm reset:" << e.what();
        }
    }
    m_wait.start(retryIntervalMs);
}

void AlarmReset::attempt()
{
    // Only real connection attempts are counted; a connection already back costs none.
    if (!m_client.Connected()) {
        ++m_attempts;
        try {
            if (openConnection)
                openConnection();
        } catch (const std::exception &e) {
            // A failed attempt is only one of several.
            qCDebug(lcPoll) << "reconnection after the alarm reset failed:" << e.what();
        }
    }
    // Checked again after the attempt, so a connection that opened just now finishes at once
    // instead of waiting another interval.
    if (m_client.Connected())
        finish(Outcome::Reconnected);
    else if (m_deadline.hasExpired())
        finish(Outcome::GaveUp);
    else
        m_wait.start(retryIntervalMs);
}

void AlarmReset::finish(Outcome outcome)
{
    m_wait.stop();
    m_awaitingReconnect = false;
    m_outcome = outcome;
    m_running = false;
    // Another sequence may still hold the poll; in that case the timer is left stopped for that
    // sequence to restart.
    m_poller.Release();
    if (!m_poller.held())
        m_poller.Timer1().start();
    // runningChanged comes before finished, so handlers of finished already see running() false.
    emit runningChanged(false);
    emit finished(outcome);
}
