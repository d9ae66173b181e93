#pragma once

#include "common/SavedWork.h"

namespace db {
class Connection;
}

/// The reads of resuming one saved work. Each read opens through OpenQuery: one that fails has shown its
/// "資料處理失敗" box and gives nothing, and the caller goes on without what depended on it.
class SavedWorkReader : public SavedWork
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

    std::optional<QStringList> lessons() override;
    bool variables(RangeBlock& range) override;
    std::optional<QStringList> selectionLines(QChar listDigit) override;
    std::optional<QList<QPair<QString, QString>>> filters() override;
    std::optional<QList<QStringList>> typeGridRows() override;
    std::optional<QList<QStringList>> paperTypeRows() override;
    std::optional<QList<QStringList>> weightRows(QChar dataType) override;
    std::optional<std::vector<QuestionPart>> question(const QString& quesNo) override;

private:
    std::optional<QList<QStringList>> gridRows(const QString& sql, int columns, const QString& dataType = QString());

    db::Connection& m_connection;
    QString m_key;
};
