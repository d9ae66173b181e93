#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/// Reading a file that comes from outside the system (a file another program drops into a folder): only a
/// regular file is read. A symbolic link is not followed and a FIFO or device is not opened for reading, so such
/// a name can neither lead the reader out of its folder nor keep it waiting.
namespace RegularFile {

/// The bytes of the regular file at `path`; nothing, with the system's reason in *reason, for anything else or
/// when it cannot be read.
std::optional<QByteArray> read(const QString& path, QString* reason = nullptr);

/// Whether something other than a regular file bears the name `path`, links not followed: a symbolic link (also
/// one that leads nowhere or out of its folder), a FIFO, a device, a socket or a folder. False when nothing does.
bool isOtherThanRegular(const QString& path);

} // namespace RegularFile
