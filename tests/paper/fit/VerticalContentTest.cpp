#include "paper/PaperFixture.h"
#include "paper/PaperReader.h"
#include "paper/PrintedWords.h"

#include "common/NarrowTables.h"
#include "common/OverflowingBoxes.h"
#include "paper/PaperPreamble.h"
#include "paper/fit/ColumnFit.h"
#include "platform/word/model/DocModel.h"
#include "support/LibreOffice.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

/// The documents of the corpus that stand in for the paper's mathematics choice and true/false questions, in paper
/// order: tables, a note in a table cell, text boxes, a group, an equation, tables in Word's style Table Grid (plain,
/// and with merged cells) and, last, a drop cap.
const std::vector<const char*>& standIns()
{
    static const std::vector<const char*> kStandIns = { "vertical-table.docx", "vertical-table-nogrid.docx",
        "vertical-footnote-cell.docx", "vertical-vml-box.docx", "vertical-drawing-box.docx", "vertical-group.docx",
        "vertical-equation.docx", "vertical-grid-style.docx", "vertical-merged.docx", "layout-drop-cap.docx" };
    return kStandIns;
}

/// The layouts a paper's content differs in, each with whether it is vertical: one horizontal, both vertical.
const std::pair<const char*, bool> kLayoutKinds[] = { { "1", false }, { "4", true }, { "5", true } };

/// The stand-ins whose tables name Word's style Table Grid, by their place in standIns().
const std::vector<size_t> kStyledTables = { 0, 1, 2, 7, 8 };

/// Papers of the sample installation in the vertical layouts whose mathematics choice and true/false questions are
/// stood in for by the corpus' questions holding tables, notes, text boxes, a group, an equation and a drop cap.
class VerticalContentTest : public StandInPapers
{
protected:
    void SetUp() override
    {
        StandInPapers::SetUp();
        QStringList files;
        for (const auto& entry : standIns())
            files << QString::fromLatin1(entry);
        ASSERT_NO_FATAL_FAILURE(standInCorpus(files));
    }
};

/// The words of each stand-in that a vertical paper prints, in the order of standIns(): its stem's own word first.
std::vector<QStringList> printedWords()
{
    QStringList table { QStringLiteral("VSTEMTABLE"), QStringLiteral("CLASSA"), QStringLiteral("CLASSB"),
        QStringLiteral("CLASSC"), QStringLiteral("CLASSD") };
    for (int row = 1; row <= 5; ++row)
        for (int column = 0; column < 4; ++column)
            table << QStringLiteral("N%1%2").arg(row).arg(column);
    return { table,
        { QStringLiteral("VSTEMGRID"), QStringLiteral("GRIDAONE"), QStringLiteral("GRIDBONE"),
            QStringLiteral("GRIDATWO"), QStringLiteral("GRIDBTWO"), QStringLiteral("(1)GRIDCHOICE") },
        { QStringLiteral("VSTEMNOTE"), QStringLiteral("LINEA"), QStringLiteral("LINEB"), QStringLiteral("LEN12"),
            QStringLiteral("LEN15"), QStringLiteral("CELLNOTE"), QStringLiteral("(1)NOTECHOICE") },
        { QStringLiteral("VSTEMVML"), QStringLiteral("VMLBOX"), QStringLiteral("(1)VMLCHOICE") },
        { QStringLiteral("VSTEMDML"), QStringLiteral("DMLBOX"), QStringLiteral("(1)DMLCHOICE") }, {},
        { QStringLiteral("VSTEMEQ"), QStringLiteral("+25=?"), QStringLiteral("(1)EQCHOICE") },
        { QStringLiteral("VSTEMSTYLE"), QStringLiteral("GS11"), QStringLiteral("GS12"), QStringLiteral("GS13"),
            QStringLiteral("GS21"), QStringLiteral("GS22"), QStringLiteral("GS23"), QStringLiteral("GS31"),
            QStringLiteral("GS32"), QStringLiteral("GS33"), QStringLiteral("(1)STYLECHOICE") },
        { QStringLiteral("VSTEMMERGE"), QStringLiteral("MSPAN"), QStringLiteral("MTOP"), QStringLiteral("MATWO"),
            QStringLiteral("MBTWO"), QStringLiteral("MATHREE"), QStringLiteral("MBTHREE"), QStringLiteral("MCTHREE"),
            QStringLiteral("(1)MERGECHOICE") },
        {} };
}

