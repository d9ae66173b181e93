#include "paper/PaperFixture.h"
#include "paper/PaperReader.h"
#include "paper/PrintedWords.h"

#include "common/RangeBlock.h"
#include "common/TextHelpers.h"
#include "paper/PaperPreamble.h"
#include "platform/opc/OpcPackage.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/model/DocModel.h"
#include "support/LibreOffice.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

/// The question documents written for a full page that stand in for the first questions of the paper.
const char* const kFixtures[] = { "fit-exact-rows.docx", "fit-deep-indents.docx", "fit-picture-in-table.docx",
    "fit-picture-hanging.docx", "fit-picture-tall.docx", "fit-picture-taller-than-page.docx",
    "fit-negative-indents.docx", "fit-cells.docx", "fit-nested-tables.docx" };

/// A layout of the students' paper: horizontal in one and two columns, vertical in one and two.
struct Layout
{
    const char* code;
    const char* size;
};
const Layout kLayouts[] = { { "1", "B5" }, { "2", "A4" }, { "4", "A4" }, { "5", "A4" } };

/// Students' papers of the sample installation's mathematics questions, the first of them replaced by the
/// fixtures above (their bookmarks renamed after the question they stand in for).
class ColumnFitTest : public PaperFixture
{
protected:
    void SetUp() override
    {
        PaperFixture::SetUp();
        copyMathDocuments();
        m_chosen = selection(QStringLiteral("MA"), 2, QStringLiteral("2"));
        ASSERT_GE(m_chosen.order.size(), qsizetype(std::size(kFixtures)));
        for (size_t i = 0; i < std::size(kFixtures); ++i) {
            const QString no = m_chosen.order[qsizetype(i)];
            m_standIns[QString::fromLatin1(kFixtures[i])] = no;
            standIn(m_chosen, no, QStringLiteral("docx-corpus/") + QString::fromLatin1(kFixtures[i]));
        }
    }

    /// The students' paper of a layout.
    QString paper(const Layout& layout)
    {
        QuestionPaperRequest r = request(m_chosen, QStringLiteral("MA"), QStringLiteral("1"),
            QString::fromLatin1(layout.code), QString::fromLatin1(layout.size));
        r.range.QuesDocPath = mathDocuments();
        const QuestionPaperResult result = build(r);
        EXPECT_TRUE(result.complete);
        const QString copy = m_root.filePath(QStringLiteral("paper-%1.docx").arg(QString::fromLatin1(layout.code)));
        EXPECT_TRUE(QFile::copy(result.PaperFile, copy));
        return copy;
    }

    /// The body's text column, points: its width along the lines, and the page's text across them.
    struct Column
    {
        bool vertical = false;
        double width = 0;
        double depth = 0;
    };
    static Column columnOf(PaperReader& paper)
    {
        const XmlElement section = WordSections::properties(paper.document(), paper.document().model().storyEnd());
        const auto twips = [&](const char16_t* element, const char16_t* attribute) {
            return Props::get(section, element)->attribute(attribute).toInt() / 20.0;
        };
        Column column;
        column.vertical = Props::get(section, u"w:textDirection") != nullptr;
        const double across = twips(u"w:pgSz", u"w:w") - twips(u"w:pgMar", u"w:left") - twips(u"w:pgMar", u"w:right");
        const double down = twips(u"w:pgSz", u"w:h") - twips(u"w:pgMar", u"w:top") - twips(u"w:pgMar", u"w:bottom");
        const double text = column.vertical ? down : across;
        column.depth = column.vertical ? across : down;
        const XmlElement* cols = Props::get(section, u"w:cols");
        const int count = cols ? cols->attribute(u"w:num", QStringLiteral("1")).toInt() : 1;
        column.width = count == 2 ? (text - cols->attribute(u"w:space").toInt() / 20.0) / 2 : text;
        return column;
    }

    /// The width of the table cell holding `pos` (its w:tcW), points, or 0 outside tables.
    static double cellWidth(const DocModel& model, int pos)
    {
        const int end = model.cellEnd(pos);
        if (end < 0)
            return 0;
        const XmlElement* width = Props::get(model.atom(end).mark->tcPr, u"w:tcW");
        return width ? width->attribute(u"w:w").toInt() / 20.0 : 0;
    }
    /// The room for text in a cell of that width: less Word's margins of 108 twips either side.
    static double cellText(double width) { return width - 2 * 5.4; }

    /// The span of the question a fixture stands in for.
    std::pair<int, int> question(PaperReader& paper, const char* fixture)
    {
        const auto range
            = paper.document().model().bookmark(QStringLiteral("Q") + m_standIns[QString::fromLatin1(fixture)]);
        EXPECT_TRUE(range) << fixture;
        return range ? std::pair { range->start, range->end } : std::pair { 0, 0 };
    }

