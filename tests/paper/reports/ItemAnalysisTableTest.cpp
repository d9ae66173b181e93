#include "ExportFixture.h"

#include "paper/reports/ItemAnalysisTable.h"
#include "platform/db/Query.h"
#include "platform/opc/OpenFileRegistry.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>

using ItemAnalysisTableTest = ExportFixture;

namespace {

QStringList row(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* t : texts)
        list << QString::fromUtf8(t);
    return list;
}

} // namespace

// One row per question in the order of the paper's types, numbered within each type as the paper numbers it; a
// question without an answer row keeps its row and number, its answer empty.
TEST_F(ItemAnalysisTableTest, RowsFollowThePaperTypesAndNumberWithinEachType)
{
    const QString file = ItemAnalysisTable::output(page(), &excel);
    EXPECT_EQ(file, reportFolder() + QStringLiteral("/1NA000001試題分析表.xlsx"));
    EXPECT_EQ(excel.Caption(), QStringLiteral("試題分析表"));
    EXPECT_FALSE(excel.Visible());
    EXPECT_EQ(excel.Workbooks().Count(), 1);
    EXPECT_TRUE(OpenFileRegistry::isOpen(file));
    EXPECT_EQ(steps, 7);
    EXPECT_EQ(shown, 1);

    const QList<QStringList> sheet = sheetText(file, 9, 13);
    EXPECT_EQ(sheet[0],
        row({ "年級", "學期", "出版商", "出版年", "主題", "單元", "題型", "題次", "答案", "難易度", "學習層次",
            "能力指標", "設計者" }));
    EXPECT_EQ(sheet[1], row({ "4", "1", "Quellon", "113", "", "01", "11", "1", "(2)", "易", "1", "1-a-1", "" }));
    EXPECT_EQ(sheet[2], row({ "4", "1", "Quellon", "113", "", "01", "11", "2", "(2)", "中", "3", "1-a-2", "" }));
    EXPECT_EQ(sheet[3], row({ "4", "2", "Quellon", "113", "", "01", "11", "3", "(1)", "易", "", "", "" }));
    EXPECT_EQ(sheet[4], row({ "9", "9", "Quellon", "113", "", "01", "11", "4", "(1)", "中", "5", "9-z", "" }));
    EXPECT_EQ(sheet[5], row({ "4", "1", "Quellon", "113", "", "01", "37", "1", "○", "難", "2", "", "" }));
    EXPECT_EQ(sheet[6], row({ "4", "1", "Quellon", "113", "", "01", "37", "2", "", "中", "4", "", "" }));
    EXPECT_EQ(sheet[7], row({ "4", "1", "Quellon", "113", "", "02", "31", "1", "根,莖,葉", "挑戰", "6", "2-b-1", "" }));
    EXPECT_EQ(sheet[8], QStringList(13, QString()));
    EXPECT_TRUE(messages.shown.isEmpty());
}

// A second variant of an unsaved paper while the first workbook is still open goes to "_1"; a saved paper's
// report lies beside the paper, and the report folder is made all the same.
TEST_F(ItemAnalysisTableTest, NamesOfVariantsAndOfASavedPaper)
{
    const QString first = ItemAnalysisTable::output(page(), &excel);
    ExcelApplication second;
    EXPECT_EQ(
        ItemAnalysisTable::output(page(), &second), reportFolder() + QStringLiteral("/1NA000001試題分析表_1.xlsx"));
    EXPECT_TRUE(QFile::exists(first));

    ExportPage saved = page();
    QDir(appDir()).mkpath(QStringLiteral("試卷管理"));
    saved.outputPrefix = appDir() + QStringLiteral("/試卷管理/1NA000012");
    ExcelApplication third;
    EXPECT_EQ(ItemAnalysisTable::output(saved, &third), saved.outputPrefix + QStringLiteral("試題分析表.xlsx"));
}

// A report that cannot be made says so once and leaves no workbook behind.
TEST_F(ItemAnalysisTableTest, AFailureIsShownOnceAndLeavesNoWorkbook)
{
    db::Query(*connection, QStringLiteral("DROP TABLE QuesAnswer")).execSql();
    EXPECT_TRUE(ItemAnalysisTable::output(page(), &excel).isEmpty());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("注意"));
    EXPECT_EQ(messages.shown[0].flags, 64);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("報表輸出未完成:試題分析表\r\n")))
        << messages.shown[0].text.toStdString();
    EXPECT_EQ(excel.Workbooks().Count(), 0);
    EXPECT_TRUE(QDir(reportFolder()).isEmpty());

    messages.clear();
    QFile::remove(appDir() + QStringLiteral("/Exe/試題分析表.xlsx"));
    EXPECT_TRUE(ItemAnalysisTable::output(page(), &excel).isEmpty());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("找不到報表範本:")))
        << messages.shown[0].text.toStdString();
    EXPECT_TRUE(QDir(reportFolder()).isEmpty());

    // Without an Excel nothing is written and the error goes to the run.
    EXPECT_THROW(ItemAnalysisTable::output(page(), nullptr), ReportError);
}
