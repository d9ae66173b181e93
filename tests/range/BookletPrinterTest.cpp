/*
 * Checks how BookletPrinter turns a lesson list into booklet keys, builds template, booklet and
 * working-copy paths, and runs a print against a sample bank. The fixture builds each request from
 * the sample root and a fixed day, so the working-copy name a run produces can be predicted, and
 * its launcher records what a run starts.
 */
#include "range/BookletPrinter.h"

#include "SampleBank.h"
#include "platform/opc/OpcPackage.h"
#include "platform/opc/OpenFileRegistry.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(BookletPrinter, KeysTable)
{
    struct Case
    {
        const char* lessons;
        QStringList sources;
        QStringList expected;
    };
    // Only a key that repeats the one right before it is dropped; the same key further on stays,
    // as in the first case. Keys whose source isn't among the ticked ones drop out.
    const Case cases[] = {
        {"'030101','03#101','035101','03#101'", {"0", "#", "5"}, {"030101", "03#101", "035101", "03#101"}},
        {"'030101','030101','030102'", {"0"}, {"030101", "030102"}}, // a repeated key right after itself
        {"'030101','',''", {"0"}, {"030101"}},                      // empty entries give no key
        {"'035101','030101'", {"0"}, {"030101"}},                   // a source not ticked
        {"", {"0"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lessons);
        EXPECT_EQ(BookletPrinter::bookletKeys(QString::fromUtf8(c.lessons), c.sources), c.expected);
    }
}

TEST(BookletPrinter, NamesAndFolders)
{
    // The subject code picks the template file; CH and MA give different names.
    EXPECT_EQ(BookletPrinter::templatePath("/app", "1", "CH"), "/app/Exe/ql1b.docx");
    EXPECT_EQ(BookletPrinter::templatePath("/app", "1", "MA"), "/app/Exe/ql1a.docx");
    EXPECT_EQ(BookletPrinter::bookletPath("/app", "QuesList", "1", "CH", "030101").value_or(QString()),
              "/app/quesdoc1CH/QuesList/ql1CH030101.docx");
    // A key that climbs out of the folder with ".." or starts with "/" gives no path at all.
    EXPECT_FALSE(BookletPrinter::bookletPath("/app", "QuesList", "1", "CH", "01/../../x"));
    EXPECT_FALSE(BookletPrinter::bookletPath("/app", "QuesList", "1", "CH", "/../../../etc/passwd"));
    // The base name is built from the day given, so different days give different names.
    EXPECT_EQ(BookletPrinter::workingCopyBase("/tmp/q", QDate(2026, 12, 10)), "/tmp/q/ql1151210");
    EXPECT_EQ(BookletPrinter::workingCopyBase("/tmp/q", QDate(2027, 1, 5)), "/tmp/q/ql1160105");
}

namespace
{

class BookletRunTest : public SampleBankTest
{
protected:
    BookletPrinter::Request request(const QString& subject, const QString& lessons, const QStringList& sources)
    {
        BookletPrinter::Request r;
        r.appDir = sampleRoot();
        r.tempDir = context().tempDir();
        // A fixed day keeps the working-copy name the same on every run, matching the names the
        // tests expect.
        r.today = QDate(2026, 12, 10);
        r.folderName = "QuesList";
        r.schoGrd = "1";
        r.subjCode = subject;
        r.lessonList = lessons;
        r.tickedSources = sources;
        return r;
    }
};

} // namespace

TEST_F(BookletRunTest, KeysApartAreInsertedOnce)
{
    // bookletKeys keeps the repeated key here because its copies aren't adjacent, yet only two
    // documents are inserted, so print inserts each key once.
    const auto result = BookletPrinter::print(request("MA", "'03010101','03010201','03010101'", {"0"}));
    ASSERT_EQ(result.outcome, BookletPrinter::Result::Outcome::Printed);
    EXPECT_EQ(result.inserted.size(), 2);
    EXPECT_EQ(result.workingCopy, context().tempDir() + "/ql1151210.docx");
    // A single launch, of the working copy itself.
    ASSERT_EQ(launcher->calls.size(), 1);
    EXPECT_EQ(launcher->calls[0].target, result.workingCopy);
    // Other subjects keep the template's own horizontal page.
    const auto package = OpcPackage::open(result.workingCopy);
    ASSERT_TRUE(package);
    EXPECT_FALSE(package->part("word/document.xml").contains("tbRl"));
}

TEST_F(BookletRunTest, WorkingCopyHeldOpenGetsTheNextName)
{
    const QString held = context().tempDir() + "/ql1151210.docx";
    QFile file(held);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Registering the file as open makes print treat the first name as taken; it must pick the
    // "_1" name and leave the held file in place.
    OpenFileRegistry::acquire(held);
    const auto result = BookletPrinter::print(request("CH", "'030101'", {"0"}));
    OpenFileRegistry::release(held);
    EXPECT_EQ(result.workingCopy, context().tempDir() + "/ql1151210_1.docx");
    EXPECT_TRUE(QFileInfo::exists(held));
}

TEST_F(BookletRunTest, MissingTemplateStartsNothing)
{
    BookletPrinter::Request r = request("CH", "'030101'", {"0"});
    // appDir points where no template exists; the run must stop before launching anything or
    // writing to the temp folder.
    r.appDir = appDir() + "/elsewhere";
    const auto result = BookletPrinter::print(r);
    EXPECT_EQ(result.outcome, BookletPrinter::Result::Outcome::MissingTemplate);
    EXPECT_EQ(result.missingPath, r.appDir + "/Exe/ql1b.docx");
    EXPECT_TRUE(launcher->calls.isEmpty());
    EXPECT_TRUE(QDir(context().tempDir()).entryList(QDir::Files).isEmpty());
}
