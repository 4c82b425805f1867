#pragma once
// The Visualisation page: the synoptic layers, flows, temperatures, battery commands and state
// messages computed from the register image; and the unit's name.
#include <QObject>
#include <QStringList>
#include <QVariantMap>

class Terminal;

class VisuModel : public QObject {
    Q_OBJECT
    // Names of the synoptic layers to show, in stacking order.
    Q_PROPERTY(QStringList layers READ layers NOTIFY changed)
    // Label name -> {text, visible, x, y, align ("leading", "center", "trailing")}.
    Q_PROPERTY(QVariantMap labels READ labels NOTIFY changed)
public:
    explicit VisuModel(Terminal &t);

    QStringList layers() const { return m_layers; }
    QVariantMap labels() const { return m_labels; }

    qint32 DebitPuls = 0;
    qint32 DebitExtr = 0;

    void RefreshVisu();
    void RefreshUnitName();
    void ConnectionClosed();

signals:
    void changed();

private:
    Terminal &t;
    QStringList m_layers;
    QVariantMap m_labels;
};
