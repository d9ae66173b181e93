/*
 * Provides the shared helpers for answer-paper tests on top of PaperFixture. SetUp points the
 * answer services at the fixture's database, output name and step counter. answerRequest derives
 * an answer request from a question-paper request. ofTypes and without filter a selection's memo
 * lines by CSV fields. documentOf and ownDocuments find or copy question documents, and tables
 * reads cell texts through a document's model.
 */
#include "AnswerFixture.h"

#include "common/TextHelpers.h"
#include "platform/db/Query.h"
#include "platform/os/AppContext.h"
#include "platform/word/model/DocModel.h"

#include <QDir>
#include <QFile>

void AnswerFixture::SetUp()
{
    // The base SetUp runs first, so the database exists before the services point at it.
    PaperFixture::SetUp();
    m_answerServices.connection = &m_db;
    // The lambdas read the fixture's fields at call time. buildAnswers sets m_outputName just
    // before building, so each build writes to the name chosen for it.
    m_answerServices.outputName = [this] { return m_outputName; };
    m_answerServices.stepProgress = [this] { ++m_steps; };
}

AnswerPaperRequest AnswerFixture::answerRequest(
    const Selection& chosen, const QString& subject, const QString& layout, const QString& size)
{
    // Only the six fields below are carried over; the rest keep their AnswerPaperRequest defaults.
    const QuestionPaperRequest paper = request(chosen, subject, QStringLiteral("1"), layout, size);
    AnswerPaperRequest r;
    r.PaperSize = paper.PaperSize;
    r.LayoutCode = paper.LayoutCode;
    r.range = paper.range;
    r.MemoQuestion = paper.MemoQuestion;
    r.PaperTypeTable = paper.PaperTypeTable;
    r.PaperTitle = paper.PaperTitle;
    return r;
}

QStringList AnswerFixture::ofTypes(const Selection& chosen, const QStringList& types)
{
    QStringList numbers;
    for (const QString& line : chosen.memo) {
        // Field 1 of a memo line is its type and field 2 its QUES_NO. The result follows memo
        // order.
        if (types.contains(GetCsvField(line, 1)))
            numbers << GetCsvField(line, 2);
    }
    return numbers;
}

AnswerFixture::Selection AnswerFixture::without(const Selection& chosen, const QStringList& quesNos)
{
    // The copy keeps every other field, but memo is rebuilt from the kept lines. order also loses
    // every occurrence of each removed number.
    Selection left = chosen;
    left.memo.clear();
    for (const QString& line : chosen.memo) {
        if (!quesNos.contains(GetCsvField(line, 2)))
            left.memo << line;
    }
    for (const QString& no : quesNos)
        left.order.removeAll(no);
    return left;
}

QString AnswerFixture::documentOf(const QString& quesNo, const QString& folder)
{
    // The second column joins term and lesson number, and that joined value names the lesson
    // subfolder. The path is the base folder, then that subfolder, then "/", the number and
    // ".docx".
    db::Query q(m_db, QStringLiteral("Select SUBJ_CODE, CLASS_TERM || LESN_NUM From QuesMaster Where QUES_NO = :no"));
    q.bind(QStringLiteral(":no"), quesNo);
    q.open();
    const QString base = folder.isEmpty() ? QuesDocFolder(sampleRoot(), QStringLiteral("1"), q.fieldStringAt(0)) : folder;
    return base + q.fieldStringAt(1) + QLatin1Char('/') + quesNo + QStringLiteral(".docx");
}

QString AnswerFixture::ownDocuments(const QString& subject)
{
    // Lesson subfolders are recreated under the fixture's root and their files copied in.
    // QFile::copy will not overwrite, so a second call for the same subject fails those
    // expectations.
    const QString folder = m_root.filePath(QStringLiteral("docs/quesdoc1") + subject + QStringLiteral("/Single/"));
    const QString from = QuesDocFolder(sampleRoot(), QStringLiteral("1"), subject);
    for (const QString& lesson : QDir(from).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDir().mkpath(folder + lesson);
        for (const QString& file : QDir(from + lesson).entryList(QDir::Files))
            EXPECT_TRUE(QFile::copy(from + lesson + QLatin1Char('/') + file, folder + lesson + QLatin1Char('/') + file));
    }
    return folder;
}

std::vector<AnswerFixture::Table> AnswerFixture::tables(WordDocument& document)
{
    const DocModel& model = document.model();
    std::vector<Table> result;
    for (const TableLayout& layout : model.tables()) {
        Table table;
        for (const TableLayout::Row& row : layout.rows) {
            QStringList cells;
            int start = row.start;
            // Each cell runs from start to its end. The next cell starts one past that end,
            // skipping the end itself.
            for (const int end : row.cellEnds) {
                cells << model.text(start, end, false).text;
                start = end + 1;
            }
            table.push_back(cells);
        }
        result.push_back(table);
    }
    return result;
}
