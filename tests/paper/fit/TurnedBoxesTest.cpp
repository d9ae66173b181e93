#include "paper/PaperFixture.h"
#include "paper/PaperReader.h"

#include "platform/word/format/WordFormat.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/XmlElement.h"

#include <gtest/gtest.h>

namespace {

/// Papers of the sample installation whose first mathematics choice question is stood in for by a corpus question
/// holding text boxes.
class TurnedBoxesTest : public StandInPapers
{
protected:
    /// The paper of `layout` with the corpus question `file` standing in, which must be complete.
    std::unique_ptr<PaperReader> paperWith(const QString& file, const char* layout)
    {
        standInCorpus({ file });
        const QuestionPaperResult result = buildPaper(layout);
        EXPECT_TRUE(result.complete);
        return std::make_unique<PaperReader>(result.PaperFile);
    }
};

/// The objects of a paper's story whose text holds `word`.
std::vector<const XmlElement*> boxesHolding(const DocModel& model, const QString& word)
{
    std::vector<const XmlElement*> found;
    for (int pos = 0; pos < model.size(); ++pos)
        if (model.atom(pos).kind == AtomKind::Object && model.atom(pos).xml
            && model.atom(pos).xml->innerText().contains(word))
            found.push_back(model.atom(pos).xml.get());
    return found;
}

/// Whether an extent (wp:extent, a:ext) is wider than it is high.
bool widerThanHigh(const XmlElement* extent)
{
    return extent && extent->attribute(u"cx").toLongLong() > extent->attribute(u"cy").toLongLong();
}

/// The first element named `name` of `element`, itself or inside it.
const XmlElement* firstNamed(const XmlElement& element, QStringView name)
{
    const XmlElement* found = nullptr;
    element.forEach([&](const XmlElement& e) {
        if (!found && e.name == name)
            found = &e;
    });
    return found;
}

} // namespace

// A text box turned with a vertical page turns alone: the picture it holds keeps its shape, wider than high. A box
// already set vertical is not turned again for the box across the page it holds, which keeps its own shape too.
TEST_F(TurnedBoxesTest, OnlyTheBoxItselfTurnsWithTheVerticalPage)
{
    for (const char* layout : { "4", "5" }) {
        SCOPED_TRACE(std::string("layout ") + layout);
        const auto paper = paperWith(QStringLiteral("vertical-box-contents.docx"), layout);
        const DocModel& model = paper->document().model();

        const auto pictureBox = boxesHolding(model, QStringLiteral("PICBOX"));
        ASSERT_EQ(pictureBox.size(), 1u);
        const XmlElement* outer = firstNamed(*pictureBox.front(), u"wp:inline");
        ASSERT_TRUE(outer);
        EXPECT_FALSE(widerThanHigh(outer->child(u"wp:extent"))) << "the box turns";
        EXPECT_EQ(firstNamed(*pictureBox.front(), u"wps:wsp")->child(u"wps:bodyPr")->attribute(u"vert"), u"eaVert");
        const XmlElement* picture = firstNamed(*pictureBox.front(), u"pic:pic");
        ASSERT_TRUE(picture);
        EXPECT_TRUE(widerThanHigh(firstNamed(*picture, u"a:ext"))) << "the picture keeps its shape";
        const XmlElement* pictureInline = firstNamed(*firstNamed(*pictureBox.front(), u"w:txbxContent"), u"wp:inline");
        ASSERT_TRUE(pictureInline);
        EXPECT_TRUE(widerThanHigh(pictureInline->child(u"wp:extent")));

        const auto verticalBox = boxesHolding(model, QStringLiteral("EAVERTBOX"));
        ASSERT_EQ(verticalBox.size(), 1u);
        EXPECT_FALSE(widerThanHigh(firstNamed(*verticalBox.front(), u"wp:extent")))
            << "the vertical box is not turned again";
        EXPECT_EQ(firstNamed(*verticalBox.front(), u"wps:wsp")->child(u"wps:bodyPr")->attribute(u"vert"), u"eaVert");
        const XmlElement* nested = firstNamed(*firstNamed(*verticalBox.front(), u"w:txbxContent"), u"wps:wsp");
        ASSERT_TRUE(nested);
        EXPECT_EQ(nested->child(u"wps:bodyPr")->attribute(u"vert"), u"horz");
        EXPECT_TRUE(widerThanHigh(firstNamed(*nested, u"a:ext")));
    }
}

// A line of a thousand text boxes in the two-column vertical paper stands a box a paragraph, each box once, in order,
// each paragraph's mark formatted as the line's was (its run French): the paragraphs added as the line is set apart
// move the story's atoms under the loop that adds them.
TEST_F(TurnedBoxesTest, ALineOfManyBoxesStandsABoxAParagraph)
{
    const auto paper = paperWith(QStringLiteral("vertical-box-line.docx"), "5");
    const DocModel& model = paper->document().model();
    QStringList boxes;
    int inParagraph = 0;
    int shared = 0; // paragraphs of more than one box
    int unlike = 0; // marks of a box's paragraph formatted unlike the line's
    for (int pos = 0; pos < model.size(); ++pos) {
        const Atom& atom = model.atom(pos);
        if (atom.endsParagraph()) {
            shared += inParagraph > 1 ? 1 : 0;
            const XmlElement* language = Props::get(*atom.rp, u"w:lang");
            unlike += inParagraph > 0 && !(language && language->attribute(u"w:val") == u"fr-FR") ? 1 : 0;
            inParagraph = 0;
        } else if (atom.kind == AtomKind::Object && atom.xml && atom.xml->innerText().startsWith(u"LB")) {
            boxes << atom.xml->innerText().trimmed();
            ++inParagraph;
        }
    }
    QStringList expected;
    for (int i = 1; i <= 1000; ++i)
        expected << QStringLiteral("LB%1").arg(i, 4, 10, QLatin1Char('0'));
    EXPECT_EQ(boxes, expected);
    EXPECT_EQ(shared, 0);
    EXPECT_EQ(unlike, 0);
}

// Text boxes floating over one another near the end of what an offset or a size can say are gathered into one figure
// as any others, in the horizontal and vertical papers of two columns: their places and sizes add up without
// overflow, and every box's word stays in the paper.
TEST_F(TurnedBoxesTest, BoxesAtExtremeOffsetsMakeAFigure)
{
    for (const char* layout : { "2", "5" }) {
        SCOPED_TRACE(std::string("layout ") + layout);
        const auto paper = paperWith(QStringLiteral("placement-figure-extreme.docx"), layout);
        const DocModel& model = paper->document().model();
        for (const char* word : { "FARBOXA", "FARBOXB", "WIDEBOXA", "TALLBOXB" })
            EXPECT_EQ(boxesHolding(model, QLatin1String(word)).size(), 1u) << word;
        EXPECT_TRUE(paper->text().contains(QStringLiteral("FARTEXT")));
    }
}
