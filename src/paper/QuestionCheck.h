#pragma once

#include "paper/PaperQueries.h"
#include "paper/QuestionInsertion.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace db {
class Connection;
}

/// What every output of a paper knows of its questions before its first heading: each selected question of a
/// used type row has its record read and its document looked at once, so that the question papers, the answer
/// papers, the answer sheet, the card and the exports head, count and number the same printed questions.
namespace QuestionCheck {

/// One selected question as found.
struct Question
{
    PaperQueries::QuestionRecord record;
    QString shownPath; ///< its document as the teacher is told of it
    QString absentNotice; ///< what is said when the document is no plain file of the question folder
    std::optional<QString> path; ///< its document, nullopt when it is missing
    /// Why the document cannot be inserted, nullopt when it can (QuestionInsertion::documentProblem: reading it,
    /// its "Q" and "A" bookmarks, the ranges of its parts and what they print), which every output of a run asks for.
    std::optional<QuestionInsertion::DocumentProblem> problem;

    /// What the teacher is told of a printable question that holds something no paper can print in its place
    /// (UnplacedObjects::notice), nullopt when everything it holds prints there.
    std::optional<QString> placementNotice;

    bool printable() const { return path && !problem; }
    /// What the teacher is told of a question left out: absentNotice, or "題目檔案無法讀取:" /
    /// "題目檔案不完整:", its document and why.
    QString notice() const;
};

struct Result
{
    QHash<QString, Question> questions; ///< every question of a used row, by QUES_NO
    QStringList leftOut; ///< QUES_NO of the questions that cannot be printed, in paper order
};

/// Checks the questions of the type rows that are used (SectionHeading::rowSkipped), row by row in the
/// selection's order. Shows nothing. Throws db::DbError.
Result check(db::Connection& connection, const QString& quesDocPath, const std::vector<QStringList>& typeTable,
    const QStringList& selectionLines);

} // namespace QuestionCheck
