#pragma once

#include "common/RangeModel.h"
#include "range/LessonTreeBuilder.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace db
{
class Connection;
}

/// A subject row of the subject tree.
struct SubjectRow
{
    QString code;
    QString name;
};

/// A book (source "0" row of CodeBookNum).
struct BookRow
{
    QString classTerm;
    QString name;
};

/// A topic of topic composition.
struct TopicRowData
{
    QString code;
    QString name;
};

/// The statements of the range page. Every value is bound; range lists are bound as one list parameter.
/// Every function throws db::DbError when its statement fails.
namespace RangeQueries
{

/// The bank's school level: SCHO_GRD of the first CodeEducation row; nullopt when the table is empty.
std::optional<QString> schoolLevel(db::Connection& connection);

/// Subjects of the level that have questions and book rows, with the greatest of their names.
std::vector<SubjectRow> subjects(db::Connection& connection, const QString& schoGrd);

/// The books (source "0") of a subject, by their fourth character.
std::vector<BookRow> books(db::Connection& connection, const QString& schoGrd, const QString& subjCode);

/// Whether the bank holds one of the subjects of the ready-made quick papers (which hides the quick paper).
bool hasQuickPaperSubject(db::Connection& connection);

/// The source codes of the given books (book codes: characters 1, 2 and 4 of the class term), in order.
QStringList sourceCodes(db::Connection& connection, const QString& schoGrd, const QString& subjCode,
                        const QStringList& bookCodes);

/// The rows of the flat lesson list of the given class terms ("#" read as "0").
std::vector<LessonListRow> lessonListRows(db::Connection& connection, const QString& schoGrd,
                                          const QString& subjCode, const QString& bookList);

/// The rows of the chapter tree of the given class terms ("#" read as "0").
std::vector<ChapterRow> chapterRows(db::Connection& connection, const QString& schoGrd, const QString& subjCode,
                                    const QString& bookList);

/// The lesson keys CLASS_TERM+RANGE_ST covered by an exam range of a book code (any source).
QStringList examRangeLessons(db::Connection& connection, const QString& schoGrd, const QString& subjCode,
                             const QString& rangeCode, const QString& bookCode);

/// The topics that some question of the given class terms carries, by topic code.
std::vector<TopicRowData> topics(db::Connection& connection, const QString& schoGrd, const QString& subjCode,
                                 const QString& classTermList);

/// Whether a CodeBookNum row of the level and subject has this class term.
bool bookExists(db::Connection& connection, const QString& schoGrd, const QString& subjCode,
                const QString& classTerm);

/// Whether some question type of the subject has a main type.
bool hasMainQuesType(db::Connection& connection, const QString& schoGrd, const QString& subjCode);

/// Whether the subject has the shared-test book at any level.
bool hasSharedTestBook(db::Connection& connection, const QString& subjCode);

/// The level of the subject's book rows (the first of them); nullopt when it has none.
std::optional<QString> subjectLevel(db::Connection& connection, const QString& subjCode);

/// The questions of the lesson list that the automatic paper can use: each question once, of a type
/// with automatic-composition settings, restricted to mobile-markable types in mode "8".
int countRangeQuestions(db::Connection& connection, const QString& schoGrd, const QString& subjCode,
                        const QString& lessonList, bool mobileMarking);

/// Book rows asked through the database for one level and subject.
class DbBookLookup : public RangeModel::BookLookup
{
public:
    DbBookLookup(db::Connection& connection, QString schoGrd, QString subjCode);
    bool bookExists(const QString& classTerm) override;

private:
    db::Connection& m_connection;
    QString m_schoGrd;
    QString m_subjCode;
};

} // namespace RangeQueries
