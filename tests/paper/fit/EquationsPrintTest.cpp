#include "paper/PaperReader.h"
#include "paper/PrintedWords.h"
#include "paper/answers/AnswerFixture.h"

#include "paper/answers/BriefAnswerPaper.h"
#include "paper/answers/DetailedAnswerPaper.h"
#include "paper/fit/ColumnFit.h"
#include "paper/fit/EquationWriting.h"
#include "platform/opc/OpcPackage.h"
#include "platform/word/math/MathWidth.h"
#include "platform/word/model/DocModel.h"
#include "support/LibreOffice.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>

#include <gtest/gtest.h>

#include <string_view>

namespace {

using EquationWriting::brackets;
using EquationWriting::display;
using EquationWriting::fraction;
using EquationWriting::root;
using EquationWriting::run;
using EquationWriting::script;

QString half() { return fraction(run(QStringLiteral("1")), run(QStringLiteral("2"))); }

QString squared(const QString& base) { return script("sSup", base, run(QStringLiteral("2"))); }

QString sub(const QString& base, const QString& index) { return script("sSub", run(base), run(index)); }

QString text(const QString& t) { return QStringLiteral("<w:r><w:t xml:space=\"preserve\">%1</w:t></w:r>").arg(t); }

/// The body of a physics question, its answer and its explanation, as one written in Word for an A4 page of Word's
/// margins (some 415 points of text) holds them: display equations as wide as that page, and one as wide as a B4
/// page's text; an equation at a line's end; equations numbered by a right tab stop and by Word's own numbering; an
/// equation as WPS writes one.
QString physicsBody(const QString& quesNo)
{
    const QString work = sub(QStringLiteral("W"), QStringLiteral("合")) + run(QStringLiteral("=Δ"))
        + sub(QStringLiteral("E"), QStringLiteral("k")) + run(QStringLiteral("=")) + half() + run(QStringLiteral("m"))
        + squared(sub(QStringLiteral("v"), QStringLiteral("t"))) + run(QStringLiteral("−")) + half()
        + run(QStringLiteral("m")) + squared(sub(QStringLiteral("v"), QStringLiteral("0"))) + run(QStringLiteral("="))
        + half() + run(QStringLiteral("×2×")) + squared(run(QStringLiteral("10"))) + run(QStringLiteral("−")) + half()
        + run(QStringLiteral("×2×")) + squared(run(QStringLiteral("4"))) + run(QStringLiteral("=100−16=84"))
        + brackets(run(QStringLiteral("J"), true));
    const QString speed = run(QStringLiteral("v="))
        + root(squared(sub(QStringLiteral("v"), QStringLiteral("0"))) + run(QStringLiteral("+2gh")))
        + run(QStringLiteral("=")) + root(squared(run(QStringLiteral("4"))) + run(QStringLiteral("+2×10×20")))
        + run(QStringLiteral("=")) + root(run(QStringLiteral("16+400"))) + run(QStringLiteral("="))
        + root(run(QStringLiteral("416"))) + run(QStringLiteral("≈20.4")) + run(QStringLiteral("m/s"), true);
    const QString force = run(QStringLiteral("F−μmg=ma⇒a="))
        + fraction(run(QStringLiteral("F−μmg")), run(QStringLiteral("m"))) + run(QStringLiteral("="))
        + fraction(run(QStringLiteral("20−0.2×2×10")), run(QStringLiteral("2"))) + run(QStringLiteral("=8"))
        + run(QStringLiteral("m/"), true) + squared(run(QStringLiteral("s"), true));
    const QString numbered
        = QStringLiteral("<m:eqArr><m:eqArrPr><m:maxDist m:val=\"1\"/></m:eqArrPr><m:e>%1</m:e></m:eqArr>")
              .arg(run(QStringLiteral("x=")) + sub(QStringLiteral("v"), QStringLiteral("0")) + run(QStringLiteral("t+"))
                  + half() + run(QStringLiteral("a")) + squared(run(QStringLiteral("t"))) + run(QStringLiteral("=2×3+"))
                  + half() + run(QStringLiteral("×8×")) + squared(run(QStringLiteral("3")))
                  + run(QStringLiteral("=6+36=42")) + brackets(run(QStringLiteral("m"), true))
                  + run(QStringLiteral("#")) + brackets(run(QStringLiteral("2"))));
    // WPS writes an equation's text in one run, its size and hint beside Word's properties.
    const QString wps = QStringLiteral(
        "<m:oMath><m:r><m:rPr><m:sty m:val=\"p\"/></m:rPr><w:rPr><w:rFonts w:hint=\"default\" w:ascii=\"Cambria Math\" "
        "w:hAnsi=\"Cambria Math\"/><w:sz w:val=\"21\"/><w:szCs w:val=\"21\"/><w:lang w:val=\"en-US\" "
        "w:eastAsia=\"zh-CN\"/></w:rPr><m:t>Pm=F·vm=f·vm=μmg·vm=0.2×2×10×20=80W</m:t></m:r></m:oMath>");
    const QString energy = run(QStringLiteral("Ek=")) + half() + run(QStringLiteral("m"))
        + squared(run(QStringLiteral("v"))) + run(QStringLiteral("=")) + half() + run(QStringLiteral("×2×"))
        + squared(brackets(root(run(QStringLiteral("416"))))) + run(QStringLiteral("=416"))
        + brackets(run(QStringLiteral("J"), true)) + run(QStringLiteral("，Ep=mgh=2×10×20=400"))
        + brackets(run(QStringLiteral("J"), true)) + run(QStringLiteral("，E=Ek+Ep−Wf=416+400−32=784"))
        + brackets(run(QStringLiteral("J"), true));
    const QString answer = run(QStringLiteral("Ek=")) + half() + run(QStringLiteral("m"))
        + squared(sub(QStringLiteral("v"), QStringLiteral("0"))) + run(QStringLiteral("+mgh=")) + half()
        + run(QStringLiteral("×2×")) + squared(run(QStringLiteral("4"))) + run(QStringLiteral("+2×10×20=16+400=416"))
        + brackets(run(QStringLiteral("J"), true));
    const QString tabs = QStringLiteral("<w:pPr><w:tabs><w:tab w:val=\"center\" w:pos=\"4153\"/><w:tab w:val=\"right\" "
                                        "w:pos=\"8306\"/></w:tabs></w:pPr>");
    return QStringLiteral("<w:p><w:bookmarkStart w:id=\"0\" w:name=\"Q%1\"/>").arg(quesNo)
        + text(QStringLiteral(
            "EQSTEM 質量 2 kg 的物體自 20 m 高處以 4 m/s 拋出，由動能定理，合外力所做的功等於動能的變化量，即"))
        + QStringLiteral("</w:p>") + display(work) + QStringLiteral("<w:p>")
        + text(QStringLiteral("所以物體落地時的速度大小為")) + QStringLiteral("<m:oMath>%1</m:oMath></w:p>").arg(speed)
        + QStringLiteral("<w:p>%1<w:r><w:tab/></w:r><m:oMath>%2</m:oMath><w:r><w:tab/><w:t>(1)</w:t></w:r></w:p>")
              .arg(tabs, force)
        + display(numbered) + QStringLiteral("<w:p>") + text(QStringLiteral("汽車以額定功率行駛時：")) + wps
        + QStringLiteral("</w:p>") + display(energy)
        + QStringLiteral("<w:p><w:bookmarkEnd w:id=\"0\"/><w:bookmarkStart w:id=\"1\" w:name=\"A%1\"/>").arg(quesNo)
        + text(QStringLiteral("《答案》EQANSWER")) + QStringLiteral("</w:p>") + display(answer)
        + QStringLiteral("<w:p><w:bookmarkEnd w:id=\"1\"/><w:bookmarkStart w:id=\"2\" w:name=\"R%1\"/>").arg(quesNo)
        + text(QStringLiteral("《解析》EQANALYSIS 由機械能守恆")) + QStringLiteral("</w:p>") + display(work)
        + QStringLiteral("<w:p><w:bookmarkEnd w:id=\"2\"/></w:p>");
}

/// The Latin letters of `text` with their counts: the equations' variables, which no other question prints many of.
QHash<QChar, int> letters(const QString& text)
{
    QHash<QChar, int> counts;
    for (const QChar c : text)
        if (c.isLetter() && c.unicode() < 0x80)
            ++counts[c];
    return counts;
}

/// Whether the box of `w` holds ink on `image`, a page drawn at 72 dots an inch: a word that LibreOffice clips at
/// its column's rule or the page's edge is read by pdftotext, though it shows nothing.
bool inked(const QImage& image, const PrintedWords::Word& w)
{
    for (int y = std::max(0, int(w.top)); y < std::min(image.height(), int(std::ceil(w.bottom))); ++y)
        for (int x = std::max(0, int(w.left)); x < std::min(image.width(), int(std::ceil(w.right))); ++x)
            if (qGray(image.pixel(x, y)) < 250)
                return true;
    return false;
}

/// The mathematics papers of the sample installation whose first choice question stands for a physics question
/// written with equations, with its answer and explanation.
class EquationsPrintTest : public AnswerFixture
{
protected:
    void SetUp() override
    {
        AnswerFixture::SetUp();
        copyMathDocuments();
        m_chosen = selection(QStringLiteral("MA"), 5, QStringLiteral("2"));
        const QStringList standing = choiceAndTrueFalse(m_chosen);
        ASSERT_FALSE(standing.isEmpty());
        m_physics = standing.front();
        const QString path = PaperFixture::documentOf(m_chosen, m_physics);
        auto package = OpcPackage::open(path);
        ASSERT_TRUE(package);
        QString xml = QString::fromUtf8(package->part(package->mainPartName()));
        const qsizetype body = xml.indexOf(QStringLiteral("<w:body>")) + 8;
        const qsizetype end = xml.lastIndexOf(QStringLiteral("<w:sectPr"));
        ASSERT_GT(end, body);
        xml.replace(body, end - body, physicsBody(m_physics));
        package->setPart(package->mainPartName(), xml.toUtf8());
        ASSERT_TRUE(package->save(path));
    }

