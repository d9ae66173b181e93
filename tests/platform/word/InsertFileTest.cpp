/*
 * Checks inserting another .docx into an open paper at the selection, either whole or limited to
 * one bookmark. questionDocument and partsBody build source bodies, and DocxFixture writes them to
 * files. Before each test the fixture writes a small paper and opens it, with the selection in its
 * empty second paragraph. The tests then compare the story text, bookmarks, the model's styles,
 * numbering, relationships and package parts, and any errors or mending faults reported. Together
 * they cover how paragraphs, fields, tables, pictures, charts and embedded objects are carried
 * across, and how ids that clash with the paper's are replaced.
 */
#include "platform/opc/OpcPackage.h"
#include "platform/word/WordApplication.h"
#include "platform/word/WordError.h"
#include "platform/word/model/DocxWriter.h"

#include "DocxFixture.h"
#include "support/QtPrinters.h"
#include "support/TestContext.h"

#include <QFile>

#include <algorithm>
#include <optional>
#include <utility>

#include <gtest/gtest.h>

namespace {

/// A question document as the bank holds them: "Q", "A" and "R" bookmarks, a picture in the question,
/// a style the destination also has (by name, under another id), one it lacks, a theme font and a list.
DocxFixture questionDocument(const QString& number)
{
    // %1 takes the question number in each bookmark name, and %2 takes a picture run whose rId5
    // points at the PNG added below. The Q bookmark ends between the second and third paragraphs,
    // so it covers two whole paragraphs. The section size must stay behind.
    DocxFixture q;
    q.body = QStringLiteral(
        "<w:p><w:pPr><w:pStyle w:val=\"a5\"/><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>"
        "<w:bookmarkStart w:id=\"0\" w:name=\"Q%1\"/>"
        "<w:r><w:rPr><w:rFonts w:eastAsiaTheme=\"minorEastAsia\"/></w:rPr><w:t>題目</w:t></w:r>%2</w:p>"
        "<w:p><w:pPr><w:pStyle w:val=\"a6\"/></w:pPr><w:r><w:t>選項</w:t></w:r></w:p>"
        "<w:bookmarkEnd w:id=\"0\"/>"
        "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"A%1\"/><w:r><w:t>答案</w:t></w:r><w:bookmarkEnd w:id=\"1\"/></w:p>"
        "<w:p><w:bookmarkStart w:id=\"2\" w:name=\"R%1\"/><w:r><w:t>解析</w:t></w:r><w:bookmarkEnd w:id=\"2\"/></w:p>"
        "<w:sectPr><w:pgSz w:w=\"5000\" w:h=\"5000\"/></w:sectPr>")
                 .arg(number, DocxFixture::pictureRun(QStringLiteral("rId5"), 1));
    // "Question" (a5) matches the paper's "question" by name under another id. "Options" (a6) has
    // no match in the paper, its id is already taken there, and its theme ascii font must not
    // survive the copy.
    q.styles = QStringLiteral(
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name w:val=\"Normal\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"a5\"><w:name w:val=\"Question\"/><w:basedOn w:val=\"a\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"a6\"><w:name w:val=\"Options\"/><w:basedOn w:val=\"a\"/>"
        "<w:rPr><w:rFonts w:asciiTheme=\"minorHAnsi\"/></w:rPr></w:style>");
    // One list, used by the first paragraph through numId 1. The paper also has a numId 1, so the
    // inserted list needs new ids.
    q.numbering = QStringLiteral(
        "<w:abstractNum w:abstractNumId=\"0\"><w:nsid w:val=\"1234ABCD\"/><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
        "<w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum>"
        "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>");
    // The theme's East Asian font, which the run's w:eastAsiaTheme must resolve to once inserted.
    q.themeEastAsia = QStringLiteral("標楷體");
    // The picture's part name equals the paper's own image part, so the copy must go to a new
    // part.
    q.images.push_back({ QStringLiteral("rId5"), QStringLiteral("word/media/image1.png"), DocxFixture::tinyPng() });
    return q;
}

class InsertFileTest : public TestContext
{
protected:
    void SetUp() override
    {
        TestContext::SetUp();
        // The paper is "一、" and an empty paragraph. Its styles clash with the question's by id or
        // match them by name, and its numbering already uses numId 1.
        DocxFixture paper;
        paper.body = QStringLiteral("<w:p><w:r><w:t>一、</w:t></w:r></w:p><w:p/>"
                                    "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>");
        paper.styles = QStringLiteral(
            "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
            "<w:style w:type=\"paragraph\" w:styleId=\"QuestionStyle\"><w:name w:val=\"question\"/></w:style>"
            "<w:style w:type=\"paragraph\" w:styleId=\"a6\"><w:name w:val=\"Something else\"/></w:style>");
        paper.numbering = QStringLiteral(
            "<w:abstractNum w:abstractNumId=\"0\"/><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>");
        // The same part name as the question's picture, but with other bytes, so an overwritten
        // part would show.
        paper.images.push_back(
            { QStringLiteral("rId7"), QStringLiteral("word/media/image1.png"), QByteArray("other") });
        paperPath = paper.write(m_root.filePath(QStringLiteral("paper.docx")));
        questionPath = questionDocument(QStringLiteral("0001")).write(m_root.filePath(QStringLiteral("q1.docx")));
        app.Documents().Open(paperPath);
        sel().select(3, 3); // the empty second paragraph
    }

