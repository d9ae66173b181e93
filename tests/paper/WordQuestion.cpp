/*
 * Builds, in memory, a Word package for one test question and returns it as bytes. bytes() puts
 * together document.xml from the question, the answer and a fixed explanation paragraph. Each of
 * the three is wrapped in a bookmark named by its part letter plus the question number. A fixed
 * styles part is always added; a footnotes part holding Word's two separator notes is added only
 * when footnotes are given, and may also carry a PNG picture relationship. OpcPackage then
 * serializes the whole package. The static helpers return WordprocessingML fragments that tests
 * place in question, answer or footnotes; picture() resolves only inside a footnote of a package
 * built with notesShowPicture.
 */
#include "paper/WordQuestion.h"

#include "platform/opc/OpcPackage.h"

#include <QBuffer>
#include <QImage>

namespace {

// XML declaration ending in CR LF. It is put in front of each XML part this file writes: styles,
// document and footnotes.
const QByteArray kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
// Namespace attributes shared by the root element of every part. mc:Ignorable lets a reader that
// does not know w14 and wp14 skip those prefixes instead of rejecting the part.
const QByteArray kNamespaces
    = "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
      "xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
      "xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\" "
      "xmlns:v=\"urn:schemas-microsoft-com:vml\" "
      "xmlns:wp14=\"http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing\" "
      "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
      "xmlns:w10=\"urn:schemas-microsoft-com:office:word\" "
      "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
      "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" "
      "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
      "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\" mc:Ignorable=\"w14 wp14\"";
// Relationship types are formed by appending a suffix such as "styles", "footnotes" or "image" to
// this base.
const QString kRelationships = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
// Content types are formed by appending "document.main+xml", "styles+xml" or "footnotes+xml" to
// this prefix.
const QString kWordTypes = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.");

// Holds the default run properties and the Normal paragraph style "a". It also holds the
// FootnoteText and FootnoteReference styles, which notePara() and reference() name; without them
// those references would point at missing styles.
const QByteArray kStyles = kDeclaration + "<w:styles " + kNamespaces
    + "><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Times New Roman\" w:eastAsia=\"新細明體\" "
      "w:hAnsi=\"Times New Roman\"/><w:kern w:val=\"2\"/><w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/><w:lang "
      "w:val=\"en-US\" w:eastAsia=\"zh-TW\"/></w:rPr></w:rPrDefault><w:pPrDefault/></w:docDefaults>"
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name w:val=\"Normal\"/><w:qFormat/><w:pPr>"
      "<w:widowControl w:val=\"0\"/></w:pPr></w:style><w:style w:type=\"character\" w:default=\"1\" "
      "w:styleId=\"a0\"><w:name w:val=\"Default Paragraph Font\"/><w:uiPriority w:val=\"1\"/><w:semiHidden/>"
      "<w:unhideWhenUsed/></w:style><w:style w:type=\"paragraph\" w:styleId=\"FootnoteText\"><w:name "
      "w:val=\"footnote text\"/><w:basedOn w:val=\"a\"/><w:link w:val=\"FootnoteTextChar\"/><w:uiPriority "
      "w:val=\"99\"/><w:semiHidden/><w:unhideWhenUsed/><w:pPr><w:snapToGrid w:val=\"0\"/></w:pPr><w:rPr><w:sz "
      "w:val=\"20\"/><w:szCs w:val=\"20\"/></w:rPr></w:style><w:style w:type=\"character\" "
      "w:styleId=\"FootnoteReference\"><w:name w:val=\"footnote reference\"/><w:basedOn w:val=\"a0\"/><w:uiPriority "
      "w:val=\"99\"/><w:semiHidden/><w:unhideWhenUsed/><w:rPr><w:vertAlign w:val=\"superscript\"/></w:rPr>"
      "</w:style></w:styles>";

// A 4x4 black image encoded as PNG into an in-memory buffer. It becomes word/media/image1.png when
// notesShowPicture is set.
QByteArray tinyPng()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::black);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

} // namespace