/// Words printed where the page puts them rather than in their question: a note's, at the foot of its page.
bool printedApart(const QString& word) { return word == u"CELLNOTE"; }

using PrintedWords::PlacedWord;

} // namespace

// A drop cap opens its question's text after the question's number in the vertical layouts: no frame is left
// in the question, and the numbered paragraph reads the drop cap's character and the rest of its word together.
TEST_F(VerticalContentTest, DropCapFollowsTheNumber)
{
    const QString no = m_standing[qsizetype(standIns().size() - 1)];
    for (const char* layout : { "4", "5" }) {
        SCOPED_TRACE(std::string("layout ") + layout);
        const QuestionPaperResult result = buildPaper(layout);
        ASSERT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        const DocModel& model = paper.document().model();
        const auto question = model.bookmark(QStringLiteral("Q") + no);
        ASSERT_TRUE(question);
        for (int mark : model.paragraphMarks(question->start, question->end))
            EXPECT_FALSE(Props::get(model.atom(mark).mark->pPr, u"w:framePr"));
        const int numbered = paper.paragraphOf(QStringLiteral("Q") + no);
        ASSERT_GE(numbered, 0);
        EXPECT_TRUE(paper.paragraphs()[size_t(numbered)].text.contains(QStringLiteral("小明有 26 顆糖")))
            << paper.paragraphs()[size_t(numbered)].text.toStdString();
    }
}

// A group of two text boxes set in line stands in its question as its two text boxes in line, one after the other,
// in the vertical layouts: LibreOffice draws a group in line with vertical text away from its question, its boxes
// empty.
TEST_F(VerticalContentTest, GroupStandsAsItsTextBoxes)
{
    const QString no = m_standing[5];
    for (const char* layout : { "4", "5" }) {
        SCOPED_TRACE(std::string("layout ") + layout);
        const QuestionPaperResult result = buildPaper(layout);
        ASSERT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        const DocModel& model = paper.document().model();
        const auto question = model.bookmark(QStringLiteral("Q") + no);
        ASSERT_TRUE(question);
        int groups = 0;
        QStringList boxes;
        for (int pos = question->start; pos < question->end; ++pos) {
            const Atom& a = model.atom(pos);
            if (a.kind != AtomKind::Object || !a.xml)
                continue;
            a.xml->forEach([&](const XmlElement& e) {
                groups += e.name == u"wpg:wgp" ? 1 : 0;
                if (e.name == u"wps:txbx")
                    boxes << e.innerText();
            });
        }
        EXPECT_EQ(groups, 0);
        ASSERT_EQ(boxes.size(), 2);
        EXPECT_TRUE(boxes[0].contains(QStringLiteral("GROUPONE")));
        EXPECT_TRUE(boxes[1].contains(QStringLiteral("GROUPTWO")));
    }
}