    WordSelection& sel() { return app.Selection(); }
    DocModel& model() { return app.ActiveDocument().model(); }
    QString story() { return app.ActiveDocument().Content().Text(); }

    QString paperPath;
    QString questionPath;
    WordApplication app;
};

} // namespace

TEST_F(InsertFileTest, WholeDocumentBringsItsFinalMarkWhichBackspaceRemoves)
{
    sel().InsertFile(questionPath);
    EXPECT_EQ(story(), QStringLiteral("一、\r題目\u0001\r選項\r答案\r解析\r\r"));
    EXPECT_EQ(sel().Start(), 16); // after the inserted final mark
    for (const char* name : { "Q0001", "A0001", "R0001" })
        EXPECT_TRUE(app.ActiveDocument().Bookmarks().Exists(QString::fromLatin1(name))) << name;
    // The source's section properties stay behind: the paper keeps one section.
    EXPECT_EQ(model().sectionMarks(0, model().storyEnd()).size(), 1u);

    // Backspace removes that brought mark and joins the paper's empty paragraph onto "解析". The R
    // bookmark still covers "解析".
    sel().TypeBackspace();
    EXPECT_EQ(story(), QStringLiteral("一、\r題目\u0001\r選項\r答案\r解析\r"));
    sel().GoTo(wdGoToBookmark, 0, 0, QStringLiteral("R0001"));
    EXPECT_EQ(sel().Text(), QStringLiteral("解析"));
}

TEST_F(InsertFileTest, ByBookmarkBringsTheBookmarkAndGoToFindsIt)
{
    // Only the Q bookmark's two paragraphs come over. 3 + 4 + 3 puts the selection at 10, the
    // start of the paper's empty paragraph, and the A bookmark is not brought.
    sel().InsertFile(questionPath, QStringLiteral("Q0001"));
    EXPECT_EQ(story(), QStringLiteral("一、\r題目\u0001\r選項\r\r"));
    EXPECT_EQ(sel().Start(), 10);
    EXPECT_FALSE(app.ActiveDocument().Bookmarks().Exists(QStringLiteral("A0001")));
    sel().GoTo(wdGoToBookmark, 0, 0, QStringLiteral("Q0001"));
    EXPECT_EQ(sel().Start(), 3);
    EXPECT_EQ(sel().Text(), QStringLiteral("題目\u0001\r選項\r"));
}

