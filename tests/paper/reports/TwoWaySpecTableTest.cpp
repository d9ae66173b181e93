#include "ExportFixture.h"

#include "common/PaperTypeTable.h"
#include "paper/reports/TwoWaySpecTable.h"
#include "platform/excel/SheetXml.h"
#include "platform/opc/OpcPackage.h"
#include "support/QtPrinters.h"

#include <QDir>

using TwoWaySpecTableTest = ExportFixture;

namespace {

QStringList row(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* t : texts)
        list << QString::fromUtf8(t);
    return list;
}

QList<CellArea> mergesOf(const QString& path)
{
    ExcelApplication reader;
    return reader.Workbooks().Open(path).ActiveSheet().xml().mergedAreas();
}

QString printArea(const QString& path)
{
    const auto package = OpcPackage::open(path);
    const QString xml = QString::fromUtf8(package->part(QStringLiteral("xl/workbook.xml")));
    const qsizetype at = xml.indexOf(QStringLiteral("雙向細目表!$A$1"));
    return at < 0 ? QString() : xml.mid(at, xml.indexOf(QLatin1Char('<'), at) - at);
}

} // namespace

// A paper over three lessons and the shared-test book: nine working rows (four lessons, each with its
// subtotal, one lesson with two types in two levels each), so the template's five data rows grow by four.
TEST_F(TwoWaySpecTableTest, FillsHeaderRowsSubtotalsAndTotals)
{
    ExportPage p = page();
    p.range.ClassTermList = QStringLiteral("'0401','0402'");
    const QString file = TwoWaySpecTable::output(p, &excel);
    EXPECT_EQ(file, reportFolder() + QStringLiteral("/1NA000001雙向細目表.xlsx"));
    EXPECT_EQ(excel.Caption(), QStringLiteral("雙向細目表"));
    EXPECT_TRUE(excel.Visible());
    EXPECT_TRUE(launcher->calls.isEmpty()); // shown before the workbook opened: nothing handed over yet
    EXPECT_TRUE(messages.shown.isEmpty());

    const QList<QStringList> sheet = sheetText(file, 20, 16);
    EXPECT_EQ(sheet[0][0], QStringLiteral("114學年度第２學期四年級自然科"));
    EXPECT_EQ(sheet[3][8], QStringLiteral("命題年級：四年級"));
    EXPECT_EQ(sheet[4][0], QStringLiteral("二、命題科目：自然科"));
    EXPECT_EQ(sheet[4][8], QStringLiteral("版本：Quellon"));
    EXPECT_EQ(sheet[5][0], QStringLiteral("三、考試範圍：光與影、植物、水的變化、基測題"));
    EXPECT_EQ(sheet[8][2], QStringLiteral("配分")); // the template's headings stay
    EXPECT_EQ(sheet[9], row({ "光與影", "選擇題", "2", "1", "2", "1", "", "", "", "", "", "", "", "", "4", "2" }));
    EXPECT_EQ(sheet[10], row({ "", "是非題", "1.5", "1", "", "", "1.5", "1", "", "", "", "", "", "", "3", "2" }));
    EXPECT_EQ(sheet[11], row({ "", "小計", "3.5", "2", "2", "1", "1.5", "1", "", "", "", "", "", "", "7", "4" }));
    EXPECT_EQ(sheet[12], row({ "植物的身體", "填充題", "", "", "", "", "", "", "", "", "", "", "6", "3", "6", "1" }));
    EXPECT_EQ(sheet[13], row({ "", "小計", "", "", "", "", "", "", "", "", "", "", "6", "3", "6", "1" }));
    EXPECT_EQ(sheet[14], row({ "水的變化", "選擇題", "", "", "", "", "", "", "", "", "2", "1", "", "", "2", "1" }));
    EXPECT_EQ(sheet[16], row({ "基測題", "選擇題", "", "", "", "", "", "", "2", "1", "", "", "", "", "2", "1" }));
    EXPECT_EQ(sheet[17][1], QStringLiteral("小計"));
    EXPECT_EQ(
        sheet[18], row({ "合計", "", "3.5", "2", "2", "1", "1.5", "1", "2", "1", "2", "1", "6", "3", "17", "7" }));
    EXPECT_EQ(sheet[19], QStringList(16, QString()));
    const QList<CellArea> merges = mergesOf(file);
    for (const char* area : { "A10:A12", "A13:A14", "A15:A16", "A17:A18", "A19:B19", "A1:P1" })
        EXPECT_TRUE(merges.contains(*CellAddress::parse(QString::fromLatin1(area)))) << area;
    EXPECT_EQ(printArea(file), QStringLiteral("雙向細目表!$A$1:$P$19"));
}

