#include "ExportFixture.h"

#include "paper/reports/QuizCsvExport.h"
#include "platform/db/Query.h"
#include "platform/opc/OpenFileRegistry.h"
#include "support/LibreOffice.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>

#include <utility>

class QuizCsvExportTest : public ExportFixture
{
protected:
    QStringList unread; ///< the true/false questions the exports could not read
};

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The choice questions of a subject with main types, in the paper's order: the first from its document
// (its bank text has no answer), the second from the bank's text (its document is not read), one without
// plain text left out, a stem with a comma and quotes kept in its field.
TEST_F(QuizCsvExportTest, WritesTheChoiceQuestionsAsUtf8CsvAndOpensIt)
{
    const QString file = QuizCsvExport::output(page(), &excel, unread);
    EXPECT_EQ(file, reportFolder() + QStringLiteral("/1NA000001.csv"));
    const QByteArray bytes = bytesOf(file);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(QString::fromUtf8(bytes.mid(3)),
        QStringLiteral("作者,分數,秒數,題幹,正確答案,選項1,選項2,選項3,選項4,選項5,選項6\r\n"
                       ",,,\"下列何者會發光？\",\"2\",\"月亮\",\"太陽\",\"地球\",,,\r\n"
                       ",,,\"哪個是植物？\",\"2\",\"石頭\",\"小草\",,,,\r\n"
                       ",,,\"他說\"\"好\"\",對嗎？\",\"1\",\"對\",\"不對\",,,,\r\n"));
    // Any CSV reader finds eleven fields on every line.
    for (const QStringList& row : LibreOffice::readCsv(file))
        EXPECT_EQ(row.size(), 11) << row.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(excel.Caption(), QStringLiteral("1NA000001"));
    EXPECT_EQ(steps, 7);
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(launcher->calls.size(), 1);
    EXPECT_EQ(launcher->calls[0].target, file);
    EXPECT_FALSE(OpenFileRegistry::isOpen(
        QuesDocFolder(appDir(), QStringLiteral("1"), QStringLiteral("NA")) + QStringLiteral("040101/1NA01.docx")));
    EXPECT_TRUE(messages.shown.isEmpty());
}

// A saved paper's CSV lies beside its other outputs, named after the paper number alone; a subject without
// main types exports its true/false questions.
TEST_F(QuizCsvExportTest, SavedPaperAndTrueFalseQuestions)
{
    ExportPage p = page();
    QDir(appDir()).mkpath(QStringLiteral("試卷管理"));
    p.outputPrefix = appDir() + QStringLiteral("/試卷管理/1NA000012");
    p.hasMainQuesType = false;
    const QString file = QuizCsvExport::output(p, &excel, unread);
    EXPECT_EQ(file, appDir() + QStringLiteral("/試卷管理/1NA000012.csv"));
    EXPECT_EQ(excel.Caption(), p.outputPrefix + QStringLiteral("CSV"));
    EXPECT_TRUE(QDir(reportFolder()).exists());
    const QList<QStringList> rows = LibreOffice::readCsv(file);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1],
        (QStringList { QString(), QString(), QString(), QStringLiteral("影子和光的方向相反。"), QStringLiteral("1"),
            QStringLiteral("○"), QStringLiteral("×"), QString(), QString(), QString(), QString() }));
    EXPECT_EQ(rows[2].mid(3, 4),
        (QStringList {
            QStringLiteral("月亮會發光。"), QStringLiteral("2"), QStringLiteral("○"), QStringLiteral("×") }));
}

