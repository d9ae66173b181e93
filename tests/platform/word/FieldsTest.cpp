/*
 * Tests fields through the Word-style automation layer. The first test checks
 * WordFields::eqResult, which turns an EQ code into the plain text shown as its result. The others
 * check Fields().Add and ToggleShowCodes on the selection, a range and the document. Each of these
 * opens a document from body XML and edits it through sel(). It then checks the story text, where
 * a shown code sits between \x13 and \x15, and the WordprocessingML written for it, including the
 * mc:AlternateContent form of stacked-character fields, which reads back as the same field.
 */
#include "platform/word/WordApplication.h"
#include "platform/word/WordError.h"
#include "platform/word/WordFields.h"
#include "platform/word/format/WordFormat.h"

#include "WordAppFixture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using FieldsTest = WordAppFixture;

} // namespace

TEST(WordFields, EqResultIsTheTextOfTheArguments)
{
    struct Case
    {
        const char* code;
        const char* result;
    };
    const Case cases[] = {
        { "eq \\o(\\s\\do 0(７))", "７" },
        { "eq \\o(\\s\\do 3(１),\\s\\do -3(２))", "１２" },
        { "eq \\o(\\s\\do 5(１),\\s\\do 0(０),\\s\\do -5(０))", "１００" },
        { "eq \\o(\\s\\do 0(一、))", "一、" },
        { "EQ \\o\\ac(○,１)", "○１" },
        { "eq \\o(a\\,b)", "a,b" },
        // A fraction reads "a/b"; a numerator or denominator of more than one term is bracketed.
        { "EQ \\f(3,8)", "3/8" },
        { "eq \\f( 3 , 8 )", "3/8" },
        { "EQ \\F (１２,１３)", "１２/１３" },
        { "EQ \\f(\\s\\up 2(3),8)", "3/8" },
        { "EQ \\f(\\f(1,2),3)", "(1/2)/3" },
        { "EQ \\f(1+2,3)", "(1+2)/3" },
        { "EQ \\f(-1,2.5)", "-1/2.5" },
        { "EQ 2\\f(1,3)", "2 1/3" },
        { "EQ \\f(1,2)\\f(3,4)", "1/2 3/4" },
        { "EQ \\f(1,2)3", "1/2 3" },
        { "EQ \\f(3,8) ＋ \\f(1,8)", "3/8＋1/8" },
        { "EQ \\r(,2)", "2" },
        { "PAGE", "" },
        { "equation", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(WordFields::eqResult(QString::fromUtf8(c.code)), QString::fromUtf8(c.result));
    }
}

TEST_F(FieldsTest, AddWritesTheCodeAndAPlainResultAtTheInsertionPoint)
{
    WordDocument& doc = open(QStringLiteral("<w:p><w:r><w:t>ab</w:t></w:r></w:p>"));
    // MoveRight leaves the insertion point between "a" and "b", where the field goes.
    sel().MoveRight();
    sel().Font().ColorIndex(9);
    const QString code = QStringLiteral("eq \\o(\\s\\do 3(１),\\s\\do -3(２))");
    // Type -1 adds the field; the same call with type 3 throws WordError at the end of this test.
    sel().Fields().Add(sel().Range(), -1, code, false);
    // The insertion point stands after the field.
    sel().TypeText(QStringLiteral("Z"));
    EXPECT_EQ(doc.Content().Text(), QStringLiteral("a１２Zb\r"));
    doc.ActiveWindow().View().ShowFieldCodes(true);
    // A shown code is padded with one space on each side, the same padding its instrText gets in
    // the XML.
    EXPECT_EQ(doc.Content().Text(), QStringLiteral("a\x13 ") + code + QStringLiteral(" \x15Zb\r"));

    const QString xml = writtenXml(doc.model());
    EXPECT_TRUE(xml.contains(
        QStringLiteral("<w:instrText xml:space=\"preserve\"> ") + code + QStringLiteral(" </w:instrText>")))
        << xml.toStdString();
    // The result in the field's format (a field that stacks characters is one run: see below).
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:color w:val=\"000080\"/></w:rPr><mc:AlternateContent>")))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:t>１２</w:t>"))) << xml.toStdString();
    // No MERGEFORMAT switch is added to the code.
    EXPECT_FALSE(xml.contains(QStringLiteral("MERGEFORMAT")));
    EXPECT_THROW(sel().Fields().Add(sel().Range(), 3, code, false), WordError);
}

