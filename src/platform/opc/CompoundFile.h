#pragma once

#include <QByteArray>

/// The OLE compound file that holds a legacy Office file (.doc, .xls) and, since Office 2007, a package protected
/// by a password: read as far as its directory, bounded on any input.
namespace CompoundFile {

/// True when `bytes` are a compound file whose root holds an encrypted Office package (the streams
/// "EncryptionInfo" and "EncryptedPackage"). False for anything else, a directory that cannot be read included.
bool isEncryptedPackage(const QByteArray& bytes);

} // namespace CompoundFile
