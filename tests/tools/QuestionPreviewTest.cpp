// The review page's drawing of a question, read through question_preview as a print is read through pdftotext.

#include "PreviewRuns.h"
#include "QuestionFixtures.h"

#include "../platform/word/DocxFixture.h"
#include "support/QtPrinters.h"
#include "support/TestContext.h"

#include <QDir>
#include <QImage>

using PreviewRuns::Drawn;
using namespace QuestionFixtures;

namespace {

/// How many pixels of the drawing are dark within `area` (points of the drawing).
int inkIn(const QImage& image, const QRectF& area)
{
    const double scale = 2 * 4.0 / 3; // the PNG's pixels to a point
    const QRect pixels = QRectF(area.topLeft() * scale, area.size() * scale).toRect().intersected(image.rect());
    int dark = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return dark;
}

/// Whether two runs overlap along the line.
bool overlapAcross(const Drawn& a, const Drawn& b) { return a.x < b.right() && b.x < a.right(); }

} // namespace

class QuestionPreviewTest : public TestContext
{
protected:
    std::vector<Drawn> draw(const DocxFixture& fixture, const QStringList& options = {})
    {
        const QString path = fixture.write(QDir(m_root.path()).filePath(QStringLiteral("q%1.docx").arg(++m_files)));
        return PreviewRuns::draw(path, options).value_or(std::vector<Drawn>());
    }

    int m_files = 0;
};

// Each script is drawn smaller than its base: a superscript raised above the base's baseline, a subscript lowered
// below it, after the base (before it, for m:sPre), and a script of a script smaller again.
TEST_F(QuestionPreviewTest, ScriptsAreSmallerThanTheirBaseAndRaisedOrLowered)
{
    struct Case
    {
        const char* name;
        QString omml;
        const char* base;
        const char* lower; ///< "" for none
        const char* upper;
        bool before;
    };
    const Case cases[] = {
        { "sSup", sup(r("P"), r("Q")), "P", "", "Q", false },
        { "sSub", sub(r("R"), r("S")), "R", "S", "", false },
        { "sSubSup", subSup(r("T"), r("U"), r("V")), "T", "U", "V", false },
        { "sPre", pre(r("W"), r("X"), r("Y")), "W", "X", "Y", true },
    };
    DocxFixture doc;
    for (const Case& c : cases)
        doc.body += paragraph(equation(c.omml));
    doc.body += paragraph(equation(sup(r("E"), sub(r("F"), r("G"))))) + sectPr();
    const std::vector<Drawn> runs = draw(doc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Drawn> base = PreviewRuns::find(runs, u8(c.base));
        ASSERT_TRUE(base);
        for (const char* script : { c.lower, c.upper }) {
            if (!*script)
                continue;
            const std::optional<Drawn> drawn = PreviewRuns::find(runs, u8(script));
            ASSERT_TRUE(drawn);
            EXPECT_LT(drawn->size, base->size * 0.8) << script;
            if (c.before)
                EXPECT_LE(drawn->right(), base->x + 0.5) << script;
            else
                EXPECT_GE(drawn->x, base->right() - 0.5) << script;
            if (script == c.upper)
                EXPECT_LT(drawn->bottom(), base->baseline()) << "a superscript stands above its base's baseline";
            else
                EXPECT_GT(drawn->baseline(), base->baseline() + 0.1 * base->size) << "a subscript is lowered";
        }
    }
    // A script's own script is smaller again, and lowered from it.
    const std::optional<Drawn> e = PreviewRuns::find(runs, QStringLiteral("E"));
    const std::optional<Drawn> f = PreviewRuns::find(runs, QStringLiteral("F"));
    const std::optional<Drawn> g = PreviewRuns::find(runs, QStringLiteral("G"));
    ASSERT_TRUE(e && f && g);
    EXPECT_LT(f->size, e->size);
    EXPECT_LT(g->size, f->size);
    EXPECT_LT(f->baseline(), e->baseline());
    EXPECT_GT(g->baseline(), f->baseline());
}

