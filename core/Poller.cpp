/*
 * Drives the poll cycle. Each timeout of m_timer runs Timer1Timer, which, unless a cycle is
 * running or the poll is held, reads a list of register blocks into the RegisterImage one request
 * after another, each started from the previous reply. afterPoll then recomputes the derived
 * state, refreshes the bars and the shown page, and restarts or stops the timer. endCycle runs the
 * steps queued with BetweenCycles. Screen hooks are optional std::function members, each checked
 * before use. ManualRefresh and EnterTimeTables reuse the same chain, with the full block list on
 * some pages.
 */
#include "core/Poller.h"

#include "link/IdModBusClient.h"
#include "link/SocketError.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcPoll, "poll", QtWarningMsg)

namespace {
QString errorText(const std::exception &e)
{
    // The exception text is taken in the local 8-bit encoding.
    return QString::fromLocal8Bit(e.what());
}
} // namespace

const QList<PollBlock> &Poller::NormalBlocks()
{
    // Block 1 decides whether the unit is still there; the other blocks may fail alone. Block 4
    // runs up to 40505 (the 0-10 V input on K3), which the screens show and which would otherwise
    // fall between two blocks and never be read.
    static const QList<PollBlock> blocks{
        {40001, 110, true}, {40150, 81, true}, {40300, 107, true}, {40421, 85, true}, {40506, 103, false}};
    return blocks;
}

const QList<PollBlock> &Poller::FullBlocks()
{
    // The full poll also reads the week programme (41000..41419) and the season periods (41800..).
    static const QList<PollBlock> blocks{
        {40001, 90, true},    {40150, 81, true},    {40300, 5, true},     {40400, 106, true}, {40506, 103, false},
        {41000, 120, false}, {41120, 120, false}, {41240, 120, false}, {41360, 60, false}, {41800, 12, false}};
    return blocks;
}

Poller::Poller(TIdModBusClient &client, RegisterImage &image, QObject *parent)
    : QObject(parent), m_client(client), m_image(image)
{
    // The default pause is a single-shot timer owned by this object, so a pending step is dropped
    // if the Poller is destroyed. The member can be replaced.
    pause = [this](int ms, std::function<void()> then) { QTimer::singleShot(ms, this, std::move(then)); };
    m_timer.setInterval(DefaultInterval);
    connect(&m_timer, &QTimer::timeout, this, &Poller::Timer1Timer);
}

int Poller::navigationIndex() const
{
    // Without the hook, the visualisation page is assumed, which is a polled page.
    return screen.navigationIndex ? screen.navigationIndex() : Navigation::Visualisation;
}

QString Poller::text(int number) const
{
    if (screen.text)
        return screen.text(number);
    // Before the catalogue is open the cycle still says what went wrong.
    if (number == 154)
        return QStringLiteral("KEP/Wifi-Ethernet read operation failed!");
    // Every other number gets the same placeholder until the catalogue hook is set.
    return QStringLiteral("Texte");
}

void Poller::popup(const QString &message)
{
    if (screen.showPopup)
        screen.showPopup(message);
    else
        qCWarning(lcPoll).noquote() << message;
}

void Poller::select(int index)
{
    if (screen.selectNavigation)
        screen.selectNavigation(index);
}

void Poller::CloseConnection()
{
    m_client.Disconnect();
    // The image is emptied together with the connection, so no page shows values from a closed
    // link.
    m_image.clear();
}

void Poller::RefreshVariables()
{
    m_state = ::RefreshVariables(m_image);
}

