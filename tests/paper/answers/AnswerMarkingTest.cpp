/*
 * Tests AnswerMarking and PaperFinishing against documents made through WordApplication. The
 * AnswerMarking tests cover track tags, numbers, copy names and source paths, as well as colouring
 * and fonts on bookmarked question parts. The PaperFinishing tests cover the choice of score-range
 * document, horizontal tone marks and the circle font. MarkingTest types three paragraphs and
 * bookmarks them as a built paper would; format reads back the run properties at a bookmark's
 * start.
 */
#include "paper/BuildError.h"
#include "paper/PaperFinishing.h"
#include "paper/answers/AnswerMarking.h"

#include "platform/word/WordApplication.h"
#include "platform/word/WordFields.h"
#include "platform/word/model/DocModel.h"
#include "support/QtPrinters.h"
#include "support/TestContext.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

/// A question as a paper with answers holds it: "Q", "A" and "R" + number over three paragraphs.
class MarkingTest : public ::testing::Test
{
protected:
    // The three paragraphs are 3, 6 and 8 characters long including their marks, which gives Q7 0
    // to 3, A7 3 to 9 and R7 9 to 17.
    void SetUp() override
    {
        WordDocument& doc = word.Documents().Add();
        word.Selection().TypeText(QStringLiteral("題目\r《答案》2\r《解析》一加一\r"));
        doc.model().addBookmark(QStringLiteral("Q7"), 0, 3);
        doc.model().addBookmark(QStringLiteral("A7"), 3, 9);
        if (withExplanation)
            doc.model().addBookmark(QStringLiteral("R7"), 9, 17);
    }
    /// The w:color and East Asian font of the first character of a bookmark.
    std::pair<QString, QString> format(const char* bookmark)
    {
        const DocModel& model = word.ActiveDocument().model();
        const Atom& a = model.atom(model.bookmark(QString::fromLatin1(bookmark))->start);
        const XmlElement* color = Props::get(*a.rp, u"w:color");
        const XmlElement* fonts = Props::get(*a.rp, u"w:rFonts");
        return { color ? color->attribute(u"w:val") : QString(), fonts ? fonts->attribute(u"w:eastAsia") : QString() };
    }
    bool withExplanation = true;
    WordApplication word;
};

class MarkingWithoutExplanationTest : public MarkingTest
{
protected:
    void SetUp() override
    {
        // This must be set before the base SetUp, because that SetUp decides from it whether R7 is
        // added.
        withExplanation = false;
        MarkingTest::SetUp();
    }
};

} // namespace

TEST(AnswerMarking, TrackNamesAndVariantTags)
{
    // Only a full-width letter or digit before 卷 counts. The tag is that mark plus 卷 and "--", and
    // anything after it is dropped.
    EXPECT_EQ(AnswerMarking::trackTag(QStringLiteral("中正 國小 英語科 考試卷  Ａ卷 ３ 年")), u"Ａ卷--");
    EXPECT_EQ(AnswerMarking::trackTag(QStringLiteral("考試卷  第２卷 ")), u"２卷--");
    EXPECT_TRUE(AnswerMarking::trackTag(QStringLiteral("考試卷 A卷")).isEmpty()); // only full-width marks
    EXPECT_FALSE(AnswerMarking::isLaterVariant(QStringLiteral("考試卷  Ａ卷 ")));
    EXPECT_FALSE(AnswerMarking::isLaterVariant(QStringLiteral("考試卷  第１卷 ")));
    EXPECT_TRUE(AnswerMarking::isLaterVariant(QStringLiteral("考試卷  Ｂ卷 ")));
    EXPECT_TRUE(AnswerMarking::isLaterVariant(QStringLiteral("考試卷  第５卷 ")));

    // Numbers are padded to two digits, and a number that cannot be read as digits throws
    // BuildError.
    EXPECT_EQ(AnswerMarking::trackNumber(QStringLiteral("5")), u"05");
    EXPECT_EQ(AnswerMarking::trackNumber(QStringLiteral("12")), u"12");
    EXPECT_THROW(AnswerMarking::trackNumber(QStringLiteral("五")), BuildError);
    // The index is padded to at least two digits, so 7 becomes "07" while 100 stays "100". With an
    // empty tag, the name starts with the index.
    EXPECT_EQ(AnswerMarking::trackCopyName(QStringLiteral("Ａ卷--"), 7, QStringLiteral("05")), u"Ａ卷--07-AudioTrack 05.mp3");
    EXPECT_EQ(AnswerMarking::trackCopyName(QString(), 100, QStringLiteral("01")), u"100-AudioTrack 01.mp3");
}

using TrackSourceTest = TestContext;

TEST_F(TrackSourceTest, TracksStayInTheMp3Folder)
{
    // The folder must exist under the application folder for a path to be returned. A lesson that
    // climbs out with "../" yields none.
    QDir(appDir()).mkpath(QStringLiteral("MP3/EN/0301"));
    EXPECT_EQ(AnswerMarking::trackSource(QStringLiteral("EN"), QStringLiteral("0301"), QStringLiteral("05")),
        appDir() + QStringLiteral("/MP3/EN/0301/05-AudioTrack 05.mp3"));
    EXPECT_FALSE(AnswerMarking::trackSource(QStringLiteral("EN"), QStringLiteral("../../x"), QStringLiteral("05")));
}

