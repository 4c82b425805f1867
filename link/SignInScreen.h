#pragma once
// The sign-in screen: language, device search and list, connection panel, PIN and level buttons.
#include <QObject>
#include <functional>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

class SignInHost;

class TForm1 : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY textsChanged)
    Q_PROPERTY(QStringList languages READ languages NOTIFY textsChanged)
    Q_PROPERTY(int languageIndex READ languageIndex NOTIFY textsChanged)
    Q_PROPERTY(QStringList deviceList READ deviceList NOTIFY changed)
    // The list entry of the current unit (DeviceIp), -1 when none is.
    Q_PROPERTY(int currentDeviceIndex READ currentDeviceIndex NOTIFY changed)
    Q_PROPERTY(bool deviceListVisible MEMBER m_deviceListVisible NOTIFY changed)
    Q_PROPERTY(bool signInControlsVisible MEMBER m_signInVisible NOTIFY changed)
    Q_PROPERTY(bool advancedEnabled MEMBER m_advanced NOTIFY changed)
    Q_PROPERTY(bool installerEnabled MEMBER m_installer NOTIFY changed)
    Q_PROPERTY(bool factoryEnabled MEMBER m_factory NOTIFY changed)
    Q_PROPERTY(bool panelVisible MEMBER m_panelVisible NOTIFY changed)
    Q_PROPERTY(QString addressText MEMBER m_address NOTIFY changed)
    Q_PROPERTY(QString portText MEMBER m_port NOTIFY changed)
    Q_PROPERTY(bool busy MEMBER m_busy NOTIFY changed)

public:
    explicit TForm1(SignInHost &host);

    QVariantMap texts() const { return m_texts; }
    QStringList languages() const;
    int languageIndex() const;
    QStringList deviceList() const { return m_devices; }
    int currentDeviceIndex() const;
    bool levelEnabled(int level) const;

    // Sign-in screen activation: language, texts, and the automatic start a moment later.
    Q_INVOKABLE void activate();
    Q_INVOKABLE void ComboBox1Change(int index);
    Q_INVOKABLE void ButtonSelectRECClick();
    Q_INVOKABLE void ListBox1ItemClick(int index);
    // Returns true when the PIN is complete (4 characters) and the keyboard may close.
    Q_INVOKABLE bool EditPINChangeTracking(const QString &text);
    // level: 0 normal user, 1 advanced, 2 installer, 3 factory.
    Q_INVOKABLE void UserLevelClick(int level, const QString &pinText);
    Q_INVOKABLE void EditAddressChange(const QString &text);
    Q_INVOKABLE void EditPortChange(const QString &text);
    Q_INVOKABLE void ButtonConnectClick(const QString &address, const QString &port);
    Q_INVOKABLE void ClosePanel();

    // Connects and runs the first poll; `then` runs once the device is accepted or refused.
    void TryConnect1(const QString &ip, int port, std::function<void()> then = {});
    void TryAutoStart();
    // The device search of the automatic start, once the last unit is connected (or not).
    void SearchAlongside();
    // Searches and fills the list; false when a search was running already.
    bool TryDetect();
    void CheckUser();
    void Traduire();
    void setDeviceList(const QStringList &devices);
    void setBusy(bool busy);
    void showSignInControls();
    void addressTextReset();
    // The connection panel's fields, as the main screen's Communication page changes them.
    void setConnectionFields(const QString &address, int port);

signals:
    void textsChanged();
    void changed();

private:
    void guarded(const std::function<void()> &handler);

    SignInHost &t;
    QTimer m_autoStartTimer;
    QVariantMap m_texts;
    QStringList m_devices;
    bool m_deviceListVisible = true;
    bool m_signInVisible = false;
    bool m_advanced = false, m_installer = false, m_factory = false;
    bool m_panelVisible = false;
    QString m_address, m_port;
    bool m_busy = false;
};
