#include "platform/word/math/MathLines.h"

#include "platform/word/math/MathFixture.h"
#include "platform/word/math/MathWidth.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using MathFixture::element;
using MathFixture::equation;
using MathFixture::fraction;
using MathFixture::run;
using MathFixture::texts;

/// The room that holds the equation of `content` and no more.
double roomOf(const QString& content) { return MathWidth::of(element(equation(content))) + 2; }

// Where an equation breaks: before a relation or operator of its own line, the operator starting the next line, and
// after a full-width comma or semicolon between equations; never within brackets written in its text, nor within a
// fraction, nor before a sign that follows another operator. Each line takes as many pieces as its room holds, and
// rather ends at a relation than at a later operator once it holds half its room.
TEST(MathLines, BreaksBeforeRelationsAndOperatorsOfItsOwnLine)
{
    struct Case
    {
        const char* name;
        QString content;
        double room;
        QStringList lines;
    };
    const QString sum = run(QStringLiteral("a+b=c+d=e+f"));
    const Case cases[] = {
        { "fits", sum, roomOf(sum), { QStringLiteral("a+b=c+d=e+f") } },
        { "every piece", sum, 0,
            { QStringLiteral("a"), QStringLiteral("+b"), QStringLiteral("=c"), QStringLiteral("+d"),
                QStringLiteral("=e"), QStringLiteral("+f") } },
        { "as many as the room holds", sum, roomOf(run(QStringLiteral("a+b=c+d"))),
            { QStringLiteral("a+b=c+d"), QStringLiteral("=e+f") } },
        { "across runs", run(QStringLiteral("x")) + run(QStringLiteral("=")) + run(QStringLiteral("1")), 0,
            { QStringLiteral("x"), QStringLiteral("=1") } },
        { "brackets in the text", run(QStringLiteral("(a+b+c)+d")), 0,
            { QStringLiteral("(a+b+c)"), QStringLiteral("+d") } },
        { "a sign after a relation", run(QStringLiteral("x=-3-y")), 0,
            { QStringLiteral("x"), QStringLiteral("=-3"), QStringLiteral("-y") } },
        { "a fraction whole",
            run(QStringLiteral("s=")) + fraction(run(QStringLiteral("a+b")), run(QStringLiteral("2"))), 0,
            { QStringLiteral("s"), QStringLiteral("=a+b2") } },
        { "after a full-width comma", run(QStringLiteral("a=1，b=2")), roomOf(run(QStringLiteral("a=1，"))),
            { QStringLiteral("a=1，"), QStringLiteral("b=2") } },
        { "rather at a relation", run(QStringLiteral("v=aaaa+bbbb=cccc+d")),
            roomOf(run(QStringLiteral("v=aaaa+bbbb=cccc"))),
            { QStringLiteral("v=aaaa+bbbb"), QStringLiteral("=cccc+d") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<XmlElement> lines = MathLines::broken(element(equation(c.content)), c.room, 12);
        EXPECT_EQ(texts(lines), c.lines);
        for (const XmlElement& line : lines) {
            EXPECT_EQ(line.name, QStringLiteral("m:oMath"));
            if (c.room > 0 && lines.size() > 1) {
                EXPECT_LE(MathWidth::of(line), c.room) << line.innerText().toStdString();
            }
        }
    }
}

// The pieces of a run keep its properties; a line that starts with a relation LibreOffice reads as standing between
// two terms has it as a literal character of a run of its own, and the rest of its text after it.
TEST(MathLines, PiecesKeepTheirRunsProperties)
{
    const XmlElement oMath = element(
        equation(QStringLiteral("<m:r><m:rPr><m:sty m:val=\"p\"/></m:rPr><w:rPr><w:rFonts w:ascii=\"Cambria Math\" "
                                "w:hAnsi=\"Cambria Math\"/><w:sz w:val=\"21\"/></w:rPr><m:t>Pm=F·vm</m:t></m:r>")));
    const std::vector<XmlElement> lines = MathLines::broken(oMath, 0, 12);
    ASSERT_EQ(texts(lines), (QStringList { QStringLiteral("Pm"), QStringLiteral("=F·vm") }));
    ASSERT_EQ(lines[1].children.size(), 2u);
    const XmlElement& relation = lines[1].children[0];
    const XmlElement& rest = lines[1].children[1];
    EXPECT_EQ(relation.innerText(), QStringLiteral("="));
    ASSERT_TRUE(relation.child(u"m:rPr"));
    EXPECT_TRUE(relation.child(u"m:rPr")->child(u"m:lit"));
    EXPECT_TRUE(relation.child(u"m:rPr")->child(u"m:sty"));
    EXPECT_EQ(rest.innerText(), QStringLiteral("F·vm"));
    EXPECT_FALSE(rest.child(u"m:rPr")->child(u"m:lit"));
    for (const XmlElement* piece : { &lines[0].children[0], &relation, &rest }) {
        ASSERT_TRUE(piece->child(u"w:rPr"));
        EXPECT_EQ(piece->child(u"w:rPr")->child(u"w:sz")->attribute(u"w:val"), QStringLiteral("21"));
    }
}

// A numbered equation as Word writes one (an equation array whose row ends in "#" and its number) breaks into rows
// of its array, the number staying with the last.
TEST(MathLines, AnEquationArraysRowsBreakIntoRows)
{
    const QString row = run(QStringLiteral("x=aaaa+bbbb=cccc")) + run(QStringLiteral("#"))
        + QStringLiteral("<m:d><m:e>%1</m:e></m:d>").arg(run(QStringLiteral("2")));
    const XmlElement oMath = element(
        equation(QStringLiteral("<m:eqArr><m:eqArrPr><m:maxDist m:val=\"1\"/><m:ctrlPr/></m:eqArrPr><m:e>%1</m:e>"
                                "</m:eqArr>")
                     .arg(row)));
    const std::vector<XmlElement> lines = MathLines::broken(oMath, roomOf(run(QStringLiteral("x=aaaa+bbbb"))), 12);
    ASSERT_EQ(lines.size(), 1u);
    const XmlElement* array = lines[0].child(u"m:eqArr");
    ASSERT_TRUE(array);
    ASSERT_TRUE(array->child(u"m:eqArrPr"));
    QStringList rows;
    for (const XmlElement& e : array->children)
        if (e.name == u"m:e")
            rows << e.innerText();
    EXPECT_EQ(rows, (QStringList { QStringLiteral("x=aaaa+bbbb"), QStringLiteral("=cccc#2") }));
}

// The widest piece no break divides: a fraction wider than everything around it, or the widest piece between breaks.
TEST(MathLines, WidestPiece)
{
    const QString wide = fraction(run(QStringLiteral("abcdefghijklmnop")), run(QStringLiteral("2")));
    EXPECT_DOUBLE_EQ(MathLines::widestPiece(element(equation(run(QStringLiteral("s=")) + wide)), 12),
        MathWidth::of(element(equation(run(QStringLiteral("=")) + wide))));
    const XmlElement paragraph
        = element(QStringLiteral("<m:oMathPara>%1%2</m:oMathPara>")
                      .arg(equation(run(QStringLiteral("x=1+2"))), equation(run(QStringLiteral("y=abcdefgh+1")))));
    // Its relation a run of its own.
    EXPECT_DOUBLE_EQ(MathLines::widestPiece(paragraph, 12),
        MathWidth::of(element(equation(run(QStringLiteral("=")) + run(QStringLiteral("abcdefgh"))))));
}

} // namespace
