/*
 * Builds numbered lists through an application-wide list template and checks the numbers each
 * paragraph shows, along with the numbering XML that is written. The fixture's shownNumbers
 * recomputes the displayed numbers from the numbering part and the paragraph marks, and
 * writeSection mimics a question paper's flow of marker text, list application and
 * find-and-replace. The template's level is shared through the application, so settings made in
 * one test step stay in force for later applications.
 */
#include "platform/word/WordApplication.h"
#include "platform/word/WordError.h"
#include "platform/word/WordFind.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/format/WordLists.h"
#include "platform/word/model/DocModel.h"

#include "platform/word/WordAppFixture.h"
#include "support/QtPrinters.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace {

class ListsTest : public WordAppFixture
{
protected:
    // Template 7 of gallery 2, the one whose first level every test here edits and applies.
    WordListTemplate& numbers() { return app.ListGalleries(2).ListTemplates(7); }

    /// The list number each paragraph shows, by following numId, start overrides and counting as Word does
    /// for a one-level list ("" for a paragraph without a number).
    std::vector<QString> shownNumbers(WordDocument& doc)
    {
        DocModel& model = doc.model();
        pugi::xml_node root = model.numbering().child("w:numbering");
        // Start value of each numId: its start override on the first level override, or 1 when it
        // has none; the abstract definition's own w:start is not read.
        std::map<QString, int> startOf;
        for (pugi::xml_node n : root.children("w:num"))
            startOf[QString::fromUtf8(n.attribute("w:numId").value())]
                = n.child("w:lvlOverride").child("w:startOverride").attribute("w:val").as_int(1);
        // Next number per numId. Levels are not looked at, so this holds only for one-level lists.
        std::map<QString, int> next;
        std::vector<QString> shown;
        for (int p = 0; p < model.size(); ++p) {
            const Atom& a = model.atom(p);
            if (!a.isMark())
                continue;
            const XmlElement* numPr = Props::get(a.mark->pPr, u"w:numPr");
            if (!numPr) {
                shown.push_back(QString());
                continue;
            }
            const QString id = numPr->child(u"w:numId")->attribute(u"w:val");
            // The first paragraph of a list shows its start value, and each later one shows one
            // more.
            const int value = next.count(id) ? next[id] : startOf[id];
            next[id] = value + 1;
            shown.push_back(QString::number(value));
        }
        return shown;
    }

    void setUpLevel()
    {
        // Sets every property of the first level, so each section's list is made from the same
        // level.
        WordListLevel& level = numbers().ListLevels(1);
        level.NumberStyle(0);
        level.NumberFormat(QStringLiteral("%1."));
        level.TrailingCharacter(1);
        level.Alignment(2);
        level.NumberPosition(14.15);
        level.TextPosition(-5.65);
        level.TabPosition(9999999);
        level.ResetOnHigher(0);
        level.StartAt(1);
        level.Font().Bold(true);
        level.Font().Name(QStringLiteral("PMingLiU"));
        level.LinkedStyle(QString());
    }

    /// The question paper's flow for a paper with answers: the first question of a section gets the
    /// section mark and a new list, later ones continue it; the row end removes the mark and restarts.
    void writeSection(const std::vector<QString>& questions)
    {
        // The first question is typed, marked with "!@#$%" and given a new list; each later
        // question is marked with "!@#$" and continues the list.
        bool first = true;
        for (const QString& q : questions) {
            sel().EndKey(6);
            const int start = sel().Start();
            sel().TypeText(q + QStringLiteral("\r\n"));
            sel().select(start, start);
            if (first) {
                setUpLevel();
                sel().TypeText(QStringLiteral("!@#$%"));
                sel().Range().ListFormat().ApplyListTemplate(numbers(), false, 1);
            } else {
                sel().TypeText(QStringLiteral("!@#$"));
                sel().Range().ListFormat().ApplyListTemplate(numbers(), true, 1, 1);
            }
            first = false;
        }
        sel().HomeKey(6);
        sel().Find().ClearFormatting();
        sel().Find().Text(QStringLiteral("!@#$%"));
        sel().Find().Execute();
        ASSERT_TRUE(sel().Find().Found());
        // Removes the "!@#$%" marks by replacing them with an empty string, then applies the
        // template without continuing at the selection that results.
        sel().Find().Execute(QStringLiteral("!@#$%"), false, false, false, false, false, true, 1, true, QString(), 2);
        sel().Range().ListFormat().ApplyListTemplate(numbers(), false, 1);
        sel().EndKey(6);
    }
};

} // namespace

