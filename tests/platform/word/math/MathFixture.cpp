/*
 * Builds Word-style OMML fragments as strings (runs, fractions, equations) and parses them with
 * pugixml into the model's XmlElement, so tests can nest the builders and then parse the result
 * once with element(); texts() reads back each piece's inner text.
 */
#include "platform/word/math/MathFixture.h"

#include <pugixml.hpp>

namespace MathFixture {

XmlElement element(const QString& xml)
{
    // The wrapper declares the m: and w: prefixes so fragments that use them still parse.
    const QString wrapped
        = QStringLiteral("<wrap xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\" "
                         "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">%1</wrap>")
              .arg(xml);
    pugi::xml_document document;
    const QByteArray utf8 = wrapped.toUtf8();
    // parse_ws_pcdata keeps whitespace-only text, so run(" ") keeps its space; malformed input
    // yields an empty XmlElement.
    if (!document.load_buffer(utf8.constData(), size_t(utf8.size()), pugi::parse_default | pugi::parse_ws_pcdata))
        return XmlElement();
    // Only the first top-level node of `xml` is returned.
    return XmlElement::fromNode(document.document_element().first_child());
}

QString run(const QString& text)
{
    return QStringLiteral("<m:r><w:rPr><w:rFonts w:ascii=\"Cambria Math\" w:hAnsi=\"Cambria Math\"/></w:rPr>"
                          "<m:t xml:space=\"preserve\">%1</m:t></m:r>")
        .arg(text);
}

QString fraction(const QString& numerator, const QString& denominator)
{
    // The two-argument arg() fills both placeholders in one pass, so markers inside the numerator
    // are not substituted again.
    return QStringLiteral("<m:f><m:fPr><m:ctrlPr/></m:fPr><m:num>%1</m:num><m:den>%2</m:den></m:f>")
        .arg(numerator, denominator);
}

QString equation(const QString& content) { return QStringLiteral("<m:oMath>%1</m:oMath>").arg(content); }

QStringList texts(const std::vector<XmlElement>& pieces)
{
    QStringList found;
    for (const XmlElement& piece : pieces)
        found << piece.innerText();
    return found;
}

} // namespace MathFixture
