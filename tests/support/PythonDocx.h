#pragma once

#include <QString>
#include <QStringList>

/// Reads documents back with python-docx (Debian's python3-docx, under /usr/bin/python3), which parses every part it
/// knows (the main document, styles, numbering, settings, headers and footers) with a strict XML reader.
namespace PythonDocx {

bool available();
/// What python-docx says about each of `files` that it cannot open, one line each; empty when it opens them all.
QString problems(const QStringList& files);

} // namespace PythonDocx