    Selection m_chosen;
    std::map<QString, QString> m_standIns; ///< fixture -> the question it stands in for
};

} // namespace

// A table narrowed to its column takes more lines for the same text in its cells: its rows of an exact height
// grow with them, in every layout.
TEST_F(ColumnFitTest, NarrowedTableRowsGrowWithTheirText)
{
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(std::string("layout ") + layout.code);
        PaperReader paper(this->paper(layout));
        const DocModel& model = paper.document().model();
        const Column column = columnOf(paper);
        const auto [start, end] = question(paper, "fit-exact-rows.docx");
        // Two vertical columns take the table in pieces of a few rows.
        const std::vector<TableLayout> tables = model.tables(start, end);
        ASSERT_EQ(tables.size(), layout.code == std::string("5") ? 3u : 1u);
        size_t rows = 0;
        for (const TableLayout& table : tables) {
            const TableInfo& info = *model.atom(table.rows.front().rowEnd).row->table;
            double width = 0;
            for (const XmlElement& col : info.tblGrid.children)
                width += col.attribute(u"w:w").toInt() / 20.0;
            ASSERT_LT(width, 10700 / 20.0 - 1) << "narrowed";
            EXPECT_LE(width, column.width + 1);
            rows += table.rows.size();
            for (const TableLayout::Row& row : table.rows) {
                const XmlElement* height = Props::get(model.atom(row.rowEnd).row->trPr, u"w:trHeight");
                ASSERT_TRUE(height);
                EXPECT_EQ(height->attribute(u"w:hRule"), QStringLiteral("atLeast"));
                EXPECT_EQ(height->attribute(u"w:val"), QStringLiteral("454"));
            }
        }
        EXPECT_EQ(rows, 11u);
    }
}

// Deep indents (hanging, first-line, right, and in a narrowed table cell) leave every line of their paragraph at
// least half its column, or its cell, for text, in every layout; the lines under a question's text stay under it.
TEST_F(ColumnFitTest, IndentsLeaveHalfTheColumnForText)
{
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(std::string("layout ") + layout.code);
        PaperReader paper(this->paper(layout));
        WordDocument& document = paper.document();
        const DocModel& model = document.model();
        const Column column = columnOf(paper);
        const auto [start, end] = question(paper, "fit-deep-indents.docx");
        const std::vector<int> marks = model.paragraphMarks(start, end - 1);
        ASSERT_GE(marks.size(), 6u);
        const double questionIndent = WordParagraphFormat(document, marks.front(), marks.front()).LeftIndent();
        int cells = 0;
        for (int mark : marks) {
            const WordParagraphFormat::Indents indents = WordParagraphFormat(document, mark, mark).indents();
            const double cell = cellWidth(model, mark);
            cells += cell > 0 ? 1 : 0;
            const double room = cell > 0 ? cellText(cell) : column.width;
            const QString text = model.text(model.paragraphStart(mark), mark, false).text;
            SCOPED_TRACE(text.toStdString());
            EXPECT_LE(indents.left + std::max(0.0, indents.firstLine) + indents.right, room / 2 + 1);
            if (text.contains(QStringLiteral("passed"))) {
                EXPECT_GE(indents.left, std::min(questionIndent, room / 2) - 1) << "under the question's text";
                EXPECT_NEAR(indents.left + indents.firstLine, questionIndent, 1) << "its first line where it was";
            }
        }
        EXPECT_EQ(cells, 2);
    }
}

// Pictures a page wide or tall fit their column and the page in every layout: in a table narrowed to its column
// (within their cell), in a paragraph with a hanging indent (within the lines after the first), tall ones along
// the lines of vertical text, and ones taller than the page's text.
TEST_F(ColumnFitTest, PicturesFitTheirColumnAndPage)
{
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(std::string("layout ") + layout.code);
        PaperReader paper(this->paper(layout));
        WordDocument& document = paper.document();
        const DocModel& model = document.model();
        const Column column = columnOf(paper);
        for (const char* fixture : { "fit-picture-in-table.docx", "fit-picture-hanging.docx", "fit-picture-tall.docx",
                 "fit-picture-taller-than-page.docx" }) {
            SCOPED_TRACE(fixture);
            const auto [start, end] = question(paper, fixture);
            int pictures = 0;
            for (int p = start; p < end; ++p) {
                const Atom& atom = model.atom(p);
                if (atom.kind != AtomKind::Object || atom.xml->name != u"w:drawing")
                    continue;
                ++pictures;
                const XmlElement* extent = atom.xml->child(u"wp:inline")->child(u"wp:extent");
                const double cx = extent->attribute(u"cx").toDouble() / 12700;
                const double cy = extent->attribute(u"cy").toDouble() / 12700;
                const double along = column.vertical ? cy : cx;
                const double across = column.vertical ? cx : cy;
                EXPECT_LE(across, column.depth + 1);
                if (const double cell = cellWidth(model, p); cell > 0) {
                    EXPECT_LE(along, cell + 1) << "within its cell";
                    continue;
                }
                const int mark = model.paragraphEnd(p);
                const WordParagraphFormat::Indents indents = WordParagraphFormat(document, mark, mark).indents();
                EXPECT_LE(indents.left + indents.right + std::max(0.0, indents.firstLine) + along, column.width + 1);
            }
            EXPECT_EQ(pictures, 1);
        }
    }
}

