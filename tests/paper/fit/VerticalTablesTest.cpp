#include "paper/PaperFixture.h"
#include "paper/PaperReader.h"
#include "paper/PrintedWords.h"

#include "platform/word/model/DocModel.h"
#include "platform/word/model/XmlElement.h"
#include "support/LibreOffice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

/// The words of the corpus' 60-row table question, its stem's word first.
QStringList longTableWords()
{
    QStringList words { QStringLiteral("VSTEMLONG"), QStringLiteral("LONGDAY"), QStringLiteral("LONGCOUNT"),
        QStringLiteral("LONGNOTE") };
    for (int row = 1; row < 60; ++row)
        for (const char* column : { "LD", "LC", "LN" })
            words << QStringLiteral("%1%2").arg(QLatin1String(column)).arg(row, 2, 10, QLatin1Char('0'));
    return words << QStringLiteral("(1)LONGCHOICE");
}

/// The words of the corpus' question whose table leaves out 2^31-1 grid columns before a row's cells.
const QStringList kGridBeforeWords { QStringLiteral("VSTEMBEFORE"), QStringLiteral("GBA1"), QStringLiteral("GBB1"),
    QStringLiteral("GBC1"), QStringLiteral("GBB2"), QStringLiteral("GBC2"), QStringLiteral("(1)BEFORECHOICE") };

/// The words of the corpus' question whose table's first row, 60 paragraphs in a cell, is longer than the page is
/// across, and of its question whose rows are written higher than the page (exactly and at least), then 20 points.
QStringList tallRowWords()
{
    QStringList words { QStringLiteral("VSTEMCELL"), QStringLiteral("LCB01"), QStringLiteral("(1)CELLCHOICE"),
        QStringLiteral("VSTEMEXACT"), QStringLiteral("EXA01"), QStringLiteral("EXB01"), QStringLiteral("EXA02"),
        QStringLiteral("EXB02"), QStringLiteral("(1)EXACTCHOICE") };
    for (int line = 1; line <= 60; ++line)
        words << QStringLiteral("LCA%1").arg(line, 2, 10, QLatin1Char('0'));
    for (int row = 1; row <= 3; ++row)
        for (const char* cells : { "LRA", "LRB", "ERA", "ERB" })
            words << QStringLiteral("%1%2").arg(QLatin1String(cells)).arg(row, 2, 10, QLatin1Char('0'));
    return words;
}

/// The words of the corpus' question holding a floating table of 40 rows.
QStringList floatingTableWords()
{
    QStringList words { QStringLiteral("VSTEMFLOAT") };
    for (int row = 1; row <= 40; ++row)
        for (const char* column : { "FTA", "FTB", "FTC" })
            words << QStringLiteral("%1%2").arg(QLatin1String(column)).arg(row, 2, 10, QLatin1Char('0'));
    return words;
}

/// The words of the corpus' questions holding a table of 51 rows whose first repeats on each page, a table whose
/// rows may not split, the first of 40 paragraphs in a cell, and a table whose first row's cell holds 60 paragraphs.
QStringList longDocumentTableWords()
{
    QStringList words { QStringLiteral("VSTEMHEAD"), QStringLiteral("HDA"), QStringLiteral("HDB"),
        QStringLiteral("HDC"), QStringLiteral("VSTEMCANT"), QStringLiteral("CSB01"), QStringLiteral("VSTEMCELL"),
        QStringLiteral("LCB01") };
    for (int row = 1; row <= 60; ++row) {
        const auto word = [row](const char* column) {
            return QStringLiteral("%1%2").arg(QLatin1String(column)).arg(row, 2, 10, QLatin1Char('0'));
        };
        for (const char* column : { "HRA", "HRB", "HRC" })
            if (row <= 50)
                words << word(column);
        if (row <= 40)
            words << word("CSA");
        if (row <= 3)
            words << word("CRA") << word("CRB") << word("LRA") << word("LRB");
        words << word("LCA");
    }
    return words;
}

/// The words of the corpus' question whose table cell holds 100 paragraphs of 20 sentences, each opening with its
/// word, beside a short cell.
QStringList longTextCellWords()
{
    QStringList words { QStringLiteral("VSTEMTEXT"), QStringLiteral("LONGSIDE"), QStringLiteral("(1)TEXTCHOICE") };
    for (int paragraph = 1; paragraph <= 100; ++paragraph)
        for (int sentence = 1; sentence <= 20; ++sentence)
            words << QStringLiteral("P%1S%2")
                         .arg(paragraph, 3, 10, QLatin1Char('0'))
                         .arg(sentence, 2, 10, QLatin1Char('0'));
    return words;
}