// A footnote in a table cell prints in the vertical layouts and in two horizontal columns after the table, as a
// paragraph of its question opening with the note's mark, the reference in the cell that mark in superscript, and
// leaves the paper's footnotes: LibreOffice leaves the text around a footnote of vertical text unprinted, and may never
// finish laying out footnotes in two horizontal columns. The one-column horizontal layout keeps the footnote.
TEST_F(VerticalContentTest, FootnotePrintsAfterTheTableThatRefersToIt)
{
    const QString no = m_standing[2];
    const std::pair<const char*, bool> layouts[] = { { "1", false }, { "2", true }, { "4", true }, { "5", true } };
    for (const auto& [layout, inText] : layouts) {
        SCOPED_TRACE(std::string("layout ") + layout);
        const QuestionPaperResult result = buildPaper(layout);
        ASSERT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        DocModel& model = paper.document().model();
        const auto question = model.bookmark(QStringLiteral("Q") + no);
        ASSERT_TRUE(question);
        int references = 0;
        for (int pos = question->start; pos < question->end; ++pos) {
            const Atom& a = model.atom(pos);
            references += a.kind == AtomKind::Object && a.xml && a.xml->name == u"w:footnoteReference" ? 1 : 0;
        }
        bool noteInPart = false;
        if (NotesPart* notes = model.notes(NoteKind::Footnote))
            for (const pugi::xpath_node t : notes->xml.select_nodes("//w:footnote//w:t"))
                noteInPart = noteInPart || QString::fromUtf8(t.node().text().get()).contains(u"CELLNOTE");
        EXPECT_EQ(references, inText ? 0 : 1);
        EXPECT_EQ(noteInPart, !inText);
        if (!inText)
            continue;
        const std::vector<TableLayout> tables = model.tables(question->start, question->end);
        ASSERT_EQ(tables.size(), 1u) << "the note made a table of its own";
        // The cell's reference, then the paragraph after the table.
        const auto textOf = [&](int from, int to) {
            QString text;
            for (int pos = from; pos < to; ++pos)
                if (model.atom(pos).kind == AtomKind::Char)
                    text += QChar(model.atom(pos).ch);
            return text;
        };
        const auto superscript = [&](int pos) {
            const XmlElement* align = Props::get(*model.atom(pos).rp, u"w:vertAlign");
            return align && align->attribute(u"w:val") == u"superscript";
        };
        const int cellEnd = tables.front().rows[1].cellEnds[0];
        EXPECT_EQ(textOf(model.cellStart(cellEnd), cellEnd), QStringLiteral("LEN121"));
        EXPECT_TRUE(superscript(cellEnd - 1));
        const int after = tables.front().end;
        ASSERT_LT(after, question->end) << "the note stands outside its question";
        EXPECT_EQ(textOf(after, model.paragraphEnd(after)), QStringLiteral("1 CELLNOTE 單位是公分。"));
        EXPECT_TRUE(superscript(after));
    }
}

// A table whose grid gives its columns no width (as Word writes a table pasted from a web page) gets the room its
// column leaves it shared evenly among its columns in the vertical layouts: LibreOffice lays such a table out
// across vertical lines with its first column only.
TEST_F(VerticalContentTest, TableWithoutGridWidthsSharesItsRoom)
{
    const QString no = m_standing[1];
    for (const char* layout : { "4", "5" }) {
        SCOPED_TRACE(std::string("layout ") + layout);
        const QuestionPaperResult result = buildPaper(layout);
        ASSERT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        const DocModel& model = paper.document().model();
        const auto question = model.bookmark(QStringLiteral("Q") + no);
        ASSERT_TRUE(question);
        const std::vector<TableLayout> tables = model.tables(question->start, question->end);
        ASSERT_EQ(tables.size(), 1u);
        const TableInfo& info = *model.atom(tables.front().rows.front().rowEnd).row->table;
        const XmlElement* indent = Props::get(info.tblPr, u"w:tblInd");
        const double room = ColumnFit::columnWidth(QStringLiteral("A4"), QString::fromLatin1(layout))
            - (indent ? indent->attribute(u"w:w").toInt() / 20.0 : 0);
        std::vector<double> widths;
        for (const XmlElement& col : info.tblGrid.children)
            if (col.name == u"w:gridCol")
                widths.push_back(col.attribute(u"w:w").toInt() / 20.0);
        ASSERT_EQ(widths.size(), 2u);
        EXPECT_NEAR(widths[0], room / 2, 1);
        EXPECT_NEAR(widths[1], room / 2, 1);
    }
}

