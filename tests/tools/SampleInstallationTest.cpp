/*
 * Tests the generator that lays out a sample installation and the check that inspects one.
 * Read-only tests share a fixture that copies the build's "sample" profile once per suite into a
 * temporary folder, and documentOf() turns a QuesMaster condition into the path of that question's
 * document. The breakage tests copy that copy again for each case, break one thing through SQL,
 * the document XML of an OpcPackage, or a workbook, and expect SampleInstallation::check to report
 * exactly the expected lines. Other tests generate fresh installations to check atomic failure,
 * moving earlier papers aside, recovery from interrupted moves, byte-identical output, profiles,
 * the command line's exit codes and opening the files in LibreOffice.
 */
#include "BankPlan.h"
#include "ConventionCheck.h"
#include "SampleContent.h"
#include "SampleInstallation.h"
#include "TypeConventions.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/excel/ExcelApplication.h"
#include "platform/excel/ExcelWorkbook.h"
#include "platform/opc/OpcPackage.h"
#include "platform/word/WordApplication.h"
#include "platform/word/WordSelection.h"
#include "support/FileTree.h"
#include "support/LibreOffice.h"
#include "support/QtPrinters.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

// Loads the sources again on each call. A load failure is recorded and gives no plan. An error
// from BankProfiles::make is written but never reported here.
std::optional<BankPlan> plan(const QString& profile, int largeCount = 0)
{
    QString error;
    const auto content = SampleContent::load({}, &error);
    EXPECT_TRUE(content) << error.toStdString();
    return content ? BankProfiles::make(profile, *content, largeCount, &error) : std::nullopt;
}

/// Generates a profile into a new temporary folder.
std::unique_ptr<QTemporaryDir> install(const QString& profile, int largeCount = 0)
{
    // The folder is created before planning, so a failed plan still returns an existing, empty
    // folder. The unique_ptr keeps it alive, and QTemporaryDir deletes it when destroyed.
    auto dir = std::make_unique<QTemporaryDir>();
    const auto p = plan(profile, largeCount);
    QString error;
    EXPECT_TRUE(p && SampleInstallation::generate(*p, dir->path(), &error)) << error.toStdString();
    return dir;
}

/// The installation of a small profile that the build laid out with the samplebank program (read only).
QString builtProfile(const QString& profile)
{
    // TEST_BUILD_DIR is a string literal joined at compile time to the fixed sub-path.
    return QStringLiteral(TEST_BUILD_DIR "/samplebank/") + profile;
}

/// Every file under `root` with the hash of its bytes.
std::map<QString, QByteArray> fingerprint(const QString& root)
{
    // Only files are hashed, hidden ones included, so an added marker or journal file changes the
    // result. An empty folder that appears or disappears does not.
    std::map<QString, QByteArray> files;
    for (QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // Keys are paths relative to `root` with their leading '/', so two installations in
        // different folders compare equal.
        files[path.mid(root.size())] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }
    return files;
}

void execute(const QString& databasePath, const QString& sql)
{
    // Each call opens its own connection and closes it at the end of the scope, so nothing stays
    // open while check() or a copy runs.
    db::Connection connection(databasePath);
    db::Query(connection, sql).execSql();
}

QString scalar(const QString& databasePath, const QString& sql)
{
    db::Connection connection(databasePath);
    db::Query q(connection, sql);
    q.open();
    // An empty string stands for both "no row" and an empty value, so callers must not tell them
    // apart.
    return q.eof() ? QString() : q.fieldStringAt(0);
}

QString documentXml(const QString& path)
{
    const auto package = OpcPackage::open(path);
    // Gives the main document part as text, or an empty string when the file cannot be opened as a
    // package.
    return package ? QString::fromUtf8(package->part(package->mainPartName())) : QString();
}

/// A copy of the sample installation the build laid out, made once for the tests of this file that only read it.
class SampleInstallationTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The build's folder is only read. Every test works on this copy or on a further copy of
        // it, and the result of copyTree is not checked here.
        s_sample = new QTemporaryDir;
        copyTree(builtProfile(QStringLiteral("sample")), s_sample->path());
    }
    static void TearDownTestSuite()
    {
        delete s_sample;
        s_sample = nullptr;
    }
    static QString root() { return s_sample->path(); }
    static QString database() { return root() + QStringLiteral("/database/Examine.db"); }
    /// The document of the first question whose QuesMaster row matches `where`.
    static QString documentOf(const QString& where, QString* number = nullptr)
    {
        // Builds the document's relative path and its number in one row. For example, grade 1, MA,
        // class term 0301, lesson 0101 and number 1MA0000002 give
        // "1MA/Single/03010101/1MA0000002|1MA0000002". `where` is pasted into the SQL as it
        // stands, and the lowest matching number wins.
        const QString row = scalar(database(),
            QStringLiteral("SELECT SCHO_GRD || SUBJ_CODE || '/Single/' || CLASS_TERM || LESN_NUM || '/' || QUES_NO || "
                           "'|' || QUES_NO"
                           " FROM QuesMaster WHERE ")
                + where + QStringLiteral(" ORDER BY QUES_NO LIMIT 1"));
        if (number)
            *number = row.section(QLatin1Char('|'), 1);
        // With no matching row the section is empty, and the path ends in "/quesdoc.docx", which
        // check-related expectations then miss.
        return root() + QStringLiteral("/quesdoc") + row.section(QLatin1Char('|'), 0, 0) + QStringLiteral(".docx");
    }

    // Owned by the suite. It is created in SetUpTestSuite and deleted in TearDownTestSuite, so
    // every test of the fixture sees the same copy.
    static QTemporaryDir* s_sample;
};

QTemporaryDir* SampleInstallationTest::s_sample = nullptr;

} // namespace

// The untouched sample must give no problems at all.
TEST_F(SampleInstallationTest, CheckPassesOnTheSample) { EXPECT_EQ(SampleInstallation::check(root()), QStringList()); }

TEST_F(SampleInstallationTest, FilesTheSystemOpensAreThere)
{
    for (const char* name : { "Exe/橫書.docx", "Exe/橫書_排版.docx", "Exe/橫書_顯隱.docx", "Exe/橫書_顯隱_排版.docx",
             "Exe/橫書_簡答卷.docx", "Exe/直書_簡答卷.docx", "Exe/橫書_解答卷.docx", "Exe/直書_解答卷.docx",
             "Exe/quesa.docx", "Exe/DocTemp.docx", "Exe/ql1a.docx", "Exe/ql1b.docx", "Exe/TitleRange.docx",
             "Exe/TitleRangeH.docx", "Exe/TitleRangeH_B5.docx", "Exe/Sel_1.docx", "Exe/Sel_6.docx",
             "Exe/40題空白答案卡.docx", "Exe/70題空白答案卡.docx", "Exe/Picture/card40W.jpg", "Exe/Picture/card40B.jpg",
             "Exe/Picture/card70W.jpg", "Exe/Picture/card70B.jpg", "Exe/Picture/word.jpg", "Exe/Picture/mp3.jpg",
             "Exe/Picture/pdf.jpg", "Exe/package.nw/cor_data/MA1sample.cor", "MP3/EN/0301/01-AudioTrack 01.mp3",
             "輔助說明/使用手冊.docx", "輔助說明/電腦命題1.docx", "輔助說明/閱讀專區1.docx",
             "輔助說明/Quellon國小題庫問題QA.htm", "quesdoc1CH/QuesList/ql1CH030101.docx",
             "quesdoc1MA/QuesList/ql1MA03010101.docx", "圖庫素材/數學/第 5 冊/單元一　10000以內的數/數字卡.jpg",
             "輔助試卷/國語/第 5 冊/第一課　秋天的顏色/學習單.docx",
             "閱讀專區/國語/第 5 冊/第一課　秋天的顏色/學習單.docx" }) {
        EXPECT_TRUE(QFileInfo(root() + QLatin1Char('/') + QString::fromUtf8(name)).isFile()) << name;
    }
    // These folders must exist even when they are empty, such as the paper folder that reset
    // leaves behind.
    for (const char* name :
        { "試卷管理", "練習成卷", "ExamIndex", "Exe/package.nw/scp_data", "quesdoc1EVL", "閱讀專區/國語/首冊" })
        EXPECT_TRUE(QFileInfo(root() + QLatin1Char('/') + QString::fromUtf8(name)).isDir()) << name;
}

