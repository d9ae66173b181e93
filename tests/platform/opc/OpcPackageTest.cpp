/*
 * Checks that the package layer writes and reads back a small word-processing package built by
 * samplePackage, through toBytes/fromBytes in memory and save/open on disk. Most tests pass
 * fromBytes bytes it should refuse: altered archives, lowered OpcLimits, or zips made by rawZip
 * outside the package writer. They then check the exact message, which ends with the file name
 * passed in. Other tests cover the helpers that resolve and relativize relationship targets, id
 * allocation in OpcRelationships, and the per-path counts kept by OpenFileRegistry. Each test
 * builds its own packages, so cases can change their copies freely.
 */
#include "platform/opc/OpcPackage.h"
#include "platform/opc/OpenFileRegistry.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zip.h>

namespace {

// Three parts result: the main document with an explicit content type, and a six-byte image part.
// The image takes its type only from the png default, so tests can show that defaults and
// overrides both survive. There is also the relationship from the document to the image.
OpcPackage samplePackage()
{
    // A default-constructed package starts with no parts, and its main part is set by addMainPart.
    OpcPackage package;
    package.addMainPart(QStringLiteral("word/document.xml"),
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"/>",
        QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"));
    package.setPart(QStringLiteral("word/media/image1.png"), QByteArray("\x89PNG\r\n", 6));
    package.setDefaultContentType(QStringLiteral("png"), QStringLiteral("image/png"));
    // Relationships are a value handed to the package per source part. A later setRelationships on
    // the same source replaces them, as withStyles relies on.
    OpcRelationships rels;
    // The target is relative to the source's folder "word/", so it resolves to
    // "word/media/image1.png", as the resolution test confirms.
    rels.add(QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/image"),
        QStringLiteral("media/image1.png"));
    package.setRelationships(QStringLiteral("word/document.xml"), rels);
    // Returned by value, so each caller gets a fresh package to change.
    return package;
}

} // namespace

TEST(OpcPackage, RoundTripKeepsPartsTypesAndRelationships)
{
    const OpcPackage package = samplePackage();
    QString error;
    // An empty result means writing failed, with the reason in error.
    const QByteArray bytes = package.toBytes(&error);
    ASSERT_FALSE(bytes.isEmpty()) << error.toStdString();

    // The name only labels messages. The result converts to bool and is used through "->", so
    // failure leaves it empty.
    const auto back = OpcPackage::fromBytes(bytes, QStringLiteral("x.docx"), &error);
    ASSERT_TRUE(back) << error.toStdString();
    // Equal lists mean the same names in the same order, not just the same set.
    EXPECT_EQ(back->partNames(), package.partNames());
    EXPECT_EQ(
        back->part(QStringLiteral("word/media/image1.png")), package.part(QStringLiteral("word/media/image1.png")));
    EXPECT_EQ(back->mainPartName(), QStringLiteral("word/document.xml"));
    EXPECT_EQ(back->contentType(QStringLiteral("word/document.xml")),
        QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"));
    // No part "word/theme.xml" exists and samplePackage set no xml default, yet an answer comes
    // back. The round trip carries an xml default that covers any name with that extension.
    EXPECT_EQ(back->contentType(QStringLiteral("word/theme.xml")), QStringLiteral("application/xml"));
    // The rels default likewise appears without samplePackage asking for it.
    EXPECT_TRUE(back->hasDefaultContentType(QStringLiteral("rels")));
    EXPECT_EQ(back->contentType(QStringLiteral("word/media/image1.png")), QStringLiteral("image/png"));
    // No default covers gif and the name has no override, so the answer is an empty string, not a
    // fallback type.
    EXPECT_EQ(back->contentType(QStringLiteral("word/media/image2.gif")), QString());
    // Writing again gives the same bytes: fixed order and timestamps.
    EXPECT_EQ(back->toBytes(), bytes);
}

TEST(OpcPackage, SaveReplacesTheTargetAndOpenReadsIt)
{
    // The temporary folder and all it holds are removed when dir leaves scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.docx"));
    // A file already at the target makes save prove it overwrites rather than refusing an existing
    // file.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old content");
    old.close();

    QString error;
    ASSERT_TRUE(samplePackage().save(path, &error)) << error.toStdString();
    const auto back = OpcPackage::open(path, &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_TRUE(back->hasPart(QStringLiteral("word/document.xml")));
    // filePath joins with "/", so the target sits directly in the folder whose entries are counted
    // below.
    EXPECT_EQ(dir.path() + QStringLiteral("/out.docx"), path);
    // One file remaining means the old content was replaced in place and nothing written on the
    // side survives.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1); // no temporary file left behind
}

TEST(OpcPackage, RejectsWhatIsNotAPackage)
{
    // A valid archive whose first half serves as the truncated case.
    const QByteArray good = samplePackage().toBytes();
    struct Case
    {
        const char* what;
        QByteArray bytes;
        const char* messageStart;
    };
    // Each case pairs bytes with the start of the expected message. The legacy case is an 8-byte
    // header padded with 100 zero bytes, and it expects a message of its own. The text file and
    // the empty input share one message; the truncated zip, which loses the archive's trailing
    // directory, gets another.
    const Case cases[] = {
        { "legacy .doc", QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(100, '\0'), "不支援舊版Word格式" },
        { "text file", QByteArray("hello"), "不是Word文件" },
        { "empty", QByteArray(), "不是Word文件" },
        { "truncated zip", good.left(good.size() / 2), "檔案已損毀" },
        { "zip without content types",
            [] {
                OpcPackage p;
                p.setPart(QStringLiteral("a.txt"), "a");
                // The archive holds only "a.txt" and the content types the writer adds; a.txt has
                // no type.
                QByteArray b = p.toBytes();
                // Rename the content-types entry so the archive stays valid but lacks it.
                b.replace("[Content_Types].xml", "[Content_Typex].xml");
                // Both names are 19 bytes long, so the byte replacement leaves every offset and
                // size in the archive unchanged. It renames the entry wherever its name is stored.
                return b;
            }(),
            "不是Word文件" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        // The ".doc" name plays no part in detection; every case is judged by its bytes.
        EXPECT_FALSE(OpcPackage::fromBytes(c.bytes, QStringLiteral("/tmp/q.doc"), &error));
        // Messages start with the reason and end with the name, so both ends are checked and the
        // middle is left free.
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.messageStart))) << error.toStdString();
        EXPECT_TRUE(error.endsWith(QStringLiteral("/tmp/q.doc"))) << error.toStdString();
    }
    QString error;
    // The path is in a folder that does not exist, so open fails before any bytes are read and
    // still names the path.
    EXPECT_FALSE(OpcPackage::open(QStringLiteral("/nonexistent/x.docx"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("/nonexistent/x.docx")));
}

TEST(OpcPackage, ResolvesAndRelativizesTargets)
{
    struct Case
    {
        const char* source;
        const char* target;
        const char* part;
    };
    // The source gives the base folder: "word/document.xml" resolves from "word/", and an empty
    // source (the package's own relationships) resolves from the root. A leading "/" restarts at
    // the root, "." and ".." step as in a path, and any result that climbs above the root is
    // empty.
    const Case cases[] = {
        { "word/document.xml", "media/image1.png", "word/media/image1.png" },
        { "word/document.xml", "../customXml/item1.xml", "customXml/item1.xml" },
        { "word/document.xml", "/word/styles.xml", "word/styles.xml" },
        { "", "word/document.xml", "word/document.xml" },
        { "word/embeddings/x.xml", "./a.bin", "word/embeddings/a.bin" },
        // What names no part: empty, the root, above the root, a URI with a scheme or an authority.
        { "word/document.xml", "", "" },
        { "word/document.xml", "/", "" },
        { "word/document.xml", "..", "" },
        { "word/document.xml", "../..", "" },
        { "", "../word/document.xml", "" },
        { "word/document.xml", "../../../etc/passwd", "" },
        { "word/document.xml", "file:///etc/passwd", "" },
        { "word/document.xml", "//server/share/x.png", "" },
        { "word/document.xml", "media\\image1.png", "" },
    };
    // SCOPED_TRACE labels a failure with its target, since several cases share a source.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(OpcPackage::resolveTarget(QString::fromUtf8(c.source), QString::fromUtf8(c.target)),
            QString::fromUtf8(c.part));
    }
    // The inverse of resolveTarget: the part's path relative to the source's folder "word/".
    EXPECT_EQ(OpcPackage::relativeTarget(QStringLiteral("word/document.xml"), QStringLiteral("word/media/i.png")),
        QStringLiteral("media/i.png"));
    // A part's relationships live in a "_rels" folder beside it, under the part's file name with
    // ".rels" added.
    EXPECT_EQ(OpcPackage::relationshipsPartName(QStringLiteral("word/document.xml")),
        QStringLiteral("word/_rels/document.xml.rels"));
    // An empty source names the package itself, whose relationships sit at the root.
    EXPECT_EQ(OpcPackage::relationshipsPartName(QString()), QStringLiteral("_rels/.rels"));
}

