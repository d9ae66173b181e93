#pragma once

#include <QString>
#include <QStringList>

/// Reads documents back with python-docx (Debian's python3-docx, under /usr/bin/python3), another reader than
/// the stand-in's and LibreOffice. Tests skip when it is missing.
namespace PythonDocx {

/// Whether /usr/bin/python3 can import docx.
bool available();
/// The documents of `files` that python-docx does not open, each with what it said; empty when it opens them all.
QStringList refused(const QStringList& files);

} // namespace PythonDocx
