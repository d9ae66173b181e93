#include "platform/word/math/MathSize.h"

#include "platform/word/math/MathFixture.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using MathFixture::element;

// Word sets an equation's characters at their runs' sizes and its structures' signs at their controls': limiting an
// equation's size writes both, whether a run has Word properties, math properties before them, or neither; a run
// smaller already keeps its size.
TEST(MathSize, LimitsEveryRunAndControl)
{
    XmlElement oMath = element(
        QStringLiteral("<m:oMath><m:r><m:t>a</m:t></m:r>"
                       "<m:r><m:rPr><m:sty m:val=\"p\"/></m:rPr><m:t>b</m:t></m:r>"
                       "<m:f><m:fPr><m:ctrlPr><w:rPr><w:i/><w:sz w:val=\"28\"/></w:rPr></m:ctrlPr></m:fPr>"
                       "<m:num><m:r><w:rPr><w:sz w:val=\"21\"/><w:szCs w:val=\"21\"/></w:rPr><m:t>1</m:t></m:r></m:num>"
                       "<m:den><m:r><m:t>2</m:t></m:r></m:den></m:f></m:oMath>"));
    EXPECT_EQ(MathSize::largest(oMath), 28);
    MathSize::limit(oMath, 22);
    EXPECT_EQ(MathSize::largest(oMath), 22);
    int sized = 0;
    oMath.forEach([&sized](const XmlElement& e) {
        if (e.name != u"m:r" && e.name != u"m:ctrlPr")
            return;
        const XmlElement* rPr = e.child(u"w:rPr");
        ASSERT_TRUE(rPr) << e.name.toStdString();
        // The numerator's 10.5 points stay.
        const QString expected = e.innerText() == u"1" ? QStringLiteral("21") : QStringLiteral("22");
        EXPECT_EQ(rPr->child(u"w:sz")->attribute(u"w:val"), expected);
        EXPECT_EQ(rPr->child(u"w:szCs")->attribute(u"w:val"), expected);
        // A run's Word properties follow its math properties and come before its text.
        if (e.name == u"m:r") {
            EXPECT_EQ(e.children.back().name, QStringLiteral("m:t"));
        }
        ++sized;
    });
    EXPECT_EQ(sized, 5);
    const XmlElement& second = oMath.children[1];
    ASSERT_EQ(second.children.size(), 3u);
    EXPECT_EQ(second.children[0].name, QStringLiteral("m:rPr"));
    EXPECT_EQ(second.children[1].name, QStringLiteral("w:rPr"));
    // A control's own properties stay beside its size.
    EXPECT_TRUE(oMath.children[2].child(u"m:fPr")->child(u"m:ctrlPr")->child(u"w:rPr")->child(u"w:i"));
    EXPECT_EQ(MathSize::largest(element(QStringLiteral("<m:oMath><m:r><m:t>a</m:t></m:r></m:oMath>"))), 0);
}

} // namespace
