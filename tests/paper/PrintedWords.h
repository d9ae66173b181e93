#pragma once

#include <QList>
#include <QString>

#include <utility>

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

/// The pairs of a page's words whose boxes overlap by more than `slack` points each way: text printed over
/// other text.
QList<std::pair<Word, Word>> overlapping(const Page& page, double slack = 1.0);

/// The words of a page whose box leaves the page by more than `slack` points.
QList<Word> offPage(const Page& page, double slack = 1.0);

} // namespace PrintedWords