TEST_F(FieldsTest, AFractionFieldKeepsItsFractionAsThePlainResult)
{
    WordDocument& doc = open(QStringLiteral("<w:p><w:r><w:t>x=</w:t></w:r></w:p>"));
    // EndKey(6) leaves the insertion point after "x=" and before the paragraph mark, as the
    // expected "x=3/8\r" shows.
    sel().EndKey(6);
    sel().Fields().Add(sel().Range(), -1, QStringLiteral("EQ \\f(3,8)"), false);
    EXPECT_EQ(doc.Content().Text(), QStringLiteral("x=3/8\r"));
    const QString xml = writtenXml(doc.model());
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:t>3/8</w:t>"))) << xml.toStdString();
}

TEST_F(FieldsTest, ToggleShowCodesSwitchesTheSelectedFields)
{
    WordDocument& doc = open(QStringLiteral("<w:p/>"));
    sel().Fields().Add(sel().Range(), -1, QStringLiteral("eq \\o(\\s\\do 0(７))"), false);
    sel().TypeText(QStringLiteral("-"));
    sel().Fields().Add(sel().Range(), -1, QStringLiteral("eq \\o(\\s\\do 0(８))"), false);
    // WholeStory covers both fields and the "-" between them, so Count gives 2.
    sel().WholeStory();
    EXPECT_EQ(sel().Fields().Count(), 2);
    // The first toggle shows both codes and the second hides both again, restoring the results.
    sel().Fields().ToggleShowCodes();
    EXPECT_EQ(sel().Text(), QStringLiteral("\x13 eq \\o(\\s\\do 0(７)) \x15-\x13 eq \\o(\\s\\do 0(８)) \x15\r"));
    sel().Fields().ToggleShowCodes();
    EXPECT_EQ(doc.Content().Text(), QStringLiteral("７-８\r"));
}

