/*
 * Tests how pictures enter a document and how inline shapes take a size. `encoded` builds a solid
 * red image of chosen pixels, format and resolution in memory, and the fixture's `file` writes
 * such bytes under its root so `AddPicture` can read them from a path. `PictureInfo::probe` is
 * checked on raw bytes alone, and the shapes through a selection, a save and reopen, and the
 * model's written XML.
 */
#include "platform/word/WordApplication.h"
#include "platform/word/WordError.h"
#include "platform/word/drawing/WordShapes.h"
#include "platform/word/model/DocModel.h"

#include "platform/word/WordAppFixture.h"
#include "support/QtPrinters.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Fills a `width` by `height` picture with red and encodes it as `format`; only a positive
// `dotsPerMetre` sets both resolutions, and zero leaves the image's default.
QByteArray encoded(int width, int height, const char* format, int dotsPerMetre)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    if (dotsPerMetre > 0) {
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

class ShapesTest : public WordAppFixture
{
protected:
    QString file(const QString& name, const QByteArray& data)
    {
        const QString path = m_root.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(data);
        return path;
    }
};

} // namespace

TEST(PictureInfo, SizeComesFromPixelsAndResolution)
{
    struct Case
    {
        const char* name;
        QByteArray data;
        const char* extension;
        // 914400 EMU is one inch, so 96 pixels at 3780 dots per metre (about 96 dpi) make one
        // inch, and at 7559 (about 192 dpi) half an inch.
        qint64 widthEmu;
    };
    // The BMP case zeroes bytes 38 to 45, the pixels-per-metre fields of its info header, so its
    // 96 pixels must still come out as one inch with no resolution given.
    const Case cases[] = {
        { "png at 96 dpi", encoded(96, 48, "PNG", 3780), "png", 914400 },
        { "png at 192 dpi", encoded(96, 48, "PNG", 7559), "png", 457214 },
        { "jpeg at 72 dpi", encoded(72, 36, "JPEG", 2835), "jpeg", 914400 },
        { "bmp without resolution", encoded(96, 48, "BMP", 0).replace(38, 8, QByteArray(8, '\0')), "bmp", 914400 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<PictureInfo> info = PictureInfo::probe(c.data);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->extension, QString::fromLatin1(c.extension));
        // The tolerances absorb rounding between dots per metre and dots per inch; every picture
        // is twice as wide as tall, so its height is half the width.
        EXPECT_NEAR(double(info->widthEmu()), double(c.widthEmu), 200.0);
        EXPECT_NEAR(double(info->heightEmu()), double(c.widthEmu) / 2, 100.0);
    }
    // Bytes of no known format, and a PNG cut to its first 20 bytes, both give no info.
    EXPECT_FALSE(PictureInfo::probe(QByteArray("not a picture")));
    EXPECT_FALSE(PictureInfo::probe(encoded(4, 4, "PNG", 0).left(20)));
}

