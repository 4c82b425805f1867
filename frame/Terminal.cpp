/*
 * Gathers the Modbus client, register image, poller, unit session, settings, catalogue and page
 * models, and wires each component's callbacks and signals to its own handlers once, in the
 * constructor. Connection events flow from the client into onConnected and onDisconnected, which
 * empty the image and stale session data, enable or reset the screens, and start the reconnector
 * only when the loss was not on purpose. The poller's screen steps are forwarded to the main
 * screen controller and the bars model. A static pointer backs the QML singleton, so setInstance
 * must run before the engine calls create. Platform state changes move the terminal into the
 * background, closing the link, and back, reconnecting.
 */
#include "frame/Terminal.h"

#include "core/WindowGeometry.h"
#include "frame/Navigation.h"

#include <QJSEngine>

namespace {
// The object handed to QML as the singleton; null until setInstance is called and again after it
// is cleared.
Terminal *g_instance = nullptr;
}

void Terminal::setInstance(Terminal *terminal)
{
    g_instance = terminal;
}

Terminal *Terminal::create(QQmlEngine *, QJSEngine *)
{
    // C++ ownership stops the JS engine from deleting the terminal when it collects the
    // singleton's wrapper.
    QJSEngine::setObjectOwnership(g_instance, QJSEngine::CppOwnership);
    return g_instance;
}

// Members are built in header declaration order, so edition exists before settings reads its name,
// client and image before poller and session, and m_form2 before the page models whose pageContext
// lambdas call it.
Terminal::Terminal(const QString &argv0, int screenHeight, QObject *parent)
    : QObject(parent),
      edition(SelectEdition(ExecutableFileName(argv0))),
      settings(edition.settingsName, ExecutableBaseName(argv0)),
      language(catalogue),
      poller(client, image),
      session(client, image, poller),
      m_form1(*this),
      m_form2(*this),
      m_visu(pageContext(), [this] { return visuHeader(); },
             [this](const QString &name) {
                 // Renaming the unit from the Visualisation page updates the shown name and saves
                 // it under the current address.
                 UnitName = name;
                 settings.SaveIPandDeviceName(DeviceIp, name);
             }),
      m_bars(pageContext()),
      m_setpoints(pageContext(), [this] { return m_bars.comfortTag(); }),
      m_config(pageContext()),
      m_diagnostics(pageContext()),
      m_maintenance(pageContext()),
      m_version(pageContext())
{
    ScreenScale = ComputeWindowGeometry(screenHeight).scale;

    DeviceIp = settings.deviceIp();
    DevicePort = settings.devicePort();
    client.Host = DeviceIp;
    client.Port = quint16(DevicePort);
    UnitName = settings.unitName(DeviceIp);
    UserWantAutoStartCom = settings.autoStart();
    AutoReconnect = settings.autoReconnect();
    // Every retry the reconnector schedules runs reconnectAttempt.
    reconnector.attempt = [this] { reconnectAttempt(); };
    m_form1.addressTextReset();

    discovery.RememberedName = [this](const QString &ip) { return settings.unitName(ip); };
    // The image is emptied before each search, so no page shows the previous unit's values while
    // the search runs.
    searchDevices = [this] {
        image.clear();
        return discovery.DoSearchKEPLANwithMAC();
    };

    client.OnConnected = [this] { onConnected(); };
    client.OnDisconnected = [this] { onDisconnected(); };
    // Exception replies are counted only while the main screen exists; each count emits
    // repliesCounted for the exceptionReplies property.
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

    // The alarm reset closes the connection and opens it again to the same unit.
    AlarmReset &reset = session.alarmReset();
    // Reopening takes DeviceIp and DevicePort again rather than whatever Host the client last
    // held.
    reset.openConnection = [this] {
        client.Host = DeviceIp;
        client.Port = quint16(DevicePort);
        client.Connect();
    };
    reset.closeConnection = [this] { CloseConnection(); };
    reset.reportWriteProblem = [this](int reg) { ShowRegisterProblem(QStringLiteral(" [%1]").arg(reg)); };
    // The page is recorded when the reset starts, before its close moves the screen to
    // Communication.
    connect(&reset, &AlarmReset::runningChanged, this, [this](bool running) {
        if (running)
            m_navigationBeforeReset = m_form2.navigationIndex();
    });
    // Example: a reset started on page 3 closes the link, the screen goes to Communication, the
    // unit answers again, and page 3 is selected. The check against > 0 also skips the initial -1.
    connect(&reset, &AlarmReset::finished, this, [this](AlarmReset::Outcome outcome) {
        // The close took the screen to Communication; back to the page the reset was made from.
        if (outcome == AlarmReset::Outcome::Reconnected && MainScreenActive
            && m_form2.navigationIndex() == Navigation::Communication && m_navigationBeforeReset > 0
            && m_navigationBeforeReset != Navigation::Communication)
            m_form2.selectNavigation(m_navigationBeforeReset);
    });

    // The note is recomputed when the client starts or stops waiting and after each poll cycle.
    connect(&client, &TIdModBusClient::waitingChanged, this, &Terminal::updateLinkNote);
    connect(&poller, &Poller::cycleFinished, this, &Terminal::updateLinkNote);

    // The screen's steps of every poll cycle.
    PollScreen &s = poller.screen;
    // The poller calls these steps during each cycle; each reads or drives the current state of
    // the main screen.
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
    // The refresh control is hidden while the screen is busy and shown again afterwards.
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
    connect(&m_form2, &TForm2::firstTabsRequested, &m_diagnostics, &DiagnosticsModel::selectFirstTab);

    // The sign-in screen is always retranslated; the main screen only once it has been created.
    connect(&language, &Language::languageChanged, this, [this] {
        m_form1.Traduire();
        if (MainScreenActive)
            m_form2.Traduire();
    });
}

