#pragma once

#include "common/BoundStatement.h"
#include "common/RangeModel.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace db {
class Connection;
}

/// A saved paper's number and its row in PaperMaster, and the code of a strengthening-practice paper.
namespace PaperRecord {

/// The last number recorded for a school level and subject: the highest pper_no that is `prefix` (level and
/// subject code) followed by exactly six digits, so numbers of a longer subject code beginning with the same
/// letters do not count. Reads pper_no.
BoundStatement lastPaperNumber(const QString& prefix);

/// The number after `lastNumber` for `prefix`: prefix + "000001" when there is none, else the six characters
/// after the prefix plus one, six digits wide.
QString nextPaperNumber(const QString& prefix, const QString& lastNumber);

/// The ticked books of the range page as the record keeps them: ",(" + key + ")" per ticked book and ticked
/// source (the book's key with its source character replaced by the source's, a "#" source keeping the key; the
/// key alone when the source tree is empty), and "," + name per book, each book name once, after the ticked
/// subject's name.
struct RangeNames
{
    QString classTerms; ///< CLASS_TERM_ST
    QString bookNames; ///< CLASS_TERM_END
};
RangeNames rangeNames(const RangeModel::Tree& subjects, const RangeModel::Tree& sources);

/// What a paper variant's row records besides its number.
struct Paper
{
    QString schoGrd;
    QString subjCode;
    QString name; ///< the paper name with the variant's label
    RangeNames range;
    QDateTime time; ///< pper_date and ENTRY_DATE "yyyyMMdd", ENTRY_TIME "hhmmss"
};

/// The statement that records a paper: pper_no, pper_name, pper_date, subj_code, scho_grd, CLASS_TERM_ST,
/// CLASS_TERM_END, ENTRY_DATE and ENTRY_TIME, every value bound.
BoundStatement insertPaper(const QString& number, const Paper& paper);

/// Gives the paper the next number of its level and subject and records it, both in one immediate
/// transaction, so two runs never take one number. Returns the number; on a database error shows
/// "資料處理失敗" with the error, records nothing and returns nothing.
std::optional<QString> recordPaper(db::Connection& connection, const Paper& paper);

/// The statement that removes a paper's row: pper_no bound.
BoundStatement deletePaper(const QString& number);

/// The papers an output run numbered, and whether a document of each was made. A number stays taken while the
/// run goes on; a variant of which nothing was made gives its row up at the end of the run, so paper management
/// never lists a paper that has no file.
class RunPapers
{
public:
    /// A variant was numbered and recorded.
    void recorded(const QString& number) { m_papers.push_back({ number, false }); }
    /// A document of the variant recorded last was made.
    void documentMade();
    /// Removes the row of every paper of which no document was made and no file lies in `folder` (the saved
    /// papers' folder). A database error is shown ("資料處理失敗") and the other rows are still removed.
    void removeUnmade(db::Connection& connection, const QString& folder) const;

private:
    struct Paper
    {
        QString number;
        bool made = false;
    };
    std::vector<Paper> m_papers;
};

/// 0 to 9 give the digit, 10 to 35 the letters "A" to "Z".
QString codeChar(int n);

/// The code of a strengthening-practice paper made at `time`: the subject, one character each for the month
/// (in odd years 12 further on), the day and the hour, and the second of the hour as at least three upper-case
/// hexadecimal digits (MA at 2024-03-05 14:07:09 gives MA35E1AD).
QString practiceCode(const QString& subjCode, const QDateTime& time);

} // namespace PaperRecord
