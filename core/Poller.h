#pragma once
// The poll cycle: every 200 ms the register image is refreshed from the unit, the derived
// state recomputed, then the screen's own steps run (bars, page on screen). The screen plugs
// its steps in through PollScreen; without them the cycle only keeps the image and flags.
//
// The cycle never waits for the unit: each block read is a request whose reply starts the next
// step, with the 2 ms pause between blocks on a timer. The UI runs between any two steps.
#include "core/DerivedState.h"
#include "core/RegisterImage.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <functional>

class TIdModBusClient;
struct ModbusResult;

namespace Navigation {
// Navigation entries that decide what the cycle polls and refreshes.
enum Index { Home = 0, Visualisation = 1, Setpoints = 2, Configuration = 3, TimeTables = 4,
             Diagnostics = 5, Communication = 6, Network = 7, Maintenance = 8, Version = 9 };
}

struct PollScreen {
    std::function<int()> navigationIndex;               // default: Visualisation
    std::function<QString()> deviceIp;                  // default: the client's host (no change)
    std::function<void(bool networkPage)> showNetworkLayout; // bars hidden, network connect button shown
    std::function<void(bool connected)> showAddressLabel;
    std::function<void()> refreshQuickCommandLook;
    std::function<void()> refreshUser;
    std::function<void()> refreshUnitName;
    std::function<void()> refreshActionBar;
    std::function<void()> refreshStatusBar;
    std::function<void(int navigationIndex)> refreshPage;   // the page on screen
    std::function<void()> refreshAllPages;              // manual refresh: every page
    std::function<void(bool busy)> showBusy;            // refresh button hidden, busy indicator shown
    std::function<void(const QString &)> showPopup;
    std::function<void(int navigationIndex)> selectNavigation;
    std::function<QString(int textNumber)> text;        // catalogue lookup
    std::function<void(const QString &)> showError;     // errors no handler expects
};

// A block of registers read in one request.
struct PollBlock {
    int first;
    int count;
    bool pauseAfter;
};

class Poller : public QObject {
    Q_OBJECT
public:
    static constexpr int PollDelay = 2;        // ms between two block reads
    static constexpr int DefaultInterval = 200;
    using Done = std::function<void(bool good)>;

    Poller(TIdModBusClient &client, RegisterImage &image, QObject *parent = nullptr);

    PollScreen screen;
    // The pause between block reads: runs `then` after `ms`. Tests may replace it.
    std::function<void(int ms, std::function<void()> then)> pause;

    QTimer &Timer1() { return m_timer; }
    const DerivedState &state() const { return m_state; }
    RegisterImage &image() { return m_image; }

    // The normal poll; `done(good)` runs when it is over, good when block 1 was read and the
    // connection still stands. Errors of connecting to a changed host escape to the caller.
    void GetModBus(Done done);
    // The full poll, with the time tables.
    void GetModBusTS(Done done);
    // Recomputes the derived state from the image.
    void RefreshVariables();

    // One tick of the poll timer: starts a cycle, which ends with cycleFinished(). A tick while
    // a cycle runs is skipped (the cycle restarts the timer when it ends).
    void Timer1Timer();
    bool cycleRunning() const { return m_cycleRunning; }
    // A cycle or a poll runs (its reads, or a pause between them).
    bool busy() const { return m_cycleRunning || m_polls > 0; }
    // The refresh button: one poll and a refresh of every page.
    void ManualRefresh();
    // Entering the time tables: the full poll with the timer held.
    void EnterTimeTables();
    // Runs `step` when no cycle is running: at once, or when the running one ends. Writes that
    // go out with the poll stopped (quick commands) are sent between cycles this way.
    void BetweenCycles(std::function<void()> step);

    // Held while a sequence runs that no cycle may cut into (the alarm reset, the module's
    // version read): a tick of the timer then starts no cycle and stops the timer, and the manual
    // refresh does nothing. Holds nest; whoever let go of the last one restarts the timer if it
    // wants the poll back.
    void Hold() { ++m_holds; }
    void Release() { m_holds = std::max(0, m_holds - 1); }
    bool held() const { return m_holds > 0; }

    // Closes the connection and empties the image.
    void CloseConnection();

    // The blocks of each poll, in order.
    static const QList<PollBlock> &NormalBlocks();
    static const QList<PollBlock> &FullBlocks();

signals:
    void cycleFinished();

private:
    int navigationIndex() const;
    QString text(int number) const;
    void popup(const QString &message);
    void select(int index);
    bool pageNeedsPoll(int page) const;
    // Reads blocks[index..] in turn; block 0 decides whether the unit is still there.
    void readBlocks(const QList<PollBlock> &blocks, int index, quint64 connection, bool applyVersionRule, Done done);
    // What follows every read: the level, the derived state, the unit name and both bars, in
    // this order. Errors go to the caller.
    void refreshAfterRead();
    void afterPoll();
    void endCycle();

    TIdModBusClient &m_client;
    RegisterImage &m_image;
    DerivedState m_state;
    QTimer m_timer;
    bool m_cycleRunning = false;
    bool m_stopAfterCycle = false;
    int m_polls = 0;
    int m_holds = 0;
    QList<std::function<void()>> m_betweenCycles;
};
