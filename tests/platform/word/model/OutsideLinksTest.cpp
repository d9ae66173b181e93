#include "platform/opc/OpcPackage.h"
#include "platform/word/drawing/WordShapes.h"
#include "platform/word/model/DocModel.h"

#include "platform/word/PackageCheck.h"
#include "platform/word/WordAppFixture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QString corpusPath(const char* name) { return QStringLiteral(TEST_DATA_DIR "/docx-corpus/") + QLatin1String(name); }

using OutsideLinksTest = WordAppFixture;

} // namespace

// Fields that would fetch a file when the paper opens go, and leave the text they show; what remains is plain text,
// also with field codes shown.
TEST_F(OutsideLinksTest, FetchingFieldsKeepWhatTheyShow)
{
    const std::pair<const char*, QStringList> cases[]
        = { { "links-fields.docx",
                { QStringLiteral("shown picture"), QStringLiteral("included text"), QStringLiteral("linked cell") } },
              { "links-field-computed.docx", { QStringLiteral("computed result") } } };
    for (const auto& [name, shown] : cases) {
        SCOPED_TRACE(name);
        WordDocument& paper = app.Documents().Add();
        sel().TypeText(QStringLiteral("PAPER\r"));
        sel().InsertFile(corpusPath(name), QStringLiteral("Q1"));
        paper.ActiveWindow().View().ShowFieldCodes(true);
        const QString text = paper.Content().Text();
        for (const QString& result : shown)
            EXPECT_TRUE(text.contains(result)) << result.toStdString() << ": " << text.toStdString();
        for (const char* code : { "INCLUDEPICTURE", "INCLUDETEXT", "LINK", "DDEAUTO", "QUOTE" })
            EXPECT_FALSE(text.contains(QLatin1String(code))) << code << ": " << text.toStdString();
        EXPECT_EQ(paper.model().text(0, paper.model().size(), true).text.count(QChar(0x13)), 0);
        paper.Close();
    }
}