TEST_F(FieldsTest, ToggleShowCodesSwitchesEmbeddedObjectsAsEmbedFields)
{
    // The story: "a", an equation object, "b", an EQ field (positions 0, 1, 2, 3...).
    const QString a = QStringLiteral("a");
    const QString object = QStringLiteral("\x13 EMBED Equation.3 \x15");
    const QString objectHidden = QStringLiteral("\x01");
    const QString b = QStringLiteral("b");
    const QString eq = QStringLiteral("\x13 eq \\o(\\s\\do 0(７)) \x15");
    const QString eqHidden = QStringLiteral("７");
    const QString mark = QStringLiteral("\r");
    struct Case
    {
        const char* what;
        char fields; ///< 's' the selection's, 'r' a range's, 'd' the document's
        int from; ///< the span [from, to) toggled; to -1: to the story's end
        int to;
        bool objectShowing; ///< the object's own flag set before
        int count;
        QString selected; ///< the selection's text after one toggle
        QString toggled; ///< the story's text after one toggle
        QString back; ///< and after the second
    };
    // "a range over the object" spans [0, 3) through doc.Range and counts 1, since the EQ field at
    // position 3 lies outside it.
    const Case cases[] = {
        { "the object alone", 's', 1, 2, false, 1, object, a + object + b + eqHidden + mark,
            a + objectHidden + b + eqHidden + mark },
        { "a range over the object", 'r', 0, 3, false, 1, a + object + b, a + object + b + eqHidden + mark,
            a + objectHidden + b + eqHidden + mark },
        { "object and field", 's', 0, -1, false, 2, a + object + b + eq, a + object + b + eq + mark,
            a + objectHidden + b + eqHidden + mark },
        { "the document's", 'd', 0, -1, false, 2, a + object + b + eq, a + object + b + eq + mark,
            a + objectHidden + b + eqHidden + mark },
        // All take the opposite of the first one's state: the object showing its code hides both.
        { "object first, showing", 's', 0, -1, true, 2, a + objectHidden + b + eqHidden,
            a + objectHidden + b + eqHidden + mark, a + object + b + eq + mark },
        { "the field alone", 's', 3, -1, true, 1, eq, a + object + b + eq + mark, a + object + b + eqHidden + mark },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WordDocument& doc = open(
            QStringLiteral("<w:p><w:r><w:t>a</w:t></w:r><w:r><w:object><o:OLEObject "
                           "xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
                           "Type=\"Embed\" ProgID=\"Equation.3\"/></w:object></w:r><w:r><w:t>b</w:t></w:r></w:p>"));
        sel().EndKey(6);
        sel().Fields().Add(sel().Range(), -1, QStringLiteral("eq \\o(\\s\\do 0(７))"), false);
        // Freshly opened, the object reads as \x01 and the field as its result "７".
        ASSERT_EQ(doc.Content().Text(), a + objectHidden + b + eqHidden + mark);
        if (c.objectShowing) {
            // Toggling only [1, 2) sets the object's own flag, so it starts out showing its code.
            sel().select(1, 2);
            sel().Fields().ToggleShowCodes();
        }
        // -1 ends the span at End() - 1, leaving the paragraph mark outside it.
        const int to = c.to < 0 ? doc.Content().End() - 1 : c.to;
        sel().select(c.from, to);
        WordRange range = doc.Range(c.from, to);
        const auto toggle = [&] {
            if (c.fields == 'd')
                doc.Fields().ToggleShowCodes();
            else if (c.fields == 'r')
                range.Fields().ToggleShowCodes();
            else
                sel().Fields().ToggleShowCodes();
        };
        EXPECT_EQ(c.fields == 'r' ? range.Fields().Count() : sel().Fields().Count(), c.count);
        toggle();
        // The selection grows or shrinks with the text it covers, so after a toggle it holds the
        // span's new text, such as the object's full code.
        EXPECT_EQ(sel().Text(), c.selected);
        EXPECT_EQ(doc.Content().Text(), c.toggled);
        toggle();
        // The second toggle undoes the first. For "the field alone" the object keeps showing the
        // code it was set to before.
        EXPECT_EQ(doc.Content().Text(), c.back);
        // While the window shows every code, so does the object, whatever its own flag.
        doc.ActiveWindow().View().ShowFieldCodes(true);
        EXPECT_EQ(doc.Content().Text(), a + object + b + eq + mark);
        // Each case opens its own document and closes it, so no flag carries into the next case.
        doc.Close();
    }
}