// Part names compare as the package rules say: percent-encoded characters decoded, in any case.
TEST(OpcPackage, NamesAPartInAnyCaseOrPercentEncoded)
{
    // Adding a part with an explicit type gives an override to look up under other spellings
    // below.
    OpcPackage package = samplePackage();
    package.setPart(QStringLiteral("word/header1.xml"), "<w:hdr/>", QStringLiteral("application/x-header+xml"));
    // "%31" is the digit 1 and "%69" the letter i, so all four spellings name the stored image
    // part.
    for (const char* name :
        { "word/media/image1.png", "Word/Media/IMAGE1.PNG", "word/media/image%31.png", "word/media/%69mage1.PNG" }) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(package.hasPart(QString::fromUtf8(name)));
        // partName maps any matching spelling back to the name as stored, so callers can compare
        // names as strings afterwards.
        EXPECT_EQ(package.partName(QString::fromUtf8(name)), QStringLiteral("word/media/image1.png"));
        EXPECT_EQ(package.contentType(QString::fromUtf8(name)), QStringLiteral("image/png"));
    }
    // "%32" decodes to 2, naming "image2.png", which does not exist, so the result is empty.
    EXPECT_EQ(package.partName(QStringLiteral("word/media/image%32.png")), QString());
    // The override is found through a name that differs in case and encoding, not just through the
    // extension default.
    EXPECT_EQ(package.contentType(QStringLiteral("WORD/header%31.xml")), QStringLiteral("application/x-header+xml"));
}