// A picture linked to an outside file goes; one that is embedded as well keeps its embedded copy; an OLE link
// goes with its object. Nothing of it is named as damaged: the file is named once for its outside links.
TEST_F(OutsideLinksTest, LinkedPicturesGoUnlessEmbeddedAndTheFileIsNamedOnce)
{
    const struct
    {
        const char* name;
        int pictures;
    } cases[] = { { "links-picture-linked.docx", 0 }, { "links-picture-linked-embedded.docx", 1 },
        { "links-picture-prefix.docx", 0 }, { "links-picture-vml.docx", 0 }, { "links-ole.docx", 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = corpusPath(c.name);
        WordDocument& paper = app.Documents().Add();
        sel().InsertFile(path, QStringLiteral("Q1"));
        sel().InsertFile(path);
        const int pictures = paper.InlineShapes().Count();
        EXPECT_EQ(pictures, 2 * c.pictures);
        EXPECT_EQ(app.faults(), QStringList());
        EXPECT_EQ(app.linksRemoved().count(path), 1);
        const QString saved = m_root.filePath(QLatin1String(c.name));
        paper.SaveAs(saved);
        paper.Close();
        EXPECT_EQ(packageProblems(saved), QStringList());
    }
}

// The working copy of a template is named as the template; a file opened and inserted again is named once.
TEST_F(OutsideLinksTest, AWorkingCopyIsNamedAsItsTemplate)
{
    const QString original = corpusPath("links-settings.docx");
    const QString copy = m_root.filePath(QStringLiteral(".paper.docx.part"));
    ASSERT_TRUE(QFile::copy(original, copy));
    app.setOriginal(copy, original);
    app.Documents().Open(copy);
    app.Selection().InsertFile(corpusPath("links-header.docx"));
    app.Selection().InsertFile(corpusPath("links-header.docx"));
    app.Selection().InsertFile(corpusPath("good.docx"));
    EXPECT_EQ(app.linksRemoved(), (QStringList { original, corpusPath("links-header.docx") }));
}

// A picture whose part is missing is left out where it stood: inserting the question says so, inserting the
// answer beside it does not.
TEST_F(OutsideLinksTest, APictureLeftOutOnReadingIsSaidWhereItStood)
{
    app.Documents().Add();
    const QString path = corpusPath("image-missing.docx");
    sel().InsertFile(path, QStringLiteral("A1"));
    EXPECT_EQ(app.faults(), QStringList());
    sel().InsertFile(path, QStringLiteral("Q1"));
    EXPECT_EQ(app.faults(), QStringList { path + QStringLiteral(" 缺少 word/media/image1.png，該圖片或物件未插入") });
    EXPECT_TRUE(app.linksRemoved().isEmpty());
}

namespace {

/// The relationships of `part` in the package saved at `path`, and its XML.
std::pair<OpcRelationships, QByteArray> savedPart(const QString& path, const QString& part)
{
    auto package = OpcPackage::open(path);
    if (!package)
        return {};
    return { package->relationships(part), package->part(part) };
}

} // namespace

// An outside relationship of the hyperlink type serves only a hyperlink a reader clicks: a picture (DrawingML or
// VML), a header's picture, an attached template, a mail-merge source, a frame or a picture bullet that names one
// goes as other outside links go, and the file is named; a clicked picture keeps it.
TEST_F(OutsideLinksTest, AnOutsideRelationshipServesOnlyWhatAReaderClicks)
{
    const struct
    {
        const char* name;
        bool named;
        const char* part; ///< where the use stood
        const char* use; ///< what must be gone from it, or stay when the file is not named
    } cases[] = { { "links-hyperlink-picture.docx", true, "word/document.xml", "r:link" },
        { "links-hyperlink-vml.docx", true, "word/document.xml", "v:imagedata" },
        { "links-vml-relid.docx", true, "word/document.xml", "v:imagedata" },
        { "links-hyperlink-header.docx", true, "word/header1.xml", "r:link" },
        { "links-hyperlink-settings.docx", true, "word/settings.xml", "r:id" },
        { "links-hyperlink-frames.docx", true, "word/webSettings.xml", "r:id" },
        { "links-hyperlink-bullet.docx", true, "word/numbering.xml", "v:imagedata" },
        { "links-hyperlink-clicked.docx", false, "word/document.xml", "a:hlinkClick r:id=\"rId9\"" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = corpusPath(c.name);
        const QString saved = m_root.filePath(QLatin1String(c.name));
        WordDocument& doc = app.Documents().Open(path);
        doc.SaveAs(saved);
        doc.Close();
        EXPECT_EQ(app.linksRemoved().contains(path), c.named);
        EXPECT_EQ(packageProblems(saved), QStringList());
        const auto [rels, xml] = savedPart(saved, QLatin1String(c.part));
        EXPECT_EQ(xml.contains(c.use), !c.named) << xml.toStdString();

        // Inserted into a paper: a clicked picture stays with its outside relationship, a linked one goes.
        WordDocument& paper = app.Documents().Add();
        sel().InsertFile(path, QStringLiteral("Q1"));
        const QString output = m_root.filePath(QStringLiteral("paper-") + QLatin1String(c.name));
        paper.SaveAs(output);
        paper.Close();
        EXPECT_EQ(packageProblems(output), QStringList());
        const auto [paperRels, paperXml] = savedPart(output, QStringLiteral("word/document.xml"));
        const bool clicked = !c.named;
        EXPECT_EQ(paperXml.contains("a:hlinkClick"), clicked);
        EXPECT_EQ(std::count_if(paperRels.items().begin(), paperRels.items().end(),
                      [](const OpcRelationship& r) { return r.external; }),
            clicked ? 1 : 0);
    }
    EXPECT_EQ(app.faults(), QStringList());
}

// Word links a picture to a bookmark of its own document by a hyperlink relationship to "#name" not marked external,
// which names no part: the picture prints, its link goes, and nothing is said missing or outside.
TEST_F(OutsideLinksTest, APictureLinkedToABookmarkPrintsWithoutItsLink)
{
    const QString path = corpusPath("links-picture-bookmark.docx");
    WordDocument& paper = app.Documents().Add();
    sel().InsertFile(path, QStringLiteral("Q1"));
    EXPECT_EQ(paper.InlineShapes().Count(), 1);
    const QString output = m_root.filePath(QStringLiteral("paper-bookmark.docx"));
    paper.SaveAs(output);
    paper.Close();
    EXPECT_EQ(app.faults(), QStringList());
    EXPECT_TRUE(app.linksRemoved().isEmpty());
    EXPECT_EQ(packageProblems(output), QStringList());
    const auto [rels, xml] = savedPart(output, QStringLiteral("word/document.xml"));
    EXPECT_TRUE(xml.contains("<a:blip r:embed=")) << xml.toStdString();
    EXPECT_FALSE(xml.contains("hlinkClick")) << xml.toStdString();
    for (const OpcRelationship& rel : rels.items())
        EXPECT_FALSE(rel.target.contains(QLatin1Char('#'))) << rel.target.toStdString();
}

// A chunk of another document held in the package (RTF, a whole .docx whose picture is linked to a web address,
// HTML) goes with its part when the file is read, as a template or as a question, and the file is named once for
// content it cannot print, not for outside links.
TEST_F(OutsideLinksTest, AChunkOfAnotherDocumentGoesWithItsPart)
{
    const std::pair<const char*, const char*> cases[] = { { "links-altchunk-rtf.docx", "word/chunk1.rtf" },
        { "links-altchunk-docx.docx", "word/afchunk.docx" }, { "altchunk-question.docx", "word/afchunk.htm" } };
    for (const auto& [name, chunk] : cases) {
        SCOPED_TRACE(name);
        const QString path = corpusPath(name);
        const QString saved = m_root.filePath(QLatin1String(name));
        WordDocument& doc = app.Documents().Open(path);
        doc.SaveAs(saved);
        doc.Close();
        EXPECT_FALSE(app.linksRemoved().contains(path));
        EXPECT_EQ(app.embeddedRemoved().count(path), 1);
        EXPECT_EQ(packageProblems(saved), QStringList());
        auto package = OpcPackage::open(saved);
        ASSERT_TRUE(package);
        EXPECT_FALSE(package->hasPart(QLatin1String(chunk)));
        EXPECT_FALSE(package->part(QStringLiteral("word/document.xml")).contains("altChunk"));
        EXPECT_TRUE(
            QString::fromUtf8(package->part(QStringLiteral("word/document.xml"))).contains(QStringLiteral("QUESTION")));

        WordDocument& paper = app.Documents().Add();
        sel().InsertFile(path);
        const QString output = m_root.filePath(QStringLiteral("paper-") + QLatin1String(name));
        paper.SaveAs(output);
        paper.Close();
        EXPECT_EQ(packageProblems(output), QStringList());
        auto written = OpcPackage::open(output);
        ASSERT_TRUE(written);
        EXPECT_FALSE(written->part(QStringLiteral("word/document.xml")).contains("altChunk"));
        for (const QString& part : written->partNames())
            EXPECT_FALSE(part.endsWith(QLatin1String(".rtf")) || part.endsWith(QLatin1String(".docx"))
                || part.endsWith(QLatin1String(".htm")))
                << part.toStdString();
        EXPECT_FALSE(app.linksRemoved().contains(path));
        EXPECT_EQ(app.embeddedRemoved().count(path), 1);
    }
    // A chunk at an address is an outside link, as before.
    const QString outside = corpusPath("links-altchunk.docx");
    app.Documents().Open(outside).Close();
    EXPECT_TRUE(app.linksRemoved().contains(outside));
    EXPECT_FALSE(app.embeddedRemoved().contains(outside));
}

// Word reads a field's keyword after the leading spaces, up to the first space, quote (straight or curly) or
// backslash, in any case, and a code that a simple field starts is what that field gives: each field here fetches,
// goes, and leaves what it shows. A lone field of each kind that fetches goes too.
TEST_F(OutsideLinksTest, FieldsThatFetchGoInEveryShapeWordReads)
{
    const std::pair<const char*, const char*> cases[] = { { "links-field-glued.docx", "glued picture" },
        { "links-field-simple-code.docx", "computed result" }, { "links-field-dde.docx", "shown dde" },
        { "links-field-include.docx", "shown include" }, { "links-field-import.docx", "shown import" },
        { "links-field-rd.docx", "shown rd" }, { "links-field-database.docx", "shown database" },
        { "links-field-curly-left.docx", "curly picture" }, { "links-field-curly-right.docx", "curly text" } };
    for (const auto& [name, shown] : cases) {
        SCOPED_TRACE(name);
        const QString path = corpusPath(name);
        WordDocument& paper = app.Documents().Add();
        sel().TypeText(QStringLiteral("PAPER\r"));
        sel().InsertFile(path, QStringLiteral("Q1"));
        paper.ActiveWindow().View().ShowFieldCodes(true);
        const QString text = paper.Content().Text();
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String("://"))) << text.toStdString();
        EXPECT_EQ(paper.model().text(0, paper.model().size(), true).text.count(QChar(0x13)), 0);
        EXPECT_TRUE(app.linksRemoved().contains(path));
        paper.Close();
    }
}

