#include "platform/opc/OpcPackage.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

// Relationships are found by id once looked up, also after one is removed: each id then names its own
// relationship, the removed one none, and a new one takes an id after the largest still in use, found again at
// once. An id that two relationships share names the first of them, before and after a removal.
TEST(RelationshipIndex, FindsEachIdAfterARelationshipIsRemoved)
{
    OpcRelationships rels = OpcRelationships::parse(
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"t/a\" Target=\"a.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"t/b\" Target=\"b.xml\"/>"
        "<Relationship Id=\"rId7\" Type=\"t/c\" Target=\"c.xml\"/>"
        "<Relationship Id=\"rId3\" Type=\"t/d\" Target=\"d.xml\"/>"
        "<Relationship Id=\"rId3\" Type=\"t/e\" Target=\"e.xml\"/>"
        "</Relationships>");
    const auto targetOf = [&rels](const char* id) {
        const OpcRelationship* rel = rels.find(QString::fromLatin1(id));
        return rel ? rel->target : QStringLiteral("(none)");
    };
    ASSERT_EQ(targetOf("rId7"), QStringLiteral("c.xml")); // the index is made

    rels.remove(QStringLiteral("rId2"));
    EXPECT_EQ(targetOf("rId1"), QStringLiteral("a.xml"));
    EXPECT_EQ(targetOf("rId2"), QStringLiteral("(none)"));
    EXPECT_EQ(targetOf("rId7"), QStringLiteral("c.xml"));
    EXPECT_EQ(targetOf("rId3"), QStringLiteral("d.xml"));

    rels.remove(QStringLiteral("rId7"));
    EXPECT_EQ(targetOf("rId7"), QStringLiteral("(none)"));
    EXPECT_EQ(targetOf("rId3"), QStringLiteral("d.xml"));
    const QString added = rels.add(QStringLiteral("t/f"), QStringLiteral("f.xml"));
    EXPECT_EQ(added, QStringLiteral("rId4"));
    EXPECT_EQ(targetOf("rId4"), QStringLiteral("f.xml"));
    EXPECT_EQ(targetOf("rId1"), QStringLiteral("a.xml"));
    ASSERT_EQ(rels.items().size(), 4u);
}
