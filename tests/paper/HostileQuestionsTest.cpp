#include "paper/PaperFixture.h"
#include "paper/PaperReader.h"
#include "paper/PrintedWords.h"
#include "paper/WordQuestion.h"

#include "platform/opc/OpcPackage.h"
#include "platform/word/model/DocModel.h"
#include "support/LibreOffice.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace {

/// A question document built to spoil the papers it is on, and what they must show of it.
struct Hostile
{
    const char* name;
    /// The document of the question numbered as given, as the bytes of a .docx.
    std::function<QByteArray(const QString&)> document;
    QStringList printed; ///< words each paper prints
    QStringList neverPrinted = {}; ///< words no paper holds, nor prints
    /// What the teacher is told of the question, a box of it; empty: nothing, and the paper is complete.
    QString notice = {};
    /// Words no paper prints as words of their own (two marks printed as one).
    QStringList strayWords = {};
    /// A check of each paper (its model, its package, the question's number).
    std::function<void(DocModel&, const OpcPackage&, const QString&)> check = {};
};

using Q = WordQuestion;

/// The text of the story's [from, to) without its objects.
QString plainText(const DocModel& model, int from, int to)
{
    QString text;
    for (int pos = from; pos < to; ++pos)
        if (model.atom(pos).kind == AtomKind::Char || model.atom(pos).kind == AtomKind::ParagraphEnd)
            text += QChar(model.atom(pos).ch);
    return text;
}

/// The text of the question's bookmark "Q" without its objects, its paragraphs ended by "|".
QString questionText(const DocModel& model, const QString& quesNo)
{
    const auto question = model.bookmark(QStringLiteral("Q") + quesNo);
    return question ? plainText(model, question->start, question->end).replace(u'\r', u'|') : QString();
}

/// The ids of the notes the paper's footnotes part holds, and of those its story refers to.
std::pair<QStringList, QStringList> footnoteIds(DocModel& model)
{
    QStringList notes;
    if (NotesPart* part = model.notes(NoteKind::Footnote))
        for (const pugi::xml_node note : part->xml.document_element().children("w:footnote"))
            notes << QString::fromUtf8(note.attribute("w:id").value());
    QStringList references;
    for (const Atom& atom : model.atoms())
        if (atom.xml)
            atom.xml->forEach([&references](const XmlElement& e) {
                if (e.name == u"w:footnoteReference")
                    references << e.attribute(u"w:id");
            });
    return { notes, references };
}

/// A reference set above the line by its run's own format rather than the style Word gives it, as documents passed
/// through other word processors hold many: a mark printed after it in that format would join its run.
QString superscriptReference(int id)
{
    return QStringLiteral("<w:r><w:rPr><w:vertAlign w:val=\"superscript\"/></w:rPr><w:footnoteReference w:id=\"%1\"/>"
                          "</w:r>")
        .arg(id);
}

