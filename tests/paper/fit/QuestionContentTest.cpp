#include "paper/PaperFixture.h"
#include "paper/PaperReader.h"
#include "paper/PrintedWords.h"

#include "paper/fit/ColumnFit.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/WordMeasures.h"
#include "support/LibreOffice.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

/// A corpus question that stands in for one of the paper's, with the words of it that the paper prints (its stem's
/// own word first) and those it must not.
struct StandIn
{
    const char* file;
    QStringList printed;
    QStringList notPrinted = {};
};

/// Questions whose content belongs to their own document: a table of contents, an index, drop caps ending the
/// question and 500 in a row, stray entries of their packages, alternate content, and text in the Symbol font, in
/// paper order.
const std::vector<StandIn>& standIns()
{
    static const std::vector<StandIn> kStandIns = {
        { "field-toc.docx",
            { "FTOCSTEM", "FTOCHEAD", "FTOCONE", "FTOCTWO", "FTOCTHREE", "FTOCLEFT", "FTOCTABBED", "(1)FTOCCHOICE" } },
        { "field-index.docx", { "FIDXSTEM", "FIDXA", "FIDXAPPLE", "FIDXB", "FIDXBANANA", "(1)FIDXCHOICE" } },
        { "dropcap-last.docx", { "DCAPLASTSTEM" } },
        { "dropcap-many.docx", { "DCAPMANYSTEM", "DCAPMANYEND" } },
        { "part-unreached-trash.docx", { "PKGTRASH" } },
        { "part-unreached-owner-file.docx", { "PKGOWNER" } },
        { "alternate-block-wps-box-box-fallbackfirst.docx", { "ALTSTEM", "ALTCHOICEBOX", "ALTAFTER" },
            { "ALTFALLBACKBOX" } },
        { "symbol-font-text.docx", { "SYMSTEM", QStringLiteral("SYMAαβπSYMB") } },
    };
    return kStandIns;
}

/// Papers of the sample installation in every layout whose mathematics choice and true/false questions are stood in
/// for by those questions.
class QuestionContentTest : public StandInPapers
{
protected:
    void SetUp() override
    {
        StandInPapers::SetUp();
        QStringList files;
        for (const auto& entry : standIns())
            files << QString::fromLatin1(entry.file);
        ASSERT_NO_FATAL_FAILURE(standInCorpus(files));
    }
};

/// How often each letter and ideograph stands in `text`: what a printed paper must show at least as often.
QHash<QChar, int> characters(const QString& text)
{
    QHash<QChar, int> counts;
    for (QChar c : text)
        if (c.isLetter())
            ++counts[c];
    return counts;
}

} // namespace

// In the vertical layouts every drop cap of a question is set in line in its own question, the last paragraph's and
// 500 in a row alike: no paragraph of the paper keeps a drop cap's frame, and the section headings keep their own
// size.
TEST_F(QuestionContentTest, DropCapsAreSetInLineInTheirOwnQuestion)
{
    for (const char* layout : { "4", "5" }) {
        SCOPED_TRACE(std::string("layout ") + layout);
        const QuestionPaperResult result = buildPaper(layout);
        ASSERT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        const DocModel& model = paper.document().model();
        for (int mark : model.paragraphMarks(0, model.size()))
            EXPECT_FALSE(Props::get(model.atom(mark).mark->pPr, u"w:framePr")) << "paragraph ending at " << mark;
        // The last paragraph's drop cap stays a paragraph of its own question: nothing after it joins it.
        EXPECT_TRUE(std::any_of(paper.paragraphs().begin(), paper.paragraphs().end(),
            [](const PaperReader::Paragraph& p) { return p.text == u"Z"; }));
        const QString many = QStringLiteral("Q") + m_standing[3];
        ASSERT_TRUE(model.bookmark(many));
        const QString manyText = model.text(model.bookmark(many)->start, model.bookmark(many)->end, false).text;
        EXPECT_EQ(manyText.count(u'M'), 500 + 3) << "the drop caps and the M of the stem's and the end's words";
        EXPECT_TRUE(manyText.contains(QStringLiteral("M DCAPMANYEND"))) << manyText.right(60).toStdString();
        // The caps stand at the size of the words they open, none left raised to the height of three lines. Their
        // paragraph, longer than a two-column paper takes whole, is split into pieces there.
        const std::vector<int> marks = model.paragraphMarks(model.bookmark(many)->start, model.bookmark(many)->end);
        ASSERT_EQ(marks.size(), layout == std::string("5") ? 3u : 2u);
        QSet<QString> sizes;
        for (int pos = marks[0] + 1; pos < marks.back(); ++pos) {
            const Atom& atom = model.atom(pos);
            if (atom.kind == AtomKind::Char && QChar(atom.ch).isLetter()) {
                const XmlElement* size = Props::get(*atom.rp, u"w:sz");
                sizes.insert(size ? size->attribute(u"w:val") : QString());
            }
        }
        EXPECT_EQ(sizes.size(), 1) << QStringList(sizes.begin(), sizes.end()).join(u' ').toStdString();
    }
}

