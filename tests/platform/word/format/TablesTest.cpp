#include "platform/word/WordApplication.h"
#include "platform/word/WordError.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/format/WordTables.h"
#include "platform/word/model/DocModel.h"

#include "platform/word/WordAppFixture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

class TablesTest : public WordAppFixture
{
protected:
    /// The answer-box table of the blank answer sheet: labels in a rows x cols grid.
    WordTable answerBoxes(int rows, int cols)
    {
        sel().TypeText(QStringLiteral("\r\n"));
        sel().Tables().Add(sel().Range(), rows, cols);
        WordTable table = sel().Tables().Item(sel().Tables().Count());
        for (int border : { -2, -4, -1, -3, -5, -6 }) {
            table.Borders(border).LineStyle(1);
            table.Borders(border).ColorIndex(0);
        }
        table.Select();
        sel().Orientation(0);
        sel().Rows().HeightRule(1);
        sel().Rows().Height(28.3);
        sel().Columns().PreferredWidthType(3);
        sel().Columns().PreferredWidth(51);
        sel().MoveLeft(1);
        for (int i = 1; i <= rows * cols; ++i) {
            sel().Font().Size(8);
            sel().TypeText(QString::number(i));
            if (i < rows * cols)
                sel().MoveRight(12);
        }
        return table;
    }
};

} // namespace

TEST_F(TablesTest, AnswerBoxesWithBordersHeightsAndWidths)
{
    WordDocument& doc = app.Documents().Add();
    sel().TypeText(QStringLiteral("一、"));
    WordTable table = answerBoxes(2, 3);
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.ColumnCount(), 3);
    EXPECT_EQ(doc.Content().Text(), QStringLiteral("一、\r1\r\a2\r\a3\r\a\r\a4\r\a5\r\a6\r\a\r\a\r"));

    const QString written = xml();
    for (const char* border : { "top", "left", "bottom", "right", "insideH", "insideV" })
        EXPECT_TRUE(
            written.contains(QStringLiteral("<w:%1 w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>")
                                 .arg(QLatin1String(border))))
            << border;
    EXPECT_EQ(written.count(QStringLiteral("<w:trHeight w:val=\"566\" w:hRule=\"atLeast\"/>")), 2)
        << written.toStdString();
    EXPECT_EQ(written.count(QStringLiteral("<w:tcW w:w=\"1020\" w:type=\"dxa\"/>")), 6);
    EXPECT_EQ(written.count(QStringLiteral("<w:gridCol w:w=\"1020\"/>")), 3);
    EXPECT_TRUE(written.contains(QStringLiteral("<w:sz w:val=\"16\"/>")));
}

TEST_F(TablesTest, VerticalBoxesGetCellDirectionAndWidths)
{
    app.Documents().Add();
    sel().Tables().Add(sel().Range(), 2, 2);
    WordTable table = sel().Tables().Item(1);
    table.Select();
    sel().Orientation(1);
    sel().Rows().HeightRule(2);
    sel().Rows().Height(50);
    sel().Cells().SetWidth(30, 0);
    const QString written = xml();
    EXPECT_EQ(written.count(QStringLiteral("<w:textDirection w:val=\"tbRlV\"/>")), 4) << written.toStdString();
    EXPECT_EQ(written.count(QStringLiteral("<w:trHeight w:val=\"1000\" w:hRule=\"exact\"/>")), 2);
    EXPECT_EQ(written.count(QStringLiteral("<w:tcW w:w=\"600\" w:type=\"dxa\"/>")), 4);
    // The insertion point of a table just added is in its first cell.
    sel().HomeKey(6);
    EXPECT_EQ(sel().Start(), 0);
}

TEST_F(TablesTest, TableSizeAndPlacementErrors)
{
    app.Documents().Add();
    struct Case
    {
        int rows;
        int cols;
    };
    for (const Case c : { Case { 0, 3 }, Case { 3, 0 }, Case { -1, 1 } }) {
        SCOPED_TRACE(testing::Message() << c.rows << "x" << c.cols);
        try {
            sel().Tables().Add(sel().Range(), c.rows, c.cols);
            ADD_FAILURE() << "no error";
        } catch (const WordError& e) {
            EXPECT_EQ(e.reason(), WordError::Reason::TableSize);
        }
    }
    EXPECT_THROW(sel().Orientation(1), WordError) << "not in a table";
    EXPECT_THROW(sel().Tables().Item(1), WordError);
}

TEST_F(TablesTest, AddInsideAParagraphSplitsIt)
{
    WordDocument& doc = app.Documents().Add();
    sel().TypeText(QStringLiteral("abcd"));
    sel().MoveLeft(1, 2);
    sel().Tables().Add(sel().Range(), 1, 1);
    sel().TypeText(QStringLiteral("X"));
    EXPECT_EQ(doc.Content().Text(), QStringLiteral("ab\rX\r\a\r\acd\r"));
}