/// The words of the corpus' question whose first row's cell starts a merge down the table and holds 40 paragraphs of
/// 10 sentences.
QStringList mergedLongRowWords()
{
    QStringList words { QStringLiteral("VSTEMMERGE"), QStringLiteral("MGB1"), QStringLiteral("MGB2"),
        QStringLiteral("MERGEA3"), QStringLiteral("MGB3"), QStringLiteral("(1)MERGECHOICE") };
    for (int paragraph = 1; paragraph <= 40; ++paragraph)
        for (int sentence = 1; sentence <= 10; ++sentence)
            words << QStringLiteral("M%1S%2")
                         .arg(paragraph, 3, 10, QLatin1Char('0'))
                         .arg(sentence, 2, 10, QLatin1Char('0'));
    return words;
}

/// The words of the corpus' question of seven small tables whose rows are written absurd heights.
QStringList absurdRowWords()
{
    QStringList words { QStringLiteral("VSTEMABSURD"), QStringLiteral("(1)ABSURDCHOICE") };
    for (int table = 1; table <= 7; ++table)
        for (int row = 1; row <= 2; ++row)
            for (const char* cell : { "A", "B" })
                words << QStringLiteral("AH%1R%2%3").arg(table).arg(row).arg(QLatin1String(cell));
    return words;
}

/// Papers of the sample installation in the vertical layouts whose first mathematics choice questions are stood in
/// for by corpus questions holding tables.
class VerticalTablesTest : public StandInPapers
{
};

/// Corpus questions stood in together, and the words of theirs that are printed.
struct StoodIn
{
    const char* name;
    QStringList files;
    QStringList words;
};

} // namespace

// A table's header rows repeat on each page of a vertical paper of one column; in two columns they print once, at
// the table's head: LibreOffice leaves the page after a table that repeats them and starts in a page's second
// column empty, the rest of the table and the questions after it with it.
TEST_F(VerticalTablesTest, HeaderRowsRepeatOnlyInOneColumn)
{
    ASSERT_NO_FATAL_FAILURE(standInCorpus({ QStringLiteral("vertical-header-rows.docx") }));
    for (const char* layout : { "4", "5" }) {
        SCOPED_TRACE(std::string("layout ") + layout);
        const QuestionPaperResult result = buildPaper(layout);
        ASSERT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        const DocModel& model = paper.document().model();
        const auto question = model.bookmark(QStringLiteral("Q") + m_standing.front());
        ASSERT_TRUE(question);
        // In two columns the long table is set as tables of a few rows; none of them repeats a row.
        const std::vector<TableLayout> tables = model.tables(question->start, question->end);
        ASSERT_FALSE(tables.empty());
        const auto repeats = [&model](const TableLayout::Row& row) {
            return Props::get(model.atom(row.rowEnd).row->trPr, u"w:tblHeader") != nullptr;
        };
        qsizetype repeated = 0;
        for (const TableLayout& table : tables)
            repeated += std::count_if(table.rows.begin(), table.rows.end(), repeats);
        EXPECT_EQ(repeated, layout == std::string("4") ? 1 : 0);
    }
}

