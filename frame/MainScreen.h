#pragma once
// The main screen's frame: navigation between the pages, the side menu, the top bar, the
// Communication page and the level view; it accepts or refuses a connected device.
#include "access/UserLevel.h"
#include "core/Poller.h"
#include "link/SignInHost.h"
#include "pages/config/SettingEditors.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>

class Terminal;

class TForm2 : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY textsChanged)
    Q_PROPERTY(int navigationIndex READ navigationIndex NOTIFY navigationChanged)
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY navigationChanged)
    Q_PROPERTY(QVariantList menu READ menu NOTIFY menuChanged)
    Q_PROPERTY(bool drawerVisible READ drawerVisible NOTIFY drawerChanged)
    Q_PROPERTY(bool navigationEnabled MEMBER m_navEnabled NOTIFY changed)
    Q_PROPERTY(bool sideMenuEnabled MEMBER m_sideMenuEnabled NOTIFY changed)
    Q_PROPERTY(bool refreshVisible MEMBER m_refreshVisible NOTIFY changed)
    Q_PROPERTY(bool busy MEMBER m_busy NOTIFY changed)
    Q_PROPERTY(int userView READ userView NOTIFY changed)
    Q_PROPERTY(bool barsVisible MEMBER m_barsVisible NOTIFY changed)
    Q_PROPERTY(bool addressLabelVisible MEMBER m_addressLabelVisible NOTIFY changed)
    Q_PROPERTY(QString comAddress MEMBER m_comAddress NOTIFY changed)
    Q_PROPERTY(QString comPort MEMBER m_comPort NOTIFY changed)
    Q_PROPERTY(bool comAutoConnect MEMBER m_comAuto NOTIFY changed)
    // "Reconnect automatically" and, while it works, its countdown.
    Q_PROPERTY(bool comAutoReconnect READ comAutoReconnect NOTIFY changed)
    Q_PROPERTY(QString reconnectText READ reconnectText NOTIFY reconnectChanged)
    Q_PROPERTY(QStringList comDevices MEMBER m_comDevices NOTIFY changed)
    // The entry of comDevices that is the current unit (DeviceIp), -1 when none is.
    Q_PROPERTY(int comDeviceIndex READ comDeviceIndex NOTIFY changed)
    // The Communication page's port box (NumberBox66) follows the setting editors' entry rule
    // and gets its old text back when left empty.
    Q_PROPERTY(SettingEditors *editors READ editors CONSTANT)
    Q_PROPERTY(bool comDevicesOpen MEMBER m_comDevicesOpen NOTIFY changed)

public:
    using AfterConnect = ::AfterConnect;

    explicit TForm2(Terminal &t);

    QVariantMap texts() const { return m_texts; }
    int navigationIndex() const { return m_navigation; }
    QString pageTitle() const;
    QVariantList menu() const;
    bool drawerVisible() const { return m_drawerVisible; }
    int userView() const { return int(m_view); }
    UserView view() const { return m_view; }
    bool navigationEnabled() const { return m_navEnabled; }
    int comDeviceIndex() const;
    bool comAutoReconnect() const;
    QString reconnectText() const;
    SettingEditors *editors() { return &m_editors; }

    // Selects a navigation entry; runs the navigation handler when the index changes.
    Q_INVOKABLE void selectNavigation(int index);
    Q_INVOKABLE void toggleDrawer();
    Q_INVOKABLE void MenuItemClick(int index);
    Q_INVOKABLE void RefreshClick();
    Q_INVOKABLE void UserImageDoubleTap();
    // An entry chosen from the drop-down, or the address typed (index -1), as it changes.
    Q_INVOKABLE void ComboEdit1Change(const QString &text, int index);
    Q_INVOKABLE void EditPortChange(const QString &text);
    Q_INVOKABLE void ButtonConnectDisconnectClick(const QString &address, const QString &port);
    Q_INVOKABLE void ButtonDetectClick();
    // wasChecked: the box's state before the tap.
    Q_INVOKABLE void CheckBoxAutoClick(bool wasChecked);
    // The operator's toggle of "Reconnect automatically".
    Q_INVOKABLE void SwitchReconnectClick(bool on);
    Q_INVOKABLE void CloseDrawer();
    // Asks first; on Yes the unit is told to return to its factory settings.
    Q_INVOKABLE void ButtonFactoryResetClick();

    // Runs after every show of the main screen.
    void Show();
    void Traduire();
    // After a connection opened: first poll and refreshes, then accept or refuse the device;
    // `then` runs when that is decided (the first poll is answered).
    void AcceptConnection(AfterConnect from, std::function<void()> then = {});
    void TryConnect2(const QString &ip, int port);
    void RefreshUser();
    void SignedIn(UserView level);
    void setBusy(bool busy);
    void setRefreshVisible(bool visible);
    // A search that ran while this screen was shown: its list, and the automatic start's switch.
    void showSearchResult(const QStringList &devices, bool autoStart);
    void setNavigationEnabled(bool enabled);
    void setBarsVisible(bool visible);
    void setAddressLabelVisible(bool visible);
    void refreshPage(int index);
    void refreshAllPages();
    // The disconnect notification while the main screen exists.
    void ConnectionClosed();

signals:
    void textsChanged();
    void navigationChanged();
    void menuChanged();
    void drawerChanged();
    void reconnectChanged();
    void changed();
    // The views move to their first sub-page (sign-in, navigation).
    void firstTabsRequested();

private:
    void guarded(const std::function<void()> &handler);
    void ComboBoxNavigationChange();
    void SetDrawerVisible(bool visible);

    Terminal &t;
    QVariantMap m_texts;
    int m_navigation = -1;
    bool m_drawerVisible = false;
    QList<bool> m_menuVisible, m_menuEnabled;
    bool m_navEnabled = false;
    bool m_sideMenuEnabled = true;
    bool m_refreshVisible = false;
    bool m_busy = false;
    bool m_barsVisible = true;
    bool m_addressLabelVisible = false;
    void portBoxLeft();

    UserView m_view = UserView::Normal;
    SettingEditors m_editors;
    QString m_comAddress, m_comPort;
    bool m_comAuto = false;
    QStringList m_comDevices;
    bool m_comDevicesOpen = false;
};
