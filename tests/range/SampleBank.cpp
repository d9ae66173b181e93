#include "SampleBank.h"

#include "BankPlan.h"
#include "SampleContent.h"
#include "SampleInstallation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

QString sampleRoot()
{
    static QTemporaryDir dir;
    static const QString root = [] {
        QString error;
        const auto content = SampleContent::load({}, &error);
        EXPECT_TRUE(content) << error.toStdString();
        const auto plan = BankProfiles::make(QStringLiteral("sample"), *content, 0, &error);
        EXPECT_TRUE(plan) << error.toStdString();
        const QString path = dir.filePath(QStringLiteral("sample"));
        EXPECT_TRUE(SampleInstallation::generate(*plan, path, &error)) << error.toStdString();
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