// A header's fields are cleaned whatever content type the package gives the header (here only the default type
// of .xml), and also when they are its only outside links: each goes and leaves what it shows.
TEST_F(OutsideLinksTest, HeadersAreKnownByTheirRelationshipAndCleaned)
{
    const std::pair<const char*, QStringList> cases[]
        = { { "links-field-header-default.docx", { QStringLiteral("header picture"), QStringLiteral("header text") } },
              { "links-header-field-only.docx", { QStringLiteral("header picture") } } };
    for (const auto& [name, shown] : cases) {
        SCOPED_TRACE(name);
        const QString path = corpusPath(name);
        const QString saved = m_root.filePath(QLatin1String(name));
        WordDocument& doc = app.Documents().Open(path);
        doc.SaveAs(saved);
        doc.Close();
        EXPECT_TRUE(app.linksRemoved().contains(path));
        EXPECT_EQ(packageProblems(saved), QStringList());
        const QString header = QString::fromUtf8(savedPart(saved, QStringLiteral("word/header1.xml")).second);
        for (const QString& text : shown)
            EXPECT_TRUE(header.contains(text)) << header.toStdString();
        for (const char* code : { "INCLUDEPICTURE", "INCLUDETEXT", "DDEAUTO", "fldChar" })
            EXPECT_FALSE(header.contains(QLatin1String(code))) << header.toStdString();
    }
}

