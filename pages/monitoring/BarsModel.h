#pragma once
// The status bar and the action bar of quick commands. Both are recomputed from the register
// image and the derived flags in every poll cycle; a press writes through the one register
// writer with the poll timer held, and the bars show the result once the next poll read it back.
#include "core/DerivedState.h"
#include "core/InputWatch.h"
#include "pages/PageContext.h"
#include "pages/monitoring/BarItems.h"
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
    // The status bar (StatusBarView: texts, indicator colours, clock).
    Q_PROPERTY(StatusBarView *status READ statusView CONSTANT)
    // The action bar: nine buttons in x order (SpeedButton0, 1, 2, 3, 7, 8, 4, 5, 6); see
    // ActionButton. The tint is refreshed at the start of a poll cycle.
    Q_PROPERTY(QList<QObject *> buttons READ buttonItems CONSTANT)
public:
    explicit BarsModel(const PageContext &context);

    StatusBarView *statusView() { return m_statusView; }
    QList<QObject *> buttonItems() const { return m_buttonItems; }
    // What the bars show as maps of their properties: the status bar, and the buttons in x order.
    QVariantMap status() const { return m_statusView->toMap(); }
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

    // What the status bar's content depends on besides the registers it reads.
    struct StatusInputs {
        DerivedState state;
        bool connected = false;
        int language = -1;
        bool catalogueOpen = false;
        bool operator==(const StatusInputs &) const = default;
    };

    PageContext t;
    std::array<Button, 9> m_button;   // indexed by SpeedButton number
    int m_manualAutoTag = 0;
    bool m_pressing = false;   // a press is being written
    int m_comfortTag = 0;

    StatusBarContent m_status;
    bool m_statusShown = false;
    StatusInputs m_statusInputs;
    InputWatch m_statusWatch;

    StatusBarView *m_statusView = new StatusBarView(this);
    std::array<ActionButton *, 9> m_buttonItem{};   // indexed by SpeedButton number
    QList<QObject *> m_buttonItems;                  // in x order
};
