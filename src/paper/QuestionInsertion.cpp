/*
 * Builds question document paths from the bank's folder, term, lesson and number, together with
 * the texts typed for each question: the notice for an unusable document, the four coloured
 * annotation lines of a paper with answers, and the "$"-joined remedial-analysis line.
 * annotationLines turns a record into texts and colours, and typeAnnotations applies them at the
 * Word selection in that order.
 */
#include "paper/QuestionInsertion.h"

#include "platform/os/PathResolver.h"
#include "platform/os/RegularFile.h"
#include "platform/word/WordSelection.h"
#include "platform/word/format/WordFormat.h"

namespace QuestionInsertion {

QString documentPath(const QString& quesDocPath, const QString& classTerm, const QString& lesnNum,
    const QString& quesNo)
{
    // Plain joining: folder "/bank/Single/", term "T1", lesson "05" and number "Q9" give
    // "/bank/Single/T105/Q9.docx".
    return quesDocPath + classTerm + lesnNum + QLatin1Char('/') + quesNo + QStringLiteral(".docx");
}

std::optional<QString> resolvedDocumentPath(const QString& quesDocPath, const QString& classTerm,
    const QString& lesnNum, const QString& quesNo)
{
    // With both columns empty the relative part would start with "/", and no path is given.
    if (classTerm.isEmpty() && lesnNum.isEmpty())
        return std::nullopt;
    return PathResolver::resolveInside(
        quesDocPath, classTerm + lesnNum + QLatin1Char('/') + quesNo + QStringLiteral(".docx"));
}

QString unusableDocumentNotice(const QString& quesDocPath, const QString& classTerm, const QString& lesnNum,
    const QString& quesNo)
{
    const QString shown = documentPath(quesDocPath, classTerm, lesnNum, quesNo);
    const QString here
        = PathResolver::resolve(quesDocPath, classTerm + lesnNum + QLatin1Char('/') + quesNo + QStringLiteral(".docx"));
    // The unreadable notice needs the resolved name to be inside the folder and something there
    // other than a regular file; every other case reports the file as missing.
    if (PathResolver::isInside(quesDocPath, here) && RegularFile::isOtherThanRegular(here))
        return QStringLiteral("題目檔案無法讀取:") + shown + QStringLiteral("\n不是一般檔案(連結、管線、裝置或資料夾)");
    return QStringLiteral("檔案遺失:") + shown;
}

QString abilityText(const QString& remk)
{
    if (!remk.contains(u';'))
        return QStringLiteral("能力指標：") + remk + QLatin1Char('\r');
    QString text = remk;
    // The 0x15 character is removed only when REMK is split.
    text.remove(QChar(0x15));
    const qsizetype first = text.indexOf(u';');
    const QString part1 = text.left(first);
    const QString rest = text.mid(first + 1);
    const qsizetype second = rest.indexOf(u';');
    const QString part2 = second < 0 ? QString() : rest.left(second);
    // With one ";" the text after it is the third part and the second is empty; "a;b;c" gives
    // 學習表現：a, 學習內容：b and 核心素養：c joined by U+3000, and any further ";" stays in the third part.
    const QString part3 = second < 0 ? rest : rest.mid(second + 1);

    QString line;
    const auto add = [&line](const QString& label, const QString& part) {
        if (part.isEmpty())
            return;
        if (!line.isEmpty())
            line += QChar(0x3000);
        line += label + part;
    };
    add(QStringLiteral("學習表現："), part1);
    add(QStringLiteral("學習內容："), part2);
    add(QStringLiteral("核心素養："), part3);
    return line.isEmpty() ? QString() : line + QLatin1Char('\r');
}

QString cognitionLevelName(const QString& quesCate)
{
    if (quesCate == u"1" || quesCate == u"2")
        return QStringLiteral("知識");
    if (quesCate == u"3")
        return QStringLiteral("理解");
    if (quesCate == u"4")
        return QStringLiteral("應用");
    if (quesCate == u"5")
        return QStringLiteral("分析");
    if (quesCate == u"6")
        return QStringLiteral("綜合");
    return QStringLiteral("評鑑");
}

QString difficultyName(const QString& difcCode)
{
    if (difcCode == u"A")
        return QStringLiteral("易");
    if (difcCode == u"B")
        return QStringLiteral("中");
    if (difcCode == u"C")
        return QStringLiteral("難");
    return QStringLiteral("挑戰");
}

std::vector<AnnotationLine> annotationLines(const PaperQueries::QuestionRecord& record)
{
    return {
        { abilityText(record.remk), wdViolet, false },
        { QStringLiteral("認知層次：") + cognitionLevelName(record.quesCate) + QLatin1Char('\r'), wdTeal, true },
        { QStringLiteral("難易度：") + difficultyName(record.difcCode) + QLatin1Char('\r'), wdDarkYellow, false },
        { QStringLiteral("題號：") + record.quesNo.right(7) + QLatin1Char('\r'), wdDarkRed, false },
    };
}

void typeAnnotations(WordSelection& sel, const PaperQueries::QuestionRecord& record)
{
    for (const AnnotationLine& line : annotationLines(record)) {
        // The font is set even for an empty line, so the text typed next takes the last line's
        // format.
        sel.Font().Name(QStringLiteral("PMingLiU"));
        sel.Font().ColorIndex(line.colorIndex);
        if (line.clearsBold)
            sel.Font().Bold(false);
        sel.Font().Size(12);
        if (!line.text.isEmpty())
            sel.TypeText(line.text);
    }
}

// "ABCDE" gives "ABD"; a shorter term gives a shorter code.
QString bookCode(const QString& classTerm) { return classTerm.left(2) + classTerm.mid(3, 1); }

QString remedialLine(int runningNumber, const PaperQueries::QuestionRecord& record)
{
    // With running number 3 the line starts "3$" + QUES_NO + "$" + the book code, and LESN_NAME
    // stands twice when LESN_DESC is "0".
    const bool noDescription = record.lesnDesc.isEmpty() || record.lesnDesc == u"0" || record.lesnDesc == u"00";
    return QStringList { QString::number(runningNumber), record.quesNo, bookCode(record.classTerm), record.lesnNum,
        record.classTermDesc, record.lesnName, noDescription ? record.lesnName : record.lesnDesc }
        .join(u'$');
}

} // namespace QuestionInsertion
