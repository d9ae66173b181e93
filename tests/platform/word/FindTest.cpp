/*
 * Checks find and replace on the application's selection. Each test opens a document built from a
 * WordprocessingML body. It then drives Find().Execute, either through replaceAll or with explicit
 * arguments, and compares the story text, the selection and the XML written from the model. The
 * cases cover matches that span runs, matches in table cells, field codes that are searched only
 * while shown, wrapping, arguments that apply to one call, replacement formatting, bookmark
 * coverage, and matches that only partly cover an embedded object or field. Settings such as Text,
 * Wrap and the replacement font are set on sel().Find(), and later Execute calls in the same test
 * read them.
 */
#include "platform/word/WordApplication.h"
#include "platform/word/WordError.h"
#include "platform/word/WordFields.h"
#include "platform/word/WordFind.h"

#include "WordAppFixture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

class FindTest : public WordAppFixture
{
protected:
    // Runs one replace-all over the story. The five matching options after the text stay off, the
    // search goes forward, and wrap 1 lets it continue past the story end. The true before the
    // replacement text applies the replacement's formatting, and 2 replaces every match. The
    // result tells whether anything was replaced: the second call in the first test returns false
    // once no match is left.
    bool replaceAll(const QString& find, const QString& with)
    {
        return sel().Find().Execute(find, false, false, false, false, false, true, 1, true, with, 2);
    }
};

// "!@" and "#$" in two runs, a field whose code holds ○, and a cell.
const char* const kBody = "<w:p><w:r><w:t>x!@</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>#$y</w:t></w:r></w:p>"
                          "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText "
                          "xml:space=\"preserve\"> eq \\o(○,1) </w:instrText></w:r>"
                          "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>(1)</w:t></w:r><w:r><w:fldChar "
                          "w:fldCharType=\"end\"/></w:r>"
                          "<w:r><w:t>○</w:t></w:r></w:p>"
                          "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>!@#$</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>";

} // namespace

TEST_F(FindTest, ReplaceAllMatchesAcrossRunsAndInCells)
{
    open(QString::fromUtf8(kBody));
    // The match is split between a plain run ("x!@") and a bold run ("#$y"), and a second copy
    // sits in the table cell. One call removes both, so the story starts "xy\r" with the two runs
    // closing over the gap.
    EXPECT_TRUE(replaceAll(QStringLiteral("!@#$"), QString()));
    EXPECT_TRUE(sel().Find().Found());
    EXPECT_FALSE(story().contains(QStringLiteral("!@#$")));
    EXPECT_TRUE(story().startsWith(QStringLiteral("xy\r")));
    // A second replace-all finds nothing, so Execute returns false and Found reports false as
    // well.
    EXPECT_FALSE(replaceAll(QStringLiteral("!@#$"), QString()));
    EXPECT_FALSE(sel().Find().Found());
}

