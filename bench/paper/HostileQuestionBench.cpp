// hostile_question_bench [--shape NAME]... [--count N] [--keep DIR] [--steps LIST] [--file PATH]... [--template]
//
// Times and weighs question documents built to cost a run far more than their size, each as large as the caps on an
// inserted document (DocxLimits::forInsertion) admit:
//   begins          one run of field begins never separated nor ended, as many as the cap on elements admits: each
//                   field's code starts with the next field, so cleaning the links takes them all
//   begins-read     one run of as many such begins as the cap on fields admits, each followed by a code of its own
//                   (QUOTE), then code text up to the cap on elements: they stay, and are read and inserted
//   namespaces      the root element with as many namespace declarations as the cap on a part's bytes admits, each a
//                   prefix of its own bound to a namespace nothing uses
//   namespaces-rels the root with declarations binding prefixes of their own to the relationships namespace, and runs
//                   of text up to the cap on elements: the walk over references knows the prefixes at every element
//   relationships   as many pictures as the cap on entries admits, and relationships of the main part to them up to
//                   the caps on elements and bytes
//   cells           a row of cells, each with a field begun and never ended, to the cap on fields, after bookmarks
//                   never ended, to the cap on elements
//   styles          a chain of styles, each based on the one before, to the cap on elements, the question's run in the
//                   last
//   numbering       paragraphs each numbered by a list of its own, to the cap on elements
//   notes           footnotes, each referred to by the question, to the cap on elements
//   footnotes       footnotes as Word writes them (the reference in the style Footnote Reference, the note opening
//                   with its own mark and holding a word), ten referred to in each paragraph of the question, to the
//                   cap on elements: the papers of two columns and the vertical papers print them in the text
//   symbol-text     text typed in the Symbol font as Word keeps it (each character at the font's private-use code),
//                   in runs of fifty, 200,000 characters: the papers spell each out as the character it draws
//   part-chain      as many pictures as the cap on entries admits, each related to the next, and the question showing
//                   the pictures along the chain, to the cap on elements
//   part-relationships
//                   as many parts as the cap on entries admits: pictures that the main part relates to, each with a
//                   relationships part of its own
//   chart-NAME      the question documents of one chart each that the tests share (tests/support/HostileCharts): a
//                   column of one point numbered 2,000,000,000 (index-2e9), a line of points 0 and 10,000,000
//                   (index-1e7), a pie of 20,000 points (pie-20000), a pie whose style gives each of its 450 points
//                   5,000 shadows (style-effects), one whose colour part varies its 500 points' colours by 40,000
//                   changes (variation-40000) and a pie of 500 points (pie-500); --count does not change them
// Each document is read under the caps of an inserted document, inserted into a paper as the builders insert a question
// (whole, then by its question bookmark) and the paper saved; then it stands as 1MA0000002.docx in the sample
// installation, and the output run of the students' paper and the question-and-answer paper runs once, unsaved. Each
// step prints its wall and processor time and the peak of the resident memory during it.
//
// --shape picks shapes (all by default); --count N puts N of what a shape repeats (begins, declarations, cells, lists,
// notes, pictures, characters) in place of as many as the caps admit (the rest stays at the caps), to see how a cost
// grows; --keep DIR leaves the documents there; --steps takes some of read, insert and run (comma-separated; all by
// default); --layout CODE runs the papers in layout 1, 2, 4 or 5 in place of the one the layout page chooses. --file
// takes the documents given in place of the shapes; --template builds the shapes at the caps of a template and reads
// every document under them.

#include "common/PaperTypeTable.h"
#include "common/RangeBlock.h"
#include "paper/TFormQUES4.h"
#include "platform/db/Connection.h"
#include "platform/opc/OpcPackage.h"
#include "platform/os/AppContext.h"
#include "platform/os/Launcher.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/StringGridModel.h"
#include "platform/word/WordApplication.h"
#include "platform/word/WordError.h"
#include "platform/word/model/DocxReader.h"

#include "support/BenchBanks.h"
#include "support/BenchPaper.h"
#include "support/HostileCharts.h"
#include "support/Memory.h"
#include "support/Print.h"
#include "support/Stopwatch.h"

#include <QApplication>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <vector>

