/*
 * Gathers, once per selected question, its bank record, its document path and whatever would stop
 * the document from being inserted, so that every output of a paper agrees on which questions
 * print. check walks the used type rows and matches selection lines by their "type," prefix,
 * filling one Question per question number. Question::notice turns a left-out question's state
 * into the text shown to the teacher.
 */
#include "paper/QuestionCheck.h"

#include "common/PaperTypeTable.h"
#include "common/TextHelpers.h"
#include "common/UnplacedObjects.h"
#include "paper/QuestionInsertion.h"
#include "paper/SectionHeading.h"

#include <QFileInfo>

namespace QuestionCheck {

QString Question::notice() const
{
    if (!path)
        return absentNotice;
    return problem ? problem->message(shownPath) : QStringLiteral("題目檔案無法讀取:") + shownPath;
}

Result check(db::Connection& connection, const QString& quesDocPath, const std::vector<QStringList>& typeTable,
    const QStringList& selectionLines)
{
    Result result;
    // Row 0 is skipped; a question number met again, in this row or a later one, keeps its first
    // entry.
    for (size_t r = 1; r < typeTable.size(); ++r) {
        const QStringList& row = typeTable[r];
        if (SectionHeading::rowSkipped(row))
            continue;
        const QString prefix = row.value(PaperTypeTable::ColTypeCode) + QLatin1Char(',');
        for (const QString& line : selectionLines) {
            const QString quesNo = GetCsvField(line, 2);
            if (!line.startsWith(prefix) || result.questions.contains(quesNo))
                continue;
            Question question;
            question.record = PaperQueries::questionRecord(connection, quesNo);
            const QString& term = question.record.classTerm;
            const QString& lesson = question.record.lesnNum;
            question.shownPath = QuestionInsertion::documentPath(quesDocPath, term, lesson, quesNo);
            question.path = QuestionInsertion::resolvedDocumentPath(quesDocPath, term, lesson, quesNo);
            // A resolved path that is not a file (a folder, say) counts as missing, so the notice
            // below explains it.
            if (question.path && !QFileInfo(*question.path).isFile())
                question.path.reset();
            if (!question.path)
                question.absentNotice = QuestionInsertion::unusableDocumentNotice(quesDocPath, term, lesson, quesNo);
            // Every part of the question, whatever the output: a paper without answers prints only the
            // question, but a question one output leaves out is left out of all of them.
            if (question.path)
                question.problem = QuestionInsertion::documentProblem(*question.path, quesNo);
            if (!question.printable())
                result.leftOut << quesNo;
            else
                question.placementNotice = UnplacedObjects::notice(*question.path, quesNo, question.shownPath);
            result.questions.insert(quesNo, question);
        }
    }
    return result;
}

} // namespace QuestionCheck
