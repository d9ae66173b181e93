/*
 * Checks how page setup, font and paragraph formatting calls turn into WordprocessingML, and how
 * they read back. Each test opens a small body through the fixture and calls setters on the
 * document's PageSetup, the selection's Font or ParagraphFormat, or a Range. It then searches the
 * written XML for the expected elements and attribute values. Page sizes, margins, line spacing
 * and indents go from points to twips, 20 per point, and font size and position go to half points,
 * 2 per point. Some tests save and reopen, or call the getters, to check that the values come
 * back.
 */
#include "platform/word/DocModel.h"
#include "platform/word/WordApplication.h"
#include "platform/word/WordError.h"
#include "platform/word/WordFormat.h"

#include "WordAppFixture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using FormatTest = WordAppFixture;

// Two runs, the first with theme font attributes. Setters over the whole story must reach both
// runs, and naming a font must drop the theme attributes.
const char* const kTwoRuns
    = "<w:p><w:r><w:rPr><w:rFonts w:asciiTheme=\"minorHAnsi\" w:eastAsiaTheme=\"minorEastAsia\"/>"
      "</w:rPr><w:t>abc</w:t></w:r><w:r><w:t>def</w:t></w:r></w:p>";

} // namespace

TEST_F(FormatTest, PaperSizesAreKeptInWholeTwips)
{
    struct Case
    {
        const char* paper;
        double longSide;
        double shortSide;
        int longTwips;
        int shortTwips;
    };
    // Sizes in points are stored as whole twips, 20 per point. For A4, 841.95 × 20 = 16839 and
    // 595.35 × 20 = 11907, and reopening gives 16839 / 20 = 841.95 again, so EXPECT_DOUBLE_EQ
    // holds exactly.
    const Case cases[] = {
        { "A4", 841.95, 595.35, 16839, 11907 },
        { "B4", 1031.95, 728.6, 20639, 14572 },
        { "A3", 1190.7, 841.95, 23814, 16839 },
        { "B5", 728.55, 515.95, 14571, 10319 },
    };
    for (const Case& c : cases) {
        // In portrait (0) the long side is the height. In landscape (1) it is the width, so the
        // expected w and h swap.
        for (int orientation : { 0, 1 }) {
            SCOPED_TRACE(std::string(c.paper) + (orientation ? " landscape" : " portrait"));
            WordDocument& doc = open(QStringLiteral("<w:p/>"));
            // Orientation is set before the sides. The swap that the next test shows for a later
            // orientation change therefore does not act on these values.
            doc.PageSetup().Orientation(orientation);
            if (orientation == 0) {
                doc.PageSetup().PageHeight(c.longSide);
                doc.PageSetup().PageWidth(c.shortSide);
            } else {
                doc.PageSetup().PageWidth(c.longSide);
                doc.PageSetup().PageHeight(c.shortSide);
            }
            // 42.5 pt is 850 twips, which the w:top check below expects.
            doc.PageSetup().TopMargin(42.5);
            const int w = orientation ? c.longTwips : c.shortTwips;
            const int h = orientation ? c.shortTwips : c.longTwips;
            const QString size = QStringLiteral("<w:pgSz w:w=\"%1\" w:h=\"%2\"").arg(w).arg(h);
            EXPECT_TRUE(xml().contains(size)) << xml().toStdString();
            // w:orient is written only for landscape.
            EXPECT_EQ(xml().contains(QStringLiteral("w:orient=\"landscape\"")), orientation == 1);
            EXPECT_TRUE(xml().contains(QStringLiteral("w:top=\"850\"")));
            // Saving and reopening reads the stored twips back into points.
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
    // The first paragraph carries its own sectPr, so the document has two sections: the one that
    // paragraph ends and the final one.
    WordDocument& doc = open(QStringLiteral("<w:p><w:r><w:t>a</w:t></w:r><w:pPr><w:sectPr/></w:pPr></w:p><w:p/>"));
    doc.PageSetup().PageWidth(595.35);
    doc.PageSetup().PageHeight(841.95);
    // Turning to landscape swaps the sides already set: 595.35 × 841.95 becomes 841.95 × 595.35.
    doc.PageSetup().Orientation(1);
    EXPECT_DOUBLE_EQ(doc.PageSetup().PageWidth(), 841.95);
    EXPECT_DOUBLE_EQ(doc.PageSetup().PageHeight(), 595.35);
    // Content().Orientation sets the text direction in every section. 1 writes tbRl into both
    // section properties, and 0 removes the element altogether.
    doc.Content().Orientation(1);
    EXPECT_EQ(xml().count(QStringLiteral("<w:textDirection w:val=\"tbRl\"/>")), 2);
    doc.Content().Orientation(0);
    EXPECT_FALSE(xml().contains(QStringLiteral("w:textDirection")));
    // Values other than 0 and 1 are refused with WordError.
    EXPECT_THROW(doc.PageSetup().Orientation(2), WordError);
}

TEST_F(FormatTest, FontSettersWriteRunProperties)
{
    struct Case
    {
        const char* name;
        // WordFont is passed by value, and the XML check shows that its setters still change the
        // selection's runs.
        std::function<void(WordFont)> set;
        const char* expected;
    };
    // A name fills all four font slots. Bold and italic also write their complex-script twin, and
    // false writes w:val="0" rather than dropping the element. Size and position are in half
    // points (12 → 24, 10.5 → 21, 3 → 6). Each colour index maps to a fixed hex value or to auto.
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
        // Each case starts from a fresh copy of both runs and selects the whole story.
        open(QString::fromUtf8(kTwoRuns));
        sel().WholeStory();
        c.set(sel().Font());
        const QString written = xml();
        EXPECT_TRUE(written.contains(QString::fromUtf8(c.expected))) << written.toStdString();
        app.ActiveDocument().Close();
    }
    open(QString::fromUtf8(kTwoRuns));
    sel().WholeStory();
    // Colour index 17 and underline 5 are refused with WordError.
    EXPECT_THROW(sel().Font().ColorIndex(17), WordError);
    EXPECT_THROW(sel().Font().Underline(5), WordError);
    // Naming a font over the theme-font run must remove its asciiTheme and eastAsiaTheme
    // attributes.
    sel().Font().Name(QStringLiteral("標楷體"));
    EXPECT_FALSE(xml().contains(QStringLiteral("Theme"))) << "theme font attributes must go";
}

TEST_F(FormatTest, FontOnASpanSplitsRunsAtItsEnds)
{
    open(QString::fromUtf8("<w:p><w:r><w:t>abcdef</w:t></w:r></w:p>"));
    // MoveRight(1, 2) moves two characters, collapsed, to 2. MoveRight(1, 2, 1) then extends by
    // two more, selecting "cd".
    sel().MoveRight(1, 2);
    sel().MoveRight(1, 2, 1);
    // Bolding the span splits the one run into "ab", a bold "cd" and "ef", and the outer pieces
    // get no w:b.
    sel().Font().Bold(true);
    EXPECT_TRUE(xml().contains(QStringLiteral("<w:t>ab</w:t></w:r><w:r><w:rPr><w:b/><w:bCs/></w:rPr><w:t>cd</w:t>")))
        << xml().toStdString();
    EXPECT_TRUE(xml().contains(QStringLiteral("<w:t>ef</w:t>")));
}

TEST_F(FormatTest, FontOnACollapsedSelectionChangesOnlyWhatIsTypedNext)
{
    open(QString::fromUtf8("<w:p><w:r><w:rPr><w:color w:val=\"FF0000\"/></w:rPr><w:t>ab</w:t></w:r></w:p>"));
    // EndKey(6) collapses the selection to the end of the text, after "b".
    sel().EndKey(6);
    // A size on a collapsed selection is only held for the next typed text. No run changes yet, so
    // no w:sz is written.
    sel().Font().Size(18);
    EXPECT_FALSE(xml().contains(QStringLiteral("w:sz")));
    sel().TypeText(QStringLiteral("X"));
    // The typed text keeps the format of the character before it, plus the pending size.
    EXPECT_TRUE(xml().contains(
        QStringLiteral("<w:color w:val=\"FF0000\"/><w:sz w:val=\"36\"/><w:szCs w:val=\"36\"/></w:rPr><w:t>X</w:t>")))
        << xml().toStdString();
    // This pending bold is dropped by the MoveLeft that follows, so "Y" is typed without w:b.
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
        // Each setter gets a ParagraphFormat handle for the selection and must write into every
        // paragraph the selection holds.
        std::function<void(WordParagraphFormat)> set;
        const char* expected;
    };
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
                p.LeftIndent(28.35);
                p.FirstLineIndent(-28.35);
            },
            "<w:ind w:left=\"567\" w:hanging=\"567\"/>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three paragraphs, the last one empty. HomeKey(6) then EndKey(6, 1) extends the selection
        // from the story start to its end.
        open(QStringLiteral("<w:p><w:r><w:t>one</w:t></w:r></w:p><w:p><w:r><w:t>two</w:t></w:r></w:p><w:p/>"));
        sel().HomeKey(6);
        sel().EndKey(6, 1);
        c.set(sel().ParagraphFormat());
        // The selection ends at the start of the empty last paragraph, which keeps its format.
        EXPECT_EQ(xml().count(QString::fromUtf8(c.expected)), 2) << xml().toStdString();
        EXPECT_TRUE(xml().contains(QStringLiteral("<w:p/>"))) << xml().toStdString();
        app.ActiveDocument().Close();
    }
}

