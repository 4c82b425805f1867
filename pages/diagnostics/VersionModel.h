#pragma once
// The Version page: this application's version, the LAN/Wifi module's (read from the module when
// the page opens) and the controller's (from the register image).
#include "core/InputWatch.h"
#include "pages/PageContext.h"
#include "pages/ViewItems.h"
#include "pages/diagnostics/MaintenanceView.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>

class VersionModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList labelNames READ labelNames CONSTANT)
    // The module's version is being read.
    Q_PROPERTY(bool reading READ reading NOTIFY readingChanged)
public:
    explicit VersionModel(const PageContext &context);

    QStringList labelNames() const { return m_labels.names(); }
    Q_INVOKABLE ViewLabel *label(const QString &name) const { return m_labels.label(name); }
    QVariantMap labels() const { return m_labels.toMap(); }
    bool reading() const;

    // The page opens: shows what is known at once, reads the module's version (the poll held
    // meanwhile) and shows the page again when the read is over.
    void RefreshVersion();
    // Shows what is known now, reading nothing; does nothing when none of it changed.
    void ShowVersion();

signals:
    void readingChanged();

private:
    struct Inputs {
        bool connected = false;
        QString module;
        int language = -1;
        bool catalogueOpen = false;
        bool operator==(const Inputs &) const = default;
    };

    PageContext t;
    ViewLabels m_labels;
    Inputs m_inputs;
    InputWatch m_watch;
};

QMap<QString, ViewLabelState> VersionLabels(const VersionView &view);
