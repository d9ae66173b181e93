#pragma once

#include <QString>
#include <QStringList>

struct BankPlan;

/// Lays out a whole installation (bank, documents, templates, pictures, tracks, help, folders) and
/// checks one.
namespace SampleInstallation {

/// Writes the installation of `plan` into `root` (made when missing). Files of the same names are
/// replaced; nothing else in `root` is touched. Returns false and sets *error on the first failure.
bool generate(const BankPlan& plan, const QString& root, QString* error);

/// Checks the installation in `root`: the database opens with the expected schema and holds no NULL;
/// every question has its "0001" detail, its answer row and a document with its bookmarks "Q", "A" and
/// "R" + QUES_NO (and its listening track when it has one); every lesson with questions of a
/// chapter-tree subject has its names in CodeQuesRange. Returns one sentence per problem.
QStringList check(const QString& root);

} // namespace SampleInstallation