// A question whose field never ends: the field ends with its paragraph, also where the question's bookmark ends
// inside the field, just before that paragraph's mark (the question takes the mended end and the mark along).
// What follows in the paper stays out of it, and each insertion says the document was mended.
TEST_F(InsertFileTest, AFieldTheDocumentLeavesOpenEndsWithWhatIsInserted)
{
    // A field begin and code with no separator or end. It is placed after "題目", so the rest of
    // that paragraph, including the picture run, falls inside the open field.
    const QString open = QStringLiteral("<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
                                        "<w:r><w:instrText xml:space=\"preserve\"> QUOTE </w:instrText></w:r>");
    DocxFixture q = questionDocument(QStringLiteral("0002"));
    q.body.replace(QStringLiteral("<w:t>題目</w:t></w:r>"), QStringLiteral("<w:t>題目</w:t></w:r>") + open);
    const QString path = q.write(m_root.filePath(QStringLiteral("q2.docx")));
    DocxFixture cut;
    // The Q0003 bookmark ends inside the open field, just before the paragraph's mark.
    cut.body = QStringLiteral("<w:p><w:bookmarkStart w:id=\"0\" w:name=\"Q0003\"/><w:r><w:t>題目</w:t></w:r>%1"
                              "<w:bookmarkEnd w:id=\"0\"/></w:p><w:p><w:r><w:t>選項</w:t></w:r></w:p>")
                   .arg(open);
    const QString cutPath = cut.write(m_root.filePath(QStringLiteral("q3.docx")));

    // Steps: insert the question by its bookmark, type after it, insert the whole document, remove
    // its final mark with backspace, type again, then insert the cut document's bookmark and type
    // once more.
    sel().InsertFile(path, QStringLiteral("Q0002"));
    EXPECT_FALSE(app.ActiveDocument().Bookmarks().Exists(QStringLiteral("A0002")));
    sel().TypeText(QStringLiteral("之後"));
    sel().InsertFile(path);
    sel().TypeBackspace();
    sel().TypeText(QStringLiteral("結尾"));
    sel().InsertFile(cutPath, QStringLiteral("Q0003"));
    sel().TypeText(QStringLiteral("完"));
    EXPECT_EQ(story(), QStringLiteral("一、\r題目\r選項\r之後題目\r選項\r答案\r解析結尾題目\r完\r"));
    EXPECT_EQ(model().text(0, model().size(), true).text,
        QStringLiteral(
            "一、\r題目\u0013 QUOTE \u0001\u0015\r選項\r之後題目\u0013 QUOTE \u0001\u0015\r選項\r答案\r解析結尾"
            "題目\u0013 QUOTE \u0015\r完\r"));
    sel().GoTo(wdGoToBookmark, 0, 0, QStringLiteral("Q0003"));
    EXPECT_EQ(sel().Text(), QStringLiteral("題目"));

    // Each of the three insertions reports one fault naming its source file.
    ASSERT_EQ(app.faults().size(), 3);
    EXPECT_TRUE(app.faults()[0].contains(path)) << app.faults()[0].toStdString();
    EXPECT_TRUE(app.faults()[2].contains(cutPath)) << app.faults()[2].toStdString();
    const QString xml = writtenXml(model());
    // Three begins and three ends are written, because an end was added to each field left open.
    EXPECT_EQ(xml.count(QStringLiteral("w:fldCharType=\"begin\"")), 3);
    EXPECT_EQ(xml.count(QStringLiteral("w:fldCharType=\"end\"")), 3);
}

namespace {

/// The body of a question document in a short notation, one string a paragraph: "[Q" and "Q]" start and end the
/// bookmark Q1 (likewise A1, R1), "{" begins a field (its code " QUOTE " and its separator), "}" ends it; the rest
/// is text.
QString partsBody(const std::vector<const char*>& paragraphs)
{
    // At each position these marks are tried in this order. Text between marks is gathered and
    // flushed as one run just before the next mark, or at the end of the paragraph.
    const std::pair<QString, QString> marks[] = {
        { QStringLiteral("[Q"), QStringLiteral("<w:bookmarkStart w:id=\"0\" w:name=\"Q1\"/>") },
        { QStringLiteral("Q]"), QStringLiteral("<w:bookmarkEnd w:id=\"0\"/>") },
        { QStringLiteral("[A"), QStringLiteral("<w:bookmarkStart w:id=\"1\" w:name=\"A1\"/>") },
        { QStringLiteral("A]"), QStringLiteral("<w:bookmarkEnd w:id=\"1\"/>") },
        { QStringLiteral("[R"), QStringLiteral("<w:bookmarkStart w:id=\"2\" w:name=\"R1\"/>") },
        { QStringLiteral("R]"), QStringLiteral("<w:bookmarkEnd w:id=\"2\"/>") },
        { QStringLiteral("{"),
            QStringLiteral("<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\">"
                           " QUOTE </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>") },
        { QStringLiteral("}"), QStringLiteral("<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>") },
    };
    QString body;
    for (const char* each : paragraphs) {
        const QString paragraph = QString::fromUtf8(each);
        body += QStringLiteral("<w:p>");
        QString text;
        // i advances by one character for text, or by the mark's length. "[Q題目Q]" thus yields the
        // bookmark start, a run "題目" and the bookmark end.
        for (qsizetype i = 0; i < paragraph.size();) {
            const auto mark = std::find_if(std::begin(marks), std::end(marks),
                [&](const auto& m) { return QStringView(paragraph).mid(i).startsWith(m.first); });
            if (mark == std::end(marks)) {
                text += paragraph[i++];
                continue;
            }
            if (!text.isEmpty())
                body += QStringLiteral("<w:r><w:t>%1</w:t></w:r>").arg(std::exchange(text, QString()));
            body += mark->second;
            i += mark->first.size();
        }
        if (!text.isEmpty())
            body += QStringLiteral("<w:r><w:t>%1</w:t></w:r>").arg(text);
        body += QStringLiteral("</w:p>");
    }
    return body;
}

} // namespace