// The help documents every page opens by name.
TEST_F(SampleInstallationTest, HelpDocumentsAreThere)
{
    // Thirteen help pages are named alone, and the four pages below add steps 1–4 each.
    QStringList names = { QStringLiteral("自動出卷"), QStringLiteral("題本列印1"), QStringLiteral("關鍵字搜尋"),
        QStringLiteral("試卷預覽"), QStringLiteral("使用手冊"), QStringLiteral("試卷管理1"),
        QStringLiteral("試卷管理2"), QStringLiteral("命題操作紀錄"), QStringLiteral("強化練習"),
        QStringLiteral("練習成卷"), QStringLiteral("輔助試卷1"), QStringLiteral("圖庫素材1"),
        QStringLiteral("閱讀專區1") };
    for (const QString& page : { QStringLiteral("電腦命題"), QStringLiteral("手動命題"), QStringLiteral("主題命題"),
             QStringLiteral("手機閱卷") }) {
        for (int step = 1; step <= 4; ++step)
            names << page + QString::number(step);
    }
    WordApplication word;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        WordDocument& doc
            = word.Documents().Open(root() + QStringLiteral("/輔助說明/") + name + QStringLiteral(".docx"));
        // More than 20 characters shows each document holds real help text and not just an empty
        // paragraph.
        EXPECT_GT(doc.Content().Text().size(), 20);
        // Each document is closed before the next opens, so only one is open at a time.
        doc.Close();
    }
}

TEST_F(SampleInstallationTest, TemplatesAreOneEmptyParagraph)
{
    WordApplication word;
    WordDocument& doc = word.Documents().Open(root() + QStringLiteral("/Exe/橫書.docx"));
    // An empty document's text is its single paragraph mark.
    EXPECT_EQ(doc.Content().Text(), QStringLiteral("\r"));
    WordDocument& choice = word.Documents().Open(root() + QStringLiteral("/Exe/Sel_3.docx"));
    // The choice-symbol template holds its symbol followed by the paragraph mark.
    EXPECT_EQ(choice.Content().Text(), QStringLiteral("③\r"));
    WordDocument& range = word.Documents().Open(root() + QStringLiteral("/Exe/TitleRange.docx"));
    EXPECT_TRUE(range.Bookmarks().Exists(QStringLiteral("TitleRange")));
}

// Each part is one paragraph, as the builders' numbering relies on: "Q" from the document's start holds the
// question's lines, its picture or table and its choices separated by line breaks; "A" and "R" follow, then
// the final empty paragraph.
TEST_F(SampleInstallationTest, QuestionDocumentsHoldEachPartAsOneParagraph)
{
    struct Case
    {
        const char* what;
        const char* where;
        // In these patterns "\r" ends a paragraph, "\v" is a line break inside one, and "\x01" is
        // where the picture or table is expected in the range's text.
        const char* question; ///< pattern of the "Q" range's text
    };
    const Case cases[] = {
        { "choices", "SUBJ_CODE = 'CH' AND QUES_TYPE = '55'", "^[^\r\v]+\v\\(1\\)[^\r\v]+\\(4\\)[^\r\v]+\r$" },
        { "passage, question and choices", "QUES_NO IN (SELECT QUES_NO FROM QuesDetail WHERE QUES_DETL LIKE '閱讀短文%')",
            "^閱讀短文，回答問題：\v[^\r\v]+\v[^\r\v]+\v\\(1\\)[^\r\v]+\r$" },
        { "picture", "QUES_NO IN (SELECT QUES_NO FROM QuesDetail WHERE QUES_DETL LIKE '數一數%')",
            "^數一數[^\r\v]+\v\x01\v\\(1\\)[^\r\v]+\r$" },
        { "table", "QUES_NO IN (SELECT QUES_NO FROM QuesDetail WHERE QUES_DETL LIKE '根據下表%')",
            "^根據下表[^\r\v]+\v\x01\v\\(1\\)[^\r\v]+\r$" },
    };
    WordApplication word;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString no;
        WordDocument& doc = word.Documents().Open(documentOf(QString::fromUtf8(c.where), &no));
        WordSelection& sel = doc.Selection();
        // Selects the range of the bookmark named "Q" followed by the question number.
        sel.GoTo(-1, 0, 0, QStringLiteral("Q") + no);
        // The question range must start at the very beginning of the document.
        EXPECT_EQ(sel.Start(), 0);
        const QString question = sel.Text();
        EXPECT_TRUE(QRegularExpression(QString::fromUtf8(c.question)).match(question).hasMatch())
            << question.toStdString();
        const int questionEnd = sel.End();
        sel.GoTo(-1, 0, 0, QStringLiteral("A") + no);
        // The answer range starts exactly where the question range ends, with no text between
        // them.
        EXPECT_EQ(sel.Start(), questionEnd);
        // The answer paragraph reads the answer marker, then the QuesAnswer value of the same
        // question, then one paragraph mark.
        EXPECT_EQ(sel.Text(),
            QStringLiteral("《答案》")
                + scalar(database(), QStringLiteral("SELECT QUES_ANSW FROM QuesAnswer WHERE QUES_NO = '%1'").arg(no))
                + QLatin1Char('\r'));
        const int answerEnd = sel.End();
        sel.GoTo(-1, 0, 0, QStringLiteral("R") + no);
        EXPECT_EQ(sel.Start(), answerEnd);
        EXPECT_TRUE(sel.Text().startsWith(QStringLiteral("《解析》")));
        // Exactly one paragraph mark means the explanation is a single paragraph.
        EXPECT_EQ(sel.Text().count(QLatin1Char('\r')), 1);
        // Content().End() - 1 is the start of the final empty paragraph's mark, so nothing else
        // lies between the explanation and it.
        EXPECT_EQ(sel.End(), doc.Content().End() - 1); // only the final empty paragraph follows
        doc.Close();
    }
}

