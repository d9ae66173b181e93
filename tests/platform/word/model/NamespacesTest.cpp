#include "platform/opc/OpcPackage.h"
#include "platform/word/drawing/WordShapes.h"
#include "platform/word/model/DocModel.h"

#include "platform/word/PackageCheck.h"
#include "platform/word/WordAppFixture.h"
#include "support/LibreOffice.h"
#include "support/LoopbackServer.h"
#include "support/PythonDocx.h"
#include "support/QtPrinters.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

namespace {

QString corpusPath(const char* name) { return QStringLiteral(TEST_DATA_DIR "/docx-corpus/") + QLatin1String(name); }

/// One part of the package saved at `path`, parsed.
struct SavedPart
{
    QByteArray bytes;
    pugi::xml_document doc;

    SavedPart(const QString& path, const QString& part)
    {
        if (auto package = OpcPackage::open(path))
            bytes = package->part(part);
        doc.load_buffer(bytes.constData(), size_t(bytes.size()));
    }
    pugi::xml_node root() const { return doc.document_element(); }
    QString declared(const char* prefix) const
    {
        return QString::fromUtf8(root().attribute((QByteArray("xmlns:") + prefix).constData()).value());
    }
    QStringList ignorable() const
    {
        return QString::fromUtf8(root().attribute("mc:Ignorable").value()).split(u' ', Qt::SkipEmptyParts);
    }
};

using NamespacesTest = WordAppFixture;

} // namespace

