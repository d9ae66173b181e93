/*
 * Builds two one-sheet Excel templates, a two-way specification table and an item analysis table,
 * by writing the SpreadsheetML parts straight into an OpcPackage. Each template fills a
 * SheetBuilder with cells, merges, column widths, row heights, a sheet view and the XML that
 * follows the data. Every label is added to a shared-string list and stored as its index.
 * writeWorkbook then puts together the workbook, its relationships, the sheet, the styles and that
 * same string list. The style number of each cell is a position in the cellXfs that stylesXml
 * writes, so the Style enum and the xfs array must keep the same order.
 */
#include "ReportWorkbooks.h"

#include "platform/excel/CellAddress.h"
#include "platform/opc/OpcPackage.h"

#include <QDir>
#include <QStringList>

#include <map>
#include <vector>

namespace {

const QString kMainNs = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
const QString kRelNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
// Relationship types are this base plus a part kind, for example ".../relationships/worksheet";
// content types likewise extend kTypeBase.
const QString kRelBase = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
const QString kTypeBase = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.");

/// Cell styles of both workbooks (indices into cellXfs below).
enum Style
{
    // Each value must equal the position of its entry in the xfs array of stylesXml. Reordering
    // one without the other restyles every cell.
    Plain = 0,
    Title = 1, ///< 16 pt bold, centred
    Subtitle = 2, ///< 14 pt bold, centred
    Label = 3, ///< left, centred vertically
    RangeText = 4, ///< left, top, wrapped
    Heading = 5, ///< bold on grey, boxed, centred, wrapped
    DataText = 6, ///< boxed, left, wrapped (lesson names)
    DataCell = 7, ///< boxed, centred
    TotalCell = 8, ///< bold, boxed, double line above
    Column = 9, ///< centred, wrapped (columns of the item analysis table)
    ColumnText = 10, ///< left, wrapped (the competence-indicator column)
};

QString stylesXml()
{
    const QString font = QStringLiteral("<font>%1<sz val=\"%2\"/><name val=\"新細明體\"/><family val=\"1\"/>"
                                        "<charset val=\"136\"/></font>");
    // Font order is 0 regular 12 pt, 1 bold 16 pt, 2 bold 14 pt, 3 bold 12 pt. The xfs entries
    // refer to these positions.
    const QString fonts = font.arg(QString(), QStringLiteral("12"))
        + font.arg(QStringLiteral("<b/>"), QStringLiteral("16"))
        + font.arg(QStringLiteral("<b/>"), QStringLiteral("14"))
        + font.arg(QStringLiteral("<b/>"), QStringLiteral("12"));
    const QString thin = QStringLiteral(
        "<left style=\"thin\"><color auto=\"1\"/></left><right style=\"thin\"><color auto=\"1\"/></right>");
    // Border 0 is none, 1 is a thin box, and 2 has thin sides and bottom with a double line on
    // top, used for the total row.
    const QString borders = QStringLiteral("<border><left/><right/><top/><bottom/><diagonal/></border>")
        + QStringLiteral(
            "<border>%1<top style=\"thin\"><color auto=\"1\"/></top><bottom style=\"thin\"><color auto=\"1\"/></bottom>"
            "<diagonal/></border>")
              .arg(thin)
        + QStringLiteral("<border>%1<top style=\"double\"><color auto=\"1\"/></top><bottom style=\"thin\"><color "
                         "auto=\"1\"/></bottom>"
                         "<diagonal/></border>")
              .arg(thin);
    // font, fill, border, alignment
    const struct
    {
        int font;
        int fill;
        int border;
        // A null alignment writes a self-closing xf with no alignment element, as for Plain.
        const char* alignment;
    } xfs[] = {
        { 0, 0, 0, nullptr },
        { 1, 0, 0, "horizontal=\"center\" vertical=\"center\"" },
        { 2, 0, 0, "horizontal=\"center\" vertical=\"center\"" },
        { 0, 0, 0, "horizontal=\"left\" vertical=\"center\"" },
        { 0, 0, 0, "horizontal=\"left\" vertical=\"top\" wrapText=\"1\"" },
        { 3, 2, 1, "horizontal=\"center\" vertical=\"center\" wrapText=\"1\"" },
        { 0, 0, 1, "horizontal=\"left\" vertical=\"center\" wrapText=\"1\"" },
        { 0, 0, 1, "horizontal=\"center\" vertical=\"center\"" },
        { 3, 0, 2, "horizontal=\"center\" vertical=\"center\"" },
        { 0, 0, 0, "horizontal=\"center\" vertical=\"center\" wrapText=\"1\"" },
        { 0, 0, 0, "horizontal=\"left\" vertical=\"center\" wrapText=\"1\"" },
    };
    QString cellXfs;
    for (const auto& xf : xfs) {
        // Apply flags are written only for non-zero indices. Heading {3,2,1} gets applyFont,
        // applyBorder and applyFill, while Label {0,0,0} gets only applyAlignment.
        cellXfs += QStringLiteral("<xf numFmtId=\"0\" fontId=\"%1\" fillId=\"%2\" borderId=\"%3\" xfId=\"0\"%4%5")
                       .arg(xf.font)
                       .arg(xf.fill)
                       .arg(xf.border)
                       .arg(QLatin1String(xf.font ? " applyFont=\"1\"" : ""))
                       .arg(QLatin1String(xf.border ? " applyBorder=\"1\"" : ""));
        if (xf.fill)
            cellXfs += QStringLiteral(" applyFill=\"1\"");
        cellXfs += xf.alignment
            ? QStringLiteral(" applyAlignment=\"1\"><alignment %1/></xf>").arg(QLatin1String(xf.alignment))
            : QStringLiteral("/>");
    }
    // The grey fill is index 2, after the none and gray125 patterns that take the first two
    // places. The xf count is the size of the xfs array, 11.
    return QStringLiteral(
        "<styleSheet xmlns=\"%1\"><fonts count=\"4\">%2</fonts>"
        "<fills count=\"3\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
        "patternType=\"gray125\"/></fill>"
        "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFE7E6E6\"/><bgColor "
        "indexed=\"64\"/></patternFill></fill></fills>"
        "<borders count=\"3\">%3</borders>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
        "<cellXfs count=\"%4\">%5</cellXfs>"
        "<cellStyles count=\"1\"><cellStyle name=\"一般\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
        "</styleSheet>")
        .arg(kMainNs, fonts, borders)
        .arg(std::size(xfs))
        .arg(cellXfs);
}

/// One sheet of a template: its cells (labels as shared strings), merged areas, column widths, row heights
/// and the parts of the sheet after its data (print set-up).
class SheetBuilder
{
public:
    // Keeps a reference to the caller's list, which must outlive the builder and be the list later
    // given to writeWorkbook, since cells hold indices into it.
    explicit SheetBuilder(QStringList& sharedStrings)
        : m_shared(sharedStrings)
    {
    }

