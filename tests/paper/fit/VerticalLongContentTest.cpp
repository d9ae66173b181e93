#include "paper/PaperFixture.h"
#include "paper/PrintedWords.h"

#include "platform/opc/OpcPackage.h"
#include "support/LibreOffice.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

/// Papers of the sample installation in the vertical layouts whose first choice question is stood in for by a
/// corpus question longer than a column: 24 questions follow it.
class VerticalLongContentTest : public StandInPapers
{
};

/// A corpus question stood in first, and the words of it that are printed.
struct LongQuestion
{
    const char* name;
    const char* file;
    QStringList words;
};

QStringList numbered(const char* stem, const char* prefix, int from, int to, const char* last)
{
    QStringList words { QString::fromLatin1(stem) };
    for (int n = from; n <= to; ++n)
        words << QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(n, 3, 10, QLatin1Char('0'));
    return words << QString::fromLatin1(last);
}

QStringList tableWords()
{
    QStringList words { QStringLiteral("VSTEMTALL"), QStringLiteral("TALLDAY"), QStringLiteral("TALLCOUNT"),
        QStringLiteral("TALLNOTE") };
    for (int row = 1; row < 200; ++row)
        for (const char* column : { "TD", "TC", "TN" })
            words << QStringLiteral("%1%2").arg(QLatin1String(column)).arg(row, 3, 10, QLatin1Char('0'));
    return words << QStringLiteral("(1)TALLCHOICE");
}

/// The sums of the 40 equations, as their lines run across the page: "+101=?" to "+140=?".
QStringList equationWords()
{
    QStringList words { QStringLiteral("VSTEMEQS") };
    for (int n = 1; n <= 40; ++n)
        words << QStringLiteral("+%1=?").arg(100 + n);
    return words << QStringLiteral("(1)EQSCHOICE");
}

/// The words of the other questions as a print shows them: those of two characters or more in no Latin letter (the
/// sample's numbers and sums; the stand-ins' words are in Latin letters, a vertical line's characters each a word),
/// with how often each is printed.
QHash<QString, int> otherQuestionsWords(const QList<PrintedWords::Page>& pages)
{
    QHash<QString, int> words;
    for (const PrintedWords::Page& page : pages)
        for (const PrintedWords::Word& w : page.words)
            if (w.text.size() > 1 && std::none_of(w.text.begin(), w.text.end(), [](QChar c) {
                    return c.isLetter() && c.unicode() < 0x80;
                }))
                ++words[w.text];
    return words;
}

/// A word of a right-to-left script as pdftotext's word boxes give it: its letters in the order they stand on the page.
QString leftToRight(QStringView word)
{
    QString letters = word.toString();
    std::reverse(letters.begin(), letters.end());
    return letters;
}

/// The sections of the paper `docx` after its title: in the vertical paper of two columns each is one of its pages.
qsizetype pageSections(const QString& docx)
{
    const auto package = OpcPackage::open(docx);
    return package ? package->part(package->mainPartName()).count("<w:sectPr") - 1 : -1;
}

} // namespace

