#include "frame/Terminal.h"

#include "core/WindowGeometry.h"
#include "frame/Navigation.h"

#include <QJSEngine>

namespace {
Terminal *g_instance = nullptr;
}

void Terminal::setInstance(Terminal *terminal)
{
    g_instance = terminal;
}

Terminal *Terminal::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(g_instance, QJSEngine::CppOwnership);
    return g_instance;
}

Terminal::Terminal(const QString &argv0, int screenHeight, QObject *parent)
    : QObject(parent),
      edition(SelectEdition(ExecutableFileName(argv0))),
      settings(edition.settingsName, ExecutableBaseName(argv0)),
      language(catalogue),
      poller(client, image),
      m_form1(*this),
      m_form2(*this),
      m_visu(*this),
      m_bars(*this),
      m_setpoints(*this),
      m_config(*this)
{
    ScreenScale = ComputeWindowGeometry(screenHeight).scale;

    DeviceIp = settings.deviceIp();
    DevicePort = settings.devicePort();
    client.Host = DeviceIp;
    client.Port = quint16(DevicePort);
    UnitName = settings.unitName(DeviceIp);
    UserWantAutoStartCom = settings.autoStart();
    m_form1.addressTextReset();

    discovery.RememberedName = [this](const QString &ip) { return settings.unitName(ip); };
    searchDevices = [this] {
        image.clear();
        return discovery.DoSearchKEPLANwithMAC();
    };

    client.OnConnected = [this] { onConnected(); };
    client.OnDisconnected = [this] { onDisconnected(); };
    client.OnResponseError = [this](quint8, quint8, const QByteArray &) {
        if (MainScreenActive) {
            ++m_exceptionReplies;
            emit repliesCounted();
        }
    };
    client.OnResponseMismatch = [this](quint8, quint8, const QByteArray &) {
        if (MainScreenActive) {
            ++m_mismatchedReplies;
            emit repliesCounted();
        }
    };

    // The screen's steps of every poll cycle.
    PollScreen &s = poller.screen;
    s.navigationIndex = [this] { return m_form2.navigationIndex(); };
    s.deviceIp = [this] { return DeviceIp; };
    s.showNetworkLayout = [this](bool network) { m_form2.setBarsVisible(!network); };
    s.showAddressLabel = [this](bool connected) { m_form2.setAddressLabelVisible(connected); };
    s.refreshQuickCommandLook = [this] { m_bars.RefreshPressedLook(); };
    s.refreshUser = [this] { m_form2.RefreshUser(); };
    s.refreshUnitName = [this] { m_visu.RefreshUnitName(); };
    s.refreshActionBar = [this] { m_bars.RefreshActionBar(); };
    s.refreshStatusBar = [this] { m_bars.RefreshStatusBar(); };
    s.refreshPage = [this](int page) { m_form2.refreshPage(page); };
    s.refreshAllPages = [this] { m_form2.refreshAllPages(); };
    s.showBusy = [this](bool busy) {
        m_form2.setBusy(busy);
        m_form2.setRefreshVisible(!busy);
    };
    s.showPopup = [this](const QString &text) { ShowPopupMsg(text); };
    s.selectNavigation = [this](int index) { m_form2.selectNavigation(index); };
    s.text = [this](int number) { return GetTrad(number); };
    s.showError = [this](const QString &text) { ShowPopupMsg(text); };

    // Signing in and entering the page start from the Base tab.
    connect(&m_form2, &TForm2::firstTabsRequested, &m_config, &ConfigModel::selectBaseTab);

    connect(&language, &Language::languageChanged, this, [this] {
        m_form1.Traduire();
        if (MainScreenActive)
            m_form2.Traduire();
    });
}

Terminal::~Terminal()
{
    // No notification may reach a half-destroyed terminal.
    client.OnConnected = nullptr;
    client.OnDisconnected = nullptr;
    client.OnResponseError = nullptr;
    client.OnResponseMismatch = nullptr;
    poller.Timer1().stop();
}

QVariantList Terminal::logos() const
{
    QVariantList list;
    for (int n : edition.logos)
        list << n;
    return list;
}

