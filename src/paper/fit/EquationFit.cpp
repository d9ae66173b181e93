#include "paper/fit/EquationFit.h"

#include "common/NarrowTables.h"
#include "paper/PaperPreamble.h"
#include "paper/fit/ColumnFit.h"
#include "platform/word/WordDocument.h"
#include "platform/word/WordEnums.h"
#include "platform/word/WordRange.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/math/MathLines.h"
#include "platform/word/math/MathSize.h"
#include "platform/word/math/MathWidth.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/WordMeasures.h"
#include "platform/word/model/XmlElement.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace EquationFit {

namespace {

/// What an equation may stand out of its room, points: measures written in whole twips.
constexpr double kTolerance = 1.0;

bool isEquation(const Atom& atom)
{
    return atom.kind == AtomKind::ParagraphObject && atom.xml
        && (atom.xml->name == u"m:oMath" || atom.xml->name == u"m:oMathPara");
}

/// Where an equation stands and the room around it.
struct Place
{
    int pos = 0;
    bool vertical = false;
    double column = 0; ///< its text column's width, or its cell's less the cell's margins; in vertical text the page's
                       ///< text across the lines
};

/// The equations of the story with their places, in story order.
std::vector<Place> places(WordDocument& document)
{
    const DocModel& model = document.model();
    std::vector<Place> found;
    std::vector<std::pair<int, double>> cells;
    bool cellsRead = false;
    int sectionEnd = -1;
    bool vertical = false;
    double column = 0;
    double depth = 0;
    for (int p = 0; p < model.size(); ++p) {
        if (!isEquation(model.atom(p)))
            continue;
        if (p > sectionEnd) {
            sectionEnd = p;
            while (sectionEnd < model.storyEnd()
                && !(model.atom(sectionEnd).kind == AtomKind::ParagraphEnd && model.atom(sectionEnd).mark->sectPr))
                ++sectionEnd;
            WordPageSetup page(document, { sectionEnd });
            vertical = document.Range(sectionEnd, sectionEnd).Orientation() == wdTextOrientationVerticalFarEast;
            column = page.TextColumns().Width();
            depth = page.PageWidth() - page.LeftMargin() - page.RightMargin();
        }
        Place place { p, vertical, vertical ? depth : column };
        if (!vertical && model.inTable(p)) {
            if (!cellsRead) {
                cells = NarrowTables::cellWidths(model);
                cellsRead = true;
            }
            const int end = model.cellEnd(p);
            const auto cell = std::lower_bound(
                cells.begin(), cells.end(), end, [](const std::pair<int, double>& c, int at) { return c.first < at; });
            if (cell != cells.end() && cell->first == end && cell->second > NarrowTables::kCellMargins)
                place.column = cell->second - NarrowTables::kCellMargins;
        }
        found.push_back(place);
    }
    return found;
}

/// Whether the paragraph holding `pos` prints nothing but equations.
bool equationsAlone(const DocModel& model, int pos)
{
    for (int p = model.paragraphStart(pos); p < model.size() && !model.atom(p).endsParagraph(); ++p) {
        const Atom& atom = model.atom(p);
        if ((atom.kind == AtomKind::Char && !QChar(atom.ch).isSpace()) || atom.kind == AtomKind::Object
            || (atom.kind == AtomKind::ParagraphObject && !isEquation(atom)))
            return false;
    }
    return true;
}

/// Brings a centre tab stop of its paragraph's own that an equation of `width` points after a tab is centred at, and
/// that would carry it past `right` (points from where tab stops are measured), to the middle of [left, right].
void centreTabWithin(DocModel& model, int pos, double width, double left, double right)
{
    const int start = model.paragraphStart(pos);
    bool afterTab = false;
    for (int p = start; p < pos; ++p)
        afterTab = afterTab || model.atom(p).kind == AtomKind::Tab;
    const int mark = model.paragraphEnd(pos);
    if (!afterTab || !model.atom(mark).isMark())
        return;
    const XmlElement* tabs = model.atom(mark).mark->pPr.child(u"w:tabs");
    if (!tabs)
        return;
    XmlElement moved = *tabs;
    bool changed = false;
    for (XmlElement& tab : moved.children)
        if (tab.name == u"w:tab" && tab.attribute(u"w:val") == u"center"
            && WordMeasures::twipsOf(&tab, u"w:pos") / 20.0 + width / 2 > right + kTolerance) {
            tab.setAttribute(QStringLiteral("w:pos"), QString::number(WordUnits::pointsToTwips((left + right) / 2)));
            changed = true;
        }
    if (!changed)
        return;
    auto info = std::make_shared<MarkInfo>(*model.atom(mark).mark);
    Props::set(info->pPr, std::move(moved));
    model.setMark(mark, std::move(info));
}

/// Sets `piece` smaller for Word where it is wider than `room` at `size` points, to kLeastSize at least.
void narrowForWord(XmlElement& piece, double room, double size)
{
    const double width = MathWidth::of(piece, size);
    if (width <= room + kTolerance)
        return;
    MathSize::limit(piece, std::max(kLeastSize, int(std::floor(2 * size * room / width))));
}

/// The equation or paragraph of equations `omml` as its lines within `room` at `size` points, each set smaller for
/// Word where no break divides it enough.
std::vector<XmlElement> fitted(const XmlElement& omml, double room, double size)
{
    const auto lines = [room, size](const XmlElement& oMath) {
        std::vector<XmlElement> pieces = MathLines::broken(oMath, room, size);
        for (XmlElement& piece : pieces)
            narrowForWord(piece, room, size);
        return pieces;
    };
    if (omml.name == u"m:oMath")
        return lines(omml);
    XmlElement paragraph(omml.name);
    paragraph.attributes = omml.attributes;
    for (const XmlElement& c : omml.children) {
        if (c.name != u"m:oMath") {
            paragraph.children.push_back(c);
            continue;
        }
        for (XmlElement& piece : lines(c))
            paragraph.children.push_back(std::move(piece));
    }
    return { std::move(paragraph) };
}

void fit(WordDocument& document, const Place& place)
{
    DocModel& model = document.model();
    const Atom atom = model.atom(place.pos);
    const XmlElement& omml = *atom.xml;
    // Word sets an equation at its runs' sizes, LibreOffice at its own: measured at the larger, it fits either.
    const double size = std::max(MathWidth::kFormulaSize, MathSize::largest(omml) / 2.0);
    const double width = MathWidth::of(omml, size);
    double left = 0;
    double right = place.column;
    if (!place.vertical) {
        const WordParagraphFormat::Indents indents = WordParagraphFormat(document, place.pos, place.pos).indents();
        left = std::max(0.0, indents.left) + std::max(0.0, indents.firstLine);
        right = place.column - std::max(0.0, indents.right);
        if (omml.name == u"m:oMath")
            centreTabWithin(model, place.pos, width, left, right);
    }
    if (width <= right - left + kTolerance)
        return;
    // A piece no break divides may take the column's whole width where its paragraph holds nothing else.
    if (left > 0 || right < place.column) {
        if (MathLines::widestPiece(omml, size) > right - left + kTolerance && equationsAlone(model, place.pos)) {
            WordParagraphFormat format(document, place.pos, place.pos);
            format.LeftIndent(0);
            format.FirstLineIndent(0);
            format.RightIndent(0);
            left = 0;
            right = place.column;
        }
    }
    std::vector<XmlElement> pieces = fitted(omml, right - left, size);
    std::vector<Atom> atoms;
    for (XmlElement& piece : pieces) {
        Atom fitted = atom;
        fitted.xml = std::make_shared<const XmlElement>(std::move(piece));
        atoms.push_back(std::move(fitted));
    }
    WordSpans::replace(model, place.pos, place.pos + 1, std::move(atoms));
    document.markDirty();
}

} // namespace

double room(const QString& paperSize, const QString& layoutCode)
{
    if (!PaperPreamble::isVerticalText(layoutCode))
        return ColumnFit::columnWidth(paperSize, layoutCode);
    // Vertical papers lie on their side: the lines run down the sheet's short side, across its long side.
    const std::optional<PaperPreamble::SheetSize> sheet = PaperPreamble::sheetSize(paperSize);
    return (sheet ? sheet->longSide : PaperPreamble::sheetSize(QStringLiteral("A4"))->longSide) - 85;
}

void fitToLines(WordDocument& document)
{
    const std::vector<Place> found = places(document);
    // From the last, so that the pieces of one leave the places of those before it as they are.
    for (auto place = found.rbegin(); place != found.rend(); ++place)
        fit(document, *place);
}

} // namespace EquationFit
