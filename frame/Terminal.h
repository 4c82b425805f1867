#pragma once
// The application: the one Modbus client, the register image and its poll, the catalogue, the
// settings file and the application-wide state, with the two screens' controllers and the page
// models. No window here: the QML views bind to these objects, tests drive them directly.
#include "access/UserLevel.h"
#include "core/Edition.h"
#include "core/Poller.h"
#include "core/RegisterImage.h"
#include "core/Settings.h"
#include "core/UnitSession.h"
#include "frame/MainScreen.h"
#include "frame/MessageBox.h"
#include "i18n/Catalogue.h"
#include "i18n/Language.h"
#include "link/Discovery.h"
#include "link/IdModBusClient.h"
#include "link/Reconnector.h"
#include "link/SignInHost.h"
#include "link/SignInScreen.h"
#include "pages/PageContext.h"
#include "pages/config/ConfigModel.h"
#include "pages/diagnostics/DiagnosticsModel.h"
#include "pages/diagnostics/MaintenanceModel.h"
#include "pages/diagnostics/VersionModel.h"
#include "pages/monitoring/BarsModel.h"
#include "pages/monitoring/SetpointsModel.h"
#include "pages/monitoring/VisuModel.h"

#include <QObject>
#include <QVariantList>
#include <optional>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

class Terminal : public QObject, public SignInHost {
    Q_OBJECT
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON
    Q_PROPERTY(QString caption READ caption CONSTANT)
    Q_PROPERTY(int iconEdition READ iconEdition CONSTANT)
    Q_PROPERTY(QString accent READ accent CONSTANT)
    Q_PROPERTY(QVariantList logos READ logos CONSTANT)
    Q_PROPERTY(double scale READ scale CONSTANT)
    Q_PROPERTY(bool mainScreenShown READ mainScreenShown NOTIFY screenChanged)
    // The main screen exists (its QML is made then, not at start-up).
    Q_PROPERTY(bool mainScreenCreated READ mainScreenCreated NOTIFY screenChanged)
    Q_PROPERTY(TForm1 *form1 READ form1 CONSTANT)
    Q_PROPERTY(TForm2 *form2 READ form2 CONSTANT)
    Q_PROPERTY(VisuModel *visu READ visu CONSTANT)
    Q_PROPERTY(BarsModel *bars READ bars CONSTANT)
    Q_PROPERTY(SetpointsModel *setpoints READ setpoints CONSTANT)
    Q_PROPERTY(ConfigModel *config READ config CONSTANT)
    Q_PROPERTY(DiagnosticsModel *diagnostics READ diagnostics CONSTANT)
    Q_PROPERTY(MaintenanceModel *maintenance READ maintenance CONSTANT)
    Q_PROPERTY(VersionModel *version READ version CONSTANT)
    Q_PROPERTY(MessageBox *messages READ messages CONSTANT)
    Q_PROPERTY(Language *language READ languagePtr CONSTANT)
    Q_PROPERTY(bool connected READ connected NOTIFY connectionChanged)
    Q_PROPERTY(bool virtualKeyboard READ virtualKeyboard CONSTANT)
    Q_PROPERTY(bool searching READ searching NOTIFY searchingChanged)
    // What the status bar says of the link: waiting for a reply, or how old the values of
    // blocks that keep failing are; empty when all is well.
    Q_PROPERTY(QString linkNote READ linkNote NOTIFY linkNoteChanged)
    // A reply has been awaited for more than half a second.
    Q_PROPERTY(bool waiting READ waiting NOTIFY linkNoteChanged)
    // Replies counted for the factory communication test: exception replies and replies with
    // another function code.
    Q_PROPERTY(int exceptionReplies MEMBER m_exceptionReplies NOTIFY repliesCounted)
    Q_PROPERTY(int mismatchedReplies MEMBER m_mismatchedReplies NOTIFY repliesCounted)

public:
    // argv0: how the program was started (its file name selects the edition).
    // screenHeight: the screen's height in pixels (0 when unknown).
    explicit Terminal(const QString &argv0, int screenHeight = 0, QObject *parent = nullptr);
    ~Terminal() override;

    // The views reach the terminal as the singleton "App"; main and tests set the instance.
    static void setInstance(Terminal *terminal);
    static Terminal *create(QQmlEngine *, QJSEngine *);

    // The application-wide state (DeviceIp, DevicePort, UnitName, the level, ...) is AppState's.

    EditionChoice edition;
    Settings settings;
    Catalogue catalogue;
    Language language;
    TIdModBusClient client;
    RegisterImage image;
    Poller poller;
    // The unit as the pages see it.
    UnitSession session;
    MessageBox messageBox;
    Discovery discovery;
    // Retries a lost connection when the operator asked for it ("Reconnect automatically").
    Reconnector reconnector;
    bool AutoReconnect = false;
    // The device search: empties the image and runs the discovery. Tests may replace it.
    std::function<QStringList()> searchDevices;
    // Runs the device search unless one is running already (a second tap while the first
    // search lets events run): then nothing happens and the result is empty. A SocketError
    // (no network) passes through; devicesFoundSoFar() then holds what was heard before it.
    std::optional<QStringList> RunSearch() override;
    QStringList devicesFoundSoFar() const override;
    bool searching() const override { return m_searching; }
    void searchAlongsideEnded() override;
    QString linkNote() const { return m_linkNote; }
    bool waiting() const { return client.waiting(); }
    void updateLinkNote();

