#include "common/Database.h"

#include "common/ConnectionFailures.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "support/QtPrinters.h"
#include "support/TestContext.h"

#include <QDir>

#include <set>

#include <sqlite3.h>

namespace {

/// SQLite's file system with every database file opened for reading only, as SQLite opens a file that the user
/// may not write: the tests may run as root, whom no permission stops.
class ReadOnlyFiles
{
public:
    ReadOnlyFiles()
    {
        s_real = sqlite3_vfs_find(nullptr);
        m_vfs = *s_real;
        m_vfs.zName = "quellon-test-readonly";
        m_vfs.xOpen = &openReadOnly;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~ReadOnlyFiles() { sqlite3_vfs_unregister(&m_vfs); }
    ReadOnlyFiles(const ReadOnlyFiles&) = delete;
    ReadOnlyFiles& operator=(const ReadOnlyFiles&) = delete;

private:
    static int openReadOnly(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
    {
        if (flags & SQLITE_OPEN_MAIN_DB)
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        return s_real->xOpen(s_real, name, file, flags, outFlags);
    }

    static inline sqlite3_vfs* s_real = nullptr;
    sqlite3_vfs m_vfs {};
};

} // namespace

class DatabaseTest : public TestContext
{
protected:
    /// Builds database/Examine.db in the application folder from the schema.
    void createBank()
    {
        QDir(appDir()).mkpath(QStringLiteral("database"));
        db::Connection creator(DatabasePath(), db::Connection::Missing::Create);
        CreateSchema(creator);
    }

    const MessageRequest& onlyBox()
    {
        EXPECT_EQ(messages.shown.size(), 1);
        return messages.shown.constLast();
    }

