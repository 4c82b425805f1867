#pragma once
// The poll cycle: every 200 ms the register image is refreshed from the unit, the derived
// state recomputed, then the screen's own steps run (bars, page on screen). The screen plugs
// its steps in through PollScreen; without them the cycle only keeps the image and flags.
#include "core/DerivedState.h"
#include "core/RegisterImage.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class TIdModBusClient;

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

class Poller : public QObject {
    Q_OBJECT
public:
    static constexpr int PollDelay = 2;        // ms between two block reads
    static constexpr int DefaultInterval = 200;

    Poller(TIdModBusClient &client, RegisterImage &image, QObject *parent = nullptr);

    PollScreen screen;
    // Pause between block reads; tests may replace it.
    std::function<void(qint64)> delay;

    QTimer &Timer1() { return m_timer; }
    const DerivedState &state() const { return m_state; }
    RegisterImage &image() { return m_image; }

    // The normal poll. Returns true when block 1 was read (the unit is still there).
    // Errors of connecting to a changed host escape to the caller.
    bool GetModBus();
    // The full poll, with the time tables. Errors escape to the caller.
    bool GetModBusTS();
    // The normal poll when the page on screen needs one; on an error shows the read failure
    // message, goes to Communication and passes the error on.
    void GetModBusChoice();
    // Recomputes the derived state from the image.
    void RefreshVariables();

    // One tick of the poll timer.
    void Timer1Timer();
    // The refresh button: one poll and a refresh of every page.
    void ManualRefresh();
    // Entering the time tables: the full poll with the timer held.
    void EnterTimeTables();

    // Closes the connection and empties the image.
    void CloseConnection();

private:
    int navigationIndex() const;
    QString text(int number) const;
    void popup(const QString &message);
    void select(int index);
    bool readBlock(int firstReg, int count);

    TIdModBusClient &m_client;
    RegisterImage &m_image;
    DerivedState m_state;
    QTimer m_timer;
};