TEST(OpcRelationships, AddsFreshIdsAndParsesBack)
{
    OpcRelationships rels;
    // Ids count up from rId1 in order of adding.
    EXPECT_EQ(rels.add(QStringLiteral("t/image"), QStringLiteral("media/a.png")), QStringLiteral("rId1"));
    // The third argument marks the target as external, which the parsed copy must keep.
    EXPECT_EQ(rels.add(QStringLiteral("t/link"), QStringLiteral("http://x/"), true), QStringLiteral("rId2"));
    rels.remove(QStringLiteral("rId1"));
    // Removing rId1 does not free it for reuse: the next add gets rId3, not rId1.
    EXPECT_EQ(rels.add(QStringLiteral("t/image"), QStringLiteral("media/b.png")), QStringLiteral("rId3"));

    // serialize and parse must agree, so the ids, the external flag and the targets all survive
    // the trip.
    const OpcRelationships back = OpcRelationships::parse(rels.serialize());
    ASSERT_EQ(back.items().size(), 2u);
    // find returns something dereferenceable; the test dereferences it unchecked because rId2 must
    // exist after the trip.
    EXPECT_TRUE(back.find(QStringLiteral("rId2"))->external);
    EXPECT_EQ(back.find(QStringLiteral("rId3"))->target, QStringLiteral("media/b.png"));
    // With rId1 removed, the only image relationship left is rId3, so findByType returns it.
    EXPECT_EQ(back.findByType(QStringLiteral("t/image"))->id, QStringLiteral("rId3"));
}

TEST(OpenFileRegistry, CountsAcquisitionsPerCleanPath)
{
    // A folder that no other test uses, so counts from elsewhere cannot affect this one.
    const QString path = QStringLiteral("/tmp/quellon-registry/a.docx");
    EXPECT_FALSE(OpenFileRegistry::isOpen(path));
    OpenFileRegistry::acquire(path);
    // "sub/.." cleans away, so this second acquire counts against the same path as the first,
    // making two.
    OpenFileRegistry::acquire(QStringLiteral("/tmp/quellon-registry/sub/../a.docx"));
    EXPECT_TRUE(OpenFileRegistry::isOpen(path));
    // One release of two acquisitions leaves the file open; only the count reaching zero closes
    // it.
    OpenFileRegistry::release(path);
    EXPECT_TRUE(OpenFileRegistry::isOpen(path));
    OpenFileRegistry::release(path);
    EXPECT_FALSE(OpenFileRegistry::isOpen(path));
    OpenFileRegistry::release(path); // releasing a file not held changes nothing
    EXPECT_FALSE(OpenFileRegistry::isOpen(path));
}

TEST(OpcPackage, SaveIntoAMissingFolderFailsAndLeavesNothing)
{
    QTemporaryDir dir;
    // The "missing" folder is never created, so save has nowhere to write.
    const QString path = dir.filePath(QStringLiteral("missing/out.docx"));
    QString error;
    EXPECT_FALSE(samplePackage().save(path, &error));
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    // A failed save writes no partial file at the target.
    EXPECT_FALSE(QFile::exists(path));
}

