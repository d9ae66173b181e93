#include "platform/opc/OpcPackage.h"
#include "platform/opc/OpcXml.h"
#include "platform/word/WordApplication.h"

#include "DocxFixture.h"
#include "PackageCheck.h"
#include "support/QtPrinters.h"
#include "support/TestContext.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

/// A question document as LibreOffice writes it: a footnote, an endnote and a comment in each of its question,
/// answer and analysis parts, and in the question's footnote a picture and a link.
const QString kNotesDocument = QStringLiteral(TEST_DATA_DIR "/word-processor-docs/notes-each-part.docx");

/// One note of a saved notes part: its id, its text, and whether it is a separator.
struct Note
{
    QString id;
    QString text;
    bool separator = false;
};

/// The notes of a saved package's part of that root element, in part order.
std::vector<Note> notesOf(const OpcPackage& package, const QString& part, const char* note)
{
    pugi::xml_document doc;
    EXPECT_TRUE(OpcXml::load(doc, package.part(part))) << part.toStdString();
    std::vector<Note> notes;
    for (pugi::xml_node n : doc.document_element().children(note)) {
        QString text;
        for (pugi::xpath_node t : n.select_nodes(".//w:t"))
            text += QString::fromUtf8(t.node().text().get());
        notes.push_back({ QString::fromUtf8(n.attribute("w:id").value()), text, bool(n.attribute("w:type")) });
    }
    return notes;
}

/// The w:id of every element of that name in `xml`, in order.
QStringList idsOf(const QString& xml, const QString& element)
{
    QStringList ids;
    const QRegularExpression pattern(QLatin1Char('<') + element + QStringLiteral(" w:id=\"(-?\\d+)\""));
    for (auto it = pattern.globalMatch(xml); it.hasNext();)
        ids << it.next().captured(1);
    return ids;
}

/// The part a relationship of `part` names.
QString relatedPart(const OpcPackage& package, const QString& part, const QString& type)
{
    const OpcRelationships rels = package.relationships(part);
    for (const OpcRelationship& rel : rels.items())
        if (rel.type.endsWith(type))
            return OpcPackage::resolveTarget(part, rel.target);
    return {};
}

class NotesTest : public TestContext
{
protected:
    void SetUp() override
    {
        TestContext::SetUp();
        DocxFixture paper;
        paper.body = QStringLiteral("<w:p><w:r><w:t>一、</w:t></w:r></w:p><w:p/>"
                                    "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>");
        paper.styles = QStringLiteral(
            "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>");
        paperPath = paper.write(m_root.filePath(QStringLiteral("paper.docx")));
    }

    QString paperPath;
};

} // namespace

