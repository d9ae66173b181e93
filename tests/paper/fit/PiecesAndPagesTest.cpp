#include "paper/PaperFixture.h"
#include "paper/PaperReader.h"
#include "paper/PrintedWords.h"
#include "paper/fit/QuestionPackage.h"

#include "platform/opc/OpcPackage.h"
#include "platform/word/WordDocument.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/WordMeasures.h"
#include "support/LibreOffice.h"

#include <QDir>
#include <QFile>

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <map>

namespace {

/// A paragraph of Chinese sentences, `sentences` of them, opened by the word `word`.
QString sentencesParagraph(const QString& word, int sentences, const QString& properties = {})
{
    return QStringLiteral("<w:p>%1<w:r><w:t>%2 %3</w:t></w:r></w:p>")
        .arg(properties, word, QStringLiteral("小明每天早上走路去學校，路上會經過一座公園。").repeated(sentences));
}

/// Word's numbering of one list whose labels read "LISTNUM1.", "LISTNUM2." ...: a label a print shows as one word.
const QString kListNumbering = QStringLiteral(
    "<w:abstractNum w:abstractNumId=\"0\"><w:multiLevelType w:val=\"hybridMultilevel\"/><w:lvl w:ilvl=\"0\">"
    "<w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"LISTNUM%1.\"/><w:lvlJc w:val=\"left\"/>"
    "<w:pPr><w:ind w:left=\"480\" w:hanging=\"480\"/></w:pPr></w:lvl></w:abstractNum><w:num w:numId=\"1\">"
    "<w:abstractNumId w:val=\"0\"/></w:num>");

/// A question of two numbered paragraphs, the first of 900 characters and more, numbered by their own properties or
/// by their style's.
QuestionPackage numberedParagraphs(bool byStyle)
{
    QuestionPackage q;
    q.numbering = kListNumbering;
    const QString numbered = QStringLiteral("<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>");
    if (byStyle)
        q.styles = QStringLiteral("<w:style w:type=\"paragraph\" w:styleId=\"a5\"><w:name w:val=\"List Number\"/>"
                                  "<w:basedOn w:val=\"a\"/><w:uiPriority w:val=\"99\"/><w:unhideWhenUsed/><w:pPr>")
            + numbered + QStringLiteral("</w:pPr></w:style>");
    const QString properties = byStyle ? QStringLiteral("<w:pPr><w:pStyle w:val=\"a5\"/></w:pPr>")
                                       : QStringLiteral("<w:pPr>") + numbered + QStringLiteral("</w:pPr>");
    q.body = sentencesParagraph(QStringLiteral("LONGITEM"), 45, properties)
        + sentencesParagraph(QStringLiteral("NEXTITEM"), 1, properties);
    return q;
}

QString tableCell(const QString& merge, const QString& content)
{
    return QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"3000\" w:type=\"dxa\"/>%1</w:tcPr>%2</w:tc>").arg(merge, content);
}

/// A Table Grid table of two columns whose second column is one cell merged down its three rows, the first and the
/// last row's first cell taking far more than half a vertical page: each is broken into rows of its own.
QuestionPackage mergedDownLongRows()
{
    QString longCell;
    for (int k = 1; k <= 40; ++k)
        longCell += QuestionPackage::paragraph(QStringLiteral("第%1行文字").arg(k));
    const QString restart = QStringLiteral("<w:vMerge w:val=\"restart\"/>");
    const QString carried = QStringLiteral("<w:vMerge/>");
    QuestionPackage q;
    q.body = QStringLiteral(
                 "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblBorders><w:top w:val=\"single\" w:sz=\"4\"/>"
                 "<w:left w:val=\"single\" w:sz=\"4\"/><w:bottom w:val=\"single\" w:sz=\"4\"/><w:right "
                 "w:val=\"single\" w:sz=\"4\"/><w:insideH w:val=\"single\" w:sz=\"4\"/><w:insideV w:val=\"single\" "
                 "w:sz=\"4\"/></w:tblBorders><w:tblLook w:val=\"04A0\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"3000\"/>"
                 "<w:gridCol w:w=\"3000\"/></w:tblGrid>")
        + QStringLiteral("<w:tr>") + tableCell({}, longCell)
        + tableCell(restart, QuestionPackage::paragraph(QStringLiteral("MERGED"))) + QStringLiteral("</w:tr><w:tr>")
        + tableCell({}, QuestionPackage::paragraph(QStringLiteral("SHORTROW")))
        + tableCell(carried, QuestionPackage::paragraph({})) + QStringLiteral("</w:tr><w:tr>") + tableCell({}, longCell)
        + tableCell(carried, QuestionPackage::paragraph({})) + QStringLiteral("</w:tr></w:tbl>");
    return q;
}

