#include "paper/PaperFixture.h"
#include "paper/PaperReader.h"
#include "paper/PrintedWords.h"

#include "platform/word/WordDocument.h"
#include "platform/word/WordRange.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/model/DocModel.h"
#include "support/LibreOffice.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <gtest/gtest.h>

namespace {

/// Chinese questions that break to a new page, column or section, or keep their paragraphs together, as Word and WPS
/// write them, each standing in for the first choice question of the mathematics paper, 20 and more questions before
/// the paper's end.
class QuestionBreaksTest : public StandInPapers
{
protected:
    /// The paper of `layout` with `fixture` (a name in tests/data/docx-corpus) in place of the first choice question.
    QuestionPaperResult paperWith(const QString& fixture, const char* layout)
    {
        standIn(m_chosen, m_standing.front(), QStringLiteral("docx-corpus/") + fixture);
        return buildPaper(layout);
    }
};

const QStringList kBreakFixtures = { QStringLiteral("vertical-page-breaks.docx"),
    QStringLiteral("vertical-page-breaks-wps.docx"), QStringLiteral("vertical-keeps.docx") };

/// The words that open the paragraphs of a fixture, in their order.
QStringList openingWords(const QString& fixture)
{
    QStringList words;
    if (fixture == u"vertical-keeps.docx") {
        for (int n = 1; n <= 40; ++n) {
            if (n % 8 == 1)
                words << QStringLiteral("BRKH%1").arg(n, 2, 10, QLatin1Char('0'));
            words << QStringLiteral("BRK%1").arg(n, 2, 10, QLatin1Char('0'));
            if (n == 30)
                words << QStringLiteral("BRKCOL");
        }
        return words;
    }
    for (int n = 1; n <= 60; ++n)
        words << QStringLiteral("BRK%1").arg(n, 2, 10, QLatin1Char('0'));
    return words;
}

/// The Chinese characters and Latin letters of `text`, counted: what a printed paper must hold at least as often.
QHash<QChar, int> letters(const QString& text)
{
    QHash<QChar, int> counted;
    for (const QChar c : text)
        if ((c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) || (c.unicode() < 0x80 && c.isLetter()))
            ++counted[c];
    return counted;
}

} // namespace

// A question's page and column breaks print in the flow of the paper in every layout: a break at the edge of its
// paragraph goes and one between text becomes a line break, no paragraph starts a page (nor a section), and in the
// vertical paper of two columns no paragraph of the question is kept together or kept with the next (a section there
// is one of the paper's pages). Every paragraph stays, in its order.
TEST_F(QuestionBreaksTest, BreaksPrintInTheFlowOfThePaper)
{
    for (const QString& fixture : kBreakFixtures) {
        for (const char* layout : { "1", "2", "4", "5" }) {
            SCOPED_TRACE(fixture.toStdString() + " layout " + layout);
            const QuestionPaperResult result = paperWith(fixture, layout);
            ASSERT_TRUE(result.complete);
            PaperReader paper(result.PaperFile);
            WordDocument& document = paper.document();
            const DocModel& model = document.model();
            const auto question = model.bookmark(QStringLiteral("Q") + m_standing.front());
            ASSERT_TRUE(question);
            for (int pos = question->start; pos < question->end; ++pos) {
                const Atom& a = model.atom(pos);
                EXPECT_FALSE(a.kind == AtomKind::Break && a.ch != 0x0B) << "a page or column break at " << pos;
                if (!a.isMark())
                    continue;
                // The vertical paper of two columns ends each of its pages in a section, inside a question too:
                // one that goes on under the title as the body does or starts a page as the body's does.
                if (a.mark->sectPr && layout == std::string("5")) {
                    const XmlElement* kind = Props::get(*a.mark->sectPr, u"w:type");
                    const XmlElement* columns = Props::get(*a.mark->sectPr, u"w:cols");
                    const XmlElement* body = Props::get(*model.atom(model.storyEnd()).mark->sectPr, u"w:cols");
                    EXPECT_TRUE(!kind || kind->attribute(u"w:val") == u"continuous") << "a section break at " << pos;
                    EXPECT_TRUE(columns && body && *columns == *body) << "a section of other columns at " << pos;
                } else {
                    EXPECT_FALSE(a.mark->sectPr) << "a section break at " << pos;
                }
                WordParagraphFormat format = document.Range(pos, pos).ParagraphFormat();
                EXPECT_FALSE(format.PageBreakBefore()) << "a paragraph starting a page at " << pos;
                if (layout == std::string("5")) {
                    EXPECT_FALSE(format.KeepWithNext()) << "a paragraph kept with the next at " << pos;
                    EXPECT_FALSE(format.KeepTogether()) << "a paragraph kept together at " << pos;
                }
            }
            const QString text = paper.bookmarkText(QStringLiteral("Q") + m_standing.front());
            qsizetype at = 0;
            for (const QString& word : openingWords(fixture)) {
                const qsizetype found = text.indexOf(word, at);
                ASSERT_GE(found, 0) << word.toStdString() << " in its order";
                at = found + word.size();
            }
            if (fixture == u"vertical-keeps.docx") {
                EXPECT_TRUE(text.contains(QStringLiteral("。\vBRKCOL"))) << "the column break a line break";
            }
        }
    }
}

