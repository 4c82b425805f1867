/*
 * Drives the main screen's frame from the terminal's state: the navigation index, the side menu's
 * entry states, the bar and busy flags, the Communication page's fields and the operator's level
 * view, announced to the views through its signals. A navigation change restarts the poll timer,
 * refreshes the level and the page shown. AcceptConnection runs the first poll after a connection
 * opens and, from its answer and the device signature, either enables navigation on Visualisation
 * or locks the screen on Communication. Operator handlers run inside guarded, so an exception
 * becomes a message in the box instead of reaching the event loop.
 */
#include "frame/MainScreen.h"

#include "core/Delay.h"
#include "core/Device.h"
#include "core/RegisterWriter.h"
#include "frame/Navigation.h"
#include "frame/Terminal.h"
#include "i18n/ScreenTexts.h"
#include "link/SocketError.h"

#include <QCoreApplication>

namespace {
// Texts of the navigation entries 0..9; 0 stands for the fixed "Maintenance".
constexpr int NavigationTexts[10] = {334, 13, 9, 8, 11, 10, 7, 12, 0, 301};


} // namespace

TForm2::TForm2(Terminal &terminal) : t(terminal), m_editors(terminal.pageContext())
{
    // The reconnector's changes are passed on as reconnectChanged, so the view reads the countdown
    // text again.
    connect(&t.reconnector, &Reconnector::changed, this, &TForm2::reconnectChanged);
    // All ten entries start visible and enabled until the drawer first opens and MenuStates
    // replaces them.
    m_menuVisible = QList<bool>(10, true);
    m_menuEnabled = QList<bool>(10, true);
    m_editors.add(Editors::TextEntry{QStringLiteral("NumberBox66"), true});
    // Left empty, the box shows its old port again: the port in use must be that one too.
    connect(m_editors.field(QStringLiteral("NumberBox66")), &EditorField::stateChanged, this, [this] {
        // Only a state change that leaves the box without focus counts as leaving it; changes
        // while it is being edited are ignored here.
        if (!m_editors.hasFocus(QStringLiteral("NumberBox66")))
            portBoxLeft();
    });
}

bool TForm2::comAutoReconnect() const
{
    return t.AutoReconnect;
}

QString TForm2::reconnectText() const
{
    // Empty while no reconnection runs, text 1004 during an attempt, otherwise text 1006 with the
    // seconds left filled in.
    if (!t.reconnector.active())
        return QString();
    if (t.reconnector.attempting())
        return t.GetTrad(1004);
    return t.GetTrad(1006).arg(t.reconnector.secondsLeft());
}

void TForm2::SwitchReconnectClick(bool on)
{
    guarded([this, on] {
        t.AutoReconnect = on;
        t.settings.setAutoReconnect(on);
        // Switching off also cancels a reconnection already counting down; switching on only
        // stores the choice.
        if (!on)
            t.reconnector.stop();
        emit changed();
    });
}

int TForm2::comDeviceIndex() const
{
    return DiscoveryDatagram::indexOfAddress(m_comDevices, t.DeviceIp);
}

void TForm2::portBoxLeft()
{
    const QString text = m_editors.text(QStringLiteral("NumberBox66"));
    // An emptied box changes nothing, and a port equal to the one in use is not applied again, so
    // the connection is not closed for nothing.
    if (!text.isEmpty() && PortFromText(text) != t.DevicePort)
        EditPortChange(text);
}

void TForm2::guarded(const std::function<void()> &handler)
{
    Guarded(t.messageBox, handler);
}

void TForm2::setBusy(bool busy)
{
    m_busy = busy;
    emit changed();
}

void TForm2::setRefreshVisible(bool visible)
{
    m_refreshVisible = visible;
    emit changed();
}

void TForm2::setNavigationEnabled(bool enabled)
{
    m_navEnabled = enabled;
    m_sideMenuEnabled = enabled;
    emit changed();
}

void TForm2::setBarsVisible(bool visible)
{
    // The same value again emits nothing.
    if (m_barsVisible == visible)
        return;
    m_barsVisible = visible;
    emit changed();
}

void TForm2::setAddressLabelVisible(bool visible)
{
    if (m_addressLabelVisible == visible)
        return;
    m_addressLabelVisible = visible;
    emit changed();
}

QString TForm2::pageTitle() const
{
    // Before any navigation (index −1) the title is empty.
    if (m_navigation < 0 || m_navigation > 9)
        return QString();
    return m_texts.value(QStringLiteral("Navigation%1").arg(m_navigation)).toString();
}

QVariantList TForm2::menu() const
{
    QVariantList list;
    for (int i = 0; i < 10; ++i) {
        list << QVariantMap{{QStringLiteral("text"), m_texts.value(QStringLiteral("Navigation%1").arg(i))},
                            {QStringLiteral("visible"), m_menuVisible[i]},
                            {QStringLiteral("enabled"), m_menuEnabled[i]}};
    }
    return list;
}

