/*
 * Small calculations behind the layout page's analysis grids and pie chart: lesson rows, rounded
 * percentages, ampersand doubling for display and slice colours.
 */
#include "paper/AnalysisFigures.h"

#include <algorithm>

namespace AnalysisFigures {

Row lessonRow(
    const QString& bookCode, const QString& lessonNum, const QString& name, const QString& description, int count)
{
    Row row;
    // With a description, the name goes to the hidden column; without one, lessonName stays empty.
    if (!description.isEmpty()) {
        row.content = escapeAmpersands(description);
        row.lessonName = escapeAmpersands(name);
    } else {
        row.content = escapeAmpersands(name);
    }
    row.count = count;
    row.code = bookCode + lessonNum;
    return row;
}

QStringList percentages(const QList<int>& counts)
{
    qint64 total = 0;
    for (int count : counts)
        total += count;
    QStringList shares;
    for (int count : counts) {
        // Adding 0.5 before truncating rounds half up. For counts {1,2}, 33.3 becomes 33% and 66.7
        // becomes 67%.
        const int share = total == 0 ? 0 : int(count * 100.0 / double(total) + 0.5);
        shares.append(QString::number(share) + QLatin1Char('%'));
    }
    return shares;
}

QString escapeAmpersands(const QString& text)
{
    QString escaped = text;
    return escaped.replace(QStringLiteral(" & "), QStringLiteral(" && "));
}

QString unescapeAmpersands(const QString& text)
{
    QString plain = text;
    return plain.replace(QStringLiteral(" && "), QStringLiteral(" & "));
}

quint32 sliceColor(int i)
{
    static const quint32 kBase[9]
        = { 0xFF8080, 0x404080, 0x80FFFF, 0xFFFFC0, 0xFFC0FF, 0x0080FF, 0xFF0000, 0xC0FFC0, 0x0000C0 };
    const quint32 base = kBase[i % 9];
    // For i=10, base comes from kBase[1] and darker is 50, which lies wholly in the low byte. Only
    // that channel drops by 50, and it stops at 0.
    const quint32 darker = 50u * quint32(i / 9);
    quint32 colour = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int channel = int((base >> shift) & 0xFF) - int((darker >> shift) & 0xFF);
        colour |= quint32(std::max(channel, 0)) << shift;
    }
    return colour;
}

QColor sliceQColor(int i)
{
    const quint32 bgr = sliceColor(i);
    // The low byte of sliceColor holds red, so the bytes are read back from low to high as red,
    // green and blue.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

} // namespace AnalysisFigures