TEST_F(ListsTest, SectionsOfThreeAndTwoQuestionsRestartAndContinue)
{
    // "title" and the empty paragraph come before the sections, and neither has a number.
    WordDocument& doc = open(QStringLiteral("<w:p><w:r><w:t>title</w:t></w:r></w:p><w:p/>"));
    sel().EndKey(6);
    sel().TypeText(QStringLiteral("一、\r\n"));
    writeSection({ QStringLiteral("q1"), QStringLiteral("q2"), QStringLiteral("q3") });
    sel().TypeText(QStringLiteral("二、\r\n"));
    writeSection({ QStringLiteral("q4"), QStringLiteral("q5") });
    sel().HomeKey(6);
    // Removes the remaining "!@#$" marks, so the text holds only the questions and headings.
    sel().Find().Execute(QStringLiteral("!@#$"), false, false, false, false, false, true, 1, true, QString(), 2);

    EXPECT_EQ(doc.Content().Text(), QStringLiteral("title\r一、\rq1\rq2\rq3\r二、\rq4\rq5\r\r"));
    // One entry per paragraph mark: the headings show nothing, the first section counts 1 to 3,
    // and the second restarts at 1.
    const std::vector<QString> expected = { "", "", "1", "2", "3", "", "1", "2", "" };
    EXPECT_EQ(shownNumbers(doc), expected);

    // One definition serves every list made from the unchanged level.
    const QString numbering = [&] {
        std::ostringstream out;
        doc.model().numbering().save(out);
        return QString::fromStdString(out.str());
    }();
    // Both sections' lists use a single abstract definition because the level did not change
    // between them.
    EXPECT_EQ(numbering.count(QStringLiteral("<w:abstractNum ")), 1) << numbering.toStdString();
    EXPECT_TRUE(numbering.contains(QStringLiteral("<w:lvlText w:val=\"%1.\""))) << numbering.toStdString();
    EXPECT_TRUE(numbering.contains(QStringLiteral("<w:suff w:val=\"space\"")));
    EXPECT_TRUE(numbering.contains(QStringLiteral("<w:lvlJc w:val=\"right\"")));
    EXPECT_TRUE(numbering.contains(QStringLiteral("<w:ind w:left=\"-113\" w:firstLine=\"396\"")));
    EXPECT_LT(numbering.indexOf(QStringLiteral("<w:abstractNum ")), numbering.indexOf(QStringLiteral("<w:num ")));
}

TEST_F(ListsTest, LevelChangesMakeNewDefinitionsAndLastForTheApplication)
{
    WordDocument& doc = open(QStringLiteral("<w:p><w:r><w:t>a</w:t></w:r></w:p><w:p><w:r><w:t>b</w:t></w:r></w:p>"));
    // The first application uses this format and start 9; the format change that follows makes a
    // second definition, but the start stays at 9.
    numbers().ListLevels(1).NumberFormat(QStringLiteral("（　　）%1."));
    numbers().ListLevels(1).StartAt(9);
    sel().Range().ListFormat().ApplyListTemplate(numbers(), false, 1);
    sel().EndKey(6);
    numbers().ListLevels(1).NumberFormat(QStringLiteral("%1."));
    // Applied at the end of the story, this numbers the second paragraph as a new list from the
    // changed level, which also starts at 9.
    sel().Range().ListFormat().ApplyListTemplate(numbers(), false, 1);
    const std::vector<QString> expected = { "9", "9" };
    EXPECT_EQ(shownNumbers(doc), expected);
    std::ostringstream out;
    doc.model().numbering().save(out);
    EXPECT_EQ(QString::fromStdString(out.str()).count(QStringLiteral("<w:abstractNum ")), 2);
    // The level keeps what was set for the next document of the same application.
    EXPECT_EQ(numbers().ListLevels(1).StartAt(), 9);
    // Asking for template 8 of this gallery throws.
    EXPECT_THROW(app.ListGalleries(2).ListTemplates(8), WordError);

    sel().WholeStory();
    // Removing the numbers over the whole story leaves no paragraph with w:numPr.
    sel().Range().ListFormat().RemoveNumbers(1);
    const std::vector<QString> none = { "", "" };
    EXPECT_EQ(shownNumbers(doc), none);
}

