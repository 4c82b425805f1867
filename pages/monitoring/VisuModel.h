#pragma once
// The Visualisation page: the synoptic layers, flows, temperatures, battery commands and state
// messages computed from the register image; and the unit's name.
#include "pages/PageContext.h"

#include <QObject>
#include <functional>
#include <QStringList>
#include <QVariantMap>

struct VisuView;

class VisuModel : public QObject {
    Q_OBJECT
    // Names of the synoptic layers to show, in stacking order.
    Q_PROPERTY(QStringList layers READ layers NOTIFY changed)
    // Label name -> {text, visible, x, y, width, align ("leading", "center", "trailing"),
    // and for some labels color and fontSize}.
    Q_PROPERTY(QVariantMap labels READ labels NOTIFY changed)
    // Every layer, bottom first, and every label name: the view builds its items once from these.
    Q_PROPERTY(QStringList layerNames READ layerNames CONSTANT)
    Q_PROPERTY(QStringList labelNames READ labelNames CONSTANT)
public:
    // header: the address and name line above the picture; nameRead: the unit's name as just
    // read from it, to remember for its address.
    VisuModel(const PageContext &context, std::function<QString()> header, std::function<void(const QString &)> nameRead);

    QStringList layers() const { return m_layers; }
    QVariantMap labels() const { return m_labels; }
    QStringList layerNames() const;
    QStringList labelNames() const { return m_labels.keys(); }

    // The flows last shown (the network page reads them too).
    qint32 DebitPuls = 0;
    qint32 DebitExtr = 0;

    // Fills the page from the register image, the derived flags and the language.
    void RefreshVisu();
    // Rebuilds UnitName from 40010..40017 and remembers it for the device's address.
    void RefreshUnitName();
    // The connection is gone: the address line empties until the next connection.
    void ConnectionClosed();

signals:
    void changed();

private:
    void apply(const VisuView &view);

    PageContext t;
    std::function<QString()> m_header;
    std::function<void(const QString &)> m_nameRead;
    QStringList m_layers;
    QVariantMap m_labels;
};
