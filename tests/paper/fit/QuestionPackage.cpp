/*
 * Builds, in memory, a Word package for one test question out of the fields of QuestionPackage.
 * bytes writes the main document: an opening paragraph that starts the "Q" bookmark, the caller's
 * body, and a closing paragraph with two choices that ends it. The answer and explanation
 * paragraphs follow, bookmarked "A" and "R", and then a section of 11906 by 16838 twips. A styles
 * part is always added, a numbering part only when numbering is non-empty, and then each extra
 * part. paragraph wraps one run that keeps its spaces.
 */
#include "paper/fit/QuestionPackage.h"

#include "platform/opc/OpcPackage.h"

namespace {

// The base of every relationship type written here; "styles" or "numbering" is appended to it.
const QString kPackageRelationships
    = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
// Goes before the document, styles and numbering parts alike.
const QString kPackageDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n");

} // namespace

QString QuestionPackage::paragraph(const QString& text, const QString& before, const QString& after)
{
    // The text goes in as given, with no escaping, so any markup characters in it become markup;
    // before and after stand inside the paragraph around the run, as the bookmark starts and ends
    // below.
    return QStringLiteral("<w:p>%1<w:r><w:t xml:space=\"preserve\">%2</w:t></w:r>%3</w:p>").arg(before, text, after);
}

QByteArray QuestionPackage::bytes(const QString& quesNo) const
{
    // Bookmark ids 0, 1 and 2 are Q, A and R. A ends where R starts, so A holds the answer label
    // and the answer's paragraphs, and R holds only the explanation paragraph. Q runs from the
    // opening paragraph to the closing one, so it also holds the body.
    const QString document = kPackageDeclaration
        + QStringLiteral(
            "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
            "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
            "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
            "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
            "xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
            "xmlns:w10=\"urn:schemas-microsoft-com:office:word\"><w:body>")
        + paragraph(opening, QStringLiteral("<w:bookmarkStart w:id=\"0\" w:name=\"Q%1\"/>").arg(quesNo)) + body
        + paragraph(closing + QStringLiteral(" (1)甲　(2)乙"), {}, QStringLiteral("<w:bookmarkEnd w:id=\"0\"/>"))
        + paragraph(
            QStringLiteral("《答案》(1)"), QStringLiteral("<w:bookmarkStart w:id=\"1\" w:name=\"A%1\"/>").arg(quesNo))
        + answer
        + paragraph(QStringLiteral("《解析》想一想。"),
            QStringLiteral("<w:bookmarkEnd w:id=\"1\"/><w:bookmarkStart w:id=\"2\" w:name=\"R%1\"/>").arg(quesNo),
            QStringLiteral("<w:bookmarkEnd w:id=\"2\"/>"))
        + QStringLiteral("<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1800\" "
                         "w:bottom=\"1440\" w:left=\"1800\" w:header=\"851\" w:footer=\"992\" w:gutter=\"0\"/>"
                         "<w:cols w:space=\"425\"/><w:docGrid w:type=\"lines\" w:linePitch=\"360\"/></w:sectPr>"
                         "</w:body></w:document>");
    // Default runs are 12 points (w:sz counts half-points). The caller's styles come after Normal,
    // whose style id is "a".
    const QString stylesPart = kPackageDeclaration
        + QStringLiteral("<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                         "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:asciiTheme=\"minorHAnsi\" "
                         "w:eastAsiaTheme=\"minorEastAsia\" w:hAnsiTheme=\"minorHAnsi\" w:cstheme=\"minorBidi\"/>"
                         "<w:kern w:val=\"2\"/><w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/><w:lang w:val=\"en-US\" "
                         "w:eastAsia=\"zh-TW\" w:bidi=\"ar-SA\"/></w:rPr></w:rPrDefault><w:pPrDefault/></w:docDefaults>"
                         "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name w:val=\"Normal\"/>"
                         "<w:qFormat/><w:pPr><w:widowControl w:val=\"0\"/></w:pPr></w:style>")
        + styles + QStringLiteral("</w:styles>");

    OpcPackage package;
    package.addMainPart(QStringLiteral("word/document.xml"), document.toUtf8(),
        QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"));
    // Collects the main document's relationships, which are written once, after every part has
    // been added.
    OpcRelationships rels;
    package.setPart(QStringLiteral("word/styles.xml"), stylesPart.toUtf8(),
        QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"));
    rels.append({ QStringLiteral("rIdStyles"), kPackageRelationships + QStringLiteral("styles"),
        QStringLiteral("styles.xml"), false });
    // An empty numbering leaves out both the numbering part and its relationship.
    if (!numbering.isEmpty()) {
        package.setPart(QStringLiteral("word/numbering.xml"),
            (kPackageDeclaration
                + QStringLiteral(
                    "<w:numbering xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">")
                + numbering + QStringLiteral("</w:numbering>"))
                .toUtf8(),
            QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml"));
        rels.append({ QStringLiteral("rIdNumbering"), kPackageRelationships + QStringLiteral("numbering"),
            QStringLiteral("numbering.xml"), false });
    }
    for (const Part& part : parts) {
        package.setPart(part.name, part.data, part.contentType);
        // A part with no relId is stored in the package, but nothing in the main document points
        // to it.
        if (!part.relId.isEmpty())
            rels.append({ part.relId, part.relType,
                OpcPackage::relativeTarget(QStringLiteral("word/document.xml"), part.name), false });
    }
    package.setRelationships(QStringLiteral("word/document.xml"), rels);
    return package.toBytes();
}
