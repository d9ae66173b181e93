// The review page's drawing of questions set beside LibreOffice's print of the paper they are on: the words read in
// the same order.

#include "PreviewRuns.h"
#include "QuestionFixtures.h"

#include "paper/PaperFixture.h"
#include "paper/PrintedWords.h"
#include "support/LibreOffice.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

using namespace QuestionFixtures;

namespace {

/// A word with its box, in points.
struct Placed
{
    QString text;
    QRectF box;
};

/// The letters and digits of `words` in reading order: lines from the top (a word whose middle lies within a quarter
/// of the smaller one's height of a line's first word's middle is on that line: a script, a fraction's numerator and
/// denominator, a limit are lines of their own), each from the left. Brackets, operators and spaces are not read, nor
/// where a line breaks a word.
QString reading(std::vector<Placed> words)
{
    std::stable_sort(words.begin(), words.end(),
        [](const Placed& a, const Placed& b) { return a.box.center().y() < b.box.center().y(); });
    std::vector<std::vector<Placed>> lines;
    for (Placed& word : words) {
        if (!lines.empty()) {
            const QRectF& first = lines.back().front().box;
            if (std::abs(first.center().y() - word.box.center().y())
                < std::min(first.height(), word.box.height()) / 4) {
                lines.back().push_back(std::move(word));
                continue;
            }
        }
        lines.push_back({ std::move(word) });
    }
    QString read;
    for (std::vector<Placed>& line : lines) {
        std::stable_sort(
            line.begin(), line.end(), [](const Placed& a, const Placed& b) { return a.box.left() < b.box.left(); });
        for (const Placed& word : line) {
            for (const QChar c : word.text)
                if (c.isLetterOrNumber())
                    read += c;
        }
    }
    return read;
}

/// The words of the question_preview runs, each run's width shared among its words by their length.
std::vector<Placed> previewWords(const std::vector<PreviewRuns::Drawn>& runs)
{
    std::vector<Placed> words;
    for (const PreviewRuns::Drawn& run : runs) {
        const QStringList parts = run.text.split(QLatin1Char(' '));
        const double perChar = run.width / std::max<qsizetype>(1, run.text.size());
        double x = run.x;
        for (const QString& part : parts) {
            if (!part.isEmpty())
                words.push_back({ part, QRectF(x, run.y, part.size() * perChar, run.height) });
            x += (part.size() + 1) * perChar;
        }
    }
    return words;
}

/// The part of `read` from `from` to `to`, both included; empty when either is missing.
QString between(const QString& read, const QString& from, const QString& to)
{
    const qsizetype start = read.indexOf(from);
    const qsizetype end = start < 0 ? -1 : read.indexOf(to, start);
    return start < 0 || end < 0 ? QString() : read.mid(start, end + to.size() - start);
}

/// A question document of `quesNo`: its question (paragraphs), its answer and its explanation, each a part of its
/// own as the bank's documents hold them.
QString questionDocument(const QString& quesNo, QStringList question, const QString& answer, const QString& explanation)
{
    question.first().replace(
        QStringLiteral("<w:p>"), QStringLiteral("<w:p><w:bookmarkStart w:id=\"0\" w:name=\"Q%1\"/>").arg(quesNo));
    return question.join(QString())
        + QStringLiteral("<w:p><w:bookmarkEnd w:id=\"0\"/><w:bookmarkStart w:id=\"1\" w:name=\"A%1\"/>%2</w:p>"
                         "<w:p><w:bookmarkEnd w:id=\"1\"/><w:bookmarkStart w:id=\"2\" w:name=\"R%1\"/>%3</w:p>"
                         "<w:p><w:bookmarkEnd w:id=\"2\"/></w:p>")
              .arg(quesNo, answer, explanation)
        + sectPr();
}

/// The mathematics paper of the sample installation whose first choice and true/false questions are the preview
/// tests' fixtures: equations, a drawing canvas, footnotes and tables nested 50 deep.
class QuestionPreviewPrintTest : public StandInPapers
{
protected:
    struct Fixture
    {
        QString start; ///< the first word of its question
        QString end; ///< the last word of its explanation
        QString path; ///< its document in the question folder
        /// What the preview draws between these two and the paper does not print, left out of the comparison.
        QString lostAfter;
        QString lostBefore;
    };

