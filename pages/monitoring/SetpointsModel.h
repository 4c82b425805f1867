#pragma once
// The Setpoints page: read-only, the setpoints the controller works to in its operating mode.
#include "pages/PageContext.h"

#include <QObject>
#include <functional>
#include <QStringList>
#include <QVariantMap>

struct SetpointsView;

class SetpointsModel : public QObject {
    Q_OBJECT
    // Label name -> {text, visible, x, y, width, height, align ("leading", "center", "trailing"),
    // bold}.
    Q_PROPERTY(QVariantMap labels READ labels NOTIFY changed)
    // Every label name: the view builds its items once from these.
    Q_PROPERTY(QStringList labelNames READ labelNames CONSTANT)
public:
    // comfortTag: the comfort mode the action bar shows (it decides which setpoint is in force).
    SetpointsModel(const PageContext &context, std::function<int()> comfortTag);

    QVariantMap labels() const { return m_labels; }
    QStringList labelNames() const { return m_labels.keys(); }

    // Fills the page from the register image, the derived flags, the comfort mode of the action
    // bar and the language; its texts are applied afresh each time.
    void RefreshConsigne();

signals:
    void changed();

private:
    void apply(const SetpointsView &view);

    PageContext t;
    std::function<int()> m_comfortTag;
    QVariantMap m_labels;
};