// A relationship that names its part in another case, or percent-encoded, names that part: the picture stays, and
// the saved relationship names the part as it is written, which is how stricter readers look it up.
TEST_F(OutsideLinksTest, PartNamesCompareByThePackageRulesAndAreWrittenAsThePartsHaveThem)
{
    const std::pair<const char*, const char*> cases[]
        = { { "names-target-case.docx", "word/header1.xml" }, { "names-target-percent.docx", "word/document.xml" } };
    for (const auto& [name, part] : cases) {
        SCOPED_TRACE(name);
        const QString path = corpusPath(name);
        const QString saved = m_root.filePath(QLatin1String(name));
        WordDocument& doc = app.Documents().Open(path);
        doc.SaveAs(saved);
        doc.Close();
        EXPECT_EQ(packageProblems(saved), QStringList());
        const auto [rels, xml] = savedPart(saved, QLatin1String(part));
        EXPECT_TRUE(xml.contains("r:embed")) << xml.toStdString();
        QStringList targets;
        for (const OpcRelationship& r : rels.items())
            if (r.type.endsWith(QLatin1String("/image")))
                targets << r.target;
        EXPECT_EQ(targets, QStringList { QStringLiteral("media/image1.png") });
        auto package = OpcPackage::open(saved);
        ASSERT_TRUE(package);
        EXPECT_TRUE(package->contentType(QLatin1String(part)).endsWith(QLatin1String("+xml")));
        EXPECT_NE(package->contentType(QLatin1String(part)), QStringLiteral("application/xml"));

        WordDocument& paper = app.Documents().Add();
        sel().InsertFile(path, QStringLiteral("Q1"));
        EXPECT_EQ(paper.InlineShapes().Count(), 1);
        const QString output = m_root.filePath(QStringLiteral("paper-") + QLatin1String(name));
        paper.SaveAs(output);
        paper.Close();
        EXPECT_EQ(packageProblems(output), QStringList());
    }
    EXPECT_EQ(app.faults(), QStringList());
    EXPECT_TRUE(app.linksRemoved().isEmpty());
}

