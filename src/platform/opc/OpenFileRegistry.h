#pragma once

#include <QString>

/// The files that Office stand-ins hold open in this process (documents of a Word or Excel application).
/// While a file is registered, deleting or overwriting it must fail, as Office's lock made it fail on
/// Windows; the system's file helpers ask isOpen() before they delete, move or copy over a file.
/// Paths are compared as absolute, cleaned paths. Registration is counted: a file opened twice stays
/// registered until it is released twice.
namespace OpenFileRegistry {

void acquire(const QString& path);
void release(const QString& path);
bool isOpen(const QString& path);

} // namespace OpenFileRegistry