// LibreOffice prints every word of a table of 60 rows, longer than the page, of a table whose row leaves out 2^31-1
// grid columns before its cells (LibreOffice lays out every column it is told of), of tables whose rows are
// longer across the page than it is (by their text, or by their written height: a row is held within the page), and
// of the tables long documents hold (floating, of repeated header rows, of rows that may not split, of rows longer
// than the page: such a row is broken into rows kept whole), in the vertical
// papers of one and two columns: over no other word, inside the page and, in two columns (bands of the
// page, one above the other), not across the space between them.
TEST_F(VerticalTablesTest, LibreOfficePrintsALongTableWithinItsColumn)
{
    const QList<StoodIn> cases {
        { "long", { QStringLiteral("vertical-long-table.docx"), QStringLiteral("vertical-grid-before-huge.docx") },
            longTableWords() + kGridBeforeWords },
        // After a row that runs over to the next page, a row as high as the page comes where LibreOffice places
        // it on no page, nor anything after it.
        { "tall", { QStringLiteral("vertical-long-cell.docx"), QStringLiteral("vertical-exact-rows.docx") },
            tallRowWords() },
        // Their lines set on the page's line grid, tables that run on over the columns and pages leave rows of
        // the table after them out.
        { "grid",
            { QStringLiteral("vertical-floating-table.docx"), QStringLiteral("vertical-header-rows.docx"),
                QStringLiteral("vertical-cant-split.docx"), QStringLiteral("vertical-long-cell.docx") },
            floatingTableWords() + longDocumentTableWords() },
        // A row longer than the page that starts in the second column of a page runs on to the next page, which
        // LibreOffice leaves empty.
        { "break",
            { QStringLiteral("vertical-long-table.docx"), QStringLiteral("vertical-header-rows.docx"),
                QStringLiteral("vertical-cant-split.docx"), QStringLiteral("vertical-long-cell.docx") },
            longTableWords() + longDocumentTableWords() },
    };
    const char* const layouts[] = { "4", "5" };
    const QString folder = m_root.filePath(QStringLiteral("papers"));
    QStringList files;
    for (const StoodIn& stoodIn : cases) {
        // Each case's documents take the places of the one before.
        ASSERT_NO_FATAL_FAILURE(standInCorpus(stoodIn.files));
        const QString own = folder + QLatin1Char('/') + QLatin1String(stoodIn.name);
        ASSERT_TRUE(QDir().mkpath(own));
        for (const char* layout : layouts) {
            const QString copy = paperCopy(layout, own, true);
            files << folder + QStringLiteral("/%1-%2").arg(QLatin1String(stoodIn.name), QFileInfo(copy).fileName());
            ASSERT_TRUE(QFile::rename(copy, files.last()));
        }
    }
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(files, QStringLiteral("pdf"), out, &error)) << error.toStdString();
    for (qsizetype f = 0; f < files.size(); ++f) {
        const StoodIn& stoodIn = cases[f / 2];
        const QStringList& expected = stoodIn.words;
        const char* const layout = layouts[f % 2];
        SCOPED_TRACE(std::string(stoodIn.name) + " layout " + layout);
        const bool twoColumns = f % 2 == 1;
        const QList<PrintedWords::Page> pages = PrintedWords::read(LibreOffice::convertedPath(files[f], out));
        ASSERT_FALSE(pages.isEmpty());
        QStringList printed;
        const auto ours = [&expected](const QString& text) {
            for (const QString& word : expected)
                if (text.size() > 2 && (word.startsWith(text) || word.endsWith(text)))
                    return true;
            return false;
        };
        for (const PrintedWords::Page& page : pages) {
            for (const QString& misprint : PrintedWords::misprints(page))
                ADD_FAILURE() << misprint.toStdString();
            for (const PrintedWords::Word& w : page.words) {
                printed << w.text;
                if (twoColumns && ours(w.text) && w.top < page.height / 2 - 1 && w.bottom > page.height / 2 + 1)
                    ADD_FAILURE() << w.text.toStdString() << " across the columns at " << w.left << "," << w.top;
            }
        }
        for (const QString& word : expected)
            EXPECT_TRUE(PrintedWords::printedInPieces(printed, word)) << word.toStdString() << " is printed";
    }
}

namespace {

/// The first four Chinese characters of the question `quesNo` of the paper at `paper`: what shows it printed.
QString opening(const PaperReader& paper, const QString& quesNo)
{
    QString found;
    for (const QChar c : paper.bookmarkText(QStringLiteral("Q") + quesNo)) {
        found = c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF ? found + c : QString();
        if (found.size() == 4)
            return found;
    }
    return {};
}

} // namespace