TEST_F(SampleInstallationTest, SomeDocumentsHoldAPictureATableAndAnEquationField)
{
    const QString picture = documentXml(
        documentOf(QStringLiteral("QUES_NO IN (SELECT QUES_NO FROM QuesDetail WHERE QUES_DETL LIKE '數一數%')")));
    EXPECT_TRUE(picture.contains(QStringLiteral("<w:drawing")));
    const QString table = documentXml(
        documentOf(QStringLiteral("QUES_NO IN (SELECT QUES_NO FROM QuesDetail WHERE QUES_DETL LIKE '根據下表%')")));
    EXPECT_TRUE(table.contains(QStringLiteral("<w:tbl>")));

    // Both fit a column of a two-column A4 paper (4,891 twips) beside the bracket and number of their choice
    // questions (2.3 cm).
    const auto match = [](const QString& xml, const char* pattern) {
        return QRegularExpression(QString::fromLatin1(pattern)).match(xml).captured(1).toLongLong();
    };
    const double limit = TypeConventions::figureWidthPt(QStringLiteral("1"), QStringLiteral("MA"), true, 2.3);
    // 4,891 twips is 244.55 pt. Subtracting 2.3 cm (65.20 pt) leaves 179.35 pt, so the width is
    // 179.4 to within 0.1.
    EXPECT_NEAR(limit, 179.4, 0.1);
    const qint64 pictureEmu = match(picture, "<wp:extent cx=\"(\\d+)\"");
    EXPECT_GT(pictureEmu, 0);
    // A point is 12,700 EMUs. The extra half point allows for rounding the width to a whole number
    // of EMUs.
    EXPECT_LE(pictureEmu, (limit + 0.5) * 12700); // EMUs rounded
    const qint64 tableTwips = match(table, "<w:tblW w:w=\"(\\d+)\"");
    EXPECT_GT(tableTwips, 0);
    // A point is 20 twips, so the limit is about 3,587 twips.
    EXPECT_LE(tableTwips, limit * 20);
    const QString equation = documentXml(
        documentOf(QStringLiteral("QUES_NO IN (SELECT QUES_NO FROM QuesDetail WHERE QUES_DETL LIKE '計算：%/%')")));
    // The fraction question's document must hold an EQ field whose \f switch draws the fraction.
    EXPECT_TRUE(equation.contains(QStringLiteral("EQ \\f(")));
}

TEST_F(SampleInstallationTest, BankRowsReachThePathsOfThePages)
{
    struct Case
    {
        const char* sql;
        const char* expected;
    };
    // Each query returns one value, compared as text. Comparisons such as count(*) > 0 give "1"
    // when true. The last query counts questions with other than exactly one answer row, so "0"
    // means every question has exactly one.
    const Case cases[] = {
        { "SELECT SCHO_GRD FROM CodeEducation", "1" },
        { "SELECT ver_easy FROM SelectTxt", "NO" },
        { "SELECT count(*) FROM CodeBookNum WHERE CLASS_TERM = '9907'", "1" },
        { "SELECT count(*) FROM CodeBookNum WHERE substr(CLASS_TERM, 3, 1) = '#'", "1" },
        { "SELECT count(*) > 0 FROM quesrange R JOIN QuesMaster M ON M.QUES_NO = R.QUES_NO WHERE M.CLASS_TERM = '9907'",
            "1" },
        { "SELECT count(*) FROM QuesMaster WHERE QUES_DATE = '9999'", "1" },
        { "SELECT count(*) > 0 FROM QuesMaster WHERE SUBJ_CODE = 'EN' AND CD_NUM <> ''", "1" },
        { "SELECT count(*) > 0 FROM QuesMaster WHERE SUBJ_CODE = 'MA' AND DIFC_CODE = 'D'", "1" },
        { "SELECT count(*) FROM QuesDetail WHERE DATA_SEQ = '0002'", "1" },
        { "SELECT count(*) > 0 FROM CodeQuesType WHERE MAIN_QUES_TYPE <> ''", "1" },
        { "SELECT count(*) > 0 FROM CodeQuesType WHERE ans_cols = 0", "1" },
        { "SELECT count(*) > 0 FROM CodeExamRange WHERE SUBJ_CODE = 'MA'", "1" },
        { "SELECT count(*) > 0 FROM CodeQuesTopic WHERE SUBJ_CODE = 'MA'", "1" },
        { "SELECT count(*) > 0 FROM intensify WHERE inten_no LIKE 'A2%'", "1" },
        { "SELECT group_concat(DISTINCT substr(CLASS_TERM, 3, 1)) FROM CodeBookNum WHERE SUBJ_CODE = 'NA'", "0,2,4" },
        { "SELECT count(*) FROM PaperMaster", "0" },
        { "SELECT count(*) FROM RecMaster", "0" },
        { "SELECT count(*) FROM QuesMaster M WHERE (SELECT count(*) FROM QuesAnswer A WHERE A.QUES_NO = M.QUES_NO) <> "
          "1",
            "0" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(scalar(database(), QString::fromUtf8(c.sql)), QString::fromUtf8(c.expected));
    }
}

// Breaks one thing at a time in a copy and expects the check to name it.
TEST_F(SampleInstallationTest, CheckReportsEachBreakage)
{
    struct Case
    {
        const char* name;
        std::function<void(const QString& root, const QString& no)> breakIt;
        // Every "%1" is replaced with the chosen question number before the comparison.
        const char* report; ///< %1: the question number
        // The default empty ending always matches, so most cases check only how the report starts.
        const char* ending = ""; ///< how the report ends, after the document's path
    };
    const Case cases[] = {
        { "missing document",
            [](const QString& root, const QString& no) {
                // Maps the fixture's path into the copy by replacing the fixture root at its
                // start.
                const QString path = root
                    + documentOf(QStringLiteral("QUES_NO = '%1'").arg(no)).mid(SampleInstallationTest::root().size());
                ASSERT_TRUE(QFile::remove(path));
            },
            "%1 的題目檔不存在" },
        { "missing bookmark",
            [](const QString& root, const QString& no) {
                const QString path = root
                    + documentOf(QStringLiteral("QUES_NO = '%1'").arg(no)).mid(SampleInstallationTest::root().size());
                auto package = OpcPackage::open(path);
                ASSERT_TRUE(package);
                QByteArray xml = package->part(package->mainPartName());
                // Renames the answer bookmark from A<number> to X<number>, so the document opens
                // but no longer has the bookmark the check looks for.
                xml.replace(QByteArray("w:name=\"A") + no.toUtf8() + '"', QByteArray("w:name=\"X") + no.toUtf8() + '"');
                package->setPart(package->mainPartName(), xml);
                ASSERT_TRUE(package->save(path));
            },
            "%1 題目檔案無法讀取:", "缺少書籤 A%1" },
        { "question that prints nothing",
            [](const QString& root, const QString& no) {
                const QString path = root
                    + documentOf(QStringLiteral("QUES_NO = '%1'").arg(no)).mid(SampleInstallationTest::root().size());
                auto package = OpcPackage::open(path);
                ASSERT_TRUE(package);
                QString xml = QString::fromUtf8(package->part(package->mainPartName()));
                // The question's runs, up to its paragraph's end.
                xml.replace(
                    QRegularExpression(QStringLiteral("(w:name=\"Q[^\"]*\"/>).*?</w:p>")), QStringLiteral("\\1</w:p>"));
                package->setPart(package->mainPartName(), xml.toUtf8());
                ASSERT_TRUE(package->save(path));
            },
            "%1 題目檔案不完整:", "書籤 Q%1 沒有內容" },
        { "missing first detail",
            [](const QString& root, const QString& no) {
                execute(root + QStringLiteral("/database/Examine.db"),
                    QStringLiteral("DELETE FROM QuesDetail WHERE QUES_NO = '%1'").arg(no));
            },
            "%1 沒有 QuesDetail 0001" },
        { "missing answer",
            [](const QString& root, const QString& no) {
                execute(root + QStringLiteral("/database/Examine.db"),
                    QStringLiteral("DELETE FROM QuesAnswer WHERE QUES_NO = '%1'").arg(no));
            },
            "%1 沒有 QuesAnswer" },
        { "missing chapter names",
            [](const QString& root, const QString&) {
                execute(root + QStringLiteral("/database/Examine.db"),
                    QStringLiteral("DELETE FROM CodeQuesRange WHERE SUBJ_CODE = 'MA' AND CLASS_TERM = '0301' AND "
                                   "LESN_NUM_0 = '01' AND LESN_NUM_1 = '01'"));
            },
            "MA 03010101 沒有 CodeQuesRange 的單元名稱" },
        { "document path leading out of the installation",
            [](const QString& root, const QString& no) {
                // A class term of parent-folder steps makes the document path built from it climb
                // above the installation.
                execute(root + QStringLiteral("/database/Examine.db"),
                    QStringLiteral("UPDATE QuesMaster SET CLASS_TERM = '../../../../..' WHERE QUES_NO = '%1'").arg(no));
            },
            "%1 的題目檔路徑超出安裝資料夾" },
        { "missing template",
            [](const QString& root, const QString&) { ASSERT_TRUE(QFile::remove(root + QStringLiteral("/Exe/橫書_簡答卷.docx"))); },
            "範本不存在: " },
        { "missing booklet",
            [](const QString& root, const QString&) {
                ASSERT_TRUE(QFile::remove(root + QStringLiteral("/quesdoc1MA/QuesList/ql1MA03010101.docx")));
            },
            "題本不存在: " },
        { "missing help folder",
            [](const QString& root, const QString&) { ASSERT_TRUE(QDir(root + QStringLiteral("/輔助說明")).removeRecursively()); },
            "沒有輔助說明文件: " },
        { "a NULL",
            [](const QString& root, const QString& no) {
                execute(root + QStringLiteral("/database/Examine.db"),
                    QStringLiteral(
                        "CREATE TABLE Extra AS SELECT QUES_NO, NULL AS note FROM QuesMaster WHERE QUES_NO = '%1'")
                        .arg(no));
            },
            "Extra.note 有 1 個 NULL" },
    };
    QString no;
    // Picks the lowest-numbered natural science question once, and every case breaks that same
    // question.
    documentOf(QStringLiteral("SUBJ_CODE = 'NA'"), &no);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps breakages from piling up, so each report comes from one
        // change.
        QTemporaryDir copy;
        ASSERT_TRUE(copyTree(root(), copy.path()));
        c.breakIt(copy.path(), no);
        const QStringList problems = SampleInstallation::check(copy.path());
        // Exactly one line is expected, so a breakage that also caused another problem fails here.
        ASSERT_EQ(problems.size(), 1) << problems.join(QLatin1Char('\n')).toStdString();
        QString report = QString::fromUtf8(c.report);
        report.replace(QStringLiteral("%1"), no);
        EXPECT_TRUE(problems.first().startsWith(report)) << problems.first().toStdString();
        EXPECT_TRUE(problems.first().endsWith(QString::fromUtf8(c.ending).replace(QStringLiteral("%1"), no)))
            << problems.first().toStdString();
    }
}