    /// Connecting fails, leaves the connection closed and shows one connection-failure box; returns its text.
    QString connectFailureText(db::Connection& connection)
    {
        EXPECT_FALSE(ConnectDatabase(connection));
        EXPECT_FALSE(connection.isConnected());
        const MessageRequest& box = onlyBox();
        EXPECT_EQ(box.caption, QStringLiteral("資料庫連接失敗"));
        EXPECT_EQ(box.flags, 16);
        return box.text;
    }
};

TEST_F(DatabaseTest, BankLivesInDatabaseFolderOfAppDir)
{
    EXPECT_EQ(DatabasePath(), appDir() + QStringLiteral("/database/Examine.db"));
}

TEST_F(DatabaseTest, ConnectDatabaseOpensTheBank)
{
    createBank();
    db::Connection connection(DatabasePath());
    EXPECT_TRUE(ConnectDatabase(connection));
    EXPECT_TRUE(connection.isConnected());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(DatabaseTest, ConnectDatabaseOnConnectedConnectionTouchesNothing)
{
    // An in-memory database without the schema would fail the version check if it were made again.
    db::Connection connection(QStringLiteral(":memory:"));
    connection.open();
    EXPECT_TRUE(ConnectDatabase(connection));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(DatabaseTest, ConnectDatabaseReportsMissingFile)
{
    db::Connection connection(DatabasePath());
    const QString text = connectFailureText(connection);
    EXPECT_TRUE(text.startsWith(QStringLiteral("unable to open database file"))) << text.toStdString();
}

TEST_F(DatabaseTest, ConnectDatabaseReportsOtherSchemaVersion)
{
    createBank();
    {
        db::Connection old(DatabasePath());
        old.executeScript(QStringLiteral("PRAGMA user_version = 0"));
    }
    db::Connection connection(DatabasePath());
    EXPECT_EQ(connectFailureText(connection),
        QStringLiteral("資料庫版本不符：%1 的版本為 0，本程式需要版本 %2。").arg(DatabasePath()).arg(kSchemaVersion));
}

// A bank the user cannot write (an installation that is read-only for them): the teacher hears that the
// installation folder must be writable, and which folder, where SQLite would say "attempt to write a readonly
// database"; a failed write says the same. A connection that only reads still opens.
TEST_F(DatabaseTest, ABankThatCannotBeWrittenSaysTheInstallationMustBeWritable)
{
    createBank();
    const QString words = QStringLiteral("無法寫入安裝資料夾：") + appDir() + QStringLiteral("\n題庫 ") + DatabasePath()
        + QStringLiteral(" 無法寫入。本程式必須能寫入安裝資料夾及其中的檔案，請將安裝資料夾設為目前的使用者可以寫入，再開啟本程式。");
    EXPECT_EQ(UnwritableInstallationText(), words);
    const ReadOnlyFiles readOnly;
    db::Connection connection(DatabasePath());
    EXPECT_EQ(connectFailureText(connection), words);

    messages.clear();
    ShowQueryFailure(db::DbError(QStringLiteral("attempt to write a readonly database"), SQLITE_READONLY_DIRECTORY));
    EXPECT_EQ(onlyBox().caption, QStringLiteral("資料處理失敗"));
    EXPECT_EQ(onlyBox().text, words);

    db::Connection reader(DatabasePath());
    reader.setReadOnly(true);
    EXPECT_NO_THROW(reader.open());
}

/// A bank as the first schema version made it: the saved-work details did not follow their master row.
QString firstVersionSchema()
{
    QString sql = SchemaSql();
    sql.replace(QStringLiteral(" ON DELETE CASCADE"), QString());
    sql.replace(QStringLiteral("PRAGMA user_version = %1;").arg(kSchemaVersion), QStringLiteral("PRAGMA user_version = 1;"));
    return sql;
}

TEST_F(DatabaseTest, FirstVersionBankIsUpgradedWithItsRows)
{
    QDir(appDir()).mkpath(QStringLiteral("database"));
    {
        db::Connection old(DatabasePath(), db::Connection::Missing::Create);
        old.executeScript(firstVersionSchema());
        // Two saved works with rows in every kind of detail table, a paper and a question; the selection lines are
        // written out of key order to show that they keep the order they were written in.
        old.executeScript(QStringLiteral(
            "INSERT INTO RecMaster (UNIQ_KEY, QUES_MTHD, SEL_QUES_CNT) VALUES ('K1', '電腦命題', 2), ('K2', '手動命題', 0);"
            "INSERT INTO RecRangeLesson (uniq_key, LESN_NUM) VALUES ('K1', '030101'), ('K2', '030102');"
            "INSERT INTO RecVariable (UNIQ_KEY, var_name, var_data) VALUES ('K1', 'SUBJ_CODE', 'CH');"
            "INSERT INTO RecQues031Grid (UNIQ_KEY, row, col_00, col_32) VALUES ('K1', '1', '選擇題', '0');"
            "INSERT INTO RecPaperTemp4 (UNIQ_KEY, type_seq, QUES_NO) VALUES ('K1', '2001', 'Q9'), ('K1', '2001', 'Q1');"
            "INSERT INTO RecQues02bGrid (UNIQ_KEY, DataType, Row, Col_00) VALUES ('K1', '1', 1, '第一課');"
            "INSERT INTO RecQUES041AQuesType (UNIQ_KEY, row, col_00) VALUES ('K2', '001', '11');"
            "INSERT INTO RecRangeTopic (UNIQ_KEY) VALUES ('K2');"
            "INSERT INTO PaperMaster (pper_no, pper_name) VALUES ('1CH000001', '期中考');"
            "INSERT INTO QuesMaster (QUES_NO) VALUES ('Q1');"));
        // A detail row that belongs to no saved work, which the first version's keys let in when they were off.
        old.executeScript(QStringLiteral("PRAGMA foreign_keys = OFF;"
                                         "INSERT INTO RecVariable (UNIQ_KEY, var_name) VALUES ('GONE', 'SCHO_GRD');"));
    }
    db::Connection connection(DatabasePath());
    ASSERT_TRUE(ConnectDatabase(connection));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(CheckSchemaVersion(connection));

    auto texts = [&connection](const char* sql) {
        db::Query query(connection, QString::fromUtf8(sql));
        query.open();
        QStringList out;
        for (; !query.eof(); query.next())
            out << query.fieldStringAt(0);
        return out.join(u'|');
    };
    EXPECT_EQ(texts("SELECT UNIQ_KEY || QUES_MTHD || SEL_QUES_CNT FROM RecMaster ORDER BY UNIQ_KEY"),
        QStringLiteral("K1電腦命題2|K2手動命題0"));
    EXPECT_EQ(texts("SELECT QUES_NO FROM RecPaperTemp4 ORDER BY type_seq, rowid"), QStringLiteral("Q9|Q1"));
    EXPECT_EQ(texts("SELECT UNIQ_KEY || var_data FROM RecVariable"), QStringLiteral("K1CH"));
    EXPECT_EQ(texts("SELECT pper_name FROM PaperMaster"), QStringLiteral("期中考"));
    EXPECT_EQ(texts("SELECT count(*) FROM QuesMaster"), QStringLiteral("1"));
    EXPECT_EQ(texts("SELECT count(*) FROM sqlite_master WHERE name LIKE '%_v1'"), QStringLiteral("0"));
    EXPECT_EQ(texts("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'RecPaperTemp4_Key'"),
        QStringLiteral("1"));

    // The upgraded tables follow their master row; the keys are on again.
    connection.executeScript(QStringLiteral("DELETE FROM RecMaster WHERE UNIQ_KEY IN ('K1', 'K2')"));
    for (const char* table : { "RecRangeLesson", "RecVariable", "RecQues031Grid", "RecPaperTemp4", "RecQues02bGrid",
             "RecQUES041AQuesType", "RecRangeTopic" }) {
        SCOPED_TRACE(table);
        EXPECT_EQ(texts(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(table)).toUtf8().constData()),
            QStringLiteral("0"));
    }
    EXPECT_THROW(connection.executeScript(QStringLiteral("INSERT INTO RecVariable (UNIQ_KEY, var_name) VALUES ('K9', 'x')")),
        db::DbError);
}

TEST_F(DatabaseTest, OpenQueryReportsBadStatement)
{
    createBank();
    db::Connection connection(DatabasePath());
    db::Query query(connection, QStringLiteral("SELECT QUES_NO FROM QuesMaster WHERE"));
    EXPECT_FALSE(OpenQuery(query));
    EXPECT_FALSE(query.isActive());
    const MessageRequest& box = onlyBox();
    EXPECT_EQ(box.caption, QStringLiteral("資料處理失敗"));
    EXPECT_EQ(box.flags, 16);
    EXPECT_EQ(box.text, QStringLiteral("incomplete input"));

    // Opened directly, the same failure is an exception for the event loop's error box.
    EXPECT_THROW(query.open(), db::DbError);
    EXPECT_EQ(messages.shown.size(), 1);
}

TEST_F(DatabaseTest, OpenQueryReadsRows)
{
    createBank();
    db::Connection connection(DatabasePath());
    connection.executeScript(QStringLiteral("INSERT INTO CodeEducation VALUES ('1', '國小')"));
    db::Query query(connection, QStringLiteral("SELECT * FROM CODEEDUCATION ORDER BY SCHO_GRD LIMIT 1"));
    ASSERT_TRUE(OpenQuery(query));
    EXPECT_EQ(query.fieldString(QStringLiteral("scho_grd_desc")), QStringLiteral("國小"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

class SchemaTest : public TestContext
{
protected:
    void SetUp() override
    {
        TestContext::SetUp();
        CreateSchema(connection);
    }

    void exec(const QString& sql) { connection.executeScript(sql); }

    int count(const QString& sql)
    {
        db::Query query(connection, sql);
        query.open();
        return int(query.fieldInt64At(0));
    }

    db::Connection connection { QStringLiteral(":memory:") };
};

TEST_F(SchemaTest, EveryTableExists)
{
    const std::set<QString> expected = {
        QStringLiteral("codebooknum"),
        QStringLiteral("codechapter"),
        QStringLiteral("codeeducation"),
        QStringLiteral("codeexamautoset"),
        QStringLiteral("codeexamrange"),
        QStringLiteral("codequesrange"),
        QStringLiteral("codequestopic"),
        QStringLiteral("codequestype"),
        QStringLiteral("codesubject"),
        QStringLiteral("intensify"),
        QStringLiteral("papermaster"),
        QStringLiteral("quesanswer"),
        QStringLiteral("quesdetail"),
        QStringLiteral("quesmaster"),
        QStringLiteral("quesrange"),
        QStringLiteral("recmaster"),
        QStringLiteral("recpapertemp1"),
        QStringLiteral("recpapertemp4"),
        QStringLiteral("recques02bgrid"),
        QStringLiteral("recques031grid"),
        QStringLiteral("recques041aquestype"),
        QStringLiteral("recques050ques"),
        QStringLiteral("recques050score"),
        QStringLiteral("recrangelesson"),
        QStringLiteral("recrangesource"),
        QStringLiteral("recrangesubject"),
        QStringLiteral("recrangetopic"),
        QStringLiteral("recvariable"),
        QStringLiteral("selecttxt"),
    };
    db::Query query(connection, QStringLiteral("SELECT lower(name) AS name FROM sqlite_master WHERE type = 'table'"));
    query.open();
    std::set<QString> tables;
    for (; !query.eof(); query.next())
        tables.insert(query.fieldString(QStringLiteral("name")));
    EXPECT_EQ(tables, expected);
    EXPECT_EQ(count(QStringLiteral("PRAGMA user_version")), kSchemaVersion);
    EXPECT_TRUE(CheckSchemaVersion(connection));
}

TEST_F(SchemaTest, UnsetTextsReadEmptyAndCodesIgnoreCase)
{
    exec(QStringLiteral("INSERT INTO QuesMaster (QUES_NO, SUBJ_CODE, QUES_TYPE) VALUES ('1MA0000001', 'MA', '37')"));
    db::Query query(connection, QStringLiteral("SELECT * FROM quesmaster WHERE subj_code = :s AND ques_no = :q"));
    query.bind(QStringLiteral(":s"), QStringLiteral("ma"));
    query.bind(QStringLiteral(":q"), QStringLiteral("1ma0000001"));
    query.open();
    ASSERT_FALSE(query.eof());
    EXPECT_FALSE(query.fieldIsNull(QStringLiteral("CD_NUM")));
    EXPECT_EQ(query.fieldString(QStringLiteral("CD_NUM")), QString());
    EXPECT_EQ(query.fieldInt(QStringLiteral("ANS_NUM")), 0);
}

TEST_F(SchemaTest, KeysRefuseTheImpossible)
{
    exec(QStringLiteral("INSERT INTO QuesMaster (QUES_NO) VALUES ('Q1');"
                        "INSERT INTO QuesAnswer (QUES_NO, QUES_ANSW) VALUES ('Q1', 'A');"
                        "INSERT INTO RecMaster (UNIQ_KEY) VALUES ('K1');"
                        "INSERT INTO PaperMaster (pper_no) VALUES ('1MA000001');"
                        "INSERT INTO RecVariable (UNIQ_KEY, var_name) VALUES ('K1', 'SCHO_GRD');"));
    const char* refused[] = {
        "INSERT INTO QuesMaster (QUES_NO) VALUES ('q1')", // same question, other case
        "INSERT INTO QuesAnswer (QUES_NO, QUES_ANSW) VALUES ('Q1', 'B')", // a second answer
        "INSERT INTO QuesAnswer (QUES_NO) VALUES ('Q9')", // answer of no question
        "INSERT INTO QuesDetail (QUES_NO, DATA_SEQ) VALUES ('Q9', '0001')", // text of no question
        "INSERT INTO RecMaster (UNIQ_KEY) VALUES ('K1')", // a key made twice
        "INSERT INTO RecRangeLesson (uniq_key, LESN_NUM) VALUES ('K9', '030101')", // detail of no saved work
        "INSERT INTO RecVariable (UNIQ_KEY, var_name) VALUES ('K1', 'scho_grd')", // a variable twice
        "INSERT INTO PaperMaster (pper_no) VALUES ('1MA000001')", // a paper number twice
    };
    for (const char* sql : refused) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(exec(QString::fromUtf8(sql)), db::DbError);
    }
    // Deleting a saved work's master row takes its detail rows with it.
    exec(QStringLiteral("DELETE FROM RecMaster WHERE UNIQ_KEY = 'k1'"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM RecMaster")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM RecVariable")), 0);
}

/// A small bank of question types for the mobile-marking condition: subject CH and MA at levels 1 and 2.
class MobileMarkTest : public SchemaTest
{
protected:
    void SetUp() override
    {
        SchemaTest::SetUp();
        exec(QStringLiteral(
            "INSERT INTO CodeQuesType (SCHO_GRD, SUBJ_CODE, QUES_TYPE, WEB_MARK) VALUES"
            " ('1', 'CH', '55', ''), ('1', 'CH', '37', ''), ('2', 'CH', '38', 'Y'), ('1', 'CH', '40', 'y'),"
            " ('1', 'MA', '37', ''), ('1', 'MA', '11', 'Y'), ('1', 'MA', '12', 'N'), ('2', 'MA', '13', 'Y');"
            "INSERT INTO QuesMaster (QUES_NO, SCHO_GRD, SUBJ_CODE, QUES_TYPE) VALUES"
            " ('C1', '1', 'CH', '55'), ('C2', '1', 'CH', '37'), ('C3', '1', 'CH', '38'), ('C4', '1', 'CH', '11'),"
            " ('C5', '1', 'CH', '40'),"
            " ('M1', '1', 'MA', '37'), ('M2', '1', 'MA', '11'), ('M3', '1', 'MA', '12'), ('M4', '1', 'MA', '13'),"
            " ('M5', '1', 'MA', '55'), ('M6', '1', 'MA', '96');"));
    }

    QStringList markable(const QString& subject)
    {
        const SqlFragment filter = MobileMarkTypeFilter(subject, QStringLiteral("A."));
        db::Query query(connection,
            QStringLiteral("SELECT A.QUES_NO FROM QuesMaster A WHERE A.SUBJ_CODE = :subj") + filter.text
                + QStringLiteral(" ORDER BY A.QUES_NO"));
        query.bind(QStringLiteral(":subj"), subject);
        filter.bindTo(query);
        query.open();
        QStringList numbers;
        for (; !query.eof(); query.next())
            numbers << query.fieldString(QStringLiteral("QUES_NO"));
        return numbers;
    }
};

TEST_F(MobileMarkTest, ChineseTakesItsFixedTypesAndMarkedOnes)
{
    // 55 fixed; 37 only through a "Y" row (none); 38 through a "Y" row at another level; 11 fixed without any
    // type row; 40 through a "y" row (WEB_MARK compares without regard to case).
    EXPECT_EQ(markable(QStringLiteral("CH")),
        (QStringList { QStringLiteral("C1"), QStringLiteral("C3"), QStringLiteral("C4"), QStringLiteral("C5") }));
}

TEST_F(MobileMarkTest, OtherSubjectsTakeTheirFixedTypesAndMarkedOnes)
{
    // 37 and 96 fixed; 11 through its "Y" row; 12 marked "N"; 13 through a "Y" row at another level; 55 is
    // fixed for CH only.
    EXPECT_EQ(markable(QStringLiteral("MA")),
        (QStringList { QStringLiteral("M1"), QStringLiteral("M2"), QStringLiteral("M4"), QStringLiteral("M6") }));
}

TEST_F(MobileMarkTest, SubjectIsBoundNotPasted)
{
    const SqlFragment filter = MobileMarkTypeFilter(QStringLiteral("X' OR 1=1 --"), QStringLiteral("QuesMaster."));
    EXPECT_FALSE(filter.text.contains(QStringLiteral("X'")));
    db::Query query(connection, QStringLiteral("SELECT count(*) FROM QuesMaster WHERE 1=1") + filter.text);
    filter.bindTo(query);
    query.open();
    // Only the fixed types of a subject other than CH (37, 38, 96: C2, C3, M1, M6); no type row is of that subject.
    EXPECT_EQ(query.fieldInt64At(0), 4);
}
