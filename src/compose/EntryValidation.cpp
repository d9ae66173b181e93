/*
 * Normalises the count and score texts of one type row when a cell is committed. The ScoreText
 * helpers do the number work: parse accepts only unsigned plain decimals, roundScore rounds a
 * typed score to one decimal, and groupSum formats a float total. validate clears a zero count
 * pair, checks both counts against their totals and both scores against 100, and stops at the
 * first refusal. It then keeps at most one non-zero score and refreshes the score copies; a
 * refused cell is restored from its committed copy.
 */
#include "compose/EntryValidation.h"

#include "common/TypeGridColumns.h"

#include <QRegularExpression>

#include <cmath>

namespace ScoreText {

QString general(double value)
{
    // 15 significant digits, as the framework's general format: 33.3 * 3 + 0.1 must read "100".
    return QString::number(value, 'g', 15);
}

bool parse(const QString& text, double* value)
{
    // No sign, exponent or spaces pass, and the empty text fails: "12.", "0.5" and ".5" match,
    // "-1" and "1e3" do not.
    static const QRegularExpression decimal(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!decimal.match(text).hasMatch())
        return false;
    QString plain = text;
    if (plain.endsWith(QLatin1Char('.')))
        plain.chop(1);
    bool ok = false;
    const double parsed = plain.toDouble(&ok);
    if (ok && value)
        *value = parsed;
    return ok;
}

QString roundScore(const QString& typed)
{
    QString text = typed;
    if (text.startsWith(QLatin1Char('.')))
        text.prepend(QLatin1Char('0'));
    double value = 0;
    // A text that parse refuses comes back as typed, with only the leading "0" added.
    if (!text.contains(QLatin1Char('.')) || !parse(text, &value))
        return text;
    // Adding 0.05 and cutting after the first decimal rounds half up: 2.96 gives "3.01", cut to
    // "3.0", then "3"; 2.45 gives "2.5".
    QString rounded = general(value + 0.05);
    const qsizetype point = rounded.indexOf(QLatin1Char('.'));
    if (point >= 0)
        rounded.truncate(point + 2);
    if (rounded.endsWith(QLatin1String(".0")))
        rounded.chop(2);
    return rounded;
}

QString groupSum(float sum)
{
    // Rounds to tenths before splitting: 12.34f gives 123 tenths, so "12.3"; 0.5f gives 5 tenths,
    // so ".5" with no leading zero.
    const long double tenths = std::floor(static_cast<long double>(sum) * 10 + 0.5L);
    const long long whole = static_cast<long long>(tenths / 10);
    const int decimal = static_cast<int>(static_cast<long long>(tenths) % 10);
    QString text = whole == 0 ? QString() : QString::number(whole);
    if (decimal != 0)
        text += QLatin1Char('.') + QString::number(decimal);
    return text; // a sum that rounds to 0 has no digit to show
}

} // namespace ScoreText

namespace {

/// Checks a count cell; puts its committed copy back and returns the message when it is refused.
QString checkCount(QString& count, const QString& avail, const QString& copy, const QString& badText,
    const QString& tooLargeText)
{
    if (count.isEmpty())
        return {};
    bool ok = false;
    const int value = count.toInt(&ok);
    QString message;
    // A count must be a non-negative integer; an available total that does not read as a number
    // counts as 0.
    if (count.contains(QLatin1Char('.')) || !ok || value < 0)
        message = badText;
    else if (value > avail.toInt())
        message = tooLargeText;
    if (!message.isEmpty())
        count = copy;
    return message;
}

/// Rounds a score cell; puts its committed copy back and returns the message when it is refused.
QString checkScore(QString& score, const QString& copy)
{
    if (score.isEmpty())
        return {};
    // The rounded text stays in the cell even when accepted, so "100.04" becomes "100" and passes,
    // while "100.05" becomes "100.1" and is refused.
    score = ScoreText::roundScore(score);
    double value = 0;
    QString message;
    if (!ScoreText::parse(score, &value))
        message = QStringLiteral("請輸入正確分數！");
    else if (value > 100)
        message = QStringLiteral("佔分數字太大！");
    if (!message.isEmpty())
        score = copy;
    return message;
}

bool isZero(const QString& score)
{
    double value = 0;
    return ScoreText::parse(score, &value) && value == 0;
}

} // namespace

namespace EntryValidation {

QString validate(EntryCells& cells, int leavingCol)
{
    // Only the exact text "0" in either count empties both counts, before either is checked.
    if (cells.quesCount == QLatin1String("0") || cells.ansCount == QLatin1String("0")) {
        cells.quesCount.clear();
        cells.ansCount.clear();
    }
    QString message = checkCount(cells.quesCount, cells.availQues, cells.inputQues, QStringLiteral("請輸入正確題數！"),
        QStringLiteral("不可以大於總題數！"));
    if (message.isEmpty())
        message = checkCount(cells.ansCount, cells.availAns, cells.inputAns, QStringLiteral("請輸入正確答數！"),
            QStringLiteral("不可以大於總答數！"));
    if (message.isEmpty())
        message = checkScore(cells.scorePerQues, cells.inputScorePerQues);
    if (message.isEmpty())
        message = checkScore(cells.scorePerAns, cells.inputScorePerAns);
    // Checks stop at the first refused cell, so the cells after it are neither checked nor
    // rounded.
    if (!message.isEmpty())
        return message;

    if (isZero(cells.scorePerQues))
        cells.scorePerQues.clear();
    if (isZero(cells.scorePerAns))
        cells.scorePerAns.clear();
    // A type is scored per question or per answer, never both: the cell being committed wins.
    if (!cells.scorePerQues.isEmpty() && !cells.scorePerAns.isEmpty()) {
        if (leavingCol == TypeGrid::ColScorePerQues)
            cells.scorePerAns.clear();
        else
            cells.scorePerQues.clear();
    }
    // Only the score copies are refreshed here; the count copies are not changed.
    cells.inputScorePerQues = cells.scorePerQues;
    cells.inputScorePerAns = cells.scorePerAns;
    return {};
}

} // namespace EntryValidation
