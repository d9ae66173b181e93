#pragma once

#include "common/RangeBlock.h"
#include "compose/DrawQueries.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class StringGridModel;
class TFormOutForm;
class TFormQUES4;
class WordApplication;

/// Writing a paper made without the wizard pages (the quick paper, direct output, the type/score page's output
/// button): the drawn paper handed to the layout page, its layout chosen from the subject, and its documents
/// written by the layout page's builders in a Word of their own.
namespace OneStep {

/// The pages a one-step paper works with; the program joins them at start-up.
struct OutputLinks
{
    TFormQUES4* layoutPage = nullptr;
    TFormOutForm* progress = nullptr;
    /// Where the Word of each run stays open with its documents, as Word stays open for the teacher: a later
    /// document never takes the name of one still open (null: each Word is let go after its run).
    std::vector<std::unique_ptr<WordApplication>>* openWords = nullptr;
};

/// The layout of a one-step paper from the subject's CodeSubject row (`found`, its BOOK_NUM): vertical for
/// one-book subjects ("4" for social studies, else "5"), horizontal otherwise ("1" for social studies with two
/// books, else "2"); elementary life curriculum and junior-high English are always "1". No row: "5".
QString LayoutCodeFor(bool found, int bookNum, const QString& schoGrd, const QString& subjCode);
/// The same, read from the bank; a failed read (its message shown) gives "5".
QString ChooseLayoutCode(const StatementRunner& run, const QString& schoGrd, const QString& subjCode);

/// Fills the paper type table (`rows` below its title row) as the review page keeps it.
void WritePaperTypeTable(StringGridModel& table, const QList<QStringList>& rows);

/// Hands the paper to the layout page for an unsaved paper: the range, the selection, the options reset for
/// the range's mode, the layout template and brackets first, the subject's name, the title without variant.
void HandToLayoutPage(TFormQUES4& page, const RangeBlock& range, const QStringList& lines);

/// One document of a run: the question paper of `kind`, or the detailed answer paper.
struct Document
{
    bool detailedAnswers = false;
    QString kind;
};

/// Starts a Word, writes the documents in A4 with `layoutCode`, saves and shows them. False when Word could
/// not be started or a document could not be completed (the teacher has been told); the documents written
/// before stay open in Word.
bool WriteDocuments(const OutputLinks& links, const QString& layoutCode, const QList<Document>& documents);

} // namespace OneStep