// An administrator checks a bank whose documents teachers opened and saved in LibreOffice as the output run reads
// them (tests/data/word-processor-docs/resaved): saved once, twice, after an edit, a question of several paragraphs
// all print, and the check says nothing of them; a question that would be left out is named in the run's words.
TEST_F(SampleInstallationTest, CheckReadsResavedDocumentsAsTheRunDoes)
{
    QTemporaryDir copy;
    ASSERT_TRUE(copyTree(root(), copy.path()));
    const QString resaved = QStringLiteral(TEST_DATA_DIR "/word-processor-docs/resaved/");
    const auto replace = [&](const char* no, const QString& by) {
        const QString path
            = copy.path() + documentOf(QStringLiteral("QUES_NO = '%1'").arg(QLatin1String(no))).mid(root().size());
        EXPECT_TRUE(QFile::remove(path));
        EXPECT_TRUE(QFile::copy(by, path)) << by.toStdString();
        return path;
    };
    replace("1MA0000002", resaved + QStringLiteral("1MA0000002-once.docx"));
    replace("1MA0000017", resaved + QStringLiteral("1MA0000017-twice.docx"));
    replace("1MA0000033", resaved + QStringLiteral("1MA0000033-edited.docx"));
    replace("1SO0000037", resaved + QStringLiteral("1SO0000037-twice.docx"));
    replace("1MA0000083", resaved + QStringLiteral("several-list-twice.docx"));
    // Documents saved once, twice, after an edit and with several paragraphs must all pass without
    // a report.
    EXPECT_EQ(SampleInstallation::check(copy.path()), QStringList());

    // The answer of a question saved twice, left out of its paragraph: the part is read, and it is empty.
    const QString emptied = replace("1MA0000049", resaved + QStringLiteral("1MA0000049-twice.docx"));
    auto package = OpcPackage::open(emptied);
    ASSERT_TRUE(package);
    QString xml = QString::fromUtf8(package->part(package->mainPartName()));
    // Removes the first occurrence of each run's text, so the answer bookmark still exists but its
    // paragraph prints nothing.
    for (const QString& text : { QStringLiteral("<w:t>《答案》</w:t>"), QStringLiteral("<w:t>135</w:t>") }) {
        ASSERT_TRUE(xml.contains(text));
        xml.remove(xml.indexOf(text), text.size());
    }
    package->setPart(package->mainPartName(), xml.toUtf8());
    ASSERT_TRUE(package->save(emptied));
    // The one report holds the question number, the document's full path and the empty bookmark.
    EXPECT_EQ(SampleInstallation::check(copy.path()),
        QStringList {
            QStringLiteral("1MA0000049 題目檔案不完整:") + emptied + QStringLiteral(" 書籤 A1MA0000049 沒有內容") });
}

