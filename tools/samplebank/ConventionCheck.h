#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

/// The conventions of a real bank that the program's rules rely on, checked on an installation: question
/// types coded as the rules read them (TypeConventions), indents that leave a column readable, lesson names with
/// their ordinal prefix, and report forms headed as the paper names the cognitive levels. Each breach adds one line
/// to `problems`. (Tables and pictures wider than a column are no breach: the papers fit them to their column.)
namespace ConventionCheck {

void run(db::Connection& connection, const QString& root, QStringList& problems);

/// Whether the two-way table shows `text` whole: it drops two characters of a lesson's text, and three more
/// when a "-" then leads, so the text must begin with a two-digit ordinal ("01…") or a unit and lesson
/// ("02-01…") and have a name after it.
bool hasOrdinalPrefix(const QString& text);

} // namespace ConventionCheck
