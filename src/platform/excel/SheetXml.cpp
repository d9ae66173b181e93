/*
 * Wraps the XML of one worksheet part and performs the cell and row edits the object model needs
 * on it. parse() loads the part and gives every row and cell an explicit r attribute, then index()
 * builds m_rows, an ordered map from row number to <row> node. Cell lookup, insertion and shifting
 * all rely on that map, so any code that adds, removes or renumbers rows must keep it in step. Row
 * inserts and deletes go through shift(), which renumbers rows and then rewrites the area
 * references in merges, validations, views and page breaks. bytes() refreshes the dimension and
 * namespace declarations before serialising.
 */
#include "platform/excel/SheetXml.h"

#include "platform/excel/CellFormats.h"
#include "platform/excel/ExcelError.h"
#include "platform/excel/XlsxText.h"
#include "platform/opc/OpcXml.h"
#include "platform/opc/XmlNamespaces.h"

#include <algorithm>
#include <cstring>

namespace {

// The children of a worksheet that follow <mergeCells>, in the order the schema fixes.
const char* const kAfterMergeCells[] = { "phoneticPr", "conditionalFormatting", "dataValidations", "hyperlinks",
    "printOptions", "pageMargins", "pageSetup", "headerFooter", "rowBreaks", "colBreaks", "customProperties",
    "cellWatches", "ignoredErrors", "smartTags", "drawing", "legacyDrawing", "legacyDrawingHF", "drawingHF", "picture",
    "oleObjects", "controls", "webPublishItems", "tableParts", "extLst" };

// Children whose anchors or references a row move would have to follow.
const char* const kAnchoredParts[] = { "drawing", "legacyDrawing", "tableParts" };

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

QByteArray utf8(const QString& value) { return value.toUtf8(); }

/// The column of a cell reference ("BC12" -> 55), 0 when it has none.
int columnOf(const char* reference)
{
    int column = 0;
    // Reading stops at the first non-letter, and letters of either case count: "BC12" gives 2 * 26
    // + 3 = 55.
    for (const char* p = reference; *p; ++p) {
        if (*p >= 'A' && *p <= 'Z')
            column = column * 26 + (*p - 'A' + 1);
        else if (*p >= 'a' && *p <= 'z')
            column = column * 26 + (*p - 'a' + 1);
        else
            break;
    }
    return column;
}

int childCount(pugi::xml_node parent, const char* name)
{
    const auto children = parent.children(name);
    return int(std::distance(children.begin(), children.end()));
}

int columnOf(pugi::xml_node cellNode) { return columnOf(cellNode.attribute("r").value()); }

// Renumbers a row and every cell in it, keeping each cell's column; this relies on the cells
// already carrying r attributes, which parse() guarantees.
void setRowNumber(pugi::xml_node rowNode, int row)
{
    rowNode.attribute("r").set_value(row);
    for (pugi::xml_node c : rowNode.children("c")) {
        const int column = columnOf(c);
        c.attribute("r").set_value(utf8(CellAddress::cell(row, column)).constData());
    }
}

// pugixml returns an empty attribute handle when the attribute is absent, so a missing attribute
// is appended before it is set.
void setAttribute(pugi::xml_node node, const char* name, const QString& value)
{
    pugi::xml_attribute a = node.attribute(name);
    if (!a)
        a = node.append_attribute(name);
    a.set_value(utf8(value).constData());
}

/// An sqref list after a row edit; empty when every area went.
QString shiftedList(const QString& references, const RowShift& edit)
{
    // Text that does not parse as an area list is returned untouched rather than dropped.
    const auto areas = CellAddress::parseList(references);
    if (!areas)
        return references;
    QStringList kept;
    // Areas whose rows were all deleted are dropped, and the survivors are rejoined with single
    // spaces as sqref lists are written.
    for (const CellArea& a : *areas)
        if (const auto moved = edit.area(a))
            kept << CellAddress::area(*moved);
    return kept.join(QLatin1Char(' '));
}

} // namespace