// Indents below zero (left, right, start and end, with hanging and first lines, in the body and in a table cell)
// and a table indented below zero are brought inside the column and the cell, in every layout; an indent of 2^31-1
// twips is cut to half the column, still under the question's text.
TEST_F(ColumnFitTest, IndentsBelowZeroComeInsideTheColumnAndCell)
{
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(std::string("layout ") + layout.code);
        PaperReader paper(this->paper(layout));
        WordDocument& document = paper.document();
        const DocModel& model = document.model();
        const Column column = columnOf(paper);
        const auto [start, end] = question(paper, "fit-negative-indents.docx");
        const std::vector<int> marks = model.paragraphMarks(start, end - 1);
        ASSERT_GE(marks.size(), 9u);
        const double questionIndent = WordParagraphFormat(document, marks.front(), marks.front()).LeftIndent();
        for (int mark : marks) {
            const WordParagraphFormat::Indents indents = WordParagraphFormat(document, mark, mark).indents();
            const double cell = cellWidth(model, mark);
            const double room = cell > 0 ? cellText(cell) : column.width;
            const QString text = model.text(model.paragraphStart(mark), mark, false).text;
            SCOPED_TRACE(text.left(12).toStdString());
            EXPECT_GE(indents.left, 0);
            EXPECT_GE(indents.left + indents.firstLine, 0) << "the first line";
            EXPECT_GE(indents.right, 0);
            EXPECT_LE(indents.left + std::max(0.0, indents.firstLine) + indents.right, room / 2 + 1);
            if (text.startsWith(QStringLiteral("big01"))) {
                EXPECT_GE(indents.left, std::min(questionIndent, room / 2) - 1) << "under the question's text";
            }
        }
        const std::vector<TableLayout> tables = model.tables(start, end);
        ASSERT_EQ(tables.size(), 1u);
        const TableInfo& info = *model.atom(tables.front().rows.front().rowEnd).row->table;
        const XmlElement* indent = Props::get(info.tblPr, u"w:tblInd");
        EXPECT_GE(indent ? indent->attribute(u"w:w").toInt() : 0, 0) << "the table's indent";
    }
}

// Each paragraph of a table is fitted by its own cell: in a row after a grid column left out (w:gridBefore), in a
// cell spanning two columns and in the cell after it, in a table whose grid gives no widths, and in a cell's first
// paragraph; right indents (w:end, and one of the paragraph's style in characters) give way before left ones.
// Every indent deeper than half its room is cut to just that half.
TEST_F(ColumnFitTest, ParagraphsAreFittedByTheirOwnCell)
{
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(std::string("layout ") + layout.code);
        PaperReader paper(this->paper(layout));
        WordDocument& document = paper.document();
        const DocModel& model = document.model();
        const Column column = columnOf(paper);
        const auto [start, end] = question(paper, "fit-cells.docx");
        const std::vector<int> marks = model.paragraphMarks(start, end - 1);
        const double questionIndent = WordParagraphFormat(document, marks.front(), marks.front()).LeftIndent();
        QStringList seen;
        for (int mark : marks) {
            const QString text = model.text(model.paragraphStart(mark), mark, false).text;
            const QString key = text.left(2);
            if (!QStringList { "GB", "FP", "SA", "SB", "NG", "RE", "RC" }.contains(key))
                continue;
            SCOPED_TRACE(text.toStdString());
            seen << key;
            const WordParagraphFormat::Indents indents = WordParagraphFormat(document, mark, mark).indents();
            const double cell = cellWidth(model, mark);
            const double room = cell > 0 ? cellText(cell) : column.width;
            EXPECT_NEAR(indents.left + std::max(0.0, indents.firstLine) + indents.right, room / 2, 1);
            if (key.startsWith(u'R')) {
                EXPECT_NEAR(indents.left, questionIndent + 72, 1) << "the left indent kept";
            }
        }
        seen.sort();
        EXPECT_EQ(seen.join(u' '), QStringLiteral("FP GB NG RC RE SA SB"));
    }
}