// A sum's limits stand above and below it, centred on it and smaller; an integral's, as m:limLoc says, beside it; a
// limit m:subHide or m:supHide hides is not drawn.
TEST_F(QuestionPreviewTest, LargeOperatorsCarryTheirLimitsWhereTheEquationSays)
{
    DocxFixture doc;
    doc.body = paragraph(equation(nary("<m:chr m:val=\"∑\"/><m:limLoc m:val=\"undOvr\"/>", r("k=1"), r("n"), r("k"))))
        + paragraph(equation(nary("<m:limLoc m:val=\"subSup\"/>", r("0"), r("1"), r("x"))))
        + paragraph(equation(nary(
            "<m:chr m:val=\"∏\"/><m:limLoc m:val=\"undOvr\"/><m:supHide m:val=\"1\"/>", r("j"), r("HIDDEN"), r("y"))))
        + sectPr();
    const std::vector<Drawn> runs = draw(doc);
    const std::optional<Drawn> sum = PreviewRuns::find(runs, u8("∑"));
    const std::optional<Drawn> lower = PreviewRuns::find(runs, QStringLiteral("k=1"));
    const std::optional<Drawn> upper = PreviewRuns::find(runs, QStringLiteral("n"));
    ASSERT_TRUE(sum && lower && upper);
    EXPECT_GT(sum->size, 12.5) << "a large operator is larger than the equation's text";
    EXPECT_LT(upper->size, 12);
    EXPECT_LT(lower->size, 12);
    EXPECT_LE(upper->bottom(), sum->y + 0.25 * sum->height) << "the upper limit stands above the sum";
    EXPECT_GE(lower->y, sum->bottom() - 0.25 * sum->height) << "the lower limit stands below it";
    EXPECT_NEAR(upper->centre(), sum->centre(), 1);
    EXPECT_NEAR(lower->centre(), sum->centre(), 1);

    const std::optional<Drawn> integral = PreviewRuns::find(runs, u8("∫"));
    const std::optional<Drawn> from = PreviewRuns::find(runs, QStringLiteral("0"));
    const std::optional<Drawn> to = PreviewRuns::find(runs, QStringLiteral("1"));
    ASSERT_TRUE(integral && from && to);
    EXPECT_GT(from->x, integral->centre());
    EXPECT_GT(to->x, integral->centre());
    EXPECT_LT(to->baseline(), from->baseline());

    EXPECT_TRUE(PreviewRuns::find(runs, u8("∏")));
    EXPECT_TRUE(PreviewRuns::find(runs, QStringLiteral("j")));
    EXPECT_TRUE(
        std::none_of(runs.begin(), runs.end(), [](const Drawn& drawn) { return drawn.text.contains(u"HIDDEN"); }));
}

// Delimiters stand around their content in the characters m:begChr, m:sepChr and m:endChr give, and grow with it;
// a matrix's cells stand in rows and columns, an equation array's rows one below the other.
TEST_F(QuestionPreviewTest, DelimitersEncloseTheirContentAndMatricesStandInRowsAndColumns)
{
    const auto cells = [](const char* a, const char* b) {
        return QStringLiteral("<m:mr>%1%2</m:mr>").arg(element("e", r(a)), element("e", r(b)));
    };
    const QString matrix = structure("m",
        QStringLiteral("<m:mcs><m:mc><m:mcPr><m:count m:val=\"2\"/><m:mcJc m:val=\"center\"/></m:mcPr></m:mc></m:mcs>"),
        cells("1", "2") + cells("3", "4"));
    DocxFixture doc;
    doc.body = paragraph(equation(delimiter({ r("a+b") })))
        + paragraph(equation(delimiter({ r("x"), r("y") },
            "<m:begChr m:val=\"[\"/><m:sepChr m:val=\";\"/>"
            "<m:endChr m:val=\"]\"/>")))
        + paragraph(equation(delimiter({ matrix })))
        + paragraph(equation(structure("eqArr", {}, element("e", r("u+v=5")) + element("e", r("u−v=1"))))) + sectPr();
    const std::vector<Drawn> runs = draw(doc);
    EXPECT_TRUE(PreviewRuns::find(runs, QStringLiteral("(a+b)")));
    EXPECT_TRUE(PreviewRuns::find(runs, QStringLiteral("[x;y]")));

    const std::optional<Drawn> one = PreviewRuns::find(runs, QStringLiteral("1"));
    const std::optional<Drawn> two = PreviewRuns::find(runs, QStringLiteral("2"));
    const std::optional<Drawn> three = PreviewRuns::find(runs, QStringLiteral("3"));
    const std::optional<Drawn> four = PreviewRuns::find(runs, QStringLiteral("4"));
    const std::optional<Drawn> open = PreviewRuns::find(runs, QStringLiteral("("));
    const std::optional<Drawn> close = PreviewRuns::find(runs, QStringLiteral(")"));
    ASSERT_TRUE(one && two && three && four && open && close);
    EXPECT_NEAR(one->baseline(), two->baseline(), 0.5);
    EXPECT_NEAR(three->baseline(), four->baseline(), 0.5);
    EXPECT_GT(three->y, one->bottom() - 1) << "the second row below the first";
    EXPECT_NEAR(one->x, three->x, 0.5);
    EXPECT_NEAR(two->x, four->x, 0.5);
    EXPECT_GT(two->x, one->right() + 3) << "the second column right of the first";
    // The brackets reach over both rows, at either side.
    EXPECT_LE(open->y, one->y + 1);
    EXPECT_GE(open->bottom(), four->bottom() - 1);
    EXPECT_LE(open->right(), one->x);
    EXPECT_GE(close->x, two->right());
    EXPECT_EQ(close->size, open->size);

    const std::optional<Drawn> first = PreviewRuns::find(runs, QStringLiteral("u+v=5"));
    const std::optional<Drawn> second = PreviewRuns::find(runs, u8("u−v=1"));
    ASSERT_TRUE(first && second);
    EXPECT_GT(second->y, first->bottom() - 1);
    EXPECT_TRUE(overlapAcross(*first, *second));
}

