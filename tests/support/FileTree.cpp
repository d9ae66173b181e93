#include "support/FileTree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

bool copyTree(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to)) {
        ADD_FAILURE() << "cannot make " << to.toStdString();
        return false;
    }
    for (QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        const bool copied = it.fileInfo().isDir() ? QDir().mkpath(target) : QFile::copy(path, target);
        if (!copied) {
            ADD_FAILURE() << "cannot copy " << path.toStdString() << " to " << target.toStdString();
            return false;
        }
    }
    return true;
}
