/*
 * Converts cell text to and from SpreadsheetML's "_xHHHH_" form. escape writes unstorable
 * characters and lone surrogates as four-digit hex escapes and guards literal escapes with
 * "_x005F_"; unescape decodes every escape back to one character.
 */
#include "platform/excel/XlsxText.h"

namespace {

bool isHex(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

/// Whether "_xHHHH_" starts at `at`.
bool escapeAt(const QString& text, qsizetype at)
{
    // The length check comes first, so the indexing that follows stays inside the string.
    if (at + 7 > text.size() || text.at(at) != u'_' || text.at(at + 1) != u'x' || text.at(at + 6) != u'_')
        return false;
    for (qsizetype i = at + 2; i < at + 6; ++i)
        if (!isHex(text.at(i)))
            return false;
    return true;
}

/// Characters an XML 1.0 document cannot hold, and the carriage return, which XML turns into a line feed.
bool needsEscape(QChar c)
{
    const char16_t u = c.unicode();
    // The carriage return (0x0D) falls in this range, so it is written as "_x000D_".
    return (u < 0x20 && u != '\t' && u != '\n') || u == 0xFFFE || u == 0xFFFF;
}

QString hex4(char16_t u)
{
    // For 0x0D: "d", upper-cased to "D", padded to "000D", giving "_x000D_".
    return QStringLiteral("_x") + QString::number(uint(u), 16).toUpper().rightJustified(4, QLatin1Char('0'))
        + QLatin1Char('_');
}

} // namespace

namespace XlsxText {

QString escape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // "_x0041_" typed as text becomes "_x005F_x0041_", which unescape reads back as "_x0041_"
        // rather than "A".
        if (c == u'_' && escapeAt(text, i))
            out += QLatin1String("_x005F_");
        else if (needsEscape(c))
            out += hex4(c.unicode());
        else if (c.isHighSurrogate() && (i + 1 == text.size() || !text.at(i + 1).isLowSurrogate()))
            out += hex4(c.unicode());
        else if (c.isLowSurrogate() && (i == 0 || !text.at(i - 1).isHighSurrogate()))
            out += hex4(c.unicode());
        else
            out += c;
    }
    return out;
}

QString unescape(const QString& stored)
{
    if (!stored.contains(QLatin1String("_x")))
        return stored;
    QString out;
    out.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (escapeAt(stored, i)) {
            out += QChar(char16_t(stored.mid(i + 2, 4).toUShort(nullptr, 16)));
            // Together with the loop's ++i this skips all seven characters of the escape.
            i += 6;
        } else {
            out += stored.at(i);
        }
    }
    return out;
}

bool needsPreserve(const QString& text)
{
    // Empty text never needs preserving.
    return !text.isEmpty()
        && (text.front().isSpace() || text.back().isSpace() || text.contains(QLatin1Char('\n'))
            || text.contains(QLatin1Char('\t')));
}

} // namespace XlsxText