void TForm2::Traduire()
{
    for (int i = 0; i < 10; ++i) {
        const QString key = QStringLiteral("Navigation%1").arg(i);
        // Entry 8 has no text number and keeps the fixed word; the others take their translation,
        // e.g. entry 1 takes text 13.
        m_texts.insert(key, NavigationTexts[i] ? t.GetTrad(NavigationTexts[i]) : QStringLiteral("Maintenance"));
    }
    ApplyTexts(m_texts, t.language, t.state(),
               {{"LabelComControl", 14},
                {"Label161", 15},
                {"Label160", 16},
                {"Label162", 17},
                {"ButtonConnectDisconnect", 18},
                {"ButtonDetect", 291},
                {"CheckBoxAuto", 341},
                {"SwitchReconnect", 1005}});
    // All three signals fire because the title and the menu entries read the new texts too.
    emit textsChanged();
    emit navigationChanged();
    emit menuChanged();
}

void TForm2::Show()
{
    Traduire();
    // The Communication fields are copied from the terminal at every show, so they reflect changes
    // made on the other screen.
    m_comDevices = t.form1()->deviceList();
    m_comAddress = t.DeviceIp;
    m_comPort = QString::number(t.DevicePort);
    m_editors.setText(QStringLiteral("NumberBox66"), m_comPort);
    m_comAuto = t.UserWantAutoStartCom;
    emit changed();
}

void TForm2::showSearchResult(const QStringList &devices, bool autoStart)
{
    m_comDevices = devices;
    m_comAuto = autoStart;
    emit changed();
}

void TForm2::selectNavigation(int index)
{
    // Out-of-range indices and the current one do nothing, so the navigation handler runs once per
    // real change.
    if (index < 0 || index > 9 || index == m_navigation)
        return;
    // The index is set and announced before the handler runs, because the handler switches on
    // m_navigation.
    m_navigation = index;
    emit navigationChanged();
    guarded([this] { ComboBoxNavigationChange(); });
}

void TForm2::ComboBoxNavigationChange()
{
    // The poll timer is restarted for every page; only the Network page stops it again below.
    t.poller.Timer1().start();
    RefreshUser();
    switch (m_navigation) {
    case Navigation::TimeTables:
        t.poller.EnterTimeTables();
        emit firstTabsRequested();
        refreshPage(m_navigation);
        break;
    case Navigation::Configuration:
    case Navigation::Diagnostics:
        emit firstTabsRequested();
        refreshPage(m_navigation);
        break;
    case Navigation::Network:
        // No polling runs while the Network page is shown.
        t.poller.Timer1().stop();
        break;
    case Navigation::Communication:
        // The Communication page refreshes nothing.
        break;
    case Navigation::Version:
        // Filled once when it opens: the module's version is read now, not at every poll.
        t.version()->RefreshVersion();
        break;
    default:
        refreshPage(m_navigation);
        break;
    }
}

void TForm2::refreshPage(int index)
{
    switch (index) {
    case Navigation::Visualisation:
        t.visu()->RefreshVisu();
        break;
    case Navigation::Setpoints:
        t.setpoints()->RefreshConsigne();
        break;
    case Navigation::Configuration:
        t.config()->RefreshConfig();
        break;
    case Navigation::Diagnostics:
        t.diagnostics()->RefreshDiagnostique();
        break;
    case Navigation::Maintenance:
        t.maintenance()->RefreshMaintenance();
        break;
    default:
        break;   // the other pages come with their own models
    }
}

void TForm2::refreshAllPages()
{
    // After the first poll every page is refreshed, not only the one shown, so each holds the new
    // unit's values.
    t.visu()->RefreshVisu();
    t.setpoints()->RefreshConsigne();
    t.config()->RefreshConfig();
    t.diagnostics()->RefreshDiagnostique();
    t.maintenance()->RefreshMaintenance();
}

void TForm2::SetDrawerVisible(bool visible)
{
    if (visible == m_drawerVisible)
        return;
    m_drawerVisible = visible;
    emit drawerChanged();
}

void TForm2::toggleDrawer()
{
    SetDrawerVisible(!m_drawerVisible);
    // The entry states are recomputed only when the drawer opens, from the level, the connection
    // and whether more than one device is listed.
    if (m_drawerVisible) {
        const QList<MenuEntryState> s =
            MenuStates(t.User.aboveNormal(), t.client.Connected(), t.form1()->deviceList().size() > 1);
        for (int i = 0; i < 10; ++i) {
            m_menuVisible[i] = s[i].visible;
            m_menuEnabled[i] = s[i].enabled;
        }
        emit menuChanged();
    }
}

