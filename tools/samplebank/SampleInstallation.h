#pragma once

#include <QString>
#include <QStringList>

struct BankPlan;

/// Lays out a whole installation (bank, documents, templates, pictures, tracks, help, folders) and
/// checks one.
namespace SampleInstallation {

/// Writes the installation of `plan` into `root` (made when missing). Files of the same names are
/// replaced; nothing else in `root` is touched. The installation is built beside `root` and moved in only
/// when complete: on a failure while it is built (false, *error set) `root` is as it was. It is moved in one
/// folder of the top level at a time, the database's last, under a marker in `root` that names the folder under
/// way: a run stopped while it moves leaves the marker, which check() reports, and the next run lays the
/// installation out whole. A staging folder that a stopped run left beside `root` is removed first.
/// The new bank numbers its papers from the first again: before the installation is moved in, the files of the
/// paper folder 試卷管理 that the sample does not lay out (papers written on the earlier bank, their CSVs and
/// reports) are moved into a new folder of `root`, "試卷管理-重設前-" + the time, which *movedAside names (empty
/// when nothing was moved), so that no later paper overwrites them.
bool generate(const BankPlan& plan, const QString& root, QString* error, QString* movedAside = nullptr);

/// Whether the database in `root` is one to keep rather than lay a new sample over: it opens (read only) with
/// the schema version of this program and holds subjects and questions, and no move into `root` was stopped
/// midway. Otherwise *reason says why not.
bool keepsExisting(const QString& root, QString* reason);

/// Checks the installation in `root`: no move into it was stopped midway; the database opens with the
/// expected schema and holds no NULL; every question has its "0001" detail, its answer row and a document
/// that an output run prints, or else QUES_NO and what the run says of the document (QuestionDocument: its
/// parts read as the word processor that saved it shows them), and its listening track when it has one; every lesson
/// with questions of a chapter-tree subject has its names in CodeQuesRange; the templates, the question
/// booklets of CH and MA and the help documents are there. Reads only: the database keeps its bytes.
/// Returns one sentence per problem.
QStringList check(const QString& root);

} // namespace SampleInstallation