// Two working rows delete three of the template's data rows; a level pair without questions leaves its total
// cells empty; a book of grade 99 in the range gives the ninth grade.
TEST_F(TwoWaySpecTableTest, FewRowsShrinkTheTemplate)
{
    ExportPage p = page();
    p.memoQuestion = { QStringLiteral("31,1NA04,040102,D,03") };
    const QString file = TwoWaySpecTable::output(p, &excel);
    const QList<QStringList> sheet = sheetText(file, 13, 16);
    EXPECT_EQ(sheet[0][0], QStringLiteral("114學年度第９學期九年級自然科"));
    EXPECT_EQ(sheet[9], row({ "植物的身體", "填充題", "", "", "", "", "", "", "", "", "", "", "6", "3", "6", "1" }));
    EXPECT_EQ(sheet[10][1], QStringLiteral("小計"));
    EXPECT_EQ(sheet[11], row({ "合計", "", "", "", "", "", "", "", "", "", "", "", "6", "3", "6", "1" }));
    EXPECT_EQ(sheet[12], QStringList(16, QString()));
    EXPECT_TRUE(mergesOf(file).contains(*CellAddress::parse(QStringLiteral("A10:A11"))));
    EXPECT_EQ(printArea(file), QStringLiteral("雙向細目表!$A$1:$P$12"));
}

// No question of the selection in the bank: the table cannot be made, and says so once; no workbook is left
// behind as if it were made.
TEST_F(TwoWaySpecTableTest, NoQuestionInTheBankMakesNoTable)
{
    ExportPage p = page();
    p.memoQuestion = { QStringLiteral("11,9XX99,040101,A,01") };
    EXPECT_TRUE(TwoWaySpecTable::output(p, &excel).isEmpty());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text,
        QStringLiteral("報表輸出未完成:雙向細目表\r\n選取的題目不在題庫中，無法產生雙向細目表!"));
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("注意"));
    EXPECT_EQ(messages.shown[0].flags, 64);
    EXPECT_EQ(excel.Workbooks().Count(), 0);
    EXPECT_TRUE(QDir(reportFolder()).isEmpty());
}

// Questions whose lessons the grid does not hold, two or a single one, are counted where the table stands and
// noticed once; the rest of the table is made, its total counting every question.
TEST_F(TwoWaySpecTableTest, LessonsOutsideTheGridAreNoticedOnce)
{
    struct Case
    {
        const char* what;
        int lessonsKept; ///< the grid's first lessons
        int totalRow; ///< 0-based
    };
    const Case cases[] = { { "two questions outside", 2, 14 }, { "one question outside", 3, 16 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        ExportPage p = page();
        p.lessons.erase(p.lessons.begin() + c.lessonsKept, p.lessons.end());
        const QString file = TwoWaySpecTable::output(p, &excel);
        ASSERT_FALSE(file.isEmpty());
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, QStringLiteral("題目內容超出範圍"));
        EXPECT_EQ(messages.shown[0].caption, QStringLiteral("注意"));
        EXPECT_EQ(messages.shown[0].flags, 64);
        const QList<QStringList> sheet = sheetText(file, c.totalRow + 2, 16);
        EXPECT_EQ(sheet[9], row({ "光與影", "選擇題", "2", "1", "2", "1", "", "", "", "", "", "", "", "", "4", "2" }));
        EXPECT_EQ(sheet[11], row({ "", "小計", "3.5", "2", "2", "1", "1.5", "1", "", "", "", "", "", "", "7", "4" }));
        EXPECT_EQ(sheet[c.totalRow],
            row({ "合計", "", "3.5", "2", "2", "1", "1.5", "1", "2", "1", "2", "1", "6", "3", "17", "7" }));
        EXPECT_EQ(sheet[c.totalRow + 1], QStringList(16, QString()));
    }
}

TEST_F(TwoWaySpecTableTest, AScoreThatIsNoNumberEndsTheReportWithoutAWorkbook)
{
    typeTable.setCell(PaperTypeTable::ColScorePerQues, 1, QStringLiteral("兩分"));
    EXPECT_TRUE(TwoWaySpecTable::output(page(), &excel).isEmpty());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("報表輸出未完成:雙向細目表\r\n「兩分」不是有效的數值"));
    EXPECT_EQ(excel.Workbooks().Count(), 0);
    EXPECT_TRUE(QDir(reportFolder()).isEmpty());
}