// A part of a question inserted by its bookmark holds whole paragraphs: a range that ends where the next paragraph
// starts goes as it is, one that ends just before its paragraph's mark takes the mark along (so what follows in
// the paper starts a paragraph of its own); one that leaves text of its paragraph after it, or starts or ends
// inside a field, is refused naming the file, and nothing is inserted.
TEST_F(InsertFileTest, APartGoesAsWholeParagraphsOrNotAtAll)
{
    struct Case
    {
        const char* what;
        std::vector<const char*> paragraphs;
        std::optional<QString> q, a, r; ///< what each part inserts; nullopt: refused
    };
    const QString question = QStringLiteral("題目\r");
    const QString answer = QStringLiteral("答案\r");
    const QString explanation = QStringLiteral("解析\r");
    // "[Q題目Q]選項" leaves "選項" after the question in its paragraph, so Q1 is refused while A1 and R1
    // still go in. A field from the question into the explanation makes all three refused, since
    // each of them starts or ends inside it.
    const Case cases[] = {
        { "each part ends where the next paragraph starts", { "[Q題目", "Q][A答案", "A][R解析", "R]" }, question,
            answer, explanation },
        { "each part ends just before its paragraph's mark", { "[Q題目Q]", "[A答案A]", "[R解析R]" }, question, answer,
            explanation },
        { "the question leaves its choices after it", { "[Q題目Q]選項", "[A答案", "A][R解析R]" }, std::nullopt, answer,
            explanation },
        { "the answer leaves text after it", { "[Q題目", "Q][A答案A]說明", "[R解析R]" }, question, std::nullopt,
            explanation },
        { "a field within the question", { "[Q題目{1}", "Q][A答案", "A][R解析", "R]" }, QStringLiteral("題目1\r"),
            answer, explanation },
        { "a field from the question into the explanation", { "[Q題目{", "Q][A答案", "A][R解析}", "R]" }, std::nullopt,
            std::nullopt, std::nullopt },
        { "a field from the question into the answer", { "[Q題目{", "Q][A答案}", "A][R解析", "R]" }, std::nullopt,
            std::nullopt, explanation },
        { "the question ends inside a field of its paragraph", { "[Q題目{1Q]}", "[A答案A]", "[R解析R]" }, std::nullopt,
            answer, explanation },
        { "a field the document leaves open ends with the question", { "[Q題目{1Q]", "[A答案A]", "[R解析R]" },
            QStringLiteral("題目1\r"), answer, explanation },
    };
    // n numbers the files, so each case writes its own parts<n>.docx.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DocxFixture document;
        document.body = partsBody(c.paragraphs);
        const QString path = document.write(m_root.filePath(QStringLiteral("parts%1.docx").arg(++n)));
        for (const auto& [name, expected] :
            { std::pair { "Q1", c.q }, std::pair { "A1", c.a }, std::pair { "R1", c.r } }) {
            SCOPED_TRACE(name);
            // Each bookmark starts from the paper reopened without saving, so each check sees only
            // its own insertion.
            app.ActiveDocument().Close(wdDoNotSaveChanges);
            app.Documents().Open(paperPath);
            sel().select(3, 3);
            // A refusal must be a BadFormat WordError naming both the file and the bookmark. "完"
            // is typed after either outcome, so a refused insertion must leave the story as
            // "一、\r完\r".
            try {
                sel().InsertFile(path, QString::fromLatin1(name));
                EXPECT_TRUE(expected.has_value()) << "inserted";
            } catch (const WordError& e) {
                EXPECT_FALSE(expected.has_value()) << e.message().toStdString();
                EXPECT_EQ(e.reason(), WordError::Reason::BadFormat);
                EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QString::fromLatin1(name))) << e.message().toStdString();
            }
            sel().TypeText(QStringLiteral("完"));
            EXPECT_EQ(story(), QStringLiteral("一、\r") + expected.value_or(QString()) + QStringLiteral("完\r"));
        }
    }
}

