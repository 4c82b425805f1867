#pragma once
// The Maintenance page: the periodic-maintenance reminders, the filter-clogging supervision, and
// the presses that switch them on or off or start them again. Each press writes one register.
//
// Every control of the page is published as a ViewLabel, placed by the model: the labels, the
// buttons ("Button..."), whose `color` is their background, and the two indicators
// ("RoundRect..."), whose `color` is their fill.
#include "core/DerivedState.h"
#include "core/InputWatch.h"
#include "pages/PageContext.h"
#include "pages/ViewItems.h"
#include "pages/diagnostics/MaintenanceView.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>

class MaintenanceModel : public QObject {
    Q_OBJECT
    // Every control name: the view builds its items once from these.
    Q_PROPERTY(QStringList labelNames READ labelNames CONSTANT)
public:
    explicit MaintenanceModel(const PageContext &context);

    QStringList labelNames() const { return m_labels.names(); }
    Q_INVOKABLE ViewLabel *label(const QString &name) const { return m_labels.label(name); }
    // Every control as name -> its properties.
    QVariantMap labels() const { return m_labels.toMap(); }

    // Fills the page from the register image, the derived flags, the level and the language;
    // does nothing when none of what it read last time changed.
    void RefreshMaintenance();

    // The reminders and the supervision switch (installers and above; others are told so).
    Q_INVOKABLE void ButtonMaintenance3MoisClick();
    Q_INVOKABLE void ButtonMaintenance12MoisClick();
    Q_INVOKABLE void ButtonMaintenancePressionClick();
    // The resets, asked Yes/No first: a counter started again cannot be put back.
    Q_INVOKABLE void ButtonMaintenance3MoisResetClick();
    Q_INVOKABLE void ButtonMaintenance12MoisResetClick();
    Q_INVOKABLE void ButtonMaintenancePressionResetClick();

private:
    struct Inputs {
        DerivedState state;
        UserView level = UserView::Normal;
        int language = -1;
        bool catalogueOpen = false;
        bool operator==(const Inputs &) const = default;
    };

    void press(MaintenanceButton button);
    void write(int reg, quint16 value);

    PageContext t;
    ViewLabels m_labels;
    Inputs m_inputs;
    InputWatch m_watch;
};

// The page's controls with their places, for a view.
QMap<QString, ViewLabelState> MaintenanceLabels(const MaintenanceView &view);