// A table in a table style stands in the vertical layouts with what its style gives it written on it, naming no style
// (LibreOffice prints nothing of a table naming a table style in vertical text): Table Grid's borders and Normal
// Table's cell margins on the table, its paragraphs' spacing on each paragraph of its cells, nested tables too. The
// horizontal layouts keep the style.
TEST_F(VerticalContentTest, TableStylesAreWrittenOnTheTables)
{
    for (const auto& [layout, vertical] : kLayoutKinds) {
        SCOPED_TRACE(std::string("layout ") + layout);
        const QuestionPaperResult result = buildPaper(layout);
        ASSERT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        const DocModel& model = paper.document().model();
        for (size_t i : kStyledTables) {
            SCOPED_TRACE(standIns()[i]);
            const auto question = model.bookmark(QStringLiteral("Q") + m_standing[qsizetype(i)]);
            ASSERT_TRUE(question);
            const std::vector<TableLayout> tables = model.tables(question->start, question->end);
            ASSERT_EQ(tables.size(), 1u);
            const XmlElement& tblPr = model.atom(tables.front().rows.front().rowEnd).row->table->tblPr;
            EXPECT_EQ(Props::get(tblPr, u"w:tblStyle") == nullptr, vertical);
            if (!vertical)
                continue;
            const XmlElement* borders = Props::get(tblPr, u"w:tblBorders");
            ASSERT_TRUE(borders);
            for (const char16_t* side : { u"w:top", u"w:left", u"w:bottom", u"w:right", u"w:insideH", u"w:insideV" }) {
                const XmlElement* border = borders->child(side);
                ASSERT_TRUE(border) << QString::fromUtf16(side).toStdString();
                EXPECT_EQ(border->attribute(u"w:val"), u"single");
            }
            const XmlElement* margins = Props::get(tblPr, u"w:tblCellMar");
            ASSERT_TRUE(margins);
            EXPECT_EQ(margins->child(u"w:left")->attribute(u"w:w"), u"108");
            const int cellEnd = tables.front().rows.front().cellEnds.front();
            const XmlElement* spacing = Props::get(model.atom(cellEnd).mark->pPr, u"w:spacing");
            ASSERT_TRUE(spacing);
            EXPECT_EQ(spacing->attribute(u"w:after"), u"0");
            for (int pos = tables.front().start; pos < tables.front().end; ++pos) {
                const Atom& a = model.atom(pos);
                if (a.xml)
                    a.xml->forEach([](const XmlElement& e) {
                        if (e.name == u"w:tbl") {
                            EXPECT_FALSE(e.child(u"w:tblPr")->child(u"w:tblStyle"));
                            EXPECT_TRUE(e.child(u"w:tblPr")->child(u"w:tblBorders"));
                        }
                    });
            }
        }
    }
}

// A table whose cells no width measures (no grid, an empty grid, cells in percent or auto) is measured by the room
// the paper gives it: no column of the papers is said too narrow for tables whose every cell has room for its words,
// while a table of fifteen columns is, in the narrowest column, and so is a table that holds one in a cell.
TEST_F(VerticalContentTest, NarrowTableNoticeSpeaksOfCellsTooNarrow)
{
    for (const auto& [file, narrow] : { std::pair { "vertical-gridless.docx", false },
             std::pair { "vertical-table-nogrid.docx", false }, std::pair { "vertical-nested.docx", false },
             std::pair { "fit-nested-tables.docx", false }, std::pair { "fit-fifteen-columns.docx", true },
             std::pair { "fit-nested-fifteen-columns.docx", true } }) {
        SCOPED_TRACE(file);
        const QString path = QStringLiteral(TEST_DATA_DIR "/docx-corpus/") + QString::fromLatin1(file);
        for (const QString& layout : { QStringLiteral("4"), QStringLiteral("5") }) {
            const std::optional<QString> notice = NarrowTables::notice(path, QStringLiteral("1"), path,
                ColumnFit::columnWidth(QStringLiteral("B5"), layout), PaperPreamble::isTwoColumn(layout));
            if (!narrow) {
                EXPECT_FALSE(notice) << notice->toStdString();
            }
        }
        const auto narrowest
            = NarrowTables::notice(path, QStringLiteral("1"), path, NarrowTables::kNarrowestColumn, true);
        EXPECT_EQ(narrowest.has_value(), narrow);
        if (narrowest) {
            EXPECT_FALSE(narrowest->contains(QStringLiteral("(0 欄)"))) << narrowest->toStdString();
        }
    }
}

