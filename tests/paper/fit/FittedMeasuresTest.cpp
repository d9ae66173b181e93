#include "paper/PaperFixture.h"
#include "paper/PaperReader.h"
#include "paper/PrintedWords.h"

#include "common/NarrowTables.h"
#include "paper/PaperPreamble.h"
#include "paper/fit/ColumnFit.h"
#include "platform/opc/OpcPackage.h"
#include "platform/opc/OpcXml.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/WordMeasures.h"
#include "support/LibreOffice.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string_view>

namespace {

/// The documents of the corpus that stand in for the paper's mathematics choice and true/false questions, in paper
/// order, and the words each prints (its stem's word first).
struct StandIn
{
    const char* fixture;
    QStringList words;
};

std::vector<StandIn> standIns()
{
    QStringList percent { QStringLiteral("PCTSTEM") };
    for (int row = 1; row <= 3; ++row)
        for (char column : { 'A', 'B', 'C', 'D' })
            percent << QStringLiteral("PCT%1%2").arg(QLatin1Char(column)).arg(row);
    percent << QStringLiteral("(1)PCTCHOICE");
    QStringList fraction { QStringLiteral("FRCSTEM") };
    for (int row = 1; row <= 2; ++row)
        for (char column : { 'A', 'B', 'C', 'D', 'E', 'F' })
            fraction << QStringLiteral("FRC%1%2").arg(QLatin1Char(column)).arg(row);
    fraction << QStringLiteral("(1)FRCCHOICE");
    QStringList indented { QStringLiteral("PINSTEM") };
    for (int row = 1; row <= 3; ++row)
        indented << QStringLiteral("PINB%1").arg(row) << QStringLiteral("PINEND%1").arg(row);
    indented << QStringLiteral("(1)PINCHOICE");
    return {
        { "measure-table-percent.docx", percent },
        { "measure-table-fraction.docx", fraction },
        { "measure-table-percent-indented.docx", indented },
        { "measure-box-huge.docx",
            { QStringLiteral("HUGESTEM"), QStringLiteral("HUGEPARA"), QStringLiteral("HUGECELL"),
                QStringLiteral("HUGENEXT"), QStringLiteral("HUGEGROUPA"), QStringLiteral("HUGEGROUPB"),
                QStringLiteral("(1)HUGECHOICE") } },
        { "measure-box-invalid.docx",
            { QStringLiteral("BADSTEM"), QStringLiteral("GOODBOX"), QStringLiteral("(1)BADCHOICE") } },
    };
}

/// Papers of the sample installation whose mathematics choice and true/false questions are stood in for by the
/// corpus' questions of measures written in percent (at the whole width, and less beside an indent), in fractions,
/// past Word's largest and as no number.
class FittedMeasuresTest : public StandInPapers
{
protected:
    void SetUp() override
    {
        StandInPapers::SetUp();
        QStringList files;
        for (const auto& entry : standIns())
            files << QString::fromLatin1(entry.fixture);
        ASSERT_NO_FATAL_FAILURE(standInCorpus(files));
    }

    /// The students' paper of a layout, copied to `folder` as layout<code>.docx. It is written, though not complete:
    /// a text box of its questions was left out.
    QString paper(const char* layout, const QString& folder) { return paperCopy(layout, folder, false); }
};

} // namespace

