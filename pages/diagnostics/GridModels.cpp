/*
 * Two table models for QML views. GridModel holds a grid whose size is fixed at construction. Its
 * show() copies the headers and widths only when they differ, then compares every cell with the
 * incoming one and signals each cell that changed. RegisterTableModel keeps two snapshots: refresh
 * builds the next one from the image, finds the row spans that changed against the shown one,
 * swaps the two pointers and signals those spans. Both models answer only the display and stale
 * roles.
 */
#include "pages/diagnostics/GridModels.h"

GridModel::GridModel(int rows, int columns, QObject *parent) : QAbstractTableModel(parent), m_rows(rows), m_columns(columns)
{
    // Every row gets `columns` default cells so show() can assign by index; nothing later resizes
    // the grid, so its shape stays m_rows by m_columns for the model's life.
    m_grid.rows.fill(QList<GridCell>(columns), rows);
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QString GridModel::text(int row, int column) const
{
    if (row < 0 || row >= m_grid.rows.size() || column < 0 || column >= m_grid.rows[row].size())
        return QString();
    return m_grid.rows[row][column].text;
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_grid.rows.size() || index.column() >= m_grid.rows[index.row()].size())
        return {};
    const GridCell &cell = m_grid.rows[index.row()][index.column()];
    if (role == Qt::DisplayRole)
        return cell.text;
    if (role == StaleRole)
        return cell.stale;
    return {};
}

QHash<int, QByteArray> GridModel::roleNames() const
{
    return {{Qt::DisplayRole, "display"}, {StaleRole, "stale"}};
}

void GridModel::show(const DiagnosticsGrid &grid)
{
    // An unchanged grid costs this one comparison and emits nothing.
    if (grid == m_grid)
        return;
    if (grid.headers != m_grid.headers || grid.columnWidths != m_grid.columnWidths) {
        m_grid.headers = grid.headers;
        m_grid.columnWidths = grid.columnWidths;
        emit headersChanged();
    }
    m_grid.rowHeight = grid.rowHeight;
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            // Cells the incoming grid lacks are blanked, and cells beyond the model's size are
            // ignored: a 4-row model shown a 2-row grid clears rows 2 and 3.
            const GridCell next = r < grid.rows.size() && c < grid.rows[r].size() ? grid.rows[r][c] : GridCell{};
            GridCell &shown = m_grid.rows[r][c];
            if (next == shown)
                continue;
            shown = next;
            emit dataChanged(index(r, c), index(r, c));
        }
    }
}

RegisterTableModel::RegisterTableModel(QObject *parent)
    : QAbstractTableModel(parent), m_shown(std::make_unique<RegisterTableSnapshot>()),
      m_next(std::make_unique<RegisterTableSnapshot>())
{
}

int RegisterTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Inspector::TableRows;
}

int RegisterTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QString RegisterTableModel::text(int row, int column) const
{
    return RegisterTableCell(*m_shown, row, column);
}

QVariant RegisterTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return RegisterTableCell(*m_shown, index.row(), index.column());
    if (role == StaleRole)
        return bool(m_shown->stale[size_t(index.row())]);
    return {};
}

QHash<int, QByteArray> RegisterTableModel::roleNames() const
{
    return {{Qt::DisplayRole, "display"}, {StaleRole, "stale"}};
}

void RegisterTableModel::refresh(const RegisterImage &image)
{
    *m_next = RegisterTableSnapshot::from(image);
    if (*m_next == *m_shown)
        return;
    // The spans are taken old against new before the swap. After it, the old snapshot becomes
    // m_next, the buffer the next refresh overwrites, so no snapshot is copied.
    const QList<RowSpan> spans = ChangedRegisterRows(*m_shown, *m_next);
    std::swap(m_shown, m_next);
    for (const RowSpan &s : spans)
        emit dataChanged(index(s.first, 1), index(s.last, 1));
}
