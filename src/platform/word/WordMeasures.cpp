/*
 * Converts a VML length to points from an optional minus sign, a decimal number and an optional
 * unit, in any letter case. Text that does not parse gives no value.
 */
#include "platform/word/WordMeasures.h"

#include <QRegularExpression>

namespace WordMeasures {

std::optional<double> vmlPoints(const QString& value, double bare)
{
    static const QRegularExpression length(QStringLiteral("^(-?[0-9]*\\.?[0-9]+)\\s*(pt|in|cm|mm|px|pc|emu)?$"));
    const QRegularExpressionMatch m = length.match(value.trimmed().toLower());
    if (!m.hasMatch())
        return std::nullopt;
    const QString unit = m.captured(2);
    // A unitless number uses the caller's `bare` factor: "36" with bare 0.75 gives 27, "1in" gives
    // 72, "1.5cm" about 42.52.
    const double perUnit = unit == u"pt" ? 1.0
        : unit == u"in"                  ? 72.0
        : unit == u"cm"                  ? 72.0 / 2.54
        : unit == u"mm"                  ? 72.0 / 25.4
        : unit == u"pc"                  ? 12.0
        : unit == u"px"                  ? 0.75
        : unit == u"emu"                 ? 1 / 12700.0
                                         : bare;
    return m.captured(1).toDouble() * perUnit;
}

} // namespace WordMeasures
