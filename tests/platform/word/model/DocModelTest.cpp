/*
 * Tests for a model that reads a document body into a flat story of atoms, shows it as text, edits
 * it and writes it back. In the text form, a paragraph mark is "\r", a cell or row end is "\r\a",
 * a line break is U+000B, an embedded object or picture is U+0001, and field begin and end show as
 * U+0013 and U+0015. The tests read XML or package bytes through load(), check text, tables,
 * bookmarks and sections, and then edit with erase, insert or splice. Afterwards they check that
 * ranges, bookmarks and the XML that is written back follow those edits.
 */
#include "platform/opc/OpcPackage.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/DocxReader.h"
#include "platform/word/model/DocxWriter.h"

#include "platform/word/DocxFixture.h"
#include "support/QtPrinters.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// Gives the text of the whole story, from 0 to size(). With codes set, every field shows its
// instruction between U+0013 and U+0015 instead of its result.
QString text(const DocModel& model, bool codes = false) { return model.text(0, model.size(), codes).text; }

// Paragraph text, field, simple field, a table with a two-paragraph cell, an empty final paragraph.
const char* const kRichBody
    = "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t>ab</w:t></w:r>"
      "<w:proofErr w:type=\"spellStart\"/><w:hyperlink r:id=\"rId9\"><w:r><w:t>c</w:t></w:r></w:hyperlink>"
      "<w:r><w:tab/><w:t>d</w:t><w:br/><w:lastRenderedPageBreak/></w:r></w:p>"
      "<w:p><w:bookmarkStart w:id=\"7\" w:name=\"F\"/><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
      "<w:r><w:instrText xml:space=\"preserve\"> EQ x </w:instrText></w:r><w:r><w:fldChar "
      "w:fldCharType=\"separate\"/></w:r>"
      "<w:r><w:t>1</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:bookmarkEnd w:id=\"7\"/></w:p>"
      "<w:p><w:fldSimple w:instr=\" PAGE \"><w:r><w:t>3</w:t></w:r></w:fldSimple></w:p>"
      "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"100\"/><w:gridCol "
      "w:w=\"100\"/></w:tblGrid>"
      "<w:tr><w:trPr><w:trHeight w:val=\"300\"/></w:trPr><w:tc><w:tcPr><w:tcW w:w=\"100\" w:type=\"dxa\"/></w:tcPr>"
      "<w:p><w:r><w:t>x</w:t></w:r></w:p></w:tc>"
      "<w:tc><w:p/><w:p><w:r><w:t>y</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
      "<w:p/><w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>";

} // namespace

// Atoms of kRichBody are numbered as follows. Paragraph one fills 0 to 6, with the tab at 3, the
// break at 5 and the mark at 6; the hyperlink keeps its "c", and proofErr and
// lastRenderedPageBreak add nothing. Paragraph two is begin 7, " EQ x " at 8 to 13, separator 14,
// "1" at 15, end 16 and mark 17. The simple field takes 18 to 27, with its mark at 28.
TEST(DocModel, ReadsTheStoryInWordsTextForm)
{
    const auto model = load(QString::fromUtf8(kRichBody));
    ASSERT_TRUE(model);
    // Without codes a field shows only its result, so "1" and "3" stand alone. Each cell end and
    // the row end take one atom but two characters.
    EXPECT_EQ(text(*model), QStringLiteral("abc\td\u000B\r1\r3\rx\r\a\ry\r\a\r\a\r"));
    EXPECT_EQ(
        text(*model, true), QStringLiteral("abc\td\u000B\r\u0013 EQ x \u0015\r\u0013 PAGE \u0015\rx\r\a\ry\r\a\r\a\r"));

    const std::vector<TableLayout> tables = model->tables();
    ASSERT_EQ(tables.size(), 1u);
    ASSERT_EQ(tables[0].rows.size(), 1u);
    EXPECT_EQ(tables[0].rows[0].cellEnds.size(), 2u);
    // The table's first atom follows the mark at 28. It holds x 29, cell end 30, an empty
    // paragraph mark 31, y 32, cell end 33, row end 34, and then the final mark 35.
    EXPECT_EQ(tables[0].start, 29);
    EXPECT_TRUE(model->inTable(31)); // the empty first paragraph of the second cell
    EXPECT_FALSE(model->inTable(28)); // the mark before the table

    // The body names the bookmark "F", so the lower-case lookup only succeeds if names are
    // compared case-folded.
    const auto bookmark = model->bookmark(QStringLiteral("f"));
    ASSERT_TRUE(bookmark);
    // bookmarkStart comes just before the field begin at 7. bookmarkEnd comes after the field end,
    // so the end lands on the paragraph mark at 17.
    EXPECT_EQ(bookmark->start, 7);
    EXPECT_EQ(bookmark->end, 17);
    // The body-level sectPr is carried by the story's final paragraph mark.
    EXPECT_EQ(
        model->atom(model->storyEnd()).mark->sectPr->child(u"w:pgSz")->attribute(u"w:w"), QStringLiteral("11906"));
}