TEST_F(InsertFileTest, MergesStylesByNameAndResolvesThemeFonts)
{
    sel().InsertFile(questionPath, QStringLiteral("Q0001"));
    const DocModel& m = model();
    // "Question" exists in the paper under another id and case: the paper's wins.
    EXPECT_EQ(
        m.atom(m.paragraphEnd(3)).mark->pPr.child(u"w:pStyle")->attribute(u"w:val"), QStringLiteral("QuestionStyle"));
    // "Options" is new; its id is taken in the paper by another style, so it gets a fresh one.
    const QString options = m.atom(m.paragraphEnd(7)).mark->pPr.child(u"w:pStyle")->attribute(u"w:val");
    EXPECT_EQ(options, QStringLiteral("a61"));
    // Finds the copied style by its new id among the model's styles.
    pugi::xml_node copied;
    for (pugi::xml_node s : model().styles().document_element().children("w:style"))
        if (options == QString::fromUtf8(s.attribute("w:styleId").value()))
            copied = s;
    ASSERT_TRUE(copied);
    EXPECT_STREQ(copied.child("w:name").attribute("w:val").value(), "Options");
    // basedOn is remapped from the source's default id "a" to the paper's "Normal", matched by
    // name.
    EXPECT_STREQ(copied.child("w:basedOn").attribute("w:val").value(), "Normal");
    EXPECT_FALSE(copied.child("w:rPr").child("w:rFonts").attribute("w:asciiTheme"));

    // Position 3 is the first inserted character, "題". Its run's theme East Asian font has become
    // the theme's named font.
    const XmlElement* fonts = m.atom(3).rp->child(u"w:rFonts");
    ASSERT_TRUE(fonts);
    EXPECT_EQ(fonts->attribute(u"w:eastAsia"), QStringLiteral("標楷體"));
    EXPECT_FALSE(fonts->hasAttribute(u"w:eastAsiaTheme"));
}

TEST_F(InsertFileTest, RemapsPicturesAndNumberingUnderFreshIds)
{
    sel().InsertFile(questionPath, QStringLiteral("Q0001"));
    // The same bookmark inserted twice must give each copy its own picture relationship, drawing
    // id and list.
    sel().InsertFile(questionPath, QStringLiteral("Q0001"));
    DocModel& m = model();

    std::vector<QString> embeds;
    std::vector<QString> docPrIds;
    for (const Atom& a : m.atoms())
        if (a.kind == AtomKind::Object)
            a.xml->forEach([&](const XmlElement& e) {
                if (e.hasAttribute(u"r:embed"))
                    embeds.push_back(e.attribute(u"r:embed"));
                if (e.name == QLatin1String("wp:docPr"))
                    docPrIds.push_back(e.attribute(u"id"));
            });
    ASSERT_EQ(embeds.size(), 2u);
    EXPECT_NE(embeds[0], embeds[1]);
    EXPECT_NE(docPrIds[0], docPrIds[1]);
    for (const QString& id : embeds) {
        const OpcRelationship* rel = m.relationships().find(id);
        ASSERT_TRUE(rel);
        const QString part = OpcPackage::resolveTarget(m.mainPart(), rel->target);
        EXPECT_NE(part, QStringLiteral("word/media/image1.png")); // the paper's own picture keeps its part
        EXPECT_EQ(m.package().part(part), DocxFixture::tinyPng());
        EXPECT_EQ(m.package().contentType(part), QStringLiteral("image/png"));
    }
    EXPECT_EQ(m.package().part(QStringLiteral("word/media/image1.png")), QByteArray("other"));

    // Each insertion is a list of its own, over a copy of the source's list definition.
    const QString firstNum
        = m.atom(m.paragraphEnd(3)).mark->pPr.child(u"w:numPr")->child(u"w:numId")->attribute(u"w:val");
    const QString secondNum
        = m.atom(m.paragraphEnd(11)).mark->pPr.child(u"w:numPr")->child(u"w:numId")->attribute(u"w:val");
    // The paper already uses numId 1, so the copies get 2 and 3. Position 3 lies in the first
    // copy, and 11 lies in the second, which starts at 10.
    EXPECT_EQ(firstNum, QStringLiteral("2"));
    EXPECT_EQ(secondNum, QStringLiteral("3"));
    pugi::xml_node root = m.numbering().document_element();
    // One abstractNum from the paper plus one copy per insertion.
    EXPECT_EQ(std::distance(root.children("w:abstractNum").begin(), root.children("w:abstractNum").end()), 3);
    EXPECT_STREQ(root.last_child().name(), "w:num"); // every abstractNum before every num

    // Saved and read again, the pictures still resolve.
    app.ActiveDocument().Save();
    // A separate application reads the saved file back from disk.
    WordApplication second;
    WordDocument& back = second.Documents().Open(paperPath);
    EXPECT_EQ(back.Content().Text(), QStringLiteral("一、\r題目\u0001\r選項\r題目\u0001\r選項\r\r"));
    for (const QString& id : embeds)
        EXPECT_TRUE(back.model().relationships().find(id));
}