TEST_F(FindTest, FieldCodesAreSearchedOnlyWhileTheyShow)
{
    struct Case
    {
        const char* name;
        bool showCodes;
        int circlesReplaced; ///< of the two: one in the field code, one typed
    };
    // Each case opens the same body afresh. The ○ inside the field code counts only while codes
    // are shown, and the typed ○ after the field counts in both cases, which gives 1 and 2.
    const Case cases[] = { { "codes hidden", false, 1 }, { "codes shown", true, 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WordDocument& doc = open(QString::fromUtf8(kBody));
        doc.ActiveWindow().View().ShowFieldCodes(c.showCodes);
        // HomeKey(6) collapses the selection to the start of the story before the search.
        sel().HomeKey(6);
        sel().Find().ClearFormatting();
        sel().Find().Replacement().Text(QStringLiteral("○"));
        // The writer stores this font as w:eastAsia on each replaced ○'s run, so counting that
        // attribute counts the replacements.
        sel().Find().Replacement().Font().Name(QStringLiteral("標楷體"));
        EXPECT_TRUE(replaceAll(QStringLiteral("○"), QStringLiteral("○")));
        const QString xml = writtenXml(doc.model());
        EXPECT_EQ(xml.count(QStringLiteral("w:eastAsia=\"標楷體\"")), c.circlesReplaced) << xml.toStdString();
        // The field survives the replacement inside its code.
        doc.ActiveWindow().View().ShowFieldCodes(false);
        // With codes hidden the field shows its result "(1)". The cell's "!@#$" is followed by its
        // end "\r\a", then another "\r\a" and the final paragraph mark.
        EXPECT_EQ(doc.Content().Text(), QStringLiteral("x!@#$y\r(1)○\r!@#$\r\a\r\a\r"));
        doc.ActiveWindow().View().ShowFieldCodes(true);
        // With codes shown, the code sits between the field's 0x13 and 0x15 characters and still
        // holds its ○, so the field was not broken by the edit.
        EXPECT_TRUE(doc.Content().Text().contains(QStringLiteral("\x13 eq \\o(○,1) \x15")));
        doc.Close();
    }
}

TEST_F(FindTest, ExecuteSelectsTheNextMatchAndWrapsOnlyWhenAsked)
{
    // Execute() with no arguments uses the Text, Wrap and other settings stored on this Find
    // object.
    open(QStringLiteral("<w:p><w:r><w:t>ab ab</w:t></w:r></w:p>"));
    WordFind& find = sel().Find();
    find.ClearFormatting();
    find.Text(QStringLiteral("AB")); // case does not matter unless asked
    sel().HomeKey(6);
    ASSERT_TRUE(find.Execute());
    EXPECT_EQ(sel().Start(), 0);
    EXPECT_EQ(sel().End(), 2);
    // MoveRight collapses the selected "ab" to its end at 2. The next search therefore starts
    // after the first match and selects the second at 3.
    sel().MoveRight();
    ASSERT_TRUE(find.Execute());
    EXPECT_EQ(sel().Start(), 3);
    // Collapsed at 5, the end of the text, the selection has no match ahead. The default wrap
    // stops there and leaves the selection where it was.
    sel().MoveRight();
    EXPECT_FALSE(find.Execute()) << "Wrap defaults to stop";
    EXPECT_FALSE(find.Found());
    EXPECT_EQ(sel().Start(), 5);
    // Wrap 1 lets the search continue from the story start, so the first "ab" at 0 is selected.
    find.Wrap(1);
    EXPECT_TRUE(find.Execute());
    EXPECT_EQ(sel().Start(), 0);
    // Arguments of Execute apply to that call only.
    EXPECT_FALSE(find.Execute(QStringLiteral("AB"), true, false, false, false, false, true, 1, false, QString(), 0));
    // The call above set the second argument, case matching, so "AB" missed the lower-case text.
    // The stored Text is unchanged by that call.
    EXPECT_EQ(find.Text(), QStringLiteral("AB"));
    // With the fourth flag set, this search is expected to throw WordError instead of returning a
    // result.
    EXPECT_THROW(
        find.Execute(QStringLiteral("a?"), false, false, true, false, false, true, 0, false, QString(), 0), WordError);
}

TEST_F(FindTest, ReplacedTextKeepsTheMatchFormatAndBookmarkCoverage)
{
    // Bookmark Q1 spans one italic run "○a○". Both circles are replaced by ○ in a new font, and
    // the bookmark must still cover all three characters afterwards.
    WordDocument& doc = open(QStringLiteral("<w:p><w:bookmarkStart w:id=\"0\" w:name=\"Q1\"/><w:r><w:rPr><w:i/></w:rPr>"
                                            "<w:t>○a○</w:t></w:r><w:bookmarkEnd w:id=\"0\"/></w:p>"));
    // Replacement formatting is cleared first, so only the font name set next is applied to the
    // replaced text.
    sel().Find().Replacement().ClearFormatting();
    sel().Find().Replacement().Font().Name(QStringLiteral("標楷體"));
    EXPECT_TRUE(replaceAll(QStringLiteral("○"), QStringLiteral("○")));
    // GoTo by the bookmark name selects Q1. Its first and last characters were replaced, yet it
    // must still span "○a○".
    sel().GoTo(-1, 0, 0, QStringLiteral("Q1"));
    EXPECT_EQ(sel().Text(), QStringLiteral("○a○"));
    const QString xml = writtenXml(doc.model());
    // Either fragment is accepted. The italic of the matched run must appear in the replaced runs'
    // properties, whether or not the new fonts follow it.
    EXPECT_TRUE(
        xml.contains(QStringLiteral("<w:i/></w:rPr><w:t>○</w:t>")) || xml.contains(QStringLiteral("<w:i/><w:rFonts")))
        << xml.toStdString();
    EXPECT_EQ(xml.count(QStringLiteral("w:eastAsia=\"標楷體\"")), 2) << xml.toStdString();

    // Without Format the replacement keeps the match's own format.
    EXPECT_TRUE(sel().Find().Execute(
        QStringLiteral("a"), false, false, false, false, false, true, 1, false, QStringLiteral("z"), 2));
    // Format is false in this call, so the font still set on the replacement is not applied to
    // "z". The count of the new font stays at the two circles.
    EXPECT_EQ(doc.Content().Text(), QStringLiteral("○z○\r"));
    EXPECT_EQ(writtenXml(doc.model()).count(QStringLiteral("w:eastAsia=\"標楷體\"")), 2);
}

TEST_F(FindTest, RowEndFlowOfTheQuestionPaper)
{
    // The section start mark is found, replaced by nothing, and the selection stays where the mark was.
    open(QStringLiteral("<w:p><w:r><w:t>head</w:t></w:r></w:p><w:p><w:r><w:t>!@#$%q1</w:t></w:r></w:p><w:p/>"));
    // The search starts at the story start, so it selects the first "!@#$%", at the start of the
    // second paragraph.
    sel().HomeKey(6);
    sel().Find().ClearFormatting();
    sel().Find().Text(QStringLiteral("!@#$%"));
    ASSERT_TRUE(sel().Find().Execute());
    ASSERT_TRUE(sel().Find().Found());
    sel().Find().Replacement().ClearFormatting();
    // With an empty replacement text, the replace-all below deletes the mark without adding
    // anything.
    sel().Find().Replacement().Text(QString());
    EXPECT_TRUE(replaceAll(QStringLiteral("!@#$%"), QString()));
    EXPECT_EQ(story(), QStringLiteral("head\rq1\r\r"));
    // "head\r" takes five positions. The collapsed selection at 5 is therefore where the removed
    // mark began, now the start of "q1".
    EXPECT_EQ(sel().Start(), 5);
    EXPECT_EQ(sel().End(), 5);
}

TEST_F(FindTest, ReplaceKeepsEmbeddedObjectsAndFieldsItOnlyPartlyMatches)
{
    // "Equation " (0-8), an Equation.3 object (9), " x", a field (12) with the code " QUOTE Equation " (13-28)
    // and the result "r" (30), its end (31), "y".
    const QString body = QStringLiteral(
        "<w:p><w:r><w:t xml:space=\"preserve\">Equation </w:t></w:r><w:r><w:object><o:OLEObject "
        "xmlns:o=\"urn:schemas-microsoft-com:office:office\" Type=\"Embed\" ProgID=\"Equation.3\"/></w:object></w:r>"
        "<w:r><w:t xml:space=\"preserve\"> x</w:t></w:r><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
        "<w:r><w:instrText xml:space=\"preserve\"> QUOTE Equation </w:instrText></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>r</w:t></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:t>y</w:t></w:r></w:p>");
    // With codes shown, the object appears as this code between 0x13 and 0x15, so "Equation" can
    // be found inside it.
    const QString object = QStringLiteral("\x13 EMBED Equation.3 \x15");
    const QString code = QStringLiteral("\x13 QUOTE Equation \x15");
    const QString editedCode = QStringLiteral("\x13 QUOTE Formula \x15");
    // The story with every code shown: what stands before " x", then the field.
    const auto shown = [](const QString& head, const QString& field) {
        return head + QStringLiteral(" x") + field + QStringLiteral("y\r");
    };
    // The part before " x" when that part is not edited: the first word followed by the object's
    // code.
    const QString untouched = QStringLiteral("Equation ") + object;
    struct Case
    {
        const char* name;
        bool codesShown;
        int at; ///< the collapsed selection Execute starts from
        QString find;
        int replace; ///< 1 the next match, 2 all
        QString shown; ///< the story afterwards, with every code shown
        QString hidden; ///< and with codes hidden
        int selStart; ///< the selection afterwards; -1 when not checked
        int selEnd;
    };
    // The two single-replace cases that start at 9 and 10 show where the next match lies. From 9
    // it is inside the object, which is selected whole (9 to 10) and left alone. From 10 it is in
    // the field code at 20, and "Formula" (7 characters) replaces it, leaving 20 to 27 selected.
    // For "ry", the "r" is at 30, the field end at 31 and "y" at 32, so 30 to 33 is selected.
    const Case cases[] = {
        { "all while codes show: the object stays, the field code is edited", true, 0, QStringLiteral("Equation"), 2,
            shown(QStringLiteral("Formula ") + object, editedCode), QStringLiteral("Formula \x01 xry\r"), -1, -1 },
        { "all while codes hide: neither code is searched", false, 0, QStringLiteral("Equation"), 2,
            shown(QStringLiteral("Formula ") + object, code), QStringLiteral("Formula \x01 xry\r"), -1, -1 },
        { "one inside the object's code: found and selected, not replaced", true, 9, QStringLiteral("Equation"), 1,
            shown(untouched, code), QStringLiteral("Equation \x01 xry\r"), 9, 10 },
        { "one inside the field code: only the code's characters change", true, 10, QStringLiteral("Equation"), 1,
            shown(untouched, editedCode), QStringLiteral("Equation \x01 xry\r"), 20, 27 },
        { "all across the field's end: the field is not cut", false, 0, QStringLiteral("ry"), 2, shown(untouched, code),
            QStringLiteral("Equation \x01 xry\r"), -1, -1 },
        { "one across the field's end: found and selected, not replaced", false, 0, QStringLiteral("ry"), 1,
            shown(untouched, code), QStringLiteral("Equation \x01 xry\r"), 30, 33 },
        { "all of the object's whole code: the object is replaced", true, 0, object, 2,
            shown(QStringLiteral("Equation Formula"), code), QStringLiteral("Equation Formula xry\r"), -1, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WordDocument& doc = open(body);
        doc.ActiveWindow().View().ShowFieldCodes(c.codesShown);
        sel().select(c.at, c.at);
        EXPECT_TRUE(sel().Find().Execute(
            c.find, false, false, false, false, false, true, 0, true, QStringLiteral("Formula"), c.replace));
        EXPECT_TRUE(sel().Find().Found());
        if (c.selStart >= 0) {
            EXPECT_EQ(sel().Start(), c.selStart);
            EXPECT_EQ(sel().End(), c.selEnd);
        }
        doc.ActiveWindow().View().ShowFieldCodes(true);
        EXPECT_EQ(story(), c.shown);
        doc.ActiveWindow().View().ShowFieldCodes(false);
        EXPECT_EQ(story(), c.hidden);
        doc.Close();
    }
}