    void cell(const QString& address, const QString& text, Style style)
    {
        // Only the top-left cell of an area is used, so "A1:P1" writes into A1.
        const CellArea a = *CellAddress::parse(address);
        QString stored;
        if (!text.isEmpty()) {
            // Repeated text reuses its index: every "合計" cell points to one shared string. Empty
            // text stores no index and leaves a styled cell with no value.
            qsizetype index = m_shared.indexOf(text);
            if (index < 0) {
                index = m_shared.size();
                m_shared << text;
            }
            stored = QString::number(index);
        }
        // Writing the same cell again replaces both its text and its style.
        m_rows[a.firstRow][a.firstColumn] = { stored, style };
    }
    /// Styles every cell of the area (keeping text already put in), then merges it when asked.
    void box(const QString& address, Style style, bool merge = false)
    {
        // Cells not yet written are created with an empty value, so every cell of a box is written
        // out with its style and border.
        const CellArea a = *CellAddress::parse(address);
        for (int r = a.firstRow; r <= a.lastRow; ++r)
            for (int c = a.firstColumn; c <= a.lastColumn; ++c)
                m_rows[r][c].style = style;
        if (merge)
            m_merges << address;
    }
    void merged(const QString& address, const QString& text, Style style)
    {
        box(address, style, true);
        // The area is styled and merged first, then the text goes to its top-left cell.
        // section(':', 0, 0) turns "A7:A9" into "A7" and leaves a single address as it is.
        cell(address.section(QLatin1Char(':'), 0, 0), text, style);
    }
    void column(int first, int last, double width, Style style = Plain)
    {
        // A style other than Plain becomes the column's default style, so cells added to that
        // column later take its look.
        m_columns += QStringLiteral("<col min=\"%1\" max=\"%2\" width=\"%3\" customWidth=\"1\"%4/>")
                         .arg(first)
                         .arg(last)
                         .arg(width)
                         .arg(style == Plain ? QString() : QStringLiteral(" style=\"%1\"").arg(int(style)));
    }
    void height(int row, double points) { m_heights[row] = points; }
    void view(const QString& xml) { m_view = xml; }
    void tail(const QString& xml) { m_tail = xml; }

