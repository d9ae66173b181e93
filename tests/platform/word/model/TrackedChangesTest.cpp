/*
 * Checks that reading a Word body accepts every tracked change, and that writing the model back
 * leaves no change record. Small builders in the anonymous namespace assemble body XML from runs,
 * deleted runs and change elements that all carry one set of id, author and date attributes. Each
 * test walks a table of cases through load, a check of the story's text and writtenXml.
 * bookmarkTexts and fieldsBalance turn a loaded model and its written XML into values a case can
 * compare: the first as "name=text" pairs, the second as a yes or no on field nesting.
 */
#include "platform/opc/OpcPackage.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/DocxReader.h"

#include "platform/word/DocxFixture.h"
#include "support/QtPrinters.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// A plain text run; content inside a deletion uses the w:delText form that deleted() builds
// instead, so a case can mark which text must vanish.
QString run(const QString& text) { return QStringLiteral("<w:r><w:t>%1</w:t></w:r>").arg(text); }
QString deleted(const QString& text) { return QStringLiteral("<w:r><w:delText>%1</w:delText></w:r>").arg(text); }
// Attributes for every change element the builders make; they begin with a space so they can
// follow an element name directly.
const QString kInfo = QStringLiteral(" w:id=\"9\" w:author=\"老師\" w:date=\"2026-01-05T10:00:00Z\"");
QString tag(const char* name, const QString& content)
{
    // The element name fills %1 twice, for the start and end tags, so tag("ins", run(x)) gives
    // <w:ins w:id=...> around the run.
    return QStringLiteral("<w:%1%2>%3</w:%1>").arg(QLatin1String(name), kInfo, content);
}
// Paragraph properties whose run properties hold w:del, which marks the paragraph's own mark as
// deleted, so on reading that paragraph joins the next.
const QString kDeletedMark = QStringLiteral("<w:pPr><w:rPr><w:del%1/></w:rPr></w:pPr>").arg(kInfo);
// Declares the mc prefix; the alternate-content cases put it on their mc:AlternateContent element
// so the mc: names in the body have a namespace.
const QString kMc = QStringLiteral("xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"");

/// The text of each bookmark, "name=text", in the order of their starts.
QStringList bookmarkTexts(const DocModel& model)
{
    QStringList texts;
    // Reads each range with the same text call and flag the story is checked with, so a bookmark's
    // text compares on the same terms as the cases' text.
    for (const Bookmark& b : model.bookmarks())
        texts << b.name + QLatin1Char('=') + model.text(b.range->start, b.range->end, false).text;
    return texts;
}

/// Whether the fields of written WordprocessingML balance for a reader that takes the first alternative of
/// alternate content: no separator or end without its field, none left open.
bool fieldsBalance(const QString& xml)
{
    // A reader that takes the first alternative never sees a Fallback, so fallback content is cut
    // before counting; the lazy .*? stops each cut at the nearest closing tag, so two fallbacks
    // don't swallow the choice between them.
    const QString read = QString(xml).remove(QRegularExpression(QStringLiteral("<mc:Fallback>.*?</mc:Fallback>")));
    int open = 0;
    for (const QRegularExpressionMatch& m :
        QRegularExpression(QStringLiteral("w:fldCharType=\"(\\w+)\"")).globalMatch(read)) {
        // Only begin and end change the count; a separate mark matches the pattern but is passed
        // over. For begin, separate, end the count goes 1, 1, 0 and the XML balances; an end
        // coming first drives it to -1 and returns false at once.
        if (m.captured(1) == QLatin1String("begin"))
            ++open;
        else if (m.captured(1) == QLatin1String("end") && --open < 0)
            return false;
    }
    // A begin that is never closed leaves the count above zero: one begin alone gives 1, and so
    // false.
    return open == 0;
}

// One reading case: what labels the case in failure traces, body is the document body handed to
// load, and text and bookmarks are what the loaded model must give back.
struct ChangeCase
{
    const char* what;
    QString body;
    QString text; ///< the story's text, codes hidden
    QStringList bookmarks; ///< "name=text"
};

} // namespace

