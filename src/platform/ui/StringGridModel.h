#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

/// The texts of a string grid with the original grid's semantics: cells addressed (column, row), row 0 the
/// header row held as data when the grid has a fixed row, rowCount() the whole RowCount (header included),
/// column widths where -1 hides the column, and row heights.
class StringGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int kDefaultColWidth = 64;
    static constexpr int kDefaultRowHeight = 24;

    /// A grid of 5 columns and 2 rows (the header row and one empty data row), one fixed row.
    explicit StringGridModel(QObject* parent = nullptr);

    /// The grid's RowCount: the header row included.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    /// The grid's ColCount.
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    /// Grows with empty rows or drops rows from the end. At least 1 row; fewer rows than fixed rows + 1
    /// lowers the fixed rows, as the original grid did.
    void setRowCount(int rows);
    void setColCount(int cols);
    /// Rows at the top that are headers (0 or 1): never current, never edited, drawn as the header.
    int fixedRows() const { return m_fixedRows; }
    void setFixedRows(int rows);

    /// The text of a cell; empty outside the grid.
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    /// The texts of a row, one per column.
    QStringList rowTexts(int row) const;
    /// Writes a row from `texts`; columns past the list become empty.
    void setRowTexts(int row, const QStringList& texts);

    /// Width in pixels without the grid line; -1 hides the column.
    int colWidth(int col) const;
    void setColWidth(int col, int width);
    bool isColHidden(int col) const { return colWidth(col) < 0; }
    int rowHeight(int row) const;
    void setRowHeight(int row, int height);
    /// Sets the height of every row, present and future.
    void setDefaultRowHeight(int height);
    int defaultRowHeight() const { return m_defaultRowHeight; }

    /// Holds back change notifications while many cells change (the original switched redrawing off);
    /// one notification for the whole grid follows at the end.
    class UpdateBatch
    {
    public:
        explicit UpdateBatch(StringGridModel& model);
        ~UpdateBatch();
        UpdateBatch(const UpdateBatch&) = delete;
        UpdateBatch& operator=(const UpdateBatch&) = delete;

    private:
        StringGridModel& m_model;
    };

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    /// A column's width changed; -1 means every column.
    void colWidthChanged(int col);
    /// A row's height changed; -1 means every row.
    void rowHeightChanged(int row);
    void fixedRowsChanged();

private:
    bool inGrid(int col, int row) const;
    void cellChanged(int col, int row);

    int m_cols = 5;
    int m_fixedRows = 1;
    int m_defaultRowHeight = kDefaultRowHeight;
    std::vector<QStringList> m_rows; // one list of m_cols texts per row
    std::vector<int> m_colWidths;
    std::vector<int> m_rowHeights;
    int m_batchDepth = 0;
    bool m_batchChanged = false;
};