void TForm2::CloseDrawer()
{
    SetDrawerVisible(false);
}

void TForm2::MenuItemClick(int index)
{
    SetDrawerVisible(false);
    // The drawer closes even for a refused tap; hidden or disabled entries are ignored.
    if (index < 0 || index > 9 || !m_menuEnabled[index] || !m_menuVisible[index])
        return;
    // Home leaves for the sign-in screen instead of becoming the navigation index.
    if (index == Navigation::Home) {
        t.ShowSignInScreen();
        return;
    }
    selectNavigation(index);
}

void TForm2::RefreshClick()
{
    t.poller.ManualRefresh();
}

void TForm2::UserImageDoubleTap()
{
    t.ShowSignInScreen();
}

void TForm2::RefreshUser()
{
    // Runs every poll cycle: the views hear of it only when the level view changes. Without
    // PINs read from the unit (no connection, the block not read yet) the level stays as it
    // is: zeros in an empty image are no PINs and would drop the operator's level.
    const std::optional<PinRegisters> pins = PinRegisters::readFrom(t.image);
    if (!pins)
        return;
    const UserView view = RefreshUserView(t.User, *pins, t.EnteredPin);
    if (view == m_view)
        return;
    m_view = view;
    emit changed();
}

void TForm2::SignedIn(UserView level)
{
    // The level from sign-in is taken as it is, and the views go back to their first tabs.
    m_view = level;
    emit firstTabsRequested();
    emit changed();
}

void TForm2::AcceptConnection(AfterConnect from, std::function<void()> then)
{
    setBusy(true);
    // finish runs once the outcome is known, from the poll's callback or from the catch below:
    // refresh shown, busy cleared, then called.
    const auto finish = [this, then] {
        setRefreshVisible(true);
        setBusy(false);
        if (then)
            then();
    };
    // The first poll could not be made: the unit is not there for reading.
    const auto readFailed = [this, from] {
        // Automatic starts and reconnections stay silent; a connection the operator asked for gets
        // text 154.
        if (from != AfterConnect::AutoStart && from != AfterConnect::Reconnect)
            t.ShowPopupMsg(t.GetTrad(154));
        t.poller.Timer1().stop();
        selectNavigation(Navigation::Communication);
    };
    try {
        // good reports whether the first poll was read. finish sits outside guarded, so it still
        // runs when a refresh throws.
        t.poller.GetModBus([this, readFailed, finish](bool good) {
            guarded([&] {
                if (!good) {
                    readFailed();
                    return;
                }
                // The refreshes run before the signature is checked, so the pages already hold
                // this poll's values whichever way the device is judged.
                RefreshUser();
                t.poller.RefreshVariables();
                t.bars()->RefreshActionBar();
                t.bars()->RefreshStatusBar();
                refreshAllPages();
                // A good signature opens Visualisation with navigation and polling on; otherwise
                // text 153 is shown, Communication is selected and navigation stays locked.
                if (t.state().DeviceSignatureOk) {
                    selectNavigation(Navigation::Visualisation);
                    setNavigationEnabled(true);
                    t.poller.Timer1().start();
                } else {
                    t.ShowPopupMsg(t.GetTrad(153));
                    selectNavigation(Navigation::Communication);
                    setNavigationEnabled(false);
                }
            });
            finish();
        });
    } catch (const std::exception &) {
        // GetModBus throwing before any callback counts as a failed first read.
        readFailed();
        finish();
    }
}

void TForm2::TryConnect2(const QString &ip, int port)
{
    setBusy(true);
    // The image is emptied first so nothing of the previous unit stays in it; RefreshUser keeps
    // the level until PINs are read again.
    t.image.clear();
    try {
        t.poller.Timer1().stop();
        t.DeviceIp = ip;
        t.UnitName = t.settings.unitName(ip);
        t.DevicePort = port;
        t.OpenConnection();
    } catch (const std::exception &) {
        // A failed open shows text 152; the connection state below then decides, as for any other
        // outcome.
        t.ShowPopupMsg(t.GetTrad(152));
    }
    if (t.client.Connected()) {
        // AcceptConnection clears busy when the first poll is answered; without a connection,
        // Communication is selected and busy is cleared here.
        AcceptConnection(AfterConnect::MainScreen);
        return;
    }
    selectNavigation(Navigation::Communication);
    setBusy(false);
}

void TForm2::ConnectionClosed()
{
    // On the Network page a closed connection changes nothing shown. Elsewhere the flags are set
    // directly and announced by one changed; the side menu's flag stays as it was.
    if (m_navigation != Navigation::Network) {
        selectNavigation(Navigation::Communication);
        m_navEnabled = false;
        m_refreshVisible = false;
        m_addressLabelVisible = false;
        emit changed();
    }
}

