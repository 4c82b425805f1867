#include "core/Poller.h"

#include "core/Delay.h"
#include "link/IdModBusClient.h"
#include "link/SocketError.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcPoll, "poll", QtWarningMsg)

namespace {
struct Block {
    int first;
    int count;
};
// Block 1 decides whether the unit is still there; the other blocks may fail alone. Block 4
// runs up to 40505 (the 0-10 V input on K3), which the screens show and which would otherwise
// fall between two blocks and never be read.
constexpr Block NormalBlocks[] = {{40001, 110}, {40150, 81}, {40300, 107}, {40421, 85}, {40506, 103}};
// The full poll also reads the week programme (41000..41419) and the season periods (41800..).
constexpr Block FullBlocks[] = {{40001, 90},  {40150, 81},  {40300, 5},   {40400, 106}, {40506, 103},
                                {41000, 120}, {41120, 120}, {41240, 120}, {41360, 60},  {41800, 12}};
constexpr int FullBlocksWithPause = 4;

QString errorText(const std::exception &e)
{
    return QString::fromLocal8Bit(e.what());
}
} // namespace

Poller::Poller(TIdModBusClient &client, RegisterImage &image, QObject *parent)
    : QObject(parent), delay(&Delay), m_client(client), m_image(image)
{
    m_timer.setInterval(DefaultInterval);
    connect(&m_timer, &QTimer::timeout, this, &Poller::Timer1Timer);
}

int Poller::navigationIndex() const
{
    return screen.navigationIndex ? screen.navigationIndex() : Navigation::Visualisation;
}

QString Poller::text(int number) const
{
    if (screen.text)
        return screen.text(number);
    // Before the catalogue is open the cycle still says what went wrong.
    if (number == 154)
        return QStringLiteral("KEP/Wifi-Ethernet read operation failed!");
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
    m_image.clear();
}

void Poller::RefreshVariables()
{
    m_state = ::RefreshVariables(m_image);
}

bool Poller::readBlock(int firstReg, int count)
{
    QVector<quint16> words;
    if (!m_client.ReadHoldingRegisters(firstReg, count, words)) {
        qCDebug(lcPoll) << "block" << firstReg << "not read; old values kept";
        return false;
    }
    m_image.store(firstReg, words);
    return true;
}

bool Poller::GetModBus()
{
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
        if (first)
            std::rethrow_exception(first);
    }

    bool good = false;
    try {
        good = readBlock(NormalBlocks[0].first, NormalBlocks[0].count);
        if (!good) {
            CloseConnection();
            m_timer.stop();
        }
        delay(PollDelay);
    } catch (const std::exception &e) {
        // A socket that failed under block 1 means the unit is gone just as surely as a
        // time-out does: close, so that the screen shows it instead of frozen values.
        qCDebug(lcPoll) << "block 1 failed:" << e.what();
        try {
            CloseConnection();
        } catch (...) {
        }
        m_timer.stop();
        good = false;
    }
    if (!good)
        return false;

    const int last = int(std::size(NormalBlocks)) - 1;
    for (int i = 1; i <= last; ++i) {
        try {
            readBlock(NormalBlocks[i].first, NormalBlocks[i].count);
            if (i < last)
                delay(PollDelay);
        } catch (const std::exception &e) {
            qCDebug(lcPoll) << "block" << NormalBlocks[i].first << "raised:" << e.what();
        }
    }

    // Firmware before 2.5.0 has no factory PIN: the register holds something else there.
    if (FirmwareVersionNumber(m_image) < 250)
        m_image.setWord(Registers::FactoryPin, 0);
    return true;
}

bool Poller::GetModBusTS()
{
    if (!readBlock(FullBlocks[0].first, FullBlocks[0].count)) {
        CloseConnection();
        m_timer.stop();
        delay(PollDelay);
        return false;
    }
    delay(PollDelay);
    for (int i = 1; i < int(std::size(FullBlocks)); ++i) {
        readBlock(FullBlocks[i].first, FullBlocks[i].count);
        if (i < FullBlocksWithPause)
            delay(PollDelay);
    }
    return true;
}

void Poller::GetModBusChoice()
{
    switch (navigationIndex()) {
    case Navigation::Home:
    case Navigation::Network:
        return;
    default:
        break;
    }
    try {
        GetModBus();
    } catch (...) {
        popup(text(154));
        select(Navigation::Communication);
        throw;
    }
}

void Poller::Timer1Timer()
{
    std::exception_ptr escaped;
    bool told = false;   // the poll choice already showed its own message
    try {
        const int nav = navigationIndex();
        if (screen.showNetworkLayout)
            screen.showNetworkLayout(nav == Navigation::Network);
        m_timer.stop();
        if (screen.showAddressLabel)
            screen.showAddressLabel(m_client.Connected());
        if (screen.refreshQuickCommandLook)
            screen.refreshQuickCommandLook();

        if (m_client.Connected()) {
            try {
                GetModBusChoice();
            } catch (...) {
                escaped = std::current_exception();
                told = true;
                try {
                    m_client.Connect();
                } catch (...) {
                }
            }
        }

        try {
            if (screen.refreshUser)
                screen.refreshUser();
            RefreshVariables();
            if (screen.refreshUnitName)
                screen.refreshUnitName();
            if (screen.refreshActionBar)
                screen.refreshActionBar();
            if (screen.refreshStatusBar)
                screen.refreshStatusBar();
        } catch (const std::exception &e) {
            qCDebug(lcPoll) << "refresh abandoned:" << e.what();
        }

        try {
            if (screen.refreshPage) {
                const int page = navigationIndex();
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
        m_timer.start();
    } catch (...) {
        escaped = std::current_exception();
    }

    if (!escaped)
        return;
    try {
        std::rethrow_exception(escaped);
    } catch (const SocketError &e) {
        if (IsConnectionLost(e.errorNumber())) {
            m_timer.stop();
            try {
                CloseConnection();
            } catch (...) {
            }
            m_client.ClearReceiveBuffer();
        }
    } catch (const std::exception &e) {
        if (told)
            qCDebug(lcPoll) << "cycle error:" << e.what();
        else if (screen.showError)
            screen.showError(errorText(e));
        else
            qCWarning(lcPoll) << "cycle error:" << e.what();
    } catch (...) {
    }
}

void Poller::ManualRefresh()
{
    if (navigationIndex() == Navigation::Network)
        return;
    QCoreApplication::processEvents();
    try {
        if (m_client.Connected()) {
            m_timer.stop();
            if (screen.showBusy)
                screen.showBusy(true);
            const int nav = navigationIndex();
            if (nav == Navigation::TimeTables || nav == Navigation::Diagnostics)
                GetModBusTS();
            else
                GetModBus();
            if (screen.refreshUser)
                screen.refreshUser();
            RefreshVariables();
            if (screen.refreshUnitName)
                screen.refreshUnitName();
            if (screen.refreshActionBar)
                screen.refreshActionBar();
            if (screen.refreshStatusBar)
                screen.refreshStatusBar();
            if (screen.refreshAllPages)
                screen.refreshAllPages();
            m_timer.start();
        }
    } catch (const std::exception &e) {
        qCDebug(lcPoll) << "manual refresh failed:" << e.what();
        popup(text(154));
        m_timer.stop();
        select(Navigation::Communication);
    }
    if (screen.showBusy)
        screen.showBusy(false);
}

void Poller::EnterTimeTables()
{
    m_timer.stop();
    delay(500);
    GetModBusTS();
    delay(500);
    m_timer.start();
}
