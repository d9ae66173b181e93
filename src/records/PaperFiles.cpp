/*
 * Lists a paper's files by name prefix, and turns a file name and a stored date and time into the
 * text the list shows.
 */
#include "records/PaperFiles.h"

#include <QDir>
#include <QFileInfo>

namespace PaperFiles {

bool readableFolder(const QString& folder)
{
    const QFileInfo info(folder);
    // Execute permission on a folder is what allows its entries to be reached, so it is checked
    // along with read permission.
    return info.isDir() && info.isReadable() && info.isExecutable();
}

std::optional<QStringList> filesOf(const QString& folder, const QString& pperNo)
{
    if (!readableFolder(folder))
        return std::nullopt;
    const QStringList names
        = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    QStringList files;
    for (const QString& name : names) {
        if (name.startsWith(pperNo, Qt::CaseInsensitive))
            files << name;
    }
    return files;
}

QString kindOf(const QString& fileName, const QString& pperNo)
{
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'));
    // For paper "A12", the file "A12PDF.pdf" gives "PDF" and "A12.csv" gives an empty kind, shown
    // as "CSV"; a name with no dot gives an index of -1 and is also empty.
    const QString kind = dot < pperNo.size() ? QString() : fileName.mid(pperNo.size(), dot - pperNo.size());
    return kind.isEmpty() ? QStringLiteral("CSV") : kind;
}

QString dateText(const QString& entryDate, const QString& entryTime)
{
    QString text;
    if (!entryDate.isEmpty()) {
        // Stored as yyyymmdd: 20240305 becomes 113/03/05, which is the year less 1911.
        text = QString::number(entryDate.left(4).toInt() - 1911) + QLatin1Char('/') + entryDate.mid(4, 2)
            + QLatin1Char('/') + entryDate.mid(6, 2);
    }
    if (!entryTime.isEmpty())
        text += QLatin1Char(' ') + entryTime.left(2) + QLatin1Char(':') + entryTime.mid(2, 2);
    return text;
}

} // namespace PaperFiles
