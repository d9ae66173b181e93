/*
 * Reads a question-number file's first line, splits it into distinct numbers and words the notice
 * of numbers outside the range; callers go from firstLine to numbers to notInRangeMessage.
 */
#include "review/NumberFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

namespace NumberFile {

std::optional<QString> firstLine(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return std::nullopt;
    // Stateless decoding sets hasError on any invalid sequence, which triggers the Big5 retry;
    // without a Big5 codec the bytes are read as Latin-1.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        QStringDecoder big5("Big5");
        text = big5.isValid() ? QString(big5.decode(bytes)) : QString::fromLatin1(bytes);
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    return end < 0 ? text : text.left(end);
}

QStringList numbers(const QString& line)
{
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    QStringList out;
    QSet<QString> seen;
    for (const QString& item : line.split(separators, Qt::SkipEmptyParts)) {
        // Case-folded keys drop "ab12" after "AB12" while the first spelling is kept.
        const QString key = item.toCaseFolded();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        out << item;
    }
    return out;
}

QString notInRangeMessage(const QStringList& missing)
{
    if (missing.size() <= kListedNumbers)
        return QStringLiteral("下列題號不在選擇範圍內:") + missing.join(QLatin1Char(','));
    // With 60 missing numbers the notice states 60, lists the first 50 and ends with an ellipsis.
    return QStringLiteral("下列題號不在選擇範圍內(共 %1 個，列出前 %2 個):").arg(missing.size()).arg(kListedNumbers)
        + missing.first(kListedNumbers).join(QLatin1Char(',')) + QStringLiteral(",…");
}

} // namespace NumberFile
