/*
 * Drives a word-processor document model through its page-setup, font, paragraph-format, column,
 * frame and indent calls, then checks each result in the document XML that xml() returns and in
 * the values the getters read back. Each test opens a document from a body fragment through the
 * fixture, changes it through a selection, a range or the document's page setup, and compares
 * substrings or counts of the XML. Several tests loop over a table of cases and reopen a fresh
 * document for each, so no state carries from one case to the next.
 */
#include "platform/word/WordApplication.h"
#include "platform/word/WordDocument.h"
#include "platform/word/WordError.h"
#include "platform/word/WordRange.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/model/DocModel.h"

#include "platform/word/WordAppFixture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

namespace {

using FormatTest = WordAppFixture;

// Two runs, the first with theme font attributes and the second with no run properties, so a
// setter over the whole story must write both runs, and a font name must replace the theme
// attributes.
const char* const kTwoRuns
    = "<w:p><w:r><w:rPr><w:rFonts w:asciiTheme=\"minorHAnsi\" w:eastAsiaTheme=\"minorEastAsia\"/>"
      "</w:rPr><w:t>abc</w:t></w:r><w:r><w:t>def</w:t></w:r></w:p>";

} // namespace

TEST_F(FormatTest, PaperSizesAreKeptInWholeTwips)
{
    // One paper size: its sides in points and the twips each side must be written as, which is
    // twenty per point (841.95 × 20 = 16839).
    struct Case
    {
        const char* paper;
        double longSide;
        double shortSide;
        int longTwips;
        int shortTwips;
    };
    const Case cases[] = {
        { "A4", 841.95, 595.35, 16839, 11907 },
        { "B4", 1031.95, 728.6, 20639, 14572 },
        { "A3", 1190.7, 841.95, 23814, 16839 },
        { "B5", 728.55, 515.95, 14571, 10319 },
    };
    for (const Case& c : cases) {
        for (int orientation : { 0, 1 }) {
            SCOPED_TRACE(std::string(c.paper) + (orientation ? " landscape" : " portrait"));
            // A fresh single-paragraph document for each size and orientation, so no earlier page
            // setup carries over.
            WordDocument& doc = open(QStringLiteral("<w:p/>"));
            // Orientation is set before the sides so that it does not swap them; the sides are
            // then given in the order that orientation expects.
            doc.PageSetup().Orientation(orientation);
            if (orientation == 0) {
                doc.PageSetup().PageHeight(c.longSide);
                doc.PageSetup().PageWidth(c.shortSide);
            } else {
                doc.PageSetup().PageWidth(c.longSide);
                doc.PageSetup().PageHeight(c.shortSide);
            }
            doc.PageSetup().TopMargin(42.5);
            const int w = orientation ? c.longTwips : c.shortTwips;
            const int h = orientation ? c.shortTwips : c.longTwips;
            // In landscape the written width is the long side, e.g. A4 gives w:w="16839"
            // w:h="11907".
            const QString size = QStringLiteral("<w:pgSz w:w=\"%1\" w:h=\"%2\"").arg(w).arg(h);
            EXPECT_TRUE(xml().contains(size)) << xml().toStdString();
            EXPECT_EQ(xml().contains(QStringLiteral("w:orient=\"landscape\"")), orientation == 1);
            EXPECT_TRUE(xml().contains(QStringLiteral("w:top=\"850\"")));
            // Saving and reopening checks that whole twips read back as the same points, e.g.
            // 16839 / 20 = 841.95 exactly.
            doc.Save();
            doc.Close();
            WordDocument& again = app.Documents().Open(m_root.filePath(QStringLiteral("doc.docx")));
            EXPECT_DOUBLE_EQ(again.PageSetup().PageWidth(), orientation ? c.longSide : c.shortSide);
            EXPECT_DOUBLE_EQ(again.PageSetup().PageHeight(), orientation ? c.shortSide : c.longSide);
            EXPECT_DOUBLE_EQ(again.PageSetup().TopMargin(), 42.5);
            again.Close();
        }
    }
}