QByteArray WordQuestion::bytes(const QString& quesNo) const
{
    // The question number is appended to every bookmark name, so quesNo "12" yields Q12, A12 and
    // R12.
    const QByteArray no = quesNo.toUtf8();
    // Each bookmark starts in its part's first paragraph, and ends at the start of the next part's, or before the
    // mark of its own last.
    const auto part = [this](const QByteArray& paragraphs, const QByteArray& start, const QByteArray& end) {
        // A part that does not start with a bare "<w:p>" (a table, for instance) gets an empty
        // paragraph in front, so that the bookmark start always has a paragraph to sit in.
        QByteArray xml = paragraphs.startsWith("<w:p>") ? paragraphs : "<w:p></w:p>" + paragraphs;
        // When marks are not held, the end goes just before the last "</w:p>", which places it
        // inside the last paragraph, ahead of its mark.
        if (!partsHoldTheirMarks)
            xml.insert(xml.lastIndexOf("</w:p>"), end);
        // Offset 5 is the length of "<w:p>", so the start lands right after the first paragraph's
        // opening tag.
        return xml.insert(5, start);
    };
    // For example, bookmark(1, "A") with quesNo "7" gives w:id="1" w:name="A7".
    const auto bookmark = [&no](int id, const char* name) {
        return "<w:bookmarkStart w:id=\"" + QByteArray::number(id) + "\" w:name=\"" + name + no + "\"/>";
    };
    const auto ending = [](int id) { return "<w:bookmarkEnd w:id=\"" + QByteArray::number(id) + "\"/>"; };
    // In held mode, the previous part's bookmark end is placed at the front of the next part's
    // first paragraph. That makes the previous bookmark span its own last paragraph mark. In the
    // other mode this returns nothing.
    const auto held = [&](int id) { return partsHoldTheirMarks ? ending(id) : QByteArray(); };
    // Ids 0, 1 and 2 belong to Q, A and R. For the default answer in held mode, the answer part
    // reads "<w:p>", then bookmarkEnd 0, bookmarkStart A, and then the answer's run. The trailing
    // paragraph holds R's end in held mode and is empty otherwise.
    const QByteArray body = part(question.toUtf8(), bookmark(0, "Q"), ending(0))
        + part(answer.toUtf8(), held(0) + bookmark(1, "A"), ending(1))
        + part("<w:p><w:r><w:t>WORDEXPLAIN</w:t></w:r></w:p>", held(1) + bookmark(2, "R"), ending(2)) + "<w:p>"
        + held(2) + "</w:p>";
    // The section's footnotePr names notes -1 and 0, the ids the footnotes part gives Word's
    // separator notes.
    const QByteArray document = kDeclaration + "<w:document " + kNamespaces + "><w:body>" + body
        + "<w:sectPr><w:footnotePr><w:footnote w:id=\"-1\"/><w:footnote w:id=\"0\"/></w:footnotePr><w:pgSz "
          "w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1800\" w:bottom=\"1440\" w:left=\"1800\" "
          "w:header=\"851\" w:footer=\"992\" w:gutter=\"0\"/><w:cols w:space=\"425\"/><w:docGrid w:type=\"lines\" "
          "w:linePitch=\"360\"/></w:sectPr></w:body></w:document>";
    // document.xml is the main part; styles.xml sits beside it and is reached only through the
    // document's relationships.
    OpcPackage package;
    package.addMainPart(
        QStringLiteral("word/document.xml"), document, kWordTypes + QStringLiteral("document.main+xml"));
    package.setPart(QStringLiteral("word/styles.xml"), kStyles, kWordTypes + QStringLiteral("styles+xml"));
    // The document's relationships are collected here. They are set on the package only after the
    // footnotes relationship may have been added.
    OpcRelationships rels;
    rels.add(kRelationships + QStringLiteral("styles"), QStringLiteral("styles.xml"));
    // With no footnotes there is no footnotes part and no relationship to one.
    if (!footnotes.isEmpty()) {
        QByteArray notes = kDeclaration + "<w:footnotes " + kNamespaces
            + "><w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:pPr><w:spacing w:after=\"0\" w:line=\"240\" "
              "w:lineRule=\"auto\"/></w:pPr><w:r><w:separator/></w:r></w:p></w:footnote><w:footnote "
              "w:type=\"continuationSeparator\" w:id=\"0\"><w:p><w:pPr><w:spacing w:after=\"0\" w:line=\"240\" "
              "w:lineRule=\"auto\"/></w:pPr><w:r><w:continuationSeparator/></w:r></w:p></w:footnote>";
        // User notes are numbered from 1 because -1 and 0 are the separators. footnotes[0] becomes
        // id 1, which reference(1) points at.
        for (qsizetype i = 0; i < footnotes.size(); ++i)
            notes
                += "<w:footnote w:id=\"" + QByteArray::number(i + 1) + "\">" + footnotes[i].toUtf8() + "</w:footnote>";
        notes += "</w:footnotes>";
        package.setPart(QStringLiteral("word/footnotes.xml"), notes, kWordTypes + QStringLiteral("footnotes+xml"));
        rels.add(kRelationships + QStringLiteral("footnotes"), QStringLiteral("footnotes.xml"));
        // The png default content type covers image1.png, which is why it is added with no content
        // type of its own. The relationship id rIdNotePicture is the one picture() embeds, and it
        // belongs to footnotes.xml only.
        if (notesShowPicture) {
            package.setDefaultContentType(QStringLiteral("png"), QStringLiteral("image/png"));
            package.setPart(QStringLiteral("word/media/image1.png"), tinyPng());
            OpcRelationships noteRels;
            noteRels.append({ QStringLiteral("rIdNotePicture"), kRelationships + QStringLiteral("image"),
                QStringLiteral("media/image1.png"), false });
            package.setRelationships(QStringLiteral("word/footnotes.xml"), noteRels);
        }
    }
    package.setRelationships(QStringLiteral("word/document.xml"), rels);
    // Serializes every part, content type and relationship that was set above.
    return package.toBytes();
}

