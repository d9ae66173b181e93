/*
 * Sets up the numbering of horizontal papers through level 1 of one Word list template.
 * levelFormat chooses the number text by subject, type, grade and web mark; levelPositions turns
 * that choice into number and text positions; and setUpLevel writes them through writeLevel at a
 * section's first question. numberedParagraph picks where a question's number goes, removing
 * frames first, and indentFollowing moves the question's later paragraphs and tables under the
 * number's text position.
 */
#include "paper/QuestionNumbering.h"

#include "common/TextHelpers.h"
#include "paper/BuildError.h"
#include "platform/word/WordApplication.h"
#include "platform/word/WordDocument.h"
#include "platform/word/WordRange.h"
#include "platform/word/drawing/WordPlacement.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/format/WordLists.h"
#include "platform/word/format/WordTables.h"

#include <QStringList>

#include <algorithm>

namespace QuestionNumbering {

namespace {

// Subjects whose types in kBracketTypes, or whose web-marked types, get the answer bracket.
const QStringList kBracketSubjects = { QStringLiteral("MA"), QStringLiteral("LI"), QStringLiteral("SO"),
    QStringLiteral("NA"), QStringLiteral("PE") };
const QStringList kEnglishSeries = { QStringLiteral("GGS"), QStringLiteral("EFM"), QStringLiteral("EZI"),
    QStringLiteral("EYH"), QStringLiteral("EVL"), QStringLiteral("ENZ"), QStringLiteral("ESZ"), QStringLiteral("EAP"),
    QStringLiteral("ESS") };
const QStringList kChineseBracketTypes = { QStringLiteral("55"), QStringLiteral("56"), QStringLiteral("57"),
    QStringLiteral("58"), QStringLiteral("59"), QStringLiteral("60"), QStringLiteral("91"), QStringLiteral("92"),
    QStringLiteral("93") };
const QStringList kBracketTypes = { QStringLiteral("37"), QStringLiteral("38"), QStringLiteral("96") };

} // namespace

LevelFormat levelFormat(const QString& subjCode, const QString& quesType, const QString& clasGrd,
    const QString& webMark, bool bracketFirst)
{
    const LevelFormat plain { QStringLiteral("%1."), false, false };
    const LevelFormat bracket { bracketFirst ? kAnswerBracket + QStringLiteral("%1.")
                                             : QStringLiteral("%1.") + kAnswerBracket,
        true, false };
    const bool web = webMark == u"Y";
    // Chinese is checked first: type "11" is always bracketed, and types "02" and "06" never are,
    // even with web mark "Y".
    if (subjCode == u"CH") {
        if (quesType == u"11")
            return bracket;
        if (quesType == u"02")
            return gradeOf(clasGrd) < 4 ? LevelFormat { QStringLiteral("%1."), false, true } : plain;
        if (quesType == u"06")
            return plain;
        if (kChineseBracketTypes.contains(quesType) || web)
            return bracket;
        return plain;
    }
    if (kBracketSubjects.contains(subjCode))
        return kBracketTypes.contains(quesType) || web ? bracket : plain;
    // The English series bracket only by web mark; any other subject numbers plainly.
    if (kEnglishSeries.contains(subjCode))
        return web ? bracket : plain;
    return plain;
}

int gradeOf(const QString& clasGrd)
{
    // "3A" gives 3; "" or "A3" throws.
    if (clasGrd.isEmpty() || !clasGrd[0].isDigit())
        throw BuildError(QStringLiteral("年級「") + clasGrd + QStringLiteral("」不是數字"));
    return clasGrd[0].digitValue();
}

Positions levelPositions(const LevelFormat& format, float sectionSpace, const QString& subjCode,
    const QString& schoGrd)
{
    // With sectionSpace 1.0: bracketed gives 1.0 and 1.0; Chinese plain gives 0.5 and 0.8; other
    // plain gives 0.5 and 1.5; Chinese type "02" below grade 4 ignores the indent and gives 0.5
    // and -0.2.
    const float space = format.ignoresIndent ? 0.0f : sectionSpace;
    if (format.bracketed)
        return { space, space };
    const bool shifted = subjCode == u"CH" || (schoGrd == u"1" && subjCode == u"SO");
    return { 0.5f, shifted ? space - 0.2f : space + 0.5f };
}

WordListTemplate& numberTemplate(WordApplication& word) { return word.ListGalleries(2).ListTemplates(7); }

void setUpLevel(WordApplication& word, const LevelSetUp& setUp, const QString& subjCode, const QString& quesNo)
{
    WordListLevel& level = numberTemplate(word).ListLevels(1);
    level.NumberStyle(0);
    if (subjCode == u"CH") {
        WordSelection& sel = word.Selection();
        sel.GoTo(wdGoToBookmark, 0, 0, QStringLiteral("Q") + quesNo);
        sel.Font().ColorIndex(wdAuto);
        // The question stays selected after its colour is set; the mark that follows goes before it, not
        // over it.
        sel.MoveLeft();
    }
    writeLevel(level, setUp, wdAuto);
}

void writeLevel(WordListLevel& level, const LevelSetUp& setUp, int colorIndex)
{
    level.NumberFormat(setUp.format.numberFormat);
    level.TrailingCharacter(1);
    level.Alignment(2);
    // Positions arrive in centimetres and are written in points.
    level.NumberPosition(double(CmToPoints(setUp.positions.numberCm)));
    level.TextPosition(double(CmToPoints(setUp.positions.textCm)));
    level.TabPosition(9999999);
    level.ResetOnHigher(0);
    level.StartAt(setUp.startAt);
    // Every font attribute is written, so nothing the template level held before, such as italics
    // or an underline, carries into the number.
    WordFont font = level.Font();
    font.Bold(true);
    font.Italic(false);
    font.Strikethrough(false);
    font.Subscript(false);
    font.Superscript(false);
    font.Shadow(false);
    font.Outline(false);
    font.Emboss(false);
    font.Engrave(false);
    font.AllCaps(false);
    font.Hidden(false);
    font.Underline(0);
    font.ColorIndex(colorIndex);
    font.Size(12);
    font.Animation(0);
    font.DoubleStrikeThrough(false);
    font.Name(QStringLiteral("PMingLiU"));
    font.Borders(1).LineStyle(0);
    level.LinkedStyle(QString());
}

int numberedParagraph(WordRange part)
{
    // A frame has no place of its own on a paper of one or two columns: its paragraphs are the question's text.
    WordPlacement::removeFrames(part);
    WordParagraphs paragraphs = part.Paragraphs();
    const int count = paragraphs.Count();
    for (int i = 1; i <= count; ++i) {
        WordRange paragraph = paragraphs.Item(i).Range();
        if (paragraph.Frames().Count() == 0)
            return std::max(paragraph.Start(), part.Start());
    }
    WordFrames frames = part.Frames();
    // Only the first frame is deleted, after which the number takes part's start.
    if (frames.Count() > 0)
        frames.Item(1).Delete();
    return part.Start();
}

void indentFollowing(WordRange part, int numbered, double indent)
{
    WordDocument& document = part.document();
    // numberedEnd is the end of the paragraph holding the number; every paragraph ending there or
    // before is left alone.
    const int numberedEnd = document.Range(numbered, numbered).Paragraphs().Item(1).Range().End();
    WordParagraphs paragraphs = part.Paragraphs();
    const int count = paragraphs.Count();
    for (int i = 1; i <= count; ++i) {
        WordParagraph paragraph = paragraphs.Item(i);
        WordRange range = paragraph.Range();
        if (range.End() <= numberedEnd || range.Information(wdWithInTable) || range.Frames().Count() > 0)
            continue;
        WordParagraphFormat format = paragraph.Format();
        const double left = format.LeftIndent();
        const double firstLine = format.FirstLineIndent();
        format.LeftIndent(left + indent);
        // The first-line indent is written back with the value read before, so only the left
        // indent moves.
        format.FirstLineIndent(firstLine);
    }
    WordTables tables = part.Tables();
    for (int i = 1; i <= tables.Count(); ++i) {
        WordTable table = tables.Item(i);
        // A table counts as following when it starts at or after numberedEnd; earlier tables keep
        // their indent.
        if (table.layout().start >= numberedEnd)
            table.LeftIndent(table.LeftIndent() + indent);
    }
}

} // namespace QuestionNumbering
