#include "platform/opc/OpcXml.h"
#include "platform/opc/XmlNamespaces.h"

#include "support/QtPrinters.h"

#include <QStringList>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

const QByteArray kWord = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const QByteArray kMc = "http://schemas.openxmlformats.org/markup-compatibility/2006";
const QByteArray kWps = "http://schemas.microsoft.com/office/word/2010/wordprocessingShape";

/// Every element and attribute of `xml` by its namespace and local name, in document order, as a namespace-aware
/// reader sees them; empty when it does not read.
QStringList expandedNames(const QByteArray& xml)
{
    QStringList names;
    QXmlStreamReader reader(xml);
    while (reader.readNext() != QXmlStreamReader::Invalid && !reader.atEnd()) {
        if (!reader.isStartElement())
            continue;
        names << u'{' + reader.namespaceUri().toString() + u'}' + reader.name().toString();
        for (const QXmlStreamAttribute& a : reader.attributes())
            names << QStringLiteral("@{") + a.namespaceUri().toString() + u'}' + a.name().toString();
    }
    return reader.hasError() ? QStringList() : names;
}

/// The start tags of `xml` below its root that declare a namespace.
int innerDeclarations(const QByteArray& xml)
{
    const qsizetype rootEnd = xml.indexOf('>', xml.indexOf("<w:document"));
    return int(xml.mid(rootEnd).count(" xmlns"));
}

QByteArray inDrawing(const QByteArray& declarations, const QByteArray& content)
{
    return "<x:p><x:r><x:drawing" + declarations + ">" + content + "</x:drawing></x:r></x:p>";
}

} // namespace

// A part rewritten to the program's prefixes (its WordprocessingML under x:) holds declarations inside drawings, as
// Word writes them: one prefix bound to two namespaces in turn, a prefix declared inside one drawing and declared
// again by a later one. Every declaration goes to the root, and each element and attribute keeps the namespace it
// had: the second namespace of a prefix under one of its own. A list of a later drawing naming a prefix declared
// only inside an earlier one names nothing there, and loses it.
TEST(NamespaceScopes, ARewrittenPartKeepsEveryNameInItsNamespace)
{
    struct Case
    {
        const char* what;
        QByteArray body;
        QByteArray required = {}; ///< mc:Choice's Requires as written; empty: none
    };
    const Case cases[] = {
        { "one prefix bound to two namespaces",
            inDrawing(" xmlns:f=\"urn:one\"", "<f:shape f:a=\"1\"/>")
                + inDrawing(" xmlns:f=\"urn:two\"", "<f:shape f:a=\"2\"/>") },
        { "a prefix declared inside one drawing and declared again by a later one",
            inDrawing(" xmlns:f=\"urn:one\"", "<f:shape/>") + inDrawing(" xmlns:f=\"urn:one\"", "<f:shape/>")
                + inDrawing(" xmlns:wps=\"" + kWps + "\"", "<wps:wsp/>")
                + inDrawing(" xmlns:wps=\"" + kWps + "\"", "<wps:wsp/>") },
        { "the table's prefix bound by a file to another namespace in a later drawing",
            inDrawing(" xmlns:wps=\"" + kWps + "\"", "<wps:wsp/>")
                + inDrawing(" xmlns:wps=\"urn:two\"", "<wps:wsp/>") },
        { "a list naming a prefix declared only inside an earlier drawing",
            inDrawing(" xmlns:f=\"urn:one\"", "<f:shape/>")
                + inDrawing("", "<mc:AlternateContent><mc:Choice Requires=\"f wps\" xmlns:wps=\"" + kWps
                        + "\"><wps:wsp/></mc:Choice><mc:Fallback/></mc:AlternateContent>"),
            "wps" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray in = "<x:document xmlns:x=\"" + kWord + "\" xmlns:mc=\"" + kMc + "\"><x:body>" + c.body
            + "</x:body></x:document>";
        QString reason;
        const QByteArray out = OpcXml::normalized(in, &reason);
        ASSERT_FALSE(out.isEmpty()) << reason.toStdString();
        EXPECT_EQ(innerDeclarations(out), 0) << out.toStdString();
        const QStringList names = expandedNames(in);
        ASSERT_FALSE(names.isEmpty());
        EXPECT_EQ(expandedNames(out), names) << out.toStdString();
        if (!c.required.isEmpty()) {
            const qsizetype at = out.indexOf("Requires=\"") + 10;
            EXPECT_EQ(out.mid(at, out.indexOf('"', at) - at), c.required) << out.toStdString();
        }
        // What was written reads back as it is.
        EXPECT_TRUE(OpcXml::normalized(out, &reason).isSharedWith(out)) << reason.toStdString();
    }
}

// Writing a part whose drawings the program put together declares on the root every prefix a drawing uses where it
// is not declared, also one that an earlier drawing declared for itself alone: the part reads strictly, each name
// in the namespace the earlier drawing or the part it came from bound.
TEST(NamespaceScopes, APrefixAnEarlierDrawingDeclaredIsDeclaredForTheNextOne)
{
    pugi::xml_document source;
    source.load_string(("<w:document xmlns:w=\"" + kWord + "\" xmlns:f=\"urn:one\"/>").constData());
    const auto taken = XmlNamespaces::Bindings::ofRoot(source.document_element());

    pugi::xml_document doc;
    doc.load_string(("<w:document xmlns:w=\"" + kWord
        + "\"><w:body><w:p><w:r><w:drawing xmlns:f=\"urn:one\" xmlns:wps=\"" + kWps
        + "\"><f:shape/><wps:wsp/></w:drawing></w:r></w:p><w:p><w:r><w:drawing><f:shape f:a=\"1\"/><wps:wsp/>"
          "<mc:AlternateContent xmlns:mc=\""
        + kMc + "\"><mc:Choice Requires=\"wps\"/></mc:AlternateContent></w:drawing></w:r></w:p></w:body>"
                "</w:document>")
                        .constData());
    XmlNamespaces::declareUsed(doc.document_element(), { taken });
    const pugi::xml_node root = doc.document_element();
    EXPECT_EQ(QByteArray(root.attribute("xmlns:f").value()), "urn:one");
    EXPECT_EQ(QByteArray(root.attribute("xmlns:wps").value()), kWps);
    const QByteArray xml = OpcXml::partBytes(doc);
    QString reason;
    EXPECT_FALSE(OpcXml::normalized(xml, &reason).isEmpty()) << reason.toStdString() << xml.toStdString();
    const QStringList names = expandedNames(xml);
    EXPECT_EQ(names.count(QStringLiteral("{urn:one}shape")), 2) << names.join(u' ').toStdString();
    EXPECT_EQ(names.count(u'{' + QString::fromLatin1(kWps) + QStringLiteral("}wsp")), 2);
}
