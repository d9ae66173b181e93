#pragma once

#include <QString>

// File and folder helpers for the copies of templates and the working folders the system rebuilds.
// A path may be written with "\" for "/". None of them shows anything to the teacher.

/// Gives the owner the right to write the file (a copied read-only template must be saved by the
/// document engine). True when the file was writable or became so; false for a missing file.
bool ClearReadOnly(const QString& path);
/// Deletes the folder with everything in it. Symbolic links are removed, never followed; read-only
/// folders inside are opened up first. Returns whether nothing of the folder remains (true when there
/// was none). Failures do not stop the walk.
bool DeleteFolderTree(const QString& path);
/// Deletes the file unless Word or Excel holds it open (their lock made the deletion fail on Windows).
/// Returns whether no file is left at the path: true also when there was none.
bool DeleteClosedFile(const QString& path);
/// DeleteFolderTree, then creates the folder again, empty (one level: the parent must exist).
/// Returns whether the folder now exists and is empty.
bool RecreateFolder(const QString& path);
