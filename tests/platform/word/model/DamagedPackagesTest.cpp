#include "platform/word/WordApplication.h"
#include "platform/word/WordError.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/DocxReader.h"

#include "platform/word/PackageCheck.h"
#include "platform/word/WordAppFixture.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct CorpusFile
{
    QString name;
    QString outcome; ///< "opens", "opens-fault", "opens-links", "refused", "too-large", "template-too-large",
                     ///< "part-refused" or "parts-damaged" (read here as "opens": the question check refuses it)
    QString refusal; ///< what the error message holds, for "refused", "too-large", "template-too-large" and
                     ///< "part-refused"
};

/// The corpus of damaged and hostile packages and what each must give (see its make_corpus.py).
std::vector<CorpusFile> corpus()
{
    std::vector<CorpusFile> files;
    QFile manifest(QStringLiteral(TEST_DATA_DIR "/docx-corpus/manifest.tsv"));
    EXPECT_TRUE(manifest.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(manifest.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines.mid(1)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        const QString outcome = fields.value(1);
        files.push_back({ fields.value(0), outcome.section(QLatin1Char(' '), 0, 0), outcome.section(QLatin1Char(' '), 1) });
    }
    return files;
}

QString corpusPath(const QString& name) { return QStringLiteral(TEST_DATA_DIR "/docx-corpus/") + name; }

using DamagedPackagesTest = WordAppFixture;

} // namespace