// On failure this returns null and sets *error, never a partial sheet; the caller must pass a
// non-null error.
std::unique_ptr<SheetXml> SheetXml::parse(const QByteArray& bytes, QString* error)
{
    std::unique_ptr<SheetXml> sheet(new SheetXml);
    // parse_ws_pcdata_single keeps whitespace-only text when it is the only child of its element,
    // so a cell whose text is just spaces survives loading.
    const bool parsed = OpcXml::load(sheet->m_doc, bytes, pugi::parse_default | pugi::parse_ws_pcdata_single);
    pugi::xml_node root = sheet->m_doc.document_element();
    // Also catches an empty or unparsable document, whose root name is empty.
    if (!parsed || std::strcmp(root.name(), "worksheet") != 0) {
        *error = QStringLiteral("不是工作表");
        return nullptr;
    }
    sheet->m_sheetData = root.child("sheetData");
    if (!sheet->m_sheetData) {
        *error = QStringLiteral("工作表沒有儲存格資料");
        return nullptr;
    }
    // Row and cell numbers may be left out where they follow on; give every row and cell its own, so that
    // edits can find them, and refuse rows out of order, which no reader would place right.
    int lastRow = 0;
    for (pugi::xml_node r : sheet->m_sheetData.children("row")) {
        // A row without r follows the previous one, so after row 4 it becomes 5. A number not
        // above the previous row, or past kMaxRow, rejects the whole part.
        const int number = r.attribute("r") ? r.attribute("r").as_int() : lastRow + 1;
        if (number <= lastRow || number > CellArea::kMaxRow) {
            *error = QStringLiteral("工作表的列次序錯誤");
            return nullptr;
        }
        if (!r.attribute("r"))
            r.append_attribute("r") = number;
        int lastColumn = 0;
        for (pugi::xml_node c : r.children("c")) {
            // The same rule applies to cells within a row: a cell without r takes the column after
            // the previous cell.
            const int column = c.attribute("r") ? columnOf(c) : lastColumn + 1;
            if (column <= lastColumn || column > CellArea::kMaxColumn) {
                *error = QStringLiteral("工作表的儲存格次序錯誤");
                return nullptr;
            }
            // The address is rewritten even when present, so it always carries this row's number;
            // a cell written "B9" inside row 5 gets row 5's address for column B.
            setAttribute(c, "r", CellAddress::cell(number, column));
            lastColumn = column;
        }
        lastRow = number;
    }
    // Style and width ranges from <cols> are cached for styling new cells and fitting row heights;
    // min and max are inclusive column numbers.
    for (pugi::xml_node col : root.child("cols").children("col")) {
        if (col.attribute("style"))
            sheet->m_columnStyles.push_back(
                { col.attribute("min").as_int(), col.attribute("max").as_int(), col.attribute("style").as_int() });
        if (col.attribute("width"))
            sheet->m_columnWidths.push_back(
                { col.attribute("min").as_int(), col.attribute("max").as_int(), col.attribute("width").as_double() });
    }
    const pugi::xml_node format = root.child("sheetFormatPr");
    // Each value falls back when sheetFormatPr or the attribute is absent; with neither column
    // width attribute present, m_defaultColumnWidth is left unchanged.
    sheet->m_defaultRowHeight = format.attribute("defaultRowHeight").as_double(15);
    if (format.attribute("defaultColWidth"))
        sheet->m_defaultColumnWidth = format.attribute("defaultColWidth").as_double();
    else if (format.attribute("baseColWidth"))
        sheet->m_defaultColumnWidth = format.attribute("baseColWidth").as_double() + 0.43;
    // Indexing runs last, once every row has an r.
    sheet->index();
    return sheet;
}

// Rebuilds the number-to-node map from the XML. It is called after parsing and after shift(),
// whose renumbering and removals leave the old keys stale.
void SheetXml::index()
{
    m_rows.clear();
    for (pugi::xml_node r : m_sheetData.children("row"))
        m_rows[r.attribute("r").as_int()] = r;
}

