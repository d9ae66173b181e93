/*
 * Tests the selection's movement and editing over the document model's positions, where every atom
 * takes one position: a character, a field character, a paragraph mark or a cell mark. Each test
 * opens a document through WordAppFixture. Cases set the selection with select(anchor, active) and
 * then check Start, End, the count moved or the story text. kFieldBody's layout comment lists the
 * positions that the first two tests rely on.
 */
#include "platform/word/WordApplication.h"
#include "platform/word/WordError.h"

#include "WordAppFixture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// ab{ EQ x |1}cd¶ ef¶ ¶: a0 b1 begin2 code3-8 sep9 "1"10 end11 c12 d13 ¶14 e15 f16 ¶17 ¶18 (final)
const char* const kFieldBody
    = "<w:p><w:r><w:t>ab</w:t></w:r><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
      "<w:r><w:instrText xml:space=\"preserve\"> EQ x </w:instrText></w:r><w:r><w:fldChar "
      "w:fldCharType=\"separate\"/></w:r>"
      "<w:r><w:t>1</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:t>cd</w:t></w:r></w:p>"
      "<w:p><w:r><w:t>ef</w:t></w:r></w:p><w:p/>";

using WordSelectionTest = WordAppFixture;

} // namespace

// With field codes hidden, a field from its begin to its end is one step. From 0, three steps
// right go a→1, b→2, then past the whole field to 12. With codes shown, the third step stops at 3,
// the start of the code.
TEST_F(WordSelectionTest, MovesByCharactersWithAHiddenFieldAsOneUnit)
{
    open(QString::fromUtf8(kFieldBody));
    struct Case
    {
        const char* what;
        bool codes;
        int anchor, active; // selection before
        // Unit 1 is the character unit these cases use, and a nonzero extend keeps the anchor.
        int unit, count, extend;
        bool right;
        int start, end, moved;
    };
    // A collapsed selection uses one count. 0..5 moving right once ends at 5. 13..15 moving left
    // twice collapses to 13, then steps to 12. Movement stops at the final mark (18) and at 0, and
    // the count reports only the steps taken.
    const Case cases[] = {
        { "over the field", false, 0, 0, 1, 3, 0, true, 12, 12, 3 },
        { "into the codes while they show", true, 0, 0, 1, 3, 0, true, 3, 3, 3 },
        { "back over the field", false, 12, 12, 1, 1, 0, false, 2, 2, 1 },
        { "collapse right uses one count", false, 0, 5, 1, 1, 0, true, 5, 5, 1 },
        { "collapse left then one more", false, 13, 15, 1, 2, 0, false, 12, 12, 2 },
        { "extend keeps the anchor", false, 0, 0, 1, 2, 1, true, 0, 2, 2 },
        { "never past the final mark", false, 17, 17, 1, 5, 0, true, 18, 18, 1 },
        { "not before the start", false, 1, 1, 1, 5, 0, false, 0, 0, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The view setting carries over between cases, so each case sets it again.
        app.ActiveWindow().View().ShowFieldCodes(c.codes);
        sel().select(c.anchor, c.active);
        const int moved
            = c.right ? sel().MoveRight(c.unit, c.count, c.extend) : sel().MoveLeft(c.unit, c.count, c.extend);
        EXPECT_EQ(sel().Start(), c.start);
        EXPECT_EQ(sel().End(), c.end);
        EXPECT_EQ(moved, c.moved);
    }
}

TEST_F(WordSelectionTest, StoryKeysAndWholeStory)
{
    open(QString::fromUtf8(kFieldBody));
    // EndKey stops before the final mark, at 18, not after it. WholeStory alone reaches 19.
    sel().EndKey(wdStory);
    EXPECT_EQ(sel().Start(), 18);
    EXPECT_EQ(sel().End(), 18);
    sel().HomeKey(wdStory);
    sel().EndKey(wdStory, 1);
    EXPECT_EQ(sel().Start(), 0);
    EXPECT_EQ(sel().End(), 18);
    // With codes hidden, the text holds the field's result "1" in place of the field.
    EXPECT_EQ(sel().Text(), QStringLiteral("ab1cd\ref\r"));
    // The selection ends at the start of the empty last paragraph, which paragraph operations leave alone.
    EXPECT_EQ(sel().model().paragraphMarks(sel().Start(), sel().End()), (std::vector<int> { 14, 17 }));
    sel().WholeStory();
    EXPECT_EQ(sel().End(), 19);
    EXPECT_EQ(sel().Text(), QStringLiteral("ab1cd\ref\r\r"));
    app.ActiveWindow().View().ShowFieldCodes(true);
    // With codes shown, the text holds the begin and end characters around the code, and the
    // separator and result are left out.
    EXPECT_EQ(sel().Text(), QStringLiteral("ab\u0013 EQ x \u0015cd\ref\r\r"));
}

TEST_F(WordSelectionTest, HomeKeyLineStopsAfterTheLastManualBreak)
{
    // a b ↵ c d ¶
    open(QStringLiteral("<w:p><w:r><w:t>ab</w:t><w:br/><w:t>cd</w:t></w:r></w:p>"));
    struct Case
    {
        int anchor, active, expected;
    };
    // From 4 or 5 the line starts after the break, at 3; from 2, before the break, it starts at 0.
    // A range 1..4 moves to the line start of its start, 0.
    const Case cases[] = { { 5, 5, 3 }, { 4, 4, 3 }, { 2, 2, 0 }, { 1, 4, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.active);
        sel().select(c.anchor, c.active);
        sel().HomeKey(wdLine);
        EXPECT_EQ(sel().Start(), c.expected);
        EXPECT_EQ(sel().End(), c.expected);
    }
}

TEST_F(WordSelectionTest, MovesByCells)
{
    // x0 ⌂1 y2 ⌂3 ⌂4(row) z5 ⌂6 w7 ⌂8 ⌂9(row) ¶10
    open(QStringLiteral(
        "<w:tbl><w:tblPr/><w:tblGrid/>"
        "<w:tr><w:tc><w:p><w:r><w:t>x</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>y</w:t></w:r></w:p></w:tc></w:tr>"
        "<w:tr><w:tc><w:p><w:r><w:t>z</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>w</w:t></w:r></w:p></w:tc></w:tr>"
        "</w:tbl><w:p/>"));
    // From x's cell, each step goes to the next cell's start, 2 and then 5, crossing the row mark.
    // Asking for five steps from 5 moves only once, to the last cell at 7, and reports 1.
    sel().HomeKey(wdStory);
    EXPECT_EQ(sel().MoveRight(wdCell, 1), 1);
    EXPECT_EQ(sel().Start(), 2);
    EXPECT_EQ(sel().MoveRight(wdCell, 1), 1);
    EXPECT_EQ(sel().Start(), 5);
    EXPECT_EQ(sel().MoveRight(wdCell, 5), 1);
    EXPECT_EQ(sel().Start(), 7);
    // Two steps left go back through 5 to 2.
    EXPECT_EQ(sel().MoveLeft(wdCell, 2), 2);
    EXPECT_EQ(sel().Start(), 2);
}

TEST_F(WordSelectionTest, TypedParagraphMarkSplitsKeepingPropertiesAndSection)
{
    WordDocument& doc = open(QStringLiteral(
        "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr><w:jc w:val=\"center\"/>"
        "<w:sectPr><w:pgSz w:w=\"100\"/></w:sectPr></w:pPr><w:r><w:t>abcd</w:t></w:r></w:p><w:p/>"));
    sel().select(2, 2);
    // Typing a mark at 2 leaves "ab" as a new paragraph ending at 2, and the caret lands after it
    // at 3.
    sel().TypeText(QStringLiteral("\r"));
    EXPECT_EQ(sel().Start(), 3);
    EXPECT_EQ(story(), QStringLiteral("ab\rcd\r\r"));
    const DocModel& m = doc.model();
    // Atom 2 is the typed mark and atom 5 the original one. Both keep the numbering and
    // justification, but only the original keeps the section properties.
    const MarkInfo& first = *m.atom(2).mark;
    const MarkInfo& second = *m.atom(5).mark;
    EXPECT_EQ(first.pPr, second.pPr);
    EXPECT_TRUE(first.pPr.child(u"w:numPr"));
    EXPECT_FALSE(first.sectPr);
    ASSERT_TRUE(second.sectPr);
    EXPECT_EQ(second.sectPr->child(u"w:pgSz")->attribute(u"w:w"), QStringLiteral("100"));
}

TEST_F(WordSelectionTest, TypeTextConvertsControlsAndReplacesTheSelection)
{
    open(QStringLiteral("<w:p><w:r><w:t>abcd</w:t></w:r></w:p>"));
    struct Case
    {
        const char* what;
        bool replace;
        int start, end;
        const char16_t* typed;
        const char16_t* story;
        int caret;
    };
    const Case cases[] = {
        { "line ends and controls", true, 4, 4, u"1\r\n2\n3\r4\u000B5\t6", u"abcd1\r2\r3\r4\u000B5\t6\r", 15 },
        { "other controls dropped", true, 4, 4, u"x\u0001y\u0007z", u"abcdxyz\r", 7 },
        { "replaces the selection", true, 1, 3, u"X", u"aXd\r", 2 },
        { "without ReplaceSelection inserts before", false, 1, 3, u"X", u"aXbcd\r", 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh document. The first iteration closes the one opened above.
        app.Documents().Item(1).Close();
        open(QStringLiteral("<w:p><w:r><w:t>abcd</w:t></w:r></w:p>"));
        app.Options().ReplaceSelection(c.replace);
        sel().select(c.start, c.end);
        sel().TypeText(QString::fromUtf16(c.typed));
        EXPECT_EQ(story(), QString::fromUtf16(c.story));
        EXPECT_EQ(sel().Start(), c.caret);
    }
}

TEST_F(WordSelectionTest, PendingFormatIsUsedByTypingAndDroppedByMoves)
{
    WordDocument& doc = open(QStringLiteral(
        "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>ab</w:t></w:r><w:r><w:rPr><w:i/></w:rPr><w:t>cd</w:t></w:r></w:p><w:p/>"));
    const DocModel& m = doc.model();
    sel().select(2, 2);
    // The typing format comes from the character before the caret. At a paragraph start it comes
    // from the one after. In an empty paragraph (5: a0 b1 c2 d3 mark4 mark5) it comes from that
    // paragraph's mark.
    EXPECT_TRUE(sel().typingFormat()->child(u"w:b")); // the character before
    sel().select(0, 0);
    EXPECT_TRUE(sel().typingFormat()->child(u"w:b")); // at the paragraph start: the one after
    sel().select(5, 5);
    EXPECT_TRUE(sel().typingFormat()->children.empty()); // empty paragraph: its mark

    sel().select(2, 2);
    XmlElement underline(QStringLiteral("w:rPr"));
    underline.children.push_back(XmlElement(QStringLiteral("w:u")));
    sel().setPendingFormat(std::make_shared<const XmlElement>(underline));
    sel().TypeText(QStringLiteral("X"));
    // The typed X at 2 takes the pending underline.
    EXPECT_TRUE(m.atom(2).rp->child(u"w:u"));
    // Any move drops the pending format.
    sel().MoveRight();
    EXPECT_FALSE(sel().pendingFormat());
}

TEST_F(WordSelectionTest, BackspaceAndDeleteFollowTheMergeRules)
{
    open(QStringLiteral("<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t>ab</w:t></w:r></w:p>"
                        "<w:p><w:pPr><w:jc w:val=\"right\"/></w:pPr><w:r><w:t>cd</w:t></w:r></w:p>"));
    // Positions a0 b1 mark2 c3 d4 mark5. Backspace at 3 removes the mark at 2 and joins the
    // paragraphs. The joined paragraph keeps the first's centered justification, and its mark is
    // now at 4.
    sel().select(3, 3);
    sel().TypeBackspace();
    EXPECT_EQ(story(), QStringLiteral("abcd\r"));
    EXPECT_EQ(sel().Start(), 2);
    EXPECT_EQ(sel().model().atom(4).mark->pPr.child(u"w:jc")->attribute(u"w:val"), QStringLiteral("center"));
    sel().Delete();
    EXPECT_EQ(story(), QStringLiteral("abd\r"));
    // Delete at the final mark removes nothing, and deleting the whole story still leaves one
    // final mark.
    sel().EndKey(wdStory);
    sel().Delete();
    EXPECT_EQ(story(), QStringLiteral("abd\r"));
    sel().WholeStory();
    sel().Delete();
    EXPECT_EQ(story(), QStringLiteral("\r"));
}

TEST_F(WordSelectionTest, BookmarksFollowTypingAtTheirEdges)
{
    struct Case
    {
        const char* what;
        int at;
        const char* bookmarkText;
        int start;
    };
    // Q1 covers "cd" at 2..4. Text typed at either edge stays outside the bookmark: typing at 2
    // moves its start to 3. Text typed inside widens it.
    const Case cases[] = {
        { "typed at the start falls outside", 2, "cd", 3 },
        { "typed at the end falls outside", 4, "cd", 2 },
        { "typed inside is inside", 3, "cXd", 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first iteration has no document to close.
        if (app.Documents().Count())
            app.Documents().Item(1).Close();
        open(QStringLiteral(
            "<w:p><w:r><w:t>ab</w:t></w:r><w:bookmarkStart w:id=\"0\" w:name=\"Q1\"/><w:r><w:t>cd</w:t></w:r>"
            "<w:bookmarkEnd w:id=\"0\"/><w:r><w:t>ef</w:t></w:r></w:p>"));
        sel().select(c.at, c.at);
        sel().TypeText(QStringLiteral("X"));
        // GoTo selects the bookmark's current range.
        sel().GoTo(wdGoToBookmark, 0, 0, QStringLiteral("Q1"));
        EXPECT_EQ(sel().Text(), QString::fromUtf8(c.bookmarkText));
        EXPECT_EQ(sel().Start(), c.start);
    }
}

TEST_F(WordSelectionTest, GoToAMissingBookmarkRaises)
{
    open(QStringLiteral("<w:p/>"));
    try {
        sel().GoTo(wdGoToBookmark, 0, 0, QStringLiteral("Q9"));
        FAIL() << "no error";
    } catch (const WordError& e) {
        EXPECT_EQ(e.reason(), WordError::Reason::BookmarkMissing);
        EXPECT_TRUE(e.message().contains(QStringLiteral("Q9")));
    }
}

TEST_F(WordSelectionTest, BreaksPageAndContinuousSection)
{
    WordDocument& doc = open(QStringLiteral("<w:p><w:r><w:t>abcd</w:t></w:r></w:p>"
                                            "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>"));
    // A continuous break at 2 adds a mark that closes the first section with the page size from
    // the document's section properties. The final mark's section is then typed continuous, giving
    // two section marks.
    sel().select(2, 2);
    sel().InsertBreak(wdSectionBreakContinuous);
    EXPECT_EQ(story(), QStringLiteral("ab\rcd\r"));
    EXPECT_EQ(sel().Start(), 3);
    const DocModel& m = doc.model();
    ASSERT_TRUE(m.atom(2).mark->sectPr);
    EXPECT_EQ(m.atom(2).mark->sectPr->child(u"w:pgSz")->attribute(u"w:h"), QStringLiteral("16838"));
    EXPECT_EQ(m.atom(5).mark->sectPr->child(u"w:type")->attribute(u"w:val"), QStringLiteral("continuous"));
    EXPECT_EQ(m.sectionMarks(0, m.storyEnd()).size(), 2u);

    sel().InsertBreak(wdPageBreak);
    EXPECT_EQ(story(), QStringLiteral("ab\r\u000Ccd\r"));
    EXPECT_TRUE(writtenXml(m).contains(QStringLiteral("<w:br w:type=\"page\"/>")));
    EXPECT_THROW(sel().InsertBreak(99), WordError);
}
