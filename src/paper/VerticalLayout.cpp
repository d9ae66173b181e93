#include "paper/VerticalLayout.h"

#include "common/TextHelpers.h"
#include "paper/QuestionNumbering.h"
#include "platform/word/WordApplication.h"
#include "platform/word/WordDocument.h"
#include "platform/word/WordFields.h"
#include "platform/word/WordRange.h"
#include "platform/word/WordSelection.h"
#include "platform/word/drawing/WordPlacement.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/model/DocModel.h"

#include <QStringList>

#include <algorithm>

namespace VerticalLayout {

namespace {

bool isChineseTextType(const Question& q)
{
    return q.subjCode == u"CH" && (q.quesType == u"01" || q.quesType == u"02" || q.quesType == u"03");
}

int alignmentFor(const Question& q) { return isChineseTextType(q) ? wdAlignParagraphLeft : wdAlignParagraphJustify; }

QString fullWidth(QChar digit) { return NumberToChineseText(QString(digit), QStringLiteral("1")); }

/// Sets each drop cap of the question as the ordinary first characters of the paragraph it opens, at that
/// paragraph's size: in vertical text a drop cap's frame stands at the head of the column, before the question's
/// number, where it reads as a word of its own. A drop cap that opens no paragraph of the question (its last
/// paragraph) is left to WordPlacement::removeFrames, which sets it in line in a paragraph of its own.
void setDropCapsInLine(WordApplication& word, const WordRange& question)
{
    WordDocument& document = word.ActiveDocument();
    DocModel& model = document.model();
    const std::vector<int> marks = model.paragraphMarks(question.Start(), question.End());
    // Later paragraphs first: joining a paragraph to the next leaves the earlier marks in place, and the paragraph a
    // drop cap opens is set in line before it.
    for (auto mark = marks.rbegin(); mark != marks.rend(); ++mark) {
        const MarkInfo& info = *model.atom(*mark).mark;
        const XmlElement* frame = Props::get(info.pPr, u"w:framePr");
        const QString dropCap = frame ? frame->attribute(u"w:dropCap") : QString();
        if (dropCap != u"drop" && dropCap != u"margin")
            continue;
        const int start = std::max(question.Start(), document.Range(*mark, *mark).Paragraphs().Item(1).Range().Start());
        const int opened = *mark + 1 < question.End() && !model.inTable(*mark + 1) ? model.paragraphEnd(*mark + 1) : -1;
        if (opened < 0 || opened >= question.End())
            continue;
        WordFont cap = document.Range(start, *mark).Font();
        // The cap takes the size of the character it stands beside: that character's own, or, where it has none
        // of its own, the one both inherit from the paragraph. A cap left at its raised size runs down a vertical
        // column as a word of letters three lines tall, which LibreOffice does not print whole.
        WordPlacement::sizeLike(cap, document.Range(*mark + 1, *mark + 2));
        cap.Position(0);
        // The joined paragraph is the one the drop cap opens, with its own properties.
        auto inLine = std::make_shared<MarkInfo>(info);
        inLine->pPr = model.atom(opened).mark->pPr;
        model.setMark(*mark, std::move(inLine));
        document.markDirty();
        document.Range(*mark, *mark + 1).Select();
        word.Selection().Delete();
    }
}

} // namespace

QString answerBracket(const QString& subjCode, const QString& quesType, const QString& webMark)
{
    static const QStringList chineseBracketTypes = { QStringLiteral("55"), QStringLiteral("56"),
        QStringLiteral("57"), QStringLiteral("58"), QStringLiteral("59"), QStringLiteral("60"), QStringLiteral("91"),
        QStringLiteral("92"), QStringLiteral("93") };
    static const QStringList bracketSubjects = { QStringLiteral("MA"), QStringLiteral("LI"), QStringLiteral("SO"),
        QStringLiteral("NA"), QStringLiteral("PE") };
    static const QStringList englishSeries = { QStringLiteral("GGS"), QStringLiteral("EFM"), QStringLiteral("EZI"),
        QStringLiteral("EYH"), QStringLiteral("EVL"), QStringLiteral("ENZ"), QStringLiteral("ESZ"),
        QStringLiteral("EAP"), QStringLiteral("ESS") };
    const bool web = webMark == u"Y";
    if (subjCode == u"CH") {
        if (quesType == u"11")
            return QuestionNumbering::kAnswerBracket;
        if (quesType == u"02" || quesType == u"06")
            return {};
        return chineseBracketTypes.contains(quesType) || web ? QuestionNumbering::kAnswerBracket : QString();
    }
    if (bracketSubjects.contains(subjCode)) {
        static const QStringList types = { QStringLiteral("37"), QStringLiteral("38"), QStringLiteral("96") };
        return types.contains(quesType) || web ? QuestionNumbering::kAnswerBracket : QString();
    }
    if (englishSeries.contains(subjCode) && web)
        return QuestionNumbering::kAnswerBracket;
    return {};
}

std::optional<QString> numberFieldCode(int number)
{
    const QString n = QString::number(number);
    switch (n.size()) {
    case 1:
        return QStringLiteral("eq \\o(\\s\\do 0(") + fullWidth(n[0]) + QStringLiteral("))");
    case 2:
        return QStringLiteral("eq \\o(\\s\\do 3(") + fullWidth(n[0]) + QStringLiteral("),\\s\\do -3(")
            + fullWidth(n[1]) + QStringLiteral("))");
    case 3:
        return QStringLiteral("eq \\o(\\s\\do 5(") + fullWidth(n[0]) + QStringLiteral("),\\s\\do 0(")
            + fullWidth(n[1]) + QStringLiteral("),\\s\\do -5(") + fullWidth(n[2]) + QStringLiteral("))");
    default:
        return std::nullopt;
    }
}

bool adjustQuestion(WordApplication& word, const Question& q)
{
    WordSelection& sel = word.Selection();
    const QString bookmark = QStringLiteral("Q") + q.quesNo;
    const bool chinese = q.subjCode == u"CH";
    const double indent = double(CmToPoints(q.sectionSpace));
    setDropCapsInLine(word, sel.Range());
    sel.GoTo(wdGoToBookmark, 0, 0, bookmark);
    if (chinese)
        sel.Font().ColorIndex(wdAuto);
    // The number hangs before the question's first paragraph of text, past a frame or a drop cap that opens it; the
    // paragraphs after it keep their own indents under the question's.
    const WordRange question = sel.Range();
    const int at = QuestionNumbering::numberedParagraph(question);
    WordRange numbered = word.ActiveDocument().Range(at, at);
    sel.ParagraphFormat().Alignment(alignmentFor(q));
    QuestionNumbering::indentFollowing(question, at, indent);
    numbered.ParagraphFormat().LeftIndent(indent);
    numbered.ParagraphFormat().FirstLineIndent(-indent);
    numbered.Select();

    sel.Font().ColorIndex(wdDarkBlue);
    sel.Font().Spacing(0);
    sel.Font().Name(QStringLiteral("PMingLiU"));
    sel.Font().Size(12);
    sel.Font().Underline(0);

    const QString bracket = answerBracket(q.subjCode, q.quesType, q.webMark);
    bool bracketTyped = false;
    if (q.bracketFirst && !bracket.isEmpty()) {
        sel.TypeText(bracket);
        sel.ParagraphFormat().Alignment(alignmentFor(q));
        bracketTyped = true;
    }
    if (isChineseTextType(q))
        sel.Font().Position(0);

    if (const auto code = numberFieldCode(q.number))
        sel.Fields().Add(sel.Range(), wdFieldEmpty, *code, false);
    else
        sel.TypeText(QString::number(q.number) + QLatin1Char('.'));
    const int numberEnd = sel.End();

    sel.ParagraphFormat().LineSpacing(21);
    sel.ParagraphFormat().LineSpacingRule(wdLineSpaceAtLeast);
    sel.ParagraphFormat().DisableLineHeightGrid(true);
    sel.Font().ColorIndex(wdAuto);

    if (chinese) {
        sel.MoveLeft(wdCharacter, 1);
        sel.MoveRight(wdCharacter, 1, wdExtend);
        sel.Font().Name(QStringLiteral("PMingLiU"));
        sel.Font().ColorIndex(wdDarkBlue);
        sel.Font().Spacing(0);
        sel.Font().Size(12);
        sel.MoveRight(wdCharacter, 1, wdExtend);
    }

    if (!q.bracketFirst && !bracket.isEmpty()) {
        // The Chinese steps leave the number and the question's first character selected: the bracket goes
        // right after the number, over nothing.
        if (sel.Start() != numberEnd || sel.End() != numberEnd)
            word.ActiveDocument().Range(numberEnd, numberEnd).Select();
        sel.TypeText(bracket);
        sel.ParagraphFormat().Alignment(alignmentFor(q));
        bracketTyped = true;
    }
    return bracketTyped;
}

} // namespace VerticalLayout