// LibreOffice prints every word of a question that breaks to a new page or keeps its paragraphs together, and every
// question after it, in the vertical papers of one column and two, and leaves no page blank.
TEST_F(QuestionBreaksTest, LibreOfficePrintsEveryQuestionInTheVerticalLayouts)
{
    const QString folder = m_root.filePath(QStringLiteral("papers"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const char* const layouts[] = { "4", "5" };
    QStringList files;
    std::vector<QHash<QChar, int>> expected;
    for (const QString& fixture : kBreakFixtures) {
        for (const char* layout : layouts) {
            const QuestionPaperResult result = paperWith(fixture, layout);
            ASSERT_TRUE(result.complete);
            files << folder + QStringLiteral("/%1-%2.docx").arg(fixture.chopped(5), QLatin1String(layout));
            ASSERT_TRUE(QFile::copy(result.PaperFile, files.last()));
            PaperReader paper(result.PaperFile);
            QString questions;
            for (const QString& quesNo : m_chosen.order)
                questions += paper.bookmarkText(QStringLiteral("Q") + quesNo);
            expected.push_back(letters(questions));
        }
    }
    ASSERT_GE(m_chosen.order.size() - m_chosen.order.indexOf(m_standing.front()), 21);
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(files, QStringLiteral("pdf"), out, &error)) << error.toStdString();
    for (qsizetype f = 0; f < files.size(); ++f) {
        const QString& fixture = kBreakFixtures[f / 2];
        SCOPED_TRACE(fixture.toStdString() + " layout " + layouts[f % 2]);
        const QList<PrintedWords::Page> pages = PrintedWords::read(LibreOffice::convertedPath(files[f], out));
        ASSERT_FALSE(pages.isEmpty());
        QStringList printed;
        for (qsizetype p = 0; p < pages.size(); ++p) {
            EXPECT_FALSE(pages[p].words.isEmpty()) << "page " << p + 1 << " is blank";
            for (const PrintedWords::Word& w : pages[p].words)
                printed << w.text;
        }
        for (const QString& word : openingWords(fixture))
            EXPECT_TRUE(PrintedWords::printedInPieces(printed, word)) << word.toStdString() << " is printed";
        const QHash<QChar, int> found = letters(printed.join(QString()));
        int missing = 0;
        for (auto it = expected[size_t(f)].cbegin(); it != expected[size_t(f)].cend(); ++it)
            missing += std::max(0, it.value() - found.value(it.key()));
        EXPECT_EQ(missing, 0) << "characters of the paper's questions not printed";
    }
}
