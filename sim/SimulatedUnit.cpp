/*
 * Runs one simulated unit in a thread of its own: a UnitHost created there owns the Modbus server,
 * the discovery responder and a 200 ms timer that advances the model. Calls that touch sockets go
 * into that thread as blocking queued calls, so the caller waits for their result. Calls that
 * touch only the model or the shared UnitState lock the state's mutex from the caller's thread.
 * The constructor runs the host's init() before it returns, and the destructor closes the sockets
 * before the thread ends and deletes the host.
 */
#include "sim/SimulatedUnit.h"

#include "sim/DiscoveryResponder.h"
#include "sim/ModbusServer.h"
#include "sim/UnitState.h"

#include <QAtomicInteger>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace sim {

namespace {

// Timer period only; tick() hands the model the measured interval, so a late timeout still
// advances the model by the real time.
constexpr int TickMs = 200;

// Locally administered unicast addresses: 02, then a number drawn once per process, then a
// counter, so that every unit of a process (and, most likely, of several processes) differs.
QByteArray nextMac()
{
    // Function-local statics: the process number is drawn on the first call, and the counter is
    // atomic because units may be built from several threads.
    static const quint16 process = quint16(QRandomGenerator::global()->generate());
    static QAtomicInteger<quint32> counter(0);
    // Pre-increment, so the first unit gets 1; the fifth unit ends in bytes 00 05.
    const quint32 n = ++counter;
    QByteArray mac(6, '\0');
    mac[0] = char(0x02);
    mac[1] = char(0x4B);
    mac[2] = char(process >> 8);
    mac[3] = char(process & 0xFF);
    mac[4] = char((n >> 8) & 0xFF);
    mac[5] = char(n & 0xFF);
    return mac;
}

// The unit's sockets and timer, living in the unit's thread.
class UnitHost : public QObject {
public:
    explicit UnitHost(UnitState *state) : m_state(state) {}

    // Must run in the unit's thread so the sockets and timer belong to it; all three are children
    // of the host and go with it.
    void init()
    {
        m_server = new ModbusServer(m_state, this);
        m_discovery = new DiscoveryResponder(m_state, this);
        m_timer = new QTimer(this);
        m_timer->setTimerType(Qt::PreciseTimer);
        connect(m_timer, &QTimer::timeout, this, [this] { tick(); });
        // Started just before the timer, so the first tick measures from init.
        m_since.start();
        m_timer->start(TickMs);
    }

    ModbusServer *server() const { return m_server; }
    DiscoveryResponder *discovery() const { return m_discovery; }

private:
    void tick()
    {
        // restart() returns the milliseconds since the last tick and restarts in one step, so no
        // time between ticks is lost or counted twice.
        const int elapsed = int(m_since.restart());
        // Same mutex the SimulatedUnit accessors take from other threads.
        QMutexLocker lock(&m_state->mutex);
        m_state->model.tick(elapsed);
    }

    UnitState *m_state;
    ModbusServer *m_server = nullptr;
    DiscoveryResponder *m_discovery = nullptr;
    QTimer *m_timer = nullptr;
    QElapsedTimer m_since;
};

} // namespace

struct SimulatedUnit::Impl {
    // Each unit gets a random seed for its state and the next MAC of the process.
    Impl(quint16 model, FirmwareVersion fw)
        : state(model, fw, QRandomGenerator::global()->generate(), nextMac())
    {
    }

    // Runs f in the unit's thread and waits for it.
    template <typename F>
    void inThread(F f)
    {
        // Blocks the caller until f has run in the host's thread; calling it from that thread
        // itself would deadlock.
        QMetaObject::invokeMethod(host, f, Qt::BlockingQueuedConnection);
    }
    template <typename R, typename F>
    R inThread(F f)
    {
        // Value-initialised, so the caller gets 0 or false if the call is not delivered.
        R result{};
        QMetaObject::invokeMethod(host, f, Qt::BlockingQueuedConnection, &result);
        return result;
    }

    UnitState state;
    QThread thread;
    UnitHost *host = nullptr;
};

SimulatedUnit::SimulatedUnit(quint16 modelCode, FirmwareVersion fw) : d(std::make_unique<Impl>(modelCode, fw))
{
    d->thread.setObjectName(QStringLiteral("unit-%1").arg(modelCode));
    d->host = new UnitHost(&d->state);
    d->host->moveToThread(&d->thread);
    // When the thread's event loop ends, the host is deleted, and with it the server, responder
    // and timer it parents.
    QObject::connect(&d->thread, &QThread::finished, d->host, &QObject::deleteLater);
    d->thread.start();
    UnitHost *host = d->host;
    // Waits for init, so server() and discovery() are set before any other member can reach them.
    d->inThread([host] { host->init(); });
}

SimulatedUnit::~SimulatedUnit()
{
    // Closes the sockets while the thread still runs its event loop; quit() and wait() follow.
    stop();
    d->thread.quit();   // the host goes with the thread's end
    d->thread.wait();
}

quint16 SimulatedUnit::start(const QHostAddress &address, quint16 port)
{
    UnitHost *host = d->host;
    return d->inThread<quint16>([host, address, port] { return host->server()->listen(address, port); });
}

bool SimulatedUnit::startDiscovery(const QHostAddress &ipAddress, quint16 port, const QHostAddress &bindAddress)
{
    UnitHost *host = d->host;
    return d->inThread<bool>(
        [host, ipAddress, port, bindAddress] { return host->discovery()->bind(bindAddress, port, ipAddress); });
}