void Poller::readBlocks(const QList<PollBlock> &blocks, int index, quint64 connection, bool applyVersionRule, Done done)
{
    // Wraps the caller's completion so that every exit of the chain applies the version rule
    // before done runs.
    const auto finished = [this, applyVersionRule, done](bool good) {
        // Firmware before 2.5.0 has no factory PIN: the register holds something else there.
        if (good && applyVersionRule && m_image.known(Registers::FirmwareMajor) && FirmwareVersionNumber(m_image) < 250)
            m_image.setWord(Registers::FactoryPin, 0);
        if (done)
            done(good);
    };
    // The connection the poll started on is gone (closed, or another unit since): nothing more
    // is asked of it.
    if (m_client.connectionNumber() != connection || !m_client.Connected()) {
        finished(false);
        return;
    }
    // The block list is captured by reference. Both lists are function statics that live for the
    // whole run.
    const PollBlock block = blocks.at(index);
    m_client.ReadHoldingRegisters(block.first, block.count,
        [this, &blocks, index, connection, applyVersionRule, done, finished, block](const ModbusResult &r) {
            if (r.ok()) {
                m_image.store(block.first, r.words);
            } else if (index == 0) {
                // Block 1 decides whether the unit is still there. A failed socket has closed the
                // connection already; a silent or refusing unit is closed here.
                qCDebug(lcPoll) << "block 1 failed:" << r.error;
                // An unreachable result means the socket failed and has closed the connection
                // already, so only the image is cleared.
                if (!r.unreachable())
                    CloseConnection();
                else
                    m_image.clear();
                // Stopped only for the pause; the caller's completion decides whether the timer
                // runs again.
                m_timer.stop();
                if (block.pauseAfter && !r.unreachable())
                    pause(PollDelay, [finished] { finished(false); });
                else
                    finished(false);
                return;
            } else {
                qCDebug(lcPoll) << "block" << block.first << "not read, old values kept:" << r.error;
                // A later block that was refused keeps its old values and the chain goes on, while
                // a lost socket ends the chain as failed.
                if (r.unreachable()) {
                    finished(false);
                    return;
                }
            }
            // Reached as good even if later blocks were refused, as long as none was unreachable
            // and block 1 was read.
            if (index + 1 >= blocks.size()) {
                finished(true);
                return;
            }
            const auto next = [this, &blocks, index, connection, applyVersionRule, done] {
                readBlocks(blocks, index + 1, connection, applyVersionRule, done);
            };
            if (block.pauseAfter)
                pause(PollDelay, next);
            else
                next();
        });
}

