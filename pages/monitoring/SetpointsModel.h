#pragma once
// The Setpoints page: read-only, the setpoints the controller works to in its operating mode.
#include <QObject>
#include <QStringList>
#include <QVariantMap>

class Terminal;
struct SetpointsView;

class SetpointsModel : public QObject {
    Q_OBJECT
    // Label name -> {text, visible, x, y, width, height, align ("leading", "center", "trailing"),
    // bold}.
    Q_PROPERTY(QVariantMap labels READ labels NOTIFY changed)
    // Every label name: the view builds its items once from these.
    Q_PROPERTY(QStringList labelNames READ labelNames CONSTANT)
public:
    explicit SetpointsModel(Terminal &t);

    QVariantMap labels() const { return m_labels; }
    QStringList labelNames() const { return m_labels.keys(); }

    // Fills the page from the register image, the derived flags, the comfort mode of the action
    // bar and the language; its texts are applied afresh each time.
    void RefreshConsigne();

signals:
    void changed();

private:
    void apply(const SetpointsView &view);

    Terminal &t;
    QVariantMap m_labels;
};