// Tables written in percent (at the whole width, and less beside an indent) and one written in fractions of a twip
// get widths that fit beside their question's indent and their own, in every layout: their grid, and their own width
// however it is written.
TEST_F(FittedMeasuresTest, TablesFitBesideTheirIndentWhateverTheirUnit)
{
    const QString folder = m_root.filePath(QStringLiteral("papers"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* layout : { "1", "2", "4", "5" }) {
        SCOPED_TRACE(std::string("layout ") + layout);
        PaperReader paper(this->paper(layout, folder));
        const DocModel& model = paper.document().model();
        const double column = ColumnFit::columnWidth(QStringLiteral("A4"), QString::fromLatin1(layout));
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(standIns()[i].fixture);
            const auto question = model.bookmark(QStringLiteral("Q") + m_standing[qsizetype(i)]);
            ASSERT_TRUE(question);
            // A vertical paper of two columns breaks a long row into rows of tables of their own.
            const std::vector<TableLayout> tables = model.tables(question->start, question->end);
            ASSERT_FALSE(tables.empty());
            for (const TableLayout& table : tables) {
                const TableInfo& info = *model.atom(table.rows.front().rowEnd).row->table;
                const XmlElement* indent = Props::get(info.tblPr, u"w:tblInd");
                const double room = column - (indent ? WordMeasures::twipsOf(indent) / 20.0 : 0);
                double grid = 0;
                for (const XmlElement& col : info.tblGrid.children)
                    if (col.name == u"w:gridCol") {
                        EXPECT_FALSE(col.attribute(u"w:w").contains(u'.')) << "a whole twip";
                        grid += WordMeasures::twipsOf(&col) / 20.0;
                    }
                EXPECT_GT(grid, room / 2);
                EXPECT_LE(grid, room + 1);
                const XmlElement* width = Props::get(info.tblPr, u"w:tblW");
                ASSERT_TRUE(width);
                const QString type = width->attribute(u"w:type");
                const double own = type == u"pct" ? column * WordMeasures::twipsOf(width) / 5000.0
                    : type == u"dxa"              ? WordMeasures::twipsOf(width) / 20.0
                                                  : 0;
                EXPECT_LE(own, room + 1) << type.toStdString();
            }
        }
    }
}

