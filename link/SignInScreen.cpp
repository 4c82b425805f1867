/*
 * Backs the sign-in screen. It holds the fields the screen shows (address, port, device list,
 * level buttons, busy, panel and list flags) and emits changed() after altering them, while every
 * action goes to the SignInHost. Handlers run through guarded, which hands them to Guarded with
 * the host's message box. Connections open through TryConnect1 or TryAutoStart. When the session
 * is connected, acceptConnection runs the first poll and calls the continuation later; otherwise
 * the continuation runs at once, with Communication selected.
 */
#include "link/SignInScreen.h"

#include "core/Poller.h"
#include "link/DiscoveryDatagram.h"
#include "link/SignInHost.h"
#include "i18n/ScreenTexts.h"
#include "link/SocketError.h"

#include <QCoreApplication>


TForm1::TForm1(SignInHost &host) : t(host)
{
    // The automatic start fires once from the event loop, 100 ms after activate() starts this
    // timer, not inside activate() itself.
    m_autoStartTimer.setSingleShot(true);
    m_autoStartTimer.setInterval(100);
    connect(&m_autoStartTimer, &QTimer::timeout, this, [this] { guarded([this] { TryAutoStart(); }); });
    m_address = t.DeviceIp;
    m_port = QString::number(t.DevicePort);
}

void TForm1::guarded(const std::function<void()> &handler)
{
    Guarded(t.hostMessages(), handler);
}

QStringList TForm1::languages() const
{
    return t.hostLanguage().languageList();
}

int TForm1::languageIndex() const
{
    return t.hostLanguage().index();
}

int TForm1::currentDeviceIndex() const
{
    return DiscoveryDatagram::indexOfAddress(m_devices, t.DeviceIp);
}

bool TForm1::levelEnabled(int level) const
{
    // Levels 1 to 3 follow the buttons CheckUser last computed; level 0 and any other value are
    // always enabled.
    switch (level) {
    case 1: return m_advanced;
    case 2: return m_installer;
    case 3: return m_factory;
    default: return true;
    }
}

void TForm1::setBusy(bool busy)
{
    m_busy = busy;
    emit changed();
}

void TForm1::setDeviceList(const QStringList &devices)
{
    m_devices = devices;
    emit changed();
}

void TForm1::showSignInControls()
{
    m_signInVisible = true;
    emit changed();
}

void TForm1::Traduire()
{
    ApplyTexts(m_texts, t.hostLanguage(), t.unitSession().state(),
               {{"LabelUser", 316},
                {"LabelUserAdv", 317},
                {"LabelUserAdmin", 318},
                {"LabelUserFactory", 319},
                {"ButtonSelectREC", 291},
                {"Label1", 332},
                {"Label161", 15},
                {"Label160", 16},
                {"Label162", 17},
                {"ButtonConnect", 336}});
    emit textsChanged();
}

void TForm1::activate()
{
    guarded([this] {
        // The language is read from the settings before Traduire, so the texts come in the stored
        // language. A catalogue that fails to open is only reported, and the automatic start is
        // still armed.
        t.hostLanguage().readFrom(t.hostSettings());
        if (!t.hostCatalogue().isOpen()) {
            QString error;
            if (!t.hostCatalogue().open(&error))
                t.ShowPopupMsg(error);
        }
        Traduire();
        m_autoStartTimer.start();
    });
}

void TForm1::ComboBox1Change(int index)
{
    guarded([this, index] {
        t.hostLanguage().ComboBox1Change(index, t.hostSettings());
        Traduire();
    });
}

void TForm1::CheckUser()
{
    // The enabled levels depend on whether the device signature was accepted, on the PIN registers
    // in the session image and on the PIN entered so far.
    const LevelButtons b = ::CheckUser(t.unitSession().state().DeviceSignatureOk, PinRegisters::from(t.unitSession().image), t.EnteredPin);
    m_advanced = b.advanced;
    m_installer = b.installer;
    m_factory = b.factory;
    emit changed();
}

bool TForm1::EditPINChangeTracking(const QString &text)
{
    // The PIN is stored and the buttons are rechecked on every keystroke. The result tells the
    // caller whether exactly four characters are typed.
    t.EnteredPin = PinWhileTyping(text);
    guarded([this] { CheckUser(); });
    return text.size() == 4;
}

