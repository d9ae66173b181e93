#pragma once

#include <QString>

/// What the review and hand-pick lists show of a question: its QuesMaster row and its first text part.
struct QuestionRecord
{
    QString quesNo;
    QString classTerm;
    QString lesnNum;
    QString quesType;
    QString difficulty; ///< DIFC_CODE
    QString ansNum; ///< ANS_NUM as text
    QString detail; ///< QUES_DETL of the first part
    QString typeDesc; ///< QUES_TYPE_DESC, where the statement reads it

    /// The lesson key CLASS_TERM + LESN_NUM, which also names the question's document folder.
    QString lessonKey() const { return classTerm + lesnNum; }
    /// The question's document in the question-document folder `quesDocPath` (ending in "/").
    QString documentPath(const QString& quesDocPath) const
    {
        return quesDocPath + lessonKey() + QLatin1Char('/') + quesNo + QStringLiteral(".docx");
    }
};
