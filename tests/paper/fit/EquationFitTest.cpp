#include "paper/PaperFixture.h"

#include "common/RangeBlock.h"
#include "common/WideEquations.h"
#include "paper/fit/ColumnFit.h"
#include "paper/fit/EquationFit.h"
#include "paper/fit/EquationWriting.h"
#include "platform/opc/OpcPackage.h"
#include "platform/word/WordDocument.h"
#include "platform/word/math/MathWidth.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/WordMeasures.h"
#include "support/QtPrinters.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using EquationWriting::fraction;
using EquationWriting::run;

/// A fraction no break divides, some 360 points wide as LibreOffice sets it.
QString wideFraction()
{
    return fraction(
        run(QStringLiteral("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz")), run(QStringLiteral("2")));
}

/// An equation of many terms, some 400 points wide.
QString longSum()
{
    QString sum = QStringLiteral("y=a");
    for (char c = 'b'; c <= 'z'; ++c)
        sum += QStringLiteral("+") + QLatin1Char(c);
    return run(sum);
}

QString paragraph(const QString& content, const QString& pPr = {})
{
    return QStringLiteral("<w:p>%1%2</w:p>").arg(pPr, content);
}

/// A page of two columns, as the horizontal two-column paper sets its questions', or of vertical text.
QString section(bool vertical)
{
    return vertical ? QStringLiteral("<w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/><w:pgMar "
                                     "w:top=\"850\" w:right=\"850\" w:bottom=\"850\" w:left=\"850\"/>"
                                     "<w:textDirection w:val=\"tbRl\"/></w:sectPr>")
                    : QStringLiteral("<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"850\" "
                                     "w:right=\"850\" w:bottom=\"850\" w:left=\"850\"/><w:cols w:num=\"2\" "
                                     "w:space=\"425\"/></w:sectPr>");
}

bool isEquation(const Atom& atom)
{
    return atom.kind == AtomKind::ParagraphObject && atom.xml && atom.xml->name.startsWith(u"m:oMath");
}

/// Documents of the sample installation's mathematics questions whose body a test writes, fitted to their lines as
/// the papers fit them.
class EquationFitTest : public PaperFixture
{
protected:
    /// A document of `body` (a question's part "Q1", then its answer and explanation) ending in `sectPr`.
    QString document(const QString& body, const QString& sectPr)
    {
        const QString path = m_root.filePath(QStringLiteral("equations%1.docx").arg(++m_documents));
        auto package = OpcPackage::open(QuesDocFolder(appDir(), QStringLiteral("1"), QStringLiteral("MA"))
            + QStringLiteral("03010101/1MA0000033.docx"));
        EXPECT_TRUE(package);
        if (!package)
            return path;
        QString xml = QString::fromUtf8(package->part(package->mainPartName()));
        const qsizetype start = xml.indexOf(QStringLiteral("<w:body>")) + 8;
        xml.replace(start, xml.indexOf(QStringLiteral("</w:body>")) - start,
            QStringLiteral("<w:p><w:bookmarkStart w:id=\"0\" w:name=\"Q1\"/><w:r><w:t>EQSTEM</w:t></w:r></w:p>") + body
                + QStringLiteral("<w:p><w:bookmarkEnd w:id=\"0\"/><w:bookmarkStart w:id=\"1\" w:name=\"A1\"/><w:r>"
                                 "<w:t>A</w:t></w:r></w:p><w:p><w:bookmarkEnd w:id=\"1\"/><w:bookmarkStart w:id=\"2\" "
                                 "w:name=\"R1\"/><w:r><w:t>R</w:t></w:r></w:p><w:p><w:bookmarkEnd w:id=\"2\"/></w:p>")
                + sectPr);
        package->setPart(package->mainPartName(), xml.toUtf8());
        EXPECT_TRUE(package->save(path));
        return path;
    }

    /// The document of `body` fitted to its lines.
    WordDocument& fitted(const QString& body, bool vertical = false)
    {
        WordDocument& doc = m_word->Documents().Open(document(body, section(vertical)));
        EquationFit::fitToLines(doc);
        return doc;
    }

    /// The equations of a document, in story order.
    static std::vector<const XmlElement*> equations(WordDocument& doc)
    {
        std::vector<const XmlElement*> found;
        const DocModel& model = doc.model();
        for (int p = 0; p < model.size(); ++p)
            if (isEquation(model.atom(p)))
                found.push_back(model.atom(p).xml.get());
        return found;
    }

    int m_documents = 0;
};