TEST_F(InsertFileTest, RaisesForAMissingBookmarkOrFile)
{
    struct Case
    {
        const char* what;
        QString file;
        QString bookmark;
        WordError::Reason reason;
    };
    const Case cases[] = {
        { "missing bookmark", questionPath, QStringLiteral("Q9999"), WordError::Reason::BookmarkMissing },
        { "missing file", m_root.filePath(QStringLiteral("none.docx")), QString(), WordError::Reason::FileNotFound },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            sel().InsertFile(c.file, c.bookmark);
            ADD_FAILURE() << "no error";
        } catch (const WordError& e) {
            EXPECT_EQ(e.reason(), c.reason);
        }
    }
    // Neither failure changes the paper.
    EXPECT_EQ(story(), QStringLiteral("一、\r\r"));
}

TEST_F(InsertFileTest, ReadsTheSourceAgainWhenItChanges)
{
    sel().InsertFile(questionPath, QStringLiteral("A0001"));
    DocxFixture changed = questionDocument(QStringLiteral("0001"));
    changed.body.replace(QStringLiteral("答案"), QStringLiteral("新的答案"));
    changed.write(questionPath);
    // The second insertion must show the rewritten text, so the source is read again rather than
    // reused from the first insertion.
    sel().InsertFile(questionPath, QStringLiteral("A0001"));
    EXPECT_EQ(story(), QStringLiteral("一、\r答案\r新的答案\r\r"));
}

TEST_F(InsertFileTest, ATableCutByTheBookmarkComesAsWholeRows)
{
    DocxFixture t;
    // Bookmark T covers only "x" in the first cell, yet the whole one-row table must come over.
    t.body = QStringLiteral(
        "<w:p><w:r><w:t>a</w:t></w:r></w:p><w:tbl><w:tblPr/><w:tblGrid/>"
        "<w:tr><w:tc><w:p><w:bookmarkStart w:id=\"0\" w:name=\"T\"/><w:r><w:t>x</w:t></w:r>"
        "<w:bookmarkEnd w:id=\"0\"/></w:p></w:tc><w:tc><w:p><w:r><w:t>y</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>");
    const QString path = t.write(m_root.filePath(QStringLiteral("t.docx")));
    sel().select(1, 1); // inside "一、": the paragraph splits before the table
    sel().InsertFile(path, QStringLiteral("T"));
    // "一" and "、" end up in separate paragraphs around the table. The row brings both cells, "x"
    // and "y", each with its end mark, followed by the row end.
    EXPECT_EQ(story(), QStringLiteral("一\rx\r\ay\r\a\r\a、\r\r"));
    EXPECT_EQ(model().tables().size(), 1u);
    // The bookmark start stays inside the first cell's paragraph.
    EXPECT_TRUE(writtenXml(model()).contains(QStringLiteral("<w:tc><w:p><w:bookmarkStart")));
}