// Limits lowered so small packages reach them; opening checks the directory before decompressing.
TEST(OpcPackage, RefusesPackagesBeyondItsLimits)
{
    // Two 3000-byte parts of one repeated byte make the size, total and ratio limits easy to cross
    // with small numbers.
    OpcPackage package = samplePackage();
    package.setDefaultContentType(QStringLiteral("bin"), QStringLiteral("application/octet-stream"));
    package.setPart(QStringLiteral("word/media/a.bin"), QByteArray(3000, 'a'));
    package.setPart(QStringLiteral("word/media/b.bin"), QByteArray(3000, 'b'));
    // All cases open the same bytes; only the limits differ.
    const QByteArray bytes = package.toBytes();
    struct Case
    {
        const char* what;
        OpcLimits limits;
        const char* reason; ///< empty: opens
    };
    // xmlPart and elements default high enough that only the cases that lower them trip them.
    // ratioFromBytes is fixed at 1000 for every case.
    const auto limits
        = [](qint64 part, qint64 total, qint64 ratio, int entries, qint64 xmlPart = 4000, int elements = 100) {
              OpcLimits l;
              l.maxPartBytes = part;
              l.maxTotalBytes = total;
              l.maxRatio = ratio;
              l.ratioFromBytes = 1000;
              l.maxEntries = entries;
              l.maxXmlPartBytes = xmlPart;
              l.maxElements = elements;
              return l;
          };
    // Seven entries are written: content types, two relationship parts, the document, the image
    // and the two bin parts. A limit of 3 is crossed, and 2000 is below either 3000-byte part. A
    // total of 5000 is below the 6000 bytes of the bin parts alone, and runs of one byte compress
    // far better than 20 to 1.
    const Case cases[] = {
        { "within every limit", limits(4000, 10000, 1000, 10), "" },
        { "one part too large", limits(2000, 10000, 1000, 10), "項目過大" },
        { "all parts together too large", limits(4000, 5000, 1000, 10), "內容總量過大" },
        { "compressed too well", limits(4000, 10000, 20, 10), "壓縮比例異常" },
        { "too many entries", limits(4000, 10000, 1000, 3), "項目超過 3 個" },
        // The XML parts: the main part (1 element), the package's relationships (2) and the main part's (2).
        { "an XML part too large", limits(4000, 10000, 1000, 10, 100),
            "檔案內容超過上限，無法讀取（XML 超過 100 bytes: " },
        { "as many elements as allowed", limits(4000, 10000, 1000, 10, 4000, 5), "" },
        { "one element too many", limits(4000, 10000, 1000, 10, 4000, 4),
            "檔案內容超過上限，無法讀取（XML 元素超過 4 個）" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        const auto opened = OpcPackage::fromBytes(bytes, QStringLiteral("big.docx"), &error, c.limits);
        // An empty reason means the case must open; !*c.reason is true only for an empty string.
        EXPECT_EQ(bool(opened), !*c.reason) << error.toStdString();
        // For the cases that open, the reason is empty, which every string contains, so this line
        // only tests refusals.
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
        if (!opened) {
            EXPECT_TRUE(error.endsWith(QStringLiteral("big.docx"))) << error.toStdString();
        }
    }
}

// A part is held to the XML caps when it is read as XML, whatever its name or declared type: styles named
// "styles.bin" and declared application/octet-stream, a main document named "document.bin". Every other part
// (a picture, an embedded object) is held to a cap of its own. Each cap is checked against the size the
// package declares, before the part is decompressed.
TEST(OpcPackage, CapsGoByHowAPartIsReadNotByItsName)
{
    // The common prefix of the relationship types used below.
    const QString rel = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
    // One root and 60 children make 61 elements in about 690 bytes. That is under 1000 but over
    // 500, and with the three elements of samplePackage's XML parts plus two for the rels, the
    // total is 66. So it passes a cap of 80 and fails one of 50.
    const QByteArray styles = "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        + QByteArray("<w:style/>").repeated(60) + "</w:styles>";
    // Adds the styles under the given name, pointing the document's only relationship at them;
    // this replaces the image relationship.
    const auto withStyles = [&](const QString& name) {
        OpcPackage package = samplePackage();
        package.setDefaultContentType(QStringLiteral("bin"), QStringLiteral("application/octet-stream"));
        package.setPart(name, styles);
        OpcRelationships rels;
        // mid(5) drops "word/", since the target is relative to the document's folder.
        rels.add(rel + QStringLiteral("styles"), name.mid(5));
        package.setRelationships(QStringLiteral("word/document.xml"), rels);
        return package.toBytes();
    };
    // The main part is named ".bin" and passes an empty type, so it is typed by the bin default.
    // Its 150 paragraphs make about 900 bytes, over the 500 cap of its case.
    QByteArray mainBin;
    {
        OpcPackage package;
        package.setDefaultContentType(QStringLiteral("bin"), QStringLiteral("application/octet-stream"));
        package.addMainPart(QStringLiteral("word/document.bin"),
            "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
                + QByteArray("<w:p/>").repeated(150) + "</w:body></w:document>",
            QString());
        mainBin = package.toBytes();
    }
    QByteArray picture;
    {
        // The image grows to exactly 900 bytes, so caps of 900 and 899 sit on either side of it.
        OpcPackage package = samplePackage();
        package.setPart(QStringLiteral("word/media/image1.png"), QByteArray(900, 'p'));
        picture = package.toBytes();
    }
    // Only the three caps under test change; the rest keep their defaults.
    const auto limits = [](qint64 xmlPart, int elements, qint64 media) {
        OpcLimits l;
        l.maxXmlPartBytes = xmlPart;
        l.maxElements = elements;
        l.maxMediaBytes = media;
        return l;
    };
    struct Case
    {
        const char* what;
        QByteArray bytes;
        OpcLimits limits;
        const char* reason; ///< empty: opens
    };
    // The first case proves the styles, far over a media cap of 10, are not held to it. Read as
    // XML, they answer only to the XML caps.
    const Case cases[] = {
        { "styles named .bin within the caps", withStyles(QStringLiteral("word/styles.bin")),
            limits(1000, 80, 10), "" },
        { "styles named .bin, too large as XML", withStyles(QStringLiteral("word/styles.bin")),
            limits(500, 80, 100000), "XML 超過 500 bytes: word/styles.bin" },
        { "styles named .bin, their elements counted", withStyles(QStringLiteral("word/styles.bin")),
            limits(1000, 50, 100000), "XML 元素超過 50 個" },
        { "styles without an extension", withStyles(QStringLiteral("word/styles")), limits(500, 80, 100000),
            "XML 超過 500 bytes: word/styles" },
        { "a main document named .bin", mainBin, limits(500, 1000, 100000), "XML 超過 500 bytes: word/document.bin" },
        { "a picture within its cap", picture, limits(1000, 100, 900), "" },
        { "a picture beyond its cap", picture, limits(1000, 100, 899),
            "圖片或內嵌物件超過 899 bytes: word/media/image1.png" },
    };
    // Every refusal has the same shape, so the full message is compared, not just a fragment.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        const auto opened = OpcPackage::fromBytes(c.bytes, QStringLiteral("q.docx"), &error, c.limits);
        EXPECT_EQ(bool(opened), !*c.reason) << error.toStdString();
        if (*c.reason) {
            // The reason sits inside the message's brackets, and the file name follows a colon.
            EXPECT_EQ(error, QStringLiteral("檔案內容超過上限，無法讀取（%1）:q.docx").arg(QString::fromUtf8(c.reason)));
        }
    }
}

