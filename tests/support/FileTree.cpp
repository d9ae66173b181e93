#include "support/FileTree.h"

#include <QFile>

#include <gtest/gtest.h>

#include <filesystem>

bool copyTree(const QString& from, const QString& to)
{
    // std::filesystem copies without syncing each file to disk, as QFile::copy does: a test's copy of an
    // installation then takes milliseconds instead of most of a second.
    std::error_code error;
    std::filesystem::copy(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(),
        std::filesystem::copy_options::recursive, error);
    if (error) {
        ADD_FAILURE() << "cannot copy " << from.toStdString() << " to " << to.toStdString() << ": " << error.message();
        return false;
    }
    return true;
}