TEST_F(TablesTest, MergeJoinsACellColumnIntoItsTopCell)
{
    WordDocument& doc = app.Documents().Add();
    sel().Tables().Add(sel().Range(), 3, 2);
    for (const char* text : { "a", "b", "c", "d", "e", "f" }) {
        sel().TypeText(QString::fromUtf8(text));
        if (*text != 'f')
            sel().MoveRight(12);
    }
    const TableLayout table = sel().Tables().Item(1).layout();
    // The first column: a, c, e.
    sel().select(table.rows[0].start, table.rows[2].cellEnds[0]);
    sel().Cells().Merge();
    EXPECT_EQ(doc.Content().Text(), QStringLiteral("a\rc\re\r\ab\r\a\r\a\r\ad\r\a\r\a\r\af\r\a\r\a\r"));
    const QString written = xml();
    EXPECT_EQ(written.count(QStringLiteral("<w:vMerge w:val=\"restart\"/>")), 1) << written.toStdString();
    EXPECT_EQ(written.count(QStringLiteral("<w:vMerge/>")), 2);

    // Cells side by side are not merged.
    const TableLayout merged = sel().Tables().Item(1).layout();
    sel().select(merged.rows[0].start, merged.rows[0].cellEnds[1]);
    EXPECT_THROW(sel().Cells().Merge(), WordError);
}

// A document that begins with a table gets a paragraph of its own before it; a later row starts a second
// table under a new paragraph; outside a table there is nothing to split.
TEST_F(TablesTest, SplitTablePutsAParagraphAboveTheRow)
{
    WordDocument& doc = app.Documents().Add();
    sel().Tables().Add(sel().Range(), 2, 1);
    sel().TypeText(QStringLiteral("a"));
    sel().MoveRight(12);
    sel().TypeText(QStringLiteral("b"));
    sel().HomeKey(6);
    ASSERT_EQ(sel().Start(), 0);
    sel().SplitTable();
    EXPECT_EQ(sel().Start(), 0);
    EXPECT_FALSE(doc.model().inTable(0));
    sel().TypeText(QStringLiteral("card"));
    EXPECT_EQ(doc.Content().Text(), QStringLiteral("card\ra\r\a\r\ab\r\a\r\a\r"));
    EXPECT_EQ(doc.Tables().Count(), 1);
    EXPECT_TRUE(xml().contains(QStringLiteral("<w:body><w:p>")));

    sel().select(doc.Tables().Item(1).layout().rows[1].start, doc.Tables().Item(1).layout().rows[1].start);
    sel().SplitTable();
    sel().TypeText(QStringLiteral("x"));
    EXPECT_EQ(doc.Content().Text(), QStringLiteral("card\ra\r\a\r\ax\rb\r\a\r\a\r"));
    EXPECT_EQ(doc.Tables().Count(), 2);

    sel().HomeKey(6);
    sel().EndKey(6);
    EXPECT_THROW(sel().SplitTable(), WordError);
}

// Given a width, a table keeps its shape: its grid, its cells' widths in twips and its own width scale together, a
// width in percent stays. Its indent is its own, else its style's.
TEST_F(TablesTest, WidthScalesTheWholeTableAndTheIndentComesFromItOrItsStyle)
{
    DocxFixture fixture;
    fixture.styles = QStringLiteral("<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"t\"><w:name w:val=\"Normal "
                                    "Table\"/><w:tblPr><w:tblInd w:w=\"120\" w:type=\"dxa\"/></w:tblPr></w:style>");
    fixture.body = QStringLiteral(
        "<w:tbl><w:tblPr><w:tblW w:w=\"6000\" w:type=\"dxa\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"4000\"/>"
        "<w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:tc><w:tcPr><w:tcW w:w=\"4000\" w:type=\"dxa\"/></w:tcPr><w:p/>"
        "</w:tc><w:tc><w:tcPr><w:tcW w:w=\"1700\" w:type=\"pct\"/></w:tcPr><w:p/></w:tc></w:tr></w:tbl><w:p/>");
    WordDocument& doc = app.Documents().Open(fixture.write(m_root.filePath(QStringLiteral("table.docx"))));
    WordTable table = doc.Tables().Item(1);
    EXPECT_NEAR(table.Width(), 300, 0.01);
    EXPECT_NEAR(table.LeftIndent(), 6, 0.01);
    table.Width(150);
    table.LeftIndent(20);
    EXPECT_NEAR(table.Width(), 150, 0.01);
    EXPECT_NEAR(table.LeftIndent(), 20, 0.01);
    const QString written = xml();
    for (const char* part : { "<w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"1000\"/>",
             "<w:tblW w:w=\"3000\" w:type=\"dxa\"/>", "<w:tcW w:w=\"2000\" w:type=\"dxa\"/>",
             "<w:tcW w:w=\"1700\" w:type=\"pct\"/>", "<w:tblInd w:w=\"400\" w:type=\"dxa\"/>" })
        EXPECT_TRUE(written.contains(QString::fromUtf8(part))) << part << "\n" << written.toStdString();
    EXPECT_THROW(table.Width(0), WordError);
}

