#include "paper/QuestionPlacement.h"

#include "paper/ShapeGroups.h"

#include "platform/word/DocModel.h"
#include "platform/word/TextBoxHolder.h"
#include "platform/word/WordDocument.h"
#include "platform/word/WordEnums.h"
#include "platform/word/WordFormat.h"
#include "platform/word/WordPlacement.h"
#include "platform/word/WordRange.h"
#include "platform/word/WordTables.h"

#include <algorithm>

namespace QuestionPlacement {

namespace {

/// What a shape may stand out of its room, points, as ColumnFit allows a picture.
constexpr double kTolerance = 1.0;

/// Narrows the VML shapes standing in line in `part` to the room their text column leaves them, as ColumnFit
/// fits the pictures Word's InlineShapes know. In vertical text and in tables they stay as they are: there the
/// lines or the table decide the room.
void fitVmlShapes(WordRange part)
{
    WordDocument& document = part.document();
    // Later positions first: narrowing a shape replaces its one position, which leaves the earlier ones in place.
    auto shapes = WordPlacement::inLineVmlWidths(part);
    std::reverse(shapes.begin(), shapes.end());
    for (const auto& [pos, width] : shapes) {
        WordRange at = document.Range(pos, pos + 1);
        if (at.Information(wdWithInTable) || at.Orientation() == wdTextOrientationVerticalFarEast)
            continue;
        WordParagraphFormat format = at.ParagraphFormat();
        const double room = at.PageSetup().TextColumns().Width() - format.LeftIndent() - format.RightIndent()
            - std::max(0.0, format.FirstLineIndent());
        if (room > 0 && width > room + kTolerance)
            WordPlacement::narrowVml(document, pos, room);
    }
}

/// Calls `place` with the question, answer and explanation of each question of `quesNos` that the paper holds.
void forEachPart(WordDocument& document, const QStringList& quesNos, void (*place)(WordRange))
{
    for (const QString& quesNo : quesNos) {
        for (const char16_t* prefix : { u"Q", u"A", u"R" }) {
            const QString name = QString::fromUtf16(prefix) + quesNo;
            if (const std::shared_ptr<LiveRange> range = document.model().bookmark(name))
                place(document.Range(range->start, range->end));
        }
    }
}

void placePart(WordRange part)
{
    WordPlacement::removeFrames(part);
    WordPlacement::setTablesInLine(part);
    WordTableStyles::keepCharacterStyles(part.document(), part.Start(), part.End());
    WordPlacement::gatherFigures(part);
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
