#include "platform/opc/OpcXml.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kWord = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

/// A part as Word spells it (its namespaces already canonical) whose one text holds `inside`.
QByteArray wordPart(const QByteArray& inside, const QByteArray& declaration = {})
{
    return declaration + "<w:document xmlns:w=\"" + kWord + "\"><w:body><w:p><w:r><w:t>" + inside
        + "</w:t></w:r></w:p></w:body></w:document>";
}

} // namespace

// Each of a comment, a processing instruction and a CDATA section, alone in a part that is canonical otherwise, makes
// the part be rewritten: what is kept holds none of them, and the element's text is one.
TEST(OpcXml, EachThingThatSplitsTextAloneMakesThePartBeRewritten)
{
    struct Case
    {
        const char* what;
        QByteArray inside;
        const char* gone;
    };
    const Case cases[] = {
        { "a comment", "甲<!--c-->乙", "<!--" },
        { "a processing instruction", "甲<?x y?>乙", "<?x" },
        { "a CDATA section", "甲<![CDATA[乙]]>", "CDATA" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString reason;
        const QByteArray kept = OpcXml::normalized(wordPart(c.inside), &reason);
        ASSERT_FALSE(kept.isEmpty()) << reason.toStdString();
        EXPECT_FALSE(kept.contains(c.gone)) << kept.toStdString();
        pugi::xml_document doc;
        ASSERT_TRUE(OpcXml::load(doc, kept));
        const pugi::xml_node text = doc.document_element().first_child().first_child().first_child().first_child();
        EXPECT_EQ(QString::fromUtf8(text.text().get()), QStringLiteral("甲乙")) << kept.toStdString();
        EXPECT_FALSE(text.first_child().next_sibling()) << kept.toStdString();
    }
    // The same part without them is kept as it is.
    QString reason;
    EXPECT_EQ(OpcXml::normalized(wordPart("甲乙"), &reason), wordPart("甲乙"));
}

// A declaration that names no encoding says UTF-8 and is kept with its part; a part cut short is refused.
TEST(OpcXml, ADeclarationWithoutAnEncodingIsKeptAndATruncatedPartRefused)
{
    for (const QByteArray& declaration :
        { QByteArray("<?xml version=\"1.0\"?>"), QByteArray("<?xml version=\"1.0\" standalone=\"yes\"?>") }) {
        SCOPED_TRACE(declaration.toStdString());
        QString reason;
        const QByteArray part = wordPart("中", declaration);
        EXPECT_EQ(OpcXml::normalized(part, &reason), part) << reason.toStdString();
    }
    for (const QByteArray& truncated : { QByteArray("<a><b>"), QByteArray("<a><b/>"), wordPart("中").chopped(1) }) {
        SCOPED_TRACE(truncated.toStdString());
        QString reason;
        EXPECT_TRUE(OpcXml::normalized(truncated, &reason).isEmpty());
        EXPECT_TRUE(reason.contains(QStringLiteral("XML 格式錯誤"))) << reason.toStdString();
    }
}

// What the package keeps is UTF-8: load() reads it so whatever a declaration left in it says.
TEST(OpcXml, LoadReadsKeptBytesAsUtf8WhateverTheDeclarationSays)
{
    for (const char* encoding : { "ISO-8859-1", "latin1", "UTF-16", "windows-1252" }) {
        SCOPED_TRACE(encoding);
        pugi::xml_document doc;
        ASSERT_TRUE(
            OpcXml::load(doc, "<?xml version=\"1.0\" encoding=\"" + QByteArray(encoding) + "\"?><a>中文 é</a>"));
        EXPECT_EQ(QString::fromUtf8(doc.document_element().text().get()), QStringLiteral("中文 é"));
    }
}