TEST(DocModel, WritesWhatItReadsAndReadsWhatItWrites)
{
    DocxFixture fixture;
    fixture.body = QString::fromUtf8(kRichBody);
    // The same body is read this time from whole package bytes rather than from a bare body
    // string.
    const auto model = load(fixture.bytes());
    ASSERT_TRUE(model);
    const QString xml = writtenXml(*model);
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:pPr><w:jc w:val=\"center\"/></w:pPr>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:r><w:rPr><w:b/></w:rPr><w:t>ab</w:t></w:r>")));
    // Hyperlink, proofErr and lastRenderedPageBreak are not kept as atoms, so writing leaves them
    // out. The simple field comes back as a complex field whose code sits in instrText.
    EXPECT_FALSE(xml.contains(QStringLiteral("hyperlink")));
    EXPECT_FALSE(xml.contains(QStringLiteral("proofErr")));
    EXPECT_FALSE(xml.contains(QStringLiteral("lastRenderedPageBreak")));
    EXPECT_FALSE(xml.contains(QStringLiteral("fldSimple")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:instrText xml:space=\"preserve\"> PAGE </w:instrText>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:trPr><w:trHeight w:val=\"300\"/></w:trPr>")));
    // The final empty paragraph and the section properties must close the body, in that order.
    EXPECT_TRUE(xml.endsWith(
        QStringLiteral("<w:p/><w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:body></w:document>")))
        << xml.right(200).toStdString();

    DocModel& m = *model;
    // updatePackage puts the written parts into the model's own package. Its bytes are then read
    // again as a new model.
    DocxWriter::updatePackage(m);
    const auto back = load(m.package().toBytes());
    ASSERT_TRUE(back);
    EXPECT_EQ(text(*back), text(*model));
    EXPECT_EQ(text(*back, true), text(*model, true));
    EXPECT_EQ(back->tables().size(), 1u);
    ASSERT_TRUE(back->bookmark(QStringLiteral("F")));
    // After a write and a second read, the bookmark's end is still the mark at 17.
    EXPECT_EQ(back->bookmark(QStringLiteral("F"))->end, 17);
    // A second round gives the same XML.
    EXPECT_EQ(writtenXml(*back), xml);
}

// Checks that opening and saving rewrites only the document, styles and numbering parts, while
// every other part keeps its bytes and content type.
TEST(DocModel, OpenAndSaveKeepsEveryOtherPart)
{
    DocxFixture fixture;
    // pictureRun gives a bare run, so the replacements wrap it in a paragraph of its own. The math
    // paragraph follows it.
    fixture.body = QStringLiteral("<w:p><w:r><w:t>a</w:t></w:r></w:p>")
        + DocxFixture::pictureRun(QStringLiteral("rIdP"), 3)
              .replace(QStringLiteral("<w:r>"), QStringLiteral("<w:p><w:r>"))
              .replace(QStringLiteral("</w:r>"), QStringLiteral("</w:r></w:p>"))
        + QStringLiteral("<w:p><m:oMath "
                         "xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\"><m:r><m:t>x</m:t></"
                         "m:r></m:oMath></w:p>");
    fixture.styles
        = QStringLiteral("<w:style w:type=\"paragraph\" w:styleId=\"a\"><w:name w:val=\"Normal\"/></w:style>");
    fixture.numbering = QStringLiteral(
        "<w:abstractNum w:abstractNumId=\"0\"/><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>");
    fixture.themeEastAsia = QStringLiteral("新細明體");
    // The image part is added under the relationship id that the picture run embeds.
    fixture.images.push_back(
        { QStringLiteral("rIdP"), QStringLiteral("word/media/image1.png"), DocxFixture::tinyPng() });
    const QByteArray original = fixture.bytes();
    const auto model = load(original);
    ASSERT_TRUE(model);
    // Touch styles and numbering as an edit would, so they are written back too.
    model->styles();
    model->numbering();
    DocxWriter::updatePackage(*model);

    // The untouched original is opened as a package, so each part can be compared with its state
    // before the save.
    const auto before = OpcPackage::fromBytes(original, QStringLiteral("a"));
    const OpcPackage& after = model->package();
    EXPECT_EQ(after.partNames(), before->partNames());
    for (const QString& part : before->partNames()) {
        SCOPED_TRACE(part.toStdString());
        // These three parts are rewritten by the writer, so their bytes may differ and are not
        // compared.
        if (part == QLatin1String("word/document.xml") || part.endsWith(QLatin1String("styles.xml"))
            || part.endsWith(QLatin1String("numbering.xml")))
            continue;
        EXPECT_EQ(after.part(part), before->part(part));
        EXPECT_EQ(after.contentType(part), before->contentType(part));
    }
    const auto back = load(after.toBytes());
    ASSERT_TRUE(back);
    // The picture and the math zone are each read as a single atom that shows as U+0001. Both
    // survive the round trip.
    EXPECT_EQ(text(*back), QStringLiteral("a\r\u0001\r\u0001\r"));
    EXPECT_TRUE(writtenXml(*back).contains(QStringLiteral("<m:t>x</m:t>")));
    EXPECT_TRUE(writtenXml(*back).contains(QStringLiteral("r:embed=\"rIdP\"")));
    // The relationship target stays relative to the document part: it is "media/image1.png", not
    // "word/media/image1.png".
    EXPECT_EQ(back->relationships().find(QStringLiteral("rIdP"))->target, QStringLiteral("media/image1.png"));
    EXPECT_TRUE(after.part(QStringLiteral("word/styles.xml")).contains("Normal"));
}

