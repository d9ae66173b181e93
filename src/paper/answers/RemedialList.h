#pragma once

#include <QString>
#include <QStringList>

/// The remedial-analysis list of a mobile-marking paper, which the remedial-analysis application beside the
/// system reads: one "$"-separated line per question, in the folder "Exe/package.nw/scp_data".
namespace RemedialList {

/// The list's file, relative to the executable's folder: the paper's identity and ".csv".
QString fileName(const QString& paperId);

/// Writes the lines, each ended by CR LF, in the Traditional Chinese code page (Big5) without a byte-order
/// mark, replacing a file of that name; the folder is created when missing. False, with *error set, when the
/// file cannot be written.
bool save(const QString& path, const QStringList& lines, QString* error);

} // namespace RemedialList