    QByteArray xml() const
    {
        QString data;
        // Both start at 1, so a sheet with no cells still gets the dimension A1:A1.
        int lastRow = 1;
        int lastColumn = 1;
        // Collects the rows that have cells or a custom height. A row that only has a height still
        // gets a row element. std::map keeps rows, and cells within them, in ascending order.
        std::map<int, int> rows;
        for (const auto& [r, cells] : m_rows)
            rows[r] = 0;
        for (const auto& [r, h] : m_heights)
            rows[r] = 0;
        for (const auto& [r, unused] : rows) {
            data += QStringLiteral("<row r=\"%1\"").arg(r);
            if (auto h = m_heights.find(r); h != m_heights.end())
                data += QStringLiteral(" ht=\"%1\" customHeight=\"1\"").arg(h->second);
            data += QLatin1Char('>');
            if (auto cells = m_rows.find(r); cells != m_rows.end()) {
                for (const auto& [c, content] : cells->second) {
                    // Every cell carries its style index, Plain as s="0". Only cells with a shared
                    // index get t="s" and a value.
                    data += QStringLiteral("<c r=\"%1\" s=\"%2\"").arg(CellAddress::cell(r, c)).arg(int(content.style));
                    data += content.shared.isEmpty() ? QStringLiteral("/>")
                                                     : QStringLiteral(" t=\"s\"><v>%1</v></c>").arg(content.shared);
                    lastColumn = std::max(lastColumn, c);
                }
            }
            data += QStringLiteral("</row>");
            lastRow = std::max(lastRow, r);
        }
        QString merges;
        for (const QString& m : m_merges)
            merges += QStringLiteral("<mergeCell ref=\"%1\"/>").arg(m);
        // The parts follow the worksheet schema's order: sheetPr, dimension, sheetViews,
        // sheetFormatPr, cols, sheetData, then mergeCells. The tail must therefore hold only
        // elements that come after mergeCells.
        return (
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                           "<worksheet xmlns=\"%1\" xmlns:r=\"%2\"><sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>"
                           "<dimension ref=\"A1:%3\"/><sheetViews>%4</sheetViews>"
                           "<sheetFormatPr defaultRowHeight=\"16.5\"/><cols>%5</cols><sheetData>%6</sheetData>")
                .arg(kMainNs, kRelNs, CellAddress::cell(lastRow, lastColumn), m_view, m_columns, data)
            + (merges.isEmpty()
                    ? QString()
                    : QStringLiteral("<mergeCells count=\"%1\">%2</mergeCells>").arg(m_merges.size()).arg(merges))
            + m_tail + QStringLiteral("</worksheet>"))
            .toUtf8();
    }

private:
    // shared holds the shared-string index written as text, and is empty for a cell with no value.
    struct Content
    {
        QString shared;
        Style style = Plain;
    };
    QStringList& m_shared;
    // Row number to column number to content, both 1-based as CellAddress::parse gives them.
    std::map<int, std::map<int, Content>> m_rows;
    std::map<int, double> m_heights;
    QStringList m_merges;
    QString m_columns;
    QString m_view;
    QString m_tail;
};

