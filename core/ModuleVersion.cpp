/*
 * Reads the network module's version by pointing the shared client at the module's unit id for a
 * single request. RefreshVersion queues the caller's callback, holds the poll and schedules read
 * between cycles. The reply stores the version together with the connection number it came on.
 * over restores the controller unit id, releases the hold, restarts the timer only if polling was
 * on before, and runs the queued callbacks. ModuleVersion hides a version read on any other
 * connection.
 */
#include "core/ModuleVersion.h"

#include "core/Device.h"
#include "core/Poller.h"
#include "core/RegisterImage.h"
#include "link/IdModBusClient.h"

#include <QLoggingCategory>

#include <utility>

Q_DECLARE_LOGGING_CATEGORY(lcPoll)

ModuleVersionReader::ModuleVersionReader(TIdModBusClient &client, Poller &poller, QObject *parent)
    : QObject(parent), m_client(client), m_poller(poller)
{
}

void ModuleVersionReader::RefreshVersion(std::function<void()> done)
{
    // Queued even when a read is already running, so every caller waiting at that time is called
    // when it ends.
    if (done)
        m_done.append(std::move(done));
    if (m_running)
        return;
    m_running = true;
    // A cycle under way ends first and restarts the timer: it counts as running.
    m_wasPolling = m_poller.Timer1().isActive() || m_poller.cycleRunning();
    m_poller.Hold();
    emit runningChanged(true);
    m_poller.BetweenCycles([this] { read(); });
}

void ModuleVersionReader::read()
{
    m_poller.Timer1().stop();
    // Without a connection the old version is dropped. The same pause and over still follow, so
    // callers go through the same ending.
    if (!m_client.Connected()) {
        clear();
        m_poller.pause(Poller::PollDelay, [this] { over(); });
        return;
    }
    // Captured for the reply, which may arrive after a reconnect to another unit.
    const quint64 connection = m_client.connectionNumber();
    // The request keeps the unit id it was made with; everything asked after it goes to the
    // controller again, even while this read is still on its way.
    m_client.UnitID = Device::ModuleUnit;
    m_client.ReadHoldingRegisters(Device::ModuleVersionFirst, Device::ModuleVersionCount,
                                  [this, connection](const ModbusResult &r) {
                                      // A reply from an earlier connection, or one with a wrong
                                      // word count, is not kept, and any old version is cleared.
                                      const bool same = m_client.Connected() && m_client.connectionNumber() == connection;
                                      if (r.ok() && same && r.words.size() == Device::ModuleVersionCount) {
                                          m_version = r.words;
                                          m_connection = connection;
                                          emit versionChanged();
                                      } else {
                                          qCDebug(lcPoll) << "module version not read:" << r.error;
                                          clear();
                                      }
                                      // Waits the usual pause between requests before the poll may
                                      // resume.
                                      m_poller.pause(Poller::PollDelay, [this] { over(); });
                                  });
    m_client.UnitID = Device::ControllerUnit;
}

void ModuleVersionReader::over()
{
    // Set again whichever path led here, including the one that never changed it.
    m_client.UnitID = Device::ControllerUnit;
    m_running = false;
    m_poller.Release();
    // A poll that was stopped before the read stays stopped; a poll another sequence still holds
    // is left to that sequence.
    if (m_wasPolling && !m_poller.held())
        m_poller.Timer1().start();
    emit runningChanged(false);
    // The list is emptied before the callbacks run. A callback that calls RefreshVersion therefore
    // starts a new read with a fresh list.
    const QList<std::function<void()>> done = std::exchange(m_done, {});
    for (const std::function<void()> &d : done)
        d();
}

QVector<quint16> ModuleVersionReader::ModuleVersion() const
{
    // Empty whenever the connection is closed or is not the one the version was read on.
    if (m_version.isEmpty() || !m_client.Connected() || m_client.connectionNumber() != m_connection)
        return {};
    return m_version;
}

QString ModuleVersionReader::moduleVersionText() const
{
    const QVector<quint16> v = ModuleVersion();
    if (v.size() != Device::ModuleVersionCount)
        return {};
    // For example, {2, 1, 5} gives "2.1.5".
    return QStringLiteral("%1.%2.%3").arg(v[0]).arg(v[1]).arg(v[2]);
}

void ModuleVersionReader::clear()
{
    // No signal when there is nothing to forget.
    if (m_version.isEmpty())
        return;
    m_version.clear();
    emit versionChanged();
}

QString ControllerVersionText(const RegisterImage &image)
{
    // All four registers must have been read; one missing gives an empty text.
    if (!image.allKnown({Device::Model, Device::FirmwareMajor, Device::FirmwareMinor, Device::FirmwarePatch}))
        return {};
    return QStringLiteral("(cid.%1) %2.%3.%4")
        .arg(image.word(Device::Model))
        .arg(image.word(Device::FirmwareMajor))
        .arg(image.word(Device::FirmwareMinor))
        .arg(image.word(Device::FirmwarePatch));
}