/// A column of the test's page of two: A4 with half-inch margins.
double column() { return (595.3 - 85 - 21.25) / 2; }

} // namespace

// An equation wider than its column breaks into equations of its lines, each as narrow as the column: in a line of
// text, equations following one another; in a display paragraph, equations of that paragraph. In vertical text an
// equation's width runs across the lines, within the page's text: it stays whole.
TEST_F(EquationFitTest, AnEquationWiderThanItsColumnBreaksIntoItsLines)
{
    {
        WordDocument& doc
            = fitted(paragraph(QStringLiteral("<w:r><w:t>所以</w:t></w:r><m:oMath>%1</m:oMath>").arg(longSum()))
                + paragraph(QStringLiteral("<m:oMathPara><m:oMath>%1</m:oMath></m:oMathPara>").arg(longSum())));
        const std::vector<const XmlElement*> found = equations(doc);
        ASSERT_GE(found.size(), 3u);
        EXPECT_EQ(found.back()->name, QStringLiteral("m:oMathPara"));
        QString inLine;
        for (size_t i = 0; i + 1 < found.size(); ++i) {
            EXPECT_EQ(found[i]->name, QStringLiteral("m:oMath"));
            EXPECT_LE(MathWidth::of(*found[i]), column());
            inLine += found[i]->innerText();
        }
        EXPECT_EQ(inLine, found.back()->innerText());
        int lines = 0;
        for (const XmlElement& c : found.back()->children)
            if (c.name == u"m:oMath") {
                ++lines;
                EXPECT_LE(MathWidth::of(c), column());
            }
        EXPECT_EQ(size_t(lines), found.size() - 1);
    }
    {
        WordDocument& doc = fitted(paragraph(QStringLiteral("<m:oMath>%1</m:oMath>").arg(longSum())), true);
        ASSERT_EQ(equations(doc).size(), 1u);
    }
}

// A piece no break divides that is wider than its room takes its paragraph's whole column where the paragraph holds
// equations alone, and is set smaller for Word, which sets an equation at its runs' sizes, down to 7 points; one
// beside text keeps its paragraph's indents. An equation centred at a tab stop of a page's middle, which would pass
// its column's end, is centred in its column.
TEST_F(EquationFitTest, WhatNoBreakDividesIsSetSmallerAndTabsCentreInTheColumn)
{
    const QString indented = QStringLiteral("<w:pPr><w:ind w:left=\"720\" w:right=\"360\"/></w:pPr>");
    WordDocument& doc = fitted(paragraph(QStringLiteral("<m:oMathPara><m:oMath>%1</m:oMath></m:oMathPara>")
                                             .arg(run(QStringLiteral("s=")) + wideFraction()),
                                   indented)
        + paragraph(QStringLiteral("<w:r><w:t>即</w:t></w:r><m:oMath>%1</m:oMath>").arg(wideFraction()), indented)
        + paragraph(QStringLiteral("<w:r><w:tab/></w:r><m:oMath>%1</m:oMath><w:r><w:tab/><w:t>(1)</w:t></w:r>")
                        .arg(run(QStringLiteral("F=ma=2×4=8N"))),
            QStringLiteral("<w:pPr><w:tabs><w:tab w:val=\"center\" w:pos=\"4153\"/><w:tab w:val=\"right\" "
                           "w:pos=\"4890\"/></w:tabs></w:pPr>")));
    const DocModel& model = doc.model();
    std::vector<int> marks;
    for (int p = 0; p < model.size(); ++p)
        if (model.atom(p).kind == AtomKind::ParagraphEnd)
            marks.push_back(p);
    ASSERT_GE(marks.size(), 4u);
    const auto indent = [&](int mark, QStringView side) {
        const XmlElement* ind = Props::get(model.atom(mark).mark->pPr, u"w:ind");
        return ind ? WordMeasures::twipsOf(ind, side) : 0;
    };
    EXPECT_EQ(indent(marks[1], u"w:left"), 0);
    EXPECT_EQ(indent(marks[1], u"w:right"), 0);
    EXPECT_EQ(indent(marks[2], u"w:left"), 720);
    const std::vector<const XmlElement*> found = equations(doc);
    ASSERT_EQ(found.size(), 3u);
    // The display's line holding the fraction and the equation beside text are set smaller, to what fits where 7
    // points allow; the display's line before it keeps its size.
    std::vector<const XmlElement*> lines;
    for (const XmlElement& c : found[0]->children)
        if (c.name == u"m:oMath")
            lines.push_back(&c);
    ASSERT_EQ(lines.size(), 2u);
    for (const XmlElement* equation : { lines[0], lines[1], found[1] }) {
        SCOPED_TRACE(equation->innerText().toStdString());
        const bool small = equation != lines[0];
        int runs = 0;
        equation->forEach([&](const XmlElement& e) {
            if (e.name != u"m:r")
                return;
            ++runs;
            const XmlElement* rPr = e.child(u"w:rPr");
            const XmlElement* sz = rPr ? rPr->child(u"w:sz") : nullptr;
            ASSERT_EQ(sz != nullptr, small);
            if (small) {
                EXPECT_GE(sz->attribute(u"w:val").toInt(), EquationFit::kLeastSize);
                EXPECT_LT(sz->attribute(u"w:val").toInt(), 24);
            }
        });
        EXPECT_GT(runs, 0);
    }
    const XmlElement* tabs = Props::get(model.atom(marks[3]).mark->pPr, u"w:tabs");
    ASSERT_TRUE(tabs);
    EXPECT_NEAR(WordMeasures::twipsOf(&tabs->children.front(), u"w:pos") / 20.0, column() / 2, 1);
    EXPECT_EQ(WordMeasures::twipsOf(&tabs->children.back(), u"w:pos"), 4890);
}

