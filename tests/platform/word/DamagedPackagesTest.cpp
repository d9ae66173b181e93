#include "platform/word/DocModel.h"
#include "platform/word/DocxReader.h"
#include "platform/word/WordApplication.h"
#include "platform/word/WordError.h"

#include "PackageCheck.h"
#include "WordAppFixture.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

struct CorpusFile
{
    QString name;
    QString outcome; ///< "opens", "opens-fault", "refused", "too-large" or "template-too-large"
    QString refusal; ///< what the error message holds, for "refused", "too-large" and "template-too-large"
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
        { "a missing target",
            { { "[Content_Types].xml", types }, { "_rels/.rels", QByteArray(rootRels).replace("word/", "other/") },
                { "word/document.xml", document } },
            false },
        { "a part without a content type",
            { { "[Content_Types].xml", types }, { "_rels/.rels", rootRels }, { "word/document.xml", document },
                { "word/media/image1.png", "png" } },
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
        app.clearFaults();

        QString templateError;
        const bool template_ = DocxReader::read(path, &templateError, DocxLimits::forTemplate()) != nullptr;
        EXPECT_EQ(template_, opens && !beyondTemplate) << templateError.toStdString();
        if (!template_) {
            EXPECT_TRUE(templateError.contains(path)) << templateError.toStdString();
            EXPECT_TRUE(templateError.contains(file.refusal)) << templateError.toStdString();
        }

        // Opened as a document of its own and saved: nothing gets worse (a missing part stays missing).
        try {
            WordDocument& doc = app.Documents().Open(path);
            EXPECT_TRUE(opens) << "opened";
            const QString saved = m_root.filePath(QStringLiteral("saved-") + file.name);
            doc.SaveAs(saved);
            doc.Close();
            const QStringList before = packageProblems(path);
            for (const QString& problem : packageProblems(saved))
                EXPECT_TRUE(before.contains(problem)) << problem.toStdString();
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
        for (const QString& range : { QString(), QStringLiteral("Q1") }) {
            sel.EndKey(6);
            try {
                sel.InsertFile(path, range);
                EXPECT_TRUE(inserts) << "inserted";
            } catch (const WordError& e) {
                const bool noQuestion = inserts && e.reason() == WordError::Reason::BookmarkMissing;
                EXPECT_TRUE(!inserts || noQuestion) << e.message().toStdString();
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
        } else {
            EXPECT_EQ(text, QStringLiteral("試卷標題\r") + after + after + QLatin1Char('\r'));
        }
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