// A question that binds WordprocessingML to another prefix, or makes it the default namespace, is read as Word and
// LibreOffice read it: fields that fetch go and leave what they show, tracked changes are accepted, comments stay
// behind and a footnote comes along with its text. Another vocabulary bound to w: keeps its content under a prefix
// of its own, declared in the paper and ignorable as the question said.
TEST_F(NamespacesTest, WordprocessingMLIsReadByItsNamespaceWhateverItsPrefix)
{
    struct Case
    {
        const char* file;
        QStringList shown;
        QStringList gone; ///< from the text, field codes shown
        QStringList goneFromXml; ///< from the paper's main part as written
        bool linksRemoved;
        int pictures;
    };
    const Case cases[] = {
        { "ns-question-fields.docx",
            { QStringLiteral("QUESTION 命名空間"), QStringLiteral("shown picture"), QStringLiteral("included text") },
            { QStringLiteral("INCLUDEPICTURE"), QStringLiteral("INCLUDETEXT"), QStringLiteral("127.0.0.1") },
            { QStringLiteral("fldChar"), QStringLiteral("fldSimple") }, true, 0 },
        { "ns-default-namespace.docx",
            { QStringLiteral("QUESTION 預設"), QStringLiteral("shown picture"), QStringLiteral("included text") },
            { QStringLiteral("INCLUDEPICTURE"), QStringLiteral("INCLUDETEXT"), QStringLiteral("127.0.0.1") },
            { QStringLiteral("fldChar"), QStringLiteral("fldSimple") }, true, 1 },
        { "ns-tracked-changes.docx", { QStringLiteral("QUESTION 修訂 INSERTEDTEXT") },
            { QStringLiteral("DELETEDTEXT") },
            { QStringLiteral("<w:del "), QStringLiteral("<w:ins "), QStringLiteral("delText") }, false, 0 },
        { "ns-notes-comments.docx", { QStringLiteral("QUESTION 註腳"), QStringLiteral(" commented") },
            { QStringLiteral("COMMENTTEXT") }, { QStringLiteral("w:comment") }, false, 0 },
        { "ns-strict.docx", { QStringLiteral("QUESTION 嚴格") }, {}, { QStringLiteral("purl.oclc.org") }, false, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = corpusPath(c.file);
        WordDocument& paper = app.Documents().Add();
        sel().TypeText(QStringLiteral("PAPER\r"));
        sel().InsertFile(path, QStringLiteral("Q1"));
        paper.ActiveWindow().View().ShowFieldCodes(true);
        const QString text = paper.Content().Text();
        for (const QString& shown : c.shown)
            EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << ": " << text.toStdString();
        for (const QString& gone : c.gone)
            EXPECT_FALSE(text.contains(gone)) << gone.toStdString() << ": " << text.toStdString();
        EXPECT_EQ(paper.model().text(0, paper.model().size(), true).text.count(QChar(0x13)), 0);
        EXPECT_EQ(paper.InlineShapes().Count(), c.pictures);
        EXPECT_EQ(app.linksRemoved().contains(path), c.linksRemoved);
        EXPECT_EQ(app.faults(), QStringList());
        const QString saved = m_root.filePath(QLatin1String(c.file));
        paper.SaveAs(saved);
        paper.Close();
        EXPECT_EQ(packageProblems(saved), QStringList());
        const SavedPart main(saved, QStringLiteral("word/document.xml"));
        for (const QString& gone : c.goneFromXml)
            EXPECT_FALSE(QString::fromUtf8(main.bytes).contains(gone)) << gone.toStdString();
    }

    const SavedPart fields(
        m_root.filePath(QStringLiteral("ns-question-fields.docx")), QStringLiteral("word/document.xml"));
    QString other;
    for (pugi::xml_attribute a : fields.root().attributes())
        if (QByteArray(a.value()) == "urn:quellon:test:other")
            other = QString::fromUtf8(a.name()).mid(6);
    ASSERT_FALSE(other.isEmpty()) << fields.bytes.toStdString();
    EXPECT_NE(other, QStringLiteral("w"));
    EXPECT_TRUE(fields.bytes.contains(" " + other.toUtf8() + ":mark=\"1\"")) << fields.bytes.toStdString();
    EXPECT_TRUE(fields.ignorable().contains(other)) << fields.bytes.toStdString();

    const QString notes = m_root.filePath(QStringLiteral("ns-notes-comments.docx"));
    EXPECT_TRUE(
        SavedPart(notes, QStringLiteral("word/document.xml")).bytes.contains("<w:footnoteReference w:id=\"1\"/>"));
    auto package = OpcPackage::open(notes);
    ASSERT_TRUE(package);
    QStringList footnotes;
    const OpcRelationships rels = package->relationships(QStringLiteral("word/document.xml"));
    for (const OpcRelationship& rel : rels.items())
        if (rel.type.endsWith(QLatin1String("/footnotes")))
            footnotes << OpcPackage::resolveTarget(QStringLiteral("word/document.xml"), rel.target);
    ASSERT_EQ(footnotes.size(), 1);
    EXPECT_TRUE(package->part(footnotes[0]).contains("FOOTNOTETEXT"));

    // A Strict question's parts are found under Strict's relationship types, and the paper names them as it names
    // its own.
    auto strict = OpcPackage::open(m_root.filePath(QStringLiteral("ns-strict.docx")));
    ASSERT_TRUE(strict);
    const OpcRelationships strictRels = strict->relationships(QStringLiteral("word/document.xml"));
    for (const auto& [kind, text] : { std::pair("footnotes", "STRICTFOOTNOTE"), std::pair("endnotes", "STRICTENDNOTE"),
             std::pair("image", "PNG") }) {
        SCOPED_TRACE(kind);
        const OpcRelationship* rel = strictRels.findByType(
            QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/")
            + QLatin1String(kind));
        ASSERT_TRUE(rel);
        EXPECT_TRUE(
            strict->part(OpcPackage::resolveTarget(QStringLiteral("word/document.xml"), rel->target)).contains(text));
    }
    for (const OpcRelationship& rel : strictRels.items())
        EXPECT_FALSE(rel.type.contains(QLatin1String("purl.oclc.org"))) << rel.type.toStdString();
}

// A template whose body and header bind WordprocessingML to prefixes of their own loses the fields that fetch in
// both, keeping what they show; the file is named for its outside links.
TEST_F(NamespacesTest, ATemplatesHeaderAndBodyAreCleanedWhateverTheirPrefixes)
{
    const QString path = corpusPath("ns-template-header.docx");
    WordDocument& doc = app.Documents().Open(path);
    sel().TypeText(QStringLiteral("PAPER\r"));
    const QString saved = m_root.filePath(QStringLiteral("template.docx"));
    doc.SaveAs(saved);
    doc.Close();
    EXPECT_TRUE(app.linksRemoved().contains(path));
    EXPECT_EQ(packageProblems(saved), QStringList());
    const std::pair<const char*, const char*> parts[]
        = { { "word/document.xml", "template picture" }, { "word/header1.xml", "header picture" } };
    for (const auto& [part, shown] : parts) {
        SCOPED_TRACE(part);
        const QByteArray xml = SavedPart(saved, QLatin1String(part)).bytes;
        EXPECT_TRUE(xml.contains(shown)) << xml.toStdString();
        for (const char* gone : { "INCLUDEPICTURE", "fldChar", "127.0.0.1" })
            EXPECT_FALSE(xml.contains(gone)) << gone;
    }
}

// A question whose list and style are as Word 2016 and later write them (w15 and w16cid on the list, w14 properties
// and alternate content in the list level and the style, an extension of another vocabulary) makes a paper whose
// numbering and styles declare every prefix they use and list the extensions as ignorable.
TEST_F(NamespacesTest, ListsAndStylesAsWordWritesThemKeepTheirPrefixesDeclared)
{
    WordDocument& paper = app.Documents().Add();
    sel().TypeText(QStringLiteral("PAPER\r"));
    sel().InsertFile(corpusPath("ns-word365-lists-styles.docx"), QStringLiteral("Q1"));
    const QString saved = m_root.filePath(QStringLiteral("paper.docx"));
    paper.SaveAs(saved);
    paper.Close();
    EXPECT_EQ(packageProblems(saved), QStringList());

    const SavedPart numbering(saved, QStringLiteral("word/numbering.xml"));
    EXPECT_TRUE(numbering.bytes.contains("w15:restartNumberingAfterBreak=\"0\"")) << numbering.bytes.toStdString();
    EXPECT_TRUE(numbering.bytes.contains("w16cid:durableId=")) << numbering.bytes.toStdString();
    EXPECT_TRUE(numbering.bytes.contains("<mc:Choice Requires=\"w14\">")) << numbering.bytes.toStdString();
    const SavedPart styles(saved, QStringLiteral("word/styles.xml"));
    EXPECT_TRUE(styles.bytes.contains("w14:textOutline")) << styles.bytes.toStdString();
    EXPECT_TRUE(styles.bytes.contains("ext:mark=\"1\"")) << styles.bytes.toStdString();
    const std::pair<const char*, const char*> tables[]
        = { { "w14", "http://schemas.microsoft.com/office/word/2010/wordml" },
              { "w15", "http://schemas.microsoft.com/office/word/2012/wordml" },
              { "w16cid", "http://schemas.microsoft.com/office/word/2016/wordml/cid" },
              { "mc", "http://schemas.openxmlformats.org/markup-compatibility/2006" } };
    for (const auto& [prefix, uri] : tables)
        EXPECT_EQ(numbering.declared(prefix), QLatin1String(uri)) << prefix;
    for (const char* prefix : { "w14", "w15", "w16cid" })
        EXPECT_TRUE(numbering.ignorable().contains(QLatin1String(prefix))) << prefix;
    EXPECT_EQ(styles.declared("w14"), QStringLiteral("http://schemas.microsoft.com/office/word/2010/wordml"));
    EXPECT_EQ(styles.declared("ext"), QStringLiteral("urn:quellon:test:extension"));
    EXPECT_TRUE(styles.ignorable().contains(QStringLiteral("w14")));
    EXPECT_TRUE(styles.ignorable().contains(QStringLiteral("ext")));
}

// A question that declares as many namespaces as its main part's bytes admit, none of them used, is read and inserted;
// neither the paper nor the question saved on its own carries those declarations.
TEST_F(NamespacesTest, DeclarationsNothingUsesStayOutOfPapers)
{
    const QString path = corpusPath("ns-declarations-at-caps.docx");
    WordDocument& paper = app.Documents().Add();
    sel().InsertFile(path, QStringLiteral("Q1"));
    EXPECT_TRUE(paper.Content().Text().contains(QStringLiteral("QUESTION 宣告")));
    const QString savedPaper = m_root.filePath(QStringLiteral("paper.docx"));
    paper.SaveAs(savedPaper);
    paper.Close();
    WordDocument& own = app.Documents().Open(path);
    const QString savedOwn = m_root.filePath(QStringLiteral("own.docx"));
    own.SaveAs(savedOwn);
    own.Close();
    for (const QString& saved : { savedPaper, savedOwn }) {
        SCOPED_TRACE(saved.toStdString());
        EXPECT_EQ(packageProblems(saved), QStringList());
        const SavedPart main(saved, QStringLiteral("word/document.xml"));
        int declarations = 0;
        for (pugi::xml_attribute a : main.root().attributes())
            declarations += QByteArray(a.name()).startsWith("xmlns:");
        EXPECT_LT(declarations, 20) << main.bytes.left(2000).toStdString();
    }
}

// Papers made from every file of the corpus that binds its namespaces to prefixes of its own, and the template whose
// header and body do, open in python-docx and in LibreOffice with what they hold; LibreOffice fetches nothing from
// the address their fields named.
TEST_F(NamespacesTest, PapersFromFilesWithPrefixesOfTheirOwnOpenInLibreOfficeAndPythonDocx)
{
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable() || !PythonDocx::available())
        GTEST_SKIP() << "LibreOffice, pdftotext or python3-docx is not installed (scripts/install-deps --tests)";
    LoopbackServer probe;
    ASSERT_NE(probe.port(), 0);
    // The documents name this test's own server wherever the fixtures name theirs: else hearing nothing proves nothing.
    const QByteArray own = "127.0.0.1:" + QByteArray::number(probe.port());
    const auto partsNaming = [](const QString& path, const QByteArray& address) {
        int count = 0;
        if (auto package = OpcPackage::open(path))
            for (const QString& part : package->partNames())
                count += package->part(part).contains(address) ? 1 : 0;
        return count;
    };
    int named = 0;
    const auto addressed = [&](const char* name) {
        const QString fixture = corpusPath(name) + QStringLiteral(".docx");
        const QString copy
            = m_root.filePath(QStringLiteral("addressed-") + QLatin1String(name) + QStringLiteral(".docx"));
        EXPECT_TRUE(probe.addressedCopy(fixture, copy)) << name;
        const int naming = partsNaming(fixture, LoopbackServer::kFixtureAddress);
        EXPECT_EQ(partsNaming(copy, own), naming) << name;
        EXPECT_EQ(partsNaming(copy, LoopbackServer::kFixtureAddress), 0) << name;
        named += naming;
        return copy;
    };

    const std::pair<const char*, QStringList> questions[] = {
        { "ns-question-fields", { QStringLiteral("shownpicture"), QStringLiteral("includedtext") } },
        { "ns-default-namespace", { QStringLiteral("shownpicture"), QStringLiteral("includedtext") } },
        { "ns-tracked-changes", { QStringLiteral("INSERTEDTEXT") } },
        { "ns-notes-comments", { QStringLiteral("FOOTNOTETEXT") } },
        { "ns-strict",
            { QStringLiteral("QUESTION嚴格"), QStringLiteral("STRICTFOOTNOTE"), QStringLiteral("STRICTENDNOTE") } },
        { "ns-word365-lists-styles", { QStringLiteral("QUESTION清單") } },
        { "ns-declarations-at-caps", { QStringLiteral("QUESTION宣告") } },
    };
    QStringList documents;
    std::vector<QStringList> expected;
    for (const auto& [name, shown] : questions) {
        app.Documents().Add();
        sel().TypeText(QStringLiteral("PAPER\r"));
        sel().InsertFile(addressed(name));
        sel().TypeText(QStringLiteral("\rAFTERWARDS"));
        documents << m_root.filePath(QLatin1String(name) + QStringLiteral(".docx"));
        app.ActiveDocument().SaveAs(documents.back());
        expected.push_back(QStringList { QStringLiteral("PAPER"), QStringLiteral("AFTERWARDS") } + shown);
    }
    app.Documents().Open(addressed("ns-template-header"));
    sel().TypeText(QStringLiteral("PAPER\r"));
    documents << m_root.filePath(QStringLiteral("template.docx"));
    app.ActiveDocument().SaveAs(documents.back());
    expected.push_back({ QStringLiteral("PAPER"), QStringLiteral("templatepicture"), QStringLiteral("HEADERTEXT"),
        QStringLiteral("headerpicture") });

    EXPECT_EQ(PythonDocx::problems(documents), QString());
    const QString outDir = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(documents, QStringLiteral("pdf"), outDir, &error)) << error.toStdString();
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(documents[qsizetype(i)].toStdString());
        const QString text = LibreOffice::withoutSpaces(
            LibreOffice::pdfText(LibreOffice::convertedPath(documents[qsizetype(i)], outDir), &error));
        for (const QString& shown : expected[i])
            EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << ": " << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("DELETEDTEXT")));
        EXPECT_FALSE(text.contains(QStringLiteral("COMMENTTEXT")));
    }
    EXPECT_GT(named, 0);
    EXPECT_FALSE(probe.heardAnything());
}