const std::vector<Hostile>& hostiles()
{
    static const std::vector<Hostile> kHostiles = {
        { "deleted text in a note",
            [](const QString& no) {
                Q q;
                q.question = QStringLiteral("<w:p>") + Q::text(QStringLiteral("DELSTEM 量一量。")) + Q::reference(1)
                    + QStringLiteral("</w:p>");
                q.footnotes << Q::notePara(Q::text(QStringLiteral("DELNOTEKEPT "))
                    + QStringLiteral("<w:del w:id=\"11\" w:author=\"王老師\" w:date=\"2024-03-01T08:00:00Z\"><w:r>"
                                     "<w:delText>DELNOTEGONE</w:delText></w:r></w:del><w:ins w:id=\"12\" "
                                     "w:author=\"王老師\" w:date=\"2024-03-01T08:00:00Z\"><w:r><w:t>DELNOTENEW</w:t>"
                                     "</w:r></w:ins>"));
                return q.bytes(no);
            },
            { QStringLiteral("DELSTEM"), QStringLiteral("DELNOTEKEPT"), QStringLiteral("DELNOTENEW") },
            { QStringLiteral("DELNOTEGONE") }, {}, {},
            [](DocModel& model, const OpcPackage&, const QString& no) {
                // The note prints in the text.
                EXPECT_EQ(questionText(model, no), QStringLiteral("DELSTEM 量一量。1|1 DELNOTEKEPT DELNOTENEW|"));
            } },
        { "notes kept as footnotes beside inlined ones",
            [](const QString& no) {
                // Notes 2 and 4 hold a picture, and stay footnotes: the one after Word's reference, the other after a
                // reference set in superscript by its run alone, each followed by a note printed in the text.
                Q q;
                q.question = QStringLiteral("<w:p>") + Q::text(QStringLiteral("KEPTSTEM")) + Q::reference(1)
                    + Q::reference(2) + Q::reference(3) + superscriptReference(4) + Q::reference(5)
                    + QStringLiteral("</w:p>");
                q.footnotes << Q::notePara(Q::text(QStringLiteral("KEPTFIRST")))
                            << Q::notePara(Q::text(QStringLiteral("KEPTPICTURE")) + Q::picture())
                            << Q::notePara(Q::text(QStringLiteral("KEPTTHIRD")))
                            << Q::notePara(Q::text(QStringLiteral("KEPTFOURTH")) + Q::picture())
                            << Q::notePara(Q::text(QStringLiteral("KEPTFIFTH")));
                q.notesShowPicture = true;
                return q.bytes(no);
            },
            { QStringLiteral("KEPTSTEM12345"), QStringLiteral("KEPTFIRST"), QStringLiteral("KEPTTHIRD"),
                QStringLiteral("KEPTFIFTH"), QStringLiteral("KEPTPICTURE"), QStringLiteral("KEPTFOURTH") },
            {}, {}, { QStringLiteral("23"), QStringLiteral("45") },
            [](DocModel& model, const OpcPackage& package, const QString& no) {
                // Each note has a mark of its own, a note with a picture the mark its reference names, alone in its
                // run: LibreOffice takes what follows in the run for the mark.
                EXPECT_EQ(
                    questionText(model, no), QStringLiteral("KEPTSTEM12345|1 KEPTFIRST|3 KEPTTHIRD|5 KEPTFIFTH|"));
                const QString xml = QString::fromUtf8(package.part(package.mainPartName()));
                static const QRegularExpression custom(QStringLiteral(
                    "<w:footnoteReference w:id=\"\\d+\" w:customMarkFollows=\"1\"/><w:t>(\\d+)</w:t></w:r>"));
                QStringList marks;
                for (auto it = custom.globalMatch(xml); it.hasNext();)
                    marks << it.next().captured(1);
                EXPECT_EQ(marks, (QStringList { QStringLiteral("2"), QStringLiteral("4") }));
            } },
        { "two references to one note",
            [](const QString& no) {
                Q q;
                q.question = QStringLiteral("<w:p>") + Q::text(QStringLiteral("TWICESTEM")) + Q::reference(1)
                    + Q::text(QStringLiteral(" TWICEAGAIN")) + Q::reference(1) + QStringLiteral("</w:p>");
                q.footnotes << Q::notePara(Q::text(QStringLiteral("TWICENOTE")));
                return q.bytes(no);
            },
            { QStringLiteral("TWICESTEM"), QStringLiteral("TWICEAGAIN"), QStringLiteral("TWICENOTE") }, {}, {}, {},
            [](DocModel& model, const OpcPackage&, const QString& no) {
                EXPECT_EQ(questionText(model, no), QStringLiteral("TWICESTEM1 TWICEAGAIN1|1 TWICENOTE|"));
            } },
        { "a note referred to from the text and from a table in a cell",
            [](const QString& no) {
                const QString cell = QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"2000\" w:type=\"dxa\"/></w:tcPr>%1"
                                                    "</w:tc>");
                const QString grid = QStringLiteral("<w:tblPr><w:tblStyle w:val=\"a3\"/><w:tblW w:w=\"0\" "
                                                    "w:type=\"auto\"/><w:tblLook w:val=\"04A0\"/></w:tblPr><w:tblGrid>"
                                                    "<w:gridCol w:w=\"2000\"/></w:tblGrid>");
                const QString inner = QStringLiteral("<w:tbl>") + grid + QStringLiteral("<w:tr>")
                    + cell.arg(QStringLiteral("<w:p>") + Q::text(QStringLiteral("NESTCELL")) + Q::reference(1)
                        + QStringLiteral("</w:p>"))
                    + QStringLiteral("</w:tr></w:tbl>");
                Q q;
                q.question = QStringLiteral("<w:p>") + Q::text(QStringLiteral("NESTSTEM")) + Q::reference(1)
                    + QStringLiteral("</w:p><w:tbl>") + grid + QStringLiteral("<w:tr>")
                    + cell.arg(inner + QStringLiteral("<w:p/>")) + QStringLiteral("</w:tr></w:tbl>");
                q.footnotes << Q::notePara(Q::text(QStringLiteral("NESTNOTE")));
                return q.bytes(no);
            },
            { QStringLiteral("NESTSTEM"), QStringLiteral("NESTCELL"), QStringLiteral("NESTNOTE") } },
        { "a note referred to from a text box",
            [](const QString& no) {
                Q q;
                q.question = QStringLiteral("<w:p>") + Q::text(QStringLiteral("BOXSTEM"))
                    + Q::textBox(Q::text(QStringLiteral("BOXWORD")) + Q::reference(1)) + QStringLiteral("</w:p>");
                q.footnotes << Q::notePara(Q::text(QStringLiteral("BOXNOTE")));
                return q.bytes(no);
            },
            { QStringLiteral("BOXSTEM"), QStringLiteral("BOXWORD") }, {},
            QStringLiteral(" 的文字方塊中有註腳 1，該註腳未插入") },
    };
    return kHostiles;
}

