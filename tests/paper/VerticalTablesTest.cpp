#include "PaperFixture.h"
#include "PrintedWords.h"

#include "support/LibreOffice.h"

#include <QDir>
#include <QFile>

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

/// Papers of the sample installation in the vertical layouts whose first mathematics choice questions are stood in
/// for by the corpus' questions holding a table of 60 rows and a table whose row leaves out 2^31-1 grid columns.
class VerticalTablesTest : public StandInPapers
{
protected:
    void SetUp() override
    {
        StandInPapers::SetUp();
        ASSERT_NO_FATAL_FAILURE(standInCorpus(
            { QStringLiteral("vertical-long-table.docx"), QStringLiteral("vertical-grid-before-huge.docx") }));
    }

    /// The students' paper of a layout, copied to `folder` as layout<code>.docx.
    QString paper(const char* layout, const QString& folder) { return paperCopy(layout, folder, true); }
};

} // namespace

// LibreOffice prints every word of a table of 60 rows, longer than the page, and of a table whose row leaves out
// 2^31-1 grid columns before its cells (LibreOffice lays out every column it is told of), in the vertical papers of
// one and two columns: over no other word, inside the page and, in two columns (bands of the page, one above the
// other), not across the space between them.
TEST_F(VerticalTablesTest, LibreOfficePrintsALongTableWithinItsColumn)
{
    const QString folder = m_root.filePath(QStringLiteral("papers"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const char* const layouts[] = { "4", "5" };
    QStringList files;
    for (const char* layout : layouts)
        files << paper(layout, folder);
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(files, QStringLiteral("pdf"), out, &error)) << error.toStdString();
    const QStringList expected = longTableWords() + kGridBeforeWords;
    for (qsizetype f = 0; f < files.size(); ++f) {
        SCOPED_TRACE(std::string("layout ") + layouts[f]);
        const bool twoColumns = f == 1;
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
        // A word a narrow cell breaks over its lines is printed as its pieces, one after the other.
        const auto isPrinted = [&printed](const QString& word) {
            for (qsizetype i = 0; i < printed.size(); ++i) {
                if (printed[i].isEmpty() || !word.startsWith(printed[i]))
                    continue;
                QString rest = word.mid(printed[i].size());
                for (qsizetype j = i + 1; j < std::min(printed.size(), i + 60) && !rest.isEmpty(); ++j)
                    if (!printed[j].isEmpty() && rest.startsWith(printed[j]))
                        rest = rest.mid(printed[j].size());
                if (rest.isEmpty())
                    return true;
            }
            return false;
        };
        for (const QString& word : expected)
            EXPECT_TRUE(isPrinted(word)) << word.toStdString() << " is printed";
    }
}