// Breaks one of the conventions the program's rules rely on at a time, in a copy, and expects the check to
// name each breach (a code the rules read otherwise can break several of them at once).
TEST_F(SampleInstallationTest, CheckReportsEachBreachOfTheBanksConventions)
{
    // Returns a breaker that runs `statements` as one script on the copy's database.
    const auto sql = [](const char* statements) {
        return [statements](const QString& root) {
            db::Connection connection(root + QStringLiteral("/database/Examine.db"));
            connection.executeScript(QString::fromUtf8(statements));
        };
    };
    /// Rewrites the main part of question `no`'s document.
    const auto document = [](const char* no, const char* pattern, const char* replacement) {
        // Returns a breaker that regex-replaces text in the main part of question `no`'s document
        // in the copy and saves it.
        return [=](const QString& root) {
            const QString path = root
                + documentOf(QStringLiteral("QUES_NO = '%1'").arg(QLatin1String(no)))
                      .mid(SampleInstallationTest::root().size());
            auto package = OpcPackage::open(path);
            ASSERT_TRUE(package);
            QString xml = QString::fromUtf8(package->part(package->mainPartName()));
            xml.replace(QRegularExpression(QString::fromLatin1(pattern)), QString::fromLatin1(replacement));
            package->setPart(package->mainPartName(), xml.toUtf8());
            ASSERT_TRUE(package->save(path));
        };
    };
    /// Puts the corpus' question document `fixture`, whose parts are named after question 1, in place of question
    /// `no`'s document.
    const auto standIn = [](const char* no, const char* fixture) {
        return [=](const QString& root) {
            const QString path = root
                + documentOf(QStringLiteral("QUES_NO = '%1'").arg(QLatin1String(no)))
                      .mid(SampleInstallationTest::root().size());
            auto package = OpcPackage::open(QStringLiteral(TEST_DATA_DIR "/docx-corpus/") + QLatin1String(fixture));
            ASSERT_TRUE(package);
            QByteArray xml = package->part(package->mainPartName());
            // Renames the fixture's Q1, A1 and R1 bookmarks to the target question's names, so the
            // check finds the parts it expects.
            for (const char* part : { "Q", "A", "R" })
                xml.replace(QByteArray("w:name=\"") + part + "1\"", QByteArray("w:name=\"") + part + no + '"');
            package->setPart(package->mainPartName(), xml);
            ASSERT_TRUE(package->save(path));
        };
    };
    struct Case
    {
        const char* name;
        std::function<void(const QString& root)> breakIt;
        // An empty list means the check must report nothing for that change.
        std::vector<const char*> reports; ///< the start of each line the check gives, in its order
    };
    const Case cases[] = {
        { "true/false questions under a code the export skips (natural science's old 21)",
            sql("UPDATE CodeQuesType SET QUES_TYPE = '21' WHERE SUBJ_CODE = 'NA' AND QUES_TYPE = '37';"
                "UPDATE QuesMaster SET QUES_TYPE = '21' WHERE SUBJ_CODE = 'NA' AND QUES_TYPE = '37';"),
            { "NA 題型 21「是非題」是是非題，測驗匯出卻把這個代碼當成不匯出的題型" } },
        { "Chinese choice questions under the true/false code 11",
            sql("UPDATE CodeQuesType SET QUES_TYPE = 'xx' WHERE SUBJ_CODE = 'CH' AND QUES_TYPE = '11';"
                "UPDATE CodeQuesType SET QUES_TYPE = '11' WHERE SUBJ_CODE = 'CH' AND QUES_TYPE = '55';"
                "UPDATE CodeQuesType SET QUES_TYPE = '55' WHERE SUBJ_CODE = 'CH' AND QUES_TYPE = 'xx';"
                "UPDATE QuesMaster SET QUES_TYPE = 'xx' WHERE SUBJ_CODE = 'CH' AND QUES_TYPE = '11';"
                "UPDATE QuesMaster SET QUES_TYPE = '11' WHERE SUBJ_CODE = 'CH' AND QUES_TYPE = '55';"
                "UPDATE QuesMaster SET QUES_TYPE = '55' WHERE SUBJ_CODE = 'CH' AND QUES_TYPE = 'xx';"),
            { "CH 題型 55「是非題」是是非題，測驗匯出卻把這個代碼當成選擇題",
                "CH 題型 11「選擇題」是選擇題，測驗匯出卻把這個代碼當成是非題" } },
        { "English choice questions under a code no English list names",
            sql("UPDATE CodeQuesType SET QUES_TYPE = '11' WHERE SUBJ_CODE = 'EN' AND QUES_TYPE = '24';"
                "UPDATE QuesMaster SET QUES_TYPE = '11' WHERE SUBJ_CODE = 'EN' AND QUES_TYPE = '24';"),
            { "EN 題型 11「聽力測驗」是選擇題，測驗匯出卻把這個代碼當成不匯出的題型" } },
        { "choice questions the answer card cannot mark",
            sql("UPDATE CodeQuesType SET WEB_MARK = 'N' WHERE SUBJ_CODE = 'EN' AND QUES_TYPE = '55';"),
            { "EN 題型 55「字彙選擇」是選擇題，卻不能行動閱卷" } },
        { "written answers marked for the answer card",
            sql("UPDATE CodeQuesType SET WEB_MARK = 'Y' WHERE SUBJ_CODE = 'CH' AND QUES_TYPE = '31';"),
            { "CH 題型 31「照樣造句」的 section_space 1 公分不在 2.3–2.5 公分之間",
                "CH 題型 31「照樣造句」是非選擇、是非題，卻可以行動閱卷",
                "CH 題型 31「照樣造句」是非選擇、是非題，題號前卻有作答括號" } },
        { "an indent that squeezes a column's lines",
            sql("UPDATE CodeQuesType SET section_space = 6.5 WHERE SUBJ_CODE = 'MA' AND QUES_TYPE = '51';"),
            { "MA 題型 51「應用題」的 section_space 6.5 公分不在 0.5–1.5 公分之間" } },
        { "an indent too narrow for the answer bracket",
            sql("UPDATE CodeQuesType SET section_space = 1 WHERE SUBJ_CODE = 'MA' AND QUES_TYPE = '37';"),
            { "MA 題型 37「是非題」的 section_space 1 公分不在 2.3–2.5 公分之間（題號前有作答括號）" } },
        // The papers fit a picture, and a text box with its table, to their column, and set a floating text box in
        // line: nothing to say.
        { "a picture wider than its column",
            document("1MA0000083", "<wp:extent cx=\"\\d+\"", "<wp:extent cx=\"2540000\""), {} },
        { "a table wider than its column", document("1SO0000037", "style=\"width:[\\d.]+pt", "style=\"width:300pt"),
            {} },
        { "a text box anchored to the page", standIn("1MA0000083", "placement-box-page.docx"), {} },
        { "a floating line that gives its ends rather than a size", standIn("1MA0000083", "placement-line.docx"),
            {} },
        { "a floating shape of no size",
            standIn("1MA0000083", "placement-unsized.docx"),
            { "1MA0000083 題目檔案中的浮動物件無法排進題目的位置，照檔案中的位置印出:" } },
        { "text boxes holding more text than their size shows",
            standIn("1MA0000083", "placement-box-overflowing.docx"),
            { "1MA0000083 題目檔案中的文字方塊容不下其中的文字" } },
        { "a table of fifteen columns, a letter a line in a column of two",
            standIn("1MA0000083", "fit-fifteen-columns.docx"),
            { "1MA0000083 題目檔案中的表格縮到試卷的欄寬後，有儲存格窄得放不下一個字" } },
        // An equation wider than a column breaks at its relations and operators; a fraction wider than the narrowest
        // column prints cut.
        { "an equation wider than its column",
            document("1MA0000083", "(w:name=\"Q1MA0000083\"/>)",
                "\\1<m:oMath><m:r><m:t>y=a+b+c+d+e+f+g+h+i+j+k+l+m+n+o+p+q+r+s+t+u+v+w+x+y+z</m:t></m:r></m:oMath>"),
            {} },
        { "a fraction wider than the narrowest column",
            document("1MA0000083", "(w:name=\"Q1MA0000083\"/>)",
                "\\1<m:oMath><m:f><m:num><m:r><m:t>abcdefghijklmnopqrstuvwxyz+abcdefghijklmnopqrstuvwxyz</m:t></m:r>"
                "</m:num><m:den><m:r><m:t>2</m:t></m:r></m:den></m:f></m:oMath>"),
            { "1MA0000083 題目檔案中有方程式比試卷的欄寬還寬" } },
        { "a question type the bank does not describe",
            sql("DELETE FROM CodeQuesType WHERE SUBJ_CODE = 'SO' AND QUES_TYPE = '31';"),
            { "SO 題型 31 有 12 題，CodeQuesType 卻沒有這個題型" } },
        { "a lesson without its ordinal (the two-way table would print 的意義)",
            sql("UPDATE CodeChapter SET LESN_DESC = '除法的意義' WHERE SUBJ_CODE = 'MA' AND CLASS_TERM = '0302'"
                " AND LESN_NUM = '0201';"),
            { "MA 03020201 的課名「除法的意義」開頭沒有兩位數的序號" } },
        { "a lesson named by a Chinese lesson ordinal of four characters",
            sql("UPDATE CodeChapter SET LESN_DESC = '' WHERE SUBJ_CODE = 'CH' AND CLASS_TERM = '0301' AND LESN_NUM = "
                "'01';"),
            { "CH 030101 的課名「第一課　秋天的顏色」開頭沒有兩位數的序號" } },
        { "the two-way table's old level headings",
            [](const QString& root) {
                // Writes the old headings into row 8, columns 3, 5, … 13, the cells the level
                // pairs occupy.
                const QString path = root + QStringLiteral("/Exe/雙向細目表.xlsx");
                ExcelApplication excel;
                ExcelWorkbook& book = excel.Workbooks().Open(path);
                const char* const old[] = { "記憶、了解", "應用", "分析", "評鑑", "其他", "創造" };
                for (int i = 0; i < 6; ++i)
                    excel.Cells(8, 3 + 2 * i).Value(QString::fromUtf8(old[i]));
                book.Save();
            },
            { "報表範本的標題是「記憶、了解|應用|分析|評鑑|其他|創造」，應為「知識|理解|應用|分析|評鑑|綜合」" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir copy;
        // The copy's result is not checked here, unlike in the earlier breakage test.
        copyTree(root(), copy.path());
        c.breakIt(copy.path());
        const QStringList problems = SampleInstallation::check(copy.path());
        // The number of lines must match first. Then each line is compared by its start, in the
        // order the check gives them.
        ASSERT_EQ(size_t(problems.size()), c.reports.size()) << problems.join(QLatin1Char('\n')).toStdString();
        for (size_t i = 0; i < c.reports.size(); ++i)
            EXPECT_TRUE(problems[qsizetype(i)].startsWith(QString::fromUtf8(c.reports[i])))
                << problems[qsizetype(i)].toStdString();
    }
}

// The two-way table drops a lesson text's first two characters, and three more when a "-" then leads.
TEST(ConventionCheck, OrdinalPrefixTable)
{
    // Two ASCII digits must be followed by text, optionally after "-" and two more digits. So
    // fullwidth digits, a space after the digits, four digits in a row, and nothing left to show
    // all fail.
    const std::pair<const char*, bool> cases[] = {
        { "01秋天的顏色", true },
        { "12Hello!", true },
        { "02-01三位數的加法", true },
        { "除法的意義", false },
        { "第一課　秋天的顏色", false },
        { "00", false }, // nothing left to show
        { "01", false },
        { "01 秋天的顏色", false },
        { "01　秋天的顏色", false },
        { "0101認識", false },
        { "01-認識", false },
        { "01-1認識", false },
        { "02-01", false },
        { "０１秋天", false },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ConventionCheck::hasOrdinalPrefix(QString::fromUtf8(text)), expected) << text;
}

TEST_F(SampleInstallationTest, CheckChangesNothing)
{
    // As generated (rollback journal) and after the program has used the bank (write-ahead log).
    for (const char* mode : { "DELETE", "WAL" }) {
        SCOPED_TRACE(mode);
        QTemporaryDir copy;
        ASSERT_TRUE(copyTree(root(), copy.path()));
        execute(copy.path() + QStringLiteral("/database/Examine.db"),
            QStringLiteral("PRAGMA journal_mode = ") + QString::fromLatin1(mode));
        const auto before = fingerprint(copy.path());
        EXPECT_EQ(SampleInstallation::check(copy.path()), QStringList());
        EXPECT_EQ(fingerprint(copy.path()), before);
    }
}

TEST(SampleInstallation, FailedInstallationLeavesTheTargetAsItWas)
{
    // The installation in a folder of its own, so what a run leaves beside it shows.
    QTemporaryDir parent;
    // The installation folder does not exist yet. generate() creates it inside `parent`.
    const QString root = parent.path() + QStringLiteral("/安裝");
    const auto good = plan(QStringLiteral("aconly"));
    QString error;
    ASSERT_TRUE(good && SampleInstallation::generate(*good, root, &error)) << error.toStdString();
    // A user file in the paper folder. The fingerprint comparison below shows that a failed run
    // keeps it.
    QFile note(root + QStringLiteral("/試卷管理/note.txt"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("kept");
    note.close();
    const auto before = fingerprint(root);

    // The help documents are written after the bank: a name no file system takes fails the run there.
    auto broken = plan(QStringLiteral("sample"));
    ASSERT_TRUE(broken);
    ASSERT_FALSE(broken->content.help.empty());
    // 300 characters is longer than common file systems allow for a single name, so writing that
    // help file fails late in the run.
    broken->content.help.back().name = QString(300, QLatin1Char('x'));
    EXPECT_FALSE(SampleInstallation::generate(*broken, root, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(fingerprint(root), before);
    EXPECT_EQ(SampleInstallation::check(root), QStringList());
    // Besides leaving the target as it was, the failed run must leave no staging folder or other
    // entry beside it.
    EXPECT_EQ(QDir(parent.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("安裝") });
}

// Laying the sample out again starts the paper numbers again: the papers written on the earlier bank (with their
// CSVs, reports and folders) are moved into a folder of the installation named for the time, whole, and the run
// says which; the paper folder is left empty for the new numbers. A run into a folder without papers moves nothing.
TEST(SampleInstallation, ResetMovesTheEarlierPapersAsideAndSaysWhere)
{
    QTemporaryDir parent;
    const QString root = parent.path() + QStringLiteral("/安裝");
    const auto good = plan(QStringLiteral("aconly"));
    QString error;
    // Filled in advance, so the expectation below shows that generate() cleared it when there was
    // nothing to move.
    QString aside = QStringLiteral("not cleared");
    ASSERT_TRUE(good && SampleInstallation::generate(*good, root, &error, &aside)) << error.toStdString();
    EXPECT_EQ(aside, QString());
    const QString papers = root + QStringLiteral("/試卷管理");
    const std::vector<std::pair<QString, QByteArray>> earlier = {
        { QStringLiteral("1MA000001題目卷.docx"), "paper" },
        { QStringLiteral("1MA000001.csv"), "csv" },
        { QStringLiteral("1MA000001試題分析表.xlsx"), "report" },
        { QStringLiteral("舊資料/筆記.txt"), "note" },
    };
    for (const auto& [name, bytes] : earlier) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(papers + QLatin1Char('/') + name).absolutePath()));
        QFile file(papers + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The folder's time has one-second resolution, so one second of slack is allowed on each side
    // of the run.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(SampleInstallation::generate(*good, root, &error, &aside)) << error.toStdString();
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    EXPECT_EQ(QFileInfo(aside).absolutePath(), root);
    const QString prefix = QStringLiteral("試卷管理-重設前-");
    ASSERT_TRUE(QFileInfo(aside).fileName().startsWith(prefix)) << aside.toStdString();
    const QDateTime stamp
        = QDateTime::fromString(QFileInfo(aside).fileName().mid(prefix.size()), QStringLiteral("yyyyMMdd-HHmmss"));
    EXPECT_TRUE(stamp >= before && stamp <= after) << aside.toStdString();
    for (const auto& [name, bytes] : earlier) {
        QFile moved(aside + QLatin1Char('/') + name);
        ASSERT_TRUE(moved.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(moved.readAll(), bytes);
    }
    EXPECT_TRUE(QDir(papers).exists());
    // The paper folder stays but is empty, including hidden entries, so the numbering starts
    // again.
    EXPECT_TRUE(QDir(papers).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_EQ(SampleInstallation::check(root), QStringList());

    // Nothing left to move: no folder.
    ASSERT_TRUE(SampleInstallation::generate(*good, root, &error, &aside)) << error.toStdString();
    EXPECT_EQ(aside, QString());
    // The first reset folder is still the only one, because a run with no papers to move creates
    // none.
    EXPECT_EQ(QDir(root).entryList({ prefix + QLatin1Char('*') }, QDir::Dirs).size(), 1);
}

// The command line says where the earlier papers went.
TEST(SampleInstallation, CommandLineSaysWhereTheEarlierPapersWent)
{
    QTemporaryDir dir;
    const auto run = [&dir] {
        QProcess process;
        process.start(QStringLiteral(SAMPLEBANK_EXE),
            { QStringLiteral("--profile"), QStringLiteral("aconly"), QStringLiteral("--out"), dir.path() });
        // Waits up to two minutes for the samplebank program, then reads its output as local 8-bit
        // text.
        EXPECT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), 0);
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    };
    run();
    // An empty file in the paper folder is enough for the next run to move the papers aside.
    QFile paper(dir.path() + QStringLiteral("/試卷管理/1MA000001題目卷.docx"));
    ASSERT_TRUE(paper.open(QIODevice::WriteOnly));
    paper.close();
    const QString said = run();
    const QStringList moved = QDir(dir.path()).entryList({ QStringLiteral("試卷管理-重設前-*") }, QDir::Dirs);
    ASSERT_EQ(moved.size(), 1);
    // The program's output must contain the full path of the folder the papers were moved to.
    EXPECT_TRUE(said.contains(dir.path() + QLatin1Char('/') + moved.first())) << said.toStdString();
    EXPECT_TRUE(
        QFileInfo::exists(dir.path() + QLatin1Char('/') + moved.first() + QStringLiteral("/1MA000001題目卷.docx")));
}

// A run stopped while it moves the installation in (here at a folder it cannot make) leaves a marker naming the
// folder under way: the check reports it and --keep-existing does not trust the bank. The next run lays the
// installation out whole and removes a staging folder that a killed run left beside it.
TEST(SampleInstallation, AMoveStoppedMidwayIsReportedAndMendedByTheNextRun)
{
    QTemporaryDir parent;
    const QString root = parent.path() + QStringLiteral("/安裝");
    const auto good = plan(QStringLiteral("aconly"));
    QString error;
    ASSERT_TRUE(good && SampleInstallation::generate(*good, root, &error)) << error.toStdString();
    const QString help = root + QStringLiteral("/輔助說明");
    ASSERT_TRUE(QDir(help).removeRecursively());
    // A plain file where the help folder belongs makes the move into place fail at that folder.
    QFile blocker(help);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    EXPECT_FALSE(SampleInstallation::generate(*good, root, &error));
    // The report names the folder whose move stopped and the marker file that records it.
    const QString stopped
        = QStringLiteral("安裝未完成: 移入 /輔助說明 時中斷 (") + root + QStringLiteral("/.samplebank-moving)");
    const QStringList problems = SampleInstallation::check(root);
    ASSERT_FALSE(problems.isEmpty());
    EXPECT_EQ(problems.first(), stopped);
    QString reason;
    // keepsExisting refuses the interrupted bank and gives the same text as the check.
    EXPECT_FALSE(SampleInstallation::keepsExisting(root, &reason));
    EXPECT_EQ(reason, stopped);

    // A leftover staging folder beside the installation. The successful run below must remove it.
    const QString left = parent.path() + QStringLiteral("/.安裝.partial-k1lled");
    ASSERT_TRUE(QDir().mkpath(left + QStringLiteral("/database")));
    QFile leftFile(left + QStringLiteral("/database/Examine.db"));
    ASSERT_TRUE(leftFile.open(QIODevice::WriteOnly));
    leftFile.close();
    // Removing the blocker lets the next run finish.
    ASSERT_TRUE(QFile::remove(help));
    ASSERT_TRUE(SampleInstallation::generate(*good, root, &error)) << error.toStdString();
    EXPECT_EQ(SampleInstallation::check(root), QStringList());
    EXPECT_TRUE(SampleInstallation::keepsExisting(root, &reason)) << reason.toStdString();
    // After the mended run, the parent holds only the installation, with the marker and the
    // staging folder gone.
    EXPECT_EQ(QDir(parent.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("安裝") });
}

// The first run into a new folder stopped while it moved the installation in: the check says so, beside the
// database that is not there yet.
TEST(SampleInstallation, AFirstRunStoppedBeforeTheDatabaseIsReportedAsStopped)
{
    QTemporaryDir parent;
    const QString root = parent.path() + QStringLiteral("/安裝");
    ASSERT_TRUE(QDir().mkpath(root));
    QFile blocker(root + QStringLiteral("/輔助說明")); // a file where a folder of the installation belongs
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto good = plan(QStringLiteral("aconly"));
    QString error;
    ASSERT_TRUE(good);
    ASSERT_FALSE(SampleInstallation::generate(*good, root, &error));

    // The interrupted move is reported first, then the database that was never moved in, in this
    // order.
    EXPECT_EQ(SampleInstallation::check(root),
        (QStringList { QStringLiteral("安裝未完成: 移入 /輔助說明 時中斷 (") + root + QStringLiteral("/.samplebank-moving)"),
            QStringLiteral("資料庫不存在: ") + root + QStringLiteral("/database/Examine.db") }));
}

TEST(SampleInstallation, CheckPassesOnEveryTestProfile)
{
    // Each of these profiles was built by the build and must pass the check as it stands.
    for (const char* profile : { "noinstall", "aconly", "english", "level2", "nosubject" }) {
        SCOPED_TRACE(profile);
        EXPECT_EQ(SampleInstallation::check(builtProfile(QString::fromLatin1(profile))), QStringList());
    }
}

TEST(SampleInstallation, ProfilesTable)
{
    struct Case
    {
        const char* profile;
        const char* sql;
        const char* expected;
    };
    const Case cases[] = {
        { "noinstall", "SELECT upper(ver_easy) FROM SelectTxt", "YES" },
        { "aconly", "SELECT count(*) || SUBJ_CODE FROM CodeBookNum", "1AC" },
        { "english",
            "SELECT group_concat(SUBJ_CODE) FROM (SELECT SUBJ_CODE FROM CodeSubject WHERE SUBJ_CODE IN ('CH', 'EN') "
            "ORDER BY 1)",
            "EN" },
        { "level2", "SELECT SCHO_GRD || count(*) FROM CodeEducation", "21" },
        { "nosubject",
            "SELECT count(*) FROM CodeSubject S WHERE EXISTS (SELECT 1 FROM QuesMaster Q WHERE Q.SUBJ_CODE = "
            "S.SUBJ_CODE)"
            " AND EXISTS (SELECT 1 FROM CodeBookNum B WHERE B.SUBJ_CODE = S.SUBJ_CODE)",
            "0" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        QTemporaryDir dir;
        const QString database = dir.filePath(QStringLiteral("Examine.db"));
        // Queries run on a copy of the database, so the build's folder is never opened for
        // writing.
        ASSERT_TRUE(QFile::copy(builtProfile(QString::fromLatin1(c.profile)) + QStringLiteral("/database/Examine.db"), database));
        EXPECT_EQ(scalar(database, QString::fromUtf8(c.sql)),
            QString::fromUtf8(c.expected));
    }
}

TEST(SampleInstallation, SameSourcesGiveTheSameBytes)
{
    const auto first = install(QStringLiteral("sample"));
    const auto second = install(QStringLiteral("sample"));
    const auto a = fingerprint(first->path());
    const auto b = fingerprint(second->path());
    // Same number of files, then each path must exist in both with the same hash. A file missing
    // from the second compares against an empty hash.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, hash] : a)
        EXPECT_EQ(b.count(name) ? b.at(name) : QByteArray(), hash) << name.toStdString();
}

TEST(SampleInstallation, LargeCopiesCarryTheirOwnBookmarks)
{
    // The large profile with 700 questions. Its repeated documents must each carry bookmarks under
    // their own number for the check to pass.
    const auto dir = install(QStringLiteral("large"), 700);
    const QString database = dir->path() + QStringLiteral("/database/Examine.db");
    EXPECT_EQ(scalar(database, QStringLiteral("SELECT count(*) FROM QuesMaster")), QStringLiteral("700"));
    EXPECT_EQ(SampleInstallation::check(dir->path()), QStringList());
}

TEST(SampleInstallation, CommandLineExitStatus)
{
    QTemporaryDir dir;
    const auto run = [](const QStringList& arguments) {
        QProcess process;
        process.start(QStringLiteral(SAMPLEBANK_EXE), arguments);
        EXPECT_TRUE(process.waitForFinished(120000));
        // A crash counts as -1, so it cannot pass for any of the expected exit codes.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    };
    EXPECT_EQ(run({ QStringLiteral("--profile"), QStringLiteral("aconly"), QStringLiteral("--out"), dir.path() }), 0);
    EXPECT_EQ(run({ QStringLiteral("--check"), dir.path() }), 0);
    ASSERT_TRUE(QFile::remove(dir.path() + QStringLiteral("/database/Examine.db")));
    // Exit code 1 means the check found problems, here the removed database.
    EXPECT_EQ(run({ QStringLiteral("--check"), dir.path() }), 1);
    // Exit code 2 is for an unknown profile.
    EXPECT_EQ(run({ QStringLiteral("--profile"), QStringLiteral("nonsense"), QStringLiteral("--out"), dir.path() }), 2);
}

// A teacher's saved work lives in the database: laying the sample out again with --keep-existing leaves it,
// but a bank that is not whole (schema only, or of another schema version) is laid out anew.
TEST(SampleInstallation, KeepExistingLeavesOnlyAUsableDatabaseAlone)
{
    QTemporaryDir dir;
    const auto run = [&dir](const QStringList& extra) {
        QProcess process;
        process.start(QStringLiteral(SAMPLEBANK_EXE),
            QStringList { QStringLiteral("--profile"), QStringLiteral("aconly"), QStringLiteral("--out"), dir.path() }
                + extra);
        EXPECT_TRUE(process.waitForFinished(120000));
        return process.exitCode();
    };
    const QString database = dir.path() + QStringLiteral("/database/Examine.db");
    const QString work = QStringLiteral("SELECT count(*) FROM CodeEducation WHERE SCHO_GRD_DESC = 'saved work'");
    ASSERT_EQ(run({ QStringLiteral("--keep-existing") }), 0);
    ASSERT_TRUE(QFileInfo::exists(database));
    // A row no generated bank contains marks the teacher's work.
    execute(database, QStringLiteral("INSERT INTO CodeEducation (SCHO_GRD, SCHO_GRD_DESC) VALUES ('9', 'saved work')"));
    EXPECT_EQ(run({ QStringLiteral("--keep-existing") }), 0);
    EXPECT_EQ(scalar(database, work), QStringLiteral("1"));
    EXPECT_EQ(run({}), 0);
    // A run without --keep-existing lays the bank out anew, and the marked row is gone.
    EXPECT_EQ(scalar(database, work), QStringLiteral("0"));

    // Each state runs on the bank the previous iteration rebuilt, so only one kind of breakage is
    // present at a time.
    const std::pair<const char*, QString> broken[] = {
        { "schema only", QStringLiteral("PRAGMA foreign_keys = OFF; DELETE FROM QuesMaster; DELETE FROM CodeSubject;") },
        { "no questions", QStringLiteral("PRAGMA foreign_keys = OFF; DELETE FROM QuesMaster;") },
        { "another schema version", QStringLiteral("PRAGMA user_version = 99;") },
    };
    for (const auto& [name, sql] : broken) {
        SCOPED_TRACE(name);
        db::Connection(database).executeScript(sql);
        EXPECT_EQ(run({ QStringLiteral("--keep-existing") }), 0);
        // Questions present again show that --keep-existing rebuilt the unusable bank instead of
        // keeping it.
        EXPECT_GT(scalar(database, QStringLiteral("SELECT count(*) FROM QuesMaster")).toInt(), 0);
        EXPECT_EQ(SampleInstallation::check(dir.path()), QStringList());
    }
}

// Real office software opens what the generator writes: a question document with a picture, one with a
// table, one with an equation field, a template and a help document go through LibreOffice to PDF.
TEST_F(SampleInstallationTest, LibreOfficeConvertsGeneratedDocuments)
{
    if (!LibreOffice::available())
        GTEST_SKIP() << "LibreOffice is not installed";
    const QStringList documents = {
        documentOf(QStringLiteral("QUES_NO IN (SELECT QUES_NO FROM QuesDetail WHERE QUES_DETL LIKE '數一數%')")),
        documentOf(QStringLiteral("QUES_NO IN (SELECT QUES_NO FROM QuesDetail WHERE QUES_DETL LIKE '根據下表%')")),
        documentOf(QStringLiteral("QUES_NO IN (SELECT QUES_NO FROM QuesDetail WHERE QUES_DETL LIKE '計算：%/%')")),
        root() + QStringLiteral("/Exe/TitleRange.docx"),
        root() + QStringLiteral("/輔助說明/電腦命題1.docx"),
    };
    QTemporaryDir out;
    QString error;
    // Every document has its PDF, or the conversion fails.
    ASSERT_TRUE(LibreOffice::convert(documents, QStringLiteral("pdf"), out.path(), &error)) << error.toStdString();
    // Without a PDF-to-text tool the conversion alone is checked, and the test passes here.
    if (!LibreOffice::pdfToTextAvailable())
        return;
    const QString content = LibreOffice::pdfText(
        LibreOffice::convertedPath(documents[1], out.path()), &error);
    // The table question's PDF must hold the answer marker and a word from that document's text.
    EXPECT_TRUE(content.contains(QStringLiteral("《答案》"))) << content.toStdString();
    EXPECT_TRUE(content.contains(QStringLiteral("七月"))) << content.toStdString();
}