TEST_F(ListsTest, ContinueWithoutAnEarlierListStartsOne)
{
    WordDocument& doc = open(QStringLiteral("<w:p><w:r><w:t>a</w:t></w:r></w:p>"));
    numbers().ListLevels(1).StartAt(1);
    // Continuing when no list comes before starts a new list at its start value, 1.
    sel().Range().ListFormat().ApplyListTemplate(numbers(), true, 1, 1);
    const std::vector<QString> expected = { "1" };
    EXPECT_EQ(shownNumbers(doc), expected);
}

TEST_F(ListsTest, ARangeNumbersAndFormatsOnlyTheParagraphsItHolds)
{
    // q1¶(2) 二、填充題¶(8) q2¶(11) ¶(12, final); each question's bookmark ends at the next paragraph's start.
    const QString body = QStringLiteral(
        "<w:p><w:bookmarkStart w:id=\"0\" w:name=\"Q1\"/><w:r><w:t>q1</w:t></w:r></w:p><w:bookmarkEnd w:id=\"0\"/>"
        "<w:p><w:r><w:t>二、填充題</w:t></w:r></w:p>"
        "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"Q2\"/><w:r><w:t>q2</w:t></w:r></w:p><w:bookmarkEnd w:id=\"1\"/>"
        "<w:p/>");
    struct Case
    {
        const char* what;
        std::function<void()> select;
        std::vector<QString> numbers;
    };
    // Each case gives a selection and the numbers expected. A range numbers a paragraph only if it
    // holds part of that paragraph before its mark, or is collapsed inside it; ending exactly at a
    // paragraph's start does not count that paragraph.
    const Case cases[] = {
        { "a question's bookmark, ending at the heading's start",
            [&] { sel().GoTo(-1, 0, 0, QStringLiteral("Q1")); }, { "1", "", "", "" } },
        { "ending before the first paragraph's mark", [&] { sel().select(0, 2); }, { "1", "", "", "" } },
        { "ending one past the heading's start", [&] { sel().select(0, 4); }, { "1", "2", "", "" } },
        { "from the last question to the end of the story, before the empty last paragraph",
            [&] {
                sel().GoTo(-1, 0, 0, QStringLiteral("Q2"));
                sel().EndKey(6, 1);
            },
            { "", "", "1", "" } },
        { "collapsed at the heading's start", [&] { sel().select(3, 3); }, { "", "1", "", "" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WordDocument& doc = open(body);
        c.select();
        sel().ParagraphFormat().Alignment(1);
        // Alignment is set first and numbering second over the same selection; both must reach the
        // same paragraphs.
        sel().Range().ListFormat().ApplyListTemplate(numbers(), false, 1);
        EXPECT_EQ(shownNumbers(doc), c.numbers);
        // 1 for each paragraph mark with a w:jc, compared with 1 for each paragraph that got a
        // number.
        std::vector<QString> centred;
        for (int p : doc.model().paragraphMarks(0, doc.model().size()))
            centred.push_back(Props::get(doc.model().atom(p).mark->pPr, u"w:jc") ? QStringLiteral("1") : QString());
        std::vector<QString> touched;
        for (const QString& n : c.numbers)
            touched.push_back(n.isEmpty() ? QString() : QStringLiteral("1"));
        EXPECT_EQ(centred, touched);
        doc.Close();
    }
}