bool TForm1::TryDetect()
{
    // Returns false when a search is already running or RunSearch gives no list, and true
    // otherwise.
    if (t.searching())
        return false;
    // The list is emptied before the search, so the screen shows no stale devices while it runs.
    m_devices.clear();
    emit changed();
    try {
        const std::optional<QStringList> found = t.RunSearch();
        if (!found)
            return false;
        setDeviceList(*found);
        if (m_devices.isEmpty())
            t.ShowPopupMsg(t.GetTrad(315));
    } catch (const SocketError &) {
        // What was found before the network went away stays in the list.
        setDeviceList(t.devicesFoundSoFar());
        t.ShowPopupMsg(t.GetTrad(314));
        // A network failure also switches the automatic start off, both for this run and in the
        // stored settings.
        t.UserWantAutoStartCom = false;
        t.hostSettings().setAutoStart(false);
    }
    return true;
}

void TForm1::ButtonSelectRECClick()
{
    guarded([this] {
        // A search already running (this screen's or the main screen's) ignores the tap.
        if (t.searching())
            return;
        setBusy(true);
        // Lets the busy state reach the screen before the search, which runs inside this call.
        QCoreApplication::processEvents();
        m_deviceListVisible = false;
        emit changed();
        TryDetect();
        // The main screen is created only when at least one device was found.
        if (!m_devices.isEmpty())
            t.CreateMainScreen();
        m_deviceListVisible = true;
        setBusy(false);
        showSignInControls();
    });
}

void TForm1::ListBox1ItemClick(int index)
{
    guarded([this, index] {
        // An index outside the current list is ignored.
        if (index < 0 || index >= m_devices.size())
            return;
        const QString entry = m_devices.at(index);
        t.CloseConnection();
        t.DeviceIp = DiscoveryDatagram::entryAddress(entry);
        // The unit name is looked up only for entries containing a space and is emptied otherwise;
        // TryConnect1 then sets it again from the address.
        t.UnitName = entry.contains(QLatin1Char(' ')) ? t.hostSettings().unitName(t.DeviceIp) : QString();
        TryConnect1(t.DeviceIp, t.DevicePort, [this] { CheckUser(); });
    });
}

void TForm1::TryConnect1(const QString &ip, int port, std::function<void()> then)
{
    setBusy(true);
    // The image is cleared first, so no register values of the previous unit remain.
    t.unitSession().image.clear();
    try {
        t.DeviceIp = ip;
        t.UnitName = t.hostSettings().unitName(ip);
        t.DevicePort = port;
        t.OpenConnection();
    } catch (const std::exception &) {
        // A failing open is reported here, not raised. The main screen is still created and finish
        // still runs.
        t.ShowPopupMsg(t.GetTrad(152));
    }
    const auto finish = [this, then] {
        setBusy(false);
        t.setMainBusy(false);
        m_address = t.DeviceIp;
        m_port = QString::number(t.DevicePort);
        emit changed();
        if (then)
            guarded(then);
    };
    t.CreateMainScreen();
    // Only a connected session gets the first poll; finish then runs later, called from
    // acceptConnection.
    if (t.unitSession().connected()) {
        t.acceptConnection(AfterConnect::SignIn, finish);
        return;
    }
    t.selectMainNavigation(Navigation::Communication);
    finish();
}

void TForm1::TryAutoStart()
{
    // Runs only while the main screen is pending, an address is known and the operator wants the
    // automatic start.
    if (!t.MainScreenPending || t.DeviceIp.isEmpty() || !t.UserWantAutoStartCom)
        return;
    setBusy(true);
    QCoreApplication::processEvents();
    t.CreateMainScreen();
    // The last unit first: its values are on screen within a poll cycle, while the device search
    // fills the list alongside (it takes a second or more).
    bool abandoned = false;
    try {
        t.OpenConnection();
    } catch (const std::exception &) {
        // A failed open abandons the sign-in. The main screen is neither signed in nor shown, but
        // busy is cleared and the search still runs.
        abandoned = true;
    }
    const auto signIn = [this, abandoned] {
        if (!abandoned) {
            // The automatic start signs in at the normal level with no PIN.
            t.EnteredPin = 0;
            t.User = UserFlags();
            // A refused device keeps the operator on Communication, the only page it allows.
            const bool accepted = t.unitSession().connected() && t.unitSession().state().DeviceSignatureOk;
            t.selectMainNavigation(accepted ? Navigation::Visualisation : Navigation::Communication);
            t.signedIn(UserView::Normal);
            t.ShowMainScreen();
            t.setMainBusy(false);
        }
        setBusy(false);
        showSignInControls();
        // The search is posted with a zero-delay timer, so it starts after this handler returns,
        // once the main screen is shown.
        QTimer::singleShot(0, this, [this] { guarded([this] { SearchAlongside(); }); });
    };
    if (!abandoned && t.unitSession().connected()) {
        t.acceptConnection(AfterConnect::AutoStart, [this, signIn] { guarded(signIn); });
        return;
    }
    t.selectMainNavigation(Navigation::Communication);
    signIn();
}