// Tables whose cells hold pictures, the first at the table's first position, and tables nested in their cells
// (holding pictures and rows of an exact height) make their paper whole, in every layout: each picture fits its
// cell, each nested table is narrowed with the cell that holds it and its rows grow.
TEST_F(ColumnFitTest, PicturesAndNestedTablesFitTheirCells)
{
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(std::string("layout ") + layout.code);
        PaperReader paper(this->paper(layout));
        const DocModel& model = paper.document().model();
        const Column column = columnOf(paper);
        const auto [start, end] = question(paper, "fit-nested-tables.docx");
        const auto along = [&column](const XmlElement& drawing) {
            const XmlElement* extent = drawing.child(u"wp:inline")->child(u"wp:extent");
            return extent->attribute(column.vertical ? u"cy" : u"cx").toDouble() / 12700;
        };
        int pictures = 0;
        int nested = 0;
        // A nested table within `room`, and what its cells hold within each cell.
        std::function<void(const XmlElement&, double)> checkNested = [&](const XmlElement& tbl, double room) {
            ++nested;
            double width = 0;
            for (const XmlElement& col : tbl.child(u"w:tblGrid")->children)
                width += col.attribute(u"w:w").toInt() / 20.0;
            EXPECT_LE(width, room + 1) << "a nested table within its cell";
            tbl.forEach([](const XmlElement& e) {
                if (e.name == u"w:trHeight") {
                    EXPECT_NE(e.attribute(u"w:hRule"), QStringLiteral("exact"));
                }
            });
            for (const XmlElement& tr : tbl.children)
                for (const XmlElement& tc : tr.children) {
                    if (tc.name != u"w:tc")
                        continue;
                    const double text
                        = cellText(tc.child(u"w:tcPr")->child(u"w:tcW")->attribute(u"w:w").toInt() / 20.0);
                    for (const XmlElement& content : tc.children) {
                        if (content.name == u"w:tbl")
                            checkNested(content, text);
                        else if (content.name == u"w:p")
                            content.forEach([&](const XmlElement& e) {
                                if (e.name == u"w:drawing") {
                                    ++pictures;
                                    EXPECT_LE(along(e), text + 1) << "a picture within its nested cell";
                                }
                            });
                    }
                }
        };
        for (int p = start; p < end; ++p) {
            const Atom& atom = model.atom(p);
            const double cell = cellWidth(model, p);
            if (atom.kind == AtomKind::Object && atom.xml->name == u"w:drawing") {
                ++pictures;
                EXPECT_LE(along(*atom.xml), cellText(cell) + 1) << "a picture within its cell";
            } else if (atom.kind == AtomKind::Block && atom.xml->name == u"w:tbl") {
                checkNested(*atom.xml, cellText(cell));
            }
        }
        EXPECT_EQ(pictures, 4);
        EXPECT_EQ(nested, 2);
    }
}

// The students' papers of one and two columns as LibreOffice prints them: no word over another or off its page,
// every word of the narrowed table, of the deeply indented paragraphs and of the paragraphs indented below zero
// whole.
TEST_F(ColumnFitTest, LibreOfficePrintsEveryWordOfTheFittedQuestions)
{
    const QStringList files { paper(kLayouts[0]), paper(kLayouts[1]) };
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(files, QStringLiteral("pdf"), out, &error)) << error.toStdString();
    QStringList expected;
    for (int r = 1; r <= 11; ++r)
        for (int c = 1; c <= 3; ++c)
            for (char x : { 'a', 'b', 'c', 'd' })
                expected << QStringLiteral("r%1c%2%3").arg(r, 2, 10, QLatin1Char('0')).arg(c).arg(QLatin1Char(x));
    expected << QStringLiteral("passed") << QStringLiteral("crossed") << QStringLiteral("landed")
             << QStringLiteral("sits");
    for (const char* key : { "nl", "nr", "ne", "nh", "nf" })
        for (int n = 1; n <= 36; ++n)
            expected << QStringLiteral("%1%2").arg(QLatin1String(key)).arg(n, 2, 10, QLatin1Char('0'));
    for (const char* key : { "cl", "cr" })
        for (int n = 1; n <= 12; ++n)
            expected << QStringLiteral("%1%2").arg(QLatin1String(key)).arg(n, 2, 10, QLatin1Char('0'));
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QList<PrintedWords::Page> pages = PrintedWords::read(LibreOffice::convertedPath(file, out));
        ASSERT_FALSE(pages.isEmpty());
        QStringList printed;
        for (int n = 0; n < pages.size(); ++n) {
            SCOPED_TRACE("page " + std::to_string(n + 1));
            for (const QString& misprint : PrintedWords::misprints(pages[n]))
                ADD_FAILURE() << misprint.toStdString();
            for (const PrintedWords::Word& w : pages[n].words)
                printed << w.text;
        }
        for (const QString& word : expected)
            EXPECT_TRUE(printed.contains(word)) << word.toStdString();
    }
}
