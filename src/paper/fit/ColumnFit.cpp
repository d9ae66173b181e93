#include "paper/fit/ColumnFit.h"

#include "common/BoxText.h"
#include "common/NarrowTables.h"
#include "paper/PaperPreamble.h"
#include "platform/word/WordDocument.h"
#include "platform/word/WordEnums.h"
#include "platform/word/WordRange.h"
#include "platform/word/charts/ChartText.h"
#include "platform/word/drawing/WordPlacement.h"
#include "platform/word/drawing/WordShapes.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/format/WordTables.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/WordMeasures.h"
#include "platform/word/model/XmlElement.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace ColumnFit {

namespace {

/// What a table or picture may stand out of its room, points: widths written in whole twips for the same page.
constexpr double kTolerance = 1.0;
using NarrowTables::kCellMargins;
using WordMeasures::gridColumns;
using WordMeasures::twipsOf;
/// The most of the page's text across the lines a table row may be held to: LibreOffice places a row written as
/// high as the page's text (its borders and its cells' spacing added) on no page, nor anything after it in a paper of
/// two columns.
constexpr double kRowsOfThePage = 0.9;
/// In vertical text LibreOffice leaves a page of two columns blank where rows held to most of it follow one another:
/// rows held to less than half of it, kept whole, print, as the pieces of a long row do.
constexpr double kRowsOfTheVerticalPage = 0.45;
/// The least room a line takes across the lines, points: a line of the papers' text on their line grid. A row is
/// broken into rows whose text takes half the page's text across the lines at most.
constexpr double kParagraphRoom = 18;

/// The least a side of a drawing is narrowed to, points: a picture thousands of times wider than the page, narrowed
/// to it, would keep no height at all.
constexpr double kLeastSide = 1.0;

/// `side` (points) scaled by `factor`, never below kLeastSide where it was not already.
double scaledSide(double side, double factor) { return std::max(std::min(side, kLeastSide), side * factor); }

/// The text box `object` draws in line, or null: narrowed around text that keeps its size, a box needs the room its
/// text took, as much longer across the lines as it is shorter along them, or the text runs out of it.
template <typename Element> Element* textBoxOf(Element& object)
{
    Element* data = nullptr;
    if (Element* shape = object.child(u"wp:inline"))
        if (Element* graphic = shape->child(u"a:graphic"))
            data = graphic->child(u"a:graphicData");
    Element* box = data ? data->child(u"wps:wsp") : nullptr;
    return box && box->child(u"wps:txbx") ? box : nullptr;
}

bool drawsTextBox(const XmlElement& object) { return textBoxOf(object) != nullptr; }

/// The content of the text box `box` (wps:wsp), or null.
const XmlElement* boxContent(const XmlElement& box)
{
    const XmlElement* text = box.child(u"wps:txbx");
    return text ? text->child(u"w:txbxContent") : nullptr;
}

/// Narrows the insets at the ends of the text box `box`'s lines by `factor` where its lines shorten by it, in a page
/// whose lines run down it where `vertical`: lIns and rIns where the box's text runs across it, tIns and bIns where it
/// runs down. None narrows below the inset a box has either side where it gives none. A title bar keeps its text well
/// in from its ends, by a room that narrowed with the bar, or its text has none left. Whether it narrowed any.
bool narrowLineEnds(XmlElement& box, double factor, bool vertical)
{
    XmlElement* body = box.child(u"wps:bodyPr");
    const bool across = BoxText::runsAcross(box);
    if (!body || factor >= 1 || across == vertical)
        return false;
    bool narrowed = false;
    for (const QString& side : across ? QStringList { QStringLiteral("lIns"), QStringLiteral("rIns") }
                                      : QStringList { QStringLiteral("tIns"), QStringLiteral("bIns") }) {
        const qint64 written = WordMeasures::emu(body->attribute(side)).value_or(0);
        const qint64 inset = std::max(std::min(written, BoxText::kSideInset), qint64(std::llround(written * factor)));
        if (inset < written) {
            body->setAttribute(side, QString::number(inset));
            narrowed = true;
        }
    }
    return narrowed;
}

bool holdsTable(const XmlElement& box)
{
    const XmlElement* content = boxContent(box);
    return content && std::any_of(content->children.begin(), content->children.end(), [](const XmlElement& e) {
        return e.name == u"w:tbl";
    });
}

/// How deep the text of a box holding tables stands across its lines, its insets with it, once its lines are `along`
/// points long: a paragraph takes the lines its text needs, a table row those of its fullest cell, the table narrowed
/// to the box's room. A table's rows keep their lines where their cells' text still fits them, as prose does not.
double depthOfTables(const XmlElement& box, const BoxText& text, double along)
{
    const XmlElement* content = boxContent(box);
    if (!content)
        return 0;
    const double room = along - text.insetsAlong;
    double depth = 0;
    for (const XmlElement& block : content->children) {
        if (block.name == u"w:p") {
            depth += text.depthIn(block.innerText(), room);
            continue;
        }
        if (block.name != u"w:tbl")
            continue;
        const std::vector<int> columns = WordMeasures::gridWidths(block);
        double width = 0;
        for (int column : columns)
            width += column / 20.0;
        const double narrowed = width > room && width > 0 ? room / width : 1;
        for (const XmlElement& tr : block.children) {
            if (tr.name != u"w:tr")
                continue;
            // A row is as deep as its fullest cell, and as its height says at least.
            const XmlElement* trPr = tr.child(u"w:trPr");
            const XmlElement* height = trPr ? trPr->child(u"w:trHeight") : nullptr;
            double row = height ? twipsOf(height, u"w:val") / 20.0 : 0;
            WordMeasures::forEachGridCell(tr, columns, [&](const XmlElement& tc, int twips) {
                double cellDepth = 0;
                for (const XmlElement& paragraph : tc.children)
                    if (paragraph.name == u"w:p")
                        cellDepth += text.depthIn(paragraph.innerText(), twips / 20.0 * narrowed - kCellMargins);
                row = std::max(row, cellDepth);
            });
            depth += row;
        }
    }
    return depth + text.insetsAcross;
}

/// The factors a drawing's width and height are scaled by to scale its length along the lines by `factor`. A text box
/// grows across the lines as it narrows, keeping its text's room; where that would take it past `depth` points, the
/// page's text across the lines (a box written far longer than its text, as long as Word's largest), it takes what its
/// text needs within the page. In vertical text a box whose own lines run across the page keeps the height of the
/// lines its text takes in its new width, one at least: LibreOffice draws a box its text overflows empty.
std::pair<double, double> scaleFactors(const XmlElement& drawing, double factor, bool vertical, double depth)
{
    const XmlElement* box = textBoxOf(drawing);
    if (!box)
        return { factor, factor };
    const XmlElement* extent = drawing.child(u"wp:inline")->child(u"wp:extent");
    const auto size = [extent](QStringView attribute) {
        return extent ? WordMeasures::emu(extent->attribute(attribute)).value_or(0) / 12700.0 : 0;
    };
    const double width = size(u"cx");
    const double height = size(u"cy");
    const bool acrossThePage = BoxText::runsAcross(*box);
    XmlElement narrowed = *box;
    narrowLineEnds(narrowed, factor, vertical);
    const BoxText text(narrowed);
    const double across = vertical ? width : height;
    double grow = 1 / factor;
    // A box holding a table whose lines run along the page's grows by what its narrowed content needs: its table's
    // rows take no more lines where their cells' text still fits.
    if (holdsTable(*box) && acrossThePage != vertical && across > 0)
        grow = std::max(1.0, depthOfTables(*box, text, (vertical ? height : width) * factor) / across);
    if (depth > 0 && across > 0 && across * grow > depth) {
        // One whose text runs down a vertical page takes the lines its text takes along its new length: as wide as
        // the page's text, LibreOffice prints it off the page in two columns, and drops what follows it.
        const double needs = acrossThePage ? (vertical ? text.length + text.insetsAlong : text.heightIn(width * factor))
            : vertical                     ? text.widthDown(height * factor)
                                           : depth;
        // A box within the page keeps at least the room it had.
        grow = std::min(depth, std::max(needs, across <= depth ? across : 0.0)) / across;
    }
    if (!vertical)
        return { factor, grow };
    double down = factor;
    if (acrossThePage && height > 0)
        down = std::max(factor, std::min(1.0, text.heightIn(width * grow) / height));
    return { grow, down };
}

/// The page's text across its lines, points: its height in horizontal text, its width in vertical text.
double textDepth(WordRange at)
{
    WordPageSetup page = at.PageSetup();
    return at.Orientation() == wdTextOrientationVerticalFarEast
        ? page.PageWidth() - page.LeftMargin() - page.RightMargin()
        : page.PageHeight() - page.TopMargin() - page.BottomMargin();
}

bool fitBoxTables(XmlElement& drawing, double depth);

void scale(WordInlineShape& shape, double factor, bool vertical)
{
    const WordRange at = shape.Range();
    const Atom& atom = at.model().atom(at.Start());
    const auto [across, down]
        = atom.xml ? scaleFactors(*atom.xml, factor, vertical, textDepth(at)) : std::pair { factor, factor };
    const double width = shape.Width();
    const double height = shape.Height();
    // A chart's text narrows with it, or its title, legend and labels take the room of its plot.
    if (atom.xml)
        ChartText::scale(at.model(), *atom.xml, std::min(across, down));
    // A line has a length and no breadth: no breadth to scale.
    if (width > 0)
        shape.Width(scaledSide(width, across));
    if (height > 0)
        shape.Height(scaledSide(height, down));
    // A text box's insets at the ends of its lines and its tables narrow with it.
    const WordRange drawn = shape.Range();
    DocModel& model = drawn.model();
    const Atom& box = model.atom(drawn.Start());
    if (!box.xml || !drawsTextBox(*box.xml))
        return;
    XmlElement xml = *box.xml;
    const bool narrowed = narrowLineEnds(*textBoxOf(xml), factor, vertical);
    if (!fitBoxTables(xml, textDepth(drawn)) && !narrowed)
        return;
    Atom fitted = box;
    fitted.xml = std::make_shared<const XmlElement>(std::move(xml));
    WordSpans::replace(model, drawn.Start(), drawn.Start() + 1, { std::move(fitted) });
}

/// Gives a table its own width in points: one in percent would stand for the whole column.
void setWidthInPoints(WordTable& table, double points)
{
    table.PreferredWidthType(3);
    table.PreferredWidth(points);
}

/// Whether a row of the table is written `property` (a w:trPr child) of its own.
bool writesRowProperty(const DocModel& model, const TableLayout& table, QStringView property)
{
    return std::any_of(table.rows.begin(), table.rows.end(), [&model, property](const TableLayout::Row& row) {
        return Props::get(model.atom(row.rowEnd).row->trPr, property) != nullptr;
    });
}

/// Narrows `table` to `room` points: its columns in proportion, but each keeping the room its cells' text needs where
/// the others can give it up (NarrowTables::narrowedColumns): a column narrower than its cells' margins, as a form's
/// column of colons narrowed with a cover's table, prints none of its text.
void narrowColumns(DocModel& model, WordTable& table, double room)
{
    const TableLayout layout = table.layout();
    std::vector<double> widths;
    for (const XmlElement& col : model.atom(layout.rows.front().rowEnd).row->table->tblGrid.children)
        if (col.name == u"w:gridCol")
            widths.push_back(twipsOf(&col) / 20.0);
    const double factor = room / table.Width();
    const std::vector<double> narrowed = NarrowTables::narrowedColumns(widths, NarrowTables::leastColumns(model, layout), room);
    bool held = false;
    for (size_t c = 0; c < widths.size(); ++c)
        held = held || std::abs(narrowed[c] - widths[c] * factor) > kTolerance;
    if (held)
        table.ColumnWidths(narrowed);
    else
        table.Width(room);
}

void fitTables(WordDocument& document)
{
    const std::vector<std::pair<int, double>> cells = NarrowTables::cellWidths(document.model());
    const auto givesNoWidths = [&cells](const TableLayout& table) {
        for (const TableLayout::Row& row : table.rows)
            for (int cellEnd : row.cellEnds) {
                const auto cell = std::lower_bound(cells.begin(), cells.end(), cellEnd,
                    [](const std::pair<int, double>& c, int pos) { return c.first < pos; });
                if (cell != cells.end() && cell->first == cellEnd && cell->second > 0)
                    return false;
            }
        return true;
    };
    WordTables tables = document.Tables();
    int tableCount = tables.Count();
    // The section of the tables in hand, told once for all of them: finding a section's end reads on to it.
    int sectionEnd = -1;
    bool vertical = false;
    double depth = 0;
    for (int i = 1; i <= tableCount; ++i) {
        WordTable table = tables.Item(i);
        table.completeGrid();
        TableLayout layout = table.layout();
        if (layout.start > sectionEnd) {
            const std::vector<int> marks = document.model().sectionMarks(layout.start, layout.start);
            sectionEnd = marks.empty() ? document.model().size() : marks.front();
            const WordRange section = document.Range(sectionEnd, sectionEnd);
            vertical = section.Orientation() == wdTextOrientationVerticalFarEast;
            depth = textDepth(section);
        }
        if (vertical
            && table.breakLongRows(depth / 2, kParagraphRoom,
                document.Range(layout.start, layout.end).PageSetup().TextColumns().Width())) {
            // Its pieces stand as tables of their own, each fitted in its turn.
            tableCount = tables.Count();
            table = tables.Item(i);
            layout = table.layout();
        }
        WordRange span = document.Range(layout.start, layout.end);
        if (writesRowProperty(document.model(), layout, u"w:trHeight"))
            table.limitRowHeights(depth * (vertical ? kRowsOfTheVerticalPage : kRowsOfThePage), vertical);
        // LibreOffice sets a vertical table's lines on the page's line grid, as the questions' own lines are not,
        // and then leaves rows, and what follows them, off the pages of a paper of two columns.
        if (vertical)
            span.ParagraphFormat().DisableLineHeightGrid(true);
        // A vertical table that repeats its header rows and starts in a page's second column prints its header and
        // first row there and leaves the next page, and all after it, empty in LibreOffice: in a paper of two
        // columns its header prints once, at its head. Where it starts depends on the faces its text is set in.
        if (vertical && span.PageSetup().TextColumns().Count() > 1
            && writesRowProperty(document.model(), layout, u"w:tblHeader"))
            WordRows(document, layout.start, layout.end).HeadingFormat(false);
        const double column = span.PageSetup().TextColumns().Width();
        const double grid = table.Width();
        // A width in percent counts of the whole column, wherever the table stands in it: beside an indent it runs
        // past the column by the indent.
        const int preferredType = table.PreferredWidthType();
        const double preferred = preferredType == 2 ? column * table.PreferredWidth() / 100
            : preferredType == 3                    ? table.PreferredWidth()
                                                    : 0;
        const double width = std::max(grid, preferred);
        // A table pulled into the margin would stand over the next column or off the page; one indented past half
        // its column and too wide for what is left comes back to the half, or as far as it needs.
        const double indent = table.LeftIndent();
        double fitted = std::max(0.0, indent);
        if (fitted > column / 2 && fitted + width > column + kTolerance)
            fitted = std::max(column / 2, column - width);
        if (fitted != indent)
            table.LeftIndent(fitted);
        const double room = column - fitted;
        // LibreOffice counts a width in percent of a vertical page against more than its lines' length: the table
        // runs past the column, or off the page's foot, and its last columns do not print. The width Word gives it,
        // in points, prints.
        if (vertical && preferredType == 2 && room > 0)
            setWidthInPoints(table, std::min(preferred, room));
        // LibreOffice lays a table out across vertical lines by its grid: one whose grid and cells give no widths
        // prints its first column alone. Its room shared among its columns, it prints whole, in Word too.
        if (grid <= 0 && vertical && givesNoWidths(layout)) {
            if (room > 0)
                table.shareWidth(room);
            if (room > 0 && preferred > room + kTolerance)
                setWidthInPoints(table, room);
            continue;
        }
        if (room <= 0 || width <= room + kTolerance)
            continue;
        const double factor = room / width;
        // Each picture is taken before any changes: a changed picture at the table's first position is written
        // anew there, which leaves it out of the table's span.
        WordInlineShapes shapes = span.InlineShapes();
        std::vector<WordInlineShape> pictures;
        for (int k = 1, count = shapes.Count(); k <= count; ++k)
            pictures.push_back(shapes.Item(k));
        for (WordInlineShape& picture : pictures)
            scale(picture, factor, vertical);
        if (grid > room)
            narrowColumns(document.model(), table, room);
        if (preferred > room + kTolerance)
            setWidthInPoints(table, room);
        // Narrower cells take more lines for the same text: a row held to its written height would cut them off.
        table.letRowsGrow();
    }
}

/// Scales a drawing kept as XML: its extent and the frame of the shape it holds, as WordInlineShape does.
void scaleDrawing(XmlElement& drawing, double factor, bool vertical, double depth)
{
    const auto [across, down] = scaleFactors(drawing, factor, vertical, depth);
    const auto scaled = [across, down](XmlElement* extent) {
        if (!extent)
            return;
        const auto size = [extent](QStringView attribute) {
            return double(WordMeasures::emu(extent->attribute(attribute)).value_or(0));
        };
        const auto scaledEmu = [&](QStringView attribute, double factor) {
            return QString::number(WordMeasures::boundedEmu(scaledSide(size(attribute) / 12700, factor) * 12700));
        };
        extent->setAttribute(QStringLiteral("cx"), scaledEmu(u"cx", across));
        extent->setAttribute(QStringLiteral("cy"), scaledEmu(u"cy", down));
    };
    XmlElement* shape = drawing.child(u"wp:inline");
    scaled(shape->child(u"wp:extent"));
    XmlElement* graphic = shape->child(u"a:graphic");
    XmlElement* data = graphic ? graphic->child(u"a:graphicData") : nullptr;
    if (!data)
        return;
    for (XmlElement& content : data->children) {
        if (content.isText())
            continue;
        for (const char16_t* properties : { u"pic:spPr", u"wps:spPr", u"wpg:grpSpPr" }) {
            XmlElement* props = content.child(QStringView(properties));
            XmlElement* frame = props ? props->child(u"a:xfrm") : nullptr;
            scaled(frame ? frame->child(u"a:ext") : nullptr);
        }
        break;
    }
    fitBoxTables(drawing, depth);
}

/// The factor that brings an inline drawing within `room` points along its lines (its height in vertical text),
/// 1 when it fits.
double fittingFactor(const XmlElement& drawing, double room, bool vertical)
{
    const XmlElement* extent = drawing.child(u"wp:inline")->child(u"wp:extent");
    const double along
        = extent ? WordMeasures::emu(extent->attribute(vertical ? u"cy" : u"cx")).value_or(0) / 12700.0 : 0;
    return room > 0 && along > room + kTolerance ? room / along : 1;
}

/// An inline drawing's size across its lines (its width in vertical text), points.
double acrossTheLines(const XmlElement& drawing, bool vertical)
{
    const XmlElement* extent = drawing.child(u"wp:inline")->child(u"wp:extent");
    return extent ? WordMeasures::emu(extent->attribute(vertical ? u"cx" : u"cy")).value_or(0) / 12700.0 : 0;
}

bool isInlineDrawing(const XmlElement& e) { return e.name == u"w:drawing" && e.child(u"wp:inline"); }

/// Gives a table kept whole as XML that is written without a grid, or with an empty one, the grid its rows span: as
/// many columns as its widest row, each as wide as a cell of one column in points says it is, a cell of several
/// columns sharing its width among those no other cell measures, the rest sharing what is left of `room` (points).
/// LibreOffice lays such a table out, in a cell of a vertical page, over the whole paper, every line printed over
/// the others; Word makes the grid up from the same widths. Returns whether it gave one.
bool giveGrid(XmlElement& tbl, double room)
{
    const XmlElement* written = tbl.child(u"w:tblGrid");
    if (written && std::any_of(written->children.begin(), written->children.end(), [](const XmlElement& col) {
            return col.name == u"w:gridCol";
        }))
        return false;
    const auto cellsOf = [](const XmlElement& tr, const auto& visit) {
        const XmlElement* trPr = tr.child(u"w:trPr");
        size_t column = gridColumns(trPr ? trPr->child(u"w:gridBefore") : nullptr, 0);
        for (const XmlElement& tc : tr.children) {
            if (tc.name != u"w:tc")
                continue;
            const XmlElement* tcPr = tc.child(u"w:tcPr");
            const size_t span = gridColumns(tcPr ? tcPr->child(u"w:gridSpan") : nullptr, 1);
            visit(column, span, tcPr ? tcPr->child(u"w:tcW") : nullptr);
            column += span;
        }
        return column + gridColumns(trPr ? trPr->child(u"w:gridAfter") : nullptr, 0);
    };
    size_t columns = 0;
    for (const XmlElement& tr : tbl.children)
        if (tr.name == u"w:tr")
            columns = std::max(columns, cellsOf(tr, [](size_t, size_t, const XmlElement*) {}));
    columns = std::min(columns, size_t(WordMeasures::kMostColumns));
    if (columns == 0)
        return false;
    // Cells of one column first, then those of several share what their width leaves.
    std::vector<int> widths(columns, 0);
    for (const size_t most : { size_t(1), size_t(WordMeasures::kMostColumns) }) {
        for (const XmlElement& tr : tbl.children) {
            if (tr.name != u"w:tr")
                continue;
            cellsOf(tr, [&](size_t column, size_t span, const XmlElement* width) {
                if (span > most || column + span > columns || !width
                    || width->attribute(u"w:type", QStringLiteral("dxa")) != u"dxa" || twipsOf(width) <= 0)
                    return;
                qint64 rest = twipsOf(width);
                size_t open = 0;
                for (size_t c = column; c < column + span; ++c) {
                    if (widths[c] > 0)
                        rest -= widths[c];
                    else
                        ++open;
                }
                for (size_t c = column; c < column + span && open > 0 && rest > 0; ++c)
                    if (widths[c] == 0)
                        widths[c] = int(rest / qint64(open));
            });
        }
    }
    qint64 measured = 0;
    for (const int twips : widths)
        measured += twips;
    const auto unmeasured = size_t(std::count(widths.begin(), widths.end(), 0));
    if (unmeasured > 0) {
        // What the measured columns leave of the room; without room, as wide as they are on average, or an inch.
        const qint64 left = qint64(WordUnits::pointsToTwips(std::max(0.0, room))) - measured;
        const qint64 share = left > 0 ? left / qint64(unmeasured)
            : measured > 0            ? measured / qint64(columns - unmeasured)
                                      : 1440;
        for (int& twips : widths)
            if (twips == 0)
                twips = int(std::max<qint64>(1, share));
    }
    XmlElement grid(QStringLiteral("w:tblGrid"));
    for (const int twips : widths) {
        XmlElement col(QStringLiteral("w:gridCol"));
        col.setAttribute(QStringLiteral("w:w"), QString::number(twips));
        grid.children.push_back(std::move(col));
    }
    if (XmlElement* empty = tbl.child(u"w:tblGrid")) {
        *empty = std::move(grid);
        return true;
    }
    const auto properties = std::find_if(
        tbl.children.begin(), tbl.children.end(), [](const XmlElement& e) { return e.name == u"w:tblPr"; });
    tbl.children.insert(
        properties == tbl.children.end() ? tbl.children.begin() : std::next(properties), std::move(grid));
    return true;
}

/// Fits a table kept whole in a cell (a nested table) to the `room` its cell leaves it: given a grid where it has
/// none (giveGrid), narrowed as the tables of the story are, its rows of an exact height let grow, in vertical text
/// its width in percent written in points, then each picture and table in its cells fitted to their own cell.
/// Returns whether anything changed.
bool fitNestedTable(XmlElement& tbl, double room, bool vertical, double depth)
{
    bool changed = giveGrid(tbl, room);
    XmlElement* grid = tbl.child(u"w:tblGrid");
    if (!grid)
        return false;
    qint64 total = 0;
    for (const XmlElement& col : grid->children)
        if (col.name == u"w:gridCol")
            total += twipsOf(&col);
    const double width = total / 20.0;
    if (room > 0 && width > room + kTolerance) {
        const double factor = room / width;
        const auto scaled = [factor](XmlElement* measure) {
            if (measure && measure->attribute(u"w:type", QStringLiteral("dxa")) == u"dxa")
                measure->setAttribute(QStringLiteral("w:w"), QString::number(qRound(twipsOf(measure) * factor)));
        };
        for (XmlElement& col : grid->children)
            if (col.name == u"w:gridCol")
                scaled(&col);
        if (XmlElement* tblPr = tbl.child(u"w:tblPr"))
            scaled(tblPr->child(u"w:tblW"));
        for (XmlElement& tr : tbl.children) {
            if (tr.name != u"w:tr")
                continue;
            if (XmlElement* trPr = tr.child(u"w:trPr")) {
                scaled(trPr->child(u"w:wBefore"));
                scaled(trPr->child(u"w:wAfter"));
                if (XmlElement* height = trPr->child(u"w:trHeight");
                    height && height->attribute(u"w:hRule") == u"exact")
                    height->setAttribute(QStringLiteral("w:hRule"), QStringLiteral("atLeast"));
            }
            for (XmlElement& tc : tr.children)
                if (XmlElement* tcPr = tc.name == u"w:tc" ? tc.child(u"w:tcPr") : nullptr)
                    scaled(tcPr->child(u"w:tcW"));
        }
        changed = true;
    }
    // As a table of the story: LibreOffice counts a width in percent of a vertical page against more than its cell, and
    // the table's last columns print over the questions after it, or not at all. The width Word gives it, in points,
    // prints.
    XmlElement* tblPr = tbl.child(u"w:tblPr");
    if (XmlElement* preferred = tblPr ? tblPr->child(u"w:tblW") : nullptr;
        vertical && room > 0 && preferred && preferred->attribute(u"w:type") == u"pct") {
        if (const double percent = WordMeasures::percent(preferred->attribute(u"w:w")); percent > 0) {
            preferred->setAttribute(
                QStringLiteral("w:w"), QString::number(WordUnits::pointsToTwips(std::min(room, room * percent / 100))));
            preferred->setAttribute(QStringLiteral("w:type"), QStringLiteral("dxa"));
            changed = true;
        }
    }
    const std::vector<int> columns = WordMeasures::gridWidths(tbl);
    for (XmlElement& tr : tbl.children) {
        if (tr.name != u"w:tr")
            continue;
        WordMeasures::forEachGridCell(tr, columns, [&](XmlElement& tc, int twips) {
            const double cellRoom = twips / 20.0 - kCellMargins;
            for (XmlElement& content : tc.children) {
                if (content.name == u"w:tbl") {
                    changed |= fitNestedTable(content, cellRoom, vertical, depth);
                } else if (content.name == u"w:p") {
                    content.forEach([&](XmlElement& e) {
                        if (!isInlineDrawing(e))
                            return;
                        if (const double factor = fittingFactor(e, cellRoom, vertical); factor < 1) {
                            scaleDrawing(e, factor, vertical, depth);
                            changed = true;
                        }
                    });
                }
            }
        });
    }
    return changed;
}

/// Fits each table a text box drawn in line holds to the room its frame leaves along the box's own lines (its length
/// less its insets), as a nested table is fitted to its cell: LibreOffice prints nothing of a table past its box's
/// edge. Returns whether any changed.
bool fitBoxTables(XmlElement& drawing, double depth)
{
    const XmlElement* box = textBoxOf(drawing);
    if (!box || !holdsTable(*box))
        return false;
    const bool verticalText = !BoxText::runsAcross(*box);
    const XmlElement* extent = drawing.child(u"wp:inline")->child(u"wp:extent");
    const double along
        = extent ? WordMeasures::emu(extent->attribute(verticalText ? u"cy" : u"cx")).value_or(0) / 12700.0 : 0;
    const double room = along - BoxText(*box).insetsAlong;
    // The box's content found again in the drawing, to change it.
    XmlElement* content = drawing.child(u"wp:inline")->child(u"a:graphic");
    for (const char16_t* step : { u"a:graphicData", u"wps:wsp", u"wps:txbx", u"w:txbxContent" })
        content = content ? content->child(QStringView(step)) : nullptr;
    bool changed = false;
    if (content)
        for (XmlElement& block : content->children)
            if (block.name == u"w:tbl")
                changed = fitNestedTable(block, room, verticalText, depth) || changed;
    return changed;
}

/// The room for text of the story's table cell that holds position `pos`, points, from the cells' widths (`cells`,
/// by their ends, as NarrowTables::cellWidths gives them); 0 outside a table.
double roomInCell(const DocModel& model, const std::vector<std::pair<int, double>>& cells, int pos)
{
    const auto cell = std::lower_bound(
        cells.begin(), cells.end(), pos, [](const std::pair<int, double>& c, int at) { return c.first < at; });
    return cell != cells.end() && model.cellEnd(pos) == cell->first ? cell->second - kCellMargins : 0;
}

/// Fits what stands in the story's table cells to its own cell: inline pictures wider than the cell's text, nested
/// tables (kept whole as XML) with what they hold, and in horizontal text the VML shapes set in line, as beside the
/// text (a text box of a page-wide document in a cell runs over the column rule into the next column's text).
void fitCellContents(WordDocument& document)
{
    DocModel& model = document.model();
    const std::vector<std::pair<int, double>> cells = NarrowTables::cellWidths(model);
    for (const auto& [pos, width] : WordPlacement::inLineVmlWidths(document.Range(0, model.size()))) {
        const double room = roomInCell(model, cells, pos);
        if (room > 0 && width > room + kTolerance
            && document.Range(pos, pos).Orientation() != wdTextOrientationVerticalFarEast)
            WordPlacement::narrowVml(document, pos, room);
    }
    auto cell = cells.begin();
    for (int p = 0; p < model.size() && cell != cells.end(); ++p) {
        const Atom& atom = model.atom(p);
        const bool picture = atom.kind == AtomKind::Object && atom.xml && isInlineDrawing(*atom.xml);
        if (!picture && !(atom.kind == AtomKind::Block && atom.xml && atom.xml->name == u"w:tbl"))
            continue;
        cell = std::lower_bound(
            cell, cells.end(), p, [](const std::pair<int, double>& c, int pos) { return c.first < pos; });
        if (cell == cells.end() || model.cellEnd(p) != cell->first)
            continue;
        const double room = cell->second - kCellMargins;
        const bool vertical = document.Range(p, p).Orientation() == wdTextOrientationVerticalFarEast;
        const double depth = textDepth(document.Range(p, p));
        XmlElement xml = *atom.xml;
        if (picture) {
            // As beside the text (fitPictures): within the page's depth across the lines too, a text box by its text.
            double factor = fittingFactor(xml, room, vertical);
            const double across = acrossTheLines(xml, vertical);
            const bool box = drawsTextBox(xml);
            if (!box && depth > 0 && across * factor > depth + kTolerance)
                factor = depth / across;
            if (factor >= 1 && !(box && depth > 0 && across > depth + kTolerance))
                continue;
            scaleDrawing(xml, factor, vertical, depth);
        } else if (!fitNestedTable(xml, room, vertical, depth)) {
            continue;
        }
        Atom fitted = atom;
        fitted.xml = std::make_shared<const XmlElement>(std::move(xml));
        WordSpans::replace(model, p, p + 1, { std::move(fitted) });
        document.markDirty();
    }
}

/// `pPr` with the tab stops past `edge` (points from where its room starts, as tab stops are measured) brought to it,
/// its own and those its style sets (`inherited`, which it clears and sets again at the edge), or nullopt where none
/// stands past it. A question written for a full page sets a table of contents' right tab at that page's margin, in
/// its style or its own: Word sets a tab stop past the right indent at the indent, where LibreOffice carries the text
/// after it, and its leader dots, over the column rule into the next column's text or off the page. The stops come a
/// point inside the edge: LibreOffice reckons a column's width in whole twips, a twip short of ours at times, and
/// carries the text after a left stop past its edge on over it, where at the edge it starts the next line.
std::optional<XmlElement> tabsWithin(const XmlElement& pPr, const std::vector<XmlElement>& inherited, double edge)
{
    const int last = WordUnits::pointsToTwips(edge - kTolerance);
    if (last <= 0)
        return std::nullopt;
    XmlElement fitted = pPr;
    bool moved = false;
    XmlElement* own = fitted.child(u"w:tabs");
    const auto setsOwn = [own](int pos) {
        return own && std::any_of(own->children.begin(), own->children.end(), [pos](const XmlElement& tab) {
            return tab.name == u"w:tab" && twipsOf(&tab, u"w:pos") == pos;
        });
    };
    std::vector<XmlElement> added;
    for (const XmlElement& stop : inherited) {
        const int pos = twipsOf(&stop, u"w:pos");
        // A stop of its own at the same place, set or cleared, stands instead of the style's.
        if (pos <= last || setsOwn(pos))
            continue;
        XmlElement clear(QStringLiteral("w:tab"));
        clear.setAttribute(QStringLiteral("w:val"), QStringLiteral("clear"));
        clear.setAttribute(QStringLiteral("w:pos"), QString::number(pos));
        added.push_back(std::move(clear));
        XmlElement atEdge = stop;
        atEdge.setAttribute(QStringLiteral("w:pos"), QString::number(last));
        added.push_back(std::move(atEdge));
    }
    if (own)
        for (XmlElement& tab : own->children)
            if (tab.name == u"w:tab" && tab.attribute(u"w:val") != u"clear" && twipsOf(&tab, u"w:pos") > last) {
                tab.setAttribute(QStringLiteral("w:pos"), QString::number(last));
                moved = true;
            }
    if (!added.empty()) {
        if (!own)
            Props::set(fitted, XmlElement(QStringLiteral("w:tabs")));
        XmlElement* tabs = fitted.child(u"w:tabs");
        tabs->children.insert(tabs->children.end(), added.begin(), added.end());
        moved = true;
    }
    return moved ? std::optional<XmlElement>(std::move(fitted)) : std::nullopt;
}

/// Brings every paragraph's indents within its room (its text column, or in a table its cell), none below zero, so
/// that each of its lines keeps at least half that room for text: a deep indent in a narrow column would leave a
/// letter a line. The
/// right indent gives way first, then the first line's own indent, then the left indent, whose hanging first line
/// keeps its place as far as it can: the question's indent before the paragraph's own stays where there is room. The
/// tab stops past its right indent, its own and its style's, come to it (tabsWithin).
void fitIndents(WordDocument& document)
{
    DocModel& model = document.model();
    const std::vector<std::pair<int, double>> cells = NarrowTables::cellWidths(model);
    auto cell = cells.begin();
    int sectionEnd = -1;
    double column = 0;
    for (int p = 0; p < model.size(); ++p) {
        const Atom& atom = model.atom(p);
        if (!atom.isMark() || Props::get(atom.mark->pPr, u"w:framePr"))
            continue;
        if (p > sectionEnd) {
            sectionEnd = p;
            while (sectionEnd < model.storyEnd()
                && !(model.atom(sectionEnd).kind == AtomKind::ParagraphEnd && model.atom(sectionEnd).mark->sectPr))
                ++sectionEnd;
            column = WordPageSetup(document, { sectionEnd }).TextColumns().Width();
        }
        double room = column;
        if (atom.kind == AtomKind::CellEnd || atom.mark->inCell) {
            cell = std::lower_bound(
                cell, cells.end(), p, [](const std::pair<int, double>& c, int pos) { return c.first < pos; });
            if (cell != cells.end() && cell->second > kCellMargins)
                room = cell->second - kCellMargins;
        }
        const WordParagraphFormat::Indents indents = WordParagraphFormat(document, p, p).indents();
        // Indents below zero carry lines into the margin, over the next column or out of their cell: every line
        // starts and ends within its room.
        double left = std::max(0.0, indents.left);
        double firstLine = std::max(indents.firstLine, -left);
        double right = std::max(0.0, indents.right);
        double excess = left + std::max(0.0, firstLine) + right - room / 2;
        if (room > 0 && excess > kTolerance) {
            const double rightCut = std::min(right, excess);
            right -= rightCut;
            excess -= rightCut;
            if (firstLine > 0) {
                const double cut = std::min(firstLine, excess);
                firstLine -= cut;
                excess -= cut;
            }
            if (excess > 0) {
                left -= excess;
                firstLine = std::min(0.0, firstLine + excess);
            }
        }
        const std::vector<XmlElement> styleTabs = WordParagraphFormat(document, p, p).styleTabStops();
        if (std::optional<XmlElement> tabs
            = room > 0 ? tabsWithin(atom.mark->pPr, styleTabs, room - right) : std::nullopt) {
            auto mark = std::make_shared<MarkInfo>(*atom.mark);
            mark->pPr = std::move(*tabs);
            model.setMark(p, std::move(mark));
            document.markDirty();
        }
        if (left == indents.left && firstLine == indents.firstLine && right == indents.right)
            continue;
        WordParagraphFormat format(document, p, p);
        if (right != indents.right)
            format.RightIndent(right);
        if (left != indents.left)
            format.LeftIndent(left);
        if (firstLine != indents.firstLine)
            format.FirstLineIndent(firstLine);
    }
}

void fitPictures(WordDocument& document)
{
    WordInlineShapes shapes = document.InlineShapes();
    std::vector<WordInlineShape> pictures;
    for (int i = 1, count = shapes.Count(); i <= count; ++i)
        pictures.push_back(shapes.Item(i));
    for (WordInlineShape& picture : pictures) {
        WordRange at = picture.Range();
        if (at.Information(wdWithInTable))
            continue;
        WordParagraphFormat format = at.ParagraphFormat();
        WordPageSetup page = at.PageSetup();
        const bool vertical = at.Orientation() == wdTextOrientationVerticalFarEast;
        const double room = page.TextColumns().Width() - format.LeftIndent() - format.RightIndent()
            - std::max(0.0, format.FirstLineIndent());
        const double depth = textDepth(at);
        const double along = vertical ? picture.Height() : picture.Width();
        const double across = vertical ? picture.Width() : picture.Height();
        double factor = 1;
        if (room > 0 && along > room + kTolerance)
            factor = room / along;
        // A text box keeps its length along the lines and is cut to the page's depth across them (scaleFactors).
        const Atom& atom = at.model().atom(at.Start());
        const bool box = atom.xml && drawsTextBox(*atom.xml);
        if (!box && depth > 0 && across * factor > depth + kTolerance)
            factor = depth / across;
        if (factor < 1 || (box && depth > 0 && across > depth + kTolerance))
            scale(picture, factor, vertical);
    }
}

} // namespace

double columnWidth(const QString& paperSize, const QString& layoutCode)
{
    // Horizontal papers are upright and vertical ones lie on their side: either way the lines run along the
    // sheet's short side, within the margins PaperPreamble::SetUpPaperPage sets (42.5 points each) and, in two
    // columns, beside the space Word leaves between them (425 twips).
    const std::optional<PaperPreamble::SheetSize> sheet = PaperPreamble::sheetSize(paperSize);
    const double text = (sheet ? sheet->shortSide : PaperPreamble::sheetSize(QStringLiteral("A4"))->shortSide) - 85;
    return PaperPreamble::isTwoColumn(layoutCode) ? (text - WordUnits::twipsToPoints(425)) / 2 : text;
}

void fitToColumns(WordDocument& document)
{
    fitTables(document);
    fitCellContents(document);
    fitIndents(document);
    fitPictures(document);
}

} // namespace ColumnFit