// The built bytes are parsed back into a package before saving. A failed parse returns false
// without writing anything.
bool WordQuestion::write(const QString& path, const QString& quesNo) const
{
    const auto package = OpcPackage::fromBytes(bytes(quesNo), path);
    return package && package->save(path);
}

// The run carries an East Asian font hint, and xml:space="preserve" keeps leading and trailing
// spaces. `text` is inserted as given, so any markup characters in it become markup.
QString WordQuestion::text(const QString& text)
{
    return QStringLiteral("<w:r><w:rPr><w:rFonts w:hint=\"eastAsia\"/></w:rPr><w:t xml:space=\"preserve\">%1</w:t>"
                          "</w:r>")
        .arg(text);
}

// With no custom mark, Word numbers the reference itself. With one, customMarkFollows="1" tells
// Word that the following w:t in the same run is the mark shown.
QString WordQuestion::reference(int id, const QString& customMark)
{
    return customMark.isEmpty()
        ? QStringLiteral("<w:r><w:rPr><w:rStyle w:val=\"FootnoteReference\"/></w:rPr><w:footnoteReference w:id=\"%1\"/>"
                         "</w:r>")
              .arg(id)
        : QStringLiteral("<w:r><w:rPr><w:rStyle w:val=\"FootnoteReference\"/></w:rPr><w:footnoteReference "
                         "w:customMarkFollows=\"1\" w:id=\"%1\"/><w:t>%2</w:t></w:r>")
              .arg(id)
              .arg(customMark);
}

// The mark is either footnoteRef, which shows the note's own number, or the custom mark's text.
// The two-argument arg() fills %1 and %2 in one pass, so a "%1" inside content is left as it is.
QString WordQuestion::notePara(const QString& content, const QString& customMark)
{
    const QString mark
        = customMark.isEmpty() ? QStringLiteral("<w:footnoteRef/>") : QStringLiteral("<w:t>%1</w:t>").arg(customMark);
    return QStringLiteral("<w:p><w:pPr><w:pStyle w:val=\"FootnoteText\"/></w:pPr><w:r><w:rPr><w:rStyle "
                          "w:val=\"FootnoteReference\"/></w:rPr>%1</w:r><w:r><w:t xml:space=\"preserve\"> </w:t></w:r>"
                          "%2</w:p>")
        .arg(mark, content);
}