// LibreOffice prints every word of a question longer than a column, a paragraph of 5,000 Chinese characters, a Table
// Grid table of 200 rows or 40 display equations, or of a question with Word's horizontal lines and lines across, a
// connector or a VML line (which stood across the vertical lines as wide as the page and left it blank), a frame Word
// 2003 drew round a form as large as the page's text (which, set in line, left a column empty), a text box
// fitting its size to the picture it holds (which took the questions after it off the page), a picture's caption Word
// wrote 635 EMU high (which printed a few letters of it), a table of pictures some four pages across (its pages end
// between its rows), a table cell of twelve pictures in line 150 points wide (which, measured as lines of text, ran
// past their page and were lost), a table whose width is written in percent (whose last column ran past its column in
// two columns), a title bar whose text stands far in from its ends (which, turned and narrowed, left its text no room),
// paragraphs of Arabic in Times New Roman (which printed nothing where that font's face has no Arabic) or footnotes in
// a table's cells after a page of text (which in two columns left the table and what follows it unprinted), in the
// vertical papers of one and two columns, and every question after it as the paper prints it with a short question in
// its place, on no blank page; in two columns each of the paper's page sections on a page of its own.
TEST_F(VerticalLongContentTest, LibreOfficePrintsAQuestionWholeAndEveryQuestionAfterIt)
{
    const QList<LongQuestion> cases {
        { "paragraph", "vertical-long-paragraph.docx", numbered("VSTEMPARA", "LP", 1, 250, "(1)PARACHOICE") },
        { "table", "vertical-table-200.docx", tableWords() },
        { "equations", "vertical-equations-40.docx", equationWords() },
        { "rules", "vertical-horizontal-rules.docx",
            { QStringLiteral("VSTEMRULES"), QStringLiteral("RULEA"), QStringLiteral("RULEB"), QStringLiteral("RULEC"),
                QStringLiteral("RULED"), QStringLiteral("RULEE"), QStringLiteral("(1)RULECHOICE") } },
        { "picture table", "vertical-table-pictures.docx",
            numbered("VSTEMPICTABLE", "PR", 1, 20, "(1)PICTABLECHOICE") },
        { "pictures cell", "vertical-pictures-cell.docx",
            numbered("VSTEMPICCELL", "PC", 1, 12, "(1)PICCELLCHOICE") << QStringLiteral("PICCELLSIDE") },
        { "frame", "vertical-vml-frame.docx",
            numbered("VSTEMFRAME", "FR", 1, 10, "(1)FRAMECHOICE") << QStringLiteral("FRAMEBEFORE") },
        { "picture box", "vertical-vml-box-picture.docx",
            { QStringLiteral("VSTEMPICBOX"), QStringLiteral("PICBOXBEFORE"), QStringLiteral("PICBOXAFTER"),
                QStringLiteral("(1)PICBOXCHOICE") } },
        { "picture caption", "vertical-picture-caption.docx",
            { QStringLiteral("VSTEMCAPTION"), QStringLiteral("CAPTIONA"), QStringLiteral("CAPTIONAFTER"),
                QStringLiteral("(1)CAPTIONCHOICE") } },
        { "percent table", "vertical-percent-table.docx",
            { QStringLiteral("VSTEMPERCENT"), QStringLiteral("PCTHEADA"), QStringLiteral("PCTHEADB"),
                QStringLiteral("PCTHEADC"), QStringLiteral("PCTA1"), QStringLiteral("PCTB1"), QStringLiteral("PCTC1"),
                QStringLiteral("PCTA2"), QStringLiteral("PCTB2"), QStringLiteral("PCTC2"),
                QStringLiteral("(1)PERCENTCHOICE") } },
        { "title bar", "vertical-title-bar.docx",
            { QStringLiteral("VSTEMTITLEBAR"), QStringLiteral("TITLEBAR"), QStringLiteral("Binder"),
                QStringLiteral("issue"), QStringLiteral("TITLEBARAFTER"), QStringLiteral("(1)TITLEBARCHOICE") } },
        { "arabic", "vertical-arabic.docx",
            { QStringLiteral("VSTEMARABIC"), leftToRight(u"ذهب"), leftToRight(u"الولد"), leftToRight(u"المدرسة"),
                leftToRight(u"صباحا"), leftToRight(u"قرأت"), leftToRight(u"البنت"), leftToRight(u"كتابا"),
                leftToRight(u"المكتبة"), QStringLiteral("ARABICAFTER"), QStringLiteral("(1)ARABICCHOICE") } },
        { "footnotes", "vertical-footnotes.docx",
            { QStringLiteral("VSTEMNOTES"), QStringLiteral("NOTEPARA1"), QStringLiteral("NOTEPARA8"),
                QStringLiteral("NOTETABLE"), QStringLiteral("NOTEDA"), QStringLiteral("NOTEDB"),
                QStringLiteral("NOTECELLC"), QStringLiteral("NOTECELLD"), QStringLiteral("NOTEONE"),
                QStringLiteral("NOTETWO"), QStringLiteral("NOTEAFTER"), QStringLiteral("(1)NOTESCHOICE") } },
    };
    const char* const layouts[] = { "4", "5" };
    const QString folder = m_root.filePath(QStringLiteral("papers"));
    // The papers with a short question in the long one's place first: what the other questions print.
    QStringList files;
    const auto copies = [&](const QString& name) {
        const QString own = folder + QLatin1Char('/') + name;
        ASSERT_TRUE(QDir().mkpath(own));
        for (const char* layout : layouts) {
            const QString copy = paperCopy(layout, own, true);
            files << folder + QStringLiteral("/%1-layout%2.docx").arg(name, QLatin1String(layout));
            ASSERT_TRUE(QFile::rename(copy, files.last()));
        }
    };
    ASSERT_NO_FATAL_FAILURE(standInCorpus({ QStringLiteral("vertical-grid-style.docx") }));
    ASSERT_NO_FATAL_FAILURE(copies(QStringLiteral("short")));
    for (const LongQuestion& c : cases) {
        ASSERT_NO_FATAL_FAILURE(standInCorpus({ QString::fromLatin1(c.file) }));
        ASSERT_NO_FATAL_FAILURE(copies(QString::fromLatin1(c.name)));
    }
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(files, QStringLiteral("pdf"), out, &error)) << error.toStdString();

    QList<QHash<QString, int>> others;
    for (qsizetype l = 0; l < 2; ++l) {
        const QList<PrintedWords::Page> pages = PrintedWords::read(LibreOffice::convertedPath(files[l], out));
        ASSERT_FALSE(pages.isEmpty());
        others << otherQuestionsWords(pages);
    }
    for (qsizetype f = 2; f < files.size(); ++f) {
        const LongQuestion& c = cases[f / 2 - 1];
        SCOPED_TRACE(std::string(c.name) + " layout " + layouts[f % 2]);
        const QList<PrintedWords::Page> pages = PrintedWords::read(LibreOffice::convertedPath(files[f], out));
        ASSERT_FALSE(pages.isEmpty());
        if (layouts[f % 2] == std::string("5")) {
            EXPECT_EQ(pages.size(), pageSections(files[f])) << "a page's section runs over onto the next page";
        }
        if (c.name == std::string("picture table") && layouts[f % 2] == std::string("5")) {
            // The table runs some four pages across: its pages end between its rows, each on a page of its own.
            const auto package = OpcPackage::open(files[f]);
            ASSERT_TRUE(package);
            qsizetype fullest = 0;
            const QByteArray xml = package->part(package->mainPartName());
            qsizetype from = 0;
            for (qsizetype end = xml.indexOf("<w:sectPr"); end >= 0; end = xml.indexOf("<w:sectPr", end + 1)) {
                const QByteArray section = xml.sliced(from, end - from);
                fullest = std::max(fullest, section.count("<w:tr>") + section.count("<w:tr "));
                from = end;
            }
            EXPECT_LE(fullest, 5) << "a page's section holds more rows of the table than a page does";
        }
        if (c.name == std::string("rules")) {
            // Each rule runs down the column as its paragraph's border, in its colour and thickness.
            const auto package = OpcPackage::open(files[f]);
            ASSERT_TRUE(package);
            const QByteArray xml = package->part(package->mainPartName());
            EXPECT_FALSE(xml.contains("o:hr=")) << "a rule is left standing across the lines";
            EXPECT_EQ(xml.count(R"(<w:left w:val="single" w:sz="12" w:space="1" w:color="A0A0A0"/>)"), 3);
            EXPECT_EQ(xml.count(R"(<w:left w:val="single" w:sz="24" w:space="1" w:color="4472C4"/>)"), 1);
            EXPECT_EQ(xml.count(R"(<w:left w:val="single" w:sz="48" w:space="1" w:color="1D4F5D"/>)"), 1);
            EXPECT_FALSE(xml.contains("_x0000_t32\"")) << "a line across is left standing across the lines";
            EXPECT_EQ(xml.count(R"(<w:left w:val="single" w:sz="6" w:space="1" w:color="000000"/>)"), 1);
            EXPECT_FALSE(xml.contains("<v:line")) << "a VML line across is left standing across the lines";
        }
        QStringList printed;
        for (qsizetype p = 0; p < pages.size(); ++p) {
            EXPECT_FALSE(pages[p].words.isEmpty()) << "page " << p + 1 << " is blank";
            for (const QString& misprint : PrintedWords::misprints(pages[p]))
                ADD_FAILURE() << misprint.toStdString();
            for (const PrintedWords::Word& w : pages[p].words)
                printed << w.text;
        }
        for (const QString& word : c.words)
            EXPECT_TRUE(PrintedWords::printedInPieces(printed, word)) << word.toStdString() << " is printed";
        if (c.name == std::string("title bar")) {
            // The bar's words stand whole on its lines, none broken letter by letter.
            EXPECT_TRUE(printed.contains(QStringLiteral("TITLEBAR")) && printed.contains(QStringLiteral("Binder")))
                << printed.join(QLatin1Char(' ')).toStdString();
        }
        const QHash<QString, int> words = otherQuestionsWords(pages);
        int lost = 0;
        QStringList missing;
        for (auto w = others[f % 2].cbegin(); w != others[f % 2].cend(); ++w)
            if (const int fewer = w.value() - words.value(w.key()); fewer > 0) {
                lost += fewer;
                missing << w.key();
            }
        EXPECT_EQ(lost, 0) << "the other questions' words printed fewer times: "
                           << missing.join(QLatin1Char(' ')).toStdString();
    }
}

