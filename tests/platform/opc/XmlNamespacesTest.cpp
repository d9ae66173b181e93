#include "platform/opc/OpcXml.h"
#include "platform/opc/XmlNamespaces.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kWord = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const QByteArray kStrictWord = "http://purl.oclc.org/ooxml/wordprocessingml/main";
const QByteArray kRels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const QByteArray kMc = "http://schemas.openxmlformats.org/markup-compatibility/2006";
const QByteArray kW14 = "http://schemas.microsoft.com/office/word/2010/wordml";
const QByteArray kSheet = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const QByteArray kPackageRels = "http://schemas.openxmlformats.org/package/2006/relationships";
const QByteArray kTypes = "http://schemas.openxmlformats.org/package/2006/content-types";

/// The fresh prefix a namespace of no table entry gets when the file's own prefix is the table's.
QByteArray freshFor(const QByteArray& uri)
{
    quint32 hash = 2166136261u;
    for (const char c : uri)
        hash = (hash ^ quint8(c)) * 16777619u;
    return "ns" + QByteArray::number(hash, 16);
}

QByteArray normalized(const QByteArray& xml)
{
    QString reason;
    const QByteArray out = OpcXml::normalized(xml, &reason);
    EXPECT_TRUE(reason.isEmpty()) << reason.toStdString();
    return out;
}

} // namespace