TEST(PackageCheck, CatchesWhatOfficeSoftwareRefuses)
{
    const QByteArray types = "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                             "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package."
                             "relationships+xml\"/><Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>";
    const QByteArray rootRels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                "<Relationship Id=\"rId1\" Type=\"t\" Target=\"word/document.xml\"/></Relationships>";
    const QByteArray document = "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                                "<w:body><w:p><w:r><w:t>x</w:t></w:r></w:p></w:body></w:document>";
    struct Case
    {
        const char* what;
        std::vector<std::pair<QByteArray, QByteArray>> entries;
        bool passes;
    };
    const Case cases[] = {
        { "a sound package",
            { { "[Content_Types].xml", types }, { "_rels/.rels", rootRels }, { "word/document.xml", document } }, true },
        { "a control character reference",
            { { "[Content_Types].xml", types }, { "_rels/.rels", rootRels },
                { "word/document.xml", QByteArray(document).replace("<w:t>x", "<w:t>&#1;") } },
            false },
        { "U+FFFF raw",
            { { "[Content_Types].xml", types }, { "_rels/.rels", rootRels },
                { "word/document.xml", QByteArray(document).replace("<w:t>x", "<w:t>\xEF\xBF\xBF") } },
            false },
        { "an undeclared prefix",
            { { "[Content_Types].xml", types }, { "_rels/.rels", rootRels },
                { "word/document.xml", QByteArray(document).replace("<w:t>x</w:t>", "<x:t/>") } },
            false },
        { "an ignorable prefix that is not declared",
            { { "[Content_Types].xml", types }, { "_rels/.rels", rootRels },
                { "word/document.xml",
                    QByteArray(document).replace("<w:body>",
                        "<w:body xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
                        "mc:Ignorable=\"w14\">") } },
            false },
        { "a missing target",
            { { "[Content_Types].xml", types }, { "_rels/.rels", QByteArray(rootRels).replace("word/", "other/") },
                { "word/document.xml", document } },
            false },
        { "a part without a content type",
            { { "[Content_Types].xml", types }, { "_rels/.rels", rootRels }, { "word/document.xml", document },
                { "word/media/image1.png", "png" } },
            false },
        { "a picture linked to an outside file",
            { { "[Content_Types].xml", types }, { "_rels/.rels", rootRels }, { "word/document.xml", document },
                { "word/_rels/document.xml.rels",
                    QByteArray(rootRels).replace("Target=\"word/document.xml\"",
                        "Target=\"file://server/x.png\" TargetMode=\"External\"") } },
            false },
        { "a hyperlink to an outside file",
            { { "[Content_Types].xml", types }, { "_rels/.rels", rootRels }, { "word/document.xml", document },
                { "word/_rels/document.xml.rels",
                    QByteArray(rootRels)
                        .replace("Type=\"t\"", "Type=\"x/hyperlink\"")
                        .replace("Target=\"word/document.xml\"",
                            "Target=\"file://server/x.png\" TargetMode=\"External\"") } },
            true },
        { "a field that includes a file",
            { { "[Content_Types].xml", types }, { "_rels/.rels", rootRels },
                { "word/document.xml",
                    QByteArray(document).replace("<w:t>x</w:t>", "<w:instrText>INCLUDE</w:instrText>"
                                                                  "<w:instrText>PICTURE \"x.png\"</w:instrText>") } },
            false },
        { "a reference to a relationship that is not there",
            { { "[Content_Types].xml", types }, { "_rels/.rels", rootRels },
                { "word/document.xml",
                    QByteArray(document)
                        .replace("<w:body>",
                            "<w:body xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">")
                        .replace("<w:t>x</w:t>", "<w:t r:id=\"rId7\">x</w:t>") } },
            false },
        { "an entry above the package",
            { { "[Content_Types].xml", types }, { "_rels/.rels", rootRels }, { "word/document.xml", document },
                { "../x.xml", document } },
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList problems = packageProblems(rawZip(c.entries));
        EXPECT_EQ(problems.isEmpty(), c.passes) << problems.join(QLatin1Char('\n')).toStdString();
    }
}

// Every file of the corpus is either refused with an error naming it, or opened, and inserted into a paper
// (whole and by its question's bookmark) that keeps its own content and passes the package checks. A file
// beyond the caps of inserted documents opens as a document of its own, and is refused for insertion; one
// beyond the caps of a template is also refused when read as a template, and every other file that opens is not.
// A question whose bookmark does not hold whole paragraphs is refused alone; one inserted ends with a paragraph
// mark, so what the paper holds next starts a paragraph of its own. Saved as a document of its own, as a template
// is, a file passes the package checks too: no link to an outside file, no relationship to a missing part. A file
// whose outside links went is named for it.
TEST_F(DamagedPackagesTest, EachFileIsRefusedCleanlyOrReadIntoASoundPaper)
{
    const std::vector<CorpusFile> files = corpus();
    ASSERT_GT(files.size(), 40u);
    for (const CorpusFile& file : files) {
        SCOPED_TRACE(file.name.toStdString());
        const QString path = corpusPath(file.name);
        const bool opens = file.outcome != QLatin1String("refused");
        const bool beyondTemplate = file.outcome == QLatin1String("template-too-large");
        const bool inserts = opens && file.outcome != QLatin1String("too-large") && !beyondTemplate;
        const bool partRefused = file.outcome == QLatin1String("part-refused");
        app.clearFaults();

        QString templateError;
        const bool template_ = DocxReader::read(path, &templateError, DocxLimits::forTemplate()) != nullptr;
        EXPECT_EQ(template_, opens && !beyondTemplate) << templateError.toStdString();
        if (!template_) {
            EXPECT_TRUE(templateError.contains(path)) << templateError.toStdString();
            EXPECT_TRUE(templateError.contains(file.refusal)) << templateError.toStdString();
        }

        // Opened as a document of its own and saved.
        try {
            WordDocument& doc = app.Documents().Open(path);
            EXPECT_TRUE(opens) << "opened";
            const QString saved = m_root.filePath(QStringLiteral("saved-") + file.name);
            doc.SaveAs(saved);
            doc.Close();
            EXPECT_EQ(packageProblems(saved), QStringList());
        } catch (const WordError& e) {
            EXPECT_FALSE(opens) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(file.refusal)) << e.message().toStdString();
        }

        // Inserted into a paper, whole and by the question's bookmark, each followed by a mark that must
        // show: nothing the insertion leaves open may take in what follows it.
        const QString after = QStringLiteral("（完）");
        WordDocument& paper = app.Documents().Add();
        WordSelection& sel = app.Selection();
        sel.TypeText(QStringLiteral("試卷標題\r"));
        bool questionInserted = false;
        for (const QString& range : { QString(), QStringLiteral("Q1") }) {
            const bool refused = !inserts || (partRefused && !range.isEmpty());
            sel.EndKey(6);
            try {
                sel.InsertFile(path, range);
                EXPECT_FALSE(refused) << "inserted";
                questionInserted = !range.isEmpty();
            } catch (const WordError& e) {
                const bool noQuestion = inserts && e.reason() == WordError::Reason::BookmarkMissing;
                EXPECT_TRUE(refused || noQuestion) << e.message().toStdString();
                if (!noQuestion) {
                    // Beyond a template's caps is beyond a question's too, whichever cap speaks first.
                    EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
                    EXPECT_TRUE(beyondTemplate || e.message().contains(file.refusal)) << e.message().toStdString();
                }
            }
            sel.EndKey(6);
            sel.TypeText(after);
        }
        const QString text = paper.Content().Text();
        EXPECT_EQ(text.count(after), 2) << text.left(200).toStdString();
        EXPECT_TRUE(text.startsWith(QStringLiteral("試卷標題\r"))) << text.left(80).toStdString();
        if (inserts) {
            EXPECT_TRUE(text.contains(QStringLiteral("QUESTION"))) << text.left(80).toStdString();
            EXPECT_EQ(text.count(QLatin1Char('\r') + after), questionInserted ? 2 : 1) << text.left(200).toStdString();
        } else {
            EXPECT_EQ(text, QStringLiteral("試卷標題\r") + after + after + QLatin1Char('\r'));
        }
        EXPECT_EQ(app.linksRemoved().contains(path), file.outcome == QLatin1String("opens-links"));
        const bool faulted = file.outcome == QLatin1String("opens-fault");
        EXPECT_EQ(!app.faults().isEmpty(), faulted) << app.faults().join(QLatin1Char('\n')).toStdString();
        for (const QString& fault : app.faults())
            EXPECT_TRUE(fault.contains(path)) << fault.toStdString();

        const QString output = m_root.filePath(QStringLiteral("paper-") + file.name);
        paper.SaveAs(output);
        paper.Close();
        EXPECT_EQ(packageProblems(output), QStringList());
        WordDocument& again = app.Documents().Open(output);
        EXPECT_TRUE(again.Content().Text().startsWith(QStringLiteral("試卷標題\r")));
        EXPECT_EQ(again.Content().Text().count(after), 2);
        again.Close();
    }
}

namespace {

const QByteArray kContentTypes
    = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
      "content-types\"><Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package."
      "relationships+xml\"/><Override PartName=\"/word/document.xml\" ContentType=\"application/vnd."
      "openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
const QByteArray kRootRelationships
    = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/"
      "2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
      "2006/relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>";

/// The main part of a question document around `body`.
QByteArray documentXml(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/"
           "wordprocessingml/2006/main\"><w:body>"
        + body + "</w:body></w:document>";
}

/// A package of three parts: the content types, the package's relationships and `document` as its main part.
QByteArray packageOf(const QByteArray& document)
{
    return rawZip({ { "[Content_Types].xml", kContentTypes }, { "_rels/.rels", kRootRelationships },
        { "word/document.xml", document } });
}

int elementsOf(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    int count = 0;
    while (!reader.atEnd())
        count += reader.readNext() == QXmlStreamReader::StartElement;
    return count;
}

} // namespace

// A question document exactly at each cap of insertion is read; one more byte of XML, element, field (complex or
// simple) or character is refused, saying which cap it passed. The documents are built from the caps.
TEST(InsertionCaps, ADocumentAtEachCapIsReadAndOnePastIsRefused)
{
    const DocxLimits caps = DocxLimits::forInsertion();
    const QByteArray emptyDocument = documentXml({});
    // Every XML part but the content types counts its elements.
    const int partElements = elementsOf(kRootRelationships) + elementsOf(emptyDocument);
    const QByteArray complexField = "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> PAGE "
                                    "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
    const QByteArray simpleField = "<w:fldSimple w:instr=\" PAGE \"/>";
    const auto fields = [&](const QByteArray& last) {
        return [&, last](int n) { return documentXml("<w:p>" + complexField.repeated(n - 1) + last + "</w:p>"); };
    };
    struct Case
    {
        const char* what;
        int cap;
        std::function<QByteArray(int)> document; ///< the main part at `n` of its measure
        QString refusal;
        bool inBytes = false; ///< the measure is the main part's size
    };
    const Case cases[] = {
        { "bytes of XML", int(caps.package.maxXmlPartBytes),
            [&](int n) {
                // A comment of characters that do not compress fills the part up to n bytes.
                const qsizetype fill = n - emptyDocument.size() - 7;
                QByteArray comment(fill, Qt::Uninitialized);
                QRandomGenerator random(34);
                for (char& c : comment)
                    c = char('a' + random.bounded(26));
                return documentXml("<!--" + comment + "-->");
            },
            QStringLiteral("XML 超過"), true },
        { "elements", caps.package.maxElements,
            [&](int n) { return documentXml(QByteArray("<w:p/>").repeated(n - partElements)); },
            QStringLiteral("XML 元素超過 %1 個").arg(caps.package.maxElements) },
        { "fields, the last complex", caps.maxFields, fields(complexField),
            QStringLiteral("功能變數超過 %1 個").arg(caps.maxFields) },
        { "fields, the last simple", caps.maxFields, fields(simpleField),
            QStringLiteral("功能變數超過 %1 個").arg(caps.maxFields) },
        // The characters and the paragraph's mark.
        { "characters", caps.maxPositions,
            [](int n) { return documentXml("<w:p><w:r><w:t>" + QByteArray(n - 1, 'x') + "</w:t></w:r></w:p>"); },
            QStringLiteral("文字超過 %1 字").arg(caps.maxPositions) },
    };
    for (const Case& c : cases) {
        for (const int n : { c.cap, c.cap + 1 }) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(n));
            const QByteArray document = c.document(n);
            if (c.inBytes) {
                ASSERT_EQ(document.size(), n);
            }
            QString error;
            std::unique_ptr<DocModel> model;
            if (auto package
                = OpcPackage::fromBytes(packageOf(document), QStringLiteral("q.docx"), &error, caps.package))
                model = DocxReader::fromPackage(std::move(package), QStringLiteral("q.docx"), &error, caps);
            EXPECT_EQ(bool(model), n == c.cap) << error.toStdString();
            EXPECT_EQ(error.contains(c.refusal), n > c.cap) << error.toStdString();
        }
    }
}