TEST_F(ShapesTest, AddPictureEmbedsAMediaPartAndScalesFromTheNaturalSize)
{
    WordDocument& doc = app.Documents().Add();
    WordSelection& sel = app.Selection();
    sel.TypeText(QStringLiteral("a"));
    // A BMP named .jpg: the content decides, and it is stored as PNG.
    WordInlineShape shape
        = sel.InlineShapes().AddPicture(file(QStringLiteral("card.jpg"), encoded(200, 100, "BMP", 3780)));
    sel.TypeText(QStringLiteral("b"));
    // The picture takes one character, \x01, in the story's text between the two typed letters.
    EXPECT_EQ(doc.Content().Text(),
        QStringLiteral("a\x01"
                       "b\r"));
    // 200 pixels at 3780 dots per metre is 200/96 inch, 150 points; 100 pixels gives 75.
    EXPECT_NEAR(shape.Width(), 150.0, 0.1);
    EXPECT_NEAR(shape.Height(), 75.0, 0.1);
    // Scales are percent of the natural size, so 50 halves both sides, and `ScaleHeight()` reads
    // the percent back.
    shape.ScaleWidth(50);
    shape.ScaleHeight(50);
    EXPECT_NEAR(shape.Width(), 75.0, 0.1);
    EXPECT_NEAR(shape.ScaleHeight(), 50.0, 0.1);
    EXPECT_EQ(doc.InlineShapes().Count(), 1);

    const QString xml = writtenXml(doc.model());
    // Both extents of the drawing carry the scaled size (half of 200 x 100 pixels at 96 dpi, in EMU).
    const QRegularExpression extent(QStringLiteral("<wp:extent cx=\"(\\d+)\" cy=\"(\\d+)\"/>"));
    const QRegularExpressionMatch m = extent.match(xml);
    ASSERT_TRUE(m.hasMatch()) << xml.toStdString();
    // 75 points at 12700 EMU per point is 952500; 37.5 points is 476250.
    EXPECT_NEAR(m.captured(1).toDouble(), 952500, 200);
    EXPECT_NEAR(m.captured(2).toDouble(), 476250, 100);
    EXPECT_TRUE(xml.contains(QStringLiteral("<a:ext cx=\"%1\" cy=\"%2\"/>").arg(m.captured(1), m.captured(2))));
    // The BMP content, despite its .jpg name, is stored as the first media part, as a PNG file.
    EXPECT_TRUE(doc.model().package().hasPart(QStringLiteral("word/media/image1.png")));
    EXPECT_TRUE(doc.model().package().part(QStringLiteral("word/media/image1.png")).startsWith("\x89PNG"));

    const QString saved = m_root.filePath(QStringLiteral("pictures.docx"));
    doc.SaveAs(saved);
    doc.Close();
    WordDocument& again = app.Documents().Open(saved);
    EXPECT_NEAR(again.InlineShapes().Item(1).ScaleWidth(), 50.0, 0.1);

    // A path with no file, and a file whose bytes are no picture, both throw `WordError`.
    EXPECT_THROW(app.Selection().InlineShapes().AddPicture(m_root.filePath(QStringLiteral("missing.png"))), WordError);
    EXPECT_THROW(app.Selection().InlineShapes().AddPicture(file(QStringLiteral("x.png"), "text")), WordError);
}

// A group drawn inline takes a new size in its frame: the group's extent changes, and the shapes inside it keep theirs
// (the group's child extent scales them), so the group keeps its drawing.
TEST_F(ShapesTest, AGroupResizedKeepsItsShapesInside)
{
    const QString group = QStringLiteral(
        "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"2000000\" cy=\"1000000\"/><wp:docPr id=\"1\" name=\"g\"/>"
        "<a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup\">"
        "<wpg:wgp xmlns:wpg=\"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup\" "
        "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><wpg:cNvGrpSpPr/>"
        "<wpg:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"2000000\" cy=\"1000000\"/><a:chOff x=\"0\" y=\"0\"/>"
        "<a:chExt cx=\"2000000\" cy=\"1000000\"/></a:xfrm></wpg:grpSpPr><wps:wsp><wps:spPr><a:xfrm><a:off x=\"0\" "
        "y=\"0\"/><a:ext cx=\"500000\" cy=\"500000\"/></a:xfrm><a:prstGeom prst=\"rect\"/></wps:spPr><wps:bodyPr/>"
        "</wps:wsp></wpg:wgp></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>");
    WordDocument& doc = open(group);
    WordInlineShape shape = doc.InlineShapes().Item(1);
    shape.Width(shape.Width() / 2);
    // Halving both sides must set `wp:extent` and the group's `a:ext` to 1000000 by 500000 while
    // `a:chExt` stays 2000000 by 1000000, so the child's 500000 square is drawn at half size
    // without its own `a:ext` changing.
    shape.Height(shape.Height() / 2);
    const QString xml = writtenXml(doc.model());
    EXPECT_TRUE(xml.contains(QStringLiteral("<wp:extent cx=\"1000000\" cy=\"500000\"/>"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<a:ext cx=\"1000000\" cy=\"500000\"/><a:chOff x=\"0\" y=\"0\"/>"
                                            "<a:chExt cx=\"2000000\" cy=\"1000000\"/>")))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<a:ext cx=\"500000\" cy=\"500000\"/>"))) << xml.toStdString();
}
