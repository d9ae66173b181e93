/*
 * Small text helpers for SQL literals, comma-separated fields, zero padding, Chinese numerals, and
 * answer, difficulty and source names; each works on a copy of its input.
 */
#include "common/TextHelpers.h"

QString QuoteSql(const QString& text)
{
    QString quoted = text;
    // Example: "it's" gives "it''s", for use inside a single-quoted SQL literal.
    return quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString HashToZero(const QString& text)
{
    QString zeroed = text;
    return zeroed.replace(QLatin1Char('#'), QLatin1Char('0'));
}

QString GetCsvField(const QString& list, int n)
{
    QString rest = list;
    QString field;
    // Each pass takes the text up to the next comma; once the commas run out, the rest is taken,
    // and after that an empty text. Example: "a,b,c" with n 2 gives "b", and with n 5 gives "".
    for (int pass = 0; pass < n; ++pass) {
        const qsizetype comma = rest.indexOf(QLatin1Char(','));
        if (comma < 0) {
            field = rest;
            rest.clear();
        } else {
            field = rest.left(comma);
            rest = rest.mid(comma + 1);
        }
    }
    return n < 1 ? QString() : field;
}

QString ZeroPad(int value, int width)
{
    const QString digits = QString::number(value);
    if (digits.size() >= width)
        return digits;
    // Example: 7 at width 3 gives "007"; a number already that wide or wider is returned as it is.
    return (QString(19, QLatin1Char('0')) + digits).right(width);
}

namespace {
const QChar kNumerals[] = { u'一', u'二', u'三', u'四', u'五', u'六', u'七', u'八', u'九' };

QString numeralsWithUnits(const QString& number)
{
    const qsizetype n = number.size();
    QString text;
    for (qsizetype i = 1; i <= n; ++i) {
        const QChar ch = number[i - 1];
        if (ch >= u'1' && ch <= u'9')
            text += kNumerals[ch.unicode() - u'1'];
        if (ch == u'0')
            continue;
        // Units are added only for two- or three-digit numbers, and a zero gets neither numeral
        // nor unit. Examples: "25" gives 二十五, "10" gives 十, "12" gives 十二, "305" gives 三百五 and
        // "110" gives 一百一十.
        if ((n == 2 && i == 1) || (n == 3 && i == 2)) {
            if (n == 2 && ch == u'1')
                text = QStringLiteral("十");
            else
                text += u'十';
        } else if (n == 3 && i == 1) {
            text += u'百';
        }
    }
    return text;
}
} // namespace

QString NumberToChineseText(const QString& number, const QString& style)
{
    const qsizetype dot = number.indexOf(u'.');
    // A decimal point takes precedence over the style: "0.5" gives "０．五", and "2.5" gives "二．五".
    if (dot >= 0) {
        const QString whole = number.left(dot);
        const QString first = whole == QStringLiteral("0") ? QStringLiteral("０") : numeralsWithUnits(whole);
        return first + u'．' + numeralsWithUnits(number.mid(dot + 1));
    }
    // Style "1" gives full-width digits and drops anything else ("12a" gives "１２"); styles other
    // than "1" and "2" give an empty text.
    if (style == QStringLiteral("1")) {
        QString text;
        for (const QChar ch : number) {
            if (ch >= u'0' && ch <= u'9')
                text += QChar(u'０' + (ch.unicode() - u'0'));
        }
        return text;
    }
    if (style == QStringLiteral("2"))
        return numeralsWithUnits(number);
    return {};
}

QString DifficultyName(const QString& code)
{
    const QString upper = code.toUpper();
    if (upper == QStringLiteral("A"))
        return QStringLiteral("易");
    if (upper == QStringLiteral("B"))
        return QStringLiteral("中");
    if (upper == QStringLiteral("C"))
        return QStringLiteral("難");
    if (upper == QStringLiteral("D"))
        return QStringLiteral("挑戰");
    return {};
}

QString NormalizeAnswer(const QString& answer)
{
    static const struct { const char16_t* from; const char16_t* to; } kSteps[] = {
        { u"\u0013 (", u"(" }, { u"\u0013(", u"(" }, { u")\u0014\u0015", u")" },
        { u"Ａ", u"A" }, { u"Ｂ", u"B" }, { u"Ｃ", u"C" }, { u"Ｄ", u"D" },
        { u"１", u"1" }, { u"２", u"2" }, { u"３", u"3" }, { u"４", u"4" },
        { u"Ｏ", u"O" }, { u"○", u"O" }, { u"╳", u"X" }, { u"×", u"X" },
        { u"(", u"" }, { u")", u"" }, { u"（", u"" }, { u"）", u"" },
    };
    QString text = answer;
    // Replacements run in table order, so the bracket forms carrying control characters are
    // reduced before brackets are stripped. Example: "（Ｂ）" gives "B". The result is the first
    // character left, or one space when none is left.
    for (const auto& step : kSteps)
        text.replace(QString::fromUtf16(step.from), QString::fromUtf16(step.to), Qt::CaseSensitive);
    return text.isEmpty() ? QStringLiteral(" ") : text.left(1);
}

QString QuesSourceName(const QString& classTerm)
{
    if (classTerm.size() < 3)
        return {};
    // Only the third character counts, upper-cased: "0" and "5" have names, while any other source
    // or a key shorter than three gives an empty text.
    const QChar source = classTerm[2].toUpper();
    if (source == u'0')
        return QStringLiteral("題庫題目");
    if (source == u'5')
        return QStringLiteral("習作");
    return {};
}

long double CmToPoints(float cm)
{
    // This is 72 / 2.54 points per centimetre, so 2.54 cm gives about 72 points.
    constexpr double kPointsPerCm = 28.34646;
    return static_cast<long double>(cm) * static_cast<long double>(kPointsPerCm);
}