// Fractions of each m:type, radicals with their degree, accents, bars, group characters, limits, functions, boxes and
// phantoms, nested in one another: each drawn as the paper prints it.
TEST_F(QuestionPreviewTest, EveryStructureOfAnEquationIsDrawn)
{
    DocxFixture doc;
    const QString nested = fraction(sup(r("n"), r("2")) + r("+c"), sub(r("d"), fraction(r("e"), r("f"))));
    doc.body = paragraph(equation(fraction(r("A"), r("B")))) + paragraph(equation(fraction(r("C"), r("D"), "skw")))
        + paragraph(equation(fraction(r("G"), r("H"), "lin"))) + paragraph(equation(fraction(r("J"), r("K"), "noBar")))
        + paragraph(equation(structure("rad", {}, element("deg", r("3")) + element("e", r("L")))))
        + paragraph(equation(
            structure("rad", QStringLiteral("<m:degHide m:val=\"1\"/>"), element("deg", {}) + element("e", r("M")))))
        + paragraph(equation(structure("acc", u8("<m:chr m:val=\"̃\"/>"), element("e", r("N")))))
        + paragraph(equation(structure("bar", QStringLiteral("<m:pos m:val=\"top\"/>"), element("e", r("OB")))))
        + paragraph(equation(structure("groupChr", {}, element("e", r("p+q")))))
        + paragraph(equation(structure("limLow", {}, element("e", r("lim", true)) + element("lim", r("s→0")))))
        + paragraph(equation(structure("limUpp", {}, element("e", r("T")) + element("lim", r("def")))))
        + paragraph(equation(structure("func", {}, element("fName", r("sin", true)) + element("e", r("θ")))))
        + paragraph(equation(structure("box", {}, element("e", r("UBOX")))))
        + paragraph(equation(structure("borderBox", {}, element("e", r("VBORDER")))))
        + paragraph(equation(
            r("w") + structure("phant", QStringLiteral("<m:show m:val=\"0\"/>"), element("e", r("HIDDEN"))) + r("z")))
        + paragraph(equation(nested)) + sectPr();
    const std::vector<Drawn> runs = draw(doc);
    const auto find = [&](const char* text) { return PreviewRuns::find(runs, u8(text)).value_or(Drawn()); };

    // A bar fraction and one without a bar: numerator over denominator; a skewed one: numerator raised; a linear
    // one on its line with its slash.
    for (const auto& [numerator, denominator] : { std::pair("A", "B"), std::pair("J", "K") }) {
        EXPECT_LE(find(numerator).bottom(), find(denominator).y + 1) << numerator;
        EXPECT_TRUE(overlapAcross(find(numerator), find(denominator))) << numerator;
    }
    EXPECT_LT(find("C").baseline(), find("D").baseline());
    EXPECT_GT(find("D").x, find("C").right());
    EXPECT_TRUE(PreviewRuns::find(runs, QStringLiteral("G/H")));

    // A radical's sign before its radicand, its degree smaller and raised; a hidden degree is not drawn.
    const std::vector<Drawn> signs = [&] {
        std::vector<Drawn> found;
        std::copy_if(runs.begin(), runs.end(), std::back_inserter(found),
            [](const Drawn& drawn) { return drawn.text == u8("√"); });
        return found;
    }();
    ASSERT_EQ(signs.size(), 2u);
    EXPECT_LE(signs[0].right(), find("L").x + 0.5);
    EXPECT_LT(find("3").size, find("L").size);
    EXPECT_LT(find("3").baseline(), find("L").baseline());
    EXPECT_LE(signs[1].right(), find("M").x + 0.5);

    // An accent above its base; a group character below; limits below and above, smaller.
    EXPECT_LT(find("˜").baseline(), find("N").baseline());
    EXPECT_TRUE(overlapAcross(find("˜"), find("N")));
    EXPECT_TRUE(PreviewRuns::find(runs, QStringLiteral("OB")));
    EXPECT_GT(find("⏟").baseline(), find("p+q").baseline());
    EXPECT_GT(find("s→0").y, find("lim").baseline());
    EXPECT_LT(find("s→0").size, find("lim").size);
    EXPECT_LT(find("def").bottom(), find("T").baseline());

    // A function's name before its argument, boxes' text, a phantom's place kept without its text.
    EXPECT_TRUE(PreviewRuns::find(runs, u8("sinθ")));
    EXPECT_TRUE(PreviewRuns::find(runs, QStringLiteral("UBOX")));
    EXPECT_TRUE(PreviewRuns::find(runs, QStringLiteral("VBORDER")));
    EXPECT_TRUE(
        std::none_of(runs.begin(), runs.end(), [](const Drawn& drawn) { return drawn.text.contains(u"HIDDEN"); }));
    EXPECT_GT(find("z").x - find("w").right(), 20) << "a phantom keeps its place";

    // A fraction of scripts of a fraction: each level drawn, the innermost smallest.
    EXPECT_LT(find("2").size, find("n").size);
    EXPECT_LT(find("e").size, find("d").size);
    EXPECT_LE(find("n").bottom(), find("d").y + 1);
}