// A relationship names a part of its own kind: a picture relationship that names the main document (which an
// insertion would copy as a second main document) or styles that are a picture are refused; a picture of a
// type not checked, or named by a relationship of a kind not checked, is not.
TEST(OpcPackage, RefusesARelationshipToAPartOfAnotherKind)
{
    const QString rel = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
    struct Case
    {
        const char* what;
        QString type;
        QString target;
        bool opens;
    };
    // Refused cases point a relationship of a checked kind at a part of another kind. The bin part
    // and the hdphoto type show that kinds without a check pass.
    const Case cases[] = {
        { "a picture", rel + QStringLiteral("image"), QStringLiteral("media/image1.png"), true },
        { "a picture that is the main document", rel + QStringLiteral("image"), QStringLiteral("document.xml"), false },
        { "a picture of a type not checked", rel + QStringLiteral("image"), QStringLiteral("media/data.bin"), true },
        { "styles", rel + QStringLiteral("styles"), QStringLiteral("styles.xml"), true },
        { "styles that are a picture", rel + QStringLiteral("styles"), QStringLiteral("media/image1.png"), false },
        { "a theme that is the styles", rel + QStringLiteral("theme"), QStringLiteral("styles.xml"), false },
        { "an object that is the main document", rel + QStringLiteral("oleObject"), QStringLiteral("document.xml"),
            false },
        { "a thumbnail-like picture", QStringLiteral("http://schemas.microsoft.com/office/2007/relationships/hdphoto"),
            QStringLiteral("media/image1.png"), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh package, so relationships set by one case do not carry
        // into the next.
        OpcPackage package = samplePackage();
        package.setDefaultContentType(QStringLiteral("bin"), QStringLiteral("application/octet-stream"));
        package.setPart(QStringLiteral("word/media/data.bin"), QByteArray("data"));
        package.setPart(QStringLiteral("word/styles.xml"),
            "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"/>",
            QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"));
        OpcRelationships rels;
        // This replaces the document's relationships, so the image relationship from samplePackage
        // is gone and only the case's one remains.
        rels.add(c.type, c.target);
        package.setRelationships(QStringLiteral("word/document.xml"), rels);
        QString error;
        const auto opened = OpcPackage::fromBytes(package.toBytes(), QStringLiteral("kinds.docx"), &error);
        EXPECT_EQ(bool(opened), c.opens) << error.toStdString();
        if (!c.opens) {
            // The message names the relationships part and the target as written, not as resolved.
            EXPECT_TRUE(error.contains(QStringLiteral("關聯目標類型不符: word/_rels/document.xml.rels → ") + c.target))
                << error.toStdString();
        }
    }
}

// Parts are decompressed when asked for; what opening changed (characters XML does not allow) is kept.
TEST(OpcPackage, ReadsPartsOnDemandAndKeepsWhatItMended)
{
    // "&#1;" refers to a character XML does not allow, so opening must remove it, leaving "ab".
    OpcPackage package = samplePackage();
    package.setPart(QStringLiteral("word/document.xml"),
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:t>a&#1;b</w:t>"
        "</w:document>");
    QString error;
    const auto back = OpcPackage::fromBytes(package.toBytes(), QStringLiteral("x.docx"), &error);
    ASSERT_TRUE(back) << error.toStdString();
    // The part read back is the mended text, not the bytes stored in the archive.
    EXPECT_TRUE(back->part(QStringLiteral("word/document.xml")).contains("<w:t>ab</w:t>"));
    EXPECT_EQ(back->part(QStringLiteral("word/media/image1.png")), QByteArray("\x89PNG\r\n", 6));
    // A copy made after reading writes the same bytes as the package it came from.
    const OpcPackage copy(*back);
    EXPECT_EQ(copy.toBytes(), back->toBytes());
}

// Only what relationships reach from the package's root is read. A part that nothing reaches is not parsed, nor are
// its relationships (nor what only they reach): it is checked as a picture is, by its cap and checksum, and left
// out of the package. XML nested past any cap or not well-formed there costs nothing and refuses nothing.
TEST(OpcPackage, PartsThatNothingReachesAreLeftOutUnread)
{
    const QString rel = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
    // 50000 levels of nesting, 350000 bytes, far past the 256-level cap seen in the content-types
    // test. Only leaving the part unparsed lets it open.
    const QByteArray deep = QByteArray("<a>").repeated(50000) + QByteArray("</a>").repeated(50000);
    // None of these parts is reached from the root. deep.bin carries relationships to an external
    // file and to only.png, which nothing else reaches. orphan.xml gets the case's bytes, and a
    // relationships part belongs to no part and is cut short.
    const auto withOrphans = [&](const QByteArray& orphan) {
        OpcPackage package = samplePackage();
        package.setDefaultContentType(QStringLiteral("bin"), QStringLiteral("application/octet-stream"));
        package.setPart(QStringLiteral("word/media/deep.bin"), deep);
        OpcRelationships outside;
        outside.add(rel + QStringLiteral("image"), QStringLiteral("file:///etc/passwd"), true);
        outside.add(rel + QStringLiteral("image"), QStringLiteral("only.png"));
        package.setRelationships(QStringLiteral("word/media/deep.bin"), outside);
        package.setPart(QStringLiteral("word/media/only.png"), QByteArray("\x89PNG\r\n", 6));
        package.setPart(QStringLiteral("word/orphan.xml"), orphan);
        package.setPart(QStringLiteral("word/_rels/nothing.xml.rels"), "<Relationships");
        // The writer does not check the orphans, so these bytes reach fromBytes as built.
        return package.toBytes();
    };
    OpcLimits small;
    // One byte under the size of deep.bin, so that part alone crosses the media cap although it is
    // never parsed.
    small.maxMediaBytes = deep.size() - 1;
    struct Case
    {
        const char* what;
        QByteArray bytes;
        OpcLimits limits;
        const char* reason; ///< empty: opens
    };
    const Case cases[] = {
        { "deep XML, XML that is not well-formed, relationships of no part", withOrphans("<a><b></a>"), OpcLimits(),
            "" },
        { "an unread part is still held to the cap of pictures", withOrphans("<a/>"), small, "圖片或內嵌物件超過" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        const auto opened = OpcPackage::fromBytes(c.bytes, QStringLiteral("q.docx"), &error, c.limits);
        ASSERT_EQ(bool(opened), !*c.reason) << error.toStdString();
        if (!opened) {
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
            continue;
        }
        // Opening leaves exactly samplePackage's parts: every orphan is dropped, not kept unread.
        EXPECT_EQ(opened->partNames(), samplePackage().partNames());
        for (const char* gone : { "word/media/deep.bin", "word/media/_rels/deep.bin.rels", "word/media/only.png",
                 "word/orphan.xml", "word/_rels/nothing.xml.rels" })
            EXPECT_FALSE(opened->hasPart(QString::fromLatin1(gone))) << gone;
    }
}

// A part that nothing reaches needs no content type, as it is no part of the document: Word for the web leaves one in
// "[trash]", Word an owner file "~$x.docx" beside what it saves. A part that a relationship reaches still needs one.
TEST(OpcPackage, OnlyAReachedPartNeedsAContentType)
{
    const QString rel = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
    struct Case
    {
        const char* name;
        bool reached;
    };
    // Two names the sample's defaults give no type, and a bin part that the third case reaches by
    // a relationship.
    for (const Case& c : { Case { "[trash]/0000.dat", false }, Case { "~$image.docx", false },
             Case { "word/extra.bin", true } }) {
        SCOPED_TRACE(c.name);
        OpcPackage package = samplePackage();
        package.setPart(QString::fromUtf8(c.name), QByteArray("\x0b\x00teacher", 9));
        // Adding to the existing relationships keeps the image one, so the only change is the link
        // to extra.bin.
        if (c.reached) {
            OpcRelationships rels = package.relationships(QStringLiteral("word/document.xml"));
            rels.add(rel + QStringLiteral("oleObject"), QStringLiteral("extra.bin"));
            package.setRelationships(QStringLiteral("word/document.xml"), rels);
        }
        // This guards that each name really has no type before the package is written; a default
        // would make the case prove nothing.
        ASSERT_TRUE(package.contentType(QString::fromUtf8(c.name)).isEmpty());
        QString error;
        const auto opened = OpcPackage::fromBytes(package.toBytes(), QStringLiteral("q.docx"), &error);
        ASSERT_EQ(bool(opened), !c.reached) << error.toStdString();
        if (opened) {
            EXPECT_EQ(opened->partNames(), samplePackage().partNames());
            // Dropping the unreached part leaves bytes identical to a clean round trip of
            // samplePackage. The empty name and the absent error pointer only serve the reference.
            EXPECT_EQ(opened->toBytes(), OpcPackage::fromBytes(samplePackage().toBytes(), {})->toBytes());
        } else {
            EXPECT_TRUE(error.contains(QStringLiteral("缺少內容類型: word/extra.bin"))) << error.toStdString();
        }
    }
}

namespace {

/// A zip of the given entries, written as they are, for packages the program would never write.
QByteArray rawZip(const std::vector<std::pair<const char*, QByteArray>>& entries)
{
    // The error record is initialised but not inspected; on any failure the result is simply
    // empty.
    zip_error_t error;
    zip_error_init(&error);
    // An empty in-memory source that the archive writes into.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    // The extra reference keeps the buffer alive after zip_close, which would otherwise free it
    // with the archive.
    zip_source_keep(buffer);
    // zip_source_buffer does not copy: each entry reads its QByteArray when zip_close writes, and
    // the caller's vector keeps those alive until then.
    for (const auto& [name, data] : entries)
        zip_file_add(archive, name, zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0), 0);
    zip_close(archive);
    // The finished archive is copied out of the buffer. If stat or open fails, the result stays
    // empty.
    QByteArray bytes;
    zip_stat_t st;
    if (zip_source_stat(buffer, &st) == 0 && zip_source_open(buffer) == 0) {
        bytes.resize(qsizetype(st.size));
        zip_source_read(buffer, bytes.data(), st.size);
        zip_source_close(buffer);
    }
    // This drops the reference taken by zip_source_keep.
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

// The content types under the "ct" prefix rather than as the default namespace, with an override
// for the main document.
const QByteArray kPrefixedTypes
    = "<ct:Types xmlns:ct=\"http://schemas.openxmlformats.org/package/2006/content-types\"><ct:Default "
      "Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><ct:Override "
      "PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml."
      "document.main+xml\"/></ct:Types>";

/// A package of a main part whose content types are `types`, its relationships and its main part under prefixes of
/// their own.
QByteArray prefixedPackage(const QByteArray& types)
{
    // The relationships use prefix "p" and the document prefix "x", so no part uses the prefixes
    // the writer would.
    const QByteArray rels = "<p:Relationships xmlns:p=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                            "<p:Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                            "relationships/officeDocument\" Target=\"word/document.xml\"/></p:Relationships>";
    const QByteArray document
        = "<x:document xmlns:x=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"/>";
    // Written by rawZip, because OpcPackage writes its own prefixes and could not produce this
    // package.
    return rawZip({ { "[Content_Types].xml", types }, { "_rels/.rels", rels }, { "word/document.xml", document } });
}

} // namespace

// The content types, the relationships and every other part are read by their namespaces, whatever prefix binds them.
TEST(OpcPackage, ContentTypesAndRelationshipsAreReadByTheirNamespaces)
{
    QString error;
    const auto opened = OpcPackage::fromBytes(prefixedPackage(kPrefixedTypes), QStringLiteral("q.docx"), &error);
    ASSERT_TRUE(opened) << error.toStdString();
    EXPECT_EQ(opened->mainPartName(), QStringLiteral("word/document.xml"));
    // The override is found although its elements carried the "ct" prefix.
    EXPECT_TRUE(opened->contentType(QStringLiteral("word/document.xml")).endsWith(QLatin1String("main+xml")));
    // The part read back uses prefix "w" although the archive stored "x", so reading rewrites the
    // prefix by namespace.
    EXPECT_TRUE(opened->part(QStringLiteral("word/document.xml")).startsWith("<w:document xmlns:w="));
}

// Content types nested past the cap or holding a document type declaration are refused for what they are, as any
// other part is.
TEST(OpcPackage, ContentTypesAreRefusedForTheReasonsOfEveryPart)
{
    // A valid content types part that the two cases spoil in different ways.
    const QByteArray types = "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
                             "Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml"
                             "\"/></Types>";
    // 300 levels is past the 256 cap the message names. The second case adds a document type
    // declaration with an entity before otherwise valid content.
    const std::pair<QByteArray, QString> refused[] = {
        { QByteArray(types).replace(
              "</Types>", QByteArray("<a>").repeated(300) + QByteArray("</a>").repeated(300) + "</Types>"),
            QStringLiteral("XML 巢狀層次超過 256 層: [Content_Types].xml") },
        { "<!DOCTYPE Types [<!ENTITY e \"x\">]>" + types, QStringLiteral("XML 含有文件類型宣告: [Content_Types].xml") },
    };
    // The archive holds only the content types, so refusal comes from that part, before any
    // missing relationships could matter.
    for (const auto& [contentTypes, reason] : refused) {
        SCOPED_TRACE(reason.toStdString());
        QString error;
        EXPECT_FALSE(OpcPackage::fromBytes(
            rawZip({ { "[Content_Types].xml", contentTypes } }), QStringLiteral("q.docx"), &error));
        // These refusals use the corrupt-file wording, with the reason in brackets.
        EXPECT_EQ(error, QStringLiteral("檔案已損毀，無法讀取（%1）:q.docx").arg(reason));
    }
}

// A package protected by a password is said to be one, with the format to save it in, and not taken for a legacy
// file, which is said as before: a workbook's (a report template) in a workbook's terms.
TEST(OpcPackage, AnEncryptedPackageIsRefusedAsProtected)
{
    // TEST_DATA_DIR is a macro set at build time. A missing file fails the EXPECT, and readAll
    // then returns empty bytes.
    const auto bytesOf = [](const char* name) {
        QFile file(QStringLiteral(TEST_DATA_DIR "/docx-corpus/") + QString::fromLatin1(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return file.readAll();
    };
    // The same bytes under different names show that the message takes its format from the name's
    // extension, compared without regard to case. "report.XLSX" gets a lowercase ".xlsx", and a
    // legacy file named ".xlsx" gets the workbook wording.
    const struct
    {
        const char* file;
        const char* name;
        const char* message;
    } cases[] = {
        { "encrypted.docx", "/tmp/q.docx", "檔案設有密碼保護，請取消密碼後另存為.docx:/tmp/q.docx" },
        { "encrypted.docx", "/tmp/report.XLSX", "檔案設有密碼保護，請取消密碼後另存為.xlsx:/tmp/report.XLSX" },
        { "legacy-word.docx", "/tmp/q.docx", "不支援舊版Word格式(.doc)，請另存為.docx:/tmp/q.docx" },
        { "legacy-word.docx", "/tmp/試題分析表.xlsx", "不支援舊版Excel格式(.xls)，請另存為.xlsx:/tmp/試題分析表.xlsx" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(OpcPackage::fromBytes(bytesOf(c.file), QString::fromUtf8(c.name), &error));
        // The whole message is compared, so any change to wording or to how the name is appended
        // fails here.
        EXPECT_EQ(error, QString::fromUtf8(c.message));
    }
}
