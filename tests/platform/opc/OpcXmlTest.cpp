#include "platform/opc/OpcXml.h"

#include "support/QtPrinters.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

/// `text` as UTF-16 code units, without a byte order mark.
QByteArray utf16(const char16_t* text, bool littleEndian = true)
{
    QByteArray bytes;
    for (const char16_t* c = text; *c; ++c) {
        const char high = char(*c >> 8);
        const char low = char(*c & 0xFF);
        bytes.append(littleEndian ? low : high).append(littleEndian ? high : low);
    }
    return bytes;
}

/// Each element of `xml` as its namespace and local name, in document order, as a namespace-aware reader sees them.
QStringList elementNames(const QByteArray& xml)
{
    QStringList names;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement)
            names << reader.namespaceUri().toString() + QLatin1Char(' ') + reader.name().toString();
    if (reader.hasError())
        names << QStringLiteral("error: ") + reader.errorString();
    return names;
}

} // namespace

TEST(OpcXml, DropsTheCharactersXmlDoesNotAllow)
{
    struct Case
    {
        const char* what;
        QByteArray in;
        QByteArray out;
    };
    const Case cases[] = {
        { "legal text stays", "<t>a\tb\nc\r&#9;&#x41;&amp;中</t>", "<t>a\tb\nc\r&#9;&#x41;&amp;中</t>" },
        { "control character references", "<t>a&#1;b&#x1F;c&#0;d&#01;e</t>", "<t>abcde</t>" },
        { "references to U+FFFE, U+FFFF, surrogates and beyond Unicode",
            "<t>a&#xFFFE;b&#65535;c&#xD800;d&#xDFFF;e&#x110000;f</t>", "<t>abcdef</t>" },
        { "raw control characters", "<t>a\x01" "b\x0B" "c\x1F" "d</t>", "<t>abcd</t>" },
        { "raw U+FFFE and U+FFFF", "<t>a\xEF\xBF\xBE" "b\xEF\xBF\xBF" "c</t>", "<t>abc</t>" },
        { "an encoded lone surrogate", "<t>a\xED\xA0\x80" "b</t>", "<t>a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "b</t>" },
        { "a byte that is no UTF-8", "<t>a\xFF" "b</t>", "<t>a\xEF\xBF\xBD" "b</t>" },
        { "a truncated sequence at the end", "<t>a</t>\xE4\xB8", "<t>a</t>\xEF\xBF\xBD\xEF\xBF\xBD" },
        { "four-byte characters stay", "<t>\xF0\xA0\x80\x80</t>", "<t>\xF0\xA0\x80\x80</t>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OpcXml::withLegalCharacters(c.in), c.out);
    }
}

// What is kept is sound XML whose bytes decoded as they say: text read in another encoding than its own
// would print as garbage.
TEST(OpcXml, NormalizedRefusesWhatIsNotSoundXml)
{
    const auto nested = [](int depth) {
        return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
    };
    const QByteArray le = QByteArray("\xFF\xFE", 2);
    const QByteArray be = QByteArray("\xFE\xFF", 2);
    struct Case
    {
        const char* what;
        QByteArray in;
        const char* reason; ///< empty: kept
    };
    const Case cases[] = {
        { "sound", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a><b/></a>", "" },
        { "as deep as allowed", nested(OpcXml::kMaxDepth), "" },
        { "one level deeper", nested(OpcXml::kMaxDepth + 1), "巢狀層次" },
        { "not closed", "<a><b></a>", "XML 格式錯誤" },
        { "an undeclared prefix", "<x:a/>", "XML 格式錯誤" },
        { "two roots", "<a/><b/>", "XML 格式錯誤" },
        { "a bare ampersand", "<a>&</a>", "XML 格式錯誤" },
        { "a document type declaration", "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", "文件類型宣告" },
        { "another encoding", "<?xml version=\"1.0\" encoding=\"Big5\"?><a/>", "不支援的編碼" },
        { "UTF-16", le + utf16(u"<a>中</a>"), "" },
        { "UTF-16 declared so", le + utf16(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>中</a>"), "" },
        { "UTF-16 big-endian undeclared", be + utf16(u"<a>中</a>", false), "" },
        { "UTF-16 declared UTF-8", le + utf16(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>中</a>"),
            "編碼與宣告不符 (UTF-16 宣告為 UTF-8)" },
        { "UTF-16 without its byte order mark", utf16(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>a</a>"),
            "編碼與宣告不符 (UTF-8)" },
        { "UTF-16 with a lone surrogate", le + utf16(u"<a>\xD800</a>"), "編碼與宣告不符 (UTF-16)" },
        { "UTF-16 with an odd byte", le + utf16(u"<a/>") + "x", "編碼與宣告不符 (UTF-16)" },
        { "a byte that is no UTF-8", "<a>\xFF</a>", "編碼與宣告不符 (UTF-8)" },
        { "a lone surrogate encoded as UTF-8", "<a>\xED\xA0\x80</a>", "編碼與宣告不符 (UTF-8)" },
        { "a NUL byte", QByteArray("<a>\0</a>", 8), "編碼與宣告不符 (UTF-8)" },
        { "UTF-8 with its byte order mark", "\xEF\xBB\xBF<a>中</a>", "" },
        { "Big5 declared so", "<?xml version=\"1.0\" encoding=\"Big5\"?><a>\xA4\xA4</a>", "不支援的編碼 Big5" },
        { "cp950 declared so", "<?xml version='1.0' encoding='cp950' standalone='yes'?><a>\xA4\xA4</a>",
            "不支援的編碼 cp950" },
        { "Big5 declared UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xA4\xA4</a>",
            "編碼與宣告不符 (UTF-8)" },
        { "UTF-32 with its byte order mark", QByteArray("\xFF\xFE\0\0<\0\0\0a\0\0\0/\0\0\0>\0\0\0", 20),
            "不支援的編碼 UTF-32" },
        { "UTF-32 big-endian with its byte order mark", QByteArray("\0\0\xFE\xFF\0\0\0<\0\0\0a\0\0\0/\0\0\0>", 20),
            "不支援的編碼 UTF-32" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString reason;
        const QByteArray out = OpcXml::normalized(c.in, &reason);
        EXPECT_EQ(out.isEmpty(), bool(*c.reason)) << reason.toStdString();
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reason))) << reason.toStdString();
        if (!*c.reason) {
            EXPECT_TRUE(out.contains("<a") && !out.contains('\0')) << out.toStdString();
        }
    }
    QString reason;
    const QString kept = QString::fromUtf8(OpcXml::normalized(le + utf16(u"<a>中</a>"), &reason));
    EXPECT_TRUE(kept.contains(QStringLiteral("<a>中</a>"))) << kept.toStdString();
    int elements = 0;
    OpcXml::normalized("<a><b/><c><d/></c></a>", &reason, &elements);
    EXPECT_EQ(elements, 4);
}

// Whatever parses a part later (a part the package's reading took for a picture) meets the same cap as the XML
// parts: a tree nested past it is never built, so no walk over it can exhaust the stack.
TEST(OpcXml, LoadRefusesWhatNestsPastTheCap)
{
    const auto nested
        = [](int depth) { return QByteArray("<a x=\"1\">t").repeated(depth) + QByteArray("</a>").repeated(depth); };
    struct Case
    {
        const char* what;
        QByteArray in;
        const char* reason; ///< empty: loaded
    };
    const Case cases[] = {
        { "as deep as allowed", nested(OpcXml::kMaxDepth), "" },
        { "one level deeper", nested(OpcXml::kMaxDepth + 1), "巢狀層次" },
        { "a nesting bomb", nested(50000), "巢狀層次" },
        { "deep, then shallow again", "<r>" + nested(OpcXml::kMaxDepth - 1) + "<b/></r>", "" },
        { "siblings, each as deep as allowed", "<r>" + nested(OpcXml::kMaxDepth - 1).repeated(3) + "</r>", "" },
        { "not well-formed", "<a><b></a>", "XML 格式錯誤" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pugi::xml_document doc;
        QString reason;
        EXPECT_EQ(OpcXml::load(doc, c.in, pugi::parse_default, &reason), !*c.reason) << reason.toStdString();
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reason))) << reason.toStdString();
        EXPECT_EQ(bool(doc.document_element()), !*c.reason);
    }

    // A tree built in memory is measured without recursion, however deep.
    pugi::xml_document built;
    pugi::xml_node at = built.append_child("a");
    for (int depth = 1; depth < OpcXml::kMaxDepth; ++depth)
        at = at.append_child("a");
    EXPECT_FALSE(OpcXml::nestsTooDeeply(built));
    for (int depth = OpcXml::kMaxDepth; depth < 200000; ++depth)
        at = at.append_child("a");
    EXPECT_TRUE(OpcXml::nestsTooDeeply(built));
}

// Whatever splits the character data of an element (a comment, a processing instruction, a CDATA section) is gone
// from what the package keeps: every later reader finds the element's text as one, so a field's code reads whole
// wherever it was split, and a question's text prints whole.
TEST(OpcXml, CharacterDataIsKeptAsOneText)
{
    const QByteArray word = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    struct Case
    {
        const char* what;
        QByteArray element; ///< w:instrText or w:t with its content as written
        QString text;
    };
    const QString code = QStringLiteral("INCLUDEPICTURE \"file:///C:/secret.png\"");
    const Case cases[] = {
        { "a comment", "<w:instrText>INCLUDEPIC<!--c-->TURE \"file:///C:/secret.png\"</w:instrText>", code },
        { "a processing instruction", "<w:instrText>INCLUDEPIC<?x y?>TURE \"file:///C:/secret.png\"</w:instrText>",
            code },
        { "a CDATA section", "<w:instrText>INCLUDEPIC<![CDATA[TURE \"file:///C:/secret.png\"]]></w:instrText>", code },
        { "a CDATA section first", "<w:instrText><![CDATA[INCLUDE]]>PICTURE \"file:///C:/secret.png\"</w:instrText>",
            code },
        { "all of them", "<w:instrText>IN<!--a-->CL<?b?>UD<![CDATA[EPIC]]>TU<!---->RE \"file:///C:/secret.png\"</w:instrText>",
            code },
        { "a question's text", "<w:t>26 ＋ 33 <!--c-->的答案是多少？</w:t>", QStringLiteral("26 ＋ 33 的答案是多少？") },
        { "markup in a CDATA section", "<w:t>a<![CDATA[<b>&amp;]]>c</w:t>", QStringLiteral("a<b>&amp;c") },
    };
    // As Word spells the namespace (kept as it is) and under a prefix of the file's own (rewritten).
    const std::pair<QByteArray, QByteArray> spellings[] = { { "w", "" }, { "x", "x" } };
    for (const Case& c : cases) {
        for (const auto& [prefix, rename] : spellings) {
            SCOPED_TRACE(std::string(c.what) + " as " + prefix.toStdString());
            QByteArray element = c.element;
            if (!rename.isEmpty())
                element.replace("w:", rename + ":");
            const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><?mso-application progid=\"Word\"?>"
                                   "<!-- made by hand --><"
                + prefix + ":document xmlns:" + prefix + "=\"" + word + "\"><" + prefix + ":body><" + prefix + ":p><"
                + prefix + ":r>" + element + "</" + prefix + ":r></" + prefix + ":p></" + prefix + ":body></" + prefix
                + ":document><!-- after -->";
            QString reason;
            const QByteArray kept = OpcXml::normalized(xml, &reason);
            ASSERT_FALSE(kept.isEmpty()) << reason.toStdString();
            for (const char* gone : { "<!--", "<?x y", "<?b", "<?mso", "CDATA" })
                EXPECT_FALSE(kept.contains(gone)) << gone << ": " << kept.toStdString();
            pugi::xml_document doc;
            ASSERT_TRUE(OpcXml::load(doc, kept));
            const pugi::xml_node run = doc.document_element().first_child().first_child().first_child();
            const pugi::xml_node text = run.first_child();
            EXPECT_EQ(QString::fromUtf8(text.text().get()), c.text) << kept.toStdString();
            EXPECT_FALSE(text.first_child().next_sibling()) << kept.toStdString();
        }
    }
}

// The encoding a part declares is the one its declaration names as a parser reads it, wherever that stands (after a
// byte order mark, past long padding): UTF-8 kept as UTF-8 must say so or say nothing, UTF-16 must say UTF-16, and
// what is kept says UTF-8. A document type declaration is refused in every encoding.
TEST(OpcXml, TheDeclarationAsReadDecidesTheEncoding)
{
    const QByteArray le = QByteArray("\xFF\xFE", 2);
    const QByteArray bom = "\xEF\xBB\xBF";
    const QByteArray padding(300, ' ');
    const auto declared = [&](const QByteArray& encoding) {
        return "<?xml version=\"1.0\"" + padding + "encoding=\"" + encoding + "\"?><a>中</a>";
    };
    struct Case
    {
        const char* what;
        QByteArray in;
        const char* reason; ///< empty: kept
    };
    const Case cases[] = {
        { "UTF-8 declared UTF-16 past the padding", declared("UTF-16"), "不支援的編碼 UTF-16" },
        { "UTF-8 declared UTF-16 after a byte order mark",
            bom + "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>中</a>", "不支援的編碼 UTF-16" },
        { "UTF-8 declared Latin-1 past the padding", declared("ISO-8859-1"), "不支援的編碼 ISO-8859-1" },
        { "UTF-8 declared Latin-1 after a byte order mark", bom + declared("latin1"), "不支援的編碼 latin1" },
        { "UTF-8 declared UTF-8 past the padding, after a byte order mark", bom + declared("UTF-8"), "" },
        { "UTF-16 declared UTF-8 past the padding",
            le + utf16(u"<?xml version=\"1.0\"                                                                      "
                       u"                                                                                        "
                       u"                                                    encoding=\"UTF-8\"?><a>中</a>"),
            "編碼與宣告不符 (UTF-16 宣告為 UTF-8)" },
        { "UTF-16 with a document type declaration",
            le + utf16(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><!DOCTYPE a [<!ENTITY xxe SYSTEM "
                       u"\"file:///etc/passwd\">]><a>&xxe;</a>"),
            "文件類型宣告" },
        { "UTF-16 with an internal document type declaration",
            le + utf16(u"<!DOCTYPE a [<!ENTITY x9 \"x\">]><a>&x9;</a>"), "文件類型宣告" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString reason;
        const QByteArray out = OpcXml::normalized(c.in, &reason);
        EXPECT_EQ(out.isEmpty(), bool(*c.reason)) << reason.toStdString();
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reason))) << reason.toStdString();
    }

    // UTF-16 is kept as UTF-8 that says so, and read as such.
    QString reason;
    const QByteArray kept
        = OpcXml::normalized(le + utf16(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>中</a>"), &reason);
    EXPECT_TRUE(kept.contains("encoding=\"UTF-8\"")) << kept.toStdString();
    EXPECT_FALSE(kept.contains("UTF-16")) << kept.toStdString();
    pugi::xml_document doc;
    ASSERT_TRUE(OpcXml::load(doc, kept));
    EXPECT_EQ(QString::fromUtf8(doc.document_element().text().get()), QStringLiteral("中"));
}

// An element keeps its namespace wherever it stands: in an island in no namespace, one in the root's own namespace
// (which the root spells as the default one) is written under a prefix.
TEST(OpcXml, ElementsKeepTheirNamespacesWhenPrefixesAreRewritten)
{
    const QByteArray sheet = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray word = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    const QByteArray cases[] = {
        "<worksheet xmlns=\"" + sheet + "\"><sheetData/><extLst><ext xmlns=\"\"><q:foo xmlns:q=\"" + sheet
            + "\" q:bar=\"1\"><q:baz/><plain/></q:foo></ext></extLst></worksheet>",
        "<worksheet xmlns=\"" + sheet + "\"><ext xmlns=\"\"><foo xmlns=\"" + sheet + "\"><baz/></foo><plain/></ext>"
            + "</worksheet>",
        "<x:document xmlns:x=\"" + word + "\"><island xmlns=\"\"><y:p xmlns:y=\"" + word + "\"/><plain/></island>"
            + "</x:document>",
    };
    for (const QByteArray& xml : cases) {
        SCOPED_TRACE(xml.toStdString());
        QString reason;
        const QByteArray kept = OpcXml::normalized(xml, &reason);
        ASSERT_FALSE(kept.isEmpty()) << reason.toStdString();
        EXPECT_EQ(elementNames(kept), elementNames(xml)) << kept.toStdString();
    }
}

namespace {

/// The text of each element named "t" (WordprocessingML's w:t, SpreadsheetML's t) of `xml`, as a standard parser reads
/// the bytes.
QStringList textsAsRead(const QByteArray& xml)
{
    QStringList texts;
    QXmlStreamReader reader(xml);
    int inText = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && reader.name() == QLatin1String("t") && inText++ == 0)
            texts << QString();
        else if (token == QXmlStreamReader::EndElement && reader.name() == QLatin1String("t"))
            --inText;
        else if (token == QXmlStreamReader::Characters && inText > 0)
            texts.last() += reader.text();
    }
    if (reader.hasError())
        texts << QStringLiteral("error: ") + reader.errorString();
    return texts;
}

/// The text of each element named "t" of a kept part, as the program reads it.
QStringList textsAsKept(const QByteArray& kept)
{
    QStringList texts;
    pugi::xml_document doc;
    if (!OpcXml::load(doc, kept))
        return { QStringLiteral("not loaded") };
    for (const pugi::xpath_node& t : doc.select_nodes("//*[local-name()='t']")) {
        QString text;
        for (const pugi::xml_node& piece : t.node().children())
            text += QString::fromUtf8(piece.value());
        texts << text;
    }
    return texts;
}

} // namespace

// A character reference is one only in character data and attribute values: in a comment, a processing instruction or
// a CDATA section it is plain text, so a reference to a character XML does not allow there neither closes the comment
// or instruction early (and shows what it hides) nor ends the CDATA section. Whatever holds the part (a question, its
// notes, a template, a workbook's strings, in UTF-8 or UTF-16), its text reads as a standard parser reads the bytes.
TEST(OpcXml, ReferencesInsideCommentsInstructionsAndCdataAreText)
{
    const QByteArray word = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    const QByteArray sheet = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    struct Shape
    {
        const char* what;
        QByteArray open;
        QByteArray close;
        QByteArray textOpen; ///< what opens an element of text (a run's, a string's)
        QByteArray textClose;
        bool utf16 = false;
    };
    const Shape shapes[] = {
        { "a question", "<w:document xmlns:w=\"" + word + "\"><w:body><w:p>", "</w:p></w:body></w:document>",
            "<w:r><w:t>", "</w:t></w:r>" },
        { "a footnote", "<w:footnotes xmlns:w=\"" + word + "\"><w:footnote w:id=\"1\"><w:p>",
            "</w:p></w:footnote></w:footnotes>", "<w:r><w:t>", "</w:t></w:r>" },
        { "a question in UTF-16", "<w:document xmlns:w=\"" + word + "\"><w:body><w:p>", "</w:p></w:body></w:document>",
            "<w:r><w:t>", "</w:t></w:r>", true },
        { "a template's header", "<w:hdr xmlns:w=\"" + word + "\"><w:p>", "</w:p></w:hdr>", "<w:r><w:t>",
            "</w:t></w:r>" },
        { "a workbook's strings", "<sst xmlns=\"" + sheet + "\">", "</sst>", "<si><t>", "</t></si>" },
    };
    const char* const references[] = { "&#0;", "&#x1;", "&#xB;", "&#xFFFE;", "&#xD800;", "&#x110000;" };
    for (const Shape& shape : shapes) {
        const auto text = [&](const QByteArray& content) { return shape.textOpen + content + shape.textClose; };
        for (const char* reference : references) {
            const QByteArray r = reference;
            const std::pair<const char*, QByteArray> hostile[] = {
                { "a comment", "<!-- a -" + r + "->" + text("《答案》(2)") + "<!-" + r + "- b -->" },
                { "an instruction", "<?x a ?" + r + ">" + text("《答案》(2)") + "<?y b ?>" },
                { "a CDATA section", text("<![CDATA[AB]]" + r + ">CD]]>") },
                { "a CDATA section alone", text("<![CDATA[AB" + r + "CD]]>") },
            };
            for (const auto& [where, markup] : hostile) {
                SCOPED_TRACE(std::string(shape.what) + ", " + where + ", " + reference);
                QByteArray xml = shape.open + text("前") + markup + text("後") + shape.close;
                if (shape.utf16)
                    xml = QByteArray("\xFF\xFE", 2) + utf16(reinterpret_cast<const char16_t*>(
                                                           QString::fromUtf8(xml).utf16()));
                QString reason;
                const QByteArray kept = OpcXml::normalized(xml, &reason);
                ASSERT_FALSE(kept.isEmpty()) << reason.toStdString();
                EXPECT_EQ(textsAsKept(kept), textsAsRead(xml)) << kept.toStdString();
            }
        }
    }
}

// Of alternate content, what is kept is what Word reads: the first Choice whose required namespaces the program knows,
// else the Fallback (nothing without one). Nothing of a namespace the program does not know stays outside the
// alternative that asked for it.
TEST(OpcXml, AlternateContentKeepsTheChoiceWordReads)
{
    const QByteArray word = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    const QByteArray choice = "<mc:Choice Requires=\"%1\"><w:t>%2</w:t><%3:box/></mc:Choice>";
    const auto choiceOf = [&](const char* required, const char* text, const char* prefix) {
        return QByteArray(choice).replace("%1", required).replace("%2", text).replace("%3", prefix);
    };
    const QByteArray fallback = "<mc:Fallback><w:t>FALLBACK</w:t></mc:Fallback>";
    struct Case
    {
        const char* what;
        QByteArray alternatives;
        QStringList texts; ///< of the run, in order
    };
    const Case cases[] = {
        { "an unknown namespace required", choiceOf("zz", "UNKNOWN", "zz") + fallback, { "FALLBACK" } },
        { "a known namespace required", choiceOf("wps", "KNOWN", "wps") + fallback, { "KNOWN", "FALLBACK" } },
        { "an unknown, then a known one", choiceOf("zz", "UNKNOWN", "zz") + choiceOf("wps", "KNOWN", "wps") + fallback,
            { "KNOWN", "FALLBACK" } },
        { "a known and an unknown one together", choiceOf("wps zz", "BOTH", "zz") + fallback, { "FALLBACK" } },
        { "an unknown one without a fallback", choiceOf("zz", "UNKNOWN", "zz"), {} },
        { "a known namespace under a prefix of the file's", choiceOf("s", "KNOWN", "s") + fallback,
            { "KNOWN", "FALLBACK" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray xml = "<w:document xmlns:w=\"" + word
            + "\" xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" xmlns:wps=\""
              "http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" xmlns:s=\""
              "http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" xmlns:zz=\"urn:unknown\">"
              "<w:body><w:p><w:r><w:t>BEFORE</w:t><mc:AlternateContent>"
            + c.alternatives + "</mc:AlternateContent><w:t>AFTER</w:t></w:r></w:p></w:body></w:document>";
        QString reason;
        const QByteArray kept = OpcXml::normalized(xml, &reason);
        ASSERT_FALSE(kept.isEmpty()) << reason.toStdString();
        EXPECT_EQ(textsAsKept(kept), QStringList { "BEFORE" } + c.texts + QStringList { "AFTER" })
            << kept.toStdString();
        for (const QString& name : elementNames(kept))
            EXPECT_FALSE(name.startsWith(QLatin1String("urn:unknown"))) << kept.toStdString();
    }
}