// A display equation stands on a line of its own, as its m:jc says: centred (Word's default) or at the left.
TEST_F(QuestionPreviewTest, DisplayEquationsStandOnLinesOfTheirOwn)
{
    const auto display = [](const char* jc, const QString& content) {
        return QStringLiteral("<m:oMathPara>%1%2</m:oMathPara>")
            .arg(jc ? QStringLiteral("<m:oMathParaPr><m:jc m:val=\"%1\"/></m:oMathParaPr>").arg(QLatin1String(jc))
                    : QString(),
                equation(content));
    };
    DocxFixture doc;
    doc.body = paragraph(textRun("BEFORE") + display(nullptr, r("CENTRED")) + textRun("AFTER"))
        + paragraph(display("left", r("LEFTMOST"))) + sectPr();
    const std::vector<Drawn> runs = draw(doc);
    const std::optional<Drawn> before = PreviewRuns::find(runs, QStringLiteral("BEFORE"));
    const std::optional<Drawn> centred = PreviewRuns::find(runs, QStringLiteral("CENTRED"));
    const std::optional<Drawn> after = PreviewRuns::find(runs, QStringLiteral("AFTER"));
    const std::optional<Drawn> left = PreviewRuns::find(runs, QStringLiteral("LEFTMOST"));
    ASSERT_TRUE(before && centred && after && left);
    EXPECT_GE(centred->y, before->bottom() - 1);
    EXPECT_GE(after->y, centred->bottom() - 1);
    // The page is 415.3 points between its margins, drawn 9 points in.
    EXPECT_NEAR(centred->centre(), 9 + 415.3 / 2, 2);
    EXPECT_NEAR(after->x, before->x, 0.5);
    EXPECT_NEAR(left->x, before->x, 0.5);
}

