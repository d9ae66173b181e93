// Times and weighs the largest documents the Word stand-in accepts. A question document at the caps on inserted
// documents (as much XML, as many elements, fields and characters as they allow, and a picture as large as
// they allow) is inserted into a paper as the builders insert a question (whole, then by its question
// bookmark), numbered through its bookmark, and the paper is saved. A template at the caps of a template is
// checked and copied as an output run does, opened in Word, given a title and saved.
//
// large_question_bench [DIR]: with DIR, the two documents are also left there (large.docx, template.docx), to be
// put into an installation for output_run_bench --bank.

#include "platform/opc/OpcPackage.h"
#include "platform/word/WordApplication.h"
#include "platform/word/model/DocxReader.h"

#include "support/Memory.h"
#include "support/ScratchFolder.h"
#include "support/Stopwatch.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

/// What the generated document holds: its main part's bytes and elements, its fields and characters.
struct Shape
{
    qint64 xmlBytes = 0;
    int elements = 0;
    int fields = 0;
    qint64 characters = 0;
};

QByteArray documentXml(const DocxLimits& caps, Shape* shape)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                     "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                     "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                     "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
                     "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                     "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>";
    int elements = 2;
    qint64 characters = 0;
    const auto paragraph = [&](const QByteArray& content, int contentElements, int contentCharacters) {
        xml += "<w:p>" + content + "</w:p>";
        elements += 1 + contentElements;
        characters += contentCharacters + 1;
    };
    // Fields as in mathematics questions: a stacked fraction with its result, ten per paragraph.
    const QByteArray field = "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\">"
                             " EQ \\f(1,2) </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
                             "<w:r><w:t>1/2</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
    const int fieldCharacters = 3 + 12 + 3;
    xml += "<w:bookmarkStart w:id=\"0\" w:name=\"Q1\"/>";
    ++elements;
    // The picture, which lies in a part of its own.
    const QByteArray drawing = "<w:r><w:drawing><wp:inline><wp:extent cx=\"95250\" cy=\"95250\"/>"
                               "<wp:docPr id=\"1\" name=\"Picture\"/><a:graphic><a:graphicData uri=\"http://"
                               "schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:blipFill>"
                               "<a:blip r:embed=\"rId1\"/></pic:blipFill><pic:spPr/></pic:pic></a:graphicData>"
                               "</a:graphic></wp:inline></w:drawing></w:r>";
    paragraph(drawing, 12, 1);
    for (int f = 0; f < caps.maxFields; f += 10) {
        QByteArray content = "<w:r><w:t>QUESTION</w:t></w:r>";
        for (int k = 0; k < 10; ++k)
            content += field;
        paragraph(content, 2 + 10 * 10, 8 + 10 * fieldCharacters);
    }
    // Text up to the caps: the elements left and the bytes left, spread over as many paragraphs (each of one
    // character at least, and a mark). Each run has a format of its own, whose font name takes the bytes that
    // the cap on characters leaves. Where the caps on characters and elements cannot both be reached (a
    // template's), the characters bound the paragraphs.
    const int tail = 12; // the answer, the explanation and the closing elements
    const qint64 charactersLeft = caps.maxPositions - characters - 64;
    // The relationships parts hold 4 elements; a paragraph holds w:p, w:r, w:rPr, w:rFonts, w:t.
    const int paragraphs = int(std::min<qint64>((caps.package.maxElements - elements - tail - 4 - 10) / 5, charactersLeft / 2));
    const qint64 bytesLeft = caps.package.maxXmlPartBytes - xml.size() - 600;
    const QByteArray frame = "<w:p><w:r><w:rPr><w:rFonts w:ascii=\"\"/></w:rPr><w:t></w:t></w:r></w:p>";
    const qint64 perParagraph = bytesLeft / paragraphs - frame.size();
    const qint64 textPerParagraph = std::min(charactersLeft / paragraphs - 1, perParagraph);
    const qint64 fontPerParagraph = perParagraph - textPerParagraph;
    // Letters drawn at random (the same on every run): text that compresses as text does, not as a bomb.
    quint32 seed = 1;
    const auto letters = [&](qint64 count) {
        QByteArray out(count, Qt::Uninitialized);
        for (char& c : out) {
            seed = seed * 1664525u + 1013904223u;
            c = char('a' + (seed >> 24) % 26);
        }
        return out;
    };
    for (int i = 0; i < paragraphs; ++i) {
        const QByteArray text = letters(textPerParagraph);
        paragraph("<w:r><w:rPr><w:rFonts w:ascii=\"" + letters(fontPerParagraph) + "\"/></w:rPr><w:t>" + text
                + "</w:t></w:r>",
            4, int(text.size()));
    }
    xml += "<w:p><w:bookmarkEnd w:id=\"0\"/><w:bookmarkStart w:id=\"1\" w:name=\"A1\"/><w:r><w:t>ANSWER</w:t></w:r>"
           "<w:bookmarkEnd w:id=\"1\"/></w:p><w:p><w:bookmarkStart w:id=\"2\" w:name=\"R1\"/><w:r><w:t>EXPLAIN</w:t>"
           "</w:r><w:bookmarkEnd w:id=\"2\"/></w:p><w:sectPr/></w:body></w:document>";
    elements += tail;
    characters += 6 + 7 + 2;
    *shape = Shape { xml.size(), elements, caps.maxFields, characters };
    return xml;
}

