#include "ReportWorkbooks.h"

#include "platform/excel/ExcelApplication.h"
#include "platform/excel/SheetXml.h"
#include "support/QtPrinters.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

// The report templates are forms the reports can fill: the labels stand where the reports write after
// them, the title and header lines are merged, the data rows are boxed and can be copied and deleted.
TEST(ReportWorkbooks, TemplatesHaveTheLayoutTheReportsFill)
{
    QTemporaryDir root;
    QString error;
    ASSERT_TRUE(ReportWorkbooks::write(root.path(), &error)) << error.toStdString();
    ExcelApplication excel;

    excel.Workbooks().Open(root.filePath(QStringLiteral("Exe/雙向細目表.xlsx")));
    ExcelWorksheet& twoWay = excel.ActiveSheet();
    EXPECT_EQ(twoWay.Name(), QStringLiteral("雙向細目表"));
    EXPECT_EQ(twoWay.Range(QStringLiteral("I4")).Value(), QStringLiteral("命題年級："));
    EXPECT_EQ(twoWay.Range(QStringLiteral("A5")).Value(), QStringLiteral("二、命題科目："));
    EXPECT_EQ(twoWay.Range(QStringLiteral("A6")).Value(), QStringLiteral("三、考試範圍："));
    EXPECT_EQ(twoWay.Range(QStringLiteral("A15")).Value(), QStringLiteral("合計"));
    EXPECT_EQ(twoWay.Range(QStringLiteral("C9")).Value(), QStringLiteral("配分"));
    EXPECT_EQ(twoWay.Range(QStringLiteral("P9")).Value(), QStringLiteral("題數"));
    // The level pairs in the report's column order (QUES_CATE 1 and 2, 3, 4, 5, any other code, 6), named as
    // the paper's annotation names the levels.
    QStringList levels;
    for (int column = 3; column <= 13; column += 2)
        levels << twoWay.Cells(8, column).Value();
    EXPECT_EQ(levels, (QStringList { "知識", "理解", "應用", "分析", "評鑑", "綜合" }));
    EXPECT_EQ(twoWay.Range(QStringLiteral("C7")).Value(), QStringLiteral("認知層次"));
    const QList<CellArea> merges = twoWay.xml().mergedAreas();
    for (const char* area : { "A1:P1", "I4:P4", "A6:P6", "C8:D8", "M8:N8", "O7:P8", "A15:B15" })
        EXPECT_TRUE(merges.contains(*CellAddress::parse(QString::fromLatin1(area)))) << area;
    for (int row = 10; row <= 14; ++row) {
        EXPECT_TRUE(twoWay.xml().styleIndex(row, 1)) << row;
        EXPECT_EQ(twoWay.xml().styleIndex(row, 16), twoWay.xml().styleIndex(10, 2)) << row;
        for (const CellArea& m : merges)
            EXPECT_FALSE(m.contains(row, 1) || m.contains(row, 2)) << row; // the report merges lessons itself
    }
    EXPECT_NO_THROW(twoWay.checkRowsCanMove());

    excel.Workbooks().Open(root.filePath(QStringLiteral("Exe/試題分析表.xlsx")));
    ExcelWorksheet& items = excel.ActiveSheet();
    EXPECT_EQ(items.Range(QStringLiteral("A1")).Value(), QStringLiteral("年級"));
    EXPECT_EQ(items.Range(QStringLiteral("M1")).Value(), QStringLiteral("設計者"));
    // A question's row takes the column's format.
    items.Cells(2, 12).Value(QStringLiteral("5-II-3"));
    items.Cells(2, 1).Value(QStringLiteral("3"));
    EXPECT_TRUE(items.xml().styleIndex(2, 1));
    EXPECT_NE(items.xml().styleIndex(2, 12), items.xml().styleIndex(2, 1));
    // Long answers and indicators wrap in their cells, and their rows grow to show every line.
    items.Cells(3, 9).Value(QStringLiteral("月亮繞著地球轉，被太陽照亮的部分從地球看過去大小不同。"));
    items.Cells(4, 12).Value(QStringLiteral("po-II-1 能從日常經驗中提出問題;INc-II-5 月亮的形狀變化;自-E-A1"));
    const QString sheet = QString::fromUtf8(items.xml().bytes());
    static const QRegularExpression height(QStringLiteral("<row r=\"(\\d)\"[^>]* ht=\"([\\d.]+)\""));
    std::map<int, double> heights;
    for (auto it = height.globalMatch(sheet); it.hasNext();) {
        const auto m = it.next();
        heights[m.captured(1).toInt()] = m.captured(2).toDouble();
    }
    EXPECT_FALSE(heights.count(2)); // one line
    EXPECT_GE(heights[3], 3 * 16.5);
    EXPECT_GE(heights[4], 2 * 16.5);
}
