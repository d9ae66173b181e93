/*
 * Builds a small .docx in memory for tests. bytes() puts the fixture's fields into an OpcPackage,
 * wrapping the body in a w:document whose root declares every prefix in kNamespaces. The styles,
 * numbering, footnotes and theme parts are added only when their field is non-empty, each with a
 * relationship from word/document.xml. Images are stored as given under the caller's relIds.
 * write() saves those bytes to a file, and the free load() functions read them back through
 * DocxReader, failing the test when reading fails.
 */
#include "DocxFixture.h"

#include "platform/opc/OpcPackage.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/DocxReader.h"
#include "platform/word/model/DocxWriter.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Declared on the root of each wrapped part, so body, styles, numbering and footnotes text may use
// these prefixes without declaring them.
const char* const kNamespaces
    = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
      "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
      "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\" "
      "xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\" "
      "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
      "xmlns:wpc=\"http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas\" "
      "xmlns:wpg=\"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup\" "
      "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
      "xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
      "xmlns:w10=\"urn:schemas-microsoft-com:office:word\"";

// A relationship type is this base plus the part kind, as in kRelBase + "styles".
const char* const kRelBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

} // namespace

QByteArray DocxFixture::bytes() const
{
    OpcPackage package;
    package.addMainPart(QStringLiteral("word/document.xml"),
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:document ") + kNamespaces
            + "><w:body>" + body.toUtf8() + "</w:body></w:document>",
        QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"));

    // All of the main part's relationships are collected here and set once, after the last image.
    OpcRelationships rels;
    if (!styles.isEmpty()) {
        package.setPart(QStringLiteral("word/styles.xml"),
            QByteArray("<w:styles ") + kNamespaces + ">" + styles.toUtf8() + "</w:styles>",
            QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"));
        // Targets are relative to word/, the folder of word/document.xml, so "styles.xml" names
        // word/styles.xml. The fixed ids rIdStyles, rIdNumbering, rIdFootnotes and rIdTheme share
        // this list with the images' relIds.
        rels.append({ QStringLiteral("rIdStyles"), QLatin1String(kRelBase) + QStringLiteral("styles"),
            QStringLiteral("styles.xml"), false });
    }
    if (!numbering.isEmpty()) {
        package.setPart(QStringLiteral("word/numbering.xml"),
            QByteArray("<w:numbering ") + kNamespaces + ">" + numbering.toUtf8() + "</w:numbering>",
            QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml"));
        rels.append({ QStringLiteral("rIdNumbering"), QLatin1String(kRelBase) + QStringLiteral("numbering"),
            QStringLiteral("numbering.xml"), false });
    }
    if (!footnotes.isEmpty()) {
        package.setPart(QStringLiteral("word/footnotes.xml"),
            QByteArray("<w:footnotes ") + kNamespaces + ">" + footnotes.toUtf8() + "</w:footnotes>",
            QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml"));
        rels.append({ QStringLiteral("rIdFootnotes"), QLatin1String(kRelBase) + QStringLiteral("footnotes"),
            QStringLiteral("footnotes.xml"), false });
    }
    // Only the minor East Asian typeface comes from the field; the Latin typefaces are fixed and
    // the major East Asian one is empty.
    if (!themeEastAsia.isEmpty()) {
        package.setPart(QStringLiteral("word/theme/theme1.xml"),
            "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:themeElements>"
            "<a:fontScheme name=\"x\"><a:majorFont><a:latin typeface=\"Cambria\"/><a:ea typeface=\"\"/></a:majorFont>"
            "<a:minorFont><a:latin typeface=\"Calibri\"/><a:ea typeface=\""
                + themeEastAsia.toUtf8() + "\"/></a:minorFont></a:fontScheme></a:themeElements></a:theme>",
            QStringLiteral("application/vnd.openxmlformats-officedocument.theme+xml"));
        rels.append({ QStringLiteral("rIdTheme"), QLatin1String(kRelBase) + QStringLiteral("theme"),
            QStringLiteral("theme/theme1.xml"), false });
    }
    // The text after the last dot ("png" for "word/media/image1.png") is registered as image/png
    // whatever it is, and again for each image sharing an extension.
    for (const Image& image : images) {
        package.setPart(image.part, image.data);
        package.setDefaultContentType(image.part.section(QLatin1Char('.'), -1), QStringLiteral("image/png"));
        rels.append({ image.relId, QLatin1String(kRelBase) + QStringLiteral("image"),
            OpcPackage::relativeTarget(QStringLiteral("word/document.xml"), image.part), false });
    }
    package.setRelationships(QStringLiteral("word/document.xml"), rels);
    return package.toBytes();
}

QString DocxFixture::write(const QString& path) const
{
    QFile file(path);
    // A file that cannot be opened is skipped without notice and the path is still returned, so
    // the failure shows only when the file is read.
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes());
    return path;
}

QByteArray DocxFixture::tinyPng()
{
    // The single pixel is painted red and encoded by Qt's PNG writer, straight into the QByteArray
    // through the buffer.
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

QString DocxFixture::pictureRun(const QString& relId, int docPrId)
{
    // %2 appears twice, as the docPr id and in its name, while pic:cNvPr keeps id 0 in every run.
    return QStringLiteral(
        "<w:r><w:drawing><wp:inline><wp:extent cx=\"9525\" cy=\"9525\"/><wp:docPr id=\"%2\" name=\"Picture %2\"/>"
        "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>"
        "<pic:nvPicPr><pic:cNvPr id=\"0\" name=\"p.png\"/><pic:cNvPicPr/></pic:nvPicPr>"
        "<pic:blipFill><a:blip r:embed=\"%1\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
        "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"9525\" cy=\"9525\"/></a:xfrm>"
        "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic>"
        "</wp:inline></w:drawing></w:r>")
        .arg(relId)
        .arg(docPrId);
}

QString writtenXml(const DocModel& model) { return QString::fromUtf8(DocxWriter::documentXml(model)); }

std::unique_ptr<DocModel> load(const QByteArray& bytes)
{
    QString error;
    auto model = DocxReader::fromPackage(
        OpcPackage::fromBytes(bytes, QStringLiteral("t.docx")), QStringLiteral("t.docx"), &error);
    // EXPECT records the failure and carries on, so on failure the caller gets a null model.
    EXPECT_TRUE(model) << error.toStdString();
    return model;
}

std::unique_ptr<DocModel> load(const QString& body)
{
    DocxFixture fixture;
    // Every optional part stays empty, so the package holds only the main part.
    fixture.body = body;
    return load(fixture.bytes());
}
