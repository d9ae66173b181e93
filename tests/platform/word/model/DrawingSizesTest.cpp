#include "platform/word/model/DrawingSizes.h"

#include "platform/word/model/WordMeasures.h"

#include "support/QtPrinters.h"

#include <QStringList>

#include <gtest/gtest.h>

// A drawing's size as Word reads it: a whole number of EMU, signed or not, a zero with a minus sign included; a size
// below 0 or no whole number takes the run's drawing with it, and the teacher hears why.
TEST(DrawingSizes, SizesAreReadAsWordReadsThem)
{
    struct Case
    {
        const char* written;
        const char* kept; ///< the size after; nullptr where the drawing goes
    };
    const Case cases[] = {
        { "-0", "0" },
        { "-000", "0" },
        { "+0", "0" },
        { " 12700 ", "12700" },
        { "+12700", "12700" },
        { "-1", nullptr },
        { "-", nullptr },
        { "-0.0", nullptr },
        { "1e3", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        pugi::xml_document doc;
        pugi::xml_node run = doc.append_child("w:p").append_child("w:r");
        pugi::xml_node extent = run.append_child("w:drawing").append_child("wp:inline").append_child("wp:extent");
        extent.append_attribute("cx").set_value(c.written);
        extent.append_attribute("cy").set_value("12700");
        QStringList said;
        DrawingSizes::bound(doc.document_element(), [&](pugi::xml_node, const QString& what) { said << what; });
        if (c.kept) {
            EXPECT_TRUE(said.isEmpty()) << said.join(u'\n').toStdString();
            EXPECT_STREQ(extent.attribute("cx").value(), c.kept);
        } else {
            ASSERT_EQ(said.size(), 1);
            EXPECT_TRUE(said.front().contains(QStringLiteral("不是 0 以上的整數")));
            EXPECT_FALSE(run.child("w:drawing"));
        }
    }
}
