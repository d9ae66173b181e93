#include "range/RemedyFile.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <iconv.h>

#include <cerrno>

namespace RemedyFile {

namespace {

/// Big5 as the zh-TW code page has it; what cannot be converted becomes U+FFFD.
QString decodeBig5(const QByteArray& bytes)
{
    // When iconv_open cannot provide a CP950 converter, the bytes are read as Latin-1, so each
    // byte still becomes one character.
    iconv_t converter = iconv_open("UTF-8", "CP950");
    if (converter == iconv_t(-1))
        return QString::fromLatin1(bytes);
    QByteArray out;
    // Output is gathered in 4096-byte chunks; after each iconv call the written part, the buffer
    // size minus targetLeft, is appended.
    QByteArray buffer(4096, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    while (inLeft > 0) {
        char* target = buffer.data();
        size_t targetLeft = size_t(buffer.size());
        const size_t done = iconv(converter, &in, &inLeft, &target, &targetLeft);
        out.append(buffer.constData(), buffer.size() - qsizetype(targetLeft));
        // E2BIG only means the chunk is full, so the loop runs again with the buffer emptied; any
        // other failure skips one input byte.
        if (done == size_t(-1) && errno != E2BIG) {
            // An invalid or cut-off sequence: one replacement character for its first byte.
            out.append("\xEF\xBF\xBD");
            // Stepping past one byte keeps the loop moving: a two-byte sequence cut after its
            // first byte at the end of the file gives one U+FFFD and ends the loop.
            ++in;
            --inLeft;
        }
    }
    iconv_close(converter);
    return QString::fromUtf8(out);
}

bool isAlnum(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9]+$"));
    return pattern.match(text).hasMatch();
}

// Blanks are U+0001 to U+0020; NUL is not a blank, so it stays inside an unquoted field.
bool isBlank(QChar c) { return c.unicode() >= 1 && c.unicode() <= 0x20; }

} // namespace

bool IsPlainFileName(const QString& argument)
{
    // Names meaning the folder itself or its parent are refused, as is an empty name.
    if (argument.isEmpty() || argument == QLatin1String(".") || argument == QLatin1String(".."))
        return false;
    // With no slash, backslash or NUL the name has no folder part: "a.cor" passes, "../a.cor" and
    // "sub\a.cor" do not.
    return !argument.contains(QLatin1Char('/')) && !argument.contains(QLatin1Char('\\'))
        && !argument.contains(QChar(0));
}

QString Decode(const QByteArray& bytes)
{
    // The mark is cut off before decoding, so the text never starts with U+FEFF.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder utf16(QStringDecoder::Utf16LE);
        return utf16(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(QStringDecoder::Utf16BE);
        return utf16(bytes.mid(2));
    }
    // Without a mark the whole array is first decoded as UTF-8; one invalid sequence sets
    // hasError, and then all the bytes are decoded again as Big5.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return decodeBig5(bytes);
}

QStringList CommaFields(const QString& line)
{
    QStringList fields;
    qsizetype p = 0;
    const qsizetype end = line.size();
    // Leading blanks are skipped once here; inside the loop each field's trailing blanks, one
    // comma and the blanks after it are skipped.
    while (p < end && isBlank(line[p]))
        ++p;
    while (p < end) {
        QString field;
        if (line[p] == QLatin1Char('"')) {
            ++p;
            while (p < end) {
                // A doubled quote adds one quote and goes on; a single quote closes the field; a
                // quote never closed runs the field to the end of the line.
                if (line[p] == QLatin1Char('"')) {
                    if (p + 1 < end && line[p + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                field += line[p++];
            }
        } else {
            const qsizetype start = p;
            while (p < end && !isBlank(line[p]) && line[p] != QLatin1Char(','))
                ++p;
            field = line.mid(start, p - start);
        }
        fields << field;
        // Text after a closing quote or a blank with no comma between starts a new field, e.g. "a
        // b,c" gives a, b and c, and "ab"x gives ab and x.
        while (p < end && isBlank(line[p]))
            ++p;
        if (p < end && line[p] == QLatin1Char(',')) {
            // A comma at the very end adds one empty field, so "A13,05," gives three fields; a
            // trailing comma followed by blanks adds none, and ",," yields an empty field between.
            if (p + 1 == end)
                fields << QString();
            do
                ++p;
            while (p < end && isBlank(line[p]));
        }
    }
    return fields;
}

Range Parse(const QString& text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    // A break after the last line adds no line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();

    Range range;
    if (lines.isEmpty())
        return range;
    static const QRegularExpression subject(QStringLiteral("^[A-Za-z]{2}"));
    if (subject.match(lines.first()).hasMatch())
        range.subjCode = lines.first().left(2);

    QStringList classTerms;
    QStringList lessons;
    QString previousBook;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList fields = CommaFields(lines[i]);
        if (fields.size() < 2)
            continue;
        const QString& book = fields[0];
        const QString& lesson = fields[1];
        // Fields after the second are ignored; the book must be exactly three letters or digits
        // and the lesson at least one.
        if (book.size() != 3 || !isAlnum(book) || !isAlnum(lesson))
            continue;
        // A book that comes back after another is listed again, as the lines run.
        if (book != previousBook)
            classTerms << QLatin1Char('\'') + book.left(2) + QLatin1Char('0') + book.mid(2, 1) + QLatin1Char('\'');
        previousBook = book;
        lessons << QLatin1Char('\'') + book + lesson + QLatin1Char('\'');
    }
    // For the lines "A13,05", "A13,06" and "B21,01", classTermList is 'A103','B201' and lessonList
    // is 'A1305','A1306','B2101'.
    range.classTermList = classTerms.join(QLatin1Char(','));
    range.lessonList = lessons.join(QLatin1Char(','));
    return range;
}

} // namespace RemedyFile