    Selection m_chosen;
    QString m_physics;
};

} // namespace

// A physics question's equations print whole in every layout and on the answer papers: display equations as wide as
// the page they were written for (and one as wide as a B4 page's text), an equation at a line's end, equations
// numbered by a tab stop and by Word's numbering, one as WPS writes it. LibreOffice prints each as one object it
// never breaks and cuts off what passes its column: the papers break each too wide into lines that fit. No word
// passes its column's rule or the page's edge, each shows its ink, none prints over another, and every letter the
// one-column paper prints, every other paper prints.
TEST_F(EquationsPrintTest, LibreOfficePrintsEveryEquationWholeInEveryLayout)
{
    const QString folder = m_root.filePath(QStringLiteral("papers"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList files;
    QStringList layouts;
    for (const char* layout : { "1", "2", "4", "5" }) {
        QuestionPaperRequest r
            = request(m_chosen, QStringLiteral("MA"), QStringLiteral("1"), QString::fromLatin1(layout));
        r.range.QuesDocPath = mathDocuments();
        const QuestionPaperResult result = build(r);
        ASSERT_TRUE(result.complete) << layout;
        files << folder + QStringLiteral("/layout%1.docx").arg(QString::fromLatin1(layout));
        layouts << QString::fromLatin1(layout);
        ASSERT_TRUE(QFile::copy(result.PaperFile, files.back()));
        if (std::string_view(layout) != "2")
            continue;
        // In two columns, each equation of the question is as narrow as its column, as LibreOffice sets it.
        PaperReader paper(result.PaperFile);
        const DocModel& model = paper.document().model();
        const auto question = model.bookmark(QStringLiteral("Q") + m_physics);
        ASSERT_TRUE(question);
        const double column = ColumnFit::columnWidth(QStringLiteral("A4"), QStringLiteral("2"));
        int equations = 0;
        for (int p = question->start; p < question->end; ++p)
            if (model.atom(p).kind == AtomKind::ParagraphObject && model.atom(p).xml
                && model.atom(p).xml->name.startsWith(u"m:oMath")) {
                ++equations;
                EXPECT_LE(MathWidth::of(*model.atom(p).xml), column) << model.atom(p).xml->innerText().toStdString();
            }
        // The equations at a line's end, beside their number and written by WPS are broken into equations of their
        // lines.
        EXPECT_GT(equations, 7);
    }
    for (const char* layout : { "1", "2" }) {
        AnswerPaperRequest r = answerRequest(m_chosen, QStringLiteral("MA"), QString::fromLatin1(layout));
        r.range.QuesDocPath = mathDocuments();
        for (const bool detailed : { false, true }) {
            const AnswerPaperResult result
                = detailed ? buildAnswers<DetailedAnswerPaper>(r) : buildAnswers<BriefAnswerPaper>(r);
            ASSERT_TRUE(result.complete) << layout;
            files << folder
                    + QStringLiteral("/%1%2.docx")
                          .arg(detailed ? QStringLiteral("detailed") : QStringLiteral("brief"),
                              QString::fromLatin1(layout));
            layouts << QString::fromLatin1(layout);
            ASSERT_TRUE(QFile::copy(result.PaperFile, files.back()));
        }
    }
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(files, QStringLiteral("pdf"), out, &error)) << error.toStdString();

    QHash<QChar, int> firstLetters;
    for (qsizetype f = 0; f < files.size(); ++f) {
        SCOPED_TRACE(QFileInfo(files[f]).fileName().toStdString());
        const QString pdf = LibreOffice::convertedPath(files[f], out);
        const QList<PrintedWords::Page> pages = PrintedWords::read(pdf);
        ASSERT_FALSE(pages.isEmpty());
        const bool vertical = layouts[f] == u"4" || layouts[f] == u"5";
        const double column = ColumnFit::columnWidth(QStringLiteral("A4"), layouts[f]);
        QString printed;
        for (qsizetype p = 0; p < pages.size(); ++p) {
            const PrintedWords::Page& page = pages[p];
            // A root's sign is stretched to its content: its box reaches into the next root's of the line below.
            const auto roots = [](const PrintedWords::Word& a, const PrintedWords::Word& b) {
                return a.text == u"√" && b.text == u"√";
            };
            for (const QString& misprint : PrintedWords::misprints(page, roots))
                ADD_FAILURE() << "page " << p + 1 << ": " << misprint.toStdString();
            const QImage image = PrintedWords::pagePixels(pdf, int(p) + 1, out, 72);
            ASSERT_FALSE(image.isNull());
            // The title stands above the columns, across the page.
            double body = 0;
            for (const PrintedWords::Word& w : page.words)
                if (p == 0 && body == 0 && w.text.startsWith(QStringLiteral("一、")))
                    body = w.top;
            for (const PrintedWords::Word& w : page.words) {
                printed += w.text;
                if (w.right > w.left && w.bottom > w.top) {
                    EXPECT_TRUE(inked(image, w)) << "page " << p + 1 << ": " << w.text.toStdString() << " shows no ink";
                }
                if (vertical || (p == 0 && w.top < body - 1))
                    continue;
                // Short of its column's end, at the rule in a paper of two (a question's number may stand out of its
                // column's start).
                const double end = w.left < page.width / 2 ? 42.5 + column : page.width - 42.5;
                EXPECT_LE(w.right, end + 1) << "page " << p + 1 << ": " << w.text.toStdString() << " from " << w.left;
            }
        }
        // Every letter the one-column paper prints of the equations, this paper prints.
        const QHash<QChar, int> counts = letters(printed);
        if (f == 0) {
            firstLetters = counts;
            EXPECT_GE(counts.value(u'v'), 8) << "the equations' letters";
            continue;
        }
        if (f >= 4)
            continue;
        for (auto it = firstLetters.cbegin(); it != firstLetters.cend(); ++it)
            EXPECT_GE(counts.value(it.key()), it.value()) << "the letter " << QString(it.key()).toStdString();
    }
}