QByteArray SheetXml::bytes() const
{
    pugi::xml_node dimension = m_doc.document_element().child("dimension");
    if (dimension) {
        int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
        // Only rows holding cells count. Rows come in ascending order, so the first and last seen
        // bound the rows, while the columns take the minimum and maximum over all cells. A sheet
        // without cells gets "A1".
        for (const auto& [number, r] : m_rows) {
            for (pugi::xml_node c : r.children("c")) {
                const int column = columnOf(c);
                if (!firstRow)
                    firstRow = number;
                lastRow = number;
                firstColumn = firstColumn ? std::min(firstColumn, column) : column;
                lastColumn = std::max(lastColumn, column);
            }
        }
        const QString ref
            = firstRow ? CellAddress::area({ firstRow, firstColumn, lastRow, lastColumn }) : QStringLiteral("A1");
        setAttribute(dimension, "ref", ref);
    }
    // Whatever rows and cells came to hold is written with every prefix it uses declared.
    XmlNamespaces::declareUsed(m_doc.document_element());
    return OpcXml::partBytes(m_doc);
}

// An absent row yields an empty node, which tests false and has no children.
pugi::xml_node SheetXml::row(int number) const
{
    auto it = m_rows.find(number);
    return it == m_rows.end() ? pugi::xml_node() : it->second;
}

pugi::xml_node SheetXml::ensureRow(int number)
{
    if (pugi::xml_node existing = row(number))
        return existing;
    // A new row goes before the next higher row number, so <sheetData> stays in the ascending
    // order that parse() demands.
    auto next = m_rows.upper_bound(number);
    pugi::xml_node r
        = next == m_rows.end() ? m_sheetData.append_child("row") : m_sheetData.insert_child_before("row", next->second);
    r.append_attribute("r") = number;
    m_rows[number] = r;
    return r;
}

pugi::xml_node SheetXml::cell(int rowNumber, int column) const
{
    // Cells are in column order, so the scan stops at the first higher column.
    for (pugi::xml_node c : row(rowNumber).children("c")) {
        const int at = columnOf(c);
        if (at == column)
            return c;
        if (at > column)
            break;
    }
    return {};
}

// A row with customFormat and s passes its style to new cells first. Otherwise the first <cols>
// range covering the column decides, and with neither there is no default.
std::optional<int> SheetXml::defaultStyle(pugi::xml_node rowNode, int column) const
{
    if (rowNode.attribute("customFormat").as_bool() && rowNode.attribute("s"))
        return rowNode.attribute("s").as_int();
    for (const ColumnStyle& c : m_columnStyles)
        if (column >= c.first && column <= c.last)
            return c.style;
    return std::nullopt;
}

pugi::xml_node SheetXml::ensureCell(int rowNumber, int column)
{
    pugi::xml_node r = ensureRow(rowNumber);
    // Stays empty when the new column lies past every existing cell, in which case the cell is
    // appended.
    pugi::xml_node before;
    for (pugi::xml_node c : r.children("c")) {
        const int at = columnOf(c);
        if (at == column)
            return c;
        if (at > column) {
            before = c;
            break;
        }
    }
    pugi::xml_node c = before ? r.insert_child_before("c", before) : r.append_child("c");
    c.append_attribute("r") = utf8(CellAddress::cell(rowNumber, column)).constData();
    // Style 0 is left unwritten, as if no style were given.
    if (const auto style = defaultStyle(r, column); style && *style != 0)
        c.append_attribute("s") = *style;
    // The spans hint no longer covers the row once a cell is added; readers work without it.
    r.remove_attribute("spans");
    return c;
}

