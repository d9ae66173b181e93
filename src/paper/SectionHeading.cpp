/*
 * Turns the paper's type-table rows into section headings and types each heading into Word. A
 * caller first takes `printedRows`, so that counts drop the questions left out, and skips rows
 * that `rowSkipped` accepts. For each remaining row it gets the title, the true/false hint and the
 * score text. Those pieces, with the font from `headingFont`, go into a `HeadingLine` that
 * `writeHeadingLine` types at a `WordSelection`. A score or count that will not parse stops the
 * build with a `BuildError`.
 */
#include "paper/SectionHeading.h"

#include "common/PaperTypeTable.h"
#include "common/TextHelpers.h"
#include "paper/BuildError.h"
#include "platform/word/WordFields.h"
#include "platform/word/WordSelection.h"
#include "platform/word/format/WordFormat.h"

namespace SectionHeading {

namespace {

// `titleRuns` compares the heading font to this exact string, so `headingFont` must return this
// constant and no copy spelled another way.
const QString kBopomofoFont = QStringLiteral("書法中楷（注音一）");
const QString kSecondReadingFont = QStringLiteral("書法中楷（破音二）");

QString cell(const QStringList& row, int col) { return row.value(col); }

// Surrounding spaces are trimmed before parsing: " 3 " gives 3, while "" or "3.5" throws a
// `BuildError` that quotes the text as it stands.
int wholeNumber(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw BuildError(QStringLiteral("題數「") + text + QStringLiteral("」不是整數"));
    return value;
}

// Parses the same way as `wholeNumber` but allows fractions: "2.5" gives 2.5, and an empty cell
// throws.
double decimalNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        throw BuildError(QStringLiteral("配分「") + text + QStringLiteral("」不是數字"));
    return value;
}

} // namespace

bool isEnglishSubject(const QString& subjCode)
{
    return subjCode.startsWith(QLatin1String("EN")) || subjCode.startsWith(QLatin1String("ES"))
        || subjCode == QLatin1String("EVL") || subjCode == QLatin1String("EAP");
}

QString headingFont(const QStringList& selectionLines, const QString& subjCode)
{
    static const QStringList bopomofoSubjects = { QStringLiteral("CH"), QStringLiteral("MA"), QStringLiteral("LI"),
        QStringLiteral("PE") };
    if (!bopomofoSubjects.contains(subjCode))
        return QStringLiteral("PMingLiU");
    for (const QString& line : selectionLines) {
        // `mid(3, 1)` takes the fourth character of field 3, and a shorter field gives an empty
        // string, which fails the size check. For example, a field "ABC2…" yields '2', which
        // chooses the bopomofo font.
        const QString book = GetCsvField(line, 3).mid(3, 1);
        if (book.size() == 1 && book[0] >= u'0' && book[0] <= u'4')
            return kBopomofoFont;
    }
    return QStringLiteral("PMingLiU");
}

bool rowSkipped(const QStringList& row)
{
    // Only the exact text "0" skips a row, so " 0" or "00" still gives a heading.
    return cell(row, PaperTypeTable::ColTypeCode).isEmpty() || cell(row, PaperTypeTable::ColQuesCount) == u"0";
}

std::vector<QStringList> printedRows(
    const std::vector<QStringList>& rows, const QStringList& selectionLines, const QStringList& leftOut)
{
    // The rows are copied, so the caller's table keeps its own counts. With nothing left out, the
    // copy comes back unchanged.
    std::vector<QStringList> printed = rows;
    if (leftOut.isEmpty())
        return printed;
    // A count that parses is lowered: "5" lowered by 2 becomes "3". A count that does not parse
    // stays as it was written.
    const auto lessen = [](QString& count, int by) {
        bool number = false;
        const int n = count.trimmed().toInt(&number);
        if (number)
            count = QString::number(n - by);
    };
    for (const QString& line : selectionLines) {
        // Each left-out selection line lowers every row of its type (field 1) by one question and
        // by the answer count in its field 5. A field 5 that is not a number counts as 0 answers.
        if (!leftOut.contains(GetCsvField(line, 2)))
            continue;
        const QString type = GetCsvField(line, 1);
        // The loop starts at 1 because row 0 holds the titles. Rows too short to hold an
        // answer-count cell are passed over, so the two indexes below stay in range.
        for (size_t r = 1; r < printed.size(); ++r) {
            QStringList& row = printed[r];
            if (cell(row, PaperTypeTable::ColTypeCode) != type || row.size() <= PaperTypeTable::ColAnsCount)
                continue;
            lessen(row[PaperTypeTable::ColQuesCount], 1);
            lessen(row[PaperTypeTable::ColAnsCount], GetCsvField(line, 5).toInt());
        }
    }
    return printed;
}

QString title(const QStringList& row, const QString& mainTypeDesc, bool english)
{
    const QString mainType = cell(row, PaperTypeTable::ColMainTypeDesc);
    const QString type = cell(row, PaperTypeTable::ColTypeDesc);
    // The checks run in a fixed order. A main-type row of a non-English subject with a main-type
    // description takes that description. Any English row takes its type. Otherwise a row whose
    // main type equals its type, or the type's first 12 characters, takes the type, and any other
    // row takes `mainTypeDesc`.
    if (!cell(row, PaperTypeTable::ColMainTypeCode).isEmpty() && !mainTypeDesc.isEmpty() && !english)
        return mainTypeDesc;
    if (english)
        return type;
    if (mainType == type || mainType == type.left(12))
        return type;
    return mainTypeDesc;
}