// LibreOffice prints every word of a table cell of 100 paragraphs of 400 characters, of a row longer than the page
// whose cell starts a merge down the table, of small tables whose rows are written absurd heights (2^63, 1e400, abc:
// held within the page, or let be), of a picture 2^40 EMU wide (narrowed, never to nothing) and of a VML group wider
// than the page (narrowed to it), in the vertical papers of one and two columns, and every other question of the
// paper with them.
TEST_F(VerticalTablesTest, LibreOfficePrintsLongCellsAbsurdRowsAndHugeDrawingsWithEveryQuestion)
{
    const QList<StoodIn> cases {
        { "text", { QStringLiteral("vertical-long-text-cell.docx") }, longTextCellWords() },
        { "merged", { QStringLiteral("vertical-merged-long-row.docx") }, mergedLongRowWords() },
        { "heights", { QStringLiteral("vertical-absurd-row-heights.docx") }, absurdRowWords() },
        { "drawings", { QStringLiteral("vertical-huge-picture.docx"), QStringLiteral("vertical-wide-vml-group.docx") },
            { QStringLiteral("VSTEMHUGE"), QStringLiteral("HUGEAFTER"), QStringLiteral("(1)HUGECHOICE"),
                QStringLiteral("VSTEMWIDEGROUP"), QStringLiteral("WIDEGROUPA"), QStringLiteral("WIDEGROUPB"),
                QStringLiteral("(1)WIDEGROUPCHOICE") } },
    };
    const char* const layouts[] = { "4", "5" };
    const QString folder = m_root.filePath(QStringLiteral("papers"));
    QStringList files;
    std::vector<QStringList> openings; // of the other questions, for each paper
    for (const StoodIn& stoodIn : cases) {
        ASSERT_NO_FATAL_FAILURE(standInCorpus(stoodIn.files));
        const QString own = folder + QLatin1Char('/') + QLatin1String(stoodIn.name);
        ASSERT_TRUE(QDir().mkpath(own));
        for (const char* layout : layouts) {
            const QString copy = paperCopy(layout, own, true);
            PaperReader paper(copy);
            // No picture is narrowed to nothing.
            const DocModel& model = paper.document().model();
            for (int pos = 0; pos < model.size(); ++pos) {
                if (model.atom(pos).kind != AtomKind::Object || !model.atom(pos).xml)
                    continue;
                model.atom(pos).xml->forEach([&](const XmlElement& e) {
                    if (e.name == u"wp:extent") {
                        EXPECT_GE(std::min(e.attribute(u"cx").toLongLong(), e.attribute(u"cy").toLongLong()), 12700)
                            << stoodIn.name << " layout " << layout << " at " << pos;
                    }
                });
            }
            QStringList others;
            for (const QString& quesNo : m_chosen.order)
                if (!m_standing.mid(0, stoodIn.files.size()).contains(quesNo))
                    if (const QString words = opening(paper, quesNo); !words.isEmpty())
                        others << words;
            openings.push_back(others);
            files << folder + QStringLiteral("/%1-%2").arg(QLatin1String(stoodIn.name), QFileInfo(copy).fileName());
            ASSERT_TRUE(QFile::rename(copy, files.last()));
        }
    }
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(files, QStringLiteral("pdf"), out, &error)) << error.toStdString();
    for (qsizetype f = 0; f < files.size(); ++f) {
        const StoodIn& stoodIn = cases[f / 2];
        SCOPED_TRACE(std::string(stoodIn.name) + " layout " + layouts[f % 2]);
        const QList<PrintedWords::Page> pages = PrintedWords::read(LibreOffice::convertedPath(files[f], out));
        ASSERT_FALSE(pages.isEmpty());
        QStringList printed;
        for (const PrintedWords::Page& page : pages) {
            for (const QString& misprint : PrintedWords::misprints(page))
                ADD_FAILURE() << misprint.toStdString();
            for (const PrintedWords::Word& w : page.words)
                printed << w.text;
        }
        int lost = 0;
        for (const QString& word : stoodIn.words)
            if (!PrintedWords::printedInPieces(printed, word) && ++lost <= 10)
                ADD_FAILURE() << word.toStdString() << " is not printed";
        EXPECT_EQ(lost, 0) << "words of " << stoodIn.words.size() << " not printed";
        // The characters of vertical lines close together are read line by line.
        const PrintedWords::ReadingOrder order { pages.first().width, pages.first().height, true, f % 2 == 1 };
        std::vector<PrintedWords::PlacedWord> words = PrintedWords::placed(pages);
        std::stable_sort(words.begin(), words.end(),
            [&order](const auto& a, const auto& b) { return order.before(a.first, a.second, b.first, b.second); });
        QString text;
        for (const PrintedWords::PlacedWord& w : words)
            text += w.second.text;
        for (const QString& question : openings[size_t(f)])
            EXPECT_TRUE(text.contains(question)) << "the question opening " << question.toStdString() << " is printed";
        EXPECT_FALSE(openings[size_t(f)].isEmpty());
    }
}