TEST_F(InsertFileTest, CopiesPartsBehindRelationshipsRecursively)
{
    DocxFixture chartDoc;
    // The body holds a chart drawing whose r:id rId8 is added below. The chart part then gets its
    // own relationship to an embedded workbook, so the parts to copy are two levels deep.
    chartDoc.body = QStringLiteral(
        "<w:p><w:bookmarkStart w:id=\"0\" w:name=\"C\"/><w:r><w:drawing><wp:inline><wp:docPr id=\"4\" name=\"Chart\"/>"
        "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
        "<c:chart xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" r:id=\"rId8\"/></a:graphicData>"
        "</a:graphic></wp:inline></w:drawing></w:r><w:bookmarkEnd w:id=\"0\"/></w:p>");
    // fromBytes rebuilds a package from the fixture's bytes, so parts and relationships can be
    // added before saving.
    auto package = OpcPackage::fromBytes(chartDoc.bytes(), QStringLiteral("c.docx"));
    ASSERT_TRUE(package);
    const QString chartType = QStringLiteral("application/vnd.openxmlformats-officedocument.drawingml.chart+xml");
    package->setPart(QStringLiteral("word/charts/chart1.xml"),
        "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"/>", chartType);
    package->setPart(QStringLiteral("word/embeddings/Book1.xlsx"), "xlsx bytes");
    package->setDefaultContentType(
        QStringLiteral("xlsx"), QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"));
    OpcRelationships chartRels;
    chartRels.append(
        { QStringLiteral("rId1"), QStringLiteral("t/package"), QStringLiteral("../embeddings/Book1.xlsx"), false });
    package->setRelationships(QStringLiteral("word/charts/chart1.xml"), chartRels);
    OpcRelationships mainRels = package->relationships(QStringLiteral("word/document.xml"));
    mainRels.append({ QStringLiteral("rId8"), QStringLiteral("t/chart"), QStringLiteral("charts/chart1.xml"), false });
    package->setRelationships(QStringLiteral("word/document.xml"), mainRels);
    const QString path = m_root.filePath(QStringLiteral("chart.docx"));
    ASSERT_TRUE(package->save(path));

    sel().InsertFile(path, QStringLiteral("C"));
    sel().InsertFile(path, QStringLiteral("C"));
    DocModel& m = model();
    std::vector<QString> charts;
    for (const Atom& a : m.atoms())
        if (a.kind == AtomKind::Object)
            a.xml->forEach([&](const XmlElement& e) {
                if (e.name == QLatin1String("c:chart"))
                    charts.push_back(
                        OpcPackage::resolveTarget(m.mainPart(), m.relationships().find(e.attribute(u"r:id"))->target));
            });
    // The paper has no chart, so the first copy keeps chart1.xml and the second gets chart2.xml.
    ASSERT_EQ(charts.size(), 2u);
    EXPECT_EQ(charts[0], QStringLiteral("word/charts/chart1.xml"));
    EXPECT_EQ(charts[1], QStringLiteral("word/charts/chart2.xml"));
    for (const QString& chart : charts) {
        SCOPED_TRACE(chart.toStdString());
        EXPECT_EQ(m.package().contentType(chart), chartType);
        const OpcRelationships rels = m.package().relationships(chart);
        // Each copied chart keeps relationship id rId1, which points to a workbook copy with the
        // same bytes and content type.
        ASSERT_TRUE(rels.find(QStringLiteral("rId1")));
        const QString workbook = OpcPackage::resolveTarget(chart, rels.find(QStringLiteral("rId1"))->target);
        EXPECT_EQ(m.package().part(workbook), QByteArray("xlsx bytes"));
        EXPECT_EQ(m.package().contentType(workbook),
            QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"));
    }
    // The two charts' workbooks must be separate parts.
    EXPECT_NE(
        OpcPackage::resolveTarget(charts[0], m.package().relationships(charts[0]).find(QStringLiteral("rId1"))->target),
        OpcPackage::resolveTarget(
            charts[1], m.package().relationships(charts[1]).find(QStringLiteral("rId1"))->target));
}

TEST_F(InsertFileTest, ParagraphsInsertedIntoACellStayInIt)
{
    DocxFixture cellPaper;
    cellPaper.body = QStringLiteral("<w:tbl><w:tblPr/><w:tblGrid/><w:tr><w:tc><w:p><w:r><w:t>x</w:t></w:r></w:p></w:tc>"
                                    "<w:tc><w:p><w:r><w:t>y</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>");
    // Opening this paper makes it the active document, which sel(), model() and story() use from
    // here on.
    app.Documents().Open(cellPaper.write(m_root.filePath(QStringLiteral("cell.docx"))));
    sel().select(1, 1); // after "x", in the first cell
    sel().InsertFile(questionPath, QStringLiteral("Q0001"));
    // The first inserted paragraph joins "x" and "選項\r" follows. The cell's remaining empty
    // paragraph then ends at the cell end "\r\a", so everything stays in the first cell.
    EXPECT_EQ(story(), QStringLiteral("x題目\u0001\r選項\r\r\ay\r\a\r\a\r"));
    const std::vector<TableLayout> tables = model().tables();
    ASSERT_EQ(tables.size(), 1u);
    // Cell ends at 8 and 10 fit each "\r\a" end taking one position. The positions run x(0), 題, 目,
    // picture, \r(4), 選, 項, \r(7), cell end (8), y (9), cell end (10).
    EXPECT_EQ(tables[0].rows[0].cellEnds, (std::vector<int> { 8, 10 }));
    const QString xml = writtenXml(model());
    // The cell's first paragraph now carries the question's style a5.
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:tc><w:p><w:pPr><w:pStyle w:val=\"a5\"/>"))) << xml.toStdString();
}