// The question, then the answer, then the question again: each part's footnote and endnote go into notes parts of
// the paper's own, made with their separator notes, under ids of the paper in the order inserted; the question's
// footnote brings its picture and link through relationships of the paper's notes part, and the styles the notes
// use; every comment stays behind, with its range, its reference and its part.
TEST_F(NotesTest, NotesComeWithTheirPartAndCommentsStayBehind)
{
    {
        WordApplication app;
        WordDocument& paper = app.Documents().Open(paperPath);
        app.Selection().select(3, 3);
        for (const char* part : { "Q1MA0000002", "A1MA0000002", "Q1MA0000002" })
            app.Selection().InsertFile(kNotesDocument, QString::fromLatin1(part));
        EXPECT_TRUE(app.faults().isEmpty()) << app.faults().join(u'\n').toStdString();
        paper.Save();
    }
    EXPECT_EQ(packageProblems(paperPath), QStringList());
    const auto package = OpcPackage::open(paperPath);
    ASSERT_TRUE(package);
    const QString main = package->mainPartName();
    const QString body = QString::fromUtf8(package->part(main));

    const struct
    {
        const char* relationship;
        const char* type;
        const char* reference;
        const char* note;
        std::vector<const char*> texts;
    } kinds[] = {
        { "/footnotes", "footnotes+xml", "w:footnoteReference", "w:footnote",
            { "題目腳註甲見課本連結", "答案腳註丁", "題目腳註甲見課本連結" } },
        { "/endnotes", "endnotes+xml", "w:endnoteReference", "w:endnote",
            { "題目尾註乙", "答案尾註戊", "題目尾註乙" } },
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.note);
        const QString part = relatedPart(*package, main, QString::fromLatin1(kind.relationship));
        ASSERT_FALSE(part.isEmpty());
        EXPECT_TRUE(package->contentType(part).endsWith(QString::fromLatin1(kind.type)));
        const std::vector<Note> notes = notesOf(*package, part, kind.note);
        ASSERT_EQ(notes.size(), 5u);
        EXPECT_TRUE(notes[0].separator && notes[1].separator);
        QStringList ids;
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_FALSE(notes[i + 2].separator);
            EXPECT_EQ(notes[i + 2].text, QString::fromUtf8(kind.texts[i]));
            ids << notes[i + 2].id;
        }
        EXPECT_EQ(ids, (QStringList { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") }));
        EXPECT_EQ(idsOf(body, QString::fromLatin1(kind.reference)), ids);
        EXPECT_FALSE(QString::fromUtf8(package->part(part)).contains(QStringLiteral("bookmark")));
    }

    // The question's footnote, twice: its picture and link through the notes part's own relationships.
    const QString footnotes = relatedPart(*package, main, QStringLiteral("/footnotes"));
    const auto source = OpcPackage::open(kNotesDocument);
    ASSERT_TRUE(source);
    int pictures = 0;
    int links = 0;
    const OpcRelationships rels = package->relationships(footnotes);
    for (const OpcRelationship& rel : rels.items()) {
        if (rel.type.endsWith(QStringLiteral("/image"))) {
            ++pictures;
            EXPECT_EQ(package->part(OpcPackage::resolveTarget(footnotes, rel.target)),
                source->part(QStringLiteral("word/media/image1.png")));
        } else if (rel.type.endsWith(QStringLiteral("/hyperlink"))) {
            ++links;
            EXPECT_TRUE(rel.external);
            EXPECT_EQ(rel.target, QStringLiteral("https://example.org/"));
        }
    }
    EXPECT_EQ(pictures, 2);
    EXPECT_EQ(links, 2);

    // Every style the notes and their references name is the paper's.
    const QString styles = QString::fromUtf8(package->part(relatedPart(*package, main, QStringLiteral("/styles"))));
    const QString notesXml = QString::fromUtf8(package->part(footnotes))
        + QString::fromUtf8(package->part(relatedPart(*package, main, QStringLiteral("/endnotes")))) + body;
    const QRegularExpression styleRef(QStringLiteral("<w:(?:p|r)Style w:val=\"([^\"]+)\""));
    int named = 0;
    for (auto it = styleRef.globalMatch(notesXml); it.hasNext(); ++named) {
        const QString id = it.next().captured(1);
        EXPECT_TRUE(styles.contains(QStringLiteral("w:styleId=\"%1\"").arg(id))) << id.toStdString();
    }
    EXPECT_GT(named, 0);

    // No comment at all.
    for (const QString& name : package->partNames()) {
        EXPECT_FALSE(name.contains(QStringLiteral("comments"))) << name.toStdString();
        EXPECT_FALSE(QString::fromUtf8(package->part(name)).contains(QStringLiteral("備註"))) << name.toStdString();
    }
    for (const char* marker : { "commentReference", "commentRangeStart", "commentRangeEnd", "annotationRef" })
        EXPECT_FALSE(body.contains(QString::fromLatin1(marker))) << marker;
}

// A paper that holds notes of its own keeps them; the notes inserted take the ids after its last.
TEST_F(NotesTest, APaperWithNotesOfItsOwnKeepsThem)
{
    QFile::remove(paperPath);
    ASSERT_TRUE(QFile::copy(kNotesDocument, paperPath));
    {
        WordApplication app;
        WordDocument& paper = app.Documents().Open(paperPath);
        const int end = paper.model().storyEnd();
        app.Selection().select(end, end);
        app.Selection().InsertFile(kNotesDocument, QStringLiteral("A1MA0000002"));
        EXPECT_TRUE(app.faults().isEmpty()) << app.faults().join(u'\n').toStdString();
        paper.Save();
    }
    EXPECT_EQ(packageProblems(paperPath), QStringList());
    const auto package = OpcPackage::open(paperPath);
    ASSERT_TRUE(package);
    const std::vector<Note> notes = notesOf(*package, QStringLiteral("word/footnotes.xml"), "w:footnote");
    ASSERT_EQ(notes.size(), 6u);
    EXPECT_EQ(notes[2].text, QStringLiteral("題目腳註甲見課本連結"));
    EXPECT_EQ(notes[5].id, QStringLiteral("5"));
    EXPECT_EQ(notes[5].text, QStringLiteral("答案腳註丁"));
    const QString body = QString::fromUtf8(package->part(package->mainPartName()));
    EXPECT_EQ(idsOf(body, QStringLiteral("w:footnoteReference")),
        (QStringList { QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5") }));
}

// A reference to a note the document lacks (no notes part, or no such note, or a separator) goes, and the insertion
// says so; the paper stays sound.
TEST_F(NotesTest, AReferenceToANoteTheDocumentLacksGoesAndIsSaid)
{
    DocxFixture question;
    question.body
        = QStringLiteral("<w:p><w:bookmarkStart w:id=\"0\" w:name=\"Q1\"/><w:r><w:t>題目</w:t></w:r>"
                         "<w:r><w:footnoteReference w:id=\"7\"/></w:r><w:r><w:endnoteReference w:id=\"2\"/></w:r>"
                         "<w:bookmarkEnd w:id=\"0\"/></w:p>");
    const QString path = question.write(m_root.filePath(QStringLiteral("q.docx")));
    {
        WordApplication app;
        WordDocument& paper = app.Documents().Open(paperPath);
        app.Selection().select(3, 3);
        app.Selection().InsertFile(path, QStringLiteral("Q1"));
        EXPECT_EQ(app.faults(),
            (QStringList { path + QStringLiteral(" 缺少註腳 7，該註腳未插入"),
                path + QStringLiteral(" 缺少尾註 2，該尾註未插入") }));
        EXPECT_EQ(paper.Content().Text(), QStringLiteral("一、\r題目\r\r"));
        paper.Save();
    }
    EXPECT_EQ(packageProblems(paperPath), QStringList());
}

// Notes are numbered as their document numbers them (here its section's format and first number) on a paper that
// does not number notes its own way; a paper that does, in its section or in its settings, keeps its way.
TEST_F(NotesTest, NotesAreNumberedAsTheirDocumentNumbersThemUnlessThePaperDoes)
{
    DocxFixture question;
    question.body = QStringLiteral(
        "<w:p><w:bookmarkStart w:id=\"0\" w:name=\"Q1\"/><w:r><w:t>題目</w:t></w:r>"
        "<w:r><w:footnoteReference w:id=\"1\"/></w:r><w:bookmarkEnd w:id=\"0\"/></w:p>"
        "<w:sectPr><w:footnotePr><w:numFmt w:val=\"upperLetter\"/><w:numStart w:val=\"3\"/></w:footnotePr></w:sectPr>");
    auto package = OpcPackage::fromBytes(question.bytes(), QStringLiteral("q.docx"));
    ASSERT_TRUE(package);
    package->setPart(QStringLiteral("word/footnotes.xml"),
        "<w:footnotes xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:footnote "
        "w:id=\"1\"><w:p><w:r><w:footnoteRef/></w:r><w:r><w:t>註</w:t></w:r></w:p></w:footnote></w:footnotes>",
        QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml"));
    OpcRelationships rels = package->relationships(QStringLiteral("word/document.xml"));
    rels.add(QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/footnotes"),
        QStringLiteral("footnotes.xml"));
    package->setRelationships(QStringLiteral("word/document.xml"), rels);
    const QString path = m_root.filePath(QStringLiteral("q.docx"));
    ASSERT_TRUE(package->save(path));

    const struct
    {
        const char* paperSection;
        const char* paperSettings; ///< the paper's settings, or none
        const char* written; ///< the section's note numbering, or none
    } cases[] = {
        { "<w:pgSz w:w=\"11906\" w:h=\"16838\"/>", nullptr,
            "<w:footnotePr><w:numFmt w:val=\"upperLetter\"/><w:numStart w:val=\"3\"/></w:footnotePr>" },
        { "<w:footnotePr><w:numFmt w:val=\"chineseCounting\"/></w:footnotePr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>",
            nullptr, "<w:footnotePr><w:numFmt w:val=\"chineseCounting\"/></w:footnotePr>" },
        // A paper whose settings number its notes.
        { "<w:pgSz w:w=\"11906\" w:h=\"16838\"/>", "<w:footnotePr><w:numFmt w:val=\"chineseCounting\"/></w:footnotePr>",
            nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paperSection);
        DocxFixture paper;
        paper.body = QStringLiteral("<w:p/><w:sectPr>%1</w:sectPr>").arg(QString::fromUtf8(c.paperSection));
        paper.write(paperPath);
        if (c.paperSettings) {
            auto written = OpcPackage::open(paperPath);
            ASSERT_TRUE(written);
            written->setPart(QStringLiteral("word/settings.xml"),
                QByteArray("<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">")
                    + c.paperSettings + "</w:settings>",
                QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml"));
            OpcRelationships rels = written->relationships(QStringLiteral("word/document.xml"));
            rels.add(QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings"),
                QStringLiteral("settings.xml"));
            written->setRelationships(QStringLiteral("word/document.xml"), rels);
            ASSERT_TRUE(written->save(paperPath));
        }
        WordApplication app;
        WordDocument& document = app.Documents().Open(paperPath);
        app.Selection().InsertFile(path, QStringLiteral("Q1"));
        EXPECT_TRUE(app.faults().isEmpty()) << app.faults().join(u'\n').toStdString();
        const QString body = writtenXml(document.model());
        EXPECT_TRUE(!c.written || body.contains(QString::fromUtf8(c.written))) << body.toStdString();
        EXPECT_EQ(body.count(QStringLiteral("<w:footnotePr>")), c.written ? 1 : 0) << body.toStdString();
    }
}

// A note's reference stands in a run of its own on a paper, though text of its format follows it: other office
// software takes text after a reference in its run for the note's mark. A custom mark stays in its reference's run.
TEST_F(NotesTest, AReferenceStandsInARunOfItsOwn)
{
    DocxFixture question;
    const QString superscript = QStringLiteral("<w:rPr><w:vertAlign w:val=\"superscript\"/></w:rPr>");
    question.body
        = QStringLiteral("<w:p><w:bookmarkStart w:id=\"0\" w:name=\"Q1\"/><w:r><w:t>題目</w:t></w:r>"
                         "<w:r>%1<w:t>a</w:t><w:footnoteReference w:id=\"1\"/></w:r><w:r>%1<w:t>b</w:t></w:r>"
                         "<w:r>%1<w:footnoteReference w:customMarkFollows=\"1\" w:id=\"2\"/><w:t>※</w:t></w:r>"
                         "<w:bookmarkEnd w:id=\"0\"/></w:p>")
              .arg(superscript);
    auto package = OpcPackage::fromBytes(question.bytes(), QStringLiteral("q.docx"));
    ASSERT_TRUE(package);
    package->setPart(QStringLiteral("word/footnotes.xml"),
        "<w:footnotes xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:footnote w:id=\"1\"><w:p><w:r><w:footnoteRef/></w:r><w:r><w:t>註一</w:t></w:r></w:p></w:footnote>"
        "<w:footnote w:id=\"2\"><w:p><w:r><w:t>※註二</w:t></w:r></w:p></w:footnote></w:footnotes>",
        QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml"));
    OpcRelationships rels = package->relationships(QStringLiteral("word/document.xml"));
    rels.add(QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/footnotes"),
        QStringLiteral("footnotes.xml"));
    package->setRelationships(QStringLiteral("word/document.xml"), rels);
    const QString path = m_root.filePath(QStringLiteral("q.docx"));
    ASSERT_TRUE(package->save(path));

    WordApplication app;
    WordDocument& document = app.Documents().Open(paperPath);
    app.Selection().InsertFile(path, QStringLiteral("Q1"));
    EXPECT_TRUE(app.faults().isEmpty()) << app.faults().join(u'\n').toStdString();
    const QString body = writtenXml(document.model());
    static const QRegularExpression runs(QStringLiteral("<w:r>(.*?)</w:r>"));
    QStringList written;
    for (auto it = runs.globalMatch(body); it.hasNext();)
        written << it.next()
                       .captured(1)
                       .remove(superscript)
                       .remove(QRegularExpression(QStringLiteral(" w:id=\"\\d+\"")))
                       .remove(QStringLiteral("<w:rPr/>"));
    EXPECT_EQ(written,
        (QStringList { QStringLiteral("<w:t>題目</w:t>"), QStringLiteral("<w:t>a</w:t>"),
            QStringLiteral("<w:footnoteReference/>"), QStringLiteral("<w:t>b</w:t>"),
            QStringLiteral("<w:footnoteReference w:customMarkFollows=\"1\"/><w:t>※</w:t>"),
            QStringLiteral("<w:t>一、</w:t>") }))
        << body.toStdString();
}