/// A picture of `size` bytes: a PNG header that says 400 x 400 pixels, then bytes drawn at random, which no
/// compression shrinks.
QByteArray pictureBytes(qint64 size)
{
    QByteArray png = QByteArray::fromHex("89504E470D0A1A0A0000000D49484452000001900000019008020000000F2B2DE3");
    QByteArray out(size, Qt::Uninitialized);
    quint32 seed = 2;
    for (char& c : out) {
        seed = seed * 1664525u + 1013904223u;
        c = char(seed >> 24);
    }
    return out.replace(0, png.size(), png);
}

/// A document at `caps`, picture included, written into `folder` as `name`.
QString writeDocument(const QString& folder, const QString& name, const DocxLimits& caps, Shape* shape)
{
    OpcPackage package;
    package.addMainPart(QStringLiteral("word/document.xml"), documentXml(caps, shape),
        QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"));
    package.setDefaultContentType(QStringLiteral("png"), QStringLiteral("image/png"));
    package.setPart(QStringLiteral("word/media/image1.png"), pictureBytes(caps.package.maxMediaBytes));
    OpcRelationships rels;
    rels.add(QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/image"),
        QStringLiteral("media/image1.png"));
    package.setRelationships(QStringLiteral("word/document.xml"), rels);
    const QString path = folder + QLatin1Char('/') + name;
    package.save(path);
    return path;
}

void describe(const char* what, const QString& path, const Shape& shape, const DocxLimits& caps)
{
    std::printf("%s: %lld bytes (main part %lld bytes of XML, %d elements, %d fields, %lld characters; a picture of "
                "%lld bytes)\n",
        what, static_cast<long long>(QFileInfo(path).size()), static_cast<long long>(shape.xmlBytes), shape.elements,
        shape.fields, static_cast<long long>(shape.characters), static_cast<long long>(caps.package.maxMediaBytes));
}

} // namespace

int main(int argc, char* argv[])
{
    const QTemporaryDir& folder = scratchFolder();
    const DocxLimits questionCaps = DocxLimits::forInsertion();
    const DocxLimits templateCaps = DocxLimits::forTemplate();
    Shape shape;
    const QString path = writeDocument(folder.path(), QStringLiteral("large.docx"), questionCaps, &shape);
    describe("question document", path, shape, questionCaps);
    Shape templateShape;
    const QString templatePath
        = writeDocument(folder.path(), QStringLiteral("template.docx"), templateCaps, &templateShape);
    describe("template", templatePath, templateShape, templateCaps);
    if (argc > 1) {
        const QString keep = QString::fromLocal8Bit(argv[1]);
        QFile::copy(path, keep + QStringLiteral("/large.docx"));
        QFile::copy(templatePath, keep + QStringLiteral("/template.docx"));
    }

    Memory::resetPeak();
    qint64 before = Memory::residentKiB();
    Stopwatch timer;
    const auto report = [&](const char* what) {
        std::printf("%s: %lld ms (processor %lld ms), peak %lld MiB (%lld MiB above the start)\n", what,
            static_cast<long long>(timer.wallMs()), static_cast<long long>(timer.cpuMs()),
            static_cast<long long>(Memory::peakSinceResetKiB() / 1024),
            static_cast<long long>((Memory::peakSinceResetKiB() - before) / 1024));
    };

    WordApplication app;
    {
        WordDocument& paper = app.Documents().Add();
        WordSelection& sel = app.Selection();
        sel.TypeText(QStringLiteral("試卷標題\r"));
        sel.InsertFile(path);
        sel.TypeBackspace();
        report("inserted whole");
        sel.EndKey(6);
        sel.InsertFile(path, QStringLiteral("Q1"));
        sel.GoTo(-1, 0, 0, QStringLiteral("Q1"));
        sel.EndKey(6);
        report("inserted again by its question bookmark");
        paper.SaveAs(folder.filePath(QStringLiteral("paper.docx")));
        report("paper saved");
        paper.Close();
    }

    // The template as an output run uses it: read once under the caps of a template before it is copied, the copy
    // opened in Word, a title typed, the paper saved.
    Memory::resetPeak();
    before = Memory::residentKiB();
    timer.restart();
    QString error;
    if (!DocxReader::read(templatePath, &error, templateCaps))
        std::printf("template refused: %s\n", qPrintable(error));
    report("template checked under its caps");
    const QString copy = folder.filePath(QStringLiteral("copy.docx"));
    QFile::copy(templatePath, copy);
    WordDocument& paper = app.Documents().Open(copy);
    report("template copy opened");
    app.Selection().HomeKey(6);
    app.Selection().TypeText(QStringLiteral("試卷標題\r"));
    paper.SaveAs(folder.filePath(QStringLiteral("from-template.docx")));
    report("paper from the template saved");
    if (!app.faults().isEmpty())
        std::printf("faults: %s\n", qPrintable(app.faults().join(QLatin1Char('\n'))));
    return 0;
}