/// The sections a paper's body is cut into after its title: in the vertical paper of two columns each is a page.
qsizetype sectionsAfterTitle(const QString& docx)
{
    const auto package = OpcPackage::open(docx);
    return package ? package->part(package->mainPartName()).count("<w:sectPr") - 1 : -1;
}

/// Papers of the sample installation whose choice and true/false questions are stood in for by questions built in
/// the test.
class PiecesAndPagesTest : public StandInPapers
{
protected:
    /// The students' paper in `layout` with `questions` in place of the first choice and true/false questions, each
    /// opening with "Q" and its place among them.
    QuestionPaperResult paperWith(const std::vector<QuestionPackage>& questions, const char* layout)
    {
        for (size_t i = 0; i < questions.size() && i < size_t(m_standing.size()); ++i) {
            QuestionPackage question = questions[i];
            if (question.opening == u"QOPEN")
                question.opening = QStringLiteral("Q%1OPEN").arg(i + 1);
            QFile file(documentOf(m_chosen, m_standing[qsizetype(i)]));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(question.bytes(m_standing[qsizetype(i)]));
        }
        return buildPaper(layout);
    }
};

} // namespace

// A question that fits a page of the vertical paper of two columns is not cut by a page's end: the page ends before
// it, and the question starts the next.
TEST_F(PiecesAndPagesTest, AQuestionThatFitsAPageStartsTheNextPage)
{
    std::vector<QuestionPackage> questions(10);
    for (QuestionPackage& q : questions)
        for (int k = 1; k <= 8; ++k)
            q.body += sentencesParagraph(QStringLiteral("PART%1").arg(k), 1);
    const QuestionPaperResult result = paperWith(questions, "5");
    ASSERT_TRUE(result.complete);
    PaperReader paper(result.PaperFile);
    const DocModel& model = paper.document().model();
    int sectionsBetween = 0;
    for (const QString& quesNo : m_chosen.order) {
        const auto question = model.bookmark(QStringLiteral("Q") + quesNo);
        ASSERT_TRUE(question) << quesNo.toStdString();
        const int lastMark = model.paragraphEnd(question->end - 1);
        for (int pos = question->start; pos < lastMark; ++pos)
            EXPECT_FALSE(model.atom(pos).isMark() && model.atom(pos).mark->sectPr)
                << "a page ends inside question " << quesNo.toStdString();
        sectionsBetween += model.atom(lastMark).mark && model.atom(lastMark).mark->sectPr ? 1 : 0;
    }
    // The pages do end, between questions.
    EXPECT_GE(sectionsBetween, 2);
}

// The rows a long row of a table is broken into in the vertical papers keep its cells merged down the table: a cell
// that starts a merge starts it in its last piece, one that carries a merge on carries it in its first, and a table
// the paper of two columns cuts between its rows starts a merge anew after the cut, so that every cell merged into the
// one above it has one above it in its table. A row held higher than most of the page is held lower, and kept whole on
// its page.
TEST_F(PiecesAndPagesTest, PiecesOfLongRowsKeepTheirMergesAndHighRowsAreKeptWhole)
{
    QuestionPackage high;
    high.body = QStringLiteral(
        "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"4000\"/></w:tblGrid>"
        "<w:tr><w:trPr><w:trHeight w:val=\"15000\" w:hRule=\"exact\"/></w:trPr><w:tc><w:tcPr><w:tcW w:w=\"4000\" "
        "w:type=\"dxa\"/></w:tcPr><w:p><w:r><w:t>HIGHROW</w:t></w:r></w:p></w:tc></w:tr></w:tbl>");
    for (const char* layout : { "4", "5" }) {
        SCOPED_TRACE(std::string("layout ") + layout);
        const QuestionPaperResult result = paperWith({ mergedDownLongRows(), high }, layout);
        ASSERT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        const DocModel& model = paper.document().model();

        const auto merging = model.bookmark(QStringLiteral("Q") + m_standing[0]);
        ASSERT_TRUE(merging);
        const std::vector<TableLayout> pieces = model.tables(merging->start, merging->end);
        EXPECT_GE(pieces.size(), 3u) << "the long rows broken";
        int merged = 0;
        for (const TableLayout& table : pieces) {
            std::map<size_t, bool> mergesDown; // of the row above, by grid column: whether its cell merges
            for (const TableLayout::Row& row : table.rows) {
                std::map<size_t, bool> cells;
                size_t column
                    = WordMeasures::gridColumns(Props::get(model.atom(row.rowEnd).row->trPr, u"w:gridBefore"), 0);
                for (const int cellEnd : row.cellEnds) {
                    const XmlElement& tcPr = model.atom(cellEnd).mark->tcPr;
                    const XmlElement* merge = Props::get(tcPr, u"w:vMerge");
                    if (merge && merge->attribute(u"w:val") != u"restart") {
                        ++merged;
                        EXPECT_TRUE(mergesDown[column]) << "a cell merged into nothing above it";
                    }
                    cells[column] = merge != nullptr;
                    column += WordMeasures::gridColumns(Props::get(tcPr, u"w:gridSpan"), 1);
                }
                mergesDown = cells;
            }
        }
        EXPECT_GE(merged, 1);

        const auto highRow = model.bookmark(QStringLiteral("Q") + m_standing[1]);
        ASSERT_TRUE(highRow);
        const std::vector<TableLayout> tables = model.tables(highRow->start, highRow->end);
        ASSERT_EQ(tables.size(), 1u);
        const XmlElement& trPr = model.atom(tables.front().rows.front().rowEnd).row->trPr;
        const XmlElement* height = Props::get(trPr, u"w:trHeight");
        ASSERT_TRUE(height);
        EXPECT_LT(WordMeasures::twipsOf(height, u"w:val"), 15000);
        EXPECT_TRUE(Props::get(trPr, u"w:cantSplit")) << "a row held lower and not kept whole";
    }
}