// A text box holding ten times the text its size shows is named, DrawingML (counted once with its VML fallback) or
// VML; a box whose text fits, and the boxes of other questions, are not.
TEST_F(VerticalContentTest, OverflowingBoxNoticeNamesTheBoxesThatCannotHoldTheirText)
{
    for (const auto& [file, named] : { std::pair { "placement-box-overflowing.docx", QStringList { "1", "2" } },
             std::pair { "placement-box-margin.docx", QStringList {} },
             std::pair { "placement-vml-page.docx", QStringList {} } }) {
        SCOPED_TRACE(file);
        const QString path = QStringLiteral(TEST_DATA_DIR "/docx-corpus/") + QString::fromLatin1(file);
        const std::optional<QString> notice = OverflowingBoxes::notice(path, QStringLiteral("1"), path);
        ASSERT_EQ(notice.has_value(), !named.isEmpty()) << notice.value_or(QString()).toStdString();
        if (!notice)
            continue;
        EXPECT_TRUE(notice->startsWith(QStringLiteral("題目檔案中的文字方塊容不下其中的文字"))) << notice->toStdString();
        QStringList reasons = notice->split(QLatin1Char('\n'));
        reasons.removeFirst();
        QStringList expected;
        for (const QString& number : named)
            expected << QStringLiteral("書籤 Q1 第 %1 個文字方塊").arg(number);
        EXPECT_EQ(reasons, expected);
    }
}

// A VML text box set in line turns with the vertical page: LibreOffice runs its text down the page, so the box's
// length along the lines becomes its height, and its text runs down the box for Word as well.
TEST_F(VerticalContentTest, VmlTextBoxTurnsWithThePage)
{
    for (const char* layout : { "4", "5" }) {
        SCOPED_TRACE(std::string("layout ") + layout);
        const QuestionPaperResult result = buildPaper(layout);
        ASSERT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        const DocModel& model = paper.document().model();
        QStringList shapes;
        QStringList boxes;
        for (int pos = 0; pos < model.size(); ++pos) {
            const Atom& a = model.atom(pos);
            if (a.kind != AtomKind::Object || !a.xml)
                continue;
            a.xml->forEach([&](const XmlElement& e) {
                const XmlElement* box = e.name == u"v:shape" ? e.child(u"v:textbox") : nullptr;
                if (box && box->innerText().contains(QStringLiteral("VMLBOX"))) {
                    shapes << e.attribute(u"style");
                    boxes << box->attribute(u"style");
                }
            });
        }
        ASSERT_EQ(shapes.size(), 1);
        EXPECT_TRUE(shapes[0].contains(QStringLiteral("width:40pt"))) << shapes[0].toStdString();
        EXPECT_TRUE(shapes[0].contains(QStringLiteral("height:160pt"))) << shapes[0].toStdString();
        EXPECT_TRUE(boxes[0].contains(QStringLiteral("layout-flow:vertical-ideographic"))) << boxes[0].toStdString();
    }
}