namespace {

const QString kQuestion = QStringLiteral("1MA0000002");
const QByteArray kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
const QByteArray kRelationshipsNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

/// The elements of a piece of XML: its start and empty-element tags.
int elementsOf(const QByteArray& xml)
{
    int count = 0;
    for (qsizetype at = xml.indexOf('<'); at >= 0 && at + 1 < xml.size(); at = xml.indexOf('<', at + 1))
        count += xml[at + 1] != '/' && xml[at + 1] != '?' && xml[at + 1] != '!';
    return count;
}

/// A question document's parts other than its main part; the elements of every part but the content types count
/// against the cap.
const QByteArray kContentTypes = kDeclaration
    + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Override "
      "PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml."
      "document.main+xml\"/></Types>";
const QByteArray kPackageRels = kDeclaration
    + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
      "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
      "Target=\"word/document.xml\"/></Relationships>";

/// The main part of question `kQuestion`: its question paragraph holds `question` after a word, then its answer and
/// explanation; `declarations` go on the root.
QByteArray mainPart(const QByteArray& declarations, const QByteArray& question)
{
    const QByteArray q = kQuestion.toLatin1();
    return kDeclaration
        + "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" xmlns:r=\""
        + kRelationshipsNs + "\"" + declarations + "><w:body><w:p><w:bookmarkStart w:id=\"0\" w:name=\"Q" + q
        + "\"/><w:r><w:t>QUESTION</w:t></w:r>" + question + "</w:p><w:p><w:bookmarkEnd w:id=\"0\"/>"
        + "<w:bookmarkStart w:id=\"1\" w:name=\"A" + q + "\"/><w:r><w:t>ANSWER</w:t></w:r></w:p><w:p>"
        + "<w:bookmarkEnd w:id=\"1\"/><w:bookmarkStart w:id=\"2\" w:name=\"R" + q
        + "\"/><w:r><w:t>EXPLAIN</w:t></w:r></w:p><w:p><w:bookmarkEnd w:id=\"2\"/></w:p><w:sectPr/></w:body>"
        + "</w:document>";
}

/// One shape: what it is, and its main part given how many of its items to put (-1: as many as the caps admit).
struct Shape
{
    QString name;
    QString what;
    std::function<QByteArray(const DocxLimits&, int)> build;
    /// Adds what else the package holds, given its main part.
    std::function<void(OpcPackage&, const DocxLimits&, const QByteArray&)> extra = {};
};

/// The elements the cap leaves for a main part.
int elementsLeft(const DocxLimits& caps) { return caps.package.maxElements - elementsOf(kPackageRels); }

/// Items of one length that `item` makes from a number drawn at random (the same on every run), `count` of them or as
/// many as the elements and bytes left in a main part of `frame` admit. What is drawn keeps a large part from
/// compressing as a bomb does.
QByteArray repeated(
    const DocxLimits& caps, int count, const QByteArray& frame, const std::function<QByteArray(quint32)>& item)
{
    const QByteArray sample = item(0);
    const int byElements = (elementsLeft(caps) - elementsOf(frame)) / std::max(1, elementsOf(sample));
    const qint64 byBytes = (caps.package.maxXmlPartBytes - frame.size()) / sample.size();
    const int n = count >= 0 ? count : int(std::min<qint64>(byElements, byBytes));
    QByteArray out;
    out.reserve(qsizetype(n) * sample.size());
    quint32 seed = 1;
    for (int i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        out += item(seed >> 8);
    }
    return out;
}

/// A field begin, spaced as `random` says.
QByteArray begin(quint32 random)
{
    const int k = int(random % 3);
    return "<w:fldChar" + QByteArray(1 + k, ' ') + "w:fldCharType=\"begin\"" + QByteArray(2 - k, ' ') + "/>";
}

/// One letter of a field's code, or of text.
QByteArray letter(const char* element, quint32 random)
{
    return QByteArray("<") + element + ">" + char('a' + random % 26) + "</" + element + ">";
}

/// Declarations of prefixes of their own, each `uri`, up to `count` or as many as `bytes` admit.
QByteArray declarations(int count, qint64 bytes, const QByteArray& uri)
{
    QByteArray out;
    for (int i = 0; count >= 0 ? i < count : true; ++i) {
        const QByteArray one = " xmlns:n" + QByteArray::number(i, 36) + "=\"" + uri + "\"";
        if (count < 0 && out.size() + one.size() > bytes)
            break;
        out += one;
    }
    return out;
}

std::vector<Shape> shapes()
{
    return {
        { QStringLiteral("begins"), QStringLiteral("one run of field begins never ended, to the cap on elements"),
            [](const DocxLimits& caps, int count) {
                const QByteArray frame = mainPart({}, "<w:r></w:r>");
                return mainPart({}, "<w:r>" + repeated(caps, count, frame, begin) + "</w:r>");
            } },
        { QStringLiteral("begins-read"),
            QStringLiteral("one run of field begins never ended, each with a code, to the cap on fields, then code "
                           "text to the cap on elements"),
            [](const DocxLimits& caps, int count) {
                const QByteArray begins = repeated(caps, count >= 0 ? count : caps.maxFields, {}, [](quint32 random) {
                    return begin(random) + "<w:instrText xml:space=\"preserve\"> QUOTE </w:instrText>";
                });
                const QByteArray frame = mainPart({}, "<w:r>" + begins + "</w:r>");
                return mainPart({}, "<w:r>" + begins + repeated(caps, -1, frame, [](quint32 random) {
                    return letter("w:instrText", random);
                }) + "</w:r>");
            } },
        { QStringLiteral("namespaces"),
            QStringLiteral("namespace declarations on the root, each bound to a namespace nothing uses, to the cap on "
                           "a part's bytes"),
            [](const DocxLimits& caps, int count) {
                const QByteArray frame = mainPart({}, {});
                return mainPart(declarations(count, caps.package.maxXmlPartBytes - frame.size(), "urn:n"), {});
            } },
        { QStringLiteral("namespaces-rels"),
            QStringLiteral("namespace declarations on the root binding the relationships namespace, to the cap on a "
                           "part's bytes, and runs of text to the cap on elements"),
            [](const DocxLimits& caps, int count) {
                // The runs first take what the elements admit; the declarations fill the bytes left.
                const QByteArray frame = mainPart({}, {});
                const QByteArray runs = repeated(
                    caps, -1, frame, [](quint32 random) { return "<w:r>" + letter("w:t", random) + "</w:r>"; });
                const qint64 bytes = caps.package.maxXmlPartBytes - frame.size() - runs.size();
                return mainPart(declarations(count, bytes, kRelationshipsNs), runs);
            } },
        { QStringLiteral("relationships"),
            QStringLiteral("as many pictures as the cap on entries admits, and relationships of the main part to them "
                           "up to the caps on elements and bytes"),
            [](const DocxLimits&, int) { return mainPart({}, {}); },
            [](OpcPackage& package, const DocxLimits& caps, const QByteArray& xml) {
                // The content types, the package's relationships, the main part and its relationships take an entry
                // each.
                const int pictures = caps.package.maxEntries - 4;
                const auto relationship = [](int id, int picture) {
                    return OpcRelationship { QStringLiteral("rId%1").arg(id),
                        QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/image"),
                        QStringLiteral("media/image%1.png").arg(picture), false };
                };
                // As many as the elements admit, and the bytes of the relationships part (each as long as the longest).
                OpcRelationships one;
                one.append(relationship(caps.package.maxElements, pictures - 1));
                const qsizetype each = [&] {
                    OpcRelationships two = one;
                    two.append(one.items().front());
                    return two.serialize().size() - one.serialize().size();
                }();
                const int relationships = int(std::min<qint64>(elementsLeft(caps) - elementsOf(xml) - 1,
                    (caps.package.maxXmlPartBytes - one.serialize().size()) / each));
                package.setDefaultContentType(QStringLiteral("png"), QStringLiteral("image/png"));
                for (int i = 0; i < pictures; ++i)
                    package.setPart(QStringLiteral("word/media/image%1.png").arg(i), QByteArray::number(i));
                OpcRelationships rels;
                for (int i = 0; i < relationships; ++i)
                    rels.append(relationship(i + 1, i % pictures));
                package.setRelationships(QStringLiteral("word/document.xml"), rels);
            } },
        { QStringLiteral("cells"),
            QStringLiteral("a row of cells, each with a field begun and never ended, to the cap on fields, after "
                           "bookmarks never ended, to the cap on elements"),
            [](const DocxLimits& caps, int count) {
                const QByteArray cells
                    = repeated(caps, count >= 0 ? count : caps.maxFields - 10, {}, [](quint32 random) {
                          return "<w:tc><w:p><w:r>" + begin(random)
                              + "<w:instrText>PAGE</w:instrText></w:r></w:p></w:tc>";
                      });
                const QByteArray table = "<w:tbl><w:tr>" + cells + "</w:tr></w:tbl>";
                const QByteArray frame = mainPart({}, "</w:p>" + table + "<w:p>");
                int id = 0;
                const QByteArray bookmarks = repeated(caps, -1, frame, [&id](quint32) {
                    const QByteArray n = QByteArray::number(100000 + id++);
                    return "<w:bookmarkStart w:id=\"" + n + "\" w:name=\"b" + n + "\"/>";
                });
                return mainPart({}, bookmarks + "</w:p>" + table + "<w:p>");
            } },
        { QStringLiteral("styles"),
            QStringLiteral("a chain of styles, each based on the one before, to the cap on elements, the question's "
                           "run in the last"),
            [](const DocxLimits&, int) {
                return mainPart({}, "<w:r><w:rPr><w:rStyle w:val=\"s0\"/></w:rPr><w:t>styled</w:t></w:r>");
            },
            [](OpcPackage& package, const DocxLimits& caps, const QByteArray& xml) {
                // The styles part and the main part's relationships to it take what the main part leaves.
                const QByteArray style = "<w:style w:type=\"character\" w:styleId=\"s%1\"><w:name w:val=\"s%1\"/>"
                                         "<w:basedOn w:val=\"s%2\"/></w:style>";
                // As many as the elements admit and the bytes of the styles part (each as long as the last).
                const qsizetype longest = style.size() + 2 * QByteArray::number(caps.package.maxElements).size();
                const int styles = int(std::min<qint64>((elementsLeft(caps) - elementsOf(xml) - 3) / elementsOf(style),
                    (caps.package.maxXmlPartBytes - 200) / longest));
                QByteArray part = kDeclaration
                    + "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">";
                for (int i = 0; i < styles; ++i)
                    part += QByteArray(style)
                                .replace("%1", QByteArray::number(i))
                                .replace("%2", QByteArray::number(i + 1));
                part += "</w:styles>";
                package.setPart(QStringLiteral("word/styles.xml"), part,
                    QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"));
                OpcRelationships rels;
                rels.add(QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles"),
                    QStringLiteral("styles.xml"));
                package.setRelationships(QStringLiteral("word/document.xml"), rels);
            } },
        { QStringLiteral("numbering"),
            QStringLiteral("paragraphs each numbered by a list of its own, to the cap on elements"),
            [](const DocxLimits& caps, int count) {
                // A list takes three elements of the numbering part, its paragraph four of the main part.
                const int lists = count >= 0 ? count : (elementsLeft(caps) - elementsOf(mainPart({}, {})) - 4) / 7;
                QByteArray paragraphs;
                for (int i = 1; i <= lists; ++i)
                    paragraphs += "</w:p><w:p><w:pPr><w:numPr><w:numId w:val=\"" + QByteArray::number(i)
                        + "\"/></w:numPr></w:pPr>";
                return mainPart({}, paragraphs);
            },
            [](OpcPackage& package, const DocxLimits&, const QByteArray& xml) {
                const int lists = int(xml.count("<w:numPr>"));
                QByteArray part = kDeclaration
                    + "<w:numbering xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">";
                for (int i = 1; i <= lists; ++i)
                    part += "<w:abstractNum w:abstractNumId=\"" + QByteArray::number(i) + "\"/>";
                for (int i = 1; i <= lists; ++i)
                    part += "<w:num w:numId=\"" + QByteArray::number(i) + "\"><w:abstractNumId w:val=\""
                        + QByteArray::number(i) + "\"/></w:num>";
                part += "</w:numbering>";
                package.setPart(QStringLiteral("word/numbering.xml"), part,
                    QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml"));
                OpcRelationships rels;
                rels.add(
                    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering"),
                    QStringLiteral("numbering.xml"));
                package.setRelationships(QStringLiteral("word/document.xml"), rels);
            } },
        { QStringLiteral("notes"),
            QStringLiteral("footnotes, each referred to by the question, to the cap on elements"),
            [](const DocxLimits& caps, int count) {
                // A note takes two elements of the notes part, its reference two of the main part.
                const int notes = count >= 0 ? count : (elementsLeft(caps) - elementsOf(mainPart({}, {})) - 4) / 4;
                QByteArray references;
                for (int i = 1; i <= notes; ++i)
                    references += "<w:r><w:footnoteReference w:id=\"" + QByteArray::number(i) + "\"/></w:r>";
                return mainPart({}, references);
            },
            [](OpcPackage& package, const DocxLimits&, const QByteArray& xml) {
                const int notes = int(xml.count("<w:footnoteReference"));
                QByteArray part = kDeclaration
                    + "<w:footnotes xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">";
                for (int i = 1; i <= notes; ++i)
                    part += "<w:footnote w:id=\"" + QByteArray::number(i) + "\"><w:p/></w:footnote>";
                part += "</w:footnotes>";
                package.setPart(QStringLiteral("word/footnotes.xml"), part,
                    QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml"));
                OpcRelationships rels;
                rels.add(
                    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/footnotes"),
                    QStringLiteral("footnotes.xml"));
                package.setRelationships(QStringLiteral("word/document.xml"), rels);
            } },
        { QStringLiteral("footnotes"),
            QStringLiteral("footnotes as Word writes them, ten referred to in each paragraph, to the cap on elements"),
            [](const DocxLimits& caps, int count) {
                const QByteArray reference = "<w:r><w:rPr><w:rStyle w:val=\"FootnoteReference\"/></w:rPr>"
                                             "<w:footnoteReference w:id=\"%1\"/></w:r>";
                const QByteArray word = "<w:r><w:t>word</w:t></w:r>";
                // A note takes ten elements of the notes part; its reference and word six of the main part, and each
                // ten of them a paragraph.
                const int notes
                    = count >= 0 ? count : (elementsLeft(caps) - elementsOf(mainPart({}, {})) - 8) * 10 / (16 * 10 + 1);
                QByteArray paragraphs;
                for (int i = 1; i <= notes; ++i)
                    paragraphs += (i % 10 == 1 ? "</w:p><w:p>" : "") + word
                        + QByteArray(reference).replace("%1", QByteArray::number(i));
                return mainPart({}, paragraphs);
            },
            [](OpcPackage& package, const DocxLimits&, const QByteArray& xml) {
                const int notes = int(xml.count("<w:footnoteReference"));
                QByteArray part = kDeclaration
                    + "<w:footnotes xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">";
                for (int i = 1; i <= notes; ++i)
                    part += "<w:footnote w:id=\"" + QByteArray::number(i)
                        + "\"><w:p><w:pPr><w:pStyle w:val=\"FootnoteText\"/></w:pPr><w:r><w:rPr><w:rStyle "
                          "w:val=\"FootnoteReference\"/></w:rPr><w:footnoteRef/></w:r><w:r><w:t xml:space=\"preserve\">"
                          " note "
                        + QByteArray::number(i) + "</w:t></w:r></w:p></w:footnote>";
                part += "</w:footnotes>";
                package.setPart(QStringLiteral("word/footnotes.xml"), part,
                    QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml"));
                const QByteArray styles = kDeclaration
                    + "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:style "
                      "w:type=\"paragraph\" w:styleId=\"FootnoteText\"><w:name w:val=\"footnote text\"/><w:rPr><w:sz "
                      "w:val=\"20\"/></w:rPr></w:style><w:style w:type=\"character\" w:styleId=\"FootnoteReference\">"
                      "<w:name w:val=\"footnote reference\"/><w:rPr><w:vertAlign w:val=\"superscript\"/></w:rPr>"
                      "</w:style></w:styles>";
                package.setPart(QStringLiteral("word/styles.xml"), styles,
                    QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"));
                OpcRelationships rels;
                rels.add(
                    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/footnotes"),
                    QStringLiteral("footnotes.xml"));
                rels.add(QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles"),
                    QStringLiteral("styles.xml"));
                package.setRelationships(QStringLiteral("word/document.xml"), rels);
            } },
        { QStringLiteral("symbol-text"),
            QStringLiteral("text typed in the Symbol font, at its private-use codes, in runs of fifty characters"),
            [](const DocxLimits&, int count) {
                const int characters = count >= 0 ? count : 200'000;
                QByteArray runs;
                quint32 seed = 1;
                for (int i = 0; i < characters; i += 50) {
                    runs += "<w:r><w:rPr><w:rFonts w:ascii=\"Symbol\" w:hAnsi=\"Symbol\"/></w:rPr><w:t>";
                    QString letters;
                    for (int k = 0; k < std::min(50, characters - i); ++k) {
                        seed = seed * 1664525u + 1013904223u;
                        letters += QChar(char16_t(0xF061 + (seed >> 8) % 25)); // α to ω and their neighbours
                    }
                    runs += letters.toUtf8() + "</w:t></w:r>";
                }
                return mainPart({}, runs);
            } },
        { QStringLiteral("part-chain"),
            QStringLiteral("as many pictures as the cap on entries admits, each related to the next, and the question "
                           "showing the pictures along the chain, to the cap on elements"),
            [](const DocxLimits& caps, int count) {
                const QByteArray picture = "<w:r><w:drawing><wp:inline><wp:extent cx=\"9525\" cy=\"9525\"/><wp:docPr "
                                           "id=\"%1\" name=\"P\"/><a:graphic><a:graphicData uri=\"http://schemas."
                                           "openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:blipFill><a:blip "
                                           "r:embed=\"rId%1\"/></pic:blipFill><pic:spPr/></pic:pic></a:graphicData>"
                                           "</a:graphic></wp:inline></w:drawing></w:r>";
                const int chain = (caps.package.maxEntries - 4) / 2;
                // The main part's relationships take one element for each picture, and one more; each relationships
                // part of the chain two.
                const int pictures = count >= 0 ? count
                                                : std::min(chain,
                                                    (elementsLeft(caps) - elementsOf(mainPart({}, {})) - 2 * chain - 1)
                                                        / (elementsOf(picture) + 1));
                QByteArray shown;
                for (int i = 1; i <= pictures; ++i)
                    shown += QByteArray(picture).replace("%1", QByteArray::number(i));
                return mainPart(" xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
                                "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" xmlns:pic=\"http://"
                                "schemas.openxmlformats.org/drawingml/2006/picture\"",
                    shown);
            },
            [](OpcPackage& package, const DocxLimits& caps, const QByteArray& xml) {
                const int chain = (caps.package.maxEntries - 4) / 2;
                const int pictures = int(xml.count("<w:drawing>"));
                const QString image
                    = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/image");
                package.setDefaultContentType(QStringLiteral("png"), QStringLiteral("image/png"));
                for (int i = 0; i < chain; ++i) {
                    const QString name = QStringLiteral("word/media/p%1.png").arg(i);
                    package.setPart(name, QByteArray::number(i));
                    if (i + 1 < chain) {
                        OpcRelationships next;
                        next.append({ QStringLiteral("rId1"), image, QStringLiteral("p%1.png").arg(i + 1), false });
                        package.setRelationships(name, next);
                    }
                }
                OpcRelationships rels;
                for (int i = 0; i < pictures; ++i)
                    rels.append({ QStringLiteral("rId%1").arg(i + 1), image,
                        QStringLiteral("media/p%1.png").arg(qint64(i) * chain / pictures), false });
                package.setRelationships(QStringLiteral("word/document.xml"), rels);
            } },
        { QStringLiteral("part-relationships"),
            QStringLiteral("as many parts as the cap on entries admits: pictures that the main part relates to, each "
                           "with a relationships part of its own"),
            [](const DocxLimits&, int) { return mainPart({}, {}); },
            [](OpcPackage& package, const DocxLimits& caps, const QByteArray&) {
                // The content types, the package's relationships, the main part and its relationships take an entry
                // each.
                const int pictures = (caps.package.maxEntries - 4) / 2;
                const QString image
                    = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/image");
                package.setDefaultContentType(QStringLiteral("png"), QStringLiteral("image/png"));
                OpcRelationships rels; // the main part's, which reach every picture
                for (int i = 0; i < pictures; ++i) {
                    const QString name = QStringLiteral("media/image%1.png").arg(i);
                    package.setPart(QStringLiteral("word/") + name, QByteArray::number(i));
                    rels.append({ QStringLiteral("rId%1").arg(i + 1), image, name, false });
                    OpcRelationships own;
                    own.append({ QStringLiteral("rId1"), image, QStringLiteral("image%1.png").arg(i), false });
                    package.setRelationships(QStringLiteral("word/") + name, own);
                }
                package.setRelationships(QStringLiteral("word/document.xml"), rels);
            } },
    };
}

/// Writes a question document of `shape` whose main part is `xml` as `path`.
bool writeDocument(const QString& path, const Shape& shape, const DocxLimits& caps, const QByteArray& xml)
{
    OpcPackage package;
    package.addMainPart(QStringLiteral("word/document.xml"), xml,
        QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"));
    if (shape.extra)
        shape.extra(package, caps, xml);
    return package.save(path);
}

/// Times one step: wall and processor time, and the peak of the resident memory above where it stood.
void timed(const QString& what, const std::function<QString()>& step)
{
    Memory::resetPeak();
    const qint64 before = Memory::residentKiB();
    const Stopwatch timer;
    const QString said = step();
    print(QStringLiteral("   %1 %2 ms wall %3 ms processor, peak %4 MiB (%5 MiB above the start)%6")
              .arg(what, -28)
              .arg(timer.wallMs(), 9, 'f', 1)
              .arg(timer.cpuMs(), 9, 'f', 1)
              .arg(double(Memory::peakSinceResetKiB()) / 1024, 0, 'f', 1)
              .arg(double(Memory::peakSinceResetKiB() - before) / 1024, 0, 'f', 1)
              .arg(said.isEmpty() ? QString() : QStringLiteral("; ") + said));
}

/// Reads the document as an inserted document (or a template) is read.
QString readStep(const QString& path, const DocxLimits& caps)
{
    QString error;
    return DocxReader::read(path, &error, caps) ? QString() : error;
}

/// Inserts the document into a paper whole and by its question bookmark, as the builders do, and saves the paper.
QString insertStep(const QString& path, const QString& paperPath)
{
    WordApplication word;
    QStringList said;
    WordDocument& paper = word.Documents().Add();
    WordSelection& sel = word.Selection();
    sel.TypeText(QStringLiteral("試卷標題\r"));
    for (const QString& range : { QString(), QStringLiteral("Q") + kQuestion }) {
        try {
            sel.EndKey(6);
            sel.InsertFile(path, range);
        } catch (const WordError& e) {
            said << e.message();
        }
    }
    paper.SaveAs(paperPath);
    paper.Close();
    said << word.faults();
    return said.join(QStringLiteral(" / "));
}

/// Opens nothing: the benchmark times the run, not the desktop.
class QuietLauncher : public Launcher
{
public:
    bool openDocument(const QString&) override { return true; }
    bool startProgram(const QString&, const QStringList&, bool) override { return true; }
};

/// Answers No to the save question and OK to the rest; keeps what was said but the final notice.
class QuietMessages : public MessageService
{
public:
    int show(const MessageRequest& request) override
    {
        if (request.flags == 68)
            return IdNo;
        if (request.text != QStringLiteral("當試卷輸出完成後，如要再重新出題，請先關閉WORD程式。"))
            said << request.text;
        return IdOk;
    }
    QStringList said;
};

/// The layout page's radio button of each layout code.
const std::map<QString, QString> kLayoutButtons = { { QStringLiteral("1"), QStringLiteral("RadioButton8") },
    { QStringLiteral("2"), QStringLiteral("RadioButton9") }, { QStringLiteral("4"), QStringLiteral("RadioButton6") },
    { QStringLiteral("5"), QStringLiteral("RadioButton7") } };

/// The output run of the students' paper and the question-and-answer paper of ten choice questions of the first two
/// books (1MA0000002 among them), on the installation `root`, in `layout` (empty: the one the page chooses).
QString outputRunStep(const QString& root, QuietMessages& messages, const QString& layout)
{
    db::Connection bank(root + QStringLiteral("/database/Examine.db"));
    const BenchPaper paper
        = BenchPaper::ofTypes(bank, QStringLiteral("MA"), { QStringLiteral("0301"), QStringLiteral("0302") },
            { { QStringLiteral("38"), BenchPaper::Scoring { QStringLiteral("2"), QString(), true } } }, 10);
    bank.close();
    StringGridModel typeTable;
    typeTable.setColCount(PaperTypeTable::ColumnCount);
    typeTable.setRowCount(int(paper.typeTable.size()));
    for (int r = 0; r < typeTable.rowCount(); ++r)
        typeTable.setRowTexts(r, paper.typeTable[size_t(r)]);
    TFormQUES4 page;
    page.setPaperTypeTable(&typeTable);
    page.Range.ComposeMode = QStringLiteral("8");
    page.Range.SchoGrd = QStringLiteral("1");
    page.Range.SubjCode = QStringLiteral("MA");
    page.Range.LessonList = paper.lessons.join(u',');
    page.MemoQuestion = paper.selection;
    page.RecountPaperTypeTable();
    page.ResetOutputOptions();
    page.BuildAnalysisGrids();
    page.show();
    // Only the question papers of kinds 1 and 2.
    for (QCheckBox* box : page.findChildren<QCheckBox*>()) {
        const QString name = box->objectName();
        if (name.startsWith(QLatin1String("CheckBoxQ")) || name.startsWith(QLatin1String("CheckBoxM")))
            box->setChecked(name == u"CheckBoxQ1" || name == u"CheckBoxQ2");
    }
    if (!layout.isEmpty())
        if (QRadioButton* button = page.findChild<QRadioButton*>(kLayoutButtons.at(layout)))
            button->setChecked(true);
    messages.said.clear();
    page.Image28Click();
    QStringList said = messages.said;
    if (paper.selection.filter(kQuestion).isEmpty())
        said.prepend(kQuestion + QStringLiteral(" is not on the paper"));
    else if (page.LeftOutQuestions.contains(kQuestion))
        said.prepend(kQuestion + QStringLiteral(" left out"));
    return said.join(QStringLiteral(" / "));
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption shapeOption(QStringLiteral("shape"),
        QStringLiteral("A shape: begins, begins-read, namespaces, namespaces-rels, relationships, cells, styles, "
                       "numbering, notes, footnotes, symbol-text, part-chain, part-relationships, chart-index-2e9, "
                       "chart-index-1e7, chart-pie-20000, chart-style-effects, chart-variation-40000, chart-pie-500 "
                       "(all by default)."),
        QStringLiteral("name"));
    const QCommandLineOption countOption(QStringLiteral("count"),
        QStringLiteral("What a shape repeats, N times in place of as many as the caps admit."), QStringLiteral("n"));
    const QCommandLineOption keepOption(
        QStringLiteral("keep"), QStringLiteral("Where the documents are left."), QStringLiteral("dir"));
    const QCommandLineOption stepsOption(QStringLiteral("steps"),
        QStringLiteral("Some of read, insert and run (all by default)."), QStringLiteral("list"),
        QStringLiteral("read,insert,run"));
    const QCommandLineOption fileOption(
        QStringLiteral("file"), QStringLiteral("A document in place of the shapes."), QStringLiteral("path"));
    const QCommandLineOption layoutOption(QStringLiteral("layout"),
        QStringLiteral("The layout of the papers: 1, 2, 4 or 5 (the one the layout page chooses by default)."),
        QStringLiteral("code"));
    const QCommandLineOption templateOption(
        QStringLiteral("template"), QStringLiteral("Read under the caps of a template."));
    parser.addHelpOption();
    parser.addOptions({ shapeOption, countOption, keepOption, stepsOption, fileOption, layoutOption, templateOption });
    parser.process(app);
    const QStringList chosen = parser.values(shapeOption);
    const QStringList steps = parser.value(stepsOption).split(u',', Qt::SkipEmptyParts);
    const int count = parser.isSet(countOption) ? parser.value(countOption).toInt() : -1;
    const QString layout = parser.value(layoutOption);
    if (!layout.isEmpty() && !kLayoutButtons.contains(layout)) {
        print(QStringLiteral("hostile_question_bench: no layout %1").arg(layout));
        return 1;
    }

    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        print(QStringLiteral("hostile_question_bench: no temporary folder"));
        return 1;
    }
    QuietMessages messages;
    MessageService::setCurrent(&messages);
    const QString root = scratch.filePath(QStringLiteral("sample"));
    std::unique_ptr<AppContext> context;
    QString question; // the installation's 1MA0000002.docx
    if (steps.contains(QStringLiteral("run"))) {
        QString error;
        if (!BenchBanks::installation({}, QStringLiteral("sample"), 0, root, &error)) {
            print(QStringLiteral("hostile_question_bench: ") + error);
            return 1;
        }
        QDir().mkpath(scratch.filePath(QStringLiteral("temp")));
        context = std::make_unique<AppContext>(
            root, scratch.filePath(QStringLiteral("temp")), std::make_unique<QuietLauncher>());
        AppContext::setCurrent(context.get());
        for (QDirIterator it(root, { kQuestion + QStringLiteral(".docx") }, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            question = it.next();
        if (question.isEmpty()) {
            print(QStringLiteral("hostile_question_bench: the sample installation holds no %1.docx").arg(kQuestion));
            return 1;
        }
    }

    const DocxLimits caps = DocxLimits::forInsertion();
    const DocxLimits readCaps = parser.isSet(templateOption) ? DocxLimits::forTemplate() : caps;
    // Each step for one document.
    const auto measure = [&](const QString& path, const QString& name) {
        if (steps.contains(QStringLiteral("read")))
            timed(QStringLiteral("read"), [&] { return readStep(path, readCaps); });
        if (steps.contains(QStringLiteral("insert")))
            timed(QStringLiteral("inserted and saved"),
                [&] { return insertStep(path, scratch.filePath(name + QStringLiteral("-paper.docx"))); });
        if (!question.isEmpty()) {
            QFile::remove(question);
            QFile::copy(path, question);
            timed(QStringLiteral("output run"), [&] { return outputRunStep(root, messages, layout); });
        }
    };
    for (const QString& path : parser.values(fileOption)) {
        print(QStringLiteral("-- %1: %2 bytes").arg(path).arg(QFileInfo(path).size()));
        measure(path, QFileInfo(path).completeBaseName());
    }
    for (const Shape& shape : shapes()) {
        if (parser.isSet(fileOption) || (!chosen.isEmpty() && !chosen.contains(shape.name)))
            continue;
        const QByteArray xml = shape.build(readCaps, count);
        const QString path = scratch.filePath(shape.name + QStringLiteral(".docx"));
        if (!writeDocument(path, shape, readCaps, xml)) {
            print(QStringLiteral("hostile_question_bench: %1 could not be written").arg(path));
            return 1;
        }
        print(QStringLiteral("-- %1: %2; main part %3 bytes, %4 elements, %5 namespace declarations, %6 field "
                             "begins; file %7 bytes")
                  .arg(shape.name, shape.what)
                  .arg(xml.size())
                  .arg(elementsOf(xml))
                  .arg(xml.count("xmlns:"))
                  .arg(xml.count("fldCharType=\"begin\""))
                  .arg(QFileInfo(path).size()));
        if (parser.isSet(keepOption))
            QFile::copy(path, QDir(parser.value(keepOption)).filePath(shape.name + QStringLiteral(".docx")));
        measure(path, shape.name);
    }
    for (const HostileCharts::Chart& chart : HostileCharts::charts()) {
        const QString name = QStringLiteral("chart-") + chart.name;
        if (parser.isSet(fileOption) || (!chosen.isEmpty() && !chosen.contains(name)))
            continue;
        const QString path = scratch.filePath(name + QStringLiteral(".docx"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(HostileCharts::document(chart.name, kQuestion)) < 0) {
            print(QStringLiteral("hostile_question_bench: %1 could not be written").arg(path));
            return 1;
        }
        file.close();
        print(QStringLiteral("-- %1: %2; file %3 bytes").arg(name, chart.what).arg(QFileInfo(path).size()));
        if (parser.isSet(keepOption))
            QFile::copy(path, QDir(parser.value(keepOption)).filePath(name + QStringLiteral(".docx")));
        measure(path, name);
    }
    MessageService::setCurrent(nullptr);
    AppContext::setCurrent(nullptr);
    return 0;
}