// A drawing canvas as Word writes it (its DrawingML and Word's VML of it as the Fallback, which the paper prints): its
// labels inside the canvas at their places, the arrow between its boxes in its place; nothing drawn beside it. The
// same canvas without its Fallback draws alike from its DrawingML.
TEST_F(QuestionPreviewTest, ACanvasDrawsItsShapesAndLabelsInPlace)
{
    const int cx = QuestionFixtures::kCanvasWidth, cy = QuestionFixtures::kCanvasHeight;
    for (const bool withFallback : { true, false }) {
        SCOPED_TRACE(withFallback ? "with its Fallback" : "DrawingML alone");
        DocxFixture doc;
        doc.body = paragraph(textRun("QUESTION STEM")) + paragraph(canvasRun("LEFTBOX", "RIGHTBOX", withFallback))
            + paragraph(textRun("NEXT PARAGRAPH")) + sectPr();
        const std::vector<Drawn> runs = draw(doc);
        const std::optional<Drawn> stem = PreviewRuns::find(runs, QStringLiteral("QUESTION STEM"));
        const std::optional<Drawn> next = PreviewRuns::find(runs, QStringLiteral("NEXT PARAGRAPH"));
        const std::optional<Drawn> left = PreviewRuns::find(runs, QStringLiteral("LEFTBOX"));
        const std::optional<Drawn> right = PreviewRuns::find(runs, QStringLiteral("RIGHTBOX"));
        ASSERT_TRUE(stem && next && left && right);
        // The canvas stands in line below the stem, at the text's left edge, as wide and high as Word gave it.
        const QRectF frame(stem->x, stem->bottom(), cx / kEmu, cy / kEmu);
        EXPECT_GE(next->y, frame.bottom() - 1);
        for (const Drawn& label : { *left, *right }) {
            EXPECT_TRUE(frame.contains(QRectF(label.x, label.y, label.width, label.height)))
                << label.text.toStdString();
            EXPECT_LT(label.width, frame.width());
        }
        // Each label centred in its box, the boxes 1,800,000 EMU apart, side by side.
        EXPECT_NEAR(right->centre() - left->centre(), 1800000 / kEmu, 2);
        EXPECT_NEAR(left->centre() - frame.left(), (180000 + 540000) / kEmu, 2);
        EXPECT_NEAR(left->baseline(), right->baseline(), 0.5);
        EXPECT_NEAR(left->y + left->height / 2, frame.top() + 450000 / kEmu, 2)
            << "labels in the middle of their boxes";

        const QImage png(PreviewRuns::pngOf(QDir(m_root.path()).filePath(QStringLiteral("q%1.docx").arg(m_files))));
        ASSERT_FALSE(png.isNull());
        // The arrow between the boxes, level, at the middle of the canvas; nothing right of the canvas.
        const double arrowY = frame.top() + 450000 / kEmu;
        EXPECT_GT(inkIn(png, QRectF(frame.left() + 1300000 / kEmu, arrowY - 1, 500000 / kEmu, 4)), 20);
        EXPECT_EQ(inkIn(png, QRectF(frame.left() + 1300000 / kEmu, arrowY - 12, 500000 / kEmu, 8)), 0);
        EXPECT_EQ(inkIn(png, QRectF(frame.right() + 2, frame.top(), 400, frame.height())), 0);
    }
}

