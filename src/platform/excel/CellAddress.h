#pragma once

#include <QString>

#include <optional>

/// A rectangle of cells, 1-based and inclusive, as A1 references name it. A whole-row reference ("11:13")
/// spans every column.
struct CellArea
{
    static constexpr int kMaxRow = 1048576;
    static constexpr int kMaxColumn = 16384; ///< XFD

    int firstRow = 1;
    int firstColumn = 1;
    int lastRow = 1;
    int lastColumn = 1;

    int rowCount() const { return lastRow - firstRow + 1; }
    int columnCount() const { return lastColumn - firstColumn + 1; }
    bool isWholeRows() const { return firstColumn == 1 && lastColumn == kMaxColumn; }
    bool isSingleCell() const { return firstRow == lastRow && firstColumn == lastColumn; }
    bool contains(int row, int column) const
    {
        return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
    }
    bool contains(const CellArea& other) const
    {
        return contains(other.firstRow, other.firstColumn) && contains(other.lastRow, other.lastColumn);
    }
    bool intersects(const CellArea& other) const
    {
        return firstRow <= other.lastRow && other.firstRow <= lastRow && firstColumn <= other.lastColumn
            && other.firstColumn <= lastColumn;
    }
    bool operator==(const CellArea&) const = default;
};

/// A row edit of a sheet: `count` rows inserted before row `at` (count > 0), or the rows `at` to
/// `at - count - 1` deleted (count < 0). Areas and row numbers follow it as Excel moves them.
struct RowShift
{
    int at = 1;
    int count = 0;

    /// A row after the edit; nullopt when the row was deleted.
    std::optional<int> row(int row) const;
    /// An area after the edit: moved when it lies below the edit, grown by an insertion inside it (an
    /// insertion at its first row moves it instead), shrunk by a deletion; nullopt when all its rows went.
    std::optional<CellArea> area(const CellArea& area) const;
};

/// A1 references: parsing and writing cell addresses, areas and whole rows.
namespace CellAddress {

/// "A" -> 1, "XFD" -> 16384; nullopt for anything else (lower case is accepted).
std::optional<int> columnNumber(const QString& letters);
/// 1 -> "A"; the column must lie in 1..16384.
QString columnLetters(int column);
/// "B7" for row 7, column 2.
QString cell(int row, int column);
/// "A10:A12", "C4" for a single cell, "11:13" for whole rows.
QString area(const CellArea& area);

/// A cell ("B7", "$B$7"), an area ("A10:A12") or whole rows ("11:11", "$11:$13"); corners in any order.
/// Nullopt for anything else or for a reference outside the sheet.
std::optional<CellArea> parse(const QString& reference);
/// A space-separated list of areas, as sqref attributes hold them.
std::optional<QList<CellArea>> parseList(const QString& references);

} // namespace CellAddress
