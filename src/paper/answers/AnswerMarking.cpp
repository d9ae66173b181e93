/*
 * Colours and sets fonts on a question's answer ("A" plus its number) and explanation ("R" plus
 * its number) bookmarks by moving Word's selection onto each one. It also builds a listening
 * track's tag, number, source path and copy name from the paper title and the CD number.
 * colourAnswer passes over a missing answer and a missing explanation separately.
 * markAfterNumbering lets only a missing explanation go.
 */
#include "paper/answers/AnswerMarking.h"

#include "common/TextHelpers.h"
#include "paper/BuildError.h"
#include "paper/QuestionNumbering.h"
#include "platform/os/AppContext.h"
#include "platform/os/PathResolver.h"
#include "platform/word/WordApplication.h"
#include "platform/word/WordError.h"
#include "platform/word/format/WordFormat.h"

#include <QStringList>

namespace AnswerMarking {

namespace {

// Selecting the whole bookmark makes the font calls that follow apply to its text. A missing
// bookmark comes back as the WordError that the callers catch or let through.
void goTo(WordSelection& sel, const QString& name) { sel.GoTo(wdGoToBookmark, 0, 0, name); }

} // namespace

void colourAnswer(WordApplication& word, const QString& quesNo)
{
    WordSelection& sel = word.Selection();
    try {
        goTo(sel, QStringLiteral("A") + quesNo);
        sel.Font().ColorIndex(wdBlue);
        sel.ParagraphFormat().AutoAdjustRightIndent(false);
        sel.ParagraphFormat().DisableLineHeightGrid(true);
    } catch (const WordError&) {
        // No answer in this paper.
    }
    // This try is separate, so a paper without the answer still gets its explanation coloured.
    try {
        goTo(sel, QStringLiteral("R") + quesNo);
        sel.Font().ColorIndex(wdGreen);
    } catch (const WordError&) {
        // No explanation in this paper.
    }
}

void markAfterNumbering(WordApplication& word, const QString& quesNo, const QString& subjCode,
    const QString& clasGrd, bool withAnswers)
{
    WordSelection& sel = word.Selection();
    const QString script = QStringLiteral("標楷體");
    if (subjCode == u"NA" && QuestionNumbering::gradeOf(clasGrd) >= 4) {
        // These lines sit outside any try, so a missing Q or A bookmark here throws out of the
        // call.
        goTo(sel, QStringLiteral("Q") + quesNo);
        sel.Font().Name(script);
        if (withAnswers) {
            goTo(sel, QStringLiteral("A") + quesNo);
            sel.Font().Name(script);
            try {
                goTo(sel, QStringLiteral("R") + quesNo);
                sel.Font().Name(script);
                sel.Font().ColorIndex(wdGreen);
            } catch (const WordError&) {
                // A question without an explanation.
            }
        }
    }
    // This runs after the NA block, so the answer ends blue there too. With answers, a missing A
    // bookmark throws.
    if (withAnswers) {
        goTo(sel, QStringLiteral("A") + quesNo);
        sel.Font().ColorIndex(wdBlue);
    }
}

QString trackTag(const QString& paperTitle)
{
    static const QStringList marks = { QStringLiteral("Ａ卷"), QStringLiteral("Ｂ卷"), QStringLiteral("Ｃ卷"),
        QStringLiteral("Ｄ卷"), QStringLiteral("Ｅ卷"), QStringLiteral("１卷"), QStringLiteral("２卷"),
        QStringLiteral("３卷"), QStringLiteral("４卷"), QStringLiteral("５卷") };
    // Marks are tried in list order and the first one found wins. For example, a title holding
    // both Ａ卷 and Ｂ卷 gives "Ａ卷--".
    for (const QString& mark : marks)
        if (paperTitle.contains(mark))
            return mark + QStringLiteral("--");
    return {};
}

bool isLaterVariant(const QString& paperTitle)
{
    static const QStringList marks = { QStringLiteral("Ｂ卷"), QStringLiteral("Ｃ卷"), QStringLiteral("Ｄ卷"),
        QStringLiteral("Ｅ卷"), QStringLiteral("２卷"), QStringLiteral("３卷"), QStringLiteral("４卷"),
        QStringLiteral("５卷") };
    // Ａ卷 and １卷 are not in this list, so the first variant never counts as later.
    for (const QString& mark : marks)
        if (paperTitle.contains(mark))
            return true;
    return false;
}

QString trackNumber(const QString& cdNum)
{
    bool ok = false;
    // Spaces around the value are dropped before parsing, so " 7 " gives 7 and then "07".
    const int n = cdNum.trimmed().toInt(&ok);
    if (!ok)
        throw BuildError(QStringLiteral("語音檔編號「") + cdNum + QStringLiteral("」不是整數"));
    return ZeroPad(n, 2);
}

std::optional<QString> trackSource(const QString& subjCode, const QString& classTerm, const QString& nn)
{
    const QString mp3 = AppContext::current().appPath(QStringLiteral("MP3"));
    // Example: subject EN, term T1 and nn "07" give the relative path "EN/T1/07-AudioTrack 07.mp3"
    // under the MP3 folder.
    return PathResolver::resolveInside(mp3, subjCode + QLatin1Char('/') + classTerm + QLatin1Char('/') + nn
            + QStringLiteral("-AudioTrack ") + nn + QStringLiteral(".mp3"));
}

QString trackCopyName(const QString& tag, int place, const QString& nn)
{
    // Example: tag "Ａ卷--", place 3 and nn "07" give "Ａ卷--03-AudioTrack 07.mp3".
    return tag + ZeroPad(place, 2) + QStringLiteral("-AudioTrack ") + nn + QStringLiteral(".mp3");
}

} // namespace AnswerMarking
