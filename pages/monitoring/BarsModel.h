#pragma once
// The status bar and the action bar of quick commands. Both are recomputed from the register
// image and the derived flags in every poll cycle; a press writes through the one register
// writer with the poll timer held, and the bars show the result once the next poll read it back.
#include "pages/PageContext.h"
#include "pages/monitoring/StatusBarContent.h"

#include <QList>
#include <QObject>
#include <functional>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <array>

namespace QuickCommands {
struct Write;
}

class BarsModel : public QObject {
    Q_OBJECT
    // Status bar: {Label10, Label11, Label13, LabelHeureWX, colourAL, colourPa, colourAF, colourBP,
    // colourCom ("#RRGGBB"), AFVisible, BPVisible, visible}.
    Q_PROPERTY(QVariantMap status READ status NOTIFY changed)
    // Action bar: nine buttons in x order (SpeedButton0, 1, 2, 3, 7, 8, 4, 5, 6), each {name,
    // number (n of SpeedButtonN), visible, enabled, pressed, sticky, tint ("#RRGGBB": the frame
    // and background tint, refreshed at the start of a poll cycle), picture (icon base name, ""
    // for none), text, fontSize (0: the theme's), accessibleName}.
    Q_PROPERTY(QVariantList buttons READ buttons NOTIFY changed)
public:
    explicit BarsModel(const PageContext &context);

    QVariantMap status() const;
    QVariantList buttons() const;

    // Manual/auto tag: 1 while the time table is in control, else 0.
    int manualAutoTag() const { return m_manualAutoTag; }
    // Comfort tag: the comfort mode shown, 0 off, 1 heating, 2 cooling, 3 automatic.
    int comfortTag() const { return m_comfortTag; }

    void RefreshStatusBar();
    void RefreshActionBar();
    // Start of a poll cycle: the tints of the sticky buttons follow their pressed states; the
    // status bar's contents show from the first cycle on.
    void RefreshPressedLook();
    // The connection opened (true) or the buttons are to be locked (false).
    void setButtonsEnabled(bool enabled);
    void ConnectionClosed();
    // n: 0..8 as in SpeedButton0..SpeedButton8.
    Q_INVOKABLE void SpeedButtonClick(int n);

signals:
    void changed();

private:
    struct Button {
        int number = 0;
        bool sticky = false;
        bool visible = true, enabled = false, pressed = false;
        QString picture, text;
        int fontSize = 0;
        bool tintPressed = false;
    };

    void applyMode(quint16 mode);
    void refreshComfort();
    // A press writes its registers and calls `done` when the last is answered (or it stopped).
    void press(int n, std::function<void()> done);
    void pressComfort(int step, std::function<void()> done);
    void pressSetpoint(int delta, std::function<void()> done);
    // Runs the writes in order; a refused write goes on, one that cannot be made shows the
    // register problem with `suffix` and stops: then(false).
    void writeAll(const QList<QuickCommands::Write> &writes, const QString &suffix, std::function<void(bool ok)> then,
                  int index = 0);
    QString accessibleName(const Button &b) const;
    void publish();

    PageContext t;
    std::array<Button, 9> m_button;   // indexed by SpeedButton number
    int m_manualAutoTag = 0;
    bool m_pressing = false;   // a press is being written
    int m_comfortTag = 0;

    StatusBarContent m_status;
    bool m_statusShown = false;

    QVariantMap m_publishedStatus;
    QVariantList m_publishedButtons;
};
