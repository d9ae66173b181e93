#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

/// The words of a printed PDF as pdftotext places them (-bbox): what tests read to see where a paper's text
/// lands on its pages.
namespace PrintedWords {

/// One word with its box, in points from the page's top left corner.
struct Word
{
    QString text;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

struct Page
{
    double width = 0;
    double height = 0;
    QList<Word> words;
};

/// The words of each page of a PDF, in pdftotext's order; empty when pdftotext fails.
QList<Page> read(const QString& pdf);

/// Page `page` (from 1) of a PDF as pdftoppm draws it at `dpi`, written into `folder`; null when it fails.
QImage pagePixels(const QString& pdf, int page, const QString& folder, int dpi);

/// The pairs of a page's words whose boxes overlap by more than `slack` points each way: text printed over
/// other text. A word's box is taken inside a fifth of its smaller side, as the font's box of a character runs past
/// its advance: the characters of a vertical line, each a word of its own, overlap by that much.
QList<std::pair<Word, Word>> overlapping(const Page& page, double slack = 1.0);

/// The words of a page whose box leaves the page by more than `slack` points.
QList<Word> offPage(const Page& page, double slack = 1.0);

/// What a page prints wrong, one line each: a word over another (unless `mayOverlap` allows the pair) or off the
/// page, with where; empty for a page printed clean.
QStringList misprints(const Page& page, const std::function<bool(const Word&, const Word&)>& mayOverlap = {});

/// The order in which a paper's words are read: by page, then by column (top to bottom in vertical papers, whose
/// columns are bands of the page, left to right in horizontal ones), then by line (right to left in vertical papers)
/// and along the line. Words less than 3 points apart across the lines stand on one line.
struct ReadingOrder
{
    double pageWidth = 0;
    double pageHeight = 0;
    bool vertical = false;
    bool twoColumns = false;

    int column(const Word& w) const;
    /// The distance of a word's start from its column's start, across the lines: from the column's left edge in
    /// horizontal papers, from its top edge in vertical ones.
    double indent(const Word& w) const;
    bool before(qsizetype pageA, const Word& a, qsizetype pageB, const Word& b) const;
    bool sameLine(const Word& a, const Word& b) const;
    /// Whether a word of a two-column paper prints over the rule between its columns, reaching more than a point
    /// into each.
    bool overRule(const Word& w) const;
};

/// A word of a printed paper with the index of its page.
using PlacedWord = std::pair<qsizetype, Word>;

/// Every word of the pages with its page, in pdftotext's order.
std::vector<PlacedWord> placed(const QList<Page>& pages);

/// Where `text` prints among `words`: a word of its own, in two pieces of one line across the page that pdftotext
/// parts at a wider gap (an equation's operator), or broken over two lines of a narrow cell or box (its first part,
/// then the rest on the next line at the same indent); the place of its first part.
std::optional<PlacedWord> findPrinted(
    const std::vector<PlacedWord>& words, const ReadingOrder& order, const QString& text);

/// Whether `word` is printed among `printed` (words in pdftotext's order) whole, or as pieces a narrow cell or a
/// vertical line broke it into, one after another within the next 60 words.
bool printedInPieces(const QStringList& printed, const QString& word);

} // namespace PrintedWords