// A document is read as it prints with every change accepted: deleted and moved-away content goes, inserted
// and moved-here content stays, a deleted paragraph mark joins its paragraph with the next (which keeps its
// properties), deleted rows and cells go, and bookmark starts and ends inside what goes keep their places.
// Nothing written afterwards is a change.
TEST(TrackedChanges, ADocumentIsReadWithEveryChangeAccepted)
{
    // The third paragraph of the join case carries these properties; the check after the loop
    // looks for them on the joined paragraph.
    const QString centred = QStringLiteral("<w:pPr><w:jc w:val=\"center\"/></w:pPr>");
    const std::vector<ChangeCase> cases = {
        { "an insertion and a deletion mid-paragraph",
            QStringLiteral("<w:p>") + run(QStringLiteral("甲")) + tag("ins", run(QStringLiteral("乙")))
                + tag("del", deleted(QStringLiteral("丙"))) + run(QStringLiteral("丁")) + QStringLiteral("</w:p>"),
            QStringLiteral("甲乙丁\r"), {} },
        { "a part that ends inside a deletion, as LibreOffice writes it",
            QStringLiteral("<w:p><w:bookmarkStart w:id=\"0\" w:name=\"Q1\"/>") + run(QStringLiteral("題目"))
                + tag("del", QStringLiteral("<w:bookmarkEnd w:id=\"0\"/>") + deleted(QStringLiteral("刪句")))
                + QStringLiteral("</w:p><w:p><w:bookmarkStart w:id=\"1\" w:name=\"A1\"/>")
                + tag("ins", run(QStringLiteral("答案"))) + QStringLiteral("<w:bookmarkEnd w:id=\"1\"/></w:p>"),
            QStringLiteral("題目\r答案\r"), { QStringLiteral("Q1=題目"), QStringLiteral("A1=答案") } },
        { "a bookmark that starts inside a deletion",
            QStringLiteral("<w:p>") + run(QStringLiteral("前"))
                + tag("del",
                    deleted(QStringLiteral("刪")) + QStringLiteral("<w:bookmarkStart w:id=\"0\" w:name=\"Q1\"/>"))
                + run(QStringLiteral("題")) + QStringLiteral("<w:bookmarkEnd w:id=\"0\"/></w:p>"),
            QStringLiteral("前題\r"), { QStringLiteral("Q1=題") } },
        { "a moved answer",
            QStringLiteral("<w:p><w:bookmarkStart w:id=\"0\" w:name=\"Q1\"/>") + run(QStringLiteral("題目"))
                + QStringLiteral("<w:moveFromRangeStart w:id=\"5\" w:name=\"move1\"/>")
                + tag("moveFrom", run(QStringLiteral("答案12")))
                + QStringLiteral("<w:moveFromRangeEnd w:id=\"5\"/><w:bookmarkEnd w:id=\"0\"/></w:p>"
                                 "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"A1\"/><w:moveToRangeStart w:id=\"6\" "
                                 "w:name=\"move1\"/>")
                + tag("moveTo", run(QStringLiteral("答案12")))
                + QStringLiteral("<w:moveToRangeEnd w:id=\"6\"/><w:bookmarkEnd w:id=\"1\"/></w:p>"),
            QStringLiteral("題目\r答案12\r"), { QStringLiteral("Q1=題目"), QStringLiteral("A1=答案12") } },
        { "deleted paragraph marks join their paragraphs with the next, which keeps its properties",
            QStringLiteral("<w:p>") + kDeletedMark + QStringLiteral("<w:bookmarkStart w:id=\"0\" w:name=\"Q1\"/>")
                + run(QStringLiteral("一")) + QStringLiteral("</w:p><w:p>") + kDeletedMark + run(QStringLiteral("二"))
                + QStringLiteral("</w:p><w:p>") + centred + run(QStringLiteral("三"))
                + QStringLiteral("<w:bookmarkEnd w:id=\"0\"/></w:p><w:p>") + run(QStringLiteral("四"))
                + QStringLiteral("</w:p>"),
            QStringLiteral("一二三\r四\r"), { QStringLiteral("Q1=一二三") } },
        { "a deleted paragraph mark before a bookmark that stands between paragraphs",
            QStringLiteral("<w:p>") + kDeletedMark + run(QStringLiteral("一"))
                + QStringLiteral("</w:p><w:bookmarkStart w:id=\"0\" w:name=\"Q1\"/><w:p>") + run(QStringLiteral("二"))
                + QStringLiteral("<w:bookmarkEnd w:id=\"0\"/></w:p>"),
            QStringLiteral("一二\r"), { QStringLiteral("Q1=二") } },
        { "a paragraph moved away: its text and its mark",
            QStringLiteral("<w:p><w:pPr><w:rPr><w:moveFrom") + kInfo + QStringLiteral("/></w:rPr></w:pPr>")
                + tag("moveFrom", run(QStringLiteral("搬走"))) + QStringLiteral("</w:p><w:p>")
                + run(QStringLiteral("留下")) + QStringLiteral("</w:p>"),
            QStringLiteral("留下\r"), {} },
        { "a deleted paragraph: its text and its mark",
            QStringLiteral("<w:p>") + kDeletedMark + tag("del", deleted(QStringLiteral("整段刪除")))
                + QStringLiteral("</w:p><w:p>") + run(QStringLiteral("留下")) + QStringLiteral("</w:p>"),
            QStringLiteral("留下\r"), {} },
        { "a deleted mark before a table stays",
            QStringLiteral("<w:p>") + kDeletedMark + run(QStringLiteral("前"))
                + QStringLiteral("</w:p><w:tbl><w:tr><w:tc><w:p>") + run(QStringLiteral("格"))
                + QStringLiteral("</w:p></w:tc></w:tr></w:tbl><w:p/>"),
            QStringLiteral("前\r格\r\a\r\a\r"), {} },
        { "deleted rows and cells, and a row whose every cell was deleted",
            QStringLiteral("<w:tbl><w:tr><w:tc><w:p>") + run(QStringLiteral("一"))
                + QStringLiteral("</w:p></w:tc><w:tc><w:tcPr><w:cellDel") + kInfo + QStringLiteral("/></w:tcPr><w:p>")
                + run(QStringLiteral("刪格")) + QStringLiteral("</w:p></w:tc></w:tr><w:tr><w:trPr><w:del") + kInfo
                + QStringLiteral("/></w:trPr><w:tc><w:p><w:bookmarkStart w:id=\"0\" w:name=\"R\"/>")
                + run(QStringLiteral("刪列")) + QStringLiteral("</w:p></w:tc></w:tr><w:tr><w:trPr><w:ins") + kInfo
                + QStringLiteral("/></w:trPr><w:tc><w:p>") + run(QStringLiteral("二"))
                + QStringLiteral("<w:bookmarkEnd w:id=\"0\"/></w:p></w:tc></w:tr><w:tr><w:tc><w:tcPr><w:cellDel")
                + kInfo + QStringLiteral("/></w:tcPr><w:p>") + run(QStringLiteral("空列"))
                + QStringLiteral("</w:p></w:tc></w:tr></w:tbl><w:p/>"),
            QStringLiteral("一\r\a\r\a二\r\a\r\a\r"), { QStringLiteral("R=二") } },
        { "formatting changes keep their new form",
            QStringLiteral("<w:p><w:pPr><w:jc w:val=\"center\"/><w:rPr><w:ins") + kInfo
                + QStringLiteral("/></w:rPr><w:pPrChange") + kInfo
                + QStringLiteral("><w:pPr/></w:pPrChange></w:pPr><w:r><w:rPr><w:b/><w:rPrChange") + kInfo
                + QStringLiteral("><w:rPr><w:i/></w:rPr></w:rPrChange></w:rPr><w:t>粗</w:t></w:r></w:p>"
                                 "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:sectPrChange")
                + kInfo + QStringLiteral("><w:sectPr/></w:sectPrChange></w:sectPr>"),
            QStringLiteral("粗\r"), {} },
        { "a change inside a text box",
            QStringLiteral("<w:p><w:r><w:pict><v:shape xmlns:v=\"urn:schemas-microsoft-com:vml\" id=\"s\"><v:textbox>"
                           "<w:txbxContent><w:p>")
                + run(QStringLiteral("框")) + tag("del", deleted(QStringLiteral("框內刪除")))
                + tag("ins", run(QStringLiteral("框內加入")))
                + QStringLiteral("</w:p></w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>"),
            QStringLiteral("\u0001\r"), {} },
    };
    for (const ChangeCase& c : cases) {
        // Names the failing case, since every case runs inside the same test.
        SCOPED_TRACE(c.what);
        const auto model = load(c.body);
        // An ASSERT failure here returns from the whole test, so the cases after a body that fails
        // to load are not run.
        ASSERT_TRUE(model);
        EXPECT_EQ(model->text(0, model->size(), false).text, c.text);
        EXPECT_EQ(bookmarkTexts(*model), c.bookmarks);
        // The model is written back so that the accepted state, and not only the read text, is
        // checked for leftovers.
        const QString xml = writtenXml(*model);
        // The trailing space in "<w:del " and "<w:ins " keeps them from matching <w:delText and
        // <w:instrText. "Change " catches each property-change record, whose name is followed by
        // its attributes. The last two entries come from deleted and moved-away text; most deleted
        // strings here contain the first of them.
        for (const char* change :
            { "<w:del ", "<w:ins ", "<w:moveFrom", "<w:moveTo", "Change ", "<w:cellDel", "<w:delText", "刪", "搬走" })
            EXPECT_FALSE(xml.contains(QString::fromUtf8(change))) << change << "\n" << xml.toStdString();
    }
    // The joined paragraph keeps the properties of the paragraph that ends it.
    const auto joined = load(cases[4].body);
    // The joined paragraph's start tag must carry the centred properties directly, not the
    // properties of the two paragraphs before it, which held only the deleted mark.
    EXPECT_TRUE(writtenXml(*joined).contains(QStringLiteral("<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr>")));
    EXPECT_TRUE(writtenXml(*load(cases.back().body)).contains(QStringLiteral("框內加入")));
}