TEST_F(InsertFileTest, EmbeddedEquationsGetTheirOwnShapesAndParts)
{
    DocxFixture eq;
    // An equation object: a VML shape, its shapetype, and an OLE object tied to the shape by
    // ShapeID. rIdW and rIdO, added below, point at the image and the binary.
    eq.body = QStringLiteral(
        "<w:p><w:bookmarkStart w:id=\"0\" w:name=\"E\"/><w:r><w:object xmlns:v=\"urn:schemas-microsoft-com:vml\" "
        "xmlns:o=\"urn:schemas-microsoft-com:office:office\"><v:shapetype id=\"_x0000_t75\"/>"
        "<v:shape id=\"_x0000_i1025\" type=\"#_x0000_t75\"><v:imagedata r:id=\"rIdW\" o:title=\"\"/></v:shape>"
        "<o:OLEObject Type=\"Embed\" ProgID=\"Equation.3\" ShapeID=\"_x0000_i1025\" r:id=\"rIdO\"/></w:object></w:r>"
        "<w:bookmarkEnd w:id=\"0\"/></w:p>");
    auto package = OpcPackage::fromBytes(eq.bytes(), QStringLiteral("e.docx"));
    ASSERT_TRUE(package);
    package->setPart(QStringLiteral("word/media/image1.wmf"), "wmf");
    package->setDefaultContentType(QStringLiteral("wmf"), QStringLiteral("image/x-wmf"));
    package->setPart(QStringLiteral("word/embeddings/oleObject1.bin"), "ole");
    package->setDefaultContentType(
        QStringLiteral("bin"), QStringLiteral("application/vnd.openxmlformats-officedocument.oleObject"));
    OpcRelationships rels = package->relationships(QStringLiteral("word/document.xml"));
    rels.append({ QStringLiteral("rIdW"), QStringLiteral("t/image"), QStringLiteral("media/image1.wmf"), false });
    rels.append(
        { QStringLiteral("rIdO"), QStringLiteral("t/oleObject"), QStringLiteral("embeddings/oleObject1.bin"), false });
    package->setRelationships(QStringLiteral("word/document.xml"), rels);
    const QString path = m_root.filePath(QStringLiteral("eq.docx"));
    ASSERT_TRUE(package->save(path));

    sel().InsertFile(path, QStringLiteral("E"));
    sel().InsertFile(path, QStringLiteral("E"));
    // With codes shown, each object appears as its EMBED code.
    app.ActiveWindow().View().ShowFieldCodes(true);
    EXPECT_EQ(story(), QStringLiteral("一、\r\u0013 EMBED Equation.3 \u0015\r\u0013 EMBED Equation.3 \u0015\r\r"));

    DocModel& m = model();
    std::vector<QString> shapes, owners, types, bins;
    for (const Atom& a : m.atoms())
        if (a.kind == AtomKind::Object)
            a.xml->forEach([&](const XmlElement& e) {
                if (e.name == QLatin1String("v:shape"))
                    shapes.push_back(e.attribute(u"id"));
                if (e.name == QLatin1String("v:shapetype"))
                    types.push_back(e.attribute(u"id"));
                if (e.name == QLatin1String("o:OLEObject")) {
                    owners.push_back(e.attribute(u"ShapeID"));
                    bins.push_back(
                        OpcPackage::resolveTarget(m.mainPart(), m.relationships().find(e.attribute(u"r:id"))->target));
                }
            });
    // Each copy gets its own shape id, and each OLE object's ShapeID follows its shape. The
    // shapetype id is shared by both copies, and each binary goes to its own part with the same
    // bytes.
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_NE(shapes[0], shapes[1]);
    EXPECT_EQ(owners, shapes);
    EXPECT_EQ(types, (std::vector<QString> { QStringLiteral("_x0000_t75"), QStringLiteral("_x0000_t75") }));
    ASSERT_EQ(bins.size(), 2u);
    EXPECT_NE(bins[0], bins[1]);
    for (const QString& bin : bins) {
        EXPECT_EQ(m.package().part(bin), QByteArray("ole"));
        EXPECT_EQ(
            m.package().contentType(bin), QStringLiteral("application/vnd.openxmlformats-officedocument.oleObject"));
    }
}
