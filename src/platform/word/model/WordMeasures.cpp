/*
 * Reads measures written in a document's XML into numbers held within Word's bounds. decimal is
 * the one parser: twips, percent and emu build on it and clamp what it gives, gridWidths reads
 * each grid column through twipsOf, and the VML functions split a style or a point and turn each
 * length into points by a unit factor. Unreadable text comes back as nullopt, 0 or an empty
 * string.
 */
#include "platform/word/model/WordMeasures.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace WordMeasures {

std::optional<double> decimal(QStringView text)
{
    text = text.trimmed();
    bool whole = false;
    // A whole number that fits a qint64 takes this path: "12" gives 12.0.
    if (const qint64 value = text.toLongLong(&whole); whole)
        return double(value);
    // A sign, digits with at most one point among them, and an exponent: what Word and XML Schema read as a number.
    qsizetype i = 0;
    const auto digits = [&text, &i] {
        const qsizetype from = i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        return i - from;
    };
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    // The digits on both sides of the point count together, so ".5" and "5." pass, while "." or
    // "-" alone gives 0 digits and is refused.
    qsizetype mantissa = digits();
    if (i < text.size() && text[i] == u'.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        // An exponent mark needs a digit after it: "1e" and "1e+" are refused.
        if (digits() == 0)
            return std::nullopt;
    }
    // Anything left after the number, such as the sign in "100%", refuses the whole text.
    if (i != text.size())
        return std::nullopt;
    // Past a double's range the conversion gives infinity (too large) or 0 (too small), its flag unset.
    bool ok = false;
    return text.toDouble(&ok);
}

double percent(QStringView text)
{
    text = text.trimmed();
    const bool sign = text.endsWith(u'%');
    const double read = decimal(sign ? text.chopped(1) : text).value_or(0);
    // Without a sign the number is fiftieths: "5000" gives 100, "50%" gives 50; an infinite read
    // ("1e400") gives 0 and a negative one 0.
    return std::isfinite(read) ? std::max(0.0, sign ? read : read / 50) : 0;
}

int twips(QStringView text)
{
    const std::optional<double> value = decimal(text);
    if (!value)
        return 0;
    // Clamped before rounding so lround never sees a value beyond int: "1e400" gives 31680,
    // "1503.5" gives 1504.
    return int(std::lround(std::clamp(*value, double(-kLargestTwips), double(kLargestTwips))));
}

std::vector<int> gridWidths(const XmlElement& tbl)
{
    std::vector<int> widths;
    if (const XmlElement* grid = tbl.child(u"w:tblGrid"))
        for (const XmlElement& col : grid->children)
            if (col.name == u"w:gridCol")
                widths.push_back(twipsOf(&col));
    return widths;
}

qint64 boundedEmu(double emu)
{
    // std::clamp would pass NaN through to llround, so NaN is caught first.
    if (std::isnan(emu))
        return 0;
    return std::llround(std::clamp(emu, 0.0, double(kLargestEmu)));
}

std::optional<qint64> emu(QStringView text)
{
    const std::optional<double> value = decimal(text);
    return value ? std::optional<qint64>(boundedEmu(*value)) : std::nullopt;
}

std::optional<double> vmlPoints(const QString& value, double bare)
{
    static const QRegularExpression length(
        QStringLiteral("^([-+]?[0-9]*\\.?[0-9]+(?:e[-+]?[0-9]+)?)\\s*(pt|in|cm|mm|px|pc|emu)?$"));
    // Lowercased so "PT" matches; relative units such as "%" or "em" fail the pattern.
    const QRegularExpressionMatch m = length.match(value.trimmed().toLower());
    const std::optional<double> number = m.hasMatch() ? decimal(m.capturedView(1)) : std::nullopt;
    if (!number)
        return std::nullopt;
    const QString unit = m.captured(2);
    // With no unit `bare` applies; "12700emu" gives 1 point, "2.54cm" gives 72.
    const double perUnit = unit == u"pt" ? 1.0
        : unit == u"in"                  ? 72.0
        : unit == u"cm"                  ? 72.0 / 2.54
        : unit == u"mm"                  ? 72.0 / 25.4
        : unit == u"pc"                  ? 12.0
        : unit == u"px"                  ? 0.75
        : unit == u"emu"                 ? 1 / 12700.0
                                         : bare;
    // Within a drawing's largest size either way, whatever the file writes ("1e308pt").
    constexpr double largest = double(kLargestEmu) / 12700;
    return std::clamp(*number * perUnit, -largest, largest);
}

QString vmlProperty(const QString& style, QStringView name)
{
    // The name ends at the first colon and the value keeps any later ones; names compare
    // case-sensitively and the first match wins.
    for (const QString& item : style.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (item.section(QLatin1Char(':'), 0, 0).trimmed() == name)
            return item.section(QLatin1Char(':'), 1).trimmed();
    return {};
}

std::optional<QPointF> vmlPoint(const QString& value)
{
    const QStringList xy = value.split(QLatin1Char(','));
    // "10,20" gives (7.5, 15); any other number of parts, such as "1,2,3", gives nullopt.
    const std::optional<double> x = xy.size() == 2 ? vmlPoints(xy[0], 0.75) : std::nullopt;
    const std::optional<double> y = xy.size() == 2 ? vmlPoints(xy[1], 0.75) : std::nullopt;
    return x && y ? std::optional(QPointF(*x, *y)) : std::nullopt;
}

} // namespace WordMeasures