// True/false answers are keyed by what they say, full-width letters included; one that says neither, or both, is
// keyed false and named once however many variants the run exports, so the teacher can check it.
TEST_F(QuizCsvExportTest, TrueFalseAnswersThatSayNeitherOrBothAreNamedOnce)
{
    const auto answer = [this](const char* no, const char* text) {
        db::Query update(*connection, QStringLiteral("UPDATE QuesDetail SET QUES_DETL = :text WHERE QUES_NO = :no"));
        update.bind(QStringLiteral(":text"), QString::fromUtf8(text))
            .bind(QStringLiteral(":no"), QString::fromUtf8(no));
        update.execSql();
    };
    answer("1NA03", "影子和光的方向相反。《答案》ＹＥＳ");
    answer("1NA06", "月亮會發光。《答案》不一定");
    ExportPage p = page();
    p.hasMainQuesType = false;
    const QString file = QuizCsvExport::output(p, &excel, unread);
    const QList<QStringList> rows = LibreOffice::readCsv(file);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1].mid(3, 2), (QStringList { QStringLiteral("影子和光的方向相反。"), QStringLiteral("1") }));
    EXPECT_EQ(rows[2].mid(3, 2), (QStringList { QStringLiteral("月亮會發光。"), QStringLiteral("2") }));
    EXPECT_EQ(unread, QStringList { QStringLiteral("1NA06") });
    EXPECT_EQ(launcher->calls.size(), 1);

    // The next variant, its questions in another order; an answer that holds a true and a false mark.
    answer("1NA03", "影子和光的方向相反。《答案》正確答案是×");
    std::swap(p.memoQuestion[0], p.memoQuestion[4]);
    p.memoFileList << file;
    const QString next = QuizCsvExport::output(p, &excel, unread);
    const QList<QStringList> nextRows = LibreOffice::readCsv(next);
    ASSERT_EQ(nextRows.size(), 3);
    EXPECT_EQ(nextRows[2].mid(3, 2), (QStringList { QStringLiteral("影子和光的方向相反。"), QStringLiteral("2") }));
    EXPECT_EQ(unread, (QStringList { QStringLiteral("1NA06"), QStringLiteral("1NA03") }));
    EXPECT_TRUE(messages.shown.isEmpty());

    QuizCsvExport::showUnreadTrueFalse(unread);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("注意"));
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("無法判斷是非題答案:1NA06、1NA03"));
    EXPECT_EQ(messages.shown[0].flags, 64);
    messages.clear();
    QuizCsvExport::showUnreadTrueFalse({});
    EXPECT_TRUE(messages.shown.isEmpty());
}

// An export that cannot be made says so once, writes no file and closes its Word.
TEST_F(QuizCsvExportTest, AFailureIsShownOnceAndLeavesNoFile)
{
    // A question document without the answer bookmark.
    writeQuestionDocument(
        QStringLiteral("040101"), QStringLiteral("1NA00"), QStringLiteral("題目"), QStringLiteral("答"));
    QFile::remove(
        QuesDocFolder(appDir(), QStringLiteral("1"), QStringLiteral("NA")) + QStringLiteral("040101/1NA01.docx"));
    QFile::rename(
        QuesDocFolder(appDir(), QStringLiteral("1"), QStringLiteral("NA")) + QStringLiteral("040101/1NA00.docx"),
        QuesDocFolder(appDir(), QStringLiteral("1"), QStringLiteral("NA")) + QStringLiteral("040101/1NA01.docx"));
    EXPECT_TRUE(QuizCsvExport::output(page(), &excel, unread).isEmpty());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("注意"));
    EXPECT_EQ(messages.shown[0].flags, 64);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("報表輸出未完成:匯出CSV")))
        << messages.shown[0].text.toStdString();
    EXPECT_TRUE(QDir(reportFolder()).isEmpty());
    EXPECT_TRUE(launcher->calls.isEmpty());

    // No Excel to set up: the same.
    messages.clear();
    EXPECT_TRUE(QuizCsvExport::output(page(), nullptr, unread).isEmpty());
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(QDir(reportFolder()).isEmpty());
}

TEST(QuizCsvSave, WritesUtf8WithByteOrderMarkAndCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.csv"));
    QuizCsvExport::SaveMemoUtf8({ QStringLiteral("a,b"), QStringLiteral("甲") }, path);
    EXPECT_EQ(bytesOf(path),
        QByteArray("\xEF\xBB\xBF"
                   "a,b\r\n\xE7\x94\xB2\r\n"));
    EXPECT_THROW(QuizCsvExport::SaveMemoUtf8({}, dir.filePath(QStringLiteral("missing/x.csv"))), ReportError);
}
