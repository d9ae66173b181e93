#pragma once

#include "common/RangeBlock.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace db {
class Connection;
}

/// The reads of resuming one saved work. Each read opens through OpenQuery: one that fails has shown its
/// "資料處理失敗" box and gives nothing, and the caller goes on without what depended on it.
class SavedWorkReader
{
public:
    SavedWorkReader(db::Connection& connection, const QString& key);

    struct Master
    {
        QString method;      ///< QUES_MTHD
        QString lastStep;    ///< LAST_STEP
        QString subjectList; ///< SUBJ_CODE: the subject, then its ticked books
        QString sourceList;  ///< CLASS_TERM: the ticked source codes, each followed by ","
        bool hasMainTypes = false; ///< some question type of the saved subject has a main type
    };
    /// Nothing when the read fails or the saved work no longer exists.
    std::optional<Master> master();

    /// The saved lesson keys (or topic codes), in the order they were saved.
    std::optional<QStringList> lessons();
    /// The saved range members, written over `range`: level, subject, the three lists and the two flags.
    bool variables(RangeBlock& range);
    /// One selection list ('2' type/score, '3' review, '4' hand-pick page), each line carrying the question's
    /// lesson key as the bank holds it now (empty for a question no longer in the bank).
    std::optional<QStringList> selectionLines(QChar listDigit);
    /// The hand-pick page's filters as (row, code) in the order saved: "001" type, "002" difficulty, "003" lesson.
    std::optional<QList<QPair<QString, QString>>> filters();
    /// The data rows of the type grid (33 cells), the paper type table (16) and a weight grid (5 cells; data type
    /// '1' chapters, '2' difficulties), in row order.
    std::optional<QList<QStringList>> typeGridRows();
    std::optional<QList<QStringList>> paperTypeRows();
    std::optional<QList<QStringList>> weightRows(QChar dataType);

    /// One question with its text parts, for the hand-pick page's selected list: one entry per text part.
    struct QuestionPart
    {
        QString quesNo;
        QString text;
        QString difficulty;
        QString classTerm;
        QString lessonNum;
        QString type;
        int answers = 0;
        QString typeDesc;
    };
    std::optional<std::vector<QuestionPart>> question(const QString& quesNo);

private:
    std::optional<QList<QStringList>> gridRows(const QString& sql, int columns, const QString& dataType = QString());

    db::Connection& m_connection;
    QString m_key;
};
