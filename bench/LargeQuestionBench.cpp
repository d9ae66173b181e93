// Times and weighs the largest question document the Word stand-in accepts for insertion: as much XML,
// as many elements and fields as its caps allow. It is inserted into a paper as the builders insert a
// question (whole, then by its question bookmark), numbered through its bookmark, and the paper is saved.

#include "platform/opc/OpcPackage.h"
#include "platform/word/DocxReader.h"
#include "platform/word/WordApplication.h"

#include "support/Memory.h"
#include "support/ScratchFolder.h"
#include "support/Stopwatch.h"

#include <QFileInfo>
#include <QTemporaryDir>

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

QByteArray documentXml(Shape* shape)
{
    const DocxLimits caps = DocxLimits::forInsertion();
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                     "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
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
    for (int f = 0; f < caps.maxFields; f += 10) {
        QByteArray content = "<w:r><w:t>QUESTION</w:t></w:r>";
        for (int k = 0; k < 10; ++k)
            content += field;
        paragraph(content, 2 + 10 * 10, 8 + 10 * fieldCharacters);
    }
    // Text up to the caps: the elements left and the bytes left, spread over as many paragraphs. Each run
    // has a format of its own, whose font name takes the bytes that the cap on characters leaves.
    const int tail = 12; // the answer, the explanation and the closing elements
    const int paragraphs = (caps.package.maxElements - elements - tail - 10) / 5; // w:p, w:r, w:rPr, w:rFonts, w:t
    const qint64 bytesLeft = caps.package.maxXmlPartBytes - xml.size() - 600;
    const QByteArray frame = "<w:p><w:r><w:rPr><w:rFonts w:ascii=\"\"/></w:rPr><w:t></w:t></w:r></w:p>";
    const qint64 perParagraph = bytesLeft / paragraphs - frame.size();
    const qint64 textPerParagraph = (caps.maxPositions - characters - 64) / paragraphs - 1;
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

QString writeDocument(const QString& folder, Shape* shape)
{
    OpcPackage package;
    package.addMainPart(QStringLiteral("word/document.xml"), documentXml(shape),
        QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"));
    const QString path = folder + QStringLiteral("/large.docx");
    package.save(path);
    return path;
}

} // namespace

int main()
{
    const QTemporaryDir& folder = scratchFolder();
    Shape shape;
    const QString path = writeDocument(folder.path(), &shape);
    std::printf("question document: %lld bytes (main part %lld bytes of XML, %d elements, %d fields, %lld "
                "characters)\n",
        static_cast<long long>(QFileInfo(path).size()), static_cast<long long>(shape.xmlBytes), shape.elements,
        shape.fields, static_cast<long long>(shape.characters));

    Memory::resetPeak();
    const qint64 before = Memory::residentKiB();
    const Stopwatch timer;
    const auto report = [&](const char* what) {
        std::printf("%s: %lld ms (processor %lld ms), peak %lld MiB (%lld MiB above the start)\n", what,
            static_cast<long long>(timer.wallMs()), static_cast<long long>(timer.cpuMs()),
            static_cast<long long>(Memory::peakSinceResetKiB() / 1024),
            static_cast<long long>((Memory::peakSinceResetKiB() - before) / 1024));
    };

    WordApplication app;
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
    if (!app.faults().isEmpty())
        std::printf("faults: %s\n", qPrintable(app.faults().join(QLatin1Char('\n'))));
    return 0;
}
