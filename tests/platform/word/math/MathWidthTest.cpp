#include "platform/word/math/MathWidth.h"

#include "platform/word/math/MathFixture.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using MathFixture::element;
using MathFixture::equation;
using MathFixture::fraction;
using MathFixture::run;

// Equations as LibreOffice 7.4 prints them from a Word document, each the widest of its prints in Liberation Serif
// and in DejaVu Serif (where Liberation Serif is missing), points: the measure is never narrower, nor more than a
// third wider.
TEST(MathWidth, NeverNarrowerThanItsPrintAndNotFarWider)
{
    const QString a = run(QStringLiteral("abcde"));
    const QString b = run(QStringLiteral("xy"));
    const QString l = run(QStringLiteral("abcdefghijklmn"));
    struct Case
    {
        const char* name;
        QString content;
        double printed;
    };
    const Case cases[] = {
        { "letters", run(QStringLiteral("abcdefghij")), 64.2 },
        { "capitals", run(QStringLiteral("ABCDEFGHIJ")), 85.6 },
        { "digits", run(QStringLiteral("0123456789")), 76.1 },
        { "Chinese", run(QStringLiteral("速度")), 24.1 },
        { "relation in one run", run(QStringLiteral("F=ma")), 38.6 },
        { "relation in runs",
            run(QStringLiteral("F")) + run(QStringLiteral("=")) + run(QStringLiteral("m")) + run(QStringLiteral("a")),
            40.0 },
        { "fraction", fraction(l, b), 96.3 },
        { "linear fraction",
            QStringLiteral("<m:f><m:fPr><m:type m:val=\"lin\"/></m:fPr><m:num>%1</m:num><m:den>%2</m:den></m:f>")
                .arg(a, b),
            56.5 },
        { "superscript", QStringLiteral("<m:sSup><m:e>%1</m:e><m:sup>%2</m:sup></m:sSup>").arg(a, l), 92.8 },
        { "root with degree", QStringLiteral("<m:rad><m:radPr/><m:deg>%1</m:deg><m:e>%2</m:e></m:rad>").arg(b, a),
            48.1 },
        { "brackets",
            QStringLiteral("<m:d><m:dPr><m:sepChr m:val=\",\"/></m:dPr><m:e>%1</m:e><m:e>%2</m:e><m:e>%3</m:e></m:d>")
                .arg(a, b, l),
            164.4 },
        { "sum with limits",
            QStringLiteral("<m:nary><m:naryPr><m:chr m:val=\"∑\"/></m:naryPr><m:sub>%1</m:sub><m:sup>%2</m:sup>"
                           "<m:e>%3</m:e></m:nary>")
                .arg(b, l, a),
            95.2 },
        { "integral without limits",
            QStringLiteral("<m:nary><m:naryPr><m:subHide m:val=\"1\"/><m:supHide m:val=\"1\"/></m:naryPr><m:sub/>"
                           "<m:sup/><m:e>%1</m:e></m:nary>")
                .arg(a),
            48.0 },
        { "function",
            QStringLiteral("<m:func><m:fName>%1</m:fName><m:e>%2</m:e></m:func>")
                .arg(QStringLiteral("<m:r><m:rPr><m:sty m:val=\"p\"/></m:rPr><m:t>sin</m:t></m:r>"), a),
            55.7 },
        { "limit below", QStringLiteral("<m:limLow><m:e>%1</m:e><m:lim>%2</m:lim></m:limLow>").arg(a, l), 56.3 },
        { "matrix", QStringLiteral("<m:m><m:mr><m:e>%1</m:e><m:e>%1</m:e><m:e>%1</m:e></m:mr></m:m>").arg(a), 131.1 },
        { "equation array", QStringLiteral("<m:eqArr><m:e>%1</m:e><m:e>%2</m:e></m:eqArr>").arg(a, l), 93.9 },
        { "accent", QStringLiteral("<m:acc><m:accPr><m:chr m:val=\"⃗\"/></m:accPr><m:e>%1</m:e></m:acc>").arg(a), 38.9 },
        { "number", run(QStringLiteral("3.14159")), 49.5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double width = MathWidth::of(element(equation(c.content)));
        EXPECT_GE(width, c.printed);
        EXPECT_LE(width, c.printed * 4 / 3);
    }
}

// A paragraph of equations is as wide as its widest; an equation's items set as one are as wide as the equation, and
// what they add to a line is that less the object's margin.
TEST(MathWidth, ParagraphsAndRows)
{
    const XmlElement narrow = element(equation(run(QStringLiteral("x=1"))));
    const XmlElement wide = element(equation(run(QStringLiteral("y=abcdefgh"))));
    const XmlElement paragraph
        = element(QStringLiteral("<m:oMathPara><m:oMathParaPr><m:jc m:val=\"center\"/>"
                                 "</m:oMathParaPr>%1%2</m:oMathPara>")
                      .arg(equation(run(QStringLiteral("x=1"))), equation(run(QStringLiteral("y=abcdefgh")))));
    EXPECT_DOUBLE_EQ(MathWidth::of(paragraph), MathWidth::of(wide));
    EXPECT_GT(MathWidth::of(wide), MathWidth::of(narrow));
    EXPECT_DOUBLE_EQ(MathWidth::row(wide.children), MathWidth::of(wide));
    // At twice the size, twice as wide.
    EXPECT_DOUBLE_EQ(MathWidth::of(wide, 24), 2 * MathWidth::of(wide));
}

} // namespace