// A figure of a lens as a group of arcs, a line, a curve and labels in text boxes: the arcs drawn where the group sets
// them, from its DrawingML (arc presets) and from its VML alone (shapes of a path), as a reader without DrawingML reads
// it.
TEST_F(QuestionPreviewTest, AGroupDrawsItsArcsLinesAndLabels)
{
    // 200 by 100 points; the lens an ellipse 30 points wide about the middle, drawn as its two halves.
    const int cx = 200 * 12700, cy = 100 * 12700;
    const QString wpg
        = QStringLiteral("<a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/"
                         "wordprocessingGroup\"><wpg:wgp><wpg:cNvGrpSpPr/><wpg:grpSpPr><a:xfrm>"
                         "<a:off x=\"0\" y=\"0\"/><a:ext cx=\"%1\" cy=\"%2\"/><a:chOff x=\"0\" y=\"0\"/>"
                         "<a:chExt cx=\"%1\" cy=\"%2\"/></a:xfrm></wpg:grpSpPr>%3</wpg:wgp></a:graphicData>")
              .arg(cx)
              .arg(cy)
              .arg(lineShape(2, 85 * 12700, 0, 30 * 12700, cy,
                       preset("arc",
                           "<a:gd name=\"adj1\" fmla=\"val 5400000\"/><a:gd name=\"adj2\" "
                           "fmla=\"val 16200000\"/>"))
                  + lineShape(3, 85 * 12700, 0, 30 * 12700, cy,
                      preset("arc",
                          "<a:gd name=\"adj1\" fmla=\"val 16200000\"/><a:gd name=\"adj2\" "
                          "fmla=\"val 5400000\"/>"))
                  + lineShape(4, 0, cy / 2, cx, 0, preset("line"))
                  + lineShape(7, 10 * 12700, 10 * 12700, 50 * 12700, 30 * 12700,
                      QStringLiteral("<a:custGeom><a:avLst/><a:gdLst/><a:ahLst/><a:cxnLst/><a:rect l=\"0\" "
                                     "t=\"0\" r=\"r\" b=\"b\"/><a:pathLst><a:path w=\"500\" h=\"300\">"
                                     "<a:moveTo><a:pt x=\"0\" y=\"0\"/></a:moveTo><a:cubicBezTo><a:pt x=\"100\" "
                                     "y=\"60\"/><a:pt x=\"400\" y=\"240\"/><a:pt x=\"500\" y=\"300\"/>"
                                     "</a:cubicBezTo></a:path></a:pathLst></a:custGeom>"))
                  + boxShape(5, 10 * 12700, 55 * 12700, 50 * 12700, 25 * 12700, "FL")
                  + boxShape(6, 140 * 12700, 55 * 12700, 50 * 12700, 25 * 12700, "FR"));
    // Word's VML of the arcs: shapes of a path (o:spt 100), each a half of the ellipse of its frame, clockwise.
    const auto vmlArc = [](const char* path) {
        return QStringLiteral("<v:shape style=\"position:absolute;left:1700;top:0;width:600;height:2000\" "
                              "coordsize=\"381000,1270000\" o:spt=\"100\" path=\"%1\" filled=\"f\" "
                              "strokeweight=\"1pt\"><v:path arrowok=\"t\" o:connecttype=\"custom\"/></v:shape>")
            .arg(QLatin1String(path));
    };
    const QString vml = vmlGroup(200, 100, 4000, 2000,
        vmlArc("m190500,1270000nfwr,,381000,1270000,190500,1270000,190500,0e")
            + vmlArc("m190500,nfwr,,381000,1270000,190500,,190500,1270000e")
            + QStringLiteral("<v:line from=\"0,1000\" to=\"4000,1000\" strokeweight=\"1pt\"/>"
                             "<v:curve from=\"200,200\" control1=\"400,320\" control2=\"1000,680\" to=\"1200,800\" "
                             "filled=\"f\" strokeweight=\"1pt\"/>")
            + vmlBox(200, 1100, 1000, 500, "FL") + vmlBox(2800, 1100, 1000, 500, "FR"));
    for (const bool drawingML : { true, false }) {
        SCOPED_TRACE(drawingML ? "DrawingML" : "VML");
        DocxFixture doc;
        const QString figure = drawingML ? drawingRun("wpg", wpg, cx, cy, vml)
                                         : QStringLiteral("<w:r><w:pict>%1</w:pict></w:r>").arg(vml);
        doc.body = paragraph(textRun("LENS STEM")) + paragraph(figure) + paragraph(textRun("AFTER LENS")) + sectPr();
        const std::vector<Drawn> runs = draw(doc);
        const std::optional<Drawn> stem = PreviewRuns::find(runs, QStringLiteral("LENS STEM"));
        const std::optional<Drawn> left = PreviewRuns::find(runs, QStringLiteral("FL"));
        const std::optional<Drawn> right = PreviewRuns::find(runs, QStringLiteral("FR"));
        ASSERT_TRUE(stem && left && right);
        const QRectF frame(stem->x, stem->bottom(), 200, 100);
        EXPECT_NEAR(left->centre() - frame.left(), 35, 2);
        EXPECT_NEAR(right->centre() - frame.left(), 165, 2);
        EXPECT_NEAR(left->baseline(), right->baseline(), 0.5);
        EXPECT_TRUE(frame.contains(QPointF(left->centre(), left->baseline())));

        const QImage png(PreviewRuns::pngOf(QDir(m_root.path()).filePath(QStringLiteral("q%1.docx").arg(m_files))));
        ASSERT_FALSE(png.isNull());
        // Each arc passes 45 degrees up from the lens's middle, either side; the lens is empty between them above the
        // axis, and the axis runs across the whole figure.
        const QPointF middle = frame.center();
        const QPointF upLeft = middle + QPointF(-15 * std::sqrt(0.5), -50 * std::sqrt(0.5));
        const QPointF upRight = middle + QPointF(15 * std::sqrt(0.5), -50 * std::sqrt(0.5));
        // (The frame stands a line's leading below the stem's text: two points either way are allowed.)
        EXPECT_GT(inkIn(png, QRectF(upLeft - QPointF(2, 1), QSizeF(4, 4))), 3);
        EXPECT_GT(inkIn(png, QRectF(upRight - QPointF(2, 1), QSizeF(4, 4))), 3);
        EXPECT_EQ(inkIn(png, QRectF(middle + QPointF(-3, -30), QSizeF(6, 20))), 0);
        EXPECT_GT(inkIn(png, QRectF(frame.left() + 2, middle.y() - 1, 60, 4)), 40);
        EXPECT_GT(inkIn(png, QRectF(frame.right() - 62, middle.y() - 1, 60, 4)), 40);
        // The ray, a curve from (10, 10) to (60, 40) points, passes its middle.
        EXPECT_GT(inkIn(png, QRectF(frame.left() + 33, frame.top() + 24, 4, 4)), 3);
    }
}