void Poller::GetModBus(Done done)
{
    // Without the hook the host stays unchanged and no reconnect happens.
    const QString ip = screen.deviceIp ? screen.deviceIp() : m_client.Host;
    if (ip != m_client.Host) {
        // The connect runs even when closing failed; the first error goes to the caller.
        std::exception_ptr first;
        try {
            CloseConnection();
        } catch (...) {
            first = std::current_exception();
        }
        m_client.Host = ip;
        try {
            m_client.Connect();
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
        // When this throws, m_polls was not raised, so the counter covers only chains that
        // actually started.
        if (first)
            std::rethrow_exception(first);
    }
    // Counts chains in progress; each completion lowers it again.
    ++m_polls;
    readBlocks(NormalBlocks(), 0, m_client.connectionNumber(), true, [this, done = std::move(done)](bool good) {
        --m_polls;
        if (done)
            done(good);
    });
}

void Poller::GetModBusTS(Done done)
{
    ++m_polls;
    // The full poll skips the factory-PIN rule.
    readBlocks(FullBlocks(), 0, m_client.connectionNumber(), false, [this, done = std::move(done)](bool good) {
        --m_polls;
        if (done)
            done(good);
    });
}

bool Poller::pageNeedsPoll(int page) const
{
    // Home and Network are the only pages that read nothing from the unit.
    return page != Navigation::Home && page != Navigation::Network;
}

void Poller::Timer1Timer()
{
    // A timeout that arrives while a cycle runs is ignored; the cycle restarts the timer when it
    // ends.
    if (m_cycleRunning)
        return;
    if (held()) {
        // Whatever restarted the timer (a page selected, a connection closed) does not cut into
        // the sequence that holds the poll; that sequence restarts it.
        m_timer.stop();
        return;
    }
    m_cycleRunning = true;
    // beginCycle is called once per cycle, even when no poll happens.
    m_image.beginCycle();
    try {
        const int nav = navigationIndex();
        if (screen.showNetworkLayout)
            screen.showNetworkLayout(nav == Navigation::Network);
        // Stopped for the length of the cycle; afterPoll starts it again, so the interval counts
        // from the end of each cycle.
        m_timer.stop();
        if (screen.showAddressLabel)
            screen.showAddressLabel(m_client.Connected());
        if (screen.refreshQuickCommandLook)
            screen.refreshQuickCommandLook();

        if (m_client.Connected() && pageNeedsPoll(nav)) {
            try {
                GetModBus([this](bool) { afterPoll(); });
                // afterPoll then runs from the completion alone. Falling through would run it
                // twice.
                return;
            } catch (const std::exception &e) {
                // Connecting to the changed address failed.
                qCDebug(lcPoll) << "poll failed:" << e.what();
                popup(text(154));
                select(Navigation::Communication);
                try {
                    // One more try at the new address; a second failure is ignored here.
                    m_client.Connect();
                } catch (...) {
                }
                // An address that cannot be used at all: the timer stops with the connection.
                const auto *se = dynamic_cast<const SocketError *>(&e);
                // Only a SocketError that reports a lost connection, after a reconnect that also
                // failed, stops the timer at the end of this cycle.
                m_stopAfterCycle = se && IsConnectionLost(se->errorNumber()) && !m_client.Connected();
            }
        }
    } catch (const std::exception &e) {
        if (screen.showError)
            screen.showError(errorText(e));
    }
    // Reached when nothing was polled or the poll threw: the cycle still refreshes what it can and
    // ends.
    afterPoll();
}

void Poller::refreshAfterRead()
{
    if (screen.refreshUser)
        screen.refreshUser();
    // The derived state is recomputed from the image between the user refresh and the name and bar
    // refreshes.
    RefreshVariables();
    if (screen.refreshUnitName)
        screen.refreshUnitName();
    if (screen.refreshActionBar)
        screen.refreshActionBar();
    if (screen.refreshStatusBar)
        screen.refreshStatusBar();
}

void Poller::afterPoll()
{
    try {
        refreshAfterRead();
    } catch (const std::exception &e) {
        qCDebug(lcPoll) << "refresh abandoned:" << e.what();
    }

    try {
        if (screen.refreshPage) {
            const int page = navigationIndex();
            // Only these six pages are refreshed each cycle; Home, Network and the other pages are
            // not.
            switch (page) {
            case Navigation::Visualisation:
            case Navigation::Setpoints:
            case Navigation::Configuration:
            case Navigation::TimeTables:
            case Navigation::Diagnostics:
            case Navigation::Maintenance:
                screen.refreshPage(page);
                break;
            default:
                break;
            }
        }
    } catch (const std::exception &e) {
        qCDebug(lcPoll) << "page refresh failed:" << e.what();
    }
    // Consumed once: the connection is closed and the timer stays stopped.
    if (m_stopAfterCycle) {
        m_stopAfterCycle = false;
        m_timer.stop();
        CloseConnection();
    } else {
        m_timer.start();
    }
    // Comes last, so the queued steps run with the timer already started or stopped.
    endCycle();
}

void Poller::endCycle()
{
    m_cycleRunning = false;
    emit cycleFinished();
    // Steps that waited for the cycle to end run now, in order; one may start another cycle.
    while (!m_betweenCycles.isEmpty() && !m_cycleRunning) {
        const std::function<void()> step = m_betweenCycles.takeFirst();
        step();
    }
}

void Poller::BetweenCycles(std::function<void()> step)
{
    // With no cycle running, the step runs at once, inside the caller.
    if (!m_cycleRunning) {
        step();
        return;
    }
    m_betweenCycles.append(std::move(step));
}

void Poller::ManualRefresh()
{
    // Does nothing while the poll is held, so it never cuts into a holding sequence.
    if (navigationIndex() == Navigation::Network || !m_client.Connected() || held())
        return;
    m_timer.stop();
    if (screen.showBusy)
        screen.showBusy(true);
    const auto refreshed = [this](bool good) {
        // A failed read with the connection still up counts as done: the pages are refreshed with
        // the values the image kept.
        if (!good && !m_client.Connected()) {
            popup(text(154));
            m_timer.stop();
            select(Navigation::Communication);
        } else {
            try {
                refreshAfterRead();
                if (screen.refreshAllPages)
                    screen.refreshAllPages();
                m_timer.start();
            } catch (const std::exception &e) {
                qCDebug(lcPoll) << "manual refresh failed:" << e.what();
                popup(text(154));
                m_timer.stop();
                select(Navigation::Communication);
            }
        }
        if (screen.showBusy)
            screen.showBusy(false);
    };
    BetweenCycles([this, refreshed] {
        const int nav = navigationIndex();
        try {
            // The time-table and diagnostics pages read the full block list, including the week
            // programme.
            if (nav == Navigation::TimeTables || nav == Navigation::Diagnostics)
                GetModBusTS(refreshed);
            else
                GetModBus(refreshed);
        } catch (const std::exception &e) {
            qCDebug(lcPoll) << "manual refresh failed:" << e.what();
            // A throw from changing the address is handled as a failed read, with the connection
            // state deciding the message.
            refreshed(false);
        }
    });
}

void Poller::EnterTimeTables()
{
    m_timer.stop();
    // The timer is stopped first, so no new cycle starts during the pause. A cycle already running
    // is waited for by BetweenCycles, and the timer restarts 500 ms after the full read.
    pause(500, [this] {
        BetweenCycles([this] {
            GetModBusTS([this](bool) { pause(500, [this] { m_timer.start(); }); });
        });
    });
}