TEST_F(FormatTest, TextColumnsAndHorizontalInVertical)
{
    WordDocument& doc = open(QStringLiteral("<w:p><w:r><w:t>aˊb</w:t></w:r></w:p>"));
    // Two evenly spaced columns with a line between them are written as the w:num, w:equalWidth
    // and w:sep values checked below.
    sel().PageSetup().TextColumns().SetCount(2);
    sel().PageSetup().TextColumns().EvenlySpaced(true);
    sel().PageSetup().TextColumns().LineBetween(true);
    EXPECT_TRUE(xml().contains(QStringLiteral("w:num=\"2\"")));
    EXPECT_TRUE(xml().contains(QStringLiteral("w:equalWidth=\"1\"")));
    EXPECT_TRUE(xml().contains(QStringLiteral("w:sep=\"1\"")));
    // Count reads back the column count just set.
    EXPECT_EQ(sel().PageSetup().TextColumns().Count(), 2);

    // Range(1, 2) covers only the middle character "ˊ", so its run is split off. Only that run
    // gets w:eastAsianLayout with the vertical and compress flags, which the count of 1 confirms.
    doc.Range(1, 2).HorizontalInVertical(1);
    const QString written = xml();
    EXPECT_TRUE(written.contains(QStringLiteral("w:vert=\"1\" w:vertCompress=\"1\"/></w:rPr><w:t>ˊ</w:t>")))
        << written.toStdString();
    EXPECT_EQ(written.count(QStringLiteral("w:eastAsianLayout")), 1);
}

// The getters read what the setters wrote, on a collapsed selection and on a span (they keep the properties
// they read alive while they look inside them).
TEST_F(FormatTest, GettersReadBackFontAndParagraphSettings)
{
    // The first pass sets values on a collapsed selection at the story start, the second on the
    // first three characters. Each getter must return the value just set.
    open(QStringLiteral("<w:p><w:r><w:t>abcdef</w:t></w:r></w:p>"));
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
        // Indents are compared within 0.05 point. 70.85 pt is written as 1417 twips.
        EXPECT_NEAR(sel().ParagraphFormat().LeftIndent(), 70.85, 0.05);
        EXPECT_NEAR(sel().ParagraphFormat().FirstLineIndent(), -70.85, 0.05);
    }
}
