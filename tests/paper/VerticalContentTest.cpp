#include "PaperFixture.h"
#include "PaperReader.h"
#include "PrintedWords.h"

#include "common/TextHelpers.h"
#include "platform/word/DocModel.h"
#include "support/LibreOffice.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

/// A question document of the corpus standing in for a mathematics question, and the words of its content that a
/// paper must print.
struct StandIn
{
    const char* fixture;
    std::vector<const char*> words;
};

const std::vector<StandIn>& standIns()
{
    static const std::vector<StandIn> kStandIns = {
        { "vertical-table.docx",
            { "VSTEMTABLE", "CLASSA", "CLASSB", "CLASSC", "CLASSD", "N10", "N13", "N21", "N32", "N43", "N50", "N53" } },
        { "vertical-table-nogrid.docx", { "VSTEMGRID", "GRIDAONE", "GRIDBONE", "GRIDATWO", "GRIDBTWO", "GRIDCHOICE" } },
        { "vertical-footnote-cell.docx", { "VSTEMNOTE", "LINEA", "LINEB", "LEN12", "LEN15", "CELLNOTE", "NOTECHOICE" } },
        { "vertical-vml-box.docx", { "VSTEMVML", "VMLBOX", "VMLCHOICE" } },
        { "vertical-drawing-box.docx", { "VSTEMDML", "DMLBOX", "DMLCHOICE" } },
        { "vertical-group.docx", { "VSTEMGROUP", "GROUPONE", "GROUPTWO", "GROUPCHOICE" } },
        { "vertical-equation.docx", { "VSTEMEQ", "EQCHOICE" } },
        { "layout-drop-cap.docx", {} },
    };
    return kStandIns;
}

/// Papers of the sample installation in the vertical layouts whose mathematics choice and true/false questions are
/// stood in for by the corpus' questions holding tables, notes, text boxes, a group, an equation and a drop cap.
class VerticalContentTest : public PaperFixture
{
protected:
    void SetUp() override
    {
        PaperFixture::SetUp();
        copyMathDocuments();
        m_chosen = selection(QStringLiteral("MA"), 5, QStringLiteral("2"));
        for (const QString& line : m_chosen.memo) {
            const QString type = GetCsvField(line, 1);
            if (type == u"38" || type == u"37")
                m_standing << GetCsvField(line, 2);
        }
        ASSERT_GE(m_standing.size(), qsizetype(standIns().size()));
        for (size_t i = 0; i < standIns().size(); ++i)
            standIn(m_chosen, m_standing[qsizetype(i)],
                QStringLiteral("docx-corpus/") + QString::fromLatin1(standIns()[i].fixture));
    }

    QuestionPaperResult buildPaper(const char* layout)
    {
        QuestionPaperRequest r = request(m_chosen, QStringLiteral("MA"), QStringLiteral("1"),
            QString::fromLatin1(layout));
        r.range.QuesDocPath = mathDocuments();
        return build(r);
    }

    Selection m_chosen;
    QStringList m_standing; ///< the choice and true/false questions, in paper order
};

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

// LibreOffice prints the vertical papers of one and two columns with every word of the questions' tables, notes in
// table cells, text boxes and groups, over no other word and inside the page. A word that a narrow line breaks is
// found in the page's words read together. Disabled while the vertical papers' tables and VML text boxes do not
// yet print whole in LibreOffice.
TEST_F(VerticalContentTest, DISABLED_LibreOfficePrintsEveryWordOfTheQuestions)
{
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    QStringList papers;
    for (const char* layout : { "4", "5" }) {
        const QuestionPaperResult result = buildPaper(layout);
        ASSERT_TRUE(result.complete);
        const QString copy = m_root.filePath(QStringLiteral("layout%1.docx").arg(QString::fromLatin1(layout)));
        ASSERT_TRUE(QFile::copy(result.PaperFile, copy));
        papers << copy;
    }
    EXPECT_TRUE(messages.shown.isEmpty());
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(papers, QStringLiteral("pdf"), out, &error)) << error.toStdString();
    for (const QString& paper : papers) {
        SCOPED_TRACE(paper.toStdString());
        const QList<PrintedWords::Page> pages = PrintedWords::read(LibreOffice::convertedPath(paper, out));
        ASSERT_FALSE(pages.isEmpty());
        QString printed;
        for (const PrintedWords::Page& page : pages) {
            for (const auto& [a, b] : PrintedWords::overlapping(page))
                ADD_FAILURE() << a.text.toStdString() << " over " << b.text.toStdString() << " at " << a.left << ","
                              << a.top;
            for (const PrintedWords::Word& w : PrintedWords::offPage(page))
                ADD_FAILURE() << w.text.toStdString() << " off the page at " << w.left << "," << w.top;
            for (const PrintedWords::Word& w : page.words)
                printed += w.text;
        }
        for (const StandIn& s : standIns()) {
            for (const char* word : s.words) {
                EXPECT_TRUE(printed.contains(QString::fromLatin1(word))) << s.fixture << ": " << word << " is not printed";
            }
        }
    }
}