// Returns the cell's shown text. Inline strings join the plain t with every rich-text run, and
// shared strings index into sharedStrings, where a bad or out-of-range index gives empty text.
// Booleans become TRUE or FALSE.
QString SheetXml::value(int rowNumber, int column, const QStringList& sharedStrings) const
{
    const pugi::xml_node c = cell(rowNumber, column);
    if (!c)
        return {};
    const QString type = text(c.attribute("t").value());
    if (type == QLatin1String("inlineStr")) {
        QString result;
        const pugi::xml_node is = c.child("is");
        if (is.child("t"))
            result = text(is.child("t").text().get());
        for (pugi::xml_node run : is.children("r"))
            result += text(run.child("t").text().get());
        return XlsxText::unescape(result);
    }
    const QString stored = text(c.child("v").text().get());
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = stored.toInt(&ok);
        return ok && index >= 0 && index < sharedStrings.size() ? sharedStrings.at(index) : QString();
    }
    if (type == QLatin1String("b"))
        return stored == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    // Formula strings (str) are unescaped like inline strings; numbers and other types come back
    // as stored.
    return type == QLatin1String("str") ? XlsxText::unescape(stored) : stored;
}

// Removes the value, any formula and the type attributes but keeps s, so the cell keeps its
// format.
void SheetXml::clearValue(pugi::xml_node c)
{
    while (pugi::xml_node child = c.first_child())
        c.remove_child(child);
    c.remove_attribute("t");
    c.remove_attribute("cm");
    c.remove_attribute("vm");
    c.remove_attribute("ph");
    m_changed = true;
}

void SheetXml::setText(int rowNumber, int column, const QString& value)
{
    // Empty text clears the cell. An unstyled cell is then removed entirely, while a styled one
    // stays as an empty formatted cell. A missing cell is not created.
    if (value.isEmpty()) {
        pugi::xml_node c = cell(rowNumber, column);
        if (!c)
            return;
        clearValue(c);
        if (!c.attribute("s"))
            c.parent().remove_child(c);
        return;
    }
    // Non-empty text is stored as an inline string, so the shared string table never changes here.
    pugi::xml_node c = ensureCell(rowNumber, column);
    clearValue(c);
    c.append_attribute("t") = "inlineStr";
    pugi::xml_node t = c.append_child("is").append_child("t");
    if (XlsxText::needsPreserve(value))
        t.append_attribute("xml:space") = "preserve";
    t.text().set(utf8(XlsxText::escape(value)).constData());
}

void SheetXml::fitRowHeight(int rowNumber, const CellFormats& formats, const QStringList& sharedStrings)
{
    pugi::xml_node r = row(rowNumber);
    // Rows whose height was set by hand (customHeight) keep it.
    if (!r || r.attribute("customHeight").as_bool())
        return;
    const QList<CellArea> merged = mergedAreas();
    double needed = 0;
    // Only wrapping cells count, and never cells in a merge wider than one column, whose text runs
    // across several columns.
    for (pugi::xml_node c : r.children("c")) {
        const int style = c.attribute("s").as_int(0);
        const int column = columnOf(c);
        if (!formats.wraps(style) || std::any_of(merged.begin(), merged.end(), [&](const CellArea& a) {
                return a.contains(rowNumber, column) && a.columnCount() > 1;
            }))
            continue;
        const QString content = value(rowNumber, column, sharedStrings);
        if (content.isEmpty())
            continue;
        // The width comes from the last <cols> range covering the column, or else the sheet
        // default.
        double width = m_defaultColumnWidth;
        for (const ColumnWidth& w : m_columnWidths)
            if (column >= w.first && column <= w.last)
                width = w.width;
        const double size = formats.fontSize(style);
        const double lineHeight = m_defaultRowHeight * size / formats.defaultFontSize();
        needed = std::max(needed, formats.lineCount(content, width, size) * lineHeight);
    }
    // A height not above the default (within 0.01) drops ht, so the row falls back to the default;
    // m_changed is set either way.
    if (needed > m_defaultRowHeight + 0.01)
        setAttribute(r, "ht", QString::number(needed, 'g', 6));
    else
        r.remove_attribute("ht");
    m_changed = true;
}

