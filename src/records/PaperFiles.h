#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/// The saved papers' files in the folder 試卷管理 and how the paper list shows them; no widgets, no SQL.
namespace PaperFiles {

/// The names of the plain files of `folder` (no folders, no hidden files) that begin with `pperNo`, sorted by
/// name without regard to case. Nothing when the folder is missing or cannot be read. Names are compared as
/// text: a paper number never acts as a pattern.
std::optional<QStringList> filesOf(const QString& folder, const QString& pperNo);

/// True when the folder exists and its files can be listed.
bool readableFolder(const QString& folder);

/// The output kind shown for a file: its name after the paper number up to the first "."; "CSV" when that is
/// empty or the name has no ".".
QString kindOf(const QString& fileName, const QString& pperNo);

/// The creation date as the list shows it: the year of the Republic of China era, month and day
/// ("113/03/05"), then, when a time is stored, a space and its hours and minutes ("113/03/05 14:25").
QString dateText(const QString& entryDate, const QString& entryTime);

} // namespace PaperFiles