TEST_F(FormatTest, OrientationSwapsTheSidesAndTextDirectionCoversEverySection)
{
    // The sectPr in the first paragraph's properties ends one section and the body's own sectPr
    // ends the other, so the document has two sections.
    WordDocument& doc = open(QStringLiteral("<w:p><w:r><w:t>a</w:t></w:r><w:pPr><w:sectPr/></w:pPr></w:p><w:p/>"));
    doc.PageSetup().PageWidth(595.35);
    doc.PageSetup().PageHeight(841.95);
    // Turning to landscape swaps width and height that were set in portrait.
    doc.PageSetup().Orientation(1);
    EXPECT_DOUBLE_EQ(doc.PageSetup().PageWidth(), 841.95);
    EXPECT_DOUBLE_EQ(doc.PageSetup().PageHeight(), 595.35);
    doc.Content().Orientation(1);
    // Vertical text direction is written into both section properties, and turning it off removes
    // it from each.
    EXPECT_EQ(xml().count(QStringLiteral("<w:textDirection w:val=\"tbRl\"/>")), 2);
    doc.Content().Orientation(0);
    EXPECT_FALSE(xml().contains(QStringLiteral("w:textDirection")));
    // An orientation other than 0 or 1 is rejected.
    EXPECT_THROW(doc.PageSetup().Orientation(2), WordError);
}

