#pragma once
// The Setpoints page: read-only, the setpoints the controller works to in its operating mode.
#include "core/DerivedState.h"
#include "core/InputWatch.h"
#include "pages/PageContext.h"
#include "pages/ViewItems.h"

#include <QObject>
#include <functional>
#include <QStringList>
#include <QVariantMap>

struct SetpointsView;

class SetpointsModel : public QObject {
    Q_OBJECT
    // Every label name: the view builds its items once from these.
    Q_PROPERTY(QStringList labelNames READ labelNames CONSTANT)
public:
    // comfortTag: the comfort mode the action bar shows (it decides which setpoint is in force).
    SetpointsModel(const PageContext &context, std::function<int()> comfortTag);

    QStringList labelNames() const { return m_labels.names(); }
    // One label of the page, by name (see ViewLabel for its properties).
    Q_INVOKABLE ViewLabel *label(const QString &name) const { return m_labels.label(name); }
    // Every label as name -> its properties.
    QVariantMap labels() const { return m_labels.toMap(); }

    // Fills the page from the register image, the derived flags, the comfort mode of the action
    // bar and the language; does nothing when none of what it read last time changed.
    void RefreshConsigne();

private:
    struct Inputs {
        DerivedState state;
        int comfortTag = -1;
        int language = -1;
        bool catalogueOpen = false;
        bool operator==(const Inputs &) const = default;
    };

    PageContext t;
    std::function<int()> m_comfortTag;
    ViewLabels m_labels;
    Inputs m_inputs;
    InputWatch m_watch;
};