// An address outside the package that an attribute holds is kept only where a reader clicks it, the hyperlink of a
// VML shape: a VML picture's source (a relationship named by r:href, an address in src or o:href) goes as linked
// pictures go, keeping the copy embedded in the package, and so does a foreign element that includes an address;
// the file is named for it. Neither the document saved as a template is, nor a paper it is inserted into, holds one.
TEST_F(OutsideLinksTest, OutsideAddressesStayOnlyWhereAReaderClicks)
{
    const struct
    {
        const char* name;
        bool named;
        bool picture; ///< the VML picture stays
    } cases[] = { { "links-vml-href.docx", true, false }, { "links-vml-href-embedded.docx", true, true },
        { "links-vml-src.docx", true, false }, { "links-vml-original.docx", true, true },
        { "links-xinclude.docx", true, false }, { "links-vml-clicked.docx", false, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = corpusPath(c.name);
        const QString saved = m_root.filePath(QLatin1String(c.name));
        WordDocument& doc = app.Documents().Open(path);
        doc.SaveAs(saved);
        doc.Close();
        WordDocument& paper = app.Documents().Add();
        sel().TypeText(QStringLiteral("PAPER\r"));
        sel().InsertFile(path, QStringLiteral("Q1"));
        const QString output = m_root.filePath(QStringLiteral("paper-") + QLatin1String(c.name));
        paper.SaveAs(output);
        paper.Close();
        EXPECT_EQ(app.linksRemoved().contains(path), c.named);
        for (const QString& written : { saved, output }) {
            SCOPED_TRACE(written.toStdString());
            EXPECT_EQ(packageProblems(written), QStringList());
            const QByteArray xml = savedPart(written, QStringLiteral("word/document.xml")).second;
            EXPECT_TRUE(xml.contains("QUESTION")) << xml.toStdString();
            EXPECT_EQ(xml.contains("127.0.0.1"), !c.named) << xml.toStdString();
            EXPECT_FALSE(xml.contains("quellon-probe") || xml.contains("include")) << xml.toStdString();
            EXPECT_EQ(xml.contains("<v:imagedata"), c.picture) << xml.toStdString();
        }
    }
    EXPECT_EQ(app.faults(), QStringList());
}

// The notes of a question are cleaned as its story is, though their part holds no relationship: a field that fetches
// goes from a footnote and from an endnote, leaving what it shows, and the file is named.
TEST_F(OutsideLinksTest, FieldsThatFetchGoFromNotes)
{
    for (const char* kind : { "footnote", "endnote" }) {
        SCOPED_TRACE(kind);
        const QString note = QLatin1String(kind);
        DocxFixture question;
        question.body = QStringLiteral("<w:p><w:bookmarkStart w:id=\"0\" w:name=\"Q1\"/><w:r><w:t>QUESTION</w:t></w:r>"
                                       "<w:r><w:%1Reference w:id=\"1\"/></w:r><w:bookmarkEnd w:id=\"0\"/></w:p>")
                            .arg(note);
        auto package = OpcPackage::fromBytes(question.bytes(), QStringLiteral("q.docx"));
        ASSERT_TRUE(package);
        const QString part = QStringLiteral("word/%1s.xml").arg(note);
        package->setPart(part,
            QStringLiteral(
                "<w:%1s xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:%1 "
                "w:id=\"1\"><w:p><w:r><w:%1Ref/></w:r><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r>"
                "<w:instrText xml:space=\"preserve\"> INCLUDEPICTURE \"http://example.com/p.png\" </w:instrText>"
                "</w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>註圖</w:t></w:r><w:r>"
                "<w:fldChar w:fldCharType=\"end\"/></w:r></w:p></w:%1></w:%1s>")
                .arg(note)
                .toUtf8(),
            QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.%1s+xml").arg(note));
        OpcRelationships rels = package->relationships(QStringLiteral("word/document.xml"));
        rels.add(QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/%1s").arg(note),
            QStringLiteral("%1s.xml").arg(note));
        package->setRelationships(QStringLiteral("word/document.xml"), rels);
        const QString path = m_root.filePath(QStringLiteral("question-%1.docx").arg(note));
        ASSERT_TRUE(package->save(path));

        WordDocument& paper = app.Documents().Add();
        sel().InsertFile(path, QStringLiteral("Q1"));
        const QString output = m_root.filePath(QStringLiteral("paper-%1.docx").arg(note));
        paper.SaveAs(output);
        paper.Close();
        EXPECT_TRUE(app.linksRemoved().contains(path));
        EXPECT_EQ(packageProblems(output), QStringList());
        const QString notes = QString::fromUtf8(savedPart(output, part).second);
        EXPECT_TRUE(notes.contains(QStringLiteral("註圖"))) << notes.toStdString();
        EXPECT_FALSE(notes.contains(QStringLiteral("INCLUDEPICTURE"))) << notes.toStdString();
    }
    EXPECT_EQ(app.faults(), QStringList());
}

// A field that fetches and is never ended goes with the rest of its paragraph only, where reading ends it: the answer
// and the explanation after it stay, whether the field holds its own code or its code starts with a field of its own.
TEST_F(OutsideLinksTest, AFetchingFieldLeftOpenGoesWithItsParagraphOnly)
{
    const QString begin = QStringLiteral("<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>");
    const QString code
        = QStringLiteral("<w:r><w:instrText xml:space=\"preserve\"> INCLUDEPICTURE \"http://example.com/p.png\" "
                         "</w:instrText></w:r>");
    for (const QString& leftOpen : { begin + code, begin + begin + begin }) {
        SCOPED_TRACE(leftOpen.toStdString());
        WordDocument& question = open(QStringLiteral("<w:p><w:bookmarkStart w:id=\"0\" w:name=\"Q1\"/>"
                                                     "<w:r><w:t>QUESTION</w:t></w:r>%1<w:r><w:t>code</w:t></w:r></w:p>"
                                                     "<w:p><w:bookmarkEnd w:id=\"0\"/><w:bookmarkStart w:id=\"1\" "
                                                     "w:name=\"A1\"/><w:r><w:t>ANSWER</w:t></w:r></w:p>"
                                                     "<w:p><w:bookmarkEnd w:id=\"1\"/><w:r><w:t>EXPLANATION</w:t></w:r>"
                                                     "</w:p>")
                                          .arg(leftOpen));
        const QString text = question.Content().Text();
        EXPECT_TRUE(text.startsWith(QStringLiteral("QUESTION"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\rANSWER\rEXPLANATION\r"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("code"))) << text.toStdString();
        question.Close();
    }
}
