#pragma once
// The Visualisation page: the synoptic layers, flows, temperatures, battery commands and state
// messages computed from the register image; and the unit's name.
#include "core/DerivedState.h"
#include "core/InputWatch.h"
#include "pages/PageContext.h"
#include "pages/ViewItems.h"

#include <QObject>
#include <array>
#include <functional>
#include <QStringList>
#include <QVariantMap>

struct VisuView;

class VisuModel : public QObject {
    Q_OBJECT
    // Names of the synoptic layers to show, in stacking order.
    Q_PROPERTY(QStringList layers READ layers NOTIFY layersChanged)
    // Every layer, bottom first, and every label name: the view builds its items once from these.
    Q_PROPERTY(QStringList layerNames READ layerNames CONSTANT)
    Q_PROPERTY(QStringList labelNames READ labelNames CONSTANT)
public:
    // header: the address and name line above the picture; nameRead: the unit's name as just
    // read from it, to remember for its address.
    VisuModel(const PageContext &context, std::function<QString()> header, std::function<void(const QString &)> nameRead);

    QStringList layers() const { return m_layers; }
    QStringList layerNames() const;
    QStringList labelNames() const { return m_labels.names(); }
    // One label of the page, by name (see ViewLabel for its properties).
    Q_INVOKABLE ViewLabel *label(const QString &name) const { return m_labels.label(name); }
    // Every label as name -> its properties.
    QVariantMap labels() const { return m_labels.toMap(); }

    // The flows last shown (the network page reads them too).
    qint32 DebitPuls = 0;
    qint32 DebitExtr = 0;

    // Fills the page from the register image, the derived flags and the language; does nothing
    // when none of what it read last time changed.
    void RefreshVisu();
    // Rebuilds UnitName from 40010..40017 and remembers it for the device's address.
    void RefreshUnitName();
    // The connection is gone: the address line empties until the next connection.
    void ConnectionClosed();

signals:
    void layersChanged();

private:
    // What a refresh depends on besides the registers it reads.
    struct Inputs {
        DerivedState state;
        int language = -1;
        bool catalogueOpen = false;
        QString header;
        bool operator==(const Inputs &) const = default;
    };

    PageContext t;
    std::function<QString()> m_header;
    std::function<void(const QString &)> m_nameRead;
    QStringList m_layers;
    ViewLabels m_labels;
    Inputs m_inputs;
    InputWatch m_watch;
    std::array<quint16, 8> m_nameWords{};   // 40010..40017 as last passed on
    QString m_nameHeader;                   // and the header line then
};
