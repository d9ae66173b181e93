/*
 * Names the remedial-analysis list's file and writes its lines: each line is ended by CR LF, the
 * text is encoded to Big5, the folder is made, and then the file is written in one step through
 * FileWriting.
 */
#include "paper/answers/RemedialList.h"

#include "platform/os/FileWriting.h"

#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>

namespace RemedialList {

QString fileName(const QString& paperId)
{
    return QStringLiteral("Exe/package.nw/scp_data/") + paperId + QStringLiteral(".csv");
}

bool save(const QString& path, const QStringList& lines, QString* error)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    QStringEncoder big5("Big5");
    // An invalid Big5 encoder fails the save before any folder or file is touched.
    if (!big5.isValid()) {
        *error = QStringLiteral("無法使用 Big5 編碼");
        return false;
    }
    const QByteArray bytes = big5.encode(text);
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("無法建立資料夾 ") + QFileInfo(path).absolutePath();
        return false;
    }
    return FileWriting::writeAtomically(path, bytes, error);
}

} // namespace RemedialList