    void SetUp() override
    {
        StandInPapers::SetUp();
        ASSERT_GE(m_standing.size(), 4);
        const auto put = [&](int index, const QString& start, const QString& end, const DocxFixture& doc) {
            const QString path = documentOf(m_chosen, m_standing[index]);
            ASSERT_FALSE(path.isEmpty());
            QFile::remove(path);
            doc.write(path);
            m_fixtures.push_back({ start, end, path, {}, {} });
        };
        const QString answer = textRun("《答案》(1)");
        const auto explanation = [](const char* end) {
            return QStringLiteral("<w:r><w:t xml:space=\"preserve\">《解析》見上 %1</w:t></w:r>")
                .arg(QLatin1String(end));
        };

        DocxFixture equations;
        equations.body = questionDocument(m_standing[0],
            { paragraph(textRun("OMMLSTART 計算下列各式：")),
                paragraph(textRun("(1) ") + equation(sup(r("x"), r("2")) + r("+") + sub(r("y"), r("i")))),
                paragraph(textRun("(2) ") + equation(fraction(r("1"), r("2")) + r("+") + fraction(r("a"), r("b")))),
                paragraph(textRun("(3) ") + equation(delimiter({ r("p+q") }) + r("×") + r("3"))),
                paragraph(textRun("(4) ")
                    + equation(nary("<m:chr m:val=\"∑\"/><m:limLoc m:val=\"undOvr\"/>", r("k=1"), r("n"), r("k")))),
                paragraph(
                    textRun("(5) ") + equation(structure("rad", {}, element("deg", r("3")) + element("e", r("27"))))),
                paragraph(textRun("(6) ")
                    + equation(structure("func", {}, element("fName", r("sin", true)) + element("e", r("θ"))))),
                paragraph(
                    QStringLiteral("<m:oMathPara>%1</m:oMathPara>").arg(equation(r("E=m") + sup(r("c"), r("2"))))),
                paragraph(textRun("(7) ")
                    + equation(structure("eqArr", {}, element("e", r("u+v=5")) + element("e", r("u−v=1"))))) },
            answer, explanation("OMMLEND"));
        put(0, QStringLiteral("OMMLSTART"), QStringLiteral("OMMLEND"), equations);

        DocxFixture canvas;
        canvas.body = questionDocument(m_standing[1],
            { paragraph(textRun("CANVASSTART 看圖回答：哪一格在左邊？")), paragraph(canvasRun("LEFTBOX", "RIGHTBOX")),
                paragraph(textRun("(1)甲　(2)乙")) },
            answer, explanation("CANVASEND"));
        put(1, QStringLiteral("CANVASSTART"), QStringLiteral("CANVASEND"), canvas);

        DocxFixture notes;
        notes.styles = footnoteStyles();
        notes.footnotes = footnoteSeparators() + footnote(1, textRun("NOTEONE 海拔三千九百五十二公尺"))
            + footnote(2, textRun("NOTETWO 又名新高山")) + footnote(3, textRun("NOTETHREE 參考課本"));
        notes.body = questionDocument(m_standing[2],
            { paragraph(textRun("NOTESTART 臺灣最高的山") + footnoteReference(1) + textRun("是哪一座？")),
                paragraph(textRun("它位在哪裡") + footnoteReference(2) + textRun("？")) },
            textRun("《答案》玉山") + footnoteReference(3), explanation("NOTEEND"));
        put(2, QStringLiteral("NOTESTART"), QStringLiteral("NOTEEND"), notes);

        DocxFixture nest;
        nest.body = questionDocument(m_standing[3],
            { paragraph(textRun("NESTSTART 表格中的字")), nestedTables(50, 60), paragraph(textRun("(1)對　(2)錯")) },
            answer, explanation("NESTEND"));
        put(3, QStringLiteral("NESTSTART"), QStringLiteral("NESTEND"), nest);
        // The paper prints none of the text of tables nested so deep (LibreOffice lays out no line of their row), which
        // the preview draws whole.
        m_fixtures.back().lostAfter = u8("表格中的字");
        m_fixtures.back().lostBefore = u8("1對2錯");
    }