// A drop cap ending a question opens no paragraph of it: in every layout it stays the question's own last
// paragraph, on the line at the size of the text before it, and opens neither the next question's text nor the
// answer's line.
TEST_F(QuestionContentTest, ADropCapEndingAQuestionStaysInItsQuestion)
{
    for (const char* layout : { "1", "2", "4", "5" }) {
        SCOPED_TRACE(std::string("layout ") + layout);
        const QuestionPaperResult result = buildPaper(layout);
        ASSERT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        const DocModel& model = paper.document().model();
        const auto question = model.bookmark(QStringLiteral("Q") + m_standing[2]);
        ASSERT_TRUE(question);
        const std::vector<int> marks = model.paragraphMarks(question->start, question->end);
        ASSERT_FALSE(marks.empty());
        const int last = marks.back();
        EXPECT_EQ(model.text(model.paragraphStart(last), last, false).text, QStringLiteral("Z"));
        EXPECT_FALSE(Props::get(model.atom(last).mark->pPr, u"w:framePr"));
        const Atom& cap = model.atom(last - 1);
        ASSERT_EQ(cap.kind, AtomKind::Char);
        const XmlElement* size = Props::get(*cap.rp, u"w:sz");
        const XmlElement* before = Props::get(*model.atom(model.paragraphStart(last) - 2).rp, u"w:sz");
        EXPECT_EQ(size ? size->attribute(u"w:val") : QString(), before ? before->attribute(u"w:val") : QString());
        const XmlElement* raised = Props::get(*cap.rp, u"w:position");
        EXPECT_EQ(raised ? raised->attribute(u"w:val") : QStringLiteral("0"), QStringLiteral("0"));
    }
}

// A table of contents written for a full page sets its entries' right tab at that page's margin, in their own
// properties or their style's, as a line may set a left tab half a page in: in every layout the paper brings each
// within the column, where the entries' leader dots and page numbers print beside them and not over the next column.
TEST_F(QuestionContentTest, TableOfContentsTabsStayInTheirColumn)
{
    for (const char* layout : { "1", "2", "4", "5" }) {
        SCOPED_TRACE(std::string("layout ") + layout);
        const QuestionPaperResult result = buildPaper(layout);
        ASSERT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        const DocModel& model = paper.document().model();
        const auto question = model.bookmark(QStringLiteral("Q") + m_standing[0]);
        ASSERT_TRUE(question);
        const double column = ColumnFit::columnWidth(QStringLiteral("A4"), QString::fromLatin1(layout));
        int stops = 0;
        for (int mark : model.paragraphMarks(question->start, question->end)) {
            // The stops a paragraph lays out: its style's where it sets none of its own at their place, and its own.
            std::vector<XmlElement> laidOut = WordParagraphFormat(paper.document(), mark, mark).styleTabStops();
            if (const XmlElement* tabs = Props::get(model.atom(mark).mark->pPr, u"w:tabs"))
                for (const XmlElement& tab : tabs->children) {
                    const int pos = WordMeasures::twipsOf(&tab, u"w:pos");
                    std::erase_if(laidOut, [pos](const XmlElement& t) { return WordMeasures::twipsOf(&t, u"w:pos") == pos; });
                    if (tab.attribute(u"w:val") != u"clear")
                        laidOut.push_back(tab);
                }
            for (const XmlElement& tab : laidOut) {
                ++stops;
                EXPECT_LE(WordUnits::twipsToPoints(WordMeasures::twipsOf(&tab, u"w:pos")), column + 1);
            }
        }
        EXPECT_EQ(stops, 4) << "one for each entry and the tabbed line";
    }
}

// Text typed in the Symbol font is written as the characters it draws, in the run's other fonts: a face named Symbol
// that a machine has (the printing system's) draws nothing at the private-use codes Word keeps it at.
TEST_F(QuestionContentTest, TextInTheSymbolFontIsWrittenAsTheCharactersItDraws)
{
    for (const char* layout : { "1", "4" }) {
        SCOPED_TRACE(std::string("layout ") + layout);
        const QuestionPaperResult result = buildPaper(layout);
        ASSERT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        const DocModel& model = paper.document().model();
        const auto question = model.bookmark(QStringLiteral("Q") + m_standing[7]);
        ASSERT_TRUE(question);
        EXPECT_TRUE(model.text(question->start, question->end, false).text.contains(QStringLiteral("SYMAαβπSYMB")));
        for (int pos = question->start; pos < question->end; ++pos) {
            const XmlElement* fonts = Props::get(*model.atom(pos).rp, u"w:rFonts");
            EXPECT_FALSE(fonts && fonts->attribute(u"w:ascii") == u"Symbol") << "at " << pos;
        }
    }
}