// Escapes &, <, > and the double quote, so the result fits both element text and attribute values.
QString xmlEscaped(const QString& text) { return text.toHtmlEscaped(); }

/// Writes a one-sheet workbook with the given defined names (name -> formula).
bool writeWorkbook(const QString& path, const QString& sheetName, const SheetBuilder& sheet, const QStringList& shared,
    const std::vector<std::pair<QString, QString>>& names, QString* error)
{
    OpcPackage package;
    QString definedNames;
    // localSheetId 0 scopes each name to the only sheet. The formula is escaped because it goes in
    // as element text.
    for (const auto& [name, formula] : names)
        definedNames += QStringLiteral("<definedName name=\"%1\" localSheetId=\"0\">%2</definedName>")
                            .arg(name, xmlEscaped(formula));
    package.addMainPart(QStringLiteral("xl/workbook.xml"),
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
            "<workbook xmlns=\"%1\" xmlns:r=\"%2\"><bookViews><workbookView activeTab=\"0\"/></bookViews>"
            "<sheets><sheet name=\"%3\" sheetId=\"1\" r:id=\"rId1\"/></sheets><definedNames>%4</definedNames>"
            "</workbook>")
            .arg(kMainNs, kRelNs, xmlEscaped(sheetName), definedNames)
            .toUtf8(),
        kTypeBase + QStringLiteral("sheet.main+xml"));
    OpcRelationships rels;
    rels.add(kRelBase + QStringLiteral("worksheet"), QStringLiteral("worksheets/sheet1.xml"));
    rels.add(kRelBase + QStringLiteral("styles"), QStringLiteral("styles.xml"));
    rels.add(kRelBase + QStringLiteral("sharedStrings"), QStringLiteral("sharedStrings.xml"));
    package.setRelationships(QStringLiteral("xl/workbook.xml"), rels);
    package.setPart(
        QStringLiteral("xl/worksheets/sheet1.xml"), sheet.xml(), kTypeBase + QStringLiteral("worksheet+xml"));
    package.setPart(QStringLiteral("xl/styles.xml"),
        (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n") + stylesXml()).toUtf8(),
        kTypeBase + QStringLiteral("styles+xml"));
    // Strings are written in list order, so position k matches the index k stored in the cells.
    // count and uniqueCount are both the number of distinct strings.
    QString items;
    for (const QString& s : shared)
        items += QStringLiteral("<si><t>%1</t></si>").arg(xmlEscaped(s));
    package.setPart(QStringLiteral("xl/sharedStrings.xml"),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                       "<sst xmlns=\"%1\" count=\"%2\" uniqueCount=\"%2\">%3</sst>")
            .arg(kMainNs)
            .arg(shared.size())
            .arg(items)
            .toUtf8(),
        kTypeBase + QStringLiteral("sharedStrings+xml"));
    // Cutting the last path segment gives the parent folder: ".../Exe/x.xlsx" becomes ".../Exe".
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    return package.save(path, error);
}

// &C centres the footer, and &P and &N stand for the page and the page count; each & is written as
// &amp; inside the XML.
const QString kPageFooter
    = QStringLiteral("<headerFooter><oddFooter>&amp;C第 &amp;P 頁，共 &amp;N 頁</oddFooter></headerFooter>");

