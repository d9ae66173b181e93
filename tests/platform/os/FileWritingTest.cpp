#include "platform/os/FileWriting.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

QStringList everything(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// A write replaces the file only when complete; one that fails leaves the old file whole, nothing beside it, and
// the system's reason.
TEST(FileWriting, WritesWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("試卷.docx"));
    QString reason;
    ASSERT_TRUE(FileWriting::writeAtomically(path, "first", &reason)) << reason.toStdString();
    ASSERT_TRUE(FileWriting::writeAtomically(path, "second"));
    EXPECT_EQ(contents(path), "second");
    EXPECT_EQ(everything(dir.path()), QStringList { QStringLiteral("試卷.docx") });

    {
        const FileWriting::ScopedWriteFault full([&](const QString& target) {
            return target == path ? QStringLiteral("No space left on device") : QString();
        });
        EXPECT_FALSE(FileWriting::writeAtomically(path, "third", &reason));
        EXPECT_EQ(reason, u"No space left on device");
        EXPECT_FALSE(FileWriting::copyFile(path, path, &reason));
        EXPECT_TRUE(FileWriting::writeAtomically(dir.filePath(QStringLiteral("other.csv")), "other"));
    }
    EXPECT_EQ(contents(path), "second");
    EXPECT_TRUE(FileWriting::writeAtomically(path, "third"));
    EXPECT_EQ(contents(path), "third");

    // A folder that does not exist: the system's own reason.
    const QString nowhere = dir.filePath(QStringLiteral("none/a.csv"));
    EXPECT_FALSE(FileWriting::writeAtomically(nowhere, "x", &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(FileWriting::failureText(nowhere, reason),
        QStringLiteral("無法寫入檔案:") + nowhere + QStringLiteral(" (") + reason + QLatin1Char(')'));
    EXPECT_EQ(everything(dir.path()), (QStringList { QStringLiteral("other.csv"), QStringLiteral("試卷.docx") }));
}

TEST(FileWriting, CopiesAFileOrSaysWhyNot)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("範本.docx"));
    ASSERT_TRUE(FileWriting::writeAtomically(source, "template"));
    QFile::setPermissions(source, QFile::ReadOwner);
    const QString copy = dir.filePath(QStringLiteral("copy.docx"));
    ASSERT_TRUE(FileWriting::writeAtomically(copy, "stale"));
    QString reason;
    ASSERT_TRUE(FileWriting::copyFile(source, copy, &reason)) << reason.toStdString();
    EXPECT_EQ(contents(copy), "template");
    EXPECT_TRUE(QFileInfo(copy).isWritable());

    EXPECT_FALSE(FileWriting::copyFile(dir.filePath(QStringLiteral("none.docx")), copy, &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(contents(copy), "template");
}
