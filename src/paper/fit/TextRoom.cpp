/*
 * Estimates the room text takes on a vertical paper: ems measures a run, and paragraphRoom turns
 * ems and size into the breadth across its lines.
 */
#include "paper/fit/TextRoom.h"

#include "platform/word/model/WordMeasures.h"

#include <QChar>

#include <algorithm>
#include <cmath>

namespace TextRoom {

double ems(QStringView text)
{
    double length = 0;
    for (const QChar c : text)
        length += c.unicode() >= 0x2E80 ? 1.0 : c == QLatin1Char(' ') ? kSpaceShare : kNarrowShare;
    return length;
}

double fontSize(QStringView halfPoints, double fallback)
{
    const double size = WordMeasures::decimal(halfPoints).value_or(0) / 2;
    return size >= 1 && size <= 1638 ? size : fallback;
}

double paragraphRoom(double ems, double size, double lineLength)
{
    // For example, 20 ems at 10 pt on 100-pt lines gives ceil(200/100) = 2 lines, so 2 × 10 × 1.45
    // = 29 pt; a line shorter than one character still holds one.
    return std::max(1.0, std::ceil(ems * size / std::max(lineLength, size))) * size * kLineHeight;
}

} // namespace TextRoom