/// The two-way specification table: the report writes A1, I4, A5, I5, A6, rows 10 on and the total row,
/// and adapts the five data rows (10 to 14) to its table by copying or deleting rows from row 11.
bool twoWaySpecTable(const QString& path, QString* error)
{
    QStringList shared;
    SheetBuilder s(shared);
    // Column A is 24 wide and B 14; columns C to P (3 to 16) are 6.5 each, two per cognitive level
    // plus the total pair O:P.
    s.column(1, 1, 24);
    s.column(2, 2, 14);
    s.column(3, 16, 6.5);
    s.merged(QStringLiteral("A1:P1"), QStringLiteral("○○學年度第○學期○年級○○科"), Title);
    s.height(1, 27);
    s.merged(QStringLiteral("A2:P2"), QStringLiteral("試題雙向細目表"), Subtitle);
    s.height(2, 22);
    s.merged(QStringLiteral("A4:H4"), QStringLiteral("一、命題教師："), Label);
    s.merged(QStringLiteral("I4:P4"), QStringLiteral("命題年級："), Label);
    s.merged(QStringLiteral("A5:H5"), QStringLiteral("二、命題科目："), Label);
    s.merged(QStringLiteral("I5:P5"), QStringLiteral("版本："), Label);
    s.merged(QStringLiteral("A6:P6"), QStringLiteral("三、考試範圍："), RangeText);
    s.height(6, 40);

    s.merged(QStringLiteral("A7:A9"), QStringLiteral("單元名稱"), Heading);
    s.merged(QStringLiteral("B7:B9"), QStringLiteral("題型"), Heading);
    s.merged(QStringLiteral("C7:N7"), QStringLiteral("認知層次"), Heading);
    s.merged(QStringLiteral("O7:P8"), QStringLiteral("合計"), Heading);
    const QStringList& levels = ReportWorkbooks::twoWayLevelHeadings();
    // Level i takes columns 3+2i and 4+2i, so the first level is C8:D8 and the sixth is M8:N8.
    // That exactly fills C7:N7.
    for (int i = 0; i < levels.size(); ++i) {
        const QString first = CellAddress::columnLetters(3 + 2 * i);
        const QString second = CellAddress::columnLetters(4 + 2 * i);
        s.merged(first + QStringLiteral("8:") + second + QStringLiteral("8"), levels[i], Heading);
    }
    // Odd columns (C, E, …, O) get "配分" and even columns (D, F, …, P) get "題數", so each pair,
    // including the total in O:P, reads score then count.
    for (int column = 3; column <= 16; ++column)
        s.cell(CellAddress::cell(9, column), column % 2 ? QStringLiteral("配分") : QStringLiteral("題數"), Heading);
    s.height(8, 20);

    // Five empty data rows, 10 to 14: the lesson-name column is left-aligned and wraps, and B to P
    // are boxed and centred.
    for (int row = 10; row <= 14; ++row) {
        s.box(QStringLiteral("A%1").arg(row), DataText);
        s.box(QStringLiteral("B%1:P%1").arg(row), DataCell);
        s.height(row, 18);
    }
    // Row 15 is the total row, with a double line above it across A to P.
    s.merged(QStringLiteral("A15:B15"), QStringLiteral("合計"), TotalCell);
    s.box(QStringLiteral("C15:P15"), TotalCell);
    s.height(15, 22);

    s.view(QStringLiteral(
        "<sheetView tabSelected=\"1\" workbookViewId=\"0\"><selection activeCell=\"A1\" sqref=\"A1\"/></sheetView>"));
    s.tail(QStringLiteral(
               "<printOptions horizontalCentered=\"1\"/>"
               "<pageMargins left=\"0.4\" right=\"0.4\" top=\"0.6\" bottom=\"0.6\" header=\"0.3\" footer=\"0.3\"/>"
               "<pageSetup paperSize=\"9\" orientation=\"landscape\" fitToWidth=\"1\" fitToHeight=\"0\"/>")
        // The note on the counts goes with every page, however long the table grows.
        + QStringLiteral(
            "<headerFooter><oddFooter>&amp;L&amp;9註：「題數」以題計分的題型為題目數，以答案計分的題型為答案數"
            "&amp;R&amp;9第 &amp;P 頁，共 &amp;N 頁</oddFooter></headerFooter>")
        // The report writes numbers as text: no warning triangles on them.
        + QStringLiteral("<ignoredErrors><ignoredError sqref=\"A1:P200\" numberStoredAsText=\"1\"/></ignoredErrors>"));
    // The print area is fixed at A1:P15, and rows 7 to 9 are repeated at the top of every printed
    // page.
    return writeWorkbook(path, QStringLiteral("雙向細目表"), s, shared,
        { { QStringLiteral("_xlnm.Print_Area"), QStringLiteral("雙向細目表!$A$1:$P$15") },
            { QStringLiteral("_xlnm.Print_Titles"), QStringLiteral("雙向細目表!$7:$9") } },
        error);
}

