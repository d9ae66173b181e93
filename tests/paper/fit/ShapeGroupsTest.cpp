#include "paper/PaperReader.h"
#include "paper/answers/AnswerFixture.h"

#include "paper/answers/DetailedAnswerPaper.h"
#include "platform/word/model/DocModel.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

/// A group of text boxes drawn by the corpus, the size in EMU that each of its boxes takes in the group.
struct Group
{
    const char* fixture;
    qint64 boxWidth;
    qint64 boxHeight;
};
/// Two boxes side by side, floating (and wider than a column of two less the question's indent), two boxes one over
/// the other, and the first group again in a question's answer, beside its text.
const Group kGroups[] = { { "placement-group.docx", 1280160, 548640 }, { "vertical-group.docx", 2540000, 508000 },
    { "placement-group-answer.docx", 1280160, 548640 } };

/// A group's question in a layout, whether the paper prints it as its boxes, and whether those are wider than the
/// column leaves them.
struct GroupCase
{
    const Group* group;
    const char* layout;
    bool split;
    bool narrowed = false;
};
const GroupCase kCases[] = {
    { &kGroups[0], "1", false },
    { &kGroups[0], "2", true },
    { &kGroups[0], "4", true },
    { &kGroups[0], "5", true },
    { &kGroups[1], "2", true, true },
    { &kGroups[1], "4", true },
    { &kGroups[1], "5", true },
};

/// What the objects of a question's part hold: its groups, and its text boxes with their drawings.
struct Shapes
{
    int groups = 0;
    std::vector<const XmlElement*> boxes; ///< wps:wsp holding a text box
    std::vector<const XmlElement*> drawings; ///< the w:drawing of each box
    std::vector<int> paragraphs; ///< the start of each box's paragraph
};

/// The shapes of [from, to) of the story.
Shapes shapesIn(const DocModel& model, int from, int to)
{
    Shapes shapes;
    for (int pos = from; pos < to; ++pos) {
        const Atom& a = model.atom(pos);
        if (a.kind != AtomKind::Object || !a.xml)
            continue;
        a.xml->forEach([&](const XmlElement& e) {
            shapes.groups += e.name == u"wpg:wgp" ? 1 : 0;
            if (e.name == u"wps:wsp" && e.child(u"wps:txbx")) {
                shapes.boxes.push_back(&e);
                shapes.drawings.push_back(a.xml.get());
                shapes.paragraphs.push_back(model.paragraphStart(pos));
            }
        });
    }
    return shapes;
}

/// Papers of the sample installation whose first mathematics choice or true/false questions are stood in for by the
/// groups above.
class ShapeGroupsTest : public AnswerFixture
{
protected:
    void SetUp() override
    {
        AnswerFixture::SetUp();
        copyMathDocuments();
        m_chosen = selection(QStringLiteral("MA"), 3, QStringLiteral("2"));
        m_standing = choiceAndTrueFalse(m_chosen);
        ASSERT_GE(m_standing.size(), qsizetype(std::size(kGroups)));
        for (size_t i = 0; i < std::size(kGroups); ++i)
            standIn(m_chosen, m_standing[qsizetype(i)],
                QStringLiteral("docx-corpus/") + QString::fromLatin1(kGroups[i].fixture));
    }

    QString standingFor(const Group* group) const { return m_standing[group - kGroups]; }

    Selection m_chosen;
    QStringList m_standing; ///< the choice and true/false questions, in paper order
};

/// Checks that `shapes` are a group's two boxes each standing in line, in a paragraph of its own or, in `vertical`
/// text, one after the other in one paragraph, at the size the group gives it or, `narrowed` to its column, as much
/// taller as narrower, kept at that size rather than growing with its text.
void expectSplit(const Shapes& shapes, const Group& group, bool narrowed, bool vertical)
{
    EXPECT_EQ(shapes.groups, 0);
    ASSERT_EQ(shapes.boxes.size(), 2u);
    EXPECT_TRUE(shapes.boxes[0]->innerText().contains(QStringLiteral("GROUPONE")));
    EXPECT_TRUE(shapes.boxes[1]->innerText().contains(QStringLiteral("GROUPTWO")));
    EXPECT_NE(shapes.drawings[0], shapes.drawings[1]);
    EXPECT_EQ(shapes.paragraphs[0] == shapes.paragraphs[1], vertical);
    for (size_t i = 0; i < 2; ++i) {
        const XmlElement* inLine = shapes.drawings[i]->child(u"wp:inline");
        ASSERT_TRUE(inLine);
        const XmlElement* extent = inLine->child(u"wp:extent");
        ASSERT_TRUE(extent);
        const qint64 width = extent->attribute(u"cx").toLongLong();
        const qint64 height = extent->attribute(u"cy").toLongLong();
        if (narrowed) {
            EXPECT_LT(width, group.boxWidth);
            EXPECT_NEAR(double(width) * double(height), double(group.boxWidth) * double(group.boxHeight),
                double(group.boxWidth) * 2);
        } else {
            EXPECT_EQ(width, group.boxWidth);
            EXPECT_EQ(height, group.boxHeight);
        }
        const XmlElement* body = shapes.boxes[i]->child(u"wps:bodyPr");
        ASSERT_TRUE(body);
        EXPECT_TRUE(body->child(u"a:noAutofit"));
        EXPECT_FALSE(body->child(u"a:spAutoFit"));
    }
}

} // namespace