// In the vertical paper of two columns LibreOffice numbers a long numbered paragraph once, whether the paragraph or
// its style numbers it: the pieces it is split into carry on its text, and the next paragraph takes the next number.
// Text larger than the paper's takes the page's line grid's lines as LibreOffice sets it on them: each of the paper's
// page sections prints on a page of its own, none blank, every word of every question.
TEST_F(PiecesAndPagesTest, LibreOfficeNumbersALongParagraphOnceAndPrintsLargeTextOnItsPages)
{
    const QString folder = m_root.filePath(QStringLiteral("papers"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList files;
    const auto copy = [&](const QuestionPaperResult& result, const QString& name) {
        EXPECT_TRUE(result.complete);
        files << folder + QLatin1Char('/') + name + QStringLiteral(".docx");
        EXPECT_TRUE(QFile::copy(result.PaperFile, files.last()));
    };
    copy(paperWith({ numberedParagraphs(false), numberedParagraphs(true) }, "5"), QStringLiteral("numbered"));
    // Text of 16 points takes two of the page's lines of 18 points each, where its face's height alone would fit it in
    // less than one and a half.
    QStringList words;
    std::vector<QuestionPackage> questions(10);
    for (size_t n = 0; n < questions.size(); ++n)
        for (int k = 1; k <= 12; ++k) {
            words << QStringLiteral("Q%1L%2").arg(n + 1).arg(k);
            questions[n].body += QStringLiteral("<w:p><w:r><w:rPr><w:sz w:val=\"32\"/><w:szCs w:val=\"32\"/></w:rPr>"
                                                "<w:t>%1 小明每天早上走路去學校。</w:t></w:r></w:p>")
                                     .arg(words.last());
        }
    copy(paperWith(questions, "5"), QStringLiteral("large"));
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(files, QStringLiteral("pdf"), out, &error)) << error.toStdString();

    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QList<PrintedWords::Page> pages = PrintedWords::read(LibreOffice::convertedPath(file, out));
        ASSERT_FALSE(pages.isEmpty());
        EXPECT_EQ(pages.size(), sectionsAfterTitle(file)) << "a page's section runs over onto the next page";
        QStringList printed;
        for (qsizetype p = 0; p < pages.size(); ++p) {
            EXPECT_FALSE(pages[p].words.isEmpty()) << "page " << p + 1 << " is blank";
            for (const PrintedWords::Word& w : pages[p].words)
                printed << w.text;
        }
        if (file.endsWith(QStringLiteral("numbered.docx"))) {
            EXPECT_EQ(printed.count(QStringLiteral("LISTNUM1.")), 2) << printed.join(u' ').toStdString();
            EXPECT_EQ(printed.count(QStringLiteral("LISTNUM2.")), 2);
            EXPECT_TRUE(printed.filter(QStringLiteral("LISTNUM3")).isEmpty())
                << "a piece numbered anew: " << printed.filter(QStringLiteral("LISTNUM")).join(u' ').toStdString();
            continue;
        }
        for (const QString& word : words)
            EXPECT_TRUE(PrintedWords::printedInPieces(printed, word)) << word.toStdString();
    }
}
