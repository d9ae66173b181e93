#include "SampleBank.h"

#include "support/FileTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

QString sampleRoot()
{
    // The build lays the pristine installation out once; each test program works on a copy of its own, so
    // that no process can lock or change the bank another one reads.
    static QTemporaryDir dir;
    static const QString root = [] {
        const QString pristine = QStringLiteral(TEST_BUILD_DIR "/samplebank/sample");
        EXPECT_TRUE(QFileInfo::exists(pristine + QStringLiteral("/database/Examine.db")))
            << "the build lays the sample installation out in " << pristine.toStdString();
        const QString path = dir.filePath(QStringLiteral("sample"));
        copyTree(pristine, path);
        return path;
    }();
    return root;
}

void SampleBankTest::SetUp()
{
    TestContext::SetUp();
    context().setAppDir(sampleRoot());
}

QString SampleBankTest::useOwnDatabaseCopy()
{
    const QString own = m_root.filePath(QStringLiteral("app"));
    QDir(own).mkpath(QStringLiteral("database"));
    const QString copy = own + QStringLiteral("/database/Examine.db");
    EXPECT_TRUE(QFile::copy(sampleRoot() + QStringLiteral("/database/Examine.db"), copy));
    context().setAppDir(own);
    return copy;
}
