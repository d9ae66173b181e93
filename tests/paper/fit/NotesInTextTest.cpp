#include "paper/PaperFixture.h"
#include "paper/PaperReader.h"
#include "paper/WordQuestion.h"

#include "platform/word/model/DocModel.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using WQ = WordQuestion;

/// Papers of a few mathematics questions of the sample installation, one of each type, whose first choice question
/// a question of footnotes stands in for, in the layouts that print notes in the text.
class NotesInTextTest : public PaperFixture
{
protected:
    void SetUp() override
    {
        PaperFixture::SetUp();
        copyMathDocuments();
        m_chosen = selection(QStringLiteral("MA"), 1, QStringLiteral("2"));
        const QStringList standing = choiceAndTrueFalse(m_chosen);
        ASSERT_FALSE(standing.isEmpty());
        m_noted = standing.front();
    }

    /// The paper of `kind` ("1" the students', "2" with answers) in `layout`, the noted question's document being
    /// `question`.
    QuestionPaperResult paperWith(const WordQuestion& question, const char* kind, const char* layout)
    {
        EXPECT_TRUE(question.write(documentOf(m_chosen, m_noted), m_noted));
        QuestionPaperRequest r
            = request(m_chosen, QStringLiteral("MA"), QString::fromLatin1(kind), QString::fromLatin1(layout));
        r.range.QuesDocPath = mathDocuments();
        return build(r);
    }

    Selection m_chosen;
    QString m_noted;
};

/// The text of the story's [from, to), its objects left out and its paragraphs ended by "|".
QString partText(const DocModel& model, const LiveRange& range)
{
    QString text;
    for (int pos = range.start; pos < range.end; ++pos) {
        const Atom& atom = model.atom(pos);
        if (atom.kind == AtomKind::Char)
            text += QChar(atom.ch);
        else if (atom.endsParagraph())
            text += u'|';
    }
    return text;
}

const char* const kInTextLayouts[] = { "2", "4", "5" };

} // namespace

