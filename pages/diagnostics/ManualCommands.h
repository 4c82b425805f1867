#pragma once
// The factory's manual commands: read any block of registers from the unit, write any single
// register, each answered in the message box. Neither touches the register image. A standalone
// piece: the page that shows it gives it its place (the Registers tab of Diagnostics for now).
#include "pages/PageContext.h"
#include "pages/ViewItems.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class ManualCommands : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    // A read or a write is on its way: the buttons wait for its answer.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QStringList labelNames READ labelNames CONSTANT)
public:
    explicit ManualCommands(const PageContext &context, QObject *parent = nullptr);

    bool busy() const { return m_busy; }
    QStringList labelNames() const { return m_labels.names(); }
    // "LabelManualTitle", "LabelStart", "LabelCount", "ButtonRead", "LabelRegister", "LabelValue",
    // "ButtonWrite": the captions in the operator's language.
    Q_INVOKABLE ViewLabel *label(const QString &name) const { return m_labels.label(name); }

    // The read button: `count` registers from `start`, the result lines in the message box.
    Q_INVOKABLE void read(const QString &start, const QString &count);
    // The write button: asks "Write R := V (0xHHHH)?" first; any register can be written here,
    // the factory reset's included.
    Q_INVOKABLE void write(const QString &reg, const QString &value);

    // Shows the captions in the operator's language.
    void applyTexts();

signals:
    void busyChanged();

private:
    void setBusy(bool busy);

    PageContext t;
    ViewLabels m_labels;
    bool m_busy = false;
};