void TForm1::SearchAlongside()
{
    try {
        m_devices.clear();
        emit changed();
        if (const std::optional<QStringList> found = t.RunSearch())
            setDeviceList(*found);
    } catch (const SocketError &) {
        setDeviceList(t.devicesFoundSoFar());
        t.ShowPopupMsg(t.GetTrad(314));
        t.UserWantAutoStartCom = false;
        t.hostSettings().setAutoStart(false);
    }
    // Called whether the search found devices, found nothing, returned no list or failed.
    t.searchAlongsideEnded();
}

void TForm1::UserLevelClick(int level, const QString &pinText)
{
    guarded([this, level, pinText] {
        if (!levelEnabled(level))
            return;
        // A normal sign-in with no device found opens the address panel instead, filled with the
        // current address and port.
        if (level == 0 && m_devices.isEmpty()) {
            m_address = t.DeviceIp;
            m_port = QString::number(t.DevicePort);
            m_panelVisible = true;
            emit changed();
            return;
        }
        setBusy(true);
        QCoreApplication::processEvents();
        t.CreateMainScreen();
        // Level 0 needs no PIN; the other levels take theirs from the typed text.
        t.EnteredPin = level == 0 ? 0 : PinOnSignIn(pinText);
        // Only an accepted PIN signs in. Otherwise the screen stays as it is and only busy is
        // cleared.
        if (PinAcceptedForSignIn(t.EnteredPin)) {
            t.User = UserFlags::forLevel(UserView(level));
            t.selectMainNavigation(t.unitSession().connected() ? Navigation::Visualisation : Navigation::Communication);
            t.signedIn(UserView(level));
            t.ShowMainScreen();
        }
        setBusy(false);
    });
}

void TForm1::EditAddressChange(const QString &text)
{
    guarded([this, text] {
        // Any change to the address closes the open connection, so the next connect goes to the
        // new address.
        t.CloseConnection();
        t.DeviceIp = text;
        m_address = text;
    });
}

void TForm1::EditPortChange(const QString &text)
{
    guarded([this, text] {
        // Any change to the port text closes the open connection too, and the port is parsed by
        // PortFromText.
        t.CloseConnection();
        t.DevicePort = PortFromText(text);
        m_port = text;
    });
}

void TForm1::ButtonConnectClick(const QString &address, const QString &port)
{
    guarded([this, address, port] {
        setBusy(true);
        try {
            t.CloseConnection();
            t.CreateMainScreen();
        } catch (const std::exception &) {
        }
        t.DeviceIp = address.trimmed();
        t.DevicePort = PortFromText(port);
        TryConnect1(t.DeviceIp, t.DevicePort, [this] {
            // The main screen is shown from here only when connected and with no device list;
            // otherwise the operator signs in first.
            if (t.unitSession().connected() && m_devices.isEmpty())
                t.ShowMainScreen();
        });
    });
    ClosePanel();
}

void TForm1::ClosePanel()
{
    m_panelVisible = false;
    emit changed();
}

void TForm1::addressTextReset()
{
    m_address = t.DeviceIp;
    m_port = QString::number(t.DevicePort);
    emit changed();
}

void TForm1::setConnectionFields(const QString &address, int port)
{
    const QString portText = QString::number(port);
    // Emits changed() only when the address or the port text actually differs from what is shown.
    if (address == m_address && portText == m_port)
        return;
    m_address = address;
    m_port = portText;
    emit changed();
}