/// The first four Chinese characters of the question `quesNo` of the paper: what shows it printed.
QString questionOpening(const PaperReader& paper, const QString& quesNo)
{
    QString found;
    for (const QChar c : paper.bookmarkText(QStringLiteral("Q") + quesNo)) {
        found = c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF ? found + c : QString();
        if (found.size() == 4)
            return found;
    }
    return {};
}

/// Papers of a few mathematics questions of the sample installation, one of each type, whose first choice question
/// a hostile document stands in for.
class HostileQuestionsTest : public PaperFixture
{
protected:
    void SetUp() override
    {
        PaperFixture::SetUp();
        copyMathDocuments();
        m_chosen = selection(QStringLiteral("MA"), 1, QStringLiteral("2"));
        const QStringList standing = choiceAndTrueFalse(m_chosen);
        ASSERT_FALSE(standing.isEmpty());
        m_hostile = standing.front();
    }

    QuestionPaperResult buildPaper(const char* layout)
    {
        QuestionPaperRequest r
            = request(m_chosen, QStringLiteral("MA"), QStringLiteral("1"), QString::fromLatin1(layout));
        r.range.QuesDocPath = mathDocuments();
        return build(r);
    }

    Selection m_chosen;
    QString m_hostile; ///< the question the hostile documents stand in for
};

} // namespace

