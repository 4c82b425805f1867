#pragma once
// The Diagnostics page: five tabs (alarms with their reset, flows, temperatures, inputs and
// outputs, the register table with its search and the manual commands), refreshed from the
// register image by the poll while the page is on screen.
#include "core/DerivedState.h"
#include "core/InputWatch.h"
#include "pages/PageContext.h"
#include "pages/ViewItems.h"
#include "pages/diagnostics/DiagnosticsView.h"
#include "pages/diagnostics/GridModels.h"
#include "pages/diagnostics/ManualCommands.h"

#include <QObject>
#include <QVariantList>
#include <optional>
#include <QtQml/qqmlregistration.h>

class DiagnosticsModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    // 0 Alarms, 1 Flows, 2 T°, 3 I/O, 4 Registers.
    Q_PROPERTY(int tabIndex READ tabIndex NOTIFY tabChanged)
    // The alarm list: {text, height, stale} per entry, in word and bit order.
    Q_PROPERTY(QVariantList alarms READ alarms NOTIFY alarmsChanged)
    // The alarm reset runs (the button waits; it may take a minute).
    Q_PROPERTY(bool resetRunning READ resetRunning NOTIFY resetRunningChanged)
    Q_PROPERTY(GridModel *flows READ flows CONSTANT)
    Q_PROPERTY(GridModel *temperatures READ temperatures CONSTANT)
    Q_PROPERTY(GridModel *inOut READ inOut CONSTANT)
    Q_PROPERTY(RegisterTableModel *registers READ registers CONSTANT)
    Q_PROPERTY(ManualCommands *manual READ manual CONSTANT)
    // The register table's row found by the search, -1 for none.
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectedRowChanged)
public:
    explicit DiagnosticsModel(const PageContext &context, QObject *parent = nullptr);

    int tabIndex() const { return m_tab; }
    QVariantList alarms() const { return m_alarms; }
    bool resetRunning() const;
    GridModel *flows() { return &m_flows; }
    GridModel *temperatures() { return &m_temperatures; }
    GridModel *inOut() { return &m_inOut; }
    RegisterTableModel *registers() { return &m_registers; }
    ManualCommands *manual() { return &m_manual; }
    int selectedRow() const { return m_selectedRow; }
    // "TabItemAlarm", "TabItemFlows", "TabItemTemp", "TabItemIO", "TabItemRegisters" (caption,
    // visible), "ButtonResetAlarme", "LabelSearch".
    Q_INVOKABLE ViewLabel *label(const QString &name) const { return m_labels.label(name); }
    const DiagnosticsView &view() const { return m_view; }

    // Fills every tab from the image; does nothing when none of what it read changed.
    void RefreshDiagnostique();
    // Entering the page: the Alarms tab.
    void selectFirstTab();
    Q_INVOKABLE void selectTab(int index);
    // Reset alarms: the list empties, the unit is told, the terminal reconnects (up to a minute).
    Q_INVOKABLE void ButtonResetAlarmeClick();
    // The search field: entering it remembers its text and empties it (the returned text); each
    // change of its text may select a row (returned, -1 when the search does nothing).
    Q_INVOKABLE QString searchEntered(const QString &text);
    Q_INVOKABLE int searchChanged(const QString &text);

signals:
    void tabChanged();
    void alarmsChanged();
    void resetRunningChanged();
    void selectedRowChanged();

private:
    struct Inputs {
        DerivedState state;
        UserView view = UserView::Normal;
        int language = -1;
        bool catalogueOpen = false;
        bool resetRunning = false;
        int tab = 0;   // only the grid of the tab on show is read and computed
        bool operator==(const Inputs &) const = default;
    };
    void showAlarms(const AlarmList &list);

    PageContext t;
    int m_tab = 0;
    ViewLabels m_labels;
    GridModel m_flows, m_temperatures, m_inOut;
    RegisterTableModel m_registers;
    ManualCommands m_manual;
    QVariantList m_alarms;
    AlarmList m_alarmList;
    DiagnosticsView m_view;
    bool m_viewShown = false;
    int m_selectedRow = -1;
    Inputs m_inputs;
    InputWatch m_watch;
};
