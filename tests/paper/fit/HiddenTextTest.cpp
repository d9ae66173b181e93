#include "paper/PaperFixture.h"
#include "paper/PaperReader.h"
#include "paper/PrintedWords.h"

#include "platform/word/model/DocModel.h"
#include "support/LibreOffice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

/// Mathematics papers of the sample installation whose first choice questions are stood in for by questions hiding
/// words: in tables whose styles show or hide text, each on/off property in another spelling, and in text boxes
/// drawn over one another whose Choice hides a word its VML Fallback repeats.
class HiddenTextTest : public StandInPapers
{
};

/// How a hidden word of the corpus' questions is hidden.
enum class Hidden
{
    Own, ///< by its run's own w:vanish
    Style, ///< by a style (the table's, the paragraph's, the character's)
};

struct HiddenWord
{
    const char* word;
    Hidden by;
};

const char* const kFixtures[] = { "vertical-hidden-styles.docx", "placement-figure-hidden.docx" };

const HiddenWord kHidden[] = {
    { "HIDDENOWNA", Hidden::Own },
    { "HIDDENOWNB", Hidden::Own },
    { "HIDDENOWNC", Hidden::Own },
    { "HIDDENOWND", Hidden::Own },
    { "HIDDENPARA", Hidden::Style },
    { "HIDDENCHAR", Hidden::Style },
    { "HIDDENBYTABLE", Hidden::Style },
    { "HIDDENBOXA", Hidden::Own },
    { "HIDDENBOXB", Hidden::Own },
};

const char* const kShown[] = { "VSTEMHIDE", "VSTEMHIDETWO", "SHOWNBESIDECHAR", "SHOWNOWNA", "SHOWNOWNB", "SHOWNOWNC",
    "SHOWNPARA", "SHOWNCHAR", "SHOWNWEB", "(1)HIDECHOICE", "STEMFIGUREHIDDEN", "SHOWBOXA", "SHOWBOXB" };

/// What an on/off property of run properties says: nullopt when they do not give it.
std::optional<bool> onOff(const XmlElement& rPr, QStringView name)
{
    const XmlElement* property = Props::get(rPr, name);
    if (!property)
        return std::nullopt;
    const QString value = property->attribute(u"w:val", QStringLiteral("true"));
    return value != u"0" && value != u"false" && value != u"off";
}

/// Calls `visit` with the run properties of each run of `xml` whose text holds `word`, as LibreOffice reads it:
/// the Choice of alternate content, not its Fallback.
void runsHolding(const XmlElement& xml, const QString& word, const std::function<void(const XmlElement&)>& visit)
{
    if (xml.name == u"mc:Fallback")
        return;
    if (xml.name == u"w:r" && xml.innerText().contains(word)) {
        const XmlElement* rPr = xml.child(u"w:rPr");
        visit(rPr ? *rPr : XmlElement(QStringLiteral("w:rPr")));
        return;
    }
    for (const XmlElement& c : xml.children)
        if (!c.isText())
            runsHolding(c, word, visit);
}

/// Expects every run of the paper holding a hidden word to hide it: by its own w:vanish where the question's own
/// property hides it, and with nothing of its own that shows it where a style hides it (neither w:vanish nor
/// w:webHidden, which LibreOffice reads as hidden text too, set off).
void expectHiddenInModel(const DocModel& model)
{
    const StoryText story = model.text(0, model.size(), false);
    for (const HiddenWord& hidden : kHidden) {
        SCOPED_TRACE(hidden.word);
        const QString word = QString::fromLatin1(hidden.word);
        const auto check = [&](const XmlElement& rPr) {
            if (hidden.by == Hidden::Own) {
                EXPECT_EQ(onOff(rPr, u"w:vanish"), true);
            }
            EXPECT_NE(onOff(rPr, u"w:vanish"), false);
            EXPECT_NE(onOff(rPr, u"w:webHidden"), false);
        };
        for (qsizetype at = story.text.indexOf(word); at >= 0; at = story.text.indexOf(word, at + 1))
            check(*model.atom(story.positions[size_t(at)]).rp);
        for (int pos = 0; pos < model.size(); ++pos)
            if (const Atom& atom = model.atom(pos); atom.xml)
                runsHolding(*atom.xml, word, check);
    }
}

} // namespace

// Nothing a question hides prints, in the horizontal paper of two columns and the vertical papers: not a word its
// own property hides under a table style that shows text, whatever spelling either gives, nor one its paragraph's
// or character style hides; not a word a table style hides; nor a word that a text box's Choice hides and its VML
// Fallback repeats, where the box is drawn over another. What the question's own property or style shows over a
// style that hides prints. The paper's model is read, then LibreOffice's print, all in one call.
TEST_F(HiddenTextTest, LibreOfficePrintsNothingHidden)
{
    QStringList files;
    for (const char* fixture : kFixtures)
        files << QString::fromLatin1(fixture);
    ASSERT_NO_FATAL_FAILURE(standInCorpus(files));
    const QString folder = m_root.filePath(QStringLiteral("papers"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const char* const layouts[] = { "2", "4", "5" };
    QStringList papers;
    for (const char* layout : layouts) {
        SCOPED_TRACE(std::string("layout ") + layout);
        papers << paperCopy(layout, folder, true);
        PaperReader paper(papers.last());
        expectHiddenInModel(paper.document().model());
    }
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(papers, QStringLiteral("pdf"), out, &error)) << error.toStdString();
    for (qsizetype p = 0; p < papers.size(); ++p) {
        SCOPED_TRACE(std::string("layout ") + layouts[p]);
        const QList<PrintedWords::Page> pages = PrintedWords::read(LibreOffice::convertedPath(papers[p], out));
        ASSERT_FALSE(pages.isEmpty());
        QStringList printed;
        for (const PrintedWords::Page& page : pages)
            for (const PrintedWords::Word& w : page.words)
                printed << w.text;
        const QString all = printed.join(QString());
        for (const HiddenWord& hidden : kHidden)
            EXPECT_FALSE(all.contains(QLatin1String(hidden.word))) << hidden.word;
        for (const char* shown : kShown)
            EXPECT_TRUE(PrintedWords::printedInPieces(printed, QString::fromLatin1(shown))) << shown;
    }
}
