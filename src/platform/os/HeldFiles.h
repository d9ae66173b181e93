#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLockFile;

/// Files that a running process is working on (a document while it is built, a file while it is written), marked
/// so that every process sees it: beside such a file lies "<file>.lock", a lock file that names its owner and that
/// the owner keeps locked. A lock whose owner has ended is free, so the files of a killed run are unheld and the
/// next run may remove them, while the files of a run still going, in this or another instance of the program,
/// are kept.
namespace HeldFiles {

/// The lock of `path`: "<path>.lock".
QString lockPath(const QString& path);

/// Why a hold could not be taken.
struct Refusal
{
    bool heldElsewhere = false; ///< a live process holds the file
    QString reason; ///< the teacher's words for it, or the system's reason the lock could not be made
};

/// Holds `path` for as long as the returned lock lives, waiting up to `waitMs` milliseconds for a process that
/// holds it. Nothing, with *refusal set, when a live process holds it or the lock cannot be made.
std::unique_ptr<QLockFile> hold(const QString& path, int waitMs = 0, Refusal* refusal = nullptr);

/// Removes from `folder` each regular file whose name `ours` accepts and that no live process holds, and the
/// locks of such names that processes which ended left behind. Returns the names removed. Nothing else in the
/// folder is touched.
QStringList removeUnheld(const QString& folder, const std::function<bool(const QString& name)>& ours);

} // namespace HeldFiles