std::optional<int> SheetXml::styleIndex(int rowNumber, int column) const
{
    const pugi::xml_node c = cell(rowNumber, column);
    if (!c || !c.attribute("s"))
        return std::nullopt;
    return c.attribute("s").as_int();
}

// References that do not parse are skipped.
QList<CellArea> SheetXml::mergedAreas() const
{
    QList<CellArea> areas;
    for (pugi::xml_node m : m_doc.document_element().child("mergeCells").children("mergeCell"))
        if (const auto a = CellAddress::parse(text(m.attribute("ref").value())))
            areas << *a;
    return areas;
}

// When <mergeCells> is absent, it is created before the first child the schema places after it,
// which keeps the worksheet children in schema order. count is recomputed from the real children.
void SheetXml::addMerge(const CellArea& area)
{
    pugi::xml_node root = m_doc.document_element();
    pugi::xml_node merges = root.child("mergeCells");
    if (!merges) {
        pugi::xml_node before;
        for (pugi::xml_node child : root.children()) {
            if (std::any_of(std::begin(kAfterMergeCells), std::end(kAfterMergeCells),
                    [&](const char* name) { return std::strcmp(child.name(), name) == 0; })) {
                before = child;
                break;
            }
        }
        merges = before ? root.insert_child_before("mergeCells", before) : root.append_child("mergeCells");
    }
    merges.append_child("mergeCell").append_attribute("ref") = utf8(CellAddress::area(area)).constData();
    setAttribute(merges, "count", QString::number(childCount(merges, "mergeCell")));
    m_changed = true;
}

// Single cells are not merged. Existing merges lying wholly inside the new area are replaced by
// it, and a partial overlap throws before anything has changed.
void SheetXml::merge(const CellArea& area)
{
    if (area.isSingleCell())
        return;
    pugi::xml_node merges = m_doc.document_element().child("mergeCells");
    std::vector<pugi::xml_node> absorbed;
    for (pugi::xml_node m : merges.children("mergeCell")) {
        const auto existing = CellAddress::parse(text(m.attribute("ref").value()));
        if (!existing || !existing->intersects(area))
            continue;
        if (!area.contains(*existing))
            throw ExcelError(ExcelError::Reason::Unsupported,
                QStringLiteral("無法合併儲存格 %1：與已合併的儲存格 %2 部分重疊")
                    .arg(CellAddress::area(area), CellAddress::area(*existing)));
        absorbed.push_back(m);
    }
    for (pugi::xml_node m : absorbed)
        merges.remove_child(m);
    // A merged cell shows the top-left value only; Excel drops the others.
    for (auto it = m_rows.lower_bound(area.firstRow); it != m_rows.end() && it->first <= area.lastRow; ++it) {
        for (pugi::xml_node c : it->second.children("c")) {
            const int column = columnOf(c);
            // Only cells that exist are cleared, and their styles stay.
            if (area.contains(it->first, column) && !(it->first == area.firstRow && column == area.firstColumn))
                clearValue(c);
        }
    }
    addMerge(area);
}

bool SheetXml::hasFormulas() const
{
    for (const auto& [number, r] : m_rows)
        for (pugi::xml_node c : r.children("c"))
            if (c.child("f"))
                return true;
    return false;
}

// Empty means the rows may move; otherwise it returns the reason text, with formulas checked
// before anchored parts.
QString SheetXml::rowShiftBlocker() const
{
    if (hasFormulas())
        return QStringLiteral("工作表含有公式");
    for (const char* name : kAnchoredParts)
        if (m_doc.document_element().child(name))
            return QStringLiteral("工作表含有圖片、註解或表格");
    return {};
}

// The highest row that has a <row> element, even one with no cells; 0 for a sheet without rows.
int SheetXml::lastUsedRow() const { return m_rows.empty() ? 0 : m_rows.rbegin()->first; }