// Example: an address A and the name "Pump" give "A Pump". The isNull test builds the header on
// the first call even when both strings are still empty.
QString Terminal::visuHeader()
{
    // Asked at every refresh of the page: made anew only when the address or the name changed.
    if (DeviceIp != m_headerIp || UnitName != m_headerName || m_header.isNull()) {
        m_headerIp = DeviceIp;
        m_headerName = UnitName;
        m_header = DeviceIp + QLatin1Char(' ') + UnitName;
    }
    return m_header;
}

Terminal::~Terminal()
{
    // No notification may reach a half-destroyed terminal.
    client.OnConnected = nullptr;
    client.OnDisconnected = nullptr;
    client.OnResponseError = nullptr;
    client.OnResponseMismatch = nullptr;
    // Stopping the timer keeps any poll cycle from starting while members are torn down.
    poller.Timer1().stop();
}

QVariantList Terminal::logos() const
{
    QVariantList list;
    // Edition logo numbers are copied into a QVariantList so QML can read them.
    for (int n : edition.logos)
        list << n;
    return list;
}

// The Done guard clears m_searching and emits searchingChanged when the function leaves, whether
// it returns or an exception from searchDevices propagates, so a failed search never leaves the
// flag stuck.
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
    // Without a search function the result is an empty list, not nullopt; nullopt means only that
    // a search was already running.
    return searchDevices ? searchDevices() : QStringList();
}

void Terminal::searchAlongsideEnded()
{
    m_form2.showSearchResult(m_form1.deviceList(), UserWantAutoStartCom);
}

// Waiting for a reply outranks stale data. Otherwise the note reports the age of the oldest stale
// normal block. Example: stale blocks aged 2500 ms and 7300 ms give 7 seconds. The signal is
// emitted only when the text changes.
void Terminal::updateLinkNote()
{
    QString note;
    if (client.waiting()) {
        note = GetTrad(1004);
    } else if (client.Connected()) {
        // The oldest values of a block that keeps failing, in whole seconds.
        qint64 oldest = -1;
        for (const PollBlock &b : Poller::NormalBlocks())
            if (image.stale(b.first))
                oldest = std::max(oldest, image.ageMs(b.first));
        if (oldest >= 0)
            note = GetTrad(1007).arg(oldest / 1000);
    }
    if (note == m_linkNote)
        return;
    m_linkNote = note;
    emit linkNoteChanged();
}

QStringList Terminal::devicesFoundSoFar() const
{
    QStringList found = discovery.entries();
    // A sorted copy is returned; the discovery's own list keeps its order.
    DiscoveryDatagram::sortEntries(found);
    return found;
}

PageContext Terminal::pageContext()
{
    // A new context is built on each call; its lambdas capture this and reach m_form2 lazily.
    return PageContext{session, image, language, messageBox, [this] { return m_form2.view(); },
                       [this] { m_form2.RefreshUser(); }, LastEditorText};
}

void Terminal::ShowRegisterProblem(const QString &suffix)
{
    ShowPopupMsg(GetTrad(142) + suffix);
}

// MainScreenPending makes this idempotent. Only the first call translates the main screen, selects
// Communication and emits screenChanged.
void Terminal::CreateMainScreen()
{
    if (!MainScreenPending)
        return;
    MainScreenPending = false;
    MainScreenActive = true;
    m_form2.Traduire();
    m_form2.selectNavigation(Navigation::Communication);
    emit screenChanged();
}

// screenChanged is emitted here only when the shown flag flips, apart from the one
// CreateMainScreen emits on creation.
void Terminal::ShowMainScreen()
{
    CreateMainScreen();
    m_form2.Show();
    if (!m_mainShown) {
        m_mainShown = true;
        emit screenChanged();
    }
}

// Polling stops while the sign-in screen is up, and the drawer is closed so it does not reappear
// over it.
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