void TForm2::ComboEdit1Change(const QString &text, int index)
{
    guarded([this, text, index] {
        Q_UNUSED(index);
        const QString address = DiscoveryDatagram::entryAddress(text);
        // Each keystroke changes the unit: the connection to the old one closes, the next
        // connect goes to the address typed.
        if (address != t.DeviceIp)
            t.CloseConnection();
        t.DeviceIp = address;
        // Text containing a space takes the unit name stored for the address; text without one
        // clears the name.
        t.UnitName = text.contains(QLatin1Char(' ')) ? t.settings.unitName(t.DeviceIp) : QString();
        m_comAddress = text;
        // form1's fields follow the same address and port.
        t.form1()->setConnectionFields(t.DeviceIp, t.DevicePort);
        emit changed();
    });
}

void TForm2::EditPortChange(const QString &text)
{
    guarded([this, text] {
        // Nothing typed yet (the box was just entered or wiped): the port stays.
        if (text.trimmed().isEmpty())
            return;
        // Any non-empty text closes the connection, even the current port; portBoxLeft filters
        // that case when the box is left.
        t.CloseConnection();
        t.DevicePort = PortFromText(text);
        m_comPort = text;
        t.form1()->setConnectionFields(t.DeviceIp, t.DevicePort);
        emit changed();
    });
}

void TForm2::ButtonConnectDisconnectClick(const QString &address, const QString &port)
{
    guarded([this, address, port] {
        // The operator takes over: an automatic reconnection stops either way.
        t.reconnector.stop();
        if (t.client.Connected()) {
            // Connected, the button only disconnects and stops polling; errors from the close are
            // swallowed.
            try {
                t.CloseConnection();
                t.poller.Timer1().stop();
            } catch (const std::exception &) {
            }
            return;
        }
        setRefreshVisible(false);
        t.DeviceIp = DiscoveryDatagram::entryAddress(address.trimmed());
        // An emptied port box still means the port in use.
        if (!port.trimmed().isEmpty())
            t.DevicePort = PortFromText(port);
        t.UnitName = t.settings.unitName(t.DeviceIp);
        t.form1()->setConnectionFields(t.DeviceIp, t.DevicePort);
        // Refresh is shown again after the attempt whether or not it connected.
        TryConnect2(t.DeviceIp, t.DevicePort);
        setRefreshVisible(true);
    });
}

void TForm2::ButtonDetectClick()
{
    guarded([this] {
        // A search already running (this screen's or the sign-in screen's) ignores the tap.
        if (t.searching())
            return;
        m_comDevices.clear();
        // The refresh button's visibility is saved and restored around the search, and busy shows
        // meanwhile.
        const bool refreshWasVisible = m_refreshVisible;
        setRefreshVisible(false);
        setBusy(true);
        try {
            // No value leaves the lists untouched. An empty list gets text 315, and a non-empty
            // one asks the view to open the drop-down.
            if (const std::optional<QStringList> found = t.RunSearch()) {
                t.form1()->setDeviceList(*found);
                if (found->isEmpty())
                    t.ShowPopupMsg(t.GetTrad(315));
                else
                    m_comDevicesOpen = true;
            }
        } catch (const SocketError &) {
            // Both screens list what was heard before the network went away.
            t.form1()->setDeviceList(t.devicesFoundSoFar());
            t.ShowPopupMsg(t.GetTrad(314));
            // A network failure also turns the automatic start off, in the terminal, the settings
            // and the checkbox.
            t.UserWantAutoStartCom = false;
            t.settings.setAutoStart(false);
            m_comAuto = false;
        }
        m_comDevices = t.form1()->deviceList();
        setBusy(false);
        setRefreshVisible(refreshWasVisible);
        emit changed();
        // comDevicesOpen is true only for the changed signal just emitted, so the drop-down opens
        // once and later signals do not reopen it.
        m_comDevicesOpen = false;
    });
}

void TForm2::CheckBoxAutoClick(bool wasChecked)
{
    guarded([this, wasChecked] {
        // The new state is the opposite of the state before the tap.
        t.UserWantAutoStartCom = !wasChecked;
        m_comAuto = t.UserWantAutoStartCom;
        t.settings.setAutoStart(t.UserWantAutoStartCom);
        emit changed();
    });
}

void TForm2::ButtonFactoryResetClick()
{
    t.messageBox.Confirm(t.GetTrad(23) + QStringLiteral(" ?"), [this] {
        // The factory reset command is written through the shared writer. A failure reports the
        // register number, except a dropped exchange, which reports nothing.
        WriteRegisterToUnit(t.client, t.image, Device::FactoryReset, Device::CommandOn, [this](const ModbusResult &r) {
            if (r.unreachable() && r.status != ModbusResult::Dropped)
                t.ShowRegisterProblem(QStringLiteral(" [%1]").arg(Device::FactoryReset));
        });
    });
}
