#include "platform/opc/OpcXml.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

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
    const auto utf16 = [](const char16_t* text, bool littleEndian = true) {
        QByteArray bytes;
        for (const char16_t* c = text; *c; ++c) {
            const char high = char(*c >> 8);
            const char low = char(*c & 0xFF);
            bytes.append(littleEndian ? low : high).append(littleEndian ? high : low);
        }
        return bytes;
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