std::optional<QStringList> Terminal::RunSearch()
{
    if (m_searching)
        return std::nullopt;
    m_searching = true;
    emit searchingChanged();
    struct Done {
        Terminal &t;
        ~Done()
        {
            t.m_searching = false;
            emit t.searchingChanged();
        }
    } done{*this};
    return searchDevices ? searchDevices() : QStringList();
}

QStringList Terminal::devicesFoundSoFar() const
{
    QStringList found = discovery.entries();
    DiscoveryDatagram::sortEntries(found);
    return found;
}

void Terminal::ShowRegisterProblem(const QString &suffix)
{
    ShowPopupMsg(GetTrad(142) + suffix);
}

void Terminal::CreateMainScreen()
{
    if (!MainScreenPending)
        return;
    MainScreenPending = false;
    MainScreenActive = true;
    m_form2.Traduire();
    m_form2.selectNavigation(Navigation::Communication);
}

void Terminal::ShowMainScreen()
{
    CreateMainScreen();
    m_form2.Show();
    if (!m_mainShown) {
        m_mainShown = true;
        emit screenChanged();
    }
}

void Terminal::ShowSignInScreen()
{
    m_form2.CloseDrawer();
    poller.Timer1().stop();
    if (m_mainShown) {
        m_mainShown = false;
        emit screenChanged();
    }
    m_form1.activate();
}

void Terminal::CloseConnection()
{
    client.Disconnect();
}

void Terminal::OpenConnection()
{
    CloseConnection();
    client.Host = DeviceIp;
    client.Port = quint16(DevicePort);
    client.UnitID = 1;
    client.Connect();
}

void Terminal::onConnected()
{
    settings.setConnection(client.Host, client.Port);
    if (MainScreenActive && m_form2.navigationIndex() != Navigation::Network) {
        m_bars.setButtonsEnabled(true);
        m_form2.setNavigationEnabled(true);
        if (!m_form2.property("busy").toBool())
            m_form2.setRefreshVisible(true);
    }
    emit connectionChanged();
}

void Terminal::onDisconnected()
{
    emit connectionLost();
    if (MainScreenActive && m_form2.navigationIndex() != Navigation::Network) {
        m_bars.ConnectionClosed();
        m_visu.ConnectionClosed();
        m_form2.ConnectionClosed();
    }
    image.clear();
    emit connectionChanged();
}

void Terminal::EnteredBackground()
{
    try {
        CreateMainScreen();
        m_form2.selectNavigation(Navigation::Visualisation);
        if (client.Connected()) {
            CloseConnection();
            poller.Timer1().stop();
            ReconnectOnResume = true;
        }
    } catch (...) {
    }
}

void Terminal::ApplicationStateChanged(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationSuspended:
    case Qt::ApplicationHidden:
        if (!m_inBackground) {
            m_inBackground = true;
            EnteredBackground();
        }
        break;
    case Qt::ApplicationActive:
        if (m_inBackground) {
            m_inBackground = false;
            WillBecomeForeground();
        }
        break;
    case Qt::ApplicationInactive:
        break;
    }
}

void Terminal::WillBecomeForeground()
{
    try {
        CreateMainScreen();
        if (ReconnectOnResume)
            m_form1.TryConnect1(DeviceIp, DevicePort);
    } catch (...) {
    }
}

double Terminal::keyboardOffset(double keyboardTop, double controlTop, double controlHeight, double windowHeight,
                                bool hasFocus) const
{
    return KeyboardOffset(keyboardTop, controlTop, controlHeight, windowHeight, hasFocus);
}

namespace {
QList<bool> flagsOf(const QVariantList &visible)
{
    QList<bool> flags;
    for (const QVariant &v : visible)
        flags << v.toBool();
    return flags;
}
} // namespace

int Terminal::nextVisibleTab(const QVariantList &visible, int current) const
{
    return GetNextVisibleTab(flagsOf(visible), current);
}

int Terminal::previousVisibleTab(const QVariantList &visible, int current) const
{
    return GetPrevVisibleTab(flagsOf(visible), current);
}