// A note referred to from the last paragraph of a question's part, or from a cell of the table that ends it, prints
// within that part: the question's, the answer's and the explanation's bookmarks each hold their notes, in the
// students' paper and in the paper with answers, where the paper's later steps (numbering, indents, colours, the
// pages of vertical papers) find them with their part.
TEST_F(NotesInTextTest, ANoteOfAPartsLastParagraphOrTablePrintsWithinThePart)
{
    const QString cell = QStringLiteral(
        "<w:tbl><w:tblPr><w:tblStyle w:val=\"a3\"/><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblLook w:val=\"04A0\"/>"
        "</w:tblPr><w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:tc><w:tcPr>"
        "<w:tcW w:w=\"2000\" w:type=\"dxa\"/></w:tcPr><w:p>%1</w:p></w:tc><w:tc><w:tcPr><w:tcW w:w=\"2000\" "
        "w:type=\"dxa\"/></w:tcPr><w:p>%2</w:p></w:tc></w:tr></w:tbl>");
    struct Case
    {
        const char* what;
        WordQuestion document;
        /// What the question's, the answer's and the explanation's bookmarks hold in the paper with answers; the
        /// students' paper prints the question's alone.
        QStringList parts;
    };
    WordQuestion paragraphs;
    paragraphs.question = QStringLiteral("<w:p>") + WQ::text(QStringLiteral("PARASTEM")) + QStringLiteral("</w:p><w:p>")
        + WQ::text(QStringLiteral("PARALAST")) + WQ::reference(1) + QStringLiteral("</w:p>");
    paragraphs.answer = QStringLiteral("<w:p>") + WQ::text(QStringLiteral("PARAANSWER")) + WQ::reference(2)
        + QStringLiteral("</w:p>");
    paragraphs.footnotes << WQ::notePara(WQ::text(QStringLiteral("QUESTIONNOTE")))
                         << WQ::notePara(WQ::text(QStringLiteral("ANSWERNOTE")));
    WordQuestion tables;
    tables.question = QStringLiteral("<w:p>") + WQ::text(QStringLiteral("TABLESTEM")) + QStringLiteral("</w:p>")
        + cell.arg(WQ::text(QStringLiteral("CELLA")), WQ::text(QStringLiteral("CELLB")) + WQ::reference(1));
    tables.answer
        = cell.arg(WQ::text(QStringLiteral("ANSWERCELL")) + WQ::reference(2), WQ::text(QStringLiteral("ANSWERB")));
    tables.footnotes << WQ::notePara(WQ::text(QStringLiteral("TABLENOTE")))
                     << WQ::notePara(WQ::text(QStringLiteral("ANSWERTABLENOTE")));
    WordQuestion selected = paragraphs;
    selected.partsHoldTheirMarks = false;
    const Case cases[] = {
        { "the last paragraph", paragraphs,
            { QStringLiteral("PARASTEM|PARALAST1|1 QUESTIONNOTE|"), QStringLiteral("PARAANSWER1|1 ANSWERNOTE|"),
                QStringLiteral("WORDEXPLAIN|") } },
        { "the last table", tables,
            { QStringLiteral("TABLESTEM|CELLA|CELLB1||1 TABLENOTE|"),
                QStringLiteral("|ANSWERCELL1|ANSWERB||1 ANSWERTABLENOTE|"), QStringLiteral("WORDEXPLAIN|") } },
        { "the last paragraph, the part's bookmark before its mark", selected,
            { QStringLiteral("PARASTEM|PARALAST1|1 QUESTIONNOTE"), QStringLiteral("PARAANSWER1|1 ANSWERNOTE"),
                QStringLiteral("WORDEXPLAIN") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* kind : { "1", "2" }) {
            for (const char* layout : kInTextLayouts) {
                SCOPED_TRACE(std::string("kind ") + kind + ", layout " + layout);
                const QuestionPaperResult result = paperWith(c.document, kind, layout);
                ASSERT_TRUE(result.complete);
                PaperReader paper(result.PaperFile);
                const DocModel& model = paper.document().model();
                const QStringList names { QStringLiteral("Q"), QStringLiteral("A"), QStringLiteral("R") };
                for (qsizetype p = 0; p < (kind[0] == '1' ? 1 : names.size()); ++p) {
                    const auto part = model.bookmark(names[p] + m_noted);
                    ASSERT_TRUE(part) << names[p].toStdString();
                    EXPECT_EQ(partText(model, *part), c.parts[p]) << names[p].toStdString();
                }
            }
        }
    }
}

// A note of a custom mark (※) prints with that mark alone, and counts no number: the notes after it are numbered from
// 1, their marks at their references and at their texts alike.
TEST_F(NotesInTextTest, ANoteOfACustomMarkTakesNoNumber)
{
    WordQuestion marked;
    marked.question = QStringLiteral("<w:p>") + WQ::text(QStringLiteral("MARKSTEM"))
        + WQ::reference(1, QStringLiteral("※")) + WQ::text(QStringLiteral(" MARKNEXT")) + WQ::reference(2)
        + WQ::text(QStringLiteral(" MARKLAST")) + WQ::reference(3) + QStringLiteral("</w:p>");
    marked.footnotes << WQ::notePara(WQ::text(QStringLiteral("STARNOTE")), QStringLiteral("※"))
                     << WQ::notePara(WQ::text(QStringLiteral("FIRSTNUMBERED")))
                     << WQ::notePara(WQ::text(QStringLiteral("SECONDNUMBERED")));
    for (const char* layout : kInTextLayouts) {
        SCOPED_TRACE(std::string("layout ") + layout);
        const QuestionPaperResult result = paperWith(marked, "1", layout);
        ASSERT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        const DocModel& model = paper.document().model();
        const auto question = model.bookmark(QStringLiteral("Q") + m_noted);
        ASSERT_TRUE(question);
        EXPECT_EQ(partText(model, *question),
            QStringLiteral("MARKSTEM※ MARKNEXT1 MARKLAST2|※ STARNOTE|1 FIRSTNUMBERED|2 SECONDNUMBERED|"));
    }
}