TEST_F(FormatTest, FontSettersWriteRunProperties)
{
    struct Case
    {
        const char* name;
        // Applies one font property to the font of the selection, which the test takes over the
        // whole story.
        std::function<void(WordFont)> set;
        const char* expected;
    };
    const Case cases[] = {
        { "name", [](WordFont f) { f.Name(QStringLiteral("PMingLiU")); },
            "<w:rFonts w:ascii=\"PMingLiU\" w:hAnsi=\"PMingLiU\" w:eastAsia=\"PMingLiU\" w:cs=\"PMingLiU\"/>" },
        { "bold", [](WordFont f) { f.Bold(true); }, "<w:b/><w:bCs/>" },
        { "not bold", [](WordFont f) { f.Bold(false); }, "<w:b w:val=\"0\"/><w:bCs w:val=\"0\"/>" },
        { "italic", [](WordFont f) { f.Italic(true); }, "<w:i/><w:iCs/>" },
        { "size", [](WordFont f) { f.Size(12); }, "<w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/>" },
        { "half point size", [](WordFont f) { f.Size(10.5); }, "<w:sz w:val=\"21\"/>" },
        { "spacing", [](WordFont f) { f.Spacing(0); }, "<w:spacing w:val=\"0\"/>" },
        { "position", [](WordFont f) { f.Position(3); }, "<w:position w:val=\"6\"/>" },
        { "underline none", [](WordFont f) { f.Underline(0); }, "<w:u w:val=\"none\"/>" },
        { "dark blue", [](WordFont f) { f.ColorIndex(9); }, "<w:color w:val=\"000080\"/>" },
        { "teal", [](WordFont f) { f.ColorIndex(10); }, "<w:color w:val=\"008080\"/>" },
        { "gray 25", [](WordFont f) { f.ColorIndex(16); }, "<w:color w:val=\"C0C0C0\"/>" },
        { "automatic", [](WordFont f) { f.ColorIndex(0); }, "<w:color w:val=\"auto\"/>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(QString::fromUtf8(kTwoRuns));
        sel().WholeStory();
        // Each case covers both runs of kTwoRuns; only a substring of the written XML is checked,
        // so other properties may come with it.
        c.set(sel().Font());
        const QString written = xml();
        EXPECT_TRUE(written.contains(QString::fromUtf8(c.expected))) << written.toStdString();
        app.ActiveDocument().Close();
    }
    // Out-of-range values throw, and a font name must drop the theme attributes that kTwoRuns
    // carries.
    open(QString::fromUtf8(kTwoRuns));
    sel().WholeStory();
    EXPECT_THROW(sel().Font().ColorIndex(17), WordError);
    EXPECT_THROW(sel().Font().Underline(5), WordError);
    sel().Font().Name(QStringLiteral("標楷體"));
    EXPECT_FALSE(xml().contains(QStringLiteral("Theme"))) << "theme font attributes must go";
}

TEST_F(FormatTest, FontOnASpanSplitsRunsAtItsEnds)
{
    open(QString::fromUtf8("<w:p><w:r><w:t>abcdef</w:t></w:r></w:p>"));
    // Moves two characters right, then extends two more, so the selection holds "cd" (positions 2
    // to 4).
    sel().MoveRight(1, 2);
    sel().MoveRight(1, 2, 1);
    // Bold on that span splits the single run into "ab", a bold "cd" and "ef".
    sel().Font().Bold(true);
    EXPECT_TRUE(xml().contains(QStringLiteral("<w:t>ab</w:t></w:r><w:r><w:rPr><w:b/><w:bCs/></w:rPr><w:t>cd</w:t>")))
        << xml().toStdString();
    EXPECT_TRUE(xml().contains(QStringLiteral("<w:t>ef</w:t>")));
}

TEST_F(FormatTest, FontOnACollapsedSelectionChangesOnlyWhatIsTypedNext)
{
    open(QString::fromUtf8("<w:p><w:r><w:rPr><w:color w:val=\"FF0000\"/></w:rPr><w:t>ab</w:t></w:r></w:p>"));
    // A collapsed selection at the end of the text; setting the size there writes nothing to the
    // document.
    sel().EndKey(6);
    // 18 points is later written as 36 half points.
    sel().Font().Size(18);
    EXPECT_FALSE(xml().contains(QStringLiteral("w:sz")));
    sel().TypeText(QStringLiteral("X"));
    // The typed text keeps the format of the character before it, plus the pending size.
    EXPECT_TRUE(xml().contains(
        QStringLiteral("<w:color w:val=\"FF0000\"/><w:sz w:val=\"36\"/><w:szCs w:val=\"36\"/></w:rPr><w:t>X</w:t>")))
        << xml().toStdString();
    // A pending bold is dropped by the move that follows it, so "Y" is typed without bold.
    sel().Font().Bold(true);
    sel().MoveLeft();
    sel().TypeText(QStringLiteral("Y"));
    EXPECT_FALSE(xml().contains(QStringLiteral("<w:b/>"))) << "a move drops the pending format";
}

TEST_F(FormatTest, ParagraphFormatTouchesEveryParagraphTheSelectionHolds)
{
    struct Case
    {
        const char* name;
        std::function<void(WordParagraphFormat)> set;
        const char* expected;
    };
    // Each case writes one paragraph property; the expected XML shows the units, e.g. 21 points at
    // least gives 21 × 20 = 420 twips and single spacing is 240.
    const Case cases[] = {
        { "centre", [](WordParagraphFormat p) { p.Alignment(1); }, "<w:jc w:val=\"center\"/>" },
        { "justify", [](WordParagraphFormat p) { p.Alignment(3); }, "<w:jc w:val=\"both\"/>" },
        { "single", [](WordParagraphFormat p) { p.LineSpacingRule(0); },
            "<w:spacing w:line=\"240\" w:lineRule=\"auto\"/>" },
        { "at least 21",
            [](WordParagraphFormat p) {
                p.LineSpacing(21);
                p.LineSpacingRule(3);
            },
            "<w:spacing w:line=\"420\" w:lineRule=\"atLeast\"/>" },
        { "no grid", [](WordParagraphFormat p) { p.DisableLineHeightGrid(true); }, "<w:snapToGrid w:val=\"0\"/>" },
        { "no right indent adjust", [](WordParagraphFormat p) { p.AutoAdjustRightIndent(false); },
            "<w:adjustRightInd w:val=\"0\"/>" },
        { "hanging indent",
            [](WordParagraphFormat p) {
                // 28.35 points is 567 twips, and a negative first-line indent is written as
                // w:hanging.
                p.LeftIndent(28.35);
                p.FirstLineIndent(-28.35);
            },
            "<w:ind w:left=\"567\" w:hanging=\"567\"/>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(QStringLiteral("<w:p><w:r><w:t>one</w:t></w:r></w:p><w:p><w:r><w:t>two</w:t></w:r></w:p><w:p/>"));
        // Selects from the start to the end, covering "one" and "two".
        sel().HomeKey(6);
        sel().EndKey(6, 1);
        c.set(sel().ParagraphFormat());
        // The selection ends at the start of the empty last paragraph, which keeps its format.
        EXPECT_EQ(xml().count(QString::fromUtf8(c.expected)), 2) << xml().toStdString();
        // The empty last paragraph stays as a bare <w:p/> with no properties added.
        EXPECT_TRUE(xml().contains(QStringLiteral("<w:p/>"))) << xml().toStdString();
        app.ActiveDocument().Close();
    }
}

TEST_F(FormatTest, TextColumnsAndHorizontalInVertical)
{
    // The second character, "ˊ", sits between "a" and "b", so Range(1, 2) holds just that
    // character.
    WordDocument& doc = open(QStringLiteral("<w:p><w:r><w:t>aˊb</w:t></w:r></w:p>"));
    // Columns are set through the selection's page setup and read back by Count().
    sel().PageSetup().TextColumns().SetCount(2);
    sel().PageSetup().TextColumns().EvenlySpaced(true);
    sel().PageSetup().TextColumns().LineBetween(true);
    EXPECT_TRUE(xml().contains(QStringLiteral("w:num=\"2\"")));
    EXPECT_TRUE(xml().contains(QStringLiteral("w:equalWidth=\"1\"")));
    EXPECT_TRUE(xml().contains(QStringLiteral("w:sep=\"1\"")));
    EXPECT_EQ(sel().PageSetup().TextColumns().Count(), 2);

    // Horizontal-in-vertical on that one character splits it into its own run.
    doc.Range(1, 2).HorizontalInVertical(1);
    const QString written = xml();
    EXPECT_TRUE(written.contains(QStringLiteral("w:vert=\"1\" w:vertCompress=\"1\"/></w:rPr><w:t>ˊ</w:t>")))
        << written.toStdString();
    // Only the split run gets the east Asian layout element; "a" and "b" do not.
    EXPECT_EQ(written.count(QStringLiteral("w:eastAsianLayout")), 1);
}

// The getters read what the setters wrote, on a collapsed selection and on a span (they keep the properties
// they read alive while they look inside them).
TEST_F(FormatTest, GettersReadBackFontAndParagraphSettings)
{
    open(QStringLiteral("<w:p><w:r><w:t>abcdef</w:t></w:r></w:p>"));
    // Runs the same set-then-get steps on a collapsed selection at the start and on a span over
    // the first three characters.
    for (bool span : { false, true }) {
        SCOPED_TRACE(span ? "span" : "collapsed");
        sel().HomeKey(6);
        if (span)
            sel().MoveRight(1, 3, 1);
        sel().Font().Size(14);
        sel().Font().ColorIndex(11);
        EXPECT_EQ(sel().Font().Size(), 14);
        EXPECT_EQ(sel().Font().ColorIndex(), 11);
        sel().ParagraphFormat().Alignment(3);
        sel().ParagraphFormat().LineSpacing(21);
        sel().ParagraphFormat().LineSpacingRule(3);
        sel().ParagraphFormat().LeftIndent(70.85);
        sel().ParagraphFormat().FirstLineIndent(-70.85);
        EXPECT_EQ(sel().ParagraphFormat().Alignment(), 3);
        EXPECT_EQ(sel().ParagraphFormat().LineSpacing(), 21);
        EXPECT_EQ(sel().ParagraphFormat().LineSpacingRule(), 3);
        // The indents are compared within 0.05 points rather than for exact equality.
        EXPECT_NEAR(sel().ParagraphFormat().LeftIndent(), 70.85, 0.05);
        EXPECT_NEAR(sel().ParagraphFormat().FirstLineIndent(), -70.85, 0.05);
    }
}

// The indent getters give what Word lays out: the document's defaults, the style and the styles it is based on, the
// list level and the paragraph's own indent, attribute by attribute, characters at the paragraph's font size; a
// first-line indent and a hanging one replace each other. The setters write the paragraph's own indent in points, so
// that an indent in characters from its style no longer counts.
TEST_F(FormatTest, IndentsReadAsLaidOutAndSetOverWhatTheStyleGives)
{
    DocxFixture fixture;
    // Default run size 24 half points is 12 points; "list" gives two characters of left indent and
    // a 200-twip hanging indent; "big" is based on "list" and raises the size to 16 points.
    fixture.styles = QStringLiteral(
        "<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"24\"/></w:rPr></w:rPrDefault></w:docDefaults>"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name w:val=\"Normal\"/>"
        "<w:pPr><w:ind w:right=\"100\"/></w:pPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"list\"><w:name w:val=\"List Paragraph\"/><w:basedOn w:val=\"a\"/>"
        "<w:pPr><w:ind w:leftChars=\"200\" w:left=\"480\" w:hanging=\"200\"/></w:pPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"big\"><w:name w:val=\"Big\"/><w:basedOn w:val=\"list\"/>"
        "<w:rPr><w:sz w:val=\"32\"/></w:rPr></w:style>");
    fixture.numbering = QStringLiteral(
        "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/>"
        "<w:lvlText w:val=\"%1.\"/><w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr></w:lvl></w:abstractNum>"
        "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>");
    struct Case
    {
        const char* pPr;
        double left;
        double firstLine;
        double right;
    };
    // Worked values: 400 twips is 20 points; 150 characters in hundredths is 1.5 × 12 = 18 points;
    // "big" gives 2 × 16 = 32; the list level gives 720 / 20 = 36 left and 360 / 20 = 18 hanging;
    // the default style's right indent is 100 / 20 = 5 points.
    const Case cases[] = {
        { "", 0, 0, 5 }, // the default style's right indent
        { "<w:ind w:left=\"400\" w:firstLine=\"240\"/>", 20, 12, 5 },
        { "<w:ind w:leftChars=\"150\" w:left=\"400\"/>", 18, 0, 5 }, // one and a half characters of 12 points
        { "<w:ind w:leftChars=\"0\" w:left=\"400\"/>", 20, 0, 5 }, // no characters: the twips count
        { "<w:pStyle w:val=\"list\"/>", 24, -10, 5 },
        { "<w:pStyle w:val=\"big\"/>", 32, -10, 5 }, // two characters of its own 16 points
        { "<w:pStyle w:val=\"list\"/><w:ind w:firstLine=\"120\"/>", 24, 6, 5 },
        { "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>", 36, -18, 5 },
        { "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr><w:ind w:left=\"1000\"/>", 50, -18, 5 },
    };
    // One paragraph per case, in case order, so paragraph i + 1 belongs to cases[i].
    QString body;
    for (const Case& c : cases)
        body += QStringLiteral("<w:p><w:pPr>%1</w:pPr><w:r><w:t>x</w:t></w:r></w:p>").arg(QString::fromUtf8(c.pPr));
    fixture.body = body;
    WordDocument& doc = app.Documents().Open(fixture.write(m_root.filePath(QStringLiteral("indents.docx"))));
    WordParagraphs paragraphs = doc.Content().Paragraphs();
    ASSERT_EQ(paragraphs.Count(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.pPr);
        WordParagraphFormat format = paragraphs.Item(i + 1).Format();
        EXPECT_NEAR(format.LeftIndent(), c.left, 0.01);
        EXPECT_NEAR(format.FirstLineIndent(), c.firstLine, 0.01);
        EXPECT_NEAR(format.RightIndent(), c.right, 0.01);
        // The setters write points onto the paragraph's own properties; the getters must then give
        // those values back whatever the style held.
        format.LeftIndent(c.left + 10);
        format.FirstLineIndent(c.firstLine);
        EXPECT_NEAR(format.LeftIndent(), c.left + 10, 0.01);
        EXPECT_NEAR(format.FirstLineIndent(), c.firstLine, 0.01);
    }
    // Only a paragraph that would take characters from its style says that it takes none.
    const QString written = xml();
    // The three "list" and "big" paragraphs are the ones whose style gives characters, so only
    // they get w:leftChars="0"; no style gives hanging characters, so none gets
    // w:hangingChars="0".
    EXPECT_EQ(written.count(QStringLiteral("w:leftChars=\"0\"")), 3) << written.toStdString();
    EXPECT_EQ(written.count(QStringLiteral("w:hangingChars=\"0\"")), 0) << written.toStdString();
}

// Paragraphs count every paragraph a range touches, cell paragraphs among them; paragraphs in a row with the same
// frame properties are one frame, and deleting it leaves their text in the paragraphs, without the frame.
TEST_F(FormatTest, ParagraphsAndFramesOfARange)
{
    const QString frame
        = QStringLiteral("<w:framePr w:w=\"2835\" w:wrap=\"around\" w:vAnchor=\"text\" w:hAnchor=\"margin\"/>");
    const QString dropCap = QStringLiteral("<w:framePr w:dropCap=\"drop\" w:lines=\"2\" w:wrap=\"around\"/>");
    // The two box paragraphs share one frame property, the drop cap has its own, and the table
    // cell's paragraph is counted among the paragraphs.
    WordDocument& doc = open(QStringLiteral("<w:p><w:pPr>%1</w:pPr><w:r><w:t>box one</w:t></w:r></w:p>"
                                            "<w:p><w:pPr>%1</w:pPr><w:r><w:t>box two</w:t></w:r></w:p>"
                                            "<w:p><w:pPr>%2</w:pPr><w:r><w:t>D</w:t></w:r></w:p>"
                                            "<w:p><w:r><w:t>rop cap</w:t></w:r></w:p>"
                                            "<w:tbl><w:tblGrid><w:gridCol w:w=\"1000\"/></w:tblGrid><w:tr><w:tc>"
                                            "<w:p><w:r><w:t>cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>")
                                 .arg(frame, dropCap));
    WordRange content = doc.Content();
    WordParagraphs paragraphs = content.Paragraphs();
    // Six paragraphs: box one, box two, D, rop cap, cell, and the empty last one.
    ASSERT_EQ(paragraphs.Count(), 6);
    EXPECT_EQ(paragraphs.Item(2).Range().Text(), QStringLiteral("box two\r"));
    // Paragraph 4 is "rop cap", outside the table; paragraph 5 is the cell's paragraph.
    EXPECT_EQ(paragraphs.Item(4).Range().Information(wdWithInTable), 0);
    EXPECT_EQ(paragraphs.Item(5).Range().Information(wdWithInTable), 1);
    EXPECT_THROW(paragraphs.Item(7), WordError);

    // The two box paragraphs make one frame and the drop cap another, giving two.
    EXPECT_EQ(content.Frames().Count(), 2);
    EXPECT_EQ(paragraphs.Item(2).Range().Frames().Count(), 1);
    EXPECT_EQ(paragraphs.Item(4).Range().Frames().Count(), 0);
    // Deleting the first frame strips its frame property from both box paragraphs but keeps their
    // text, leaving only the drop cap's w:framePr.
    content.Frames().Item(1).Delete();
    EXPECT_EQ(content.Frames().Count(), 1);
    EXPECT_EQ(paragraphs.Item(3).Range().Frames().Count(), 1);
    EXPECT_EQ(content.Text().left(16), QStringLiteral("box one\rbox two\r"));
    EXPECT_EQ(xml().count(QStringLiteral("w:framePr")), 1);
}

// A column's width is the page's text width shared out among evenly spaced columns, or the narrowest column's own;
// in vertical text the lines run down the page, so the page's height counts.
TEST_F(FormatTest, TextColumnWidthAlongTheLines)
{
    WordDocument& doc = open(QStringLiteral("<w:p/>"));
    doc.PageSetup().PageWidth(600);
    doc.PageSetup().PageHeight(800);
    doc.PageSetup().LeftMargin(40);
    doc.PageSetup().RightMargin(60);
    doc.PageSetup().TopMargin(50);
    doc.PageSetup().BottomMargin(50);
    WordTextColumns columns = doc.PageSetup().TextColumns();
    // One column spans the text width: 600 − 40 − 60 = 500 points.
    EXPECT_NEAR(columns.Width(), 500, 0.01);
    columns.SetCount(2);
    // Two columns get a spacing of 21.25 points, and each is (500 − 21.25) / 2 wide.
    EXPECT_NEAR(columns.Spacing(), 21.25, 0.01);
    EXPECT_NEAR(columns.Width(), (500 - 21.25) / 2, 0.01);
    doc.Content().Orientation(1);
    EXPECT_EQ(doc.Content().Orientation(), 1);
    // In vertical text the lines run down the page, so the width comes from the height: 800 − 50 −
    // 50 = 700.
    EXPECT_NEAR(doc.PageSetup().TextColumns().Width(), (700 - 21.25) / 2, 0.01);
    // Edits the section properties at the story's end by hand into unequal columns of 6000 and
    // 4000 twips (300 and 200 points).
    WordSections::edit(doc, doc.model().storyEnd(), [](XmlElement& sectPr) {
        XmlElement* cols = sectPr.child(u"w:cols");
        cols->setAttribute(QStringLiteral("w:equalWidth"), QStringLiteral("0"));
        for (const char* width : { "6000", "4000" }) {
            XmlElement col(QStringLiteral("w:col"));
            col.setAttribute(QStringLiteral("w:w"), QString::fromLatin1(width));
            cols->children.push_back(col);
        }
    });
    // With columns of unequal width the narrowest one counts: 4000 / 20 = 200 points.
    EXPECT_NEAR(doc.PageSetup().TextColumns().Width(), 200, 0.01);
}