// Copies the existing rows between firstRow and lastRow into a separate document with their
// original numbers, plus the merges lying wholly within those rows. rowCount spans absent rows
// too, so insertRows opens the full height.
SheetRowBlock SheetXml::copyRows(int firstRow, int lastRow) const
{
    SheetRowBlock block;
    block.firstRow = firstRow;
    block.rowCount = lastRow - firstRow + 1;
    block.rows = std::make_shared<pugi::xml_document>();
    for (auto it = m_rows.lower_bound(firstRow); it != m_rows.end() && it->first <= lastRow; ++it)
        block.rows->append_copy(it->second);
    const CellArea rows { firstRow, 1, lastRow, CellArea::kMaxColumn };
    for (const CellArea& m : mergedAreas())
        if (rows.contains(m))
            block.merges << m;
    return block;
}

void SheetXml::shift(const RowShift& edit)
{
    // An insert must not push any row past kMaxRow: with rows used up to kMaxRow - 1, inserting
    // two rows throws before anything changes.
    if (edit.count > 0 && lastUsedRow() + edit.count > CellArea::kMaxRow)
        throw ExcelError(ExcelError::Reason::Unsupported, QStringLiteral("無法插入列：工作表最後的列不是空的"));
    std::vector<pugi::xml_node> gone;
    // Rows the edit deletes are removed after the loop, and the others are renumbered together
    // with their cells. m_rows keeps the old keys until index() rebuilds it.
    for (const auto& [number, r] : m_rows) {
        const auto moved = edit.row(number);
        if (!moved)
            gone.push_back(r);
        else if (*moved != number)
            setRowNumber(r, *moved);
    }
    for (pugi::xml_node r : gone)
        m_sheetData.remove_child(r);
    index();
    // Runs after reindexing, so the references follow rows whose numbers are already final.
    shiftReferences(edit);
    m_changed = true;
}

void SheetXml::shiftReferences(const RowShift& edit)
{
    pugi::xml_node root = m_doc.document_element();
    // Areas: a merged area or a rule whose rows all went is removed with them.
    struct Owner
    {
        const char* parent;
        const char* element;
        const char* attribute;
        bool removeWhenGone;
        bool isMerge;
    };
    // autoFilter is the one owner kept when its area goes, and its ref is then left as it was.
    const Owner owners[] = {
        { "mergeCells", "mergeCell", "ref", true, true },
        { nullptr, "conditionalFormatting", "sqref", true, false },
        { "dataValidations", "dataValidation", "sqref", true, false },
        { "hyperlinks", "hyperlink", "ref", true, false },
        { "ignoredErrors", "ignoredError", "sqref", true, false },
        { "protectedRanges", "protectedRange", "sqref", true, false },
        { nullptr, "autoFilter", "ref", false, false },
    };
    for (const Owner& owner : owners) {
        // An owner without a parent sits directly under the worksheet root.
        pugi::xml_node parent = owner.parent ? root.child(owner.parent) : root;
        std::vector<pugi::xml_node> gone;
        for (pugi::xml_node node : parent.children(owner.element)) {
            const QString shifted = shiftedList(text(node.attribute(owner.attribute).value()), edit);
            // A merge that a deletion left one cell high and wide merges nothing.
            const auto single = CellAddress::parse(shifted);
            if (shifted.isEmpty() || (owner.isMerge && single && single->isSingleCell())) {
                if (owner.removeWhenGone)
                    gone.push_back(node);
            } else {
                setAttribute(node, owner.attribute, shifted);
            }
        }
        for (pugi::xml_node node : gone)
            parent.remove_child(node);
        // A missing parent list is an empty node whose loop did nothing, so it is skipped here.
        if (owner.parent && parent) {
            // The schema wants at least one child in these lists.
            const int left = childCount(parent, owner.element);
            if (left == 0)
                root.remove_child(parent);
            else if (parent.attribute("count"))
                parent.attribute("count").set_value(left);
        }
    }
    // Where the window looks: kept on the sheet, following the rows.
    for (pugi::xml_node view : root.child("sheetViews").children("sheetView")) {
        // A selection whose areas all went keeps its old sqref, and an active cell in deleted rows
        // is left unchanged.
        for (pugi::xml_node selection : view.children("selection")) {
            const QString shifted = shiftedList(text(selection.attribute("sqref").value()), edit);
            if (!shifted.isEmpty())
                setAttribute(selection, "sqref", shifted);
            if (const auto active = CellAddress::parse(text(selection.attribute("activeCell").value())))
                if (const auto moved = edit.area(*active))
                    setAttribute(selection, "activeCell", CellAddress::area(*moved));
        }
        // pane may be absent; its attribute is then empty, fails to parse and is skipped.
        pugi::xml_node pane = view.child("pane");
        if (const auto topLeft = CellAddress::parse(text(pane.attribute("topLeftCell").value())))
            if (const auto moved = edit.area(*topLeft))
                setAttribute(pane, "topLeftCell", CellAddress::area(*moved));
    }
    // Page breaks name the row after which the page ends.
    if (pugi::xml_node breaks = root.child("rowBreaks")) {
        std::vector<pugi::xml_node> gone;
        // A break whose row was deleted is removed, and the others move with their row.
        for (pugi::xml_node brk : breaks.children("brk")) {
            if (const auto moved = edit.row(brk.attribute("id").as_int()))
                brk.attribute("id").set_value(*moved);
            else
                gone.push_back(brk);
        }
        for (pugi::xml_node brk : gone)
            breaks.remove_child(brk);
    }
}

