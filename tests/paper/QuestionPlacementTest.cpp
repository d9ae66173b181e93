#include "PaperFixture.h"
#include "PaperReader.h"
#include "PrintedWords.h"

#include "common/TextHelpers.h"
#include "paper/PaperPreamble.h"
#include "platform/opc/OpcPackage.h"
#include "platform/word/DocModel.h"
#include "platform/word/WordFormat.h"
#include "support/LibreOffice.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

/// A question document of the corpus standing in for a mathematics question, and the words it prints: the word its
/// stem begins with and the word its floating object or frame holds.
struct StandIn
{
    const char* fixture;
    const char* stem;
    const char* floating; ///< null: the stem is the whole check
};

const StandIn kStandIns[] = {
    { "placement-box-margin.docx", "STEMMARGIN", "FLOATMARGIN" },
    { "placement-box-page.docx", "STEMPAGE", "FLOATPAGE" },
    { "placement-vml-page.docx", "STEMVML", "FLOATVML" },
    { "placement-frame-page.docx", "STEMFRAME", "FRAMEPAGE" },
    { "layout-frame.docx", "提示：先算個位。", nullptr },
};

/// Papers of the sample installation whose mathematics questions are stood in for by the corpus' question documents
/// with floating objects and frames, the choice and true/false questions in a row.
class QuestionPlacementTest : public PaperFixture
{
protected:
    void SetUp() override
    {
        PaperFixture::SetUp();
        copyMathDocuments();
        m_chosen = selection(QStringLiteral("MA"), 3, QStringLiteral("2"));
        for (const QString& line : m_chosen.memo) {
            const QString type = GetCsvField(line, 1);
            if (type == u"38" || type == u"37")
                m_standing << GetCsvField(line, 2);
        }
        ASSERT_GE(m_standing.size(), qsizetype(std::size(kStandIns)));
        for (size_t i = 0; i < std::size(kStandIns); ++i)
            standIn(m_chosen, m_standing[qsizetype(i)], QStringLiteral("docx-corpus/") + QString::fromLatin1(kStandIns[i].fixture));
    }

    QuestionPaperResult buildPaper(const char* kind, const char* layout)
    {
        QuestionPaperRequest r = request(m_chosen, QStringLiteral("MA"), QString::fromLatin1(kind),
            QString::fromLatin1(layout));
        r.range.QuesDocPath = mathDocuments();
        return build(r);
    }

    Selection m_chosen;
    QStringList m_standing; ///< the choice and true/false questions, in paper order
};

/// True when the run content stands apart from the text: a DrawingML anchor, or a VML shape placed absolutely.
bool floats(const XmlElement& object)
{
    bool found = false;
    object.forEach([&](const XmlElement& e) {
        found = found || e.name == u"wp:anchor"
            || (e.name.startsWith(u"v:") && e.attribute(u"style").contains(QStringLiteral("position:absolute")));
    });
    return found;
}

} // namespace

