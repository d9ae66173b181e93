#pragma once

#include "common/Database.h"

#include <QString>
#include <QStringList>

/// Reading the range lists ('k1','k2', ...) that pages hand over, and the SQL condition that keeps a
/// statement to the questions of such a list.
namespace RangeLists {

/// The entries of a quoted range list ('k1','k2' -> k1, k2), in order, empty entries included; a quote
/// inside an entry is written twice ('a''b' -> a'b) and a comma inside the quotes is the entry's own.
/// An empty text gives no entry.
QStringList items(const QString& quotedList);

/// Which key of QuesMaster (alias A) and quesrange (alias R) a list holds.
enum class Key
{
    Lesson,    ///< CLASS_TERM || LESN_NUM
    ClassTerm, ///< CLASS_TERM
    /// The book code (CLASS_TERM without its source character, the third) || LESN_NUM: a key of this form
    /// matches the lesson in every question source of the book.
    BookLesson,
};

/// The questions (alias A) whose key is in `list`, or, when the list holds shared-test entries ("#"), whose
/// quesrange rows carry such a key with "#" read as "0". With `quesrangeSubject` the quesrange rows are also
/// kept to the statement's subject, which the caller binds as :subj. The fragment binds the list parameters.
SqlFragment keyCondition(const QString& list, Key key, bool quesrangeSubject);

} // namespace RangeLists
