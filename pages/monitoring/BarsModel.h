#pragma once
// The status bar and the action bar of quick commands.
#include <QObject>
#include <QVariantList>
#include <QVariantMap>

class Terminal;

class BarsModel : public QObject {
    Q_OBJECT
    // Status bar: {Label11, Label13, LabelHeureWX, colours AL/Pa/AF/BP/Com, AFVisible, BPVisible, visible}.
    Q_PROPERTY(QVariantMap status READ status NOTIFY changed)
    // Action bar: nine buttons in x order, each {name, visible, enabled, pressed, picture, text, fontSize}.
    Q_PROPERTY(QVariantList buttons READ buttons NOTIFY changed)
public:
    explicit BarsModel(Terminal &t);

    QVariantMap status() const { return m_status; }
    QVariantList buttons() const { return m_buttons; }

    void RefreshStatusBar();
    void RefreshActionBar();
    void RefreshPressedLook();
    void setButtonsEnabled(bool enabled);
    void ConnectionClosed();
    // n: 0..8 as in SpeedButton0..SpeedButton8.
    Q_INVOKABLE void SpeedButtonClick(int n);

signals:
    void changed();

private:
    Terminal &t;
    QVariantMap m_status;
    QVariantList m_buttons;
};
