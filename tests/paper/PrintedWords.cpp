/*
 * Test helpers that read a rendered PDF through the pdftotext and pdftoppm command-line tools and
 * check how its words were laid out. read parses word boxes per page. overlapping, offPage and
 * misprints report words printed over one another or past the page edge. ReadingOrder ranks words
 * by page, column, line and position for horizontal or vertical text. findPrinted and
 * printedInPieces find expected text that the PDF split into several word boxes. pagePixels
 * renders one page for pixel checks.
 */
#include "PrintedWords.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <vector>

namespace PrintedWords {

// -singlefile makes pdftoppm write prefix.png without a page suffix, so that name is loaded
// afterwards. The wait for the tool is bounded at 60 seconds.
QImage pagePixels(const QString& pdf, int page, const QString& folder, int dpi)
{
    const QString prefix = QDir(folder).filePath(QStringLiteral("page%1").arg(page));
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
            QString::number(page), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, prefix });
    process.waitForFinished(60000);
    return QImage(prefix + QStringLiteral(".png"));
}

QList<Page> read(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), pdf, QStringLiteral("-") });
    process.waitForFinished(60000);
    const QString xhtml = QString::fromUtf8(process.readAllStandardOutput());
    // One alternation matches either a page header (groups 1 and 2) or a word with its box (groups
    // 3 to 7). Word coordinates allow a minus sign, since words can lie off the page. The word
    // text is taken as written, so XML entities stay escaped.
    static const QRegularExpression item(
        QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">|<word xMin=\"([0-9.-]+)\" yMin=\"([0-9.-]+)\" "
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

// Each box first shrinks by a fifth of its shorter side on every edge, so boxes that merely touch
// never count. Example: a 10 × 20 box loses 2 per side and becomes 6 × 16. The inner loop stops at
// the first word starting at or below a.bottom − slack, because the sort means later words start
// lower still.
QList<std::pair<Word, Word>> overlapping(const Page& page, double slack)
{
    // Sorted by their tops, each word is compared with the words that start above its bottom only.
    QList<Word> words;
    for (Word w : page.words) {
        const double inset = std::min(w.right - w.left, w.bottom - w.top) / 5;
        w.left += inset;
        w.right -= inset;
        w.top += inset;
        w.bottom -= inset;
        words.append(w);
    }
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

// Unlike overlapping, boxes are not shrunk here. A word is reported when any edge passes the page
// by more than slack.
QList<Word> offPage(const Page& page, double slack)
{
    QList<Word> off;
    for (const Word& w : page.words)
        if (w.left < -slack || w.top < -slack || w.right > page.width + slack || w.bottom > page.height + slack)
            off.append(w);
    return off;
}

// Overlaps are passed in top-sorted order, each pair once. A null mayOverlap reports every
// overlap. Otherwise the callback excuses each pair it returns true for.
QStringList misprints(const Page& page, const std::function<bool(const Word&, const Word&)>& mayOverlap)
{
    QStringList found;
    for (const auto& [a, b] : overlapping(page))
        if (!mayOverlap || !mayOverlap(a, b))
            found << QStringLiteral("%1 over %2 at %3,%4").arg(a.text, b.text).arg(a.left).arg(a.top);
    for (const Word& w : offPage(page))
        found << QStringLiteral("%1 off the page at %2,%3").arg(w.text).arg(w.left).arg(w.top);
    return found;
}

// With two columns, a word belongs to the second when its centre lies at or past the page's
// midpoint: across the width for horizontal text, down the height for vertical text.
int ReadingOrder::column(const Word& w) const
{
    if (!twoColumns)
        return 0;
    return vertical ? ((w.top + w.bottom) / 2 >= pageHeight / 2 ? 1 : 0)
                    : ((w.left + w.right) / 2 >= pageWidth / 2 ? 1 : 0);
}

// Measures from the start of the word's own column, so words in either column compare alike: the
// left edge for horizontal text, the top for vertical.
double ReadingOrder::indent(const Word& w) const
{
    return vertical ? w.top - column(w) * pageHeight / 2 : w.left - column(w) * pageWidth / 2;
}

// Orders by page, then column, then line, then position along the line. Vertical lines run right
// to left, so the line with the larger right edge comes first.
bool ReadingOrder::before(qsizetype pageA, const Word& a, qsizetype pageB, const Word& b) const
{
    if (pageA != pageB)
        return pageA < pageB;
    if (column(a) != column(b))
        return column(a) < column(b);
    if (!sameLine(a, b))
        return vertical ? a.right > b.right : a.top < b.top;
    return vertical ? a.top < b.top : a.left < b.left;
}

// Lines match when their tops (horizontal) or right edges (vertical) differ by less than 3 units.
bool ReadingOrder::sameLine(const Word& a, const Word& b) const
{
    return vertical ? std::abs(a.right - b.right) < 3 : std::abs(a.top - b.top) < 3;
}

// True only with two columns, for a word that reaches more than 1 unit past the midline on both
// sides.
bool ReadingOrder::overRule(const Word& w) const
{
    const double rule = vertical ? pageHeight / 2 : pageWidth / 2;
    return twoColumns && (vertical ? w.top < rule - 1 && w.bottom > rule + 1 : w.left < rule - 1 && w.right > rule + 1);
}

// Pairs each word with its page index, keeping file order, for findPrinted and
// ReadingOrder::before.
std::vector<PlacedWord> placed(const QList<Page>& pages)
{
    std::vector<PlacedWord> words;
    for (qsizetype page = 0; page < pages.size(); ++page)
        for (const Word& w : pages[page].words)
            words.emplace_back(page, w);
    return words;
}

// Scans in file order and returns the first word that is either exactly text, or a non-empty
// prefix of it whose remainder is one other word on the same page placed in one of the two ways
// below.
std::optional<PlacedWord> findPrinted(
    const std::vector<PlacedWord>& words, const ReadingOrder& order, const QString& text)
{
    for (const PlacedWord& w : words) {
        if (w.second.text == text)
            return w;
        if (!text.startsWith(w.second.text) || w.second.text.isEmpty())
            continue;
        // The word's shorter side serves as its line height.
        const double line = std::min(w.second.right - w.second.left, w.second.bottom - w.second.top);
        for (const PlacedWord& rest : words) {
            if (rest.first != w.first || w.second.text + rest.second.text != text)
                continue;
            // Set across the page in one line, its pieces apart by less than a line: an equation's operator set
            // with the room the fonts give it.
            const double height = w.second.bottom - w.second.top;
            // First way: same top and bottom within 1, with the rest starting from the prefix's
            // right edge less 1 up to one box height past it. Example: a prefix ending at x 100
            // with height 12 accepts a start from 99 up to just below 112.
            if (std::abs(rest.second.top - w.second.top) < 1 && std::abs(rest.second.bottom - w.second.bottom) < 1
                && rest.second.left >= w.second.right - 1 && rest.second.left < w.second.right + height)
                return w;
            // Second way: a prefix of two or more characters continued on another line, at an
            // indent within one line height of its own, and within four line heights in summed
            // horizontal and vertical distance. This is a word wrapped onto a nearby line.
            if (w.second.text.size() >= 2 && !order.sameLine(w.second, rest.second)
                && std::abs(order.indent(rest.second) - order.indent(w.second)) < line
                && std::abs(rest.second.left - w.second.left) + std::abs(rest.second.top - w.second.top) < 4 * line)
                return w;
        }
    }
    return std::nullopt;
}

namespace {

/// Whether the last `rest` characters of `word` are printed as pieces among `printed[from, end)`, one after another.
/// A piece that matches may belong to a word broken beside it (the "A" of one cell before the "AR" of the next), so
/// each match is tried in turn; `failed` holds the (position, characters left) already found not to finish the word.
bool restInPieces(const QStringList& printed, const QString& word, qsizetype rest, qsizetype from, qsizetype end,
    std::vector<bool>& failed, qsizetype start)
{
    if (rest == 0)
        return true;
    // The key packs (from − start, rest) into one index. The table holds (end − start + 1) ×
    // (word.size() + 1) slots, enough for every from up to end and every rest up to the word's
    // length. Remembering failures stops the search from repeating the same state with many short
    // pieces.
    const qsizetype key = (from - start) * (word.size() + 1) + rest;
    if (failed[size_t(key)])
        return false;
    const QStringView left = QStringView(word).right(rest);
    // Pieces may be skipped: any later piece before end can continue the word, not only the next
    // one.
    for (qsizetype j = from; j < end; ++j)
        if (!printed[j].isEmpty() && left.startsWith(printed[j])
            && restInPieces(printed, word, rest - printed[j].size(), j + 1, end, failed, start))
            return true;
    failed[size_t(key)] = true;
    return false;
}

} // namespace

// Tries each piece that begins the word as the first, looking for the rest among at most the next
// 59 pieces. The failure table is made afresh each time because its keys are relative to that
// start. Example: for "AREA" in ["A", "AR", "EA"], start 0 leaves "REA", which fails; start 1
// leaves "EA", which piece 2 finishes. A word equal to one piece matches at once.
bool printedInPieces(const QStringList& printed, const QString& word)
{
    for (qsizetype i = 0; i < printed.size(); ++i) {
        if (printed[i].isEmpty() || !word.startsWith(printed[i]))
            continue;
        const qsizetype end = std::min(printed.size(), i + 60);
        std::vector<bool> failed(size_t((end - i + 1) * (word.size() + 1)), false);
        if (restInPieces(printed, word, word.size() - printed[i].size(), i + 1, end, failed, i))
            return true;
    }
    return false;
}

} // namespace PrintedWords
