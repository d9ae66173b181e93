/*
 * Holds the grid's texts as one string list per row, together with per-column widths and per-row
 * heights. It exposes them to Qt views as a table model in which row 0 also serves as horizontal
 * header data while one fixed row is set. Every text write goes through setCell, which notifies
 * through cellChanged. An UpdateBatch on the stack counts nesting and folds those notifications
 * into one whole-grid dataChanged when the outermost batch ends. Width and height changes travel
 * on their own signals for the view to apply.
 */
#include "platform/ui/StringGridModel.h"

#include <algorithm>

StringGridModel::StringGridModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_rows(2, QStringList(m_cols))
    , m_colWidths(m_cols, kDefaultColWidth)
    , m_rowHeights(2, kDefaultRowHeight)
{
}

int StringGridModel::rowCount(const QModelIndex& parent) const
{
    // Table model: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int StringGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

void StringGridModel::setRowCount(int rows)
{
    rows = std::max(rows, 1);
    // Example: with one fixed row, setRowCount(1) sets the fixed rows to 0, so the only remaining
    // row becomes a data row.
    if (rows <= m_fixedRows)
        setFixedRows(rows - 1);
    const int old = rowCount();
    if (rows > old) {
        beginInsertRows({}, old, rows - 1);
        // New rows get empty texts for every column and the current default row height, not the
        // constant kDefaultRowHeight.
        m_rows.resize(rows, QStringList(m_cols));
        m_rowHeights.resize(rows, m_defaultRowHeight);
        endInsertRows();
    } else if (rows < old) {
        beginRemoveRows({}, rows, old - 1);
        m_rows.resize(rows);
        m_rowHeights.resize(rows);
        endRemoveRows();
    }
}

void StringGridModel::setColCount(int cols)
{
    cols = std::max(cols, 1);
    const int old = m_cols;
    if (cols == old)
        return;
    // Qt's model protocol requires the begin call before the storage changes and the matching end
    // call afterwards.
    if (cols > old)
        beginInsertColumns({}, old, cols - 1);
    else
        beginRemoveColumns({}, cols, old - 1);
    m_cols = cols;
    for (QStringList& row : m_rows)
        row.resize(cols);
    // New columns always start at kDefaultColWidth.
    m_colWidths.resize(cols, kDefaultColWidth);
    if (cols > old)
        endInsertColumns();
    else
        endRemoveColumns();
}

void StringGridModel::setFixedRows(int rows)
{
    // Only 0 and 1 are kept; for example, 3 becomes 1 and -2 becomes 0.
    rows = std::clamp(rows, 0, 1);
    if (rows == m_fixedRows)
        return;
    m_fixedRows = rows;
    emit fixedRowsChanged();
    // Reports the whole grid, because row 0 switches between header and data. The row and column
    // counts are never below 1, so both corner indexes are valid.
    emit dataChanged(index(0, 0), index(rowCount() - 1, m_cols - 1));
}

bool StringGridModel::inGrid(int col, int row) const
{
    return col >= 0 && col < m_cols && row >= 0 && row < rowCount();
}

QString StringGridModel::cell(int col, int row) const
{
    return inGrid(col, row) ? m_rows[row][col] : QString();
}

void StringGridModel::setCell(int col, int row, const QString& text)
{
    // Out-of-range writes assert in debug builds and are ignored otherwise. Writing the text a
    // cell already holds emits nothing.
    Q_ASSERT(inGrid(col, row));
    if (!inGrid(col, row) || m_rows[row][col] == text)
        return;
    m_rows[row][col] = text;
    cellChanged(col, row);
}

QStringList StringGridModel::rowTexts(int row) const
{
    return row >= 0 && row < rowCount() ? m_rows[row] : QStringList();
}

void StringGridModel::setRowTexts(int row, const QStringList& texts)
{
    // The batch folds the per-cell notifications into one when this function returns, unless an
    // outer batch is still open.
    UpdateBatch batch(*this);
    for (int col = 0; col < m_cols; ++col)
        setCell(col, row, col < texts.size() ? texts[col] : QString());
}

void StringGridModel::cellChanged(int col, int row)
{
    // Inside a batch it only records that something changed.
    if (m_batchDepth > 0) {
        m_batchChanged = true;
        return;
    }
    const QModelIndex changed = index(row, col);
    emit dataChanged(changed, changed, { Qt::DisplayRole, Qt::EditRole });
    // With a fixed row, row 0 is also the header text, so the header is told as well.
    if (row == 0 && m_fixedRows > 0)
        emit headerDataChanged(Qt::Horizontal, col, col);
}

StringGridModel::UpdateBatch::UpdateBatch(StringGridModel& model)
    : m_model(model)
{
    ++m_model.m_batchDepth;
}

StringGridModel::UpdateBatch::~UpdateBatch()
{
    // Only the end of the outermost batch that saw a change notifies; nested ends just lower the
    // depth.
    if (--m_model.m_batchDepth > 0 || !m_model.m_batchChanged)
        return;
    m_model.m_batchChanged = false;
    const int lastCol = m_model.columnCount() - 1;
    emit m_model.dataChanged(m_model.index(0, 0), m_model.index(m_model.rowCount() - 1, lastCol),
        { Qt::DisplayRole, Qt::EditRole });
    if (m_model.m_fixedRows > 0)
        emit m_model.headerDataChanged(Qt::Horizontal, 0, lastCol);
}

int StringGridModel::colWidth(int col) const
{
    return col >= 0 && col < m_cols ? m_colWidths[col] : 0;
}

void StringGridModel::setColWidth(int col, int width)
{
    Q_ASSERT(col >= 0 && col < m_cols);
    // Anything below -1 becomes -1, which hides the column.
    width = std::max(width, -1);
    if (col < 0 || col >= m_cols || m_colWidths[col] == width)
        return;
    m_colWidths[col] = width;
    emit colWidthChanged(col);
}

int StringGridModel::rowHeight(int row) const
{
    return row >= 0 && row < rowCount() ? m_rowHeights[row] : 0;
}

void StringGridModel::setRowHeight(int row, int height)
{
    Q_ASSERT(row >= 0 && row < rowCount());
    height = std::max(height, 0);
    if (row < 0 || row >= rowCount() || m_rowHeights[row] == height)
        return;
    m_rowHeights[row] = height;
    emit rowHeightChanged(row);
}

void StringGridModel::setDefaultRowHeight(int height)
{
    m_defaultRowHeight = std::max(height, 0);
    std::fill(m_rowHeights.begin(), m_rowHeights.end(), m_defaultRowHeight);
    // -1 tells listeners that every row changed.
    emit rowHeightChanged(-1);
}

QVariant StringGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return cell(index.column(), index.row());
}

bool StringGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the edit role writes. It returns true even when the text was unchanged and setCell
    // emitted nothing.
    if (!index.isValid() || role != Qt::EditRole || !inGrid(index.column(), index.row()))
        return false;
    setCell(index.column(), index.row(), value.toString());
    return true;
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The fixed row is enabled but can be neither selected nor edited.
    if (index.row() < m_fixedRows)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A header section's text is the row 0 cell of that column. Without a fixed row the header has
    // no text.
    if (orientation == Qt::Horizontal && m_fixedRows > 0 && (role == Qt::DisplayRole || role == Qt::EditRole))
        return cell(section, 0);
    return {};
}