// Opens block.rowCount rows at `at`, then places copies of the block's rows offset by at -
// block.firstRow: a block copied from rows 5 to 7 and inserted at 20 puts old row 6 at 21. Merges
// move by the same offset. Because shift() has already reindexed, m_rows is updated one row at a
// time.
void SheetXml::insertRows(int at, const SheetRowBlock& block)
{
    shift({ at, block.rowCount });
    for (pugi::xml_node source : block.rows->children("row")) {
        const int number = at + source.attribute("r").as_int() - block.firstRow;
        auto next = m_rows.upper_bound(number);
        pugi::xml_node r = next == m_rows.end() ? m_sheetData.append_copy(source)
                                                : m_sheetData.insert_copy_before(source, next->second);
        setRowNumber(r, number);
        m_rows[number] = r;
    }
    for (CellArea m : block.merges) {
        m.firstRow += at - block.firstRow;
        m.lastRow += at - block.firstRow;
        addMerge(m);
    }
}

void SheetXml::insertBlankRows(int at, int count)
{
    // The row above is taken before the shift, so it is the original row above `at`. When there is
    // none, the new rows stay absent.
    const pugi::xml_node above = row(at - 1);
    shift({ at, count });
    if (!above)
        return;
    // Excel formats inserted rows like the row above them: the same heights and cell styles, no values.
    for (int i = 0; i < count; ++i) {
        const int number = at + i;
        auto next = m_rows.upper_bound(number);
        pugi::xml_node r = next == m_rows.end() ? m_sheetData.append_copy(above)
                                                : m_sheetData.insert_copy_before(above, next->second);
        // Cells without a style carry nothing once cleared, so they are dropped; styled cells keep
        // their format.
        std::vector<pugi::xml_node> plain;
        for (pugi::xml_node c : r.children("c")) {
            clearValue(c);
            if (!c.attribute("s"))
                plain.push_back(c);
        }
        for (pugi::xml_node c : plain)
            r.remove_child(c);
        setRowNumber(r, number);
        m_rows[number] = r;
    }
}

// Deleting rows 3 to 5 is the edit {3, -3}.
void SheetXml::deleteRows(int firstRow, int lastRow) { shift({ firstRow, -(lastRow - firstRow + 1) }); }
