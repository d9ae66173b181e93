#pragma once

#include "platform/excel/CellAddress.h"

class CellFormats;

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <optional>
#include <vector>

/// Whole rows taken from a sheet by Copy: the row elements as they were, and the merged areas that lay
/// wholly inside them, so that inserting the copy reproduces values, styles, heights and merges.
struct SheetRowBlock
{
    int firstRow = 1;
    int rowCount = 0;
    std::shared_ptr<pugi::xml_document> rows; ///< one <row> per source row that had one, in order
    QList<CellArea> merges; ///< in the source's row numbers
};

/// One worksheet part held as XML. Every edit goes to the parsed document, which is written out again only
/// when the sheet changed; everything the edits do not reach (views, page set-up, print options, column
/// widths, untouched rows and cells) is kept as it was. Edits that name no cell of the sheet, and row
/// moves the sheet cannot follow, throw ExcelError.
class SheetXml
{
public:
    /// Null, with *error set, when the bytes are not a worksheet (a chart sheet, damaged XML).
    static std::unique_ptr<SheetXml> parse(const QByteArray& bytes, QString* error);

    /// The part's bytes with its used-range dimension brought up to date.
    QByteArray bytes() const;
    bool changed() const { return m_changed; }

    /// The cell's value as text: its string (shared strings resolved through `sharedStrings`), or the number,
    /// boolean or error as stored; empty for an empty or absent cell.
    QString value(int row, int column, const QStringList& sharedStrings) const;
    /// Writes text as an inline string; an empty text clears the value. The cell keeps its style; a new cell
    /// takes the style of its row, or else of its column, as Excel gives it.
    void setText(int row, int column, const QString& text);
    /// Sizes a row as Excel does after an entry: a row whose height was not set by hand grows to show every
    /// line of its wrapping cells (merged cells left out), and goes back to the sheet's default height when
    /// one line does.
    void fitRowHeight(int row, const CellFormats& formats, const QStringList& sharedStrings);
    /// The cell's style index (its s attribute), nullopt when the cell has none or does not exist.
    std::optional<int> styleIndex(int row, int column) const;

    QList<CellArea> mergedAreas() const;
    /// Merges the area: merged areas inside it are absorbed, values other than the top-left one cleared.
    void merge(const CellArea& area);

    /// Why rows cannot be inserted or deleted here (formulas, pictures, comments or tables, whose references
    /// and anchors are not moved), or empty when they can.
    QString rowShiftBlocker() const;
    bool hasFormulas() const;
    SheetRowBlock copyRows(int firstRow, int lastRow) const;
    /// Inserts the block's rows before row `at`, the rows from `at` down moving below them.
    void insertRows(int at, const SheetRowBlock& block);
    /// Inserts empty rows before row `at`, formatted like the row above them.
    void insertBlankRows(int at, int count);
    void deleteRows(int firstRow, int lastRow);
    /// The last row that holds a row element, 0 when there is none.
    int lastUsedRow() const;

private:
    SheetXml() = default;
    void index();
    pugi::xml_node row(int row) const;
    pugi::xml_node ensureRow(int row);
    pugi::xml_node cell(int row, int column) const;
    pugi::xml_node ensureCell(int row, int column);
    std::optional<int> defaultStyle(pugi::xml_node rowNode, int column) const;
    void shift(const RowShift& edit);
    void shiftReferences(const RowShift& edit);
    void addMerge(const CellArea& area);
    void clearValue(pugi::xml_node cellNode);

    pugi::xml_document m_doc;
    pugi::xml_node m_sheetData;
    std::map<int, pugi::xml_node> m_rows;
    struct ColumnStyle
    {
        int first;
        int last;
        int style;
    };
    std::vector<ColumnStyle> m_columnStyles;
    struct ColumnWidth
    {
        int first;
        int last;
        double width;
    };
    std::vector<ColumnWidth> m_columnWidths;
    double m_defaultColumnWidth = 8.43;
    double m_defaultRowHeight = 15;
    bool m_changed = false;
};
