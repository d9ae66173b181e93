/*
 * Checks WordCopy, which builds a day-named copy from a template document and a list of ticked
 * files. baseName forms the name from a date, and freeName picks a path in a folder that no open
 * WordApplication document holds. build inserts pictures and documents in the given order, lists
 * the documents it could not insert, and hands the saved copy to the launcher. Assertions read
 * word/document.xml from the saved package and, when the converters are installed, the text of a
 * PDF made from it.
 */
#include "browsers/WordCopy.h"

#include "BrowserFixture.h"
#include "platform/opc/OpcPackage.h"
#include "platform/word/WordApplication.h"
#include "support/LibreOffice.h"
#include "support/QtPrinters.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class WordCopyTest : public BrowserFixture
{
protected:
    // EXPECT rather than ASSERT: on failure the helper returns an empty string, so the caller's
    // index checks fail with the XML printed.
    QString documentXml(const QString& file)
    {
        QString error;
        const auto package = OpcPackage::open(file, &error);
        EXPECT_TRUE(package) << error.toStdString();
        return package ? QString::fromUtf8(package->part(QStringLiteral("word/document.xml"))) : QString();
    }
};

} // namespace

TEST(WordCopy, NameOfTheDay)
{
    // The year less 1911 followed by MMDD: 2024-03-05 gives 113 and 0305, and 2011-12-31 gives 100
    // and 1231.
    EXPECT_EQ(WordCopy::baseName(QDate(2024, 3, 5)), QStringLiteral("DocTemp1130305"));
    EXPECT_EQ(WordCopy::baseName(QDate(2011, 12, 31)), QStringLiteral("DocTemp1001231"));
}

// An older copy of the day is replaced; one still open is passed over, as are its successors.
TEST_F(WordCopyTest, FreeNameSkipsCopiesStillOpen)
{
    const QString folder = path(QStringLiteral("t"));
    makeDocument(QStringLiteral("t/D.docx"), { QStringLiteral("舊") });
    // A day's copy that is not open is deleted, and its name is used again.
    EXPECT_EQ(WordCopy::freeName(folder, QStringLiteral("D")), folder + QStringLiteral("/D.docx"));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/D.docx")));

    WordApplication word;
    // With D.docx and D_1.docx both open, the next free name is D_2.docx, and the open D.docx is
    // left in place.
    for (const char* name : { "t/D.docx", "t/D_1.docx" }) {
        makeDocument(QString::fromUtf8(name), { QStringLiteral("開著") });
        word.Documents().Open(path(QString::fromUtf8(name)));
    }
    EXPECT_EQ(WordCopy::freeName(folder, QStringLiteral("D")), folder + QStringLiteral("/D_2.docx"));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/D.docx")));
}

// The copy holds the ticked pictures and documents in their order; other kinds are passed over, a damaged
// document is named; Word hands the saved copy to the desktop, and real office software reads it.
TEST_F(WordCopyTest, CopiesPicturesAndDocumentsInOrderAsLibreOfficeShows)
{
    // A template with no paragraphs, so every paragraph and drawing in the result comes from the
    // inserted files.
    const QString templ = makeDocument(QStringLiteral("Exe/DocTemp.docx"), {});
    // The pdf is passed over without mention. The damaged .docx is the one entry of notInserted,
    // named with its reason in brackets.
    const QStringList files = {
        makePicture(QStringLiteral("u/one.jpg")),
        makeDocument(QStringLiteral("u/甲.docx"), { QStringLiteral("甲文件的內容") }),
        makeFile(QStringLiteral("u/skip.pdf")),
        makeFile(QStringLiteral("u/壞.docx"), "not a package"),
        makePicture(QStringLiteral("u/two.bmp")),
        makeDocument(QStringLiteral("u/乙.docx"), { QStringLiteral("乙文件的內容") }),
    };
    const QString target = path(QStringLiteral("../temp/DocTemp1130305.docx"));
    WordApplication word;
    const WordCopy::Result result = WordCopy::build(word, templ, target, files);

    EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    EXPECT_EQ(result.document, target);
    ASSERT_EQ(result.notInserted.size(), 1);
    EXPECT_TRUE(result.notInserted[0].startsWith(QStringLiteral("壞.docx ("))) << result.notInserted[0].toStdString();
    ASSERT_EQ(launcher->calls.size(), 1);
    // Canonical paths are compared so that the ".." in the target does not matter.
    EXPECT_EQ(QFileInfo(launcher->calls[0].target).canonicalFilePath(), QFileInfo(target).canonicalFilePath());

    const QString xml = documentXml(target);
    // The jpg comes before 甲's text, and the bmp between 甲's and 乙's; exactly two drawings means
    // each picture appears once.
    const qsizetype picture1 = xml.indexOf(QLatin1String("<w:drawing"));
    const qsizetype first = xml.indexOf(QStringLiteral("甲文件的內容"));
    const qsizetype picture2 = xml.indexOf(QLatin1String("<w:drawing"), first);
    const qsizetype second = xml.indexOf(QStringLiteral("乙文件的內容"));
    EXPECT_TRUE(picture1 >= 0 && picture1 < first && first < picture2 && picture2 < second) << xml.toStdString();
    EXPECT_EQ(xml.count(QLatin1String("<w:drawing")), 2);

    // The stored order has already been checked; the PDF step only runs where the converters
    // exist.
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed (scripts/install-deps --tests)";
    QTemporaryDir out;
    QString error;
    ASSERT_TRUE(LibreOffice::convert({ target }, QStringLiteral("pdf"), out.path(), &error)) << error.toStdString();
    const QString text
        = LibreOffice::pdfText(LibreOffice::convertedPath(target, out.path()), &error);
    ASSERT_FALSE(text.isNull()) << error.toStdString();
    EXPECT_LT(text.indexOf(QStringLiteral("甲文件的內容")), text.indexOf(QStringLiteral("乙文件的內容")))
        << text.toStdString();
    EXPECT_GE(text.indexOf(QStringLiteral("甲文件的內容")), 0) << text.toStdString();
}

TEST_F(WordCopyTest, MissingTemplateMakesNoCopy)
{
    WordApplication word;
    const QString target = path(QStringLiteral("../temp/D.docx"));
    // The template path does not exist, so build must stop before writing the target or calling
    // the launcher.
    const WordCopy::Result result = WordCopy::build(
        word, path(QStringLiteral("Exe/DocTemp.docx")), target, { makePicture(QStringLiteral("a.jpg")) });
    EXPECT_EQ(result.error, QStringLiteral("無法開啟檔案:") + path(QStringLiteral("Exe/DocTemp.docx")));
    EXPECT_TRUE(result.document.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(launcher->calls.isEmpty());
}