// No question document spoils a paper, in the horizontal paper of two columns and in the vertical papers: each
// hostile question prints what it should and nothing it should not, the teacher hears of what it lost, and
// LibreOffice opens every paper and prints every other question of it. Each paper's model is read, then every paper
// is printed in one call.
TEST_F(HostileQuestionsTest, LibreOfficePrintsEveryQuestionBesideAHostileOne)
{
    const char* const layouts[] = { "2", "4", "5" };
    const QString folder = m_root.filePath(QStringLiteral("papers"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString document = documentOf(m_chosen, m_hostile);
    QStringList files;
    std::vector<QStringList> openings; // of the other questions, for each paper
    for (const Hostile& hostile : hostiles()) {
        SCOPED_TRACE(hostile.name);
        QFile file(document);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_GT(file.write(hostile.document(m_hostile)), 0);
        file.close();
        messages.shown.clear();
        for (const char* layout : layouts) {
            SCOPED_TRACE(std::string("layout ") + layout);
            const QuestionPaperResult result = buildPaper(layout);
            ASSERT_TRUE(result.written);
            EXPECT_EQ(result.complete, hostile.notice.isEmpty());
            EXPECT_TRUE(result.leftOut.isEmpty());
            files << folder + QStringLiteral("/%1-layout%2.docx").arg(files.size()).arg(QLatin1String(layout));
            ASSERT_TRUE(QFile::copy(result.PaperFile, files.last()));
            PaperReader paper(files.last());
            DocModel& model = paper.document().model();
            const auto package = OpcPackage::open(files.last());
            ASSERT_TRUE(package);
            // Every note the paper refers to is in its notes.
            const auto [notes, references] = footnoteIds(model);
            for (const QString& id : references)
                EXPECT_TRUE(notes.contains(id)) << "a reference to note " << id.toStdString() << ", which is gone";
            for (const QString& word : hostile.neverPrinted)
                for (const QString& part : package->partNames())
                    EXPECT_FALSE(package->part(part).contains(word.toUtf8()))
                        << word.toStdString() << " in " << part.toStdString();
            if (hostile.check)
                hostile.check(model, *package, m_hostile);
            QStringList others;
            for (const QString& quesNo : m_chosen.order)
                if (quesNo != m_hostile)
                    if (const QString words = questionOpening(paper, quesNo); !words.isEmpty())
                        others << words;
            EXPECT_FALSE(others.isEmpty());
            openings.push_back(others);
        }
        // Told once in a run, however many papers print the question.
        QStringList told;
        for (const auto& box : messages.shown)
            told << box.text;
        EXPECT_EQ(told,
            hostile.notice.isEmpty() ? QStringList()
                                     : QStringList { QStringLiteral("題目檔案不完整:") + document + hostile.notice });
    }
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    EXPECT_TRUE(LibreOffice::convert(files, QStringLiteral("pdf"), out, &error)) << error.toStdString();
    for (qsizetype f = 0; f < files.size(); ++f) {
        const Hostile& hostile = hostiles()[size_t(f) / std::size(layouts)];
        const char* const layout = layouts[size_t(f) % std::size(layouts)];
        SCOPED_TRACE(std::string(hostile.name) + " layout " + layout);
        const QList<PrintedWords::Page> pages = PrintedWords::read(LibreOffice::convertedPath(files[f], out));
        if (pages.isEmpty()) {
            ADD_FAILURE() << "LibreOffice cannot open the paper";
            continue;
        }
        QStringList printed;
        for (const PrintedWords::Page& page : pages)
            for (const PrintedWords::Word& w : page.words)
                printed << w.text;
        for (const QString& word : hostile.printed)
            EXPECT_TRUE(PrintedWords::printedInPieces(printed, word)) << word.toStdString() << " is not printed";
        for (const QString& word : hostile.neverPrinted)
            EXPECT_FALSE(printed.join(QString()).contains(word)) << word.toStdString() << " is printed";
        for (const QString& word : hostile.strayWords)
            EXPECT_FALSE(printed.contains(word)) << word.toStdString() << " is printed as a word";
        const bool vertical = layout[0] != '2';
        const PrintedWords::ReadingOrder order { pages.first().width, pages.first().height, vertical,
            layout[0] != '4' };
        std::vector<PrintedWords::PlacedWord> words = PrintedWords::placed(pages);
        std::stable_sort(words.begin(), words.end(),
            [&order](const auto& a, const auto& b) { return order.before(a.first, a.second, b.first, b.second); });
        QString text;
        for (const PrintedWords::PlacedWord& w : words)
            text += w.second.text;
        for (const QString& question : openings[size_t(f)])
            EXPECT_TRUE(text.contains(question))
                << "the question opening " << question.toStdString() << " is not printed";
    }
}