// Every size of a drawing in a paper is a whole number of EMU between 0 and Word's largest, in every layout: text
// boxes and a group written 2^63-1 EMU wide and narrowed to their room. A text box whose size is no size at all is
// left out with the reason, the teacher told once; a good box beside it stays.
TEST_F(FittedMeasuresTest, SizesInThePaperAreWithinWordsRange)
{
    const QString folder = m_root.filePath(QStringLiteral("papers"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* layout : { "1", "2", "4", "5" }) {
        SCOPED_TRACE(std::string("layout ") + layout);
        const QString file = paper(layout, folder);
        QString error;
        const std::unique_ptr<OpcPackage> package = OpcPackage::open(file, &error);
        ASSERT_TRUE(package) << error.toStdString();
        pugi::xml_document doc;
        ASSERT_TRUE(OpcXml::load(doc, package->part(package->mainPartName())));
        int sizes = 0;
        OpcXml::walk(
            doc,
            [&](const pugi::xml_node& node) {
                const std::string_view name = node.name();
                if (name != "wp:extent" && name != "a:ext" && name != "a:chExt")
                    return;
                for (const char* attribute : { "cx", "cy" }) {
                    if (!node.attribute(attribute))
                        continue;
                    ++sizes;
                    bool whole = false;
                    const qint64 size = QByteArray(node.attribute(attribute).value()).toLongLong(&whole);
                    EXPECT_TRUE(whole) << attribute << "=" << node.attribute(attribute).value();
                    EXPECT_GE(size, 0);
                    EXPECT_LE(size, WordMeasures::kLargestEmu);
                }
            },
            [](const pugi::xml_node&) {});
        EXPECT_GT(sizes, 0);
        // The text of the boxes stands in the main part's XML.
        const QByteArray main = package->part(package->mainPartName());
        for (const char* refused : { "NEGBOX", "EXPBOX", "NANBOX" })
            EXPECT_FALSE(main.contains(refused)) << refused;
        EXPECT_TRUE(main.contains("GOODBOX"));
    }
    int told = 0;
    for (const MessageRequest& shown : messages.shown)
        told += shown.text.contains(QStringLiteral("不是 0 以上的整數")) ? 1 : 0;
    EXPECT_GE(told, 1);
}

// A question whose text box holds tables nested 255 levels deep is refused with the reason in a paper, where the cell
// that holds a text box at its indent would take the paper past the depth every reader of it holds it to; the paper
// stays within that depth.
TEST_F(FittedMeasuresTest, QuestionTooDeepForAPaperIsRefused)
{
    const QString no = m_standing.back();
    standIn(m_chosen, no, QStringLiteral("docx-corpus/measure-deep-box.docx"));
    const QString folder = m_root.filePath(QStringLiteral("papers"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = paper("1", folder);
    QString error;
    const std::unique_ptr<OpcPackage> package = OpcPackage::open(file, &error);
    ASSERT_TRUE(package) << error.toStdString();
    pugi::xml_document doc;
    EXPECT_TRUE(OpcXml::load(doc, package->part(package->mainPartName()), pugi::parse_default, &error))
        << error.toStdString();
    EXPECT_FALSE(package->part(package->mainPartName()).contains("DEEPBOX"));
    int told = 0;
    for (const MessageRequest& shown : messages.shown)
        told += shown.text.contains(QStringLiteral("巢狀層次")) ? 1 : 0;
    EXPECT_GE(told, 1);
}

// LibreOffice prints every word of the questions with tables in percent (one indented) and in fractions, and of text
// boxes and a group written past Word's largest (a box in a table cell within the page across the lines too), in the
// horizontal and the vertical papers of one and two columns: none over another, off its page or across the space
// between the columns.
TEST_F(FittedMeasuresTest, LibreOfficePrintsEveryWordWithinItsColumn)
{
    const QString folder = m_root.filePath(QStringLiteral("papers"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const char* const layouts[] = { "1", "2", "4", "5" };
    QStringList files;
    for (const char* layout : layouts)
        files << paper(layout, folder);
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(files, QStringLiteral("pdf"), out, &error)) << error.toStdString();
    for (qsizetype f = 0; f < files.size(); ++f) {
        const QString layout = QString::fromLatin1(layouts[f]);
        SCOPED_TRACE("layout " + layout.toStdString());
        const bool vertical = layout == u"4" || layout == u"5";
        const bool twoColumns = layout == u"2" || layout == u"5";
        const QList<PrintedWords::Page> pages = PrintedWords::read(LibreOffice::convertedPath(files[f], out));
        ASSERT_FALSE(pages.isEmpty());
        QStringList printed;
        // The paper's own heading runs across both columns; the questions' words stay within theirs.
        const auto ours = [](const QString& text) {
            for (const StandIn& s : standIns())
                for (const QString& word : s.words)
                    if (word.startsWith(text) || word.endsWith(text))
                        return text.size() > 2;
            return false;
        };
        for (const PrintedWords::Page& page : pages) {
            // The boxes a group is split into are left out against each other: LibreOffice still draws them over
            // each other in vertical text, a fault of the group's split of its own.
            const auto group = [](const PrintedWords::Word& a, const PrintedWords::Word& b) {
                return a.text.left(9) == b.text.left(9) && a.text.contains(QStringLiteral("GROUP"));
            };
            for (const QString& misprint : PrintedWords::misprints(page, group))
                ADD_FAILURE() << misprint.toStdString();
            // The columns of a vertical paper are bands of the page, one above the other.
            const double middle = vertical ? page.height / 2 : page.width / 2;
            for (const PrintedWords::Word& w : page.words) {
                const double from = vertical ? w.top : w.left;
                const double to = vertical ? w.bottom : w.right;
                if (twoColumns && from < middle - 1 && to > middle + 1 && ours(w.text))
                    ADD_FAILURE() << w.text.toStdString() << " across the columns at " << w.left << "," << w.top;
                printed << w.text;
            }
        }
        for (const StandIn& s : standIns())
            for (const QString& word : s.words)
                EXPECT_TRUE(PrintedWords::printedInPieces(printed, word)) << s.fixture << ": " << word.toStdString();
    }
}

// A table of fractional widths narrowed to a paper's column keeps room for its text in every cell: the run tells the
// teacher of no table that cannot print, in any layout.
TEST(FittedMeasures, TableOfFractionalWidthsNeedsNoNotice)
{
    const QString fixture = QStringLiteral(TEST_DATA_DIR "/docx-corpus/measure-table-fraction.docx");
    for (const char* layout : { "1", "2", "4", "5" }) {
        SCOPED_TRACE(std::string("layout ") + layout);
        const std::optional<QString> notice = NarrowTables::notice(fixture, QStringLiteral("1"), fixture,
            ColumnFit::columnWidth(QStringLiteral("A4"), QString::fromLatin1(layout)),
            PaperPreamble::isTwoColumn(QString::fromLatin1(layout)));
        EXPECT_FALSE(notice) << notice.value_or(QString()).toStdString();
    }
}