// A group of text boxes prints as its boxes, each in line in the group's place, at the size the group gives it, where
// LibreOffice would not print it whole: in the vertical layouts, where it draws a group away from its question, one
// after the other down the line of one paragraph; and where the group is wider than its column leaves it, which would
// narrow its boxes around text that keeps its size and break its words, each in a paragraph of its own. LibreOffice
// draws the text of a box that grows with its text away from the box, and in horizontal text the text of every box of
// a paragraph where the first stands. A group that fits a horizontal column stays whole.
TEST_F(ShapeGroupsTest, GroupsPrintAsTheirBoxesWhereTheyWouldNotPrintWhole)
{
    for (const GroupCase& c : kCases) {
        SCOPED_TRACE(std::string(c.group->fixture) + " layout " + c.layout);
        QuestionPaperRequest r
            = request(m_chosen, QStringLiteral("MA"), QStringLiteral("1"), QString::fromLatin1(c.layout));
        r.range.QuesDocPath = mathDocuments();
        const QuestionPaperResult result = build(r);
        ASSERT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        const DocModel& model = paper.document().model();
        const auto question = model.bookmark(QStringLiteral("Q") + standingFor(c.group));
        ASSERT_TRUE(question);
        const Shapes shapes = shapesIn(model, question->start, question->end);
        const bool vertical = c.layout == std::string_view("4") || c.layout == std::string_view("5");
        if (c.split) {
            expectSplit(shapes, *c.group, c.narrowed, vertical);
        } else {
            EXPECT_EQ(shapes.groups, 1);
            EXPECT_EQ(shapes.boxes.size(), 2u);
        }
    }
}

// The detailed answer paper prints a group in an answer as the question paper prints one in a question: as its boxes
// in the vertical layouts, in a paragraph after the answer's text, and whole where it fits its column.
TEST_F(ShapeGroupsTest, DetailedAnswerPapersPrintAnAnswersGroupAsTheQuestionPaperWould)
{
    for (const auto& [layout, split] : { std::pair { "2", false }, std::pair { "5", true } }) {
        SCOPED_TRACE(std::string("layout ") + layout);
        AnswerPaperRequest r = answerRequest(m_chosen, QStringLiteral("MA"), QString::fromLatin1(layout));
        r.range.QuesDocPath = mathDocuments();
        ASSERT_TRUE(buildAnswers<DetailedAnswerPaper>(r).complete);
        PaperReader paper(m_outputName);
        const DocModel& model = paper.document().model();
        const auto answer = model.bookmark(QStringLiteral("A") + standingFor(&kGroups[2]));
        ASSERT_TRUE(answer);
        // The paper prints no other group: the answer's stands after its text, in the paragraphs set in line after
        // the answer's own.
        const Shapes shapes = shapesIn(model, 0, model.size());
        if (split) {
            expectSplit(shapes, kGroups[2], false, true);
        } else {
            EXPECT_EQ(shapes.groups, 1);
            EXPECT_EQ(shapes.boxes.size(), 2u);
        }
        ASSERT_FALSE(shapes.paragraphs.empty());
        EXPECT_GT(shapes.paragraphs[0], answer->start) << "the answer's text stands before the boxes";
    }
}

// A group that Word wrote in line as alternate content (its choice a DrawingML group, its fallback VML) prints as its
// boxes in the vertical layouts too, one after the other in one paragraph, rather than over the questions that follow.
TEST_F(ShapeGroupsTest, AGroupInLineAsAlternateContentPrintsAsItsBoxes)
{
    standIn(m_chosen, m_standing[0], QStringLiteral("docx-corpus/preview-floating-group-table.docx"));
    for (const char* layout : { "4", "5" }) {
        SCOPED_TRACE(std::string("layout ") + layout);
        QuestionPaperRequest r
            = request(m_chosen, QStringLiteral("MA"), QStringLiteral("1"), QString::fromLatin1(layout));
        r.range.QuesDocPath = mathDocuments();
        const QuestionPaperResult result = build(r);
        ASSERT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        const DocModel& model = paper.document().model();
        const auto question = model.bookmark(QStringLiteral("Q") + m_standing[0]);
        ASSERT_TRUE(question);
        const Shapes shapes = shapesIn(model, question->start, question->end);
        EXPECT_EQ(shapes.groups, 0);
        std::vector<int> inLineBoxes;
        for (size_t i = 0; i < shapes.boxes.size(); ++i)
            if (shapes.boxes[i]->innerText().contains(QStringLiteral("INLINE")))
                inLineBoxes.push_back(shapes.paragraphs[i]);
        ASSERT_EQ(inLineBoxes.size(), 2u);
        EXPECT_EQ(inLineBoxes[0], inLineBoxes[1]);
    }
}