// The records of changes to tables, rows, cells and numbering go as the changes are accepted: no written table,
// row, cell or paragraph keeps one, and the table reads as it prints.
TEST(TrackedChanges, TableAndNumberingRecordsGo)
{
    // Where a record stands: in the table's properties, its grid, the row's exceptions, the row's or the cell's
    // properties, or the paragraph's numbering.
    enum Slot
    {
        TablePr,
        Grid,
        RowExceptions,
        RowPr,
        CellPr,
        // Numbering must stay last: Numbering + 1 sizes the list of places below.
        Numbering,
    };
    const struct
    {
        // The element name that must be gone from the written XML; slot says where in the table
        // template the record's xml is put.
        const char* record;
        Slot slot;
        QString xml;
    } cases[] = {
        { "w:tblPrChange", TablePr,
            QStringLiteral("<w:tblPrChange%1><w:tblPr><w:tblW w:w=\"100\" w:type=\"dxa\"/></w:tblPr></w:tblPrChange>")
                .arg(kInfo) },
        { "w:tblGridChange", Grid,
            QStringLiteral("<w:tblGridChange w:id=\"9\"><w:tblGrid><w:gridCol w:w=\"50\"/></w:tblGrid>"
                           "</w:tblGridChange>") },
        { "w:tblPrExChange", RowExceptions,
            QStringLiteral("<w:tblPrExChange%1><w:tblPrEx/></w:tblPrExChange>").arg(kInfo) },
        { "w:trPrChange", RowPr, QStringLiteral("<w:trPrChange%1><w:trPr/></w:trPrChange>").arg(kInfo) },
        { "w:tcPrChange", CellPr, QStringLiteral("<w:tcPrChange%1><w:tcPr/></w:tcPrChange>").arg(kInfo) },
        { "w:cellIns", CellPr, QStringLiteral("<w:cellIns%1/>").arg(kInfo) },
        { "w:numberingChange", Numbering,
            QStringLiteral("<w:numberingChange") + kInfo + QStringLiteral(" w:original=\"%1.\"/>") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        // One empty string per slot; only the case's own slot gets its record, so each load
        // carries exactly one record and the rest of the template stays plain.
        QStringList places(Numbering + 1);
        places[c.slot] = c.xml;
        // The six-argument arg fills %1 to %6 in a single pass, so the literal %1 inside the
        // numbering record's w:original is kept as text rather than replaced.
        const auto model = load(QStringLiteral(
            "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/>%1</w:tblPr><w:tblGrid><w:gridCol "
            "w:w=\"100\"/>%2</w:tblGrid><w:tr><w:tblPrEx>%3</w:tblPrEx><w:trPr>%4</w:trPr><w:tc><w:tcPr>%5"
            "</w:tcPr><w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"0\"/>%6</w:numPr>"
            "</w:pPr><w:r><w:t>格</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>")
                                    .arg(places[TablePr], places[Grid], places[RowExceptions], places[RowPr],
                                        places[CellPr], places[Numbering]));
        ASSERT_TRUE(model);
        // The single cell reads as its text followed by the cell's \r\a, the row's \r\a and the
        // closing paragraph's \r, whichever record was present.
        EXPECT_EQ(model->text(0, model->size(), false).text, QStringLiteral("格\r\a\r\a\r"));
        const QString xml = writtenXml(*model);
        // The table itself must survive; only the record goes.
        EXPECT_TRUE(xml.contains(QStringLiteral("<w:tbl>"))) << xml.toStdString();
        // The leading '<' finds a start or empty tag of the record, which any kept record would
        // have.
        EXPECT_FALSE(xml.contains(QLatin1Char('<') + QLatin1String(c.record))) << xml.toStdString();
    }
}

// A field whose begin lies inside alternate content is read from the first alternative, which alone is
// written, so that its code stays code wherever the rest of the field lies; a field that begins inside a ruby's text
// and goes on after the ruby begins after it, in the story or in a text box's paragraph, so that its code stays code
// and its result alone shows, and the mend is noted; a field wholly inside ruby text keeps its result alone. Either
// way the fields of what is written balance.
TEST(TrackedChanges, FieldsBalanceThroughAlternateContentAndRuby)
{
    // Everything of a field after its begin: the instruction, the separator, the result "y" and
    // the end. Each case puts the begin somewhere else and this remainder after it.
    const QString rest = QStringLiteral("<w:r><w:instrText xml:space=\"preserve\"> QUOTE \"y\" </w:instrText></w:r>"
                                        "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>y</w:t></w:r>"
                                        "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>");
    // The begin mark without a run, so a case can set it inside a run, an alternative or ruby
    // text.
    const QString begin = QStringLiteral("<w:fldChar w:fldCharType=\"begin\"/>");
    struct FieldCase
    {
        const char* what;
        QString body;
        QString text;
        // Whether repairedIn must report a mend over the whole story.
        bool mended;
        QString written = {}; ///< what the written XML holds, when it matters
    };
    const std::vector<FieldCase> cases = {
        { "a begin in the first alternative of a run",
            QStringLiteral("<w:p>") + run(QStringLiteral("甲")) + QStringLiteral("<w:r><mc:AlternateContent ") + kMc
                + QStringLiteral("><mc:Choice Requires=\"w14\">") + begin
                + QStringLiteral("</mc:Choice><mc:Fallback><w:t>x</w:t></mc:Fallback></mc:AlternateContent></w:r>")
                + rest + run(QStringLiteral("乙")) + QStringLiteral("</w:p><w:p>") + run(QStringLiteral("丙"))
                + QStringLiteral("</w:p>"),
            QStringLiteral("甲y乙\r丙\r"), false },
        { "a begin in the first alternative of a paragraph",
            QStringLiteral("<w:p>") + run(QStringLiteral("甲")) + QStringLiteral("<mc:AlternateContent ") + kMc
                + QStringLiteral("><mc:Choice Requires=\"w14\"><w:r>") + begin
                + QStringLiteral("</w:r></mc:Choice><mc:Fallback/></mc:AlternateContent>") + rest
                + run(QStringLiteral("乙")) + QStringLiteral("</w:p><w:p>") + run(QStringLiteral("丙"))
                + QStringLiteral("</w:p>"),
            QStringLiteral("甲y乙\r丙\r"), false },
        { "a begin in a ruby's base text",
            QStringLiteral("<w:p>") + run(QStringLiteral("甲"))
                + QStringLiteral("<w:r><w:ruby><w:rubyPr><w:rubyAlign w:val=\"center\"/></w:rubyPr><w:rt><w:r><w:t>ㄓ"
                                 "</w:t></w:r></w:rt><w:rubyBase><w:r>")
                + begin + QStringLiteral("</w:r><w:r><w:t>字</w:t></w:r></w:rubyBase></w:ruby></w:r>") + rest
                + run(QStringLiteral("乙")) + QStringLiteral("</w:p><w:p>") + run(QStringLiteral("丙"))
                + QStringLiteral("</w:p>"),
            QStringLiteral("甲\u0001y乙\r丙\r"), true },
        { "a begin in a ruby's guide text",
            QStringLiteral("<w:p>") + run(QStringLiteral("甲")) + QStringLiteral("<w:r><w:ruby><w:rubyPr/><w:rt><w:r>")
                + begin
                + QStringLiteral("<w:t>ㄓ</w:t></w:r></w:rt><w:rubyBase><w:r><w:t>字</w:t></w:r></w:rubyBase></w:ruby>"
                                 "</w:r>")
                + rest + run(QStringLiteral("乙")) + QStringLiteral("</w:p>"),
            QStringLiteral("甲\u0001y乙\r"), true },
        { "a whole field in a ruby's base text keeps its result alone",
            QStringLiteral("<w:p>") + run(QStringLiteral("甲"))
                + QStringLiteral("<w:r><w:ruby><w:rubyPr/><w:rt><w:r><w:t>ㄓ</w:t></w:r></w:rt><w:rubyBase><w:r>")
                + begin + QStringLiteral("</w:r>") + rest + QStringLiteral("</w:rubyBase></w:ruby></w:r>")
                + run(QStringLiteral("乙")) + QStringLiteral("</w:p>"),
            QStringLiteral("甲\u0001乙\r"), false, QStringLiteral("<w:rubyBase><w:r><w:t>y</w:t></w:r></w:rubyBase>") },
        { "a begin in a ruby's base text in a text box's paragraph, its field going on in the paragraph",
            QStringLiteral("<w:p><w:r><w:pict><v:shape xmlns:v=\"urn:schemas-microsoft-com:vml\" id=\"s\"><v:textbox>"
                           "<w:txbxContent><w:p><w:r><w:ruby><w:rubyPr/><w:rt><w:r><w:t>ㄓ</w:t></w:r></w:rt>"
                           "<w:rubyBase><w:r>")
                + begin + QStringLiteral("</w:r><w:r><w:t>字</w:t></w:r></w:rubyBase></w:ruby></w:r>") + rest
                + QStringLiteral("</w:p></w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>"),
            QStringLiteral("\u0001\r"), true,
            QStringLiteral(
                "</w:ruby><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\">"
                " QUOTE \"y\" </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/>") },
        { "a field kept whole in a text box's paragraph",
            QStringLiteral("<w:p><w:r><w:pict><v:shape xmlns:v=\"urn:schemas-microsoft-com:vml\" id=\"s\"><v:textbox>"
                           "<w:txbxContent><w:p><w:r>")
                + begin
                + QStringLiteral("</w:r><w:r><w:instrText>PAGE</w:instrText></w:r></w:p><w:p><w:r><w:fldChar "
                                 "w:fldCharType=\"separate\"/></w:r></w:p></w:txbxContent></v:textbox></v:shape>"
                                 "</w:pict></w:r></w:p>")
                + QStringLiteral("<w:p>") + run(QStringLiteral("丙")) + QStringLiteral("</w:p>"),
            QStringLiteral("\u0001\r丙\r"), true },
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto model = load(c.body);
        ASSERT_TRUE(model);
        // With codes hidden only a field's result shows, so "y" in the expected text means the
        // instruction was read as code.
        EXPECT_EQ(model->text(0, model->size(), false).text, c.text);
        // The range spans the whole story, so any mend made while reading counts.
        EXPECT_EQ(model->repairedIn(0, model->size()), c.mended);
        const QString xml = writtenXml(*model);
        // Balance is judged as a first-alternative reader sees it, with fallbacks cut.
        EXPECT_TRUE(fieldsBalance(xml)) << xml.toStdString();
        EXPECT_TRUE(xml.contains(c.written)) << xml.toStdString();
        // No field character or code stays in ruby text, nor does a field cross a ruby.
        for (const QRegularExpressionMatch& ruby :
            QRegularExpression(QStringLiteral("<w:ruby>.*?</w:ruby>")).globalMatch(xml))
            EXPECT_FALSE(ruby.captured().contains(QStringLiteral("fldChar"))
                || ruby.captured().contains(QStringLiteral("instrText")))
                << ruby.captured().toStdString();
    }
}
