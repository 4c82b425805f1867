#pragma once
// The Diagnostics page's grids as table models for QML's TableView. Each refresh compares what
// it shows with what it is given and signals only the cells that changed: the register table's
// 2000 rows refreshed five times a second cost a comparison when nothing changed.
#include "pages/diagnostics/DiagnosticsView.h"
#include "pages/diagnostics/RegisterTools.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <memory>
#include <QtQml/qqmlregistration.h>

enum GridRoles { StaleRole = Qt::UserRole + 1 };

// Flows, T°, I/O: a header row (the property), then rows of texts.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QStringList headers READ headers NOTIFY headersChanged)
    // Widths of the columns in page units; 0: what the others leave.
    Q_PROPERTY(QList<int> columnWidths READ columnWidths NOTIFY headersChanged)
public:
    GridModel(int rows, int columns, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QStringList headers() const { return m_grid.headers; }
    QList<int> columnWidths() const { return m_grid.columnWidths; }
    const DiagnosticsGrid &grid() const { return m_grid; }
    // The cell's text (tests).
    Q_INVOKABLE QString text(int row, int column) const;

    void show(const DiagnosticsGrid &grid);

signals:
    void headersChanged();

private:
    int m_rows, m_columns;
    DiagnosticsGrid m_grid;
};

// The register table: row r is register 40000 + r and its value in the image.
class RegisterTableModel : public QAbstractTableModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit RegisterTableModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    Q_INVOKABLE QString text(int row, int column) const;

    void refresh(const RegisterImage &image);

private:
    std::unique_ptr<RegisterTableSnapshot> m_shown, m_next;
};