// Wherever the columns of the vertical paper of two columns end, LibreOffice prints every page: the long paragraph
// cut to 2, 9, 16 ... 79 of its sentences, which moves the ends of the columns after it through a whole page, leaves
// no page blank, each of the paper's page sections on a page of its own and every other question printed as often as
// the paper with a short question prints it.
TEST_F(VerticalLongContentTest, LibreOfficePrintsEveryPageWhereverTheColumnsEnd)
{
    const QString folder = m_root.filePath(QStringLiteral("papers"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_NO_FATAL_FAILURE(standInCorpus({ QStringLiteral("vertical-grid-style.docx") }));
    QStringList files { folder + QStringLiteral("/short.docx") };
    ASSERT_TRUE(QFile::rename(paperCopy("5", folder, true), files.front()));
    ASSERT_NO_FATAL_FAILURE(standInCorpus({ QStringLiteral("vertical-long-paragraph.docx") }));
    const QString document = documentOf(m_chosen, m_standing.front());
    const auto whole = OpcPackage::open(document);
    ASSERT_TRUE(whole);
    const QByteArray xml = whole->part(whole->mainPartName());
    QList<int> kept;
    for (int sentences = 2; sentences < 80; sentences += 7) {
        // The paragraph's text runs from LP001 to the end of its one run.
        const qsizetype cut = xml.indexOf(QStringLiteral("LP%1").arg(sentences + 1, 3, 10, QLatin1Char('0')).toUtf8());
        const qsizetype runEnd = xml.indexOf("</w:t>", cut);
        ASSERT_GT(cut, 0);
        auto package = OpcPackage::open(document);
        package->setPart(package->mainPartName(), xml.first(cut) + xml.sliced(runEnd));
        ASSERT_TRUE(package->save(document));
        const QString copy = paperCopy("5", folder, true);
        files << folder + QStringLiteral("/cut%1.docx").arg(sentences);
        ASSERT_TRUE(QFile::rename(copy, files.last()));
        kept << sentences;
    }
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(files, QStringLiteral("pdf"), out, &error)) << error.toStdString();

    const QHash<QString, int> others
        = otherQuestionsWords(PrintedWords::read(LibreOffice::convertedPath(files[0], out)));
    ASSERT_FALSE(others.isEmpty());
    for (qsizetype f = 1; f < files.size(); ++f) {
        SCOPED_TRACE(QStringLiteral("%1 sentences").arg(kept[f - 1]).toStdString());
        const QList<PrintedWords::Page> pages = PrintedWords::read(LibreOffice::convertedPath(files[f], out));
        ASSERT_FALSE(pages.isEmpty());
        EXPECT_EQ(pages.size(), pageSections(files[f])) << "a page's section runs over onto the next page";
        for (qsizetype p = 0; p < pages.size(); ++p)
            EXPECT_FALSE(pages[p].words.isEmpty()) << "page " << p + 1 << " is blank";
        const QHash<QString, int> words = otherQuestionsWords(pages);
        QStringList missing;
        for (auto w = others.cbegin(); w != others.cend(); ++w)
            if (words.value(w.key()) < w.value())
                missing << w.key();
        EXPECT_TRUE(missing.isEmpty()) << "the other questions' words printed fewer times: "
                                       << missing.join(QLatin1Char(' ')).toStdString();
    }
}