    std::vector<Fixture> m_fixtures;
};

} // namespace

// The teacher's paper of layout 1 (question, answer and explanation) printed by LibreOffice in one conversion, each
// fixture's words read from its first word to its last, set beside what question_preview --layout 1 draws of its
// document: the same letters and digits in the same order. The one-column paper prints the footnotes at its pages'
// foot, the preview below the question: they are read apart, in the order they are referred to.
TEST_F(QuestionPreviewPrintTest, LibreOfficePrintsTheWordsTheReviewPageDraws)
{
    QuestionPaperRequest request
        = this->request(m_chosen, QStringLiteral("MA"), QStringLiteral("2"), QStringLiteral("1"));
    request.range.QuesDocPath = mathDocuments();
    const QuestionPaperResult result = build(request);
    ASSERT_TRUE(result.written);
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert({ result.PaperFile }, QStringLiteral("pdf"), out, &error)) << error.toStdString();
    QString printed;
    for (const PrintedWords::Page& page : PrintedWords::read(LibreOffice::convertedPath(result.PaperFile, out))) {
        std::vector<Placed> words;
        for (const PrintedWords::Word& w : page.words)
            words.push_back({ w.text, QRectF(QPointF(w.left, w.top), QPointF(w.right, w.bottom)) });
        printed += reading(std::move(words));
    }
    ASSERT_FALSE(printed.isEmpty());

    for (const Fixture& fixture : m_fixtures) {
        SCOPED_TRACE(fixture.start.toStdString());
        const std::optional<std::vector<PreviewRuns::Drawn>> runs
            = PreviewRuns::draw(fixture.path, { QStringLiteral("--layout"), QStringLiteral("1") });
        ASSERT_TRUE(runs);
        const QString drawn = reading(previewWords(*runs));
        QString question = between(drawn, fixture.start, fixture.end);
        ASSERT_FALSE(question.isEmpty()) << drawn.toStdString();
        if (!fixture.lostAfter.isEmpty()) {
            const qsizetype from = question.indexOf(fixture.lostAfter) + fixture.lostAfter.size();
            const qsizetype to = question.indexOf(fixture.lostBefore, from);
            ASSERT_TRUE(from >= fixture.lostAfter.size() && to >= from) << question.toStdString();
            question.remove(from, to - from);
        }
        EXPECT_EQ(between(printed, fixture.start, fixture.end), question);
        // The footnotes the preview draws below the question print at the foot of its page, in the same order.
        if (fixture.start != u"NOTESTART")
            continue;
        qsizetype drawnAt = drawn.indexOf(fixture.end);
        qsizetype printedAt = printed.indexOf(fixture.start);
        for (const char* note : { "NOTEONE海拔三千九百五十二公尺", "NOTETWO又名新高山", "NOTETHREE參考課本" }) {
            const qsizetype inDrawing = drawn.indexOf(u8(note), drawnAt);
            const qsizetype inPrint = printed.indexOf(u8(note), printedAt);
            EXPECT_GT(inDrawing, drawnAt) << note;
            EXPECT_GT(inPrint, printedAt) << note;
            drawnAt = std::max(drawnAt, inDrawing);
            printedAt = std::max(printedAt, inPrint);
        }
    }
}