// On every paper that prints the question, with and without answers, in one column and two: a frame other than a
// drop cap is a paragraph of its question, a floating text box stands in line in its paragraph, and the question's
// number stands at its first paragraph, the frame's text included.
TEST_F(QuestionPlacementTest, FloatingObjectsAndFramesStandInTheirQuestion)
{
    for (const char* kind : { "1", "2" }) {
        for (const char* layout : { "1", "2" }) {
            SCOPED_TRACE(std::string("kind ") + kind + " layout " + layout);
            const QuestionPaperResult result = buildPaper(kind, layout);
            ASSERT_TRUE(result.complete);
            PaperReader paper(result.PaperFile);
            const DocModel& model = paper.document().model();
            for (size_t i = 0; i < std::size(kStandIns); ++i) {
                const QString no = m_standing[qsizetype(i)];
                SCOPED_TRACE(kStandIns[i].fixture);
                const auto question = model.bookmark(QStringLiteral("Q") + no);
                ASSERT_TRUE(question);
                for (int pos = question->start; pos < question->end; ++pos) {
                    const Atom& a = model.atom(pos);
                    if (a.kind == AtomKind::Object) {
                        EXPECT_FALSE(floats(*a.xml)) << a.xml->name.toStdString();
                    }
                }
                for (int mark : model.paragraphMarks(question->start, question->end))
                    EXPECT_FALSE(Props::get(model.atom(mark).mark->pPr, u"w:framePr"));
                const int first = paper.paragraphOf(QStringLiteral("Q") + no);
                ASSERT_GE(first, 0);
                const PaperReader::Paragraph& numbered = paper.paragraphs()[size_t(first)];
                EXPECT_FALSE(numbered.number.isEmpty());
                EXPECT_TRUE(numbered.text.contains(QString::fromUtf8(kStandIns[i].stem))) << numbered.text.toStdString();
            }
        }
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

// LibreOffice prints the students' paper of two columns with each floating text and frame in its own question: in
// its question's column, after its number's line and before the next question's, over no other word and inside the
// page; a question that opens with a frame prints its text at its number's line and the next paragraph at the
// column's width.
TEST_F(QuestionPlacementTest, LibreOfficePrintsFloatingTextInItsQuestionsPlace)
{
    const QuestionPaperResult result = buildPaper("1", "2");
    ASSERT_TRUE(result.complete);
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert({ result.PaperFile }, QStringLiteral("pdf"), out, &error)) << error.toStdString();
    const QList<PrintedWords::Page> pages = PrintedWords::read(LibreOffice::convertedPath(result.PaperFile, out));
    ASSERT_FALSE(pages.isEmpty());
    // No word prints over another or off the page, the floating texts among them.
    for (const PrintedWords::Page& page : pages) {
        for (const auto& [a, b] : PrintedWords::overlapping(page))
            ADD_FAILURE() << a.text.toStdString() << " over " << b.text.toStdString() << " at " << a.left << ","
                          << a.top;
        for (const PrintedWords::Word& w : PrintedWords::offPage(page))
            ADD_FAILURE() << w.text.toStdString() << " off the page at " << w.left << "," << w.top;
    }

    struct Word : PrintedWords::Word
    {
        qsizetype page = 0;
    };
    std::vector<Word> words;
    for (qsizetype page = 0; page < pages.size(); ++page)
        for (const PrintedWords::Word& w : pages[page].words)
            words.push_back({ w, page });
    const double pageWidth = pages.first().width;
    ASSERT_FALSE(words.empty());
    const auto find = [&](const QString& text) {
        return std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text.startsWith(text); });
    };
    const auto column = [&](const Word& w) { return (w.left + w.right) / 2 < pageWidth / 2 ? 0 : 1; };
    // Where a word stands in reading order: its page, its column, its line.
    const auto place = [&](const Word& w) { return std::tuple { w.page, column(w), w.top }; };

    for (size_t i = 0; i < std::size(kStandIns); ++i) {
        const StandIn& s = kStandIns[i];
        SCOPED_TRACE(s.fixture);
        const auto stem = find(QString::fromUtf8(s.stem));
        ASSERT_NE(stem, words.end());
        const auto number = std::find_if(std::make_reverse_iterator(stem), words.rend(), [&](const Word& w) {
            return w.text.endsWith(QLatin1Char('.')) && w.page == stem->page && std::abs(w.top - stem->top) < 3;
        });
        ASSERT_NE(number, words.rend()) << "the stem stands on its number's line";
        EXPECT_LT(number->right, stem->left + 1);
        if (!s.floating)
            continue;
        const auto floating = find(QString::fromUtf8(s.floating));
        ASSERT_NE(floating, words.end());
        EXPECT_GT(place(*floating), place(*stem));
        if (i + 1 < std::size(kStandIns)) {
            const auto next = find(QString::fromUtf8(kStandIns[i + 1].stem));
            ASSERT_NE(next, words.end());
            EXPECT_LT(place(*floating), place(*next));
        }
        const double left = column(*floating) == 0 ? 0 : pageWidth / 2;
        EXPECT_GE(floating->left, left);
        EXPECT_LE(floating->right, left + pageWidth / 2);
    }
    // The stem after a frame that opens its question is at the column's width, not a strip beside the frame.
    const auto hint = find(QStringLiteral("提示：先算個位。"));
    ASSERT_NE(hint, words.end());
    const auto stem = std::find_if(hint, words.end(), [](const Word& w) { return w.text == u"QUESTION"; });
    ASSERT_NE(stem, words.end());
    const auto sum = std::find_if(stem, words.end(), [](const Word& w) { return w.text.contains(QStringLiteral("33")); });
    ASSERT_NE(sum, words.end());
    EXPECT_LT(std::abs(sum->top - stem->top), 3) << "the stem's words stand on one line";
}