// The teacher is told of an equation that no break divides enough for the room a paper's lines leave it, a table
// cell's share where the paper narrows its table to the column, as LibreOffice sets it; not of one that breaks, nor
// of one the room holds, nor in vertical text of one in a cell.
TEST_F(EquationFitTest, TheRunNamesAnEquationNoBreakDividesEnough)
{
    const QString table = QStringLiteral(
        "<w:tbl><w:tblPr><w:tblW w:w=\"8000\" w:type=\"dxa\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"2000\"/>"
        "<w:gridCol w:w=\"6000\"/></w:tblGrid><w:tr><w:tc><w:tcPr><w:tcW w:w=\"2000\" w:type=\"dxa\"/></w:tcPr>"
        "<w:p><m:oMath>%1</m:oMath></w:p></w:tc><w:tc><w:tcPr><w:tcW w:w=\"6000\" w:type=\"dxa\"/></w:tcPr><w:p/>"
        "</w:tc></w:tr></w:tbl>")
                              .arg(run(QStringLiteral("abcdefghijklmn")));
    struct Case
    {
        const char* name;
        QString body;
        double room;
        bool across;
        const char* named; ///< null: nothing is said
    };
    const Case cases[] = {
        { "a long sum", paragraph(QStringLiteral("<m:oMath>%1</m:oMath>").arg(longSum())), column(), true, nullptr },
        { "a wide fraction",
            paragraph(QStringLiteral("<m:oMath>%1</m:oMath>").arg(run(QStringLiteral("x=1"))))
                + paragraph(QStringLiteral("<m:oMathPara><m:oMath>%1</m:oMath></m:oMathPara>").arg(wideFraction())),
            column(), true, "第 2 個方程式" },
        { "a wide fraction in a page's width", paragraph(QStringLiteral("<m:oMath>%1</m:oMath>").arg(wideFraction())),
            510, true, nullptr },
        { "an equation in a narrowed cell", table, column(), true, "第 1 個方程式" },
        { "an equation in a cell of vertical text", table, EquationFit::room(QStringLiteral("A4"), QStringLiteral("5")),
            false, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = document(c.body, section(false));
        const std::optional<QString> notice = WideEquations::notice(path, QStringLiteral("1"), path, c.room, c.across);
        if (!c.named) {
            EXPECT_FALSE(notice) << notice->toStdString();
            continue;
        }
        ASSERT_TRUE(notice);
        EXPECT_TRUE(notice->startsWith(QStringLiteral("題目檔案中有方程式比試卷的欄寬還寬"))) << notice->toStdString();
        EXPECT_TRUE(notice->contains(path));
        EXPECT_TRUE(notice->endsWith(QStringLiteral("書籤 Q1 ") + QString::fromUtf8(c.named))) << notice->toStdString();
    }
    // The rooms the papers leave: a column in horizontal text, the page's text across the lines in vertical text.
    EXPECT_DOUBLE_EQ(EquationFit::room(QStringLiteral("A4"), QStringLiteral("2")),
        ColumnFit::columnWidth(QStringLiteral("A4"), QStringLiteral("2")));
    EXPECT_NEAR(EquationFit::room(QStringLiteral("A4"), QStringLiteral("4")), 841.95 - 85, 0.01);
}