void Terminal::acceptConnection(AfterConnect from, std::function<void()> then)
{
    m_form2.AcceptConnection(from, std::move(then));
}

void Terminal::selectMainNavigation(int index)
{
    m_form2.selectNavigation(index);
}

void Terminal::setMainBusy(bool busy)
{
    m_form2.setBusy(busy);
}

void Terminal::signedIn(UserView level)
{
    m_form2.SignedIn(level);
}

// m_closingOnPurpose is true only for the duration of client.Disconnect(), so it marks a
// disconnect notification delivered from within that call.
void Terminal::CloseConnection()
{
    // Closing on purpose: no reconnection follows, and one on its way stops.
    reconnector.stop();
    m_closingOnPurpose = true;
    client.Disconnect();
    m_closingOnPurpose = false;
}

// The image is emptied first. A throw from Connect counts as a failed attempt. Otherwise the
// sign-in check decides: a matching device signature ends the retries and restores the page,
// another device answering stops them, and no connection lets the schedule go on.
void Terminal::reconnectAttempt()
{
    image.clear();
    try {
        client.Host = DeviceIp;
        client.Port = quint16(DevicePort);
        client.UnitID = Device::ControllerUnit;
        client.Connect();
    } catch (const std::exception &) {
        reconnector.failed();
        return;
    }
    m_form2.AcceptConnection(AfterConnect::Reconnect, [this] {
        if (client.Connected() && state().DeviceSignatureOk) {
            reconnector.succeeded();
            // Back where the operator was; the level is judged against the PINs as every cycle.
            if (m_navigationBeforeLoss > 0 && m_navigationBeforeLoss != Navigation::Communication)
                m_form2.selectNavigation(m_navigationBeforeLoss);
        } else if (client.Connected()) {
            reconnector.stop();   // another device answers there: the operator decides
        } else {
            reconnector.failed();
        }
    });
}

// Closing first also stops any running reconnection before the new connection starts.
void Terminal::OpenConnection()
{
    CloseConnection();
    client.Host = DeviceIp;
    client.Port = quint16(DevicePort);
    client.UnitID = Device::ControllerUnit;
    client.Connect();
}

// The address and port that worked are saved as the remembered connection.
void Terminal::onConnected()
{
    settings.setConnection(client.Host, client.Port);
    // A new connection may be another unit: nothing read from the last one stands.
    session.moduleVersion().clear();
    session.readOutsidePolls();
    // On the Network page the controls are left as that page set them.
    if (MainScreenActive && m_form2.navigationIndex() != Navigation::Network) {
        m_bars.setButtonsEnabled(true);
        m_form2.setNavigationEnabled(true);
        // The refresh control stays hidden while the screen is busy; showBusy restores it later.
        if (!m_form2.property("busy").toBool())
            m_form2.setRefreshVisible(true);
    }
    emit connectionChanged();
}

void Terminal::onDisconnected()
{
    // Lost, not closed on purpose: with "Reconnect automatically" on, the retries start, from
    // the page the operator had (an attempt's own failure goes on with the schedule).
    // The unit drops the connection itself when it resets its alarms: that is no loss.
    const bool lost = !m_closingOnPurpose && !session.alarmReset().awaitingReconnect();
    // A disconnect during an attempt is that attempt's own failure, handled through
    // reconnectAttempt. The page is recorded only at the first loss of a series: later failures
    // would otherwise record Communication.
    if (lost && AutoReconnect && MainScreenActive && !reconnector.attempting()) {
        if (!reconnector.active())
            m_navigationBeforeLoss = m_form2.navigationIndex();
        reconnector.start();
    }
    session.announceConnectionLost();
    // Every close empties the image first: nothing the screens refresh from now on may take the
    // old unit's words for facts.
    image.clear();
    // Each controller resets its own view of the lost unit, except on the Network page.
    if (MainScreenActive && m_form2.navigationIndex() != Navigation::Network) {
        m_bars.ConnectionClosed();
        m_visu.ConnectionClosed();
        m_form2.ConnectionClosed();
    }
    // A connection that failed under the operator's feet says so; one closed on purpose does not.
    if (lost && !client.LastFailure().isEmpty() && MainScreenActive)
        ShowPopupMsg(GetTrad(154));
    emit connectionChanged();
}

// The main screen is created and set to Visualisation so the return shows that page.
// ReconnectOnResume is set only when a link was open. Any exception is dropped so the platform's
// state change does not abort.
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

// m_inBackground turns repeated reports into one transition each way. Example: Hidden followed by
// Suspended calls EnteredBackground once. Inactive changes nothing.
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

// Reconnection goes through the sign-in form, so the unit's signature and the level are checked as
// on a manual connect.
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
// Converts QML's list into flags using QVariant::toBool for each entry.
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
