#include "PrintedWords.h"

#include <QProcess>
#include <QRegularExpression>

#include <algorithm>

namespace PrintedWords {

QList<Page> read(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), pdf, QStringLiteral("-") });
    process.waitForFinished(60000);
    const QString xhtml = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression item(QStringLiteral(
        "<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">|<word xMin=\"([0-9.-]+)\" yMin=\"([0-9.-]+)\" "
        "xMax=\"([0-9.-]+)\" yMax=\"([0-9.-]+)\">([^<]*)</word>"));
    QList<Page> pages;
    for (auto it = item.globalMatch(xhtml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.hasCaptured(1)) {
            pages.append(Page { m.captured(1).toDouble(), m.captured(2).toDouble(), {} });
        } else if (!pages.isEmpty()) {
            pages.last().words.append(Word { m.captured(7), m.captured(3).toDouble(), m.captured(4).toDouble(),
                m.captured(5).toDouble(), m.captured(6).toDouble() });
        }
    }
    return pages;
}

QList<std::pair<Word, Word>> overlapping(const Page& page, double slack)
{
    // Sorted by their tops, each word is compared with the words that start above its bottom only.
    QList<Word> words = page.words;
    std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) { return a.top < b.top; });
    QList<std::pair<Word, Word>> pairs;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const Word& a = words[i];
        for (qsizetype k = i + 1; k < words.size() && words[k].top < a.bottom - slack; ++k) {
            const Word& b = words[k];
            const double across = std::min(a.right, b.right) - std::max(a.left, b.left);
            const double down = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
            if (across > slack && down > slack)
                pairs.append({ a, b });
        }
    }
    return pairs;
}

QList<Word> offPage(const Page& page, double slack)
{
    QList<Word> off;
    for (const Word& w : page.words)
        if (w.left < -slack || w.top < -slack || w.right > page.width + slack || w.bottom > page.height + slack)
            off.append(w);
    return off;
}

} // namespace PrintedWords