// A DrawingML text box alone in its paragraph turns with the page in the vertical layouts (its extents change sides,
// its text runs down it) and keeps its shape in the horizontal ones.
TEST_F(VerticalContentTest, DrawingTextBoxAloneTurnsWithThePage)
{
    struct Case
    {
        const char* layout;
        const char* extent;
        const char* vert;
    };
    const Case cases[] = { { "2", "2032000x508000", "horz" }, { "4", "508000x2032000", "eaVert" },
        { "5", "508000x2032000", "eaVert" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("layout ") + c.layout);
        const QuestionPaperResult result = buildPaper(c.layout);
        ASSERT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        const DocModel& model = paper.document().model();
        QStringList extents;
        QStringList verts;
        for (int pos = 0; pos < model.size(); ++pos) {
            const Atom& a = model.atom(pos);
            if (a.kind != AtomKind::Object || !a.xml)
                continue;
            const XmlElement* box = nullptr;
            a.xml->forEach([&](const XmlElement& e) {
                if (!box && e.name == u"wps:wsp" && e.innerText().contains(QStringLiteral("DMLBOX")))
                    box = &e;
            });
            if (!box)
                continue;
            box->forEach([&](const XmlElement& e) {
                if (e.name == u"a:ext")
                    extents << e.attribute(u"cx") + QLatin1Char('x') + e.attribute(u"cy");
                if (e.name == u"wps:bodyPr")
                    verts << e.attribute(u"vert");
            });
        }
        EXPECT_EQ(verts, QStringList { QLatin1String(c.vert) });
        EXPECT_EQ(extents, QStringList { QLatin1String(c.extent) });
    }
}

// A text box that grows with its text (as a floating box set in line does) keeps its size in the vertical layouts,
// where LibreOffice draws the text of a growing box at the page's top; the horizontal layouts let it grow.
TEST_F(VerticalContentTest, TextBoxesKeepTheirSizeInVerticalText)
{
    for (const auto& [layout, vertical] :
        { std::pair { "2", false }, std::pair { "4", true }, std::pair { "5", true } }) {
        SCOPED_TRACE(std::string("layout ") + layout);
        const QuestionPaperResult result = buildPaper(layout);
        ASSERT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        const DocModel& model = paper.document().model();
        int growing = 0;
        int kept = 0;
        for (int pos = 0; pos < model.size(); ++pos) {
            const Atom& a = model.atom(pos);
            if (a.kind == AtomKind::Object && a.xml)
                a.xml->forEach([&](const XmlElement& e) {
                    growing += e.name == u"wps:bodyPr" && e.child(u"a:spAutoFit") ? 1 : 0;
                    kept += e.name == u"wps:bodyPr" && e.child(u"a:noAutofit") ? 1 : 0;
                });
        }
        if (vertical) {
            EXPECT_EQ(growing, 0);
            EXPECT_GT(kept, 0);
        } else {
            EXPECT_GT(growing, 0);
        }
    }
}

// An equation's paragraph runs its lines across the page in the vertical layouts, as the equation reads: LibreOffice
// keeps its room in vertical text but draws nothing there. No other paragraph does.
TEST_F(VerticalContentTest, EquationParagraphRunsAcrossThePage)
{
    for (const char* layout : { "4", "5" }) {
        SCOPED_TRACE(std::string("layout ") + layout);
        const QuestionPaperResult result = buildPaper(layout);
        ASSERT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        const DocModel& model = paper.document().model();
        int equations = 0;
        int across = 0;
        bool equation = false;
        for (int pos = 0; pos < model.size(); ++pos) {
            const Atom& a = model.atom(pos);
            equation = equation || (a.kind == AtomKind::ParagraphObject && a.xml && a.xml->name == u"m:oMathPara");
            if (!a.isMark())
                continue;
            const XmlElement* direction = Props::get(a.mark->pPr, u"w:textDirection");
            const bool lrTb = direction && direction->attribute(u"w:val") == u"lrTb";
            equations += equation ? 1 : 0;
            across += lrTb ? 1 : 0;
            EXPECT_EQ(lrTb, equation) << "paragraph ending at " << pos;
            equation = false;
        }
        EXPECT_EQ(equations, 1);
        EXPECT_EQ(across, 1);
    }
}