// Footnotes stand where the paper of the chosen layout prints them: after the paragraph that refers to them (after the
// table, for one in a cell), numbered from 1 in each part of the question, a later reference to a note showing its
// first mark and the note shown once, as the two-column and vertical papers do and before a layout is chosen; at the
// end, below everything, as the one-column paper prints them at its foot. A note holding more than text (a table)
// stays a footnote in every paper.
TEST_F(QuestionPreviewTest, FootnotesStandWhereThePaperOfTheLayoutPrintsThem)
{
    const auto reference = footnoteReference;
    const auto note = footnote;
    const auto bookmark = [](int id, const char* name, const QString& content, bool end) {
        return QStringLiteral("<w:bookmarkStart w:id=\"%1\" w:name=\"%2\"/>%3%4")
            .arg(id)
            .arg(
                QLatin1String(name), content, end ? QStringLiteral("<w:bookmarkEnd w:id=\"%1\"/>").arg(id) : QString());
    };
    const QString cell
        = QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"4000\" w:type=\"dxa\"/></w:tcPr><w:p>%1</w:p></w:tc>");
    DocxFixture doc;
    doc.styles = footnoteStyles();
    doc.footnotes = footnoteSeparators() + note(1, textRun("NOTEONE")) + note(2, textRun("NOTETWO"))
        + note(3, textRun("NOTETHREE")) + note(4, textRun("NOTEFOUR"))
        + QStringLiteral(
            "<w:footnote w:id=\"5\"><w:p><w:pPr><w:pStyle w:val=\"FootnoteText\"/></w:pPr><w:r><w:rPr>"
            "<w:rStyle w:val=\"FootnoteReference\"/></w:rPr><w:footnoteRef/></w:r></w:p><w:tbl><w:tblPr>"
            "<w:tblW w:w=\"4000\" w:type=\"dxa\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"4000\"/></w:tblGrid>"
            "<w:tr><w:tc><w:p><w:r><w:t>NOTETABLE</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/></w:footnote>");
    doc.body = QStringLiteral("<w:p>") + bookmark(0, "Q1", textRun("FIRSTPARA") + reference(1), false)
        + QStringLiteral("</w:p>")
        + paragraph(textRun("SECONDPARA") + reference(2) + textRun(" TABLEREF") + reference(5))
        + QStringLiteral(
            "<w:tbl><w:tblPr><w:tblW w:w=\"8000\" w:type=\"dxa\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"4000\"/>"
            "<w:gridCol w:w=\"4000\"/></w:tblGrid><w:tr>")
        + cell.arg(textRun("CELLTEXT") + reference(3)) + cell.arg(textRun("OTHERCELL"))
        + QStringLiteral("</w:tr></w:tbl>")
        + paragraph(textRun("AFTERTABLE") + reference(1) + QStringLiteral("<w:bookmarkEnd w:id=\"0\"/>"))
        + paragraph(bookmark(1, "A1", textRun("ANSWERPARA") + reference(4), true))
        + paragraph(bookmark(2, "R1", textRun("EXPLAINPARA"), true)) + sectPr();
    const auto order = [](const std::vector<Drawn>& runs, const QStringList& words) {
        QStringList found;
        std::vector<Drawn> sorted = runs;
        std::stable_sort(sorted.begin(), sorted.end(), [](const Drawn& a, const Drawn& b) { return a.y < b.y; });
        for (const Drawn& drawn : sorted) {
            for (const QString& word : words) {
                if (drawn.text.contains(word))
                    found << word;
            }
        }
        return found;
    };
    const QStringList words = { QStringLiteral("FIRSTPARA"), QStringLiteral("NOTEONE"), QStringLiteral("SECONDPARA"),
        QStringLiteral("NOTETWO"), QStringLiteral("CELLTEXT"), QStringLiteral("NOTETHREE"),
        QStringLiteral("AFTERTABLE"), QStringLiteral("ANSWERPARA"), QStringLiteral("NOTEFOUR"),
        QStringLiteral("EXPLAINPARA"), QStringLiteral("NOTETABLE") };
    const std::vector<Drawn> inText = draw(doc);
    EXPECT_EQ(order(inText, words),
        (QStringList { QStringLiteral("FIRSTPARA"), QStringLiteral("NOTEONE"), QStringLiteral("SECONDPARA"),
            QStringLiteral("NOTETWO"), QStringLiteral("CELLTEXT"), QStringLiteral("NOTETHREE"),
            QStringLiteral("AFTERTABLE"), QStringLiteral("ANSWERPARA"), QStringLiteral("NOTEFOUR"),
            QStringLiteral("EXPLAINPARA"), QStringLiteral("NOTETABLE") }));
    // The answer's note is the first of its part: its mark, raised after the answer and opening the note, reads 1.
    const std::optional<Drawn> answer = PreviewRuns::find(inText, QStringLiteral("ANSWERPARA"));
    ASSERT_TRUE(answer);
    const auto markAfter = [&](const Drawn& text) {
        for (const Drawn& drawn : inText) {
            if (std::abs(drawn.x - text.right()) < 1 && drawn.size < text.size && drawn.bottom() < text.bottom() + 0.5)
                return drawn.text;
        }
        return QString();
    };
    EXPECT_EQ(markAfter(*answer), QStringLiteral("1"));
    EXPECT_EQ(
        markAfter(PreviewRuns::find(inText, QStringLiteral("SECONDPARA")).value_or(Drawn())), QStringLiteral("2"));
    EXPECT_EQ(
        markAfter(PreviewRuns::find(inText, QStringLiteral("AFTERTABLE")).value_or(Drawn())), QStringLiteral("1"));

    EXPECT_EQ(order(draw(doc, { QStringLiteral("--layout"), QStringLiteral("1") }), words),
        (QStringList { QStringLiteral("FIRSTPARA"), QStringLiteral("SECONDPARA"), QStringLiteral("CELLTEXT"),
            QStringLiteral("AFTERTABLE"), QStringLiteral("ANSWERPARA"), QStringLiteral("EXPLAINPARA"),
            QStringLiteral("NOTEONE"), QStringLiteral("NOTETWO"), QStringLiteral("NOTETABLE"),
            QStringLiteral("NOTETHREE"), QStringLiteral("NOTEFOUR") }));
    for (const char* layout : { "4", "5", "2" })
        EXPECT_EQ(order(draw(doc, { QStringLiteral("--layout"), QLatin1String(layout) }), words), order(inText, words))
            << layout;
}