// A grid that holds fewer columns than the cells of a row span gets the columns it lacks, as wide as a cell there
// leaves them, else as the grid's columns are on average; a row leaves out no more columns before its cells than the
// grid holds beside them; a grid that agrees with its rows stays.
TEST_F(TablesTest, CompleteGridAddsTheColumnsTheRowsSpan)
{
    const auto cell = [](const char* properties) {
        return QStringLiteral("<w:tc><w:tcPr>%1</w:tcPr><w:p/></w:tc>").arg(QString::fromLatin1(properties));
    };
    const QString span3 = cell("<w:gridSpan w:val=\"3\"/>");
    const QString span2 = cell("<w:gridSpan w:val=\"2\"/>");
    const QString w2000 = cell("<w:tcW w:w=\"2000\" w:type=\"dxa\"/>");
    const QString w1000 = cell("<w:tcW w:w=\"1000\" w:type=\"dxa\"/>");
    const QString w1200 = cell("<w:tcW w:w=\"1200\" w:type=\"dxa\"/>");
    const struct
    {
        QString rows;
        const char* grid; ///< after completeGrid
        bool changed;
        const char* row = ""; ///< written in a row after completeGrid
    } cases[] = {
        { "<w:tr>" + span3 + "</w:tr><w:tr>" + w2000 + w1000 + w1200 + "</w:tr>", "2000,1000,1200", true },
        { "<w:tr>" + span2 + span2 + "</w:tr>", "2000,1000,1500,1500", true },
        { "<w:tr><w:trPr><w:gridBefore w:val=\"2147483647\"/></w:trPr>" + w1200 + "</w:tr><w:tr>" + span3 + "</w:tr>",
            "2000,1000,1200", true, "<w:gridBefore w:val=\"2\"/>" },
        { "<w:tr>" + w2000 + w1000 + "</w:tr>", "2000,1000", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid);
        DocxFixture fixture;
        fixture.body = "<w:tbl><w:tblPr/><w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"1000\"/></w:tblGrid>"
            + c.rows + "</w:tbl><w:p/>";
        WordDocument& doc = app.Documents().Open(fixture.write(m_root.filePath(QStringLiteral("table.docx"))));
        EXPECT_EQ(doc.Tables().Item(1).completeGrid(), c.changed);
        QString grid;
        for (const QString& width : QString::fromLatin1(c.grid).split(u','))
            grid += QStringLiteral("<w:gridCol w:w=\"%1\"/>").arg(width);
        EXPECT_TRUE(xml().contains("<w:tblGrid>" + grid + "</w:tblGrid>")) << xml().toStdString();
        EXPECT_TRUE(xml().contains(QString::fromLatin1(c.row))) << xml().toStdString();
        doc.Close();
    }
}

// A table's measures are read as Word reads them, whatever unit and form they are written in: widths with a fraction
// as the nearest twip, its own width in fiftieths of a percent, as a percentage, in twips or automatic; set in points,
// its own width is written in twips.
TEST_F(TablesTest, MeasuresAreReadInEveryUnitTheyAreWrittenIn)
{
    struct Case
    {
        const char* tblW; ///< the table's own width as written
        const char* grid; ///< its grid's column widths as written
        int type;
        double preferred;
        double width;
    };
    const Case cases[] = {
        { "<w:tblW w:w=\"5000\" w:type=\"pct\"/>", "2076,2076", 2, 100, 207.6 },
        { "<w:tblW w:w=\"50%\" w:type=\"pct\"/>", "2000", 2, 50, 100 },
        { "<w:tblW w:w=\"4510.6\" w:type=\"dxa\"/>", "1503.3334350585938,1503.3334350585938,1503.3334350585938", 3,
            225.55, 225.45 },
        { "<w:tblW w:w=\"0\" w:type=\"auto\"/>", "1503.6,nan,1e400", 1, 0, (1504 + 0 + 31680) / 20.0 },
        { "", "1440", 1, 0, 72 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tblW) + " " + c.grid);
        DocxFixture fixture;
        QString grid;
        for (const QString& width : QString::fromLatin1(c.grid).split(u','))
            grid += QStringLiteral("<w:gridCol w:w=\"%1\"/>").arg(width);
        fixture.body = QStringLiteral("<w:tbl><w:tblPr>%1</w:tblPr><w:tblGrid>%2</w:tblGrid><w:tr><w:tc><w:p/></w:tc>"
                                      "</w:tr></w:tbl><w:p/>")
                           .arg(QString::fromLatin1(c.tblW), grid);
        WordDocument& doc = app.Documents().Open(fixture.write(m_root.filePath(QStringLiteral("table.docx"))));
        WordTable table = doc.Tables().Item(1);
        EXPECT_EQ(table.PreferredWidthType(), c.type);
        EXPECT_NEAR(table.PreferredWidth(), c.preferred, 0.01);
        EXPECT_NEAR(table.Width(), c.width, 0.01);
        table.PreferredWidthType(3);
        table.PreferredWidth(150);
        EXPECT_EQ(table.PreferredWidthType(), 3);
        EXPECT_NEAR(table.PreferredWidth(), 150, 0.01);
        EXPECT_TRUE(xml().contains(QStringLiteral("<w:tblW w:w=\"3000\" w:type=\"dxa\"/>"))) << xml().toStdString();
        doc.Close();
    }
}
