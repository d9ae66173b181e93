#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

/// Writing the files the system makes so that a failure never leaves half a file: the bytes go to a hidden
/// temporary file beside the target, which is flushed to the disk and then renamed over the target. A failed
/// write leaves the target as it was and tells the system's reason (a full disk, a folder that refuses). The
/// temporary file is held (HeldFiles) while it is written, so the one a killed run leaves can be told from the one
/// another run is writing.
namespace FileWriting {

/// Writes `bytes` to `path`, replacing a file of that name only once every byte is on the disk. False, with
/// the system's reason in *reason, when the file could not be written.
bool writeAtomically(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

/// Copies the file `from` to `to` the same way (a file at `to` is replaced only by a complete copy), without
/// waiting for the disk: copies are working files, made again when lost. False, with the reason, when `from`
/// cannot be read or `to` cannot be written.
bool copyFile(const QString& from, const QString& to, QString* reason = nullptr);

/// Whether `fileName` is the name of a temporary file of this module: "." + the target's name + "." + a random
/// tag + ".tmp".
bool isTemporaryName(const QString& fileName);
/// Removes from `folder` the temporary files that writes stopped midway left (a killed run): those no running
/// write holds. Returns the names removed.
QStringList removeLeftovers(const QString& folder);

/// The teacher's sentence for a write that failed: "無法寫入檔案:" + path + " (" + reason + ")".
QString failureText(const QString& path, const QString& reason);

/// What the next writes to a path meet: an empty text writes, any other text fails the write with that text as
/// the reason, before anything is written (as a disk that is full fails it).
using WriteFault = std::function<QString(const QString& path)>;
/// Puts `fault` in the way of every write of this module, in the whole process; an empty function takes it away.
/// Tests use it: a full disk cannot be had on demand, and permissions do not stop a process run as root.
void setWriteFault(WriteFault fault);

/// Puts a fault in the way of every write for as long as it lives.
class ScopedWriteFault
{
public:
    explicit ScopedWriteFault(WriteFault fault) { setWriteFault(std::move(fault)); }
    ~ScopedWriteFault() { setWriteFault({}); }
    ScopedWriteFault(const ScopedWriteFault&) = delete;
    ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;
};

} // namespace FileWriting
