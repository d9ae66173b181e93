#include "SampleBank.h"
#include "support/LibreOffice.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// The program beside the sample installation's files: its own folder is the application folder, so the
/// program is copied into a folder that links every entry of the installation.
QString installProgram(const QString& folder)
{
    for (const QFileInfo& entry : QDir(sampleRoot()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
        EXPECT_TRUE(QFile::link(entry.absoluteFilePath(), folder + QLatin1Char('/') + entry.fileName()));
    const QString program = folder + QStringLiteral("/quellon");
    EXPECT_TRUE(QFile::copy(QStringLiteral(QUELLON_EXECUTABLE), program));
    return program;
}

/// What the stand-in opener was handed, one record a start, once `count` records are there (at most a minute):
/// the program starts the opener without waiting for it, so its records may come after the program ended, and in
/// either order.
QStringList handedToOpener(const QString& records, int count)
{
    QDir folder(records, QStringLiteral("*.txt"), QDir::Name, QDir::Files);
    // A record that did not come in time shows in the list the caller checks. QDir keeps the listing it read.
    static_cast<void>(QTest::qWaitFor(
        [&] {
            folder.refresh();
            return folder.entryList().size() >= count;
        },
        60000));
    QStringList handed;
    for (const QString& name : folder.entryList()) {
        QFile record(folder.filePath(name));
        if (record.open(QIODevice::ReadOnly))
            handed << QString::fromUtf8(record.readAll()).trimmed();
    }
    handed.sort();
    return handed;
}

} // namespace

TEST(RemedialRun, ProgramStartedWithARemedialFileWritesAPaperLibreOfficeReadsAndEnds)
{
    QTemporaryDir root;
    const QString app = root.filePath("app");
    const QString temp = root.filePath("tmp");
    const QString bin = root.filePath("bin");
    for (const QString& folder : { app, temp, bin })
        ASSERT_TRUE(QDir().mkpath(folder));
    const QString program = installProgram(app);

    // The desktop opener records what the program hands to it, each start in a record of its own that appears whole.
    const QString opened = root.filePath("opened");
    ASSERT_TRUE(QDir().mkpath(opened));
    QFile opener(bin + "/xdg-open");
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" > \"%1/.$$\" && mv \"%1/.$$\" \"%1/$$.txt\"\n")
                     .arg(opened)
                     .toUtf8());
    opener.close();
    opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner);

    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("TMPDIR", temp);
    environment.insert("PATH", bin + ":" + environment.value("PATH"));
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(program, { "MA1sample.cor" });
    ASSERT_TRUE(run.waitForStarted());
    // No window is left waiting: the program ends by itself.
    if (!run.waitForFinished(120000)) {
        run.kill();
        run.waitForFinished();
        FAIL() << "the remedial run did not end";
    }
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0);

    QStringList documents;
    for (QDirIterator it(temp, { "*.docx" }, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        documents << QFileInfo(it.next()).fileName();
    documents.sort();
    EXPECT_EQ(documents, (QStringList { "1MA000001題目卷.docx", "1MA000001題目答案卷.docx" }));
    const QStringList handed = handedToOpener(opened, 2);
    ASSERT_EQ(handed.size(), 2) << handed.join(' ').toStdString();
    EXPECT_TRUE(handed[0].endsWith("1MA000001題目卷.docx"));
    EXPECT_TRUE(handed[1].endsWith("1MA000001題目答案卷.docx"));

    // Real office software reads both papers, every type of the subject's settings in its section.
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or pdftotext missing";
    QString error;
    ASSERT_TRUE(LibreOffice::convert(handed, "pdf", root.filePath("pdf"), &error)) << error.toStdString();
    for (const QString& document : handed) {
        const QString text
            = LibreOffice::pdfText(root.filePath("pdf/") + QFileInfo(document).completeBaseName() + ".pdf", &error);
        for (const char* section : { "選擇題", "是非題", "填充題", "計算題", "應用題" })
            EXPECT_TRUE(text.contains(QString::fromUtf8(section))) << document.toStdString() << " " << section;
    }
}
