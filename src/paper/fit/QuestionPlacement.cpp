#include "paper/fit/QuestionPlacement.h"

#include "common/QuestionParts.h"
#include "paper/fit/QuestionBreaks.h"
#include "paper/fit/ShapeGroups.h"

#include "platform/word/WordDocument.h"
#include "platform/word/WordEnums.h"
#include "platform/word/WordRange.h"
#include "platform/word/drawing/SymbolFontText.h"
#include "platform/word/drawing/TextBoxHolder.h"
#include "platform/word/drawing/WordPlacement.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/format/WordTables.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/WordMeasures.h"

#include <algorithm>
#include <optional>

namespace QuestionPlacement {

namespace {

/// What a shape may stand out of its room, points, as ColumnFit allows a picture.
constexpr double kTolerance = 1.0;

/// The VML shape the object standing in line at `pos` of `model` draws, or null.
const XmlElement* vmlShape(const DocModel& model, int pos)
{
    for (const XmlElement& shape : model.atom(pos).xml->children)
        if (!shape.isText() && shape.name.startsWith(u"v:") && shape.name != u"v:shapetype")
            return &shape;
    return nullptr;
}

/// Whether `shape` is a text box, which turns with a vertical page.
bool turnsWithThePage(const XmlElement& shape) { return shape.name != u"v:group" && shape.child(u"v:textbox"); }

/// The height `shape`'s style gives it, points; nullopt for one that cannot be read.
std::optional<double> styleHeight(const XmlElement& shape)
{
    return WordMeasures::vmlPoints(WordMeasures::vmlProperty(shape.attribute(u"style"), u"height"), 0.75);
}

/// The height of `shape` where it keeps its shape in vertical text, points: a group, or a shape that holds no text
/// box (a frame drawn around a form, a picture). Nullopt for a text box, or a height that cannot be read.
std::optional<double> uprightHeight(const XmlElement& shape)
{
    if (turnsWithThePage(shape))
        return std::nullopt;
    return styleHeight(shape);
}

/// The room the text column leaves a shape in line at `at` along its lines, beside its paragraph's indents, points.
double roomBeside(WordRange at)
{
    WordParagraphFormat format = at.ParagraphFormat();
    return at.PageSetup().TextColumns().Width() - format.LeftIndent() - format.RightIndent()
        - std::max(0.0, format.FirstLineIndent());
}

/// Narrows the VML shapes standing in line in `part` to the room their text column leaves them, as ColumnFit
/// fits the pictures Word's InlineShapes know. In tables they stay as they are: the table decides the room, and
/// ColumnFit fits them to their cell once it has fitted the table. In vertical text a text box turns with the page,
/// its width becoming its length along the lines, and is narrowed to the room beside its indents as in horizontal
/// text; there it keeps its size, so it grows across the lines as it narrows, keeping its text's room, within the
/// page. Any other shape keeps its shape there (uprightHeight): one wider than the page's text across the lines, or
/// longer than its column along them, runs off the page or leaves its column empty, and is narrowed, keeping its
/// proportions, to fit. A text box is never higher than the page's text across the lines, nor in horizontal text any
/// other shape (which narrows keeping its proportions): LibreOffice leaves pages blank for it, and its text unprinted.
void fitVmlShapes(WordRange part)
{
    WordDocument& document = part.document();
    // Later positions first: narrowing a shape replaces its one position, which leaves the earlier ones in place.
    auto shapes = WordPlacement::inLineVmlWidths(part);
    std::reverse(shapes.begin(), shapes.end());
    for (const auto& [pos, width] : shapes) {
        WordRange at = document.Range(pos, pos + 1);
        if (at.Information(wdWithInTable))
            continue;
        const double room = roomBeside(at);
        if (at.Orientation() == wdTextOrientationVerticalFarEast) {
            WordPageSetup page = at.PageSetup();
            const double depth = page.PageWidth() - page.LeftMargin() - page.RightMargin();
            const XmlElement* shape = vmlShape(document.model(), pos);
            if (!shape || width <= 0 || depth <= 0)
                continue;
            if (turnsWithThePage(*shape)) {
                const bool tooTall = styleHeight(*shape).value_or(0) > depth + kTolerance;
                if ((room > 0 && width > room + kTolerance) || tooTall)
                    WordPlacement::narrowVml(document, pos, room > 0 ? std::min(width, room) : width, depth);
                continue;
            }
            const std::optional<double> height = uprightHeight(*shape);
            const double length = page.TextColumns().Width();
            if (!height || length <= 0)
                continue;
            const double factor = std::min({ 1.0, depth / width, *height > 0 ? length / *height : 1.0 });
            if (factor < 1 && width * (1 - factor) > kTolerance)
                WordPlacement::narrowVml(document, pos, width * factor);
            continue;
        }
        WordPageSetup page = at.PageSetup();
        const double depth = page.PageHeight() - page.TopMargin() - page.BottomMargin();
        const XmlElement* shape = vmlShape(document.model(), pos);
        const double height = shape ? styleHeight(*shape).value_or(0) : 0;
        const double fits = room > 0 ? std::min(width, room) : width;
        if (depth > 0 && height > depth + kTolerance && shape && turnsWithThePage(*shape))
            WordPlacement::narrowVml(document, pos, fits, depth);
        else if (depth > 0 && height > depth + kTolerance && width > 0)
            WordPlacement::narrowVml(document, pos, std::min(fits, width * depth / height));
        else if (room > 0 && width > room + kTolerance)
            WordPlacement::narrowVml(document, pos, room);
    }
}

/// The most of its page's text depth that a shape drawn for the page's margin takes set in line in horizontal text.
constexpr double kMostOfThePage = 0.5;

/// Scales the shapes that float against the page or its margin in `part`, in horizontal text, to no more than
/// kMostOfThePage of the page's text depth, keeping their proportions: a binding strip drawn down the margin, set in
/// line at its height, takes a page or a column of its own and leaves the one before it empty. Vertical text sets
/// them along its lines, where fitVmlShapes and ColumnFit fit them to the column.
void shrinkPageShapes(WordRange part)
{
    if (part.Orientation() == wdTextOrientationVerticalFarEast)
        return;
    WordPageSetup page = part.PageSetup();
    WordPlacement::shrinkPageShapes(
        part, (page.PageHeight() - page.TopMargin() - page.BottomMargin()) * kMostOfThePage);
}

/// Calls `place` with the question, answer and explanation of each question of `quesNos` that the paper holds.
void forEachPart(WordDocument& document, const QStringList& quesNos, void (*place)(WordRange))
{
    for (const QString& quesNo : quesNos) {
        for (const QString& name : QuestionParts::names(quesNo))
            if (const std::shared_ptr<LiveRange> range = document.model().bookmark(name))
                place(document.Range(range->start, range->end));
    }
}

void placePart(WordRange part)
{
    QuestionBreaks::setInFlow(part);
    WordPlacement::removeFrames(part);
    WordPlacement::setTablesInLine(part);
    WordTableStyles::keepCharacterStyles(part.document(), part.Start(), part.End());
    if (SymbolFontText::spellOut(part.document().model(), part.Start(), part.End()))
        part.document().markDirty();
    WordPlacement::showCanvasChoices(part);
    WordPlacement::gatherFigures(part);
    shrinkPageShapes(part);
    WordPlacement::setInLine(part);
    WordPlacement::chooseTextBoxes(part);
    fitVmlShapes(part);
}

} // namespace

void placeQuestions(WordDocument& document, const QStringList& quesNos)
{
    forEachPart(document, quesNos, placePart);
    ShapeGroups::splitGroups(document, quesNos);
    // Last, when every text box stands in a paragraph of its own.
    forEachPart(document, quesNos, TextBoxHolder::holdAtIndent);
}

} // namespace QuestionPlacement