TEST(DocModel, EraseMergesParagraphsByTheFirstOneWithText)
{
    // The two paragraphs are "<first>" centred and "cd" right-aligned. With "ab" as the first, "a"
    // is 0, "b" is 1, the mark is 2, "c" is 3, "d" is 4 and the final mark is 5.
    struct Case
    {
        const char* what;
        const char* first; // text of the first paragraph
        int from, to; // span to delete
        const char* text; // story text after
        const char* jc; // alignment of the merged paragraph
    };
    // The merged paragraph keeps the first paragraph's alignment only if some of its text is left.
    // Erasing 1 to 4 leaves "a", so it stays centred. Erasing 0 to 3 empties it, so it takes right
    // from "cd". An end beyond size() still spares the final mark.
    const Case cases[] = {
        { "backspace at the second paragraph", "ab", 2, 3, "abcd\r", "center" },
        { "empty first paragraph takes the second's", "", 0, 1, "cd\r", "right" },
        { "first paragraph emptied by the deletion", "ab", 0, 3, "cd\r", "right" },
        { "text of the first left", "ab", 1, 4, "ad\r", "center" },
        { "the final mark stays", "ab", 0, 100, "\r", "right" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto model = load(QStringLiteral("<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t>%1</w:t></w:r></w:p>"
                                         "<w:p><w:pPr><w:jc w:val=\"right\"/></w:pPr><w:r><w:t>cd</w:t></w:r></w:p>")
                              .arg(QString::fromUtf8(c.first)));
        model->erase(c.from, c.to);
        EXPECT_EQ(text(*model), QString::fromUtf8(c.text));
        // paragraphEnd(0) finds the mark of the paragraph that now holds position 0. This is the
        // merged paragraph whose alignment is checked.
        EXPECT_EQ(
            model->atom(model->paragraphEnd(0)).mark->pPr.child(u"w:jc")->attribute(u"w:val"), QString::fromUtf8(c.jc));
    }
}

TEST(DocModel, EraseKeepsTableStructureAndDropsBookmarksInside)
{
    // Numbered, the story is a 0, mark 1, x 2, y 3, cell end 4, z 5, cell end 6, row end 7, b 8, c
    // 9 and mark 10. The bookmark "In" holds z, and "Across" holds "bc" up to the mark.
    auto model = load(
        QStringLiteral("<w:p><w:r><w:t>a</w:t></w:r></w:p><w:tbl><w:tblPr/><w:tblGrid/><w:tr><w:tc><w:p><w:r><w:t>xy</"
                       "w:t></w:r></w:p></w:tc>"
                       "<w:tc><w:p><w:bookmarkStart w:id=\"1\" w:name=\"In\"/><w:r><w:t>z</w:t></w:r><w:bookmarkEnd "
                       "w:id=\"1\"/></w:p></w:tc></w:tr></w:tbl>"
                       "<w:p><w:bookmarkStart w:id=\"2\" w:name=\"Across\"/><w:r><w:t>bc</w:t></w:r><w:bookmarkEnd "
                       "w:id=\"2\"/></w:p>"));
    // a ¶ x y ⌂ z ⌂ ⌂(row) b c ¶
    model->erase(0, 9);
    // Erasing 0 to 9 removes only characters. The mark before the table, both cell ends and the
    // row end remain, so the table keeps its shape and "c" moves to 4.
    EXPECT_EQ(text(*model), QStringLiteral("\r\r\a\r\a\r\ac\r"));
    // A bookmark whose whole span was erased is dropped. "Across" loses "b" and so shrinks to c at
    // 4 and the mark at 5.
    EXPECT_FALSE(model->bookmark(QStringLiteral("In")));
    ASSERT_TRUE(model->bookmark(QStringLiteral("Across")));
    EXPECT_EQ(model->bookmark(QStringLiteral("Across"))->start, 4);
    EXPECT_EQ(model->bookmark(QStringLiteral("Across"))->end, 5);
    EXPECT_EQ(model->tables().size(), 1u);
}

TEST(DocModel, RangesFollowInsertionsAtTheirEdges)
{
    // Every case uses the range 2 to 4, or the collapsed point 2, in "abcdef" and inserts one
    // atom. An insertion at the start pushes the start along. One at the end leaves the end alone.
    // One at a collapsed point moves the whole point.
    struct Case
    {
        const char* what;
        int start, end; // range before
        int at; // one atom inserted here
        int newStart, newEnd;
    };
    const Case cases[] = {
        { "before the range", 2, 4, 1, 3, 5 },
        { "at the start: the range moves", 2, 4, 2, 3, 5 },
        { "inside", 2, 4, 3, 2, 5 },
        { "at the end: the end stays", 2, 4, 4, 2, 4 },
        { "after", 2, 4, 5, 2, 4 },
        { "collapsed at the point moves", 2, 2, 2, 3, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto model = load(QStringLiteral("<w:p><w:r><w:t>abcdef</w:t></w:r></w:p>"));
        // track() returns a handle whose start and end the model updates on each later edit.
        const auto range = model->track(c.start, c.end);
        model->insert(c.at, { Atom::character(u'X', DocModel::emptyRunProps()) });
        EXPECT_EQ(range->start, c.newStart);
        EXPECT_EQ(range->end, c.newEnd);
    }
}

// Many edits in one pass: "abcdef" with b replaced by XY, Z inserted before e and f taken out. Ranges follow each edit
// as they would follow it alone: one that held what a replacement took holds what it put, and an insertion moves them
// as insert() does.
TEST(DocModel, SplicedRangesFollowEachEdit)
{
    // Splice positions are given in coordinates from before the edit: b is replaced at 1 to 2, Z
    // goes in at 4 and f is deleted at 5 to 6. The atoms a0 b1 c2 d3 e4 f5 and mark 6 become
    // aXYcdZe followed by the mark.
    struct Case
    {
        const char* what;
        int start, end; // range before
        int newStart, newEnd;
    };
    // Trace for 2 to 4: "c" and "d" shift by one for the extra character in XY. The end sits at
    // the insertion point, so it stays before Z, which gives 3 to 5. A start at 4 goes past Z, so
    // 4 to 5 becomes 6 to 7.
    const Case cases[] = {
        { "collapsed before every edit", 0, 0, 0, 0 },
        { "the replaced character", 1, 2, 1, 3 },
        { "ending at the replacement's start", 0, 1, 0, 1 },
        { "starting at the replacement's end", 2, 3, 3, 4 },
        { "collapsed at the replacement's start", 1, 1, 1, 1 },
        { "ending at the insertion", 2, 4, 3, 5 },
        { "starting at the insertion", 4, 5, 6, 7 },
        { "collapsed at the insertion", 4, 4, 6, 6 },
        { "the deleted character", 5, 6, 7, 7 },
        { "after every edit", 6, 7, 7, 8 },
        { "across them all", 0, 7, 0, 8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto model = load(QStringLiteral("<w:p><w:r><w:t>abcdef</w:t></w:r></w:p>"));
        const auto range = model->track(c.start, c.end);
        // edits() is a counter that the splice must raise. The test then checks that it is greater
        // than the value taken before.
        const quint64 edits = model->edits();
        const PropsPtr rp = DocModel::emptyRunProps();
        std::vector<DocModel::Splice> splices;
        splices.push_back({ 1, 2, { Atom::character(u'X', rp), Atom::character(u'Y', rp) } });
        splices.push_back({ 4, 4, { Atom::character(u'Z', rp) } });
        splices.push_back({ 5, 6, {} });
        model->splice(std::move(splices));
        EXPECT_EQ(text(*model), QStringLiteral("aXYcdZe\r"));
        EXPECT_EQ(range->start, c.newStart);
        EXPECT_EQ(range->end, c.newEnd);
        EXPECT_GT(model->edits(), edits);
    }
}

TEST(DocModel, ParagraphAndSectionQueries)
{
    auto model = load(QStringLiteral(
        "<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"1\"/></w:sectPr></w:pPr><w:r><w:t>ab</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>c</w:t><w:br/><w:t>d</w:t></w:r></w:p><w:p/><w:sectPr><w:pgSz w:w=\"2\"/></w:sectPr>"));
    // a b ¶(2, section) c ↵ d ¶(6) ¶(7 final)
    struct Case
    {
        const char* what;
        int from, to;
        // paragraphMarks lists the marks of the paragraphs that the span touches. sectionMarks
        // lists the marks that end their sections: 2, which has a sectPr in its pPr, and 7, which
        // carries the body's.
        std::vector<int> paragraphs, sections;
    };
    // An end that falls exactly at a paragraph's start leaves that paragraph out, so 1 to 3 gives
    // only 2, while 1 to 4 reaches "c". A collapsed span counts the paragraph that holds it.
    // Bounds given in reverse order give the same result as the forward span.
    const Case cases[] = {
        { "the whole story", 0, 8, { 2, 6, 7 }, { 2, 7 } },
        { "up to the empty last paragraph's start", 0, 7, { 2, 6 }, { 2, 7 } },
        { "ending before a paragraph mark", 0, 2, { 2 }, { 2 } },
        { "ending after the mark, at the next paragraph's start", 1, 3, { 2 }, { 2 } },
        { "ending one past a paragraph's start", 1, 4, { 2, 6 }, { 2, 7 } },
        { "the mark alone", 2, 3, { 2 }, { 2 } },
        { "given end first", 3, 1, { 2 }, { 2 } },
        { "collapsed at a paragraph's start", 3, 3, { 6 }, { 7 } },
        { "collapsed at the story's start", 0, 0, { 2 }, { 2 } },
        { "collapsed at the final mark", 7, 7, { 7 }, { 7 } },
        { "inside the second section", 4, 7, { 6 }, { 7 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(model->paragraphMarks(c.from, c.to), c.paragraphs);
        EXPECT_EQ(model->sectionMarks(c.from, c.to), c.sections);
    }
    // Position 5 is "d" after the line break. The break does not end the paragraph, so the
    // paragraph starts at "c", position 3.
    EXPECT_EQ(model->paragraphStart(5), 3);
}

// The tables a span overlaps are those of the whole story that it reaches into, found without reading the rest.
TEST(DocModel, TablesOfASpan)
{
    // The template is a one-cell, one-row table whose cell text fills %1.
    const QString table = QStringLiteral("<w:tbl><w:tblGrid><w:gridCol w:w=\"1000\"/></w:tblGrid><w:tr><w:tc><w:p><w:r>"
                                         "<w:t>%1</w:t></w:r></w:p></w:tc></w:tr></w:tbl>");
    auto model = load(QStringLiteral("<w:p/>") + table.arg(QStringLiteral("ab")) + QStringLiteral("<w:p/>")
        + table.arg(QStringLiteral("cd")) + QStringLiteral("<w:p/>"));
    // ¶(0) a b cell(3) row(4) ¶(5) c d cell(8) row(9) ¶(10)
    const std::vector<TableLayout> all = model->tables();
    ASSERT_EQ(all.size(), 2u);
    struct Case
    {
        const char* what;
        int from, to;
        std::vector<int> starts;
    };
    // Trace for 9 to 10: it touches only the second table's row end, so only the table at 6 is
    // returned. For 5 to 6, the span covers only the mark at 5 between the tables, so none is
    // returned.
    const Case cases[] = {
        { "the whole story", 0, 11, { 1, 6 } },
        { "collapsed in a cell", 2, 2, { 1 } },
        { "from inside one table into the next", 2, 7, { 1, 6 } },
        { "the paragraph between them", 5, 6, {} },
        { "collapsed after the first", 5, 5, {} },
        { "the last row end", 9, 10, { 6 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> starts;
        for (const TableLayout& t : model->tables(c.from, c.to)) {
            starts.push_back(t.start);
            // A table found for a span must match the layout from the whole story exactly, in its
            // end and in its rows. A match means it was not cut short at the span's edges.
            const auto whole
                = std::find_if(all.begin(), all.end(), [&t](const TableLayout& w) { return w.start == t.start; });
            ASSERT_NE(whole, all.end());
            EXPECT_EQ(t.end, whole->end);
            EXPECT_EQ(t.rows.size(), whole->rows.size());
        }
        EXPECT_EQ(starts, c.starts);
    }
}

TEST(DocModel, KeepsANestedTableAsOneBlock)
{
    // The inner table sits before the outer cell's own paragraph.
    const char* nested
        = "<w:tbl><w:tblPr/><w:tblGrid/><w:tr><w:tc><w:p><w:r><w:t>n</w:t></w:r></w:p></w:tc></w:tr></w:tbl>";
    auto model = load(
        QStringLiteral("<w:tbl><w:tblPr/><w:tblGrid/><w:tr><w:tc>%1<w:p><w:r><w:t>x</w:t></w:r></w:p></w:tc></w:tr>"
                       "</w:tbl><w:p/>")
            .arg(QString::fromUtf8(nested)));
    // block, x, cell end, row end, final mark
    EXPECT_EQ(text(*model), QStringLiteral("\rx\r\a\r\a\r"));
    // The whole nested table becomes the single atom at 0, which shows as "\r". The outer cell's
    // x, cell end and row end follow it.
    EXPECT_EQ(model->atom(0).kind, AtomKind::Block);
    EXPECT_TRUE(model->inTable(0));
    // The nested table is written back unchanged, in its place before the cell's paragraph.
    EXPECT_TRUE(
        writtenXml(*model).contains(QStringLiteral("<w:tc>") + QString::fromUtf8(nested) + QStringLiteral("<w:p>")));
}

TEST(DocModel, AnEmbeddedObjectShowsItsEmbedCodeWhileCodesShow)
{
    auto model = load(QStringLiteral(
        "<w:p><w:r><w:t>a</w:t></w:r><w:r><w:object><o:OLEObject xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
        "ProgID=\"Equation.3\"/></w:object></w:r></w:p>"));
    // The object's field code is built from its ProgID.
    const QString embed = QStringLiteral("a\u0013 EMBED Equation.3 \u0015\r");
    EXPECT_EQ(text(*model), QStringLiteral("a\u0001\r"));
    EXPECT_EQ(text(*model, true), embed);
    // The object atom at 1 carries its own field record. Turning on that record's showCodes flag
    // makes the plain text show the code as well.
    ASSERT_TRUE(model->atom(1).field);
    model->atom(1).field->showCodes = true; // the object's own EMBED field, as Fields.ToggleShowCodes sets it
    EXPECT_EQ(text(*model), embed);
    // Deleting the object deletes only the object.
    model->erase(1, 2);
    EXPECT_EQ(text(*model), QStringLiteral("a\r"));
}

TEST(DocModel, BookmarksAreFoundByTheirCaseFoldedName)
{
    auto model = load(QStringLiteral("<w:p><w:r><w:t>abcdef</w:t></w:r></w:p>"));
    // Q1 first holds 0 to 2. The later "q1" folds to the same name, so it replaces Q1 with 1 to 2
    // instead of adding a fourth bookmark.
    model->addBookmark(QStringLiteral("Q1"), 0, 2);
    model->addBookmark(QStringLiteral("題Ä"), 2, 3);
    model->addBookmark(QStringLiteral("R1"), 3, 4);
    model->addBookmark(QStringLiteral("q1"), 1, 2); // the same bookmark, replaced
    ASSERT_TRUE(model->bookmark(QStringLiteral("Q1")));
    EXPECT_EQ(model->bookmark(QStringLiteral("Q1"))->start, 1);
    EXPECT_EQ(model->bookmarks().size(), 3u);
    EXPECT_TRUE(model->bookmark(QStringLiteral("題ä")));
    // Removal also goes by the folded name, so the lower-case form removes the bookmark that was
    // added with the upper-case letter.
    model->removeBookmark(QStringLiteral("題ä"));
    EXPECT_FALSE(model->bookmark(QStringLiteral("題Ä")));
    // Deleting what a bookmark holds removes it; the others are still found.
    model->erase(3, 4);
    EXPECT_FALSE(model->bookmark(QStringLiteral("R1")));
    ASSERT_TRUE(model->bookmark(QStringLiteral("q1")));
    EXPECT_EQ(model->bookmark(QStringLiteral("q1"))->end, 2);
}

// Styles based on each other in a loop (and a second definition of an id) make a styles part other office
// software cannot open; reading mends them, keeping every chain that ends.
TEST(DocModel, StylesBasedOnEachOtherInALoopAreMended)
{
    DocxFixture fixture;
    fixture.body = QStringLiteral("<w:p><w:r><w:t>x</w:t></w:r></w:p>");
    // Seven definitions cover six ids. "b" appears twice, "c", "d" and "e" are based on each other
    // in a ring, and "f" is based on itself.
    fixture.styles = QStringLiteral(
        "<w:style w:type=\"paragraph\" w:styleId=\"a\"><w:name w:val=\"Normal\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"b\"><w:basedOn w:val=\"a\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"c\"><w:basedOn w:val=\"d\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"d\"><w:basedOn w:val=\"e\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"e\"><w:basedOn w:val=\"c\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"f\"><w:basedOn w:val=\"f\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"b\"><w:basedOn w:val=\"b\"/></w:style>");
    auto model = load(fixture.bytes());
    std::map<QString, QString> basedOn;
    int count = 0;
    for (pugi::xml_node style : model->styles().document_element().children("w:style")) {
        ++count;
        basedOn[QString::fromUtf8(style.attribute("w:styleId").value())]
            = QString::fromUtf8(style.child("w:basedOn").attribute("w:val").value());
    }
    // Only the first "b", which is based on "a", is kept. That brings the seven definitions down
    // to six.
    EXPECT_EQ(count, 6);
    EXPECT_EQ(basedOn[QStringLiteral("b")], QStringLiteral("a"));
    EXPECT_EQ(basedOn[QStringLiteral("f")], QString());
    // The ring is broken at a single link: two of c, d and e keep their basedOn, and the test does
    // not fix which one loses it.
    const int inLoop = int(!basedOn[QStringLiteral("c")].isEmpty()) + int(!basedOn[QStringLiteral("d")].isEmpty())
        + int(!basedOn[QStringLiteral("e")].isEmpty());
    EXPECT_EQ(inLoop, 2);
}

// Whatever is typed, the saved part holds only characters XML allows.
TEST(DocModel, CharactersXmlDoesNotAllowAreNeverWritten)
{
    auto model = load(QStringLiteral("<w:p><w:r><w:t>a</w:t></w:r></w:p>"));
    std::vector<Atom> typed;
    // U+0001, U+FFFF and a lone high surrogate are all characters that XML 1.0 does not allow. "b"
    // is there to show that the allowed text around them is still written.
    for (char16_t c : { char16_t(0x01), char16_t(0xFFFF), char16_t(0xD800), char16_t(u'b') })
        typed.push_back(Atom::character(c, DocModel::emptyRunProps()));
    model->insert(1, typed);
    model->addBookmark(QStringLiteral("X\x02Y"), 0, 1);
    // Only the document part is produced here. It is read through to its end, so any character
    // that is not allowed would surface as a parse error.
    const QByteArray bytes = DocxWriter::documentXml(*model);
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd())
        reader.readNext();
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_TRUE(bytes.contains("b</w:t>")) << bytes.toStdString();
    // The U+0002 in the bookmark name is removed on write, so the name is saved as "XY".
    EXPECT_TRUE(bytes.contains("w:name=\"XY\"")) << bytes.toStdString();
}

namespace {

// Each of these pointers stands for one run holding a field character. fieldRuns tells them apart
// from text by their address.
const char* const kBegin = "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>";
const char* const kSeparate = "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>";
const char* const kEnd = "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";

// Builds run XML from a list of parts. The fldChar constants pass through as they are, a part that
// starts with a space becomes instrText with its spaces kept, and any other part becomes a w:t
// run.
QString fieldRuns(std::initializer_list<const char*> parts)
{
    QString xml;
    for (const char* part : parts) {
        // The comparison is by pointer, so an equal string at another address would be taken as
        // plain text.
        if (part == kBegin || part == kSeparate || part == kEnd)
            xml += QString::fromLatin1(part);
        else if (part[0] == ' ')
            xml += QStringLiteral("<w:r><w:instrText xml:space=\"preserve\">%1</w:instrText></w:r>")
                       .arg(QLatin1String(part));
        else
            xml += QStringLiteral("<w:r><w:t>%1</w:t></w:r>").arg(QString::fromUtf8(part));
    }
    return xml;
}

} // namespace

// Every field the reader gives is whole: a separator or end without its field is dropped, a field left open
// closes with its paragraph (or its simple field), so what follows it stays out of it; and the model says
// where it mended.
TEST(DocModel, ReadingBalancesEveryField)
{
    // The template is a one-row table whose two cells hold the paragraphs %1 and %2.
    const QString cell = QStringLiteral("<w:tbl><w:tblPr/><w:tblGrid><w:gridCol w:w=\"100\"/><w:gridCol w:w=\"100\"/>"
                                        "</w:tblGrid><w:tr><w:tc><w:p>%1</w:p></w:tc><w:tc><w:p>%2</w:p></w:tc></w:tr>"
                                        "</w:tbl>");
    struct Case
    {
        const char* what;
        QString body;
        QString shown; ///< the text while codes do not show
        QString codes; ///< the text while they show
    };
    // Trace for the third case: IF opens, and PAGE opens inside it in paragraph one. PAGE is
    // separated and ends in paragraph two, so the still-open IF closes at that paragraph's mark.
    // Without codes, "b" and "1" fall inside IF's code and are hidden.
    const Case cases[] = {
        { "an end and a separator without their field",
            QStringLiteral("<w:p>%1</w:p>").arg(fieldRuns({ kEnd, "a", kSeparate, "b" })), QStringLiteral("ab\r"),
            QStringLiteral("ab\r") },
        { "a field that never ends closes with its paragraph",
            QStringLiteral("<w:p>%1</w:p><w:p>%2</w:p>").arg(fieldRuns({ "a", kBegin, " QUOTE " }), fieldRuns({ "b" })),
            QStringLiteral("a\rb\r"), QStringLiteral("a\u0013 QUOTE \u0015\rb\r") },
        { "... or with the paragraph where a field inside it ends",
            QStringLiteral("<w:p>%1</w:p><w:p>%2</w:p><w:p>%3</w:p>")
                .arg(fieldRuns({ "a", kBegin, " IF ", kBegin, " PAGE " }), fieldRuns({ kSeparate, "1", kEnd, "b" }),
                    fieldRuns({ "c" })),
            QStringLiteral("a\rc\r"), QStringLiteral("a\u0013 IF \u0013 PAGE \r\u0015b\u0015\rc\r") },
        { "an outer field left open by its inner ones",
            QStringLiteral("<w:p>%1</w:p>")
                .arg(fieldRuns({ "a", kBegin, " IF ", kBegin, " PAGE ", kSeparate, "1", kEnd, "b" })),
            QStringLiteral("a\r"), QStringLiteral("a\u0013 IF \u0013 PAGE \u0015b\u0015\r") },
        { "a second separator and a type Word does not know",
            QStringLiteral("<w:p>%1<w:r><w:fldChar w:fldCharType=\"bogus\"/></w:r>%2</w:p>")
                .arg(fieldRuns({ "a", kBegin, " PAGE ", kSeparate, "1", kSeparate, "2", kEnd }), fieldRuns({ "b" })),
            QStringLiteral("a12b\r"), QStringLiteral("a\u0013 PAGE \u0015b\r") },
        { "a field opened in a cell closes there; its end in the next cell is dropped",
            cell.arg(fieldRuns({ "a", kBegin, " PAGE " }), fieldRuns({ "b", kEnd, "c" })) + QStringLiteral("<w:p/>"),
            QStringLiteral("a\r\abc\r\a\r\a\r"), QStringLiteral("a\u0013 PAGE \u0015\r\abc\r\a\r\a\r") },
        { "a field opened in a simple field closes with it",
            QStringLiteral("<w:p>%1<w:fldSimple w:instr=\" QUOTE x \">%2</w:fldSimple>%3</w:p>")
                .arg(fieldRuns({ "a" }), fieldRuns({ "r", kBegin, " PAGE " }), fieldRuns({ "b" })),
            QStringLiteral("arb\r"), QStringLiteral("a\u0013 QUOTE x \u0015b\r") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto model = load(c.body);
        ASSERT_TRUE(model);
        EXPECT_EQ(text(*model), c.shown);
        EXPECT_EQ(text(*model, true), c.codes);
        // Every case needs some mending, so repairedIn must report a repair somewhere in the
        // story.
        EXPECT_TRUE(model->repairedIn(0, model->size()));
        const QString xml = writtenXml(*model);
        // Whatever was read, the written XML has as many ends as begins and no more separators
        // than ends.
        EXPECT_EQ(
            xml.count(QStringLiteral("w:fldCharType=\"begin\"")), xml.count(QStringLiteral("w:fldCharType=\"end\"")));
        EXPECT_LE(xml.count(QStringLiteral("w:fldCharType=\"separate\"")),
            xml.count(QStringLiteral("w:fldCharType=\"end\"")));
    }
    // kRichBody has balanced fields, so reading it must record no repair. An end past size() is
    // accepted.
    EXPECT_FALSE(load(QString::fromUtf8(kRichBody))->repairedIn(0, 1000));
}

// The text of a span is what the story's text shows at its positions, whichever fields are open where it
// starts, nested, separated or not, showing their codes or not.
TEST(DocModel, TheTextOfASpanIsTheStorysTextAtItsPositions)
{
    // Paragraph one nests PAGE inside IF's code, and both are separated. Paragraph two nests an
    // unseparated PAGE inside QUOTE.
    const auto model
        = load(QStringLiteral("<w:p>%1</w:p><w:p>%2</w:p>")
                   .arg(fieldRuns({ "a", kBegin, " IF ", kBegin, " PAGE ", kSeparate, "1", kEnd, " = 1 ", kSeparate,
                            "yes", kEnd, "b" }),
                       fieldRuns({ kBegin, " QUOTE ", kBegin, " PAGE ", kEnd, kSeparate, "q", kEnd, "c" })));
    ASSERT_TRUE(model);
    // The inner field of the second paragraph shows its code on its own.
    std::vector<int> begins;
    // The scan starts at paragraph one's mark, so it finds QUOTE and PAGE from paragraph two only.
    for (int p = model->paragraphEnd(0); p < model->size(); ++p)
        if (model->atom(p).kind == AtomKind::FieldBegin)
            begins.push_back(p);
    ASSERT_EQ(begins.size(), 2u);
    // Only the inner PAGE shows its code, so the text differs from both the all-codes form and the
    // no-codes form.
    model->atom(begins[1]).field->showCodes = true;
    for (const bool codes : { false, true }) {
        // story.positions gives the atom each character comes from. The two characters of a cell
        // end share one position.
        const StoryText story = model->text(0, model->size(), codes);
        // Every span is tried, empty ones included. The expected text is the story's characters
        // whose positions fall in from to to, so it does not depend on fields that are open at
        // from.
        for (int from = 0; from <= model->size(); ++from) {
            for (int to = from; to <= model->size(); ++to) {
                QString expected;
                for (qsizetype i = 0; i < story.text.size(); ++i)
                    if (story.positions[size_t(i)] >= from && story.positions[size_t(i)] < to)
                        expected += story.text[i];
                ASSERT_EQ(model->text(from, to, codes).text, expected) << from << "-" << to << " codes " << codes;
            }
        }
    }
}
