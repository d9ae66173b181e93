#pragma once

#include "paper/reports/ReportError.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

/// The figures of the two-way specification table: the exam-range text, the table of lessons, question
/// types and cognitive levels with its subtotals and totals, and the header's school year, grade and term.
/// No widgets, no SQL.
namespace TwoWaySpec {

/// One row of the layout page's by-lesson analysis grid.
struct Lesson
{
    QString content; ///< the lesson's display text, " & " written " && "
    QString code; ///< the lesson key: book code and LESN_NUM
    QString lessonName; ///< LESN_NAME (" && ") when the content is a description, else empty
};

/// One record of the selection per lesson key, cognitive level and question type.
struct Record
{
    QString lessonKey; ///< as the grid's code
    QString level; ///< QUES_CATE
    QString type; ///< QUES_TYPE
    int questions = 0; ///< qcount
    int answers = 0; ///< anscount
    QString typeDesc; ///< questypedesc
};

/// A question type's scores in the paper type table: texts as typed, empty when not scored that way.
struct TypeScore
{
    QString perQuestion;
    QString perAnswer;
};
/// The first type row of the paper type table with this code; both scores empty when there is none.
using ScoreLookup = std::function<TypeScore(const QString& type)>;

/// Sixteen cells per row: A label, B type, C to N score and count per level pair, O and P the row's totals.
using Row = std::array<QString, 16>;

struct Table
{
    std::vector<Row> rows;
    std::vector<bool> subtotal; ///< per row: a lesson's subtotal row
    int outOfRange = 0; ///< records whose lesson has no row in the analysis grid
};

/// The text after "三、考試範圍：": each lesson's name (or title) once, joined by "、".
QString examRangeText(const std::vector<Lesson>& lessons, bool tasaSourceTicked);

/// The working table of the records, in their order (lesson key, then type): one row per lesson and type,
/// levels of one lesson and type in one row, a subtotal row after each lesson. No records: the one row the
/// table starts with. Throws ReportError for a score that is not a number.
Table accumulate(const std::vector<Record>& records, const std::vector<Lesson>& lessons, const ScoreLookup& scores,
    bool tasaSourceTicked);

/// The total of a column over the table's rows that are not subtotals.
long double columnTotal(const Table& table, int cell);
/// A total as the total row shows it: one decimal at most, no leading zero, nothing for zero ("12", ".5").
QString totalText(long double value);
/// A number in its shortest decimal form ("0", "12", "2.5").
QString decimalText(long double value);

/// The school year of a date in the Republic of China calendar: a school year starts on 1 August.
int schoolYear(const QDate& date);
/// The grade text of the header ("四年級") from the highest book's CLAS_GRD; `lastVolume` is the fourth
/// character of the range's last class term. Throws ReportError when the grade is read as a number and
/// is no digit.
QString gradeText(const QString& schoGrd, const QString& subjCode, const QString& clasGrd, const QString& lastVolume);
/// "第１學期" from CLAS_GRD's second character. Throws ReportError when it is no digit.
QString termText(const QString& clasGrd);
/// The character before the final quote of a quoted class-term list ('0301','0302' gives "2"): the
/// fourth character of its last class term; empty for an empty list.
QString lastVolumeOf(const QString& classTermList);

} // namespace TwoWaySpec