// The extent is given twice, as wp:extent and as a:ext, and the two must agree. r:embed names
// rIdNotePicture, which only the footnotes part relates.
QString WordQuestion::picture()
{
    return QStringLiteral(
        "<w:r><w:rPr><w:noProof/></w:rPr><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
        "<wp:extent cx=\"190500\" cy=\"190500\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:docPr id=\"20\" "
        "name=\"圖片 20\"/><wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"1\"/></wp:cNvGraphicFramePr>"
        "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>"
        "<pic:nvPicPr><pic:cNvPr id=\"20\" name=\"image1.png\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip "
        "r:embed=\"rIdNotePicture\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off "
        "x=\"0\" "
        "y=\"0\"/><a:ext cx=\"190500\" cy=\"190500\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>"
        "</pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>");
}

// The content appears twice, once in the DrawingML choice and once in the VML fallback. arg()
// replaces both %1 markers, so each copy holds one paragraph of the same runs.
QString WordQuestion::textBox(const QString& content)
{
    return QStringLiteral(
        "<w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><wp:anchor distT=\"45720\" distB=\"45720\" "
        "distL=\"114300\" distR=\"114300\" simplePos=\"0\" relativeHeight=\"251659264\" behindDoc=\"0\" locked=\"0\" "
        "layoutInCell=\"1\" allowOverlap=\"1\"><wp:simplePos x=\"0\" y=\"0\"/><wp:positionH relativeFrom=\"column\">"
        "<wp:posOffset>0</wp:posOffset></wp:positionH><wp:positionV relativeFrom=\"paragraph\"><wp:posOffset>0"
        "</wp:posOffset></wp:positionV><wp:extent cx=\"2286000\" cy=\"457200\"/><wp:effectExtent l=\"0\" t=\"0\" "
        "r=\"0\" b=\"0\"/><wp:wrapTopAndBottom/><wp:docPr id=\"10\" name=\"文字方塊 10\"/><wp:cNvGraphicFramePr/>"
        "<a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><wps:wsp>"
        "<wps:cNvSpPr txBox=\"1\"/><wps:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"2286000\" cy=\"457200\"/>"
        "</a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val=\"FFFFFF\"/>"
        "</a:solidFill><a:ln w=\"9525\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill><a:miter lim=\"800000\"/>"
        "</a:ln></wps:spPr><wps:txbx><w:txbxContent><w:p>%1</w:p></w:txbxContent></wps:txbx><wps:bodyPr rot=\"0\" "
        "vert=\"horz\" wrap=\"square\" lIns=\"91440\" tIns=\"45720\" rIns=\"91440\" bIns=\"45720\" anchor=\"t\" "
        "anchorCtr=\"0\"><a:noAutofit/></wps:bodyPr></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing>"
        "</mc:Choice><mc:Fallback><w:pict><v:shapetype id=\"_x0000_t202\" coordsize=\"21600,21600\" o:spt=\"202\" "
        "path=\"m,l,21600r21600,l21600,xe\"><v:stroke joinstyle=\"miter\"/><v:path gradientshapeok=\"t\" "
        "o:connecttype=\"rect\"/></v:shapetype><v:shape id=\"文字方塊 10\" o:spid=\"_x0000_s1026\" "
        "type=\"#_x0000_t202\" style=\"position:absolute;margin-left:0;margin-top:0;width:180pt;height:36pt;"
        "z-index:251659264;mso-wrap-style:square\" strokeweight=\".5pt\"><v:textbox><w:txbxContent><w:p>%1</w:p>"
        "</w:txbxContent></v:textbox><w10:wrap type=\"topAndBottom\"/></v:shape></w:pict></mc:Fallback>"
        "</mc:AlternateContent></w:r>")
        .arg(content);
}