void SimulatedUnit::stop()
{
    UnitHost *host = d->host;
    d->inThread([host] {
        host->server()->close();
        host->discovery()->close();
    });
}

quint16 SimulatedUnit::port() const
{
    UnitHost *host = d->host;
    return d->inThread<quint16>([host] { return host->server()->port(); });
}

quint16 SimulatedUnit::discoveryPort() const
{
    UnitHost *host = d->host;
    return d->inThread<quint16>([host] { return host->discovery()->port(); });
}

int SimulatedUnit::connectionCount() const
{
    UnitHost *host = d->host;
    return d->inThread<int>([host] { return host->server()->connectionCount(); });
}

void SimulatedUnit::resetConnections()
{
    UnitHost *host = d->host;
    d->inThread([host] { host->server()->resetConnections(); });
}

quint16 SimulatedUnit::reg(int reg) const
{
    QMutexLocker lock(&d->state.mutex);
    return d->state.model.reg(reg);
}

void SimulatedUnit::setReg(int reg, quint16 value)
{
    QMutexLocker lock(&d->state.mutex);
    d->state.model.setReg(reg, value);
}

quint16 SimulatedUnit::moduleReg(int reg) const
{
    QMutexLocker lock(&d->state.mutex);
    return d->state.model.moduleReg(reg);
}

void SimulatedUnit::setModuleVersion(int major, int minor, int patch)
{
    QMutexLocker lock(&d->state.mutex);
    d->state.model.setModuleVersion(major, minor, patch);
}

void SimulatedUnit::setFirmware(FirmwareVersion fw)
{
    QMutexLocker lock(&d->state.mutex);
    d->state.model.setFirmware(fw);
}

void SimulatedUnit::setSignatureValid(bool valid)
{
    QMutexLocker lock(&d->state.mutex);
    d->state.model.setSignatureValid(valid);
}

void SimulatedUnit::raiseAlarm(int reg, int bit)
{
    QMutexLocker lock(&d->state.mutex);
    d->state.model.raiseAlarm(reg, bit);
}

void SimulatedUnit::setAlarmResetDowntime(int ms)
{
    QMutexLocker lock(&d->state.mutex);
    // Negative downtimes count as 0.
    d->state.alarmResetDowntimeMs = std::max(0, ms);
}

void SimulatedUnit::setModuleSilent(bool silent)
{
    QMutexLocker lock(&d->state.mutex);
    d->state.moduleSilent = silent;
}

void SimulatedUnit::setBehaviourRunning(bool running)
{
    QMutexLocker lock(&d->state.mutex);
    d->state.model.setBehaviourRunning(running);
}

void SimulatedUnit::setNoise(bool on)
{
    QMutexLocker lock(&d->state.mutex);
    d->state.model.setNoise(on);
}

void SimulatedUnit::setClock(const QDateTime &when)
{
    QMutexLocker lock(&d->state.mutex);
    d->state.model.setClock(when);
}

void SimulatedUnit::setOutdoorTemperature(double celsius)
{
    QMutexLocker lock(&d->state.mutex);
    d->state.model.setOutdoorTemperature(celsius);
}

quint16 SimulatedUnit::modelCode() const
{
    QMutexLocker lock(&d->state.mutex);
    return d->state.model.modelCode();
}

QList<WriteRecord> SimulatedUnit::writeLog() const
{
    QMutexLocker lock(&d->state.mutex);
    return d->state.model.writeLog();
}

void SimulatedUnit::clearWriteLog()
{
    QMutexLocker lock(&d->state.mutex);
    d->state.model.clearWriteLog();
}

int SimulatedUnit::requestCount() const
{
    QMutexLocker lock(&d->state.mutex);
    return d->state.requestCount;
}

QList<quint16> SimulatedUnit::lastServed(int firstReg, quint64 *serial) const
{
    QMutexLocker lock(&d->state.mutex);
    // A register that was never served yields a default Served, so the words come back empty.
    const UnitState::Served s = d->state.served.value(firstReg);
    if (serial)
        *serial = s.serial;
    return s.words;
}

QList<RequestRecord> SimulatedUnit::requestLog() const
{
    QMutexLocker lock(&d->state.mutex);
    return d->state.requestLog;
}

void SimulatedUnit::clearRequestLog()
{
    QMutexLocker lock(&d->state.mutex);
    d->state.requestLog.clear();
}

void SimulatedUnit::setFaults(const Faults &faults)
{
    // A resetAfterRequests of 0 means reset now: it is stored as -1 so the request count does not
    // reset again.
    bool resetNow = false;
    {
        QMutexLocker lock(&d->state.mutex);
        d->state.faults = faults;
        if (faults.resetAfterRequests == 0) {
            d->state.faults.resetAfterRequests = -1;
            resetNow = true;
        }
    }
    // Done after the lock is released: resetConnections() waits for the unit's thread, which takes
    // the same mutex in tick(), so holding it here could deadlock.
    if (resetNow)
        resetConnections();
}

Faults SimulatedUnit::faults() const
{
    QMutexLocker lock(&d->state.mutex);
    return d->state.faults;
}

QByteArray SimulatedUnit::mac() const
{
    QMutexLocker lock(&d->state.mutex);
    return d->state.mac;
}

void SimulatedUnit::setMac(const QByteArray &mac)
{
    QMutexLocker lock(&d->state.mutex);
    // Cut or padded with zero bytes to exactly six; a four-byte input gains two trailing zeros.
    d->state.mac = mac.left(6).leftJustified(6, '\0');
}

} // namespace sim