/// The item analysis table: headings in row 1 (the report writes them again), one question per row below,
/// each column formatted as a whole so that the rows the report adds look alike.
bool itemAnalysisTable(const QString& path, QString* error)
{
    QStringList shared;
    SheetBuilder s(shared);
    const QStringList& headings = ReportWorkbooks::itemAnalysisHeadings();
    // One width per heading. The assertion checks only this array's length, so
    // itemAnalysisHeadings must keep 13 entries in the same order.
    const double widths[] = { 6, 6, 10, 8, 10, 7, 7, 6, 16, 8, 10, 44, 10 };
    static_assert(std::size(widths) == 13);
    // Every column wraps: a long answer or competence indicator makes its row taller, never runs into the
    // next cell.
    for (int i = 0; i < headings.size(); ++i) {
        // Column index 11, the competence-indicator column (width 44), is left-aligned; every
        // other column is centred.
        s.column(i + 1, i + 1, widths[i], i == 11 ? ColumnText : Column);
        s.cell(CellAddress::cell(1, i + 1), headings[i], Heading);
    }
    s.height(1, 22);
    // Freezes row 1, so the headings stay in view while the question rows scroll from A2 down.
    s.view(QStringLiteral("<sheetView tabSelected=\"1\" workbookViewId=\"0\">"
                          "<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"
                          "<selection pane=\"bottomLeft\" activeCell=\"A2\" sqref=\"A2\"/></sheetView>"));
    // The questions' rows carry no borders of their own: the grid is printed over the filled rows.
    s.tail(QStringLiteral(
               "<printOptions gridLines=\"1\"/>"
               "<pageMargins left=\"0.4\" right=\"0.4\" top=\"0.6\" bottom=\"0.6\" header=\"0.3\" footer=\"0.3\"/>"
               "<pageSetup paperSize=\"9\" orientation=\"landscape\" fitToWidth=\"1\" fitToHeight=\"0\"/>")
        + kPageFooter
        + QStringLiteral("<ignoredErrors><ignoredError sqref=\"A1:M2000\" numberStoredAsText=\"1\"/></ignoredErrors>"));
    // Row 1 is repeated on every printed page.
    return writeWorkbook(path, QStringLiteral("試題分析表"), s, shared,
        { { QStringLiteral("_xlnm.Print_Titles"), QStringLiteral("試題分析表!$1:$1") } }, error);
}

} // namespace

namespace ReportWorkbooks {

const QStringList& twoWayLevelHeadings()
{
    // The names the paper's annotation gives the cognitive levels, in the order of the report's columns:
    // QUES_CATE 1 and 2, 3, 4, 5, any other code, 6.
    static const QStringList headings = { QStringLiteral("知識"), QStringLiteral("理解"), QStringLiteral("應用"),
        QStringLiteral("分析"), QStringLiteral("評鑑"), QStringLiteral("綜合") };
    return headings;
}

// The order matches the widths in itemAnalysisTable: entry k is column k+1, and entry 11 is the
// left-aligned, widest column.
const QStringList& itemAnalysisHeadings()
{
    static const QStringList headings = { QStringLiteral("年級"), QStringLiteral("學期"), QStringLiteral("出版商"),
        QStringLiteral("出版年"), QStringLiteral("主題"), QStringLiteral("單元"), QStringLiteral("題型"),
        QStringLiteral("題次"), QStringLiteral("答案"), QStringLiteral("難易度"), QStringLiteral("學習層次"),
        QStringLiteral("能力指標"), QStringLiteral("設計者") };
    return headings;
}

bool write(const QString& root, QString* error)
{
    // && stops at the first failure: the item analysis table is not written when the specification
    // table fails, and error holds that failure's message.
    return twoWaySpecTable(root + QStringLiteral("/Exe/雙向細目表.xlsx"), error)
        && itemAnalysisTable(root + QStringLiteral("/Exe/試題分析表.xlsx"), error);
}

} // namespace ReportWorkbooks