TEST_F(MarkingTest, AnswerBlueExplanationGreen)
{
    // The answer turns blue and the explanation green, while the question keeps its colour.
    AnswerMarking::colourAnswer(word, QStringLiteral("7"));
    EXPECT_EQ(format("A7").first, u"0000FF");
    EXPECT_EQ(format("R7").first, u"008000");
    EXPECT_EQ(format("Q7").first, QString());
    // A question without those parts (a paper without answers) is passed over.
    AnswerMarking::colourAnswer(word, QStringLiteral("8"));
}

TEST_F(MarkingWithoutExplanationTest, NaturalScienceFromGradeFourInKaiShu)
{
    // With "31", the question keeps its font and only the answer is coloured. With "99", both also
    // get 標楷體, and a grade that is not a number throws.
    AnswerMarking::markAfterNumbering(word, QStringLiteral("7"), QStringLiteral("NA"), QStringLiteral("31"), true);
    EXPECT_EQ(format("Q7"), std::make_pair(QString(), QString()));
    EXPECT_EQ(format("A7").first, u"0000FF");

    AnswerMarking::markAfterNumbering(word, QStringLiteral("7"), QStringLiteral("NA"), QStringLiteral("99"), true);
    EXPECT_EQ(format("Q7").second, u"標楷體");
    EXPECT_EQ(format("A7"), std::make_pair(QStringLiteral("0000FF"), QStringLiteral("標楷體")));
    EXPECT_THROW(
        AnswerMarking::markAfterNumbering(word, QStringLiteral("7"), QStringLiteral("NA"), QStringLiteral("X"), true),
        BuildError);
    // A paper without answers goes to no answer.
    AnswerMarking::markAfterNumbering(word, QStringLiteral("8"), QStringLiteral("MA"), QStringLiteral("31"), false);
}

TEST(PaperFinishing, ScoreRangeDocumentByLayoutAndSize)
{
    // Without the horizontal layout, every size uses TitleRange.docx. With it, only B5 has its own
    // document.
    EXPECT_EQ(PaperFinishing::scoreRangeDocument(false, QStringLiteral("B5")), u"exe/TitleRange.docx");
    EXPECT_EQ(PaperFinishing::scoreRangeDocument(true, QStringLiteral("B5")), u"exe/TitleRangeH_B5.docx");
    EXPECT_EQ(PaperFinishing::scoreRangeDocument(true, QStringLiteral("A4")), u"exe/TitleRangeH.docx");
    EXPECT_EQ(PaperFinishing::scoreRangeDocument(true, QStringLiteral("A3")), u"exe/TitleRangeH.docx");
}

TEST(PaperFinishing, ToneMarksHorizontalAndCirclesInKaiShu)
{
    WordApplication word;
    WordDocument& doc = word.Documents().Add();
    WordSelection& sel = word.Selection();
    // The text holds four tone marks. The eq field added at the end holds a second circle in its
    // code.
    sel.TypeText(QStringLiteral("ㄇㄚˇ ㄇㄚˊ ○ ㄇㄚˋ ㄇㄚˊ"));
    sel.Fields().Add(sel.Range(), -1, QStringLiteral("eq \\o(○,３)"), false);

    // Afterwards the selection is collapsed at 0, and exactly the four tone-mark characters carry
    // eastAsianLayout.
    PaperFinishing::FixVerticalToneMarks(sel);
    EXPECT_EQ(sel.Start(), 0);
    EXPECT_EQ(sel.End(), 0);
    const DocModel& model = doc.model();
    int horizontal = 0;
    for (int p = 0; p < model.size(); ++p) {
        const Atom& a = model.atom(p);
        const bool mark = a.kind == AtomKind::Char && QStringLiteral("ˊˇˋ").contains(QChar(a.ch));
        const XmlElement* layout = Props::get(*a.rp, u"w:eastAsianLayout");
        EXPECT_EQ(layout != nullptr, mark) << p;
        horizontal += layout ? 1 : 0;
    }
    EXPECT_EQ(horizontal, 4);

    PaperFinishing::SetCircleFont(word);
    // The text's circle and the one in the field's code (shown meanwhile); the field's result is Word's to redraw.
    const int separator = model.fieldSeparator(model.fieldBegin(model.storyEnd() - 1));
    int circles = 0;
    for (int p = 0; p < separator; ++p) {
        const Atom& a = model.atom(p);
        if (a.kind == AtomKind::Char && a.ch == u'○') {
            ++circles;
            const XmlElement* fonts = Props::get(*a.rp, u"w:rFonts");
            EXPECT_EQ(fonts ? fonts->attribute(u"w:eastAsia") : QString(), u"標楷體") << p;
        }
    }
    EXPECT_EQ(circles, 2);
    // Field codes shown while the circles were handled must be hidden again afterwards.
    EXPECT_FALSE(word.ActiveWindow().View().ShowFieldCodes());
}
