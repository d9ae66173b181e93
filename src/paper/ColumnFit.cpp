#include "paper/ColumnFit.h"

#include "platform/word/DocModel.h"
#include "platform/word/WordDocument.h"
#include "platform/word/WordEnums.h"
#include "platform/word/WordFormat.h"
#include "platform/word/WordRange.h"
#include "platform/word/WordShapes.h"
#include "platform/word/WordTables.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ColumnFit {

namespace {

/// What a table or picture may stand out of its room, points: widths written in whole twips for the same page.
constexpr double kTolerance = 1.0;
/// The margins Word keeps inside a table cell on either side of its text, points (108 twips).
constexpr double kCellMargins = 2 * 5.4;

void scale(WordInlineShape& shape, double factor)
{
    const double width = shape.Width();
    const double height = shape.Height();
    shape.Width(width * factor);
    shape.Height(height * factor);
}

void fitTables(WordDocument& document)
{
    WordTables tables = document.Tables();
    const int tableCount = tables.Count();
    for (int i = 1; i <= tableCount; ++i) {
        WordTable table = tables.Item(i);
        const TableLayout layout = table.layout();
        WordRange span = document.Range(layout.start, layout.end);
        const double room = span.PageSetup().TextColumns().Width() - table.LeftIndent();
        const double width = table.Width();
        if (room <= 0 || width <= room + kTolerance)
            continue;
        const double factor = room / width;
        WordInlineShapes pictures = span.InlineShapes();
        const int pictureCount = pictures.Count();
        for (int k = 1; k <= pictureCount; ++k) {
            WordInlineShape picture = pictures.Item(k);
            scale(picture, factor);
        }
        table.Width(room);
        // Narrower cells take more lines for the same text: a row held to its written height would cut them off.
        table.letRowsGrow();
    }
}

/// The width of each table cell of the story, points, by the position of the cell's end: the grid columns it spans
/// (after the columns its row leaves out before it).
std::vector<std::pair<int, double>> cellWidths(const DocModel& model)
{
    std::vector<std::pair<int, double>> widths;
    for (const TableLayout& table : model.tables()) {
        const TableInfo& info = *model.atom(table.rows.front().rowEnd).row->table;
        std::vector<int> grid;
        for (const XmlElement& col : info.tblGrid.children)
            if (col.name == QLatin1String("w:gridCol"))
                grid.push_back(col.attribute(u"w:w").toInt());
        for (const TableLayout::Row& row : table.rows) {
            const XmlElement* before = Props::get(model.atom(row.rowEnd).row->trPr, u"w:gridBefore");
            size_t column = before ? size_t(std::max(0, before->attribute(u"w:val").toInt())) : 0;
            for (int cellEnd : row.cellEnds) {
                const XmlElement& tcPr = model.atom(cellEnd).mark->tcPr;
                const XmlElement* span = Props::get(tcPr, u"w:gridSpan");
                const size_t columns = span ? size_t(std::max(1, span->attribute(u"w:val").toInt())) : 1;
                int twips = 0;
                for (size_t c = column; c < column + columns && c < grid.size(); ++c)
                    twips += grid[c];
                const XmlElement* own = Props::get(tcPr, u"w:tcW");
                if (twips == 0 && own && own->attribute(u"w:type") == u"dxa")
                    twips = own->attribute(u"w:w").toInt();
                widths.emplace_back(cellEnd, WordUnits::twipsToPoints(twips));
                column += columns;
            }
        }
    }
    return widths;
}

/// Brings every paragraph's indents within its room (its text column, or in a table its cell) so that each of its
/// lines keeps at least half that room for text: a deep indent in a narrow column would leave a letter a line. The
/// right indent gives way first, then the first line's own indent, then the left indent, whose hanging first line
/// keeps its place as far as it can: the question's indent before the paragraph's own stays where there is room.
void fitIndents(WordDocument& document)
{
    DocModel& model = document.model();
    const std::vector<std::pair<int, double>> cells = cellWidths(model);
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
        const double allowed = room / 2;
        WordParagraphFormat format(document, p, p);
        const WordParagraphFormat::Indents indents = format.indents();
        const double deepest = indents.left + std::max(0.0, indents.firstLine);
        double excess = deepest + indents.right - allowed;
        if (room <= 0 || excess <= kTolerance)
            continue;
        const double right = std::max(0.0, indents.right - excess);
        excess -= indents.right - right;
        double left = indents.left;
        double firstLine = indents.firstLine;
        if (firstLine > 0) {
            const double cut = std::min(firstLine, excess);
            firstLine -= cut;
            excess -= cut;
        }
        if (excess > 0) {
            left -= excess;
            firstLine = std::min(0.0, firstLine + excess);
        }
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
    WordInlineShapes pictures = document.InlineShapes();
    const int pictureCount = pictures.Count();
    for (int i = 1; i <= pictureCount; ++i) {
        WordInlineShape picture = pictures.Item(i);
        WordRange at = picture.Range();
        if (at.Information(wdWithInTable))
            continue;
        WordParagraphFormat format = at.ParagraphFormat();
        WordPageSetup page = at.PageSetup();
        const bool vertical = at.Orientation() == wdTextOrientationVerticalFarEast;
        const double room = page.TextColumns().Width() - format.LeftIndent() - format.RightIndent()
            - std::max(0.0, format.FirstLineIndent());
        const double depth = vertical ? page.PageWidth() - page.LeftMargin() - page.RightMargin()
                                      : page.PageHeight() - page.TopMargin() - page.BottomMargin();
        const double along = vertical ? picture.Height() : picture.Width();
        const double across = vertical ? picture.Width() : picture.Height();
        double factor = 1;
        if (room > 0 && along > room + kTolerance)
            factor = room / along;
        if (depth > 0 && across * factor > depth + kTolerance)
            factor = depth / across;
        if (factor < 1)
            scale(picture, factor);
    }
}

} // namespace

void fitToColumns(WordDocument& document)
{
    fitTables(document);
    fitIndents(document);
    fitPictures(document);
}

} // namespace ColumnFit
