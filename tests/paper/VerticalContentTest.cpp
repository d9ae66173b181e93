#include "PaperFixture.h"
#include "PaperReader.h"

#include "common/TextHelpers.h"
#include "platform/word/DocModel.h"

#include <gtest/gtest.h>

namespace {

/// The documents of the corpus that stand in for the paper's mathematics choice and true/false questions, in paper
/// order: tables, a note in a table cell, text boxes, a group, an equation and, last, a drop cap.
const std::vector<const char*>& standIns()
{
    static const std::vector<const char*> kStandIns = { "vertical-table.docx", "vertical-table-nogrid.docx",
        "vertical-footnote-cell.docx", "vertical-vml-box.docx", "vertical-drawing-box.docx", "vertical-group.docx",
        "vertical-equation.docx", "layout-drop-cap.docx" };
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
                QStringLiteral("docx-corpus/") + QString::fromLatin1(standIns()[i]));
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