QString trueFalseHint(const QString& composeMode, const QString& outputKind, const QString& mainTypeDesc,
    const QString& subjCode)
{
    // Both conditions must hold: composition mode "8", and output kind "3" or "4".
    if (composeMode != u"8" || (outputKind != u"3" && outputKind != u"4"))
        return {};
    if (mainTypeDesc != u"是非" && mainTypeDesc != u"是非題")
        return {};
    return subjCode.startsWith(QLatin1String("CH")) ? QStringLiteral(" (正確的答(１)、錯誤的答(２))")
                                                   : QStringLiteral(" (正確的答(1)、錯誤的答(2))");
}

Score scoreText(const std::vector<QStringList>& rows, int r, bool chineseNumerals, bool english)
{
    const QStringList& row = rows[size_t(r)];
    // A non-English count sums the count column from row r onward while the main-type description
    // matches row r's, and stops at the first row that differs. For example, counts 5, 3 and 2
    // with a score of "2" give a total of "20". The 'g' format with 15 digits prints 2.5 × 3 as
    // "7.5" and 20 as "20", with no trailing zeros.
    const auto make = [&](const QString& score, int countColumn, const QString& lead) {
        int count = 0;
        if (english) {
            count = wholeNumber(cell(row, countColumn));
        } else {
            const QString mainType = cell(row, PaperTypeTable::ColMainTypeDesc);
            for (size_t i = size_t(r); i < rows.size() && cell(rows[i], PaperTypeTable::ColMainTypeDesc) == mainType; ++i)
                count += wholeNumber(cell(rows[i], countColumn));
        }
        const QString total = QString::number(decimalNumber(score) * count, 'g', 15);
        Score result;
        result.scored = true;
        result.score = score;
        result.text = chineseNumerals ? lead + NumberToChineseText(score, QStringLiteral("2")) + QStringLiteral("分，共")
                + NumberToChineseText(total, QStringLiteral("2")) + QStringLiteral("分)\r")
                                      : lead + score + QStringLiteral("分，共") + total + QStringLiteral("分)\r");
        return result;
    };
    const QString perQuestion = cell(row, PaperTypeTable::ColScorePerQues);
    // A per-question score wins when both are filled; the per-answer score is read only when the
    // per-question cell is empty.
    if (!perQuestion.isEmpty())
        return make(perQuestion, PaperTypeTable::ColQuesCount, QStringLiteral("：(每題"));
    const QString perAnswer = cell(row, PaperTypeTable::ColScorePerAns);
    if (!perAnswer.isEmpty())
        return make(perAnswer, PaperTypeTable::ColAnsCount, QStringLiteral("：(每個答案"));
    // With no score, the line ends with a bare carriage return and `scored` is false.
    return Score { QStringLiteral("\r"), false, QString() };
}

std::vector<TitleRun> titleRuns(const QString& title, const QString& headingFont)
{
    if (title.isEmpty())
        return {};
    // Only a title starting with 應 in the bopomofo font is split. For example, "應用題" becomes "應"
    // in the second-reading font, then "用題" in the bopomofo font.
    if (headingFont == kBopomofoFont && title.startsWith(u'應'))
        return { { kSecondReadingFont, title.left(1) }, { kBopomofoFont, title.mid(1) } };
    return { { headingFont, title } };
}

void typeTitle(WordSelection& sel, const QString& title, const QString& headingFont)
{
    const std::vector<TitleRun> runs = titleRuns(title, headingFont);
    for (const TitleRun& run : runs) {
        // The font is switched only when there are several runs. A single run types in the font
        // the selection already has, which `writeHeadingLine` set to `line.font`.
        if (runs.size() > 1)
            sel.Font().Name(run.font);
        if (!run.text.isEmpty())
            sel.TypeText(run.text);
    }
}

void writeHeadingLine(WordSelection& sel, const HeadingLine& line)
{
    // The whole format is set before anything is typed, so the number, title, hint and score all
    // take it.
    sel.Font().Spacing(0);
    sel.Font().ColorIndex(wdAuto);
    sel.Font().Size(12);
    sel.Font().Name(line.font);
    sel.ParagraphFormat().LineSpacingRule(wdLineSpaceSingle);
    sel.ParagraphFormat().DisableLineHeightGrid(true);
    sel.Font().Bold(true);
    const QString number = NumberToChineseText(QString::number(line.sectionNo), QStringLiteral("2"));
    // As a field, the number is typed as EQ field code wrapping the numeral and "、"; otherwise it
    // is plain text.
    if (line.numberAsField)
        sel.Fields().Add(sel.Range(), wdFieldEmpty, QStringLiteral("eq \\o(\\s\\do 0(") + number + QStringLiteral("、))"), false);
    else
        sel.TypeText(number + QStringLiteral("、"));
    typeTitle(sel, line.title, line.font);
    if (!line.hint.isEmpty())
        sel.TypeText(line.hint);
    // The score text ends in a carriage return, which closes the heading paragraph.
    sel.TypeText(line.scoreText);
    // These resets come after the carriage return, so the next paragraph types non-bold PMingLiU.
    sel.Font().Bold(false);
    sel.Font().Name(QStringLiteral("PMingLiU"));
}

} // namespace SectionHeading