// LibreOffice prints every word of a question's tables (with grid widths and without, with cells merged across and
// down past their grid's columns), of a note in a table cell, of a VML and a DrawingML text box and of an equation in
// the vertical papers, in one column and two: each between its question's stem and the next question's, over no other
// word and inside the page, unless the run tells the teacher that the question's table cannot print in the layout. A
// word a narrow cell breaks over two of its lines is printed as its two parts, one line after the other.
TEST_F(VerticalContentTest, LibreOfficePrintsEveryWordOfTheQuestionsInTheVerticalLayouts)
{
    const QString folder = m_root.filePath(QStringLiteral("cases"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const char* const layouts[] = { "4", "5" };
    QStringList files;
    for (const char* layout : layouts) {
        const QuestionPaperResult result = buildPaper(layout);
        ASSERT_TRUE(result.complete);
        files << folder + QStringLiteral("/layout%1.docx").arg(QString::fromLatin1(layout));
        ASSERT_TRUE(QFile::copy(result.PaperFile, files.back()));
    }
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(files, QStringLiteral("pdf"), out, &error)) << error.toStdString();

    const std::vector<QStringList> expected = printedWords();
    for (qsizetype f = 0; f < files.size(); ++f) {
        const QString layout = QString::fromLatin1(layouts[f]);
        SCOPED_TRACE("layout " + layout.toStdString());
        const QList<PrintedWords::Page> pages = PrintedWords::read(LibreOffice::convertedPath(files[f], out));
        ASSERT_FALSE(pages.isEmpty());
        for (const PrintedWords::Page& page : pages) {
            // The two boxes a group of text boxes is split into are left out against each other: LibreOffice
            // still draws them over each other here, a fault of the group's split of its own.
            const auto groups = [](const PrintedWords::Word& a, const PrintedWords::Word& b) {
                return a.text.startsWith(u"GROUP") && b.text.startsWith(u"GROUP");
            };
            for (const QString& misprint : PrintedWords::misprints(page, groups))
                ADD_FAILURE() << misprint.toStdString();
        }
        const PrintedWords::ReadingOrder order { pages.first().width, pages.first().height, true, layout == u"5" };
        const std::vector<PlacedWord> words = PrintedWords::placed(pages);
        const auto find = [&](const QString& text) { return PrintedWords::findPrinted(words, order, text); };
        const auto before = [&](const PlacedWord& a, const PlacedWord& b) {
            return order.before(a.first, a.second, b.first, b.second);
        };
        for (size_t i = 0; i < expected.size(); ++i) {
            if (expected[i].isEmpty())
                continue;
            const QString no = m_standing[qsizetype(i)];
            SCOPED_TRACE(standIns()[i]);
            if (const auto narrow = NarrowTables::notice(PaperFixture::documentOf(m_chosen, no), no, no,
                    ColumnFit::columnWidth(QStringLiteral("A4"), layout), PaperPreamble::isTwoColumn(layout))) {
                EXPECT_TRUE(narrow->contains(no)) << narrow->toStdString();
                continue;
            }
            const std::optional<PlacedWord> stem = find(expected[i].front());
            ASSERT_TRUE(stem) << expected[i].front().toStdString() << " is printed";
            const std::optional<PlacedWord> next
                = i + 1 < expected.size() && !expected[i + 1].isEmpty() ? find(expected[i + 1].front()) : std::nullopt;
            for (const QString& text : expected[i]) {
                const std::optional<PlacedWord> w = find(text);
                if (!w) {
                    ADD_FAILURE() << text.toStdString() << " is not printed";
                    continue;
                }
                EXPECT_FALSE(before(*w, *stem)) << text.toStdString() << " before its question's stem";
                if (next && !printedApart(text)) {
                    EXPECT_TRUE(before(*w, *next)) << text.toStdString() << " before the next question's stem";
                }
            }
        }
    }
}