    const DerivedState &state() const { return poller.state(); }
    QString GetTrad(int number) const { return language.GetTrad(number); }
    QString GetTradCATQ(int ca, int tq) const { return language.GetTradCATQ(ca, tq, state()); }
    void ShowPopupMsg(const QString &text) { messageBox.ShowPopupMsg(text); }
    // Text 142 "Problem with register" + suffix, as every failed write says it.
    void ShowRegisterProblem(const QString &suffix);
    // What the page models and editors of the main screen are given.
    PageContext pageContext();

    // Creates the main screen on first need.
    void CreateMainScreen() override;
    void ShowMainScreen() override;
    void ShowSignInScreen();
    // Closes the connection; the image is zeroed by the disconnect notification.
    void CloseConnection() override;
    // Closes whatever is open and connects to DeviceIp / DevicePort with unit id 1.
    void OpenConnection() override;

    // What the sign-in screen is given.
    UnitSession &unitSession() override { return session; }
    Settings &hostSettings() override { return settings; }
    Language &hostLanguage() override { return language; }
    Catalogue &hostCatalogue() override { return catalogue; }
    MessageBox &hostMessages() override { return messageBox; }
    void acceptConnection(AfterConnect from, std::function<void()> then) override;
    void selectMainNavigation(int index) override;
    void setMainBusy(bool busy) override;
    void signedIn(UserView level) override;
    // Application life cycle: entered background / will become foreground.
    void EnteredBackground();
    void WillBecomeForeground();
    // The application's state as the platform reports it. Hidden or suspended is the
    // background; becoming active again after that is the return to the foreground. Becoming
    // active without having been in the background (a desktop window shown or focused) is
    // neither.
    void ApplicationStateChanged(Qt::ApplicationState state);

    QString caption() const { return edition.caption; }
    int iconEdition() const { return edition.icon; }
    // The edition's brand colour: the controls' accent and the top bar.
    QString accent() const { return edition.accent; }
    QVariantList logos() const;
    double scale() const { return ScreenScale; }
    bool mainScreenShown() const { return m_mainShown; }
    bool mainScreenCreated() const { return !MainScreenPending; }
    bool connected() const { return client.Connected(); }
    bool virtualKeyboard() const { return m_virtualKeyboard; }
    int exceptionReplies() const { return m_exceptionReplies; }
    int mismatchedReplies() const { return m_mismatchedReplies; }
    void setVirtualKeyboard(bool on) { m_virtualKeyboard = on; }
    // Swipe targets of sub-pages, hidden ones skipped.
    Q_INVOKABLE int nextVisibleTab(const QVariantList &visible, int current) const;
    Q_INVOKABLE int previousVisibleTab(const QVariantList &visible, int current) const;
    // The upward shift that keeps the focused control visible above the keyboard.
    Q_INVOKABLE double keyboardOffset(double keyboardTop, double controlTop, double controlHeight,
                                      double windowHeight, bool hasFocus) const;

    TForm1 *form1() { return &m_form1; }
    TForm2 *form2() { return &m_form2; }
    VisuModel *visu() { return &m_visu; }
    BarsModel *bars() { return &m_bars; }
    SetpointsModel *setpoints() { return &m_setpoints; }
    ConfigModel *config() { return &m_config; }
    DiagnosticsModel *diagnostics() { return &m_diagnostics; }
    MaintenanceModel *maintenance() { return &m_maintenance; }
    VersionModel *version() { return &m_version; }
    MessageBox *messages() { return &messageBox; }
    Language *languagePtr() { return &language; }

signals:
    void screenChanged();
    void connectionChanged();
    void repliesCounted();
    void searchingChanged();
    void linkNoteChanged();

private:
    // The Visualisation page's address and name line.
    QString visuHeader();
    QString m_header, m_headerIp, m_headerName;

    void onConnected();
    void onDisconnected();

    bool m_mainShown = false;
    bool m_inBackground = false;
    bool m_searching = false;
    bool m_closingOnPurpose = false;   // the operator (or the terminal on its behalf) closes
    int m_navigationBeforeLoss = -1;   // the page the operator had when the connection was lost
    int m_navigationBeforeReset = -1;  // the page the alarm reset was started from
    void reconnectAttempt();
    QString m_linkNote;
    bool m_virtualKeyboard = false;
    int m_exceptionReplies = 0;
    int m_mismatchedReplies = 0;
    TForm1 m_form1;
    TForm2 m_form2;
    VisuModel m_visu;
    BarsModel m_bars;
    SetpointsModel m_setpoints;
    ConfigModel m_config;
    DiagnosticsModel m_diagnostics;
    MaintenanceModel m_maintenance;
    VersionModel m_version;
};