// LibreOffice prints every question of the paper whole in every layout, whatever another question holds: a table of
// contents or an index prints as the text it shows, drop caps in line, a question whose package holds stray entries
// as any other, and of alternate content the Choice Word reads. Each stand-in's words print between its stem and the
// next stand-in's, over no other word, within its column and inside the page, and every letter of every question's
// text prints.
TEST_F(QuestionContentTest, LibreOfficePrintsEveryQuestionWholeInEveryLayout)
{
    const QString folder = m_root.filePath(QStringLiteral("cases"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const char* const layouts[] = { "1", "2", "4", "5" };
    QStringList files;
    std::vector<QHash<QChar, int>> questionLetters;
    for (const char* layout : layouts) {
        const QuestionPaperResult result = buildPaper(layout);
        ASSERT_TRUE(result.complete);
        files << folder + QStringLiteral("/layout%1.docx").arg(QString::fromLatin1(layout));
        ASSERT_TRUE(QFile::copy(result.PaperFile, files.back()));
        PaperReader paper(result.PaperFile);
        const DocModel& model = paper.document().model();
        QString text;
        for (const QString& no : m_chosen.order) {
            const auto question = model.bookmark(QStringLiteral("Q") + no);
            ASSERT_TRUE(question) << no.toStdString();
            text += model.text(question->start, question->end, false).text;
        }
        questionLetters.push_back(characters(text));
    }
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(files, QStringLiteral("pdf"), out, &error)) << error.toStdString();

    for (qsizetype f = 0; f < files.size(); ++f) {
        const QString layout = QString::fromLatin1(layouts[f]);
        SCOPED_TRACE("layout " + layout.toStdString());
        const QList<PrintedWords::Page> pages = PrintedWords::read(LibreOffice::convertedPath(files[f], out));
        ASSERT_FALSE(pages.isEmpty());
        QString printed;
        for (const PrintedWords::Page& page : pages) {
            for (const QString& misprint : PrintedWords::misprints(page))
                ADD_FAILURE() << misprint.toStdString();
            for (const PrintedWords::Word& w : page.words)
                printed += w.text;
        }
        const QHash<QChar, int> printedLetters = characters(printed);
        for (auto it = questionLetters[size_t(f)].cbegin(); it != questionLetters[size_t(f)].cend(); ++it)
            EXPECT_GE(printedLetters.value(it.key()), it.value())
                << "the letter " << QString(it.key()).toStdString() << " of the questions' text";

        const bool vertical = layout == u"4" || layout == u"5";
        const PrintedWords::ReadingOrder order { pages.first().width, pages.first().height, vertical,
            layout == u"2" || layout == u"5" };
        std::vector<std::pair<qsizetype, PrintedWords::Word>> words;
        for (qsizetype page = 0; page < pages.size(); ++page)
            for (const PrintedWords::Word& w : pages[page].words)
                words.emplace_back(page, w);
        const auto find = [&](const QString& text) -> std::optional<std::pair<qsizetype, PrintedWords::Word>> {
            // An index entry's dot leader joins it and its page number in one word.
            for (const auto& w : words)
                if (w.second.text == text || w.second.text.startsWith(text + QStringLiteral("..")))
                    return w;
            return std::nullopt;
        };
        for (size_t i = 0; i < standIns().size(); ++i) {
            const StandIn& standIn = standIns()[i];
            SCOPED_TRACE(standIn.file);
            const auto stem = find(standIn.printed.front());
            ASSERT_TRUE(stem) << standIn.printed.front().toStdString() << " is printed";
            const auto next = i + 1 < standIns().size() ? find(standIns()[i + 1].printed.front()) : std::nullopt;
            for (const QString& text : standIn.printed) {
                const auto w = find(text);
                if (!w) {
                    ADD_FAILURE() << text.toStdString() << " is not printed";
                    continue;
                }
                EXPECT_FALSE(order.before(w->first, w->second, stem->first, stem->second))
                    << text.toStdString() << " before its question's stem";
                EXPECT_FALSE(order.overRule(w->second)) << text.toStdString() << " over the column rule";
                if (next) {
                    EXPECT_TRUE(order.before(w->first, w->second, next->first, next->second))
                        << text.toStdString() << " before the next question's stem";
                }
            }
            for (const QString& text : standIn.notPrinted)
                EXPECT_FALSE(find(text)) << text.toStdString() << " is printed";
        }
    }
}