TEST_F(FieldsTest, VerticalQuestionNumberBeforeAQuestion)
{
    struct Case
    {
        int number;
        const char* code; ///< empty: typed
        const char* shown;
    };
    const Case cases[] = {
        { 7, "eq \\o(\\s\\do 0(７))", "７" },
        { 12, "eq \\o(\\s\\do 3(１),\\s\\do -3(２))", "１２" },
        { 100, "eq \\o(\\s\\do 5(１),\\s\\do 0(０),\\s\\do -5(０))", "１００" },
        { 1000, "", "1000." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        WordDocument& doc
            = open(QStringLiteral("<w:p><w:r><w:t>head</w:t></w:r></w:p><w:p><w:bookmarkStart w:id=\"0\" "
                                  "w:name=\"Q1\"/><w:r><w:t>題目</w:t></w:r><w:bookmarkEnd w:id=\"0\"/></w:p>"));
        // GoTo selects the text of bookmark Q1, "題目".
        sel().GoTo(-1, 0, 0, QStringLiteral("Q1"));
        // 28.35 points is 567 twips at 20 twips per point, and the negative first-line indent is
        // written as w:hanging, giving the expected w:ind.
        sel().ParagraphFormat().LeftIndent(28.35);
        sel().ParagraphFormat().Alignment(3);
        sel().ParagraphFormat().FirstLineIndent(-28.35);
        // MoveLeft collapses the selection to the start of the question, before "題目", where the
        // number is typed.
        sel().MoveLeft();
        sel().Font().ColorIndex(9);
        sel().Font().Spacing(0);
        sel().Font().Name(QStringLiteral("PMingLiU"));
        sel().Font().Size(12);
        sel().Font().Underline(0);
        sel().TypeText(QStringLiteral("（　　）"));
        // An empty code types the number and a dot instead, so the 1000 case writes no fldChar.
        if (*c.code)
            sel().Fields().Add(sel().Range(), -1, QString::fromUtf8(c.code), false);
        else
            sel().TypeText(QString::number(c.number) + QStringLiteral("."));
        // 21 points is 420 twips; with rule 3 the spacing is written as atLeast.
        sel().ParagraphFormat().LineSpacing(21);
        sel().ParagraphFormat().LineSpacingRule(3);
        sel().ParagraphFormat().DisableLineHeightGrid(true);
        sel().Font().ColorIndex(0);

        EXPECT_EQ(doc.Content().Text(),
            QStringLiteral("head\r（　　）") + QString::fromUtf8(c.shown) + QStringLiteral("題目\r"));
        // What is typed at the question's start stays outside its bookmark.
        sel().GoTo(-1, 0, 0, QStringLiteral("Q1"));
        // The brackets and number typed at the start lie before the bookmark's start, so the
        // bookmark still covers only "題目".
        EXPECT_EQ(sel().Text(), QStringLiteral("題目"));
        const QString xml = writtenXml(doc.model());
        EXPECT_TRUE(xml.contains(QStringLiteral("<w:ind w:left=\"567\" w:hanging=\"567\"/>"))) << xml.toStdString();
        EXPECT_TRUE(xml.contains(QStringLiteral("<w:spacing w:line=\"420\" w:lineRule=\"atLeast\"/>")));
        EXPECT_TRUE(xml.contains(QStringLiteral("<w:color w:val=\"000080\"/>")));
        EXPECT_EQ(xml.contains(QStringLiteral("fldChar")), *c.code != 0);
        doc.Close();
    }
}

// A field that stacks characters is written for Word 2016 as the alternative it reads, with its result as the
// fallback of readers that draw such fields badly; read back, it is the field again. Other fields stay plain.
TEST_F(FieldsTest, StackedCharactersFieldIsWrittenWithItsResultAsFallback)
{
    WordDocument& doc = open(QStringLiteral("<w:p><w:r><w:t>ab</w:t></w:r></w:p>"));
    sel().MoveRight();
    sel().Font().ColorIndex(9);
    const QString stacked = QStringLiteral("eq \\o(\\s\\do 3(１),\\s\\do -3(２))");
    // The second field goes in right after the first, so the story reads "a１２3/8b".
    sel().Fields().Add(sel().Range(), -1, stacked, false);
    sel().Fields().Add(sel().Range(), -1, QStringLiteral("EQ \\f(3,8)"), false);
    const QString written = xml();
    // A reader that knows w16se takes the full field from mc:Choice; others take mc:Fallback, a
    // plain run holding the result "１２".
    EXPECT_TRUE(written.contains(QStringLiteral(
        "<mc:AlternateContent><mc:Choice Requires=\"w16se\"><w:fldChar w:fldCharType=\"begin\"/><w:instrText "
        "xml:space=\"preserve\"> eq \\o(\\s\\do 3(１),\\s\\do -3(２)) </w:instrText><w:fldChar "
        "w:fldCharType=\"separate\"/><w:t>１２</w:t><w:fldChar w:fldCharType=\"end\"/></mc:Choice>"
        "<mc:Fallback><w:t>１２</w:t></mc:Fallback></mc:AlternateContent>")))
        << written.toStdString();
    EXPECT_EQ(written.count(QStringLiteral("mc:AlternateContent>")), 2); // the fraction is no alternative
    // The namespace that mc:Choice requires must be declared on the written part.
    EXPECT_TRUE(written.contains(QStringLiteral("xmlns:w16se=")));

    const QString path = m_root.filePath(QStringLiteral("stacked.docx"));
    doc.SaveAs(path);
    doc.Close();
    // Reading the saved file turns the alternative back into a field, so both fields count again
    // and both codes can be shown.
    WordDocument& again = app.Documents().Open(path);
    EXPECT_EQ(again.Fields().Count(), 2);
    EXPECT_EQ(story(), QStringLiteral("a１２3/8b\r"));
    again.ActiveWindow().View().ShowFieldCodes(true);
    EXPECT_EQ(story(), QStringLiteral("a\x13 ") + stacked + QStringLiteral(" \x15\x13 EQ \\f(3,8) \x15") + QStringLiteral("b\r"));
    // The reloaded document is written to the same XML as before saving.
    EXPECT_EQ(xml(), written);
}