// A part read binds every namespace of the table to the program's prefix (the package's and SpreadsheetML's to the
// default namespace), whatever prefix the file gave it, and the lists of prefixes follow; a namespace of another
// vocabulary keeps its prefix unless the table holds that one. What comes out reads back unchanged.
TEST(XmlNamespaces, PartsAreReadWithTheProgramsPrefixes)
{
    const QByteArray evil = "urn:evil";
    struct Case
    {
        const char* what;
        QByteArray in;
        QByteArray out;
    };
    const Case cases[] = {
        { "WordprocessingML bound to x:",
            "<x:document xmlns:x=\"" + kWord
                + "\"><x:body><x:p><x:r><x:instrText xml:space=\"preserve\"> "
                  "INCLUDEPICTURE \"http://a/b\" </x:instrText></x:r></x:p></x:body></x:document>",
            "<w:document xmlns:w=\"" + kWord
                + "\"><w:body><w:p><w:r><w:instrText xml:space=\"preserve\"> "
                  "INCLUDEPICTURE \"http://a/b\" </w:instrText></w:r></w:p></w:body></w:document>" },
        { "WordprocessingML as the default namespace",
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<document xmlns=\"" + kWord
                + "\" xmlns:rel=\"" + kRels + "\"><body><p><hyperlink rel:id=\"rId1\"/></p></body></document>",
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:document xmlns:w=\"" + kWord
                + "\" xmlns:r=\"" + kRels
                + "\"><w:body><w:p><w:hyperlink r:id=\"rId1\"/></w:p></w:body></w:document>" },
        { "another namespace bound to w:",
            "<w:document xmlns:w=\"" + evil + "\" xmlns:x=\"" + kWord + "\"><x:p w:a=\"1\"/><w:p/></w:document>",
            "<" + freshFor(evil) + ":document xmlns:" + freshFor(evil) + "=\"" + evil + "\" xmlns:w=\"" + kWord
                + "\"><w:p " + freshFor(evil) + ":a=\"1\"/><" + freshFor(evil) + ":p/></" + freshFor(evil)
                + ":document>" },
        { "the lists of markup compatibility and the alternatives' requirements",
            "<x:document xmlns:x=\"" + kWord + "\" xmlns:c=\"" + kMc + "\" xmlns:y=\"" + kW14
                + "\" c:Ignorable=\"y gone\" c:ProcessContent=\"y:box\"><c:AlternateContent><c:Choice Requires=\"y\">"
                  "<y:e/></c:Choice><c:Fallback/></c:AlternateContent></x:document>",
            "<w:document xmlns:w=\"" + kWord + "\" xmlns:mc=\"" + kMc + "\" xmlns:w14=\"" + kW14
                + "\" mc:Ignorable=\"w14\" mc:ProcessContent=\"w14:box\"><mc:AlternateContent><mc:Choice "
                  "Requires=\"w14\"><w14:e/></mc:Choice><mc:Fallback/></mc:AlternateContent></w:document>" },
        { "SpreadsheetML bound to x:",
            "<x:worksheet xmlns:x=\"" + kSheet + "\" xmlns:q=\"" + kRels
                + "\"><x:sheetData><x:row r=\"1\"><x:c "
                  "r=\"A1\" t=\"inlineStr\"><x:is><x:t>a</x:t></x:is></x:c></x:row></x:sheetData><x:drawing "
                  "q:id=\"rId1\"/></x:worksheet>",
            "<worksheet xmlns=\"" + kSheet + "\" xmlns:r=\"" + kRels
                + "\"><sheetData><row r=\"1\"><c r=\"A1\" "
                  "t=\"inlineStr\"><is><t>a</t></is></c></row></sheetData><drawing r:id=\"rId1\"/></worksheet>" },
        { "relationships and content types under a prefix",
            "<p:Relationships xmlns:p=\"" + kPackageRels
                + "\"><p:Relationship Id=\"rId1\" Target=\"a.xml\"/>"
                  "</p:Relationships>",
            "<Relationships xmlns=\"" + kPackageRels
                + "\"><Relationship Id=\"rId1\" Target=\"a.xml\"/>"
                  "</Relationships>" },
        { "content types under a prefix",
            "<ct:Types xmlns:ct=\"" + kTypes
                + "\"><ct:Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                  "</ct:Types>",
            "<Types xmlns=\"" + kTypes + "\"><Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>" },
        { "declarations inside the part go to the root, those nothing uses go",
            "<w:document xmlns:w=\"" + kWord
                + "\" xmlns:n1=\"urn:u\" xmlns:n2=\"urn:u\"><w:body><w:p "
                  "xmlns:f=\"urn:f\" xmlns:c=\"urn:c\"><w:r f:a=\"1\"><c:x/></w:r></w:p></w:body></w:document>",
            "<w:document xmlns:w=\"" + kWord + "\" xmlns:f=\"urn:f\" xmlns:" + freshFor("urn:c")
                + "=\"urn:c\"><w:body>"
                  "<w:p><w:r f:a=\"1\"><"
                + freshFor("urn:c") + ":x/></w:r></w:p></w:body></w:document>" },
        { "Strict and transitional spellings of one namespace as one",
            "<w:document xmlns:w=\"" + kStrictWord + "\" xmlns:t=\"" + kWord
                + "\"><t:body w:val=\"1\" "
                  "t:val=\"2\"/></w:document>",
            "<w:document xmlns:w=\"" + kStrictWord + "\"><w:body w:val=\"1\"/></w:document>" },
        { "text and escapes survive, comments and instructions go",
            "<x:t xmlns:x=\"" + kWord
                + "\" x:v=\"&quot;&lt;&#10;&#9;&amp;\">a &amp; b &lt; c &gt; d&#13;"
                  "<![CDATA[<e>]]><!--c--><?pi d?></x:t>",
            "<w:t xmlns:w=\"" + kWord
                + "\" w:v=\"&quot;&lt;&#10;&#9;&amp;\">a &amp; b &lt; c &gt; d&#13;&lt;e&gt;</w:t>" },
        { "an element of no namespace under a default one",
            "<worksheet xmlns=\"" + kSheet + "\"><x:ext xmlns:x=\"urn:f\"><plain xmlns=\"\"/></x:ext></worksheet>",
            "<worksheet xmlns=\"" + kSheet + "\" xmlns:" + freshFor("urn:f") + "=\"urn:f\"><" + freshFor("urn:f")
                + ":ext><plain xmlns=\"\"/></" + freshFor("urn:f") + ":ext></worksheet>" },
        { "a prefix that the root's mc:Ignorable names without declaring it",
            "<w:document xmlns:w=\"" + kWord + "\" xmlns:mc=\"" + kMc + "\" xmlns:w14=\"" + kW14
                + "\" mc:Ignorable=\"w14 w15\"/>",
            "<w:document xmlns:w=\"" + kWord + "\" xmlns:mc=\"" + kMc + "\" xmlns:w14=\"" + kW14
                + "\" mc:Ignorable=\"w14\"/>" },
        { "a default namespace that is not the root's",
            "<b:Sources xmlns:b=\"urn:bib\" xmlns=\"urn:bib\"><b:Source/><Tag/></b:Sources>",
            "<b:Sources xmlns:b=\"urn:bib\"><b:Source/><b:Tag/></b:Sources>" },
        { "a qualified name in xsi:type",
            "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
            "xmlns:q=\"http://purl.org/dc/terms/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
            "<q:created xsi:type=\"q:W3CDTF\">2024</q:created></cp:coreProperties>",
            "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
            "xmlns:dcterms=\"http://purl.org/dc/terms/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
            "<dcterms:created xsi:type=\"dcterms:W3CDTF\">2024</dcterms:created></cp:coreProperties>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray out = normalized(c.in);
        EXPECT_EQ(QString::fromUtf8(out), QString::fromUtf8(c.out));
        const QByteArray again = normalized(out);
        EXPECT_TRUE(again.isSharedWith(out)) << again.toStdString();
    }
}

// A part in the program's spelling already (as Word, LibreOffice and the program write them) is kept as it is: its
// bytes are not copied, whatever its declarations inside.
TEST(XmlNamespaces, CanonicalPartsAreKeptAsTheyAre)
{
    const QByteArray cases[] = {
        "<w:document xmlns:w=\"" + kWord + "\" xmlns:mc=\"" + kMc + "\" xmlns:w14=\"" + kW14
            + "\" xmlns:foo=\"urn:foo\" mc:Ignorable=\"w14 foo\"><w:body><w:p w14:paraId=\"1\"><w:r><w:drawing>"
              "<a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"/></w:drawing></w:r>"
              "</w:p></w:body></w:document>",
        "<worksheet xmlns=\"" + kSheet + "\" xmlns:r=\"" + kRels + "\"><sheetData/></worksheet>",
        "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
        "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\"><Pages>1</Pages>"
        "</Properties>",
    };
    for (const QByteArray& in : cases) {
        SCOPED_TRACE(in.toStdString());
        EXPECT_TRUE(normalized(in).isSharedWith(in));
    }
}

// A part may declare as many namespaces as its bytes admit: those nothing uses go as it is read, so that neither its
// later readers nor the documents made from it carry them.
TEST(XmlNamespaces, DeclarationsNothingUsesGo)
{
    QByteArray xml = "<w:document xmlns:w=\"" + kWord + "\" xmlns:f=\"urn:f\"";
    for (int i = 0; i < 200000; ++i)
        xml += " xmlns:n" + QByteArray::number(i, 36) + "=\"u\"";
    xml += "><w:body>" + QByteArray("<w:p f:a=\"1\"><w:r/></w:p>").repeated(100) + "</w:body></w:document>";
    EXPECT_EQ(QString::fromUtf8(normalized(xml)),
        QString::fromUtf8("<w:document xmlns:w=\"" + kWord + "\" xmlns:f=\"urn:f\"><w:body>"
            + QByteArray("<w:p f:a=\"1\"><w:r/></w:p>").repeated(100) + "</w:body></w:document>"));
}

// Declarations are told used from unused by the tags alone, whatever the text, comments, character data and
// instructions around them hold; a prefix that only a list of markup compatibility names stays declared. A part that
// walk cannot follow is read as it is, and refused for what it is.
TEST(XmlNamespaces, CrowdedPartsKeepWhatTheirListsAndNamesUse)
{
    QByteArray junk;
    for (int i = 0; i < 5000; ++i)
        junk += " xmlns:j" + QByteArray::number(i) + "='u'";
    const QByteArray body = "<w:body><!-- <j1:fake j2:a='>'/> --><w:p w:a='it&apos;s > fine' xsi:type=\"j3:T\">"
                            "<![CDATA[<j4:x/>]]><?pi <j5:y/>?><mc:AlternateContent><mc:Choice Requires=\"j6\"/>"
                            "</mc:AlternateContent></w:p></w:body></w:document>";
    const QByteArray head = "<w:document xmlns:w=\"" + kWord + "\" xmlns:mc=\"" + kMc
        + "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" mc:Ignorable=\"j7\"";
    const QByteArray out = XmlNamespaces::uncrowded(head + junk + ">" + body);
    EXPECT_EQ(QString::fromUtf8(out), QString::fromUtf8(head + " xmlns:j3='u' xmlns:j6='u' xmlns:j7='u'>" + body))
        << out.left(400).toStdString();
    EXPECT_FALSE(normalized(head + junk + ">" + body).isEmpty());

    QString reason;
    EXPECT_TRUE(OpcXml::normalized("<!DOCTYPE a>" + head + junk + ">" + body, &reason).isEmpty());
    EXPECT_TRUE(reason.contains(QStringLiteral("文件類型宣告"))) << reason.toStdString();
}

// Writing declares what a part uses and lacks: the table's prefixes with their namespaces, others as the parts the
// content came from bound them; mc:Ignorable lists the extension prefixes used and declares what it lists, and a
// list loses a prefix nothing binds. A prefix nothing binds on a name is bound to a namespace of its own that
// readers pass over, so the part stays well-formed.
TEST(XmlNamespaces, WritingDeclaresEveryPrefixUsed)
{
    pugi::xml_document source;
    source.load_string(("<w:numbering xmlns:w=\"" + kWord + "\" xmlns:mc=\"" + kMc
        + "\" xmlns:foo=\"urn:foo\" xmlns:bar=\"urn:bar\" mc:Ignorable=\"foo\"/>")
                           .constData());
    const auto taken = XmlNamespaces::Bindings::ofRoot(source.document_element());

    pugi::xml_document doc;
    doc.load_string(("<w:numbering xmlns:w=\"" + kWord
        + "\" mc:Ignorable=\"gone w14\"><w:abstractNum "
          "w15:restartNumberingAfterBreak=\"0\"><w:lvl foo:x=\"1\"><mc:AlternateContent><mc:Choice "
          "Requires=\"w14 nobody\"><w14:e/></mc:Choice></mc:AlternateContent></w:lvl></w:abstractNum>"
          "<w:num w16cid:durableId=\"7\" mc:MustUnderstand=\"lost\"><zz:y/></w:num></w:numbering>")
                        .constData());
    XmlNamespaces::declareUsed(doc.document_element(), { taken });
    const QByteArray xml = OpcXml::partBytes(doc);
    const pugi::xml_node root = doc.document_element();
    const std::pair<const char*, QByteArray> declared[]
        = { { "xmlns:w15", "http://schemas.microsoft.com/office/word/2012/wordml" }, { "xmlns:foo", "urn:foo" },
              { "xmlns:mc", kMc }, { "xmlns:w14", kW14 },
              { "xmlns:w16cid", "http://schemas.microsoft.com/office/word/2016/wordml/cid" },
              { "xmlns:nobody", "urn:quellon:undeclared:nobody" }, { "xmlns:zz", "urn:quellon:undeclared:zz" } };
    for (const auto& [name, uri] : declared)
        EXPECT_EQ(QByteArray(root.attribute(name).value()), uri) << name;
    EXPECT_FALSE(root.attribute("xmlns:bar"));
    EXPECT_FALSE(root.attribute("xmlns:gone"));
    EXPECT_EQ(QByteArray(root.attribute("mc:Ignorable").value()), "w14 nobody zz w15 foo w16cid");
    EXPECT_EQ(QByteArray(root.child("w:num").attribute("mc:MustUnderstand").value()), "");
    // Every prefix is declared for a strict reader.
    QString reason;
    EXPECT_FALSE(OpcXml::normalized(xml, &reason).isEmpty()) << reason.toStdString();
}