// Tables nested 50 deep, 60 columns each (a hostile document, or a form gone wrong): drawn whole, the nest flattened
// into its outer cell, in bounded time; the benchmark review_bench times it (well under two seconds), the guard here
// only catches a drawing that lays the document out again for every piece it adds.
TEST_F(QuestionPreviewTest, ADeepNestOfWideTablesIsDrawnInBoundedTime)
{
    constexpr int kDepth = 50;
    constexpr int kColumns = 60;
    DocxFixture doc;
    doc.body
        = paragraph(textRun("NESTSTEM")) + nestedTables(kDepth, kColumns) + paragraph(textRun("NESTEND")) + sectPr();
    const QString path = doc.write(QDir(m_root.path()).filePath(QStringLiteral("nest.docx")));
    double seconds = 0;
    const std::optional<std::vector<Drawn>> runs = PreviewRuns::draw(path, {}, &seconds);
    ASSERT_TRUE(runs);
    EXPECT_LT(seconds, 15);
    // Every cell's text, in the order of the document, the narrow cells breaking it where they must.
    QString all;
    for (const Drawn& drawn : *runs)
        all += drawn.text;
    all.remove(QLatin1Char(' '));
    qsizetype at = all.indexOf(QStringLiteral("NESTSTEM"));
    EXPECT_EQ(at, 0);
    for (const auto& [level, column] : { std::pair(kDepth, 0), std::pair(kDepth, kColumns - 1), std::pair(2, 0),
             std::pair(1, 0), std::pair(1, kColumns - 1) }) {
        const qsizetype found = all.indexOf(QStringLiteral("L%1C%2").arg(level).arg(column), at);
        EXPECT_GT(found, at) << level << " " << column;
        at = std::max(at, found);
    }
    EXPECT_TRUE(all.endsWith(QStringLiteral("NESTEND")));
    EXPECT_FALSE(QImage(PreviewRuns::pngOf(path)).isNull());
}
