#include "common/OfficeHelpers.h"
#include "common/PaperTypeTable.h"
#include "paper/TFormQUES4.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/excel/ExcelApplication.h"
#include "platform/ui/StringGridModel.h"
#include "range/SampleBank.h"
#include "support/LibreOffice.h"
#include "support/QtPrinters.h"
#include "support/TestContext.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

/// The layout page over the sample installation, as an output run finds it: a mathematics paper of twelve
/// questions in four types, its analysis grids built.
class ExportsEndToEndTest : public TestContext
{
protected:
    void SetUp() override
    {
        TestContext::SetUp();
        context().setAppDir(sampleRoot());
        context().setClock([] { return QDateTime(QDate(2026, 3, 2), QTime(8, 0, 0)); });
        using namespace PaperTypeTable;
        const char* const types[][3] = { { "38", "2", "" }, { "31", "", "3" }, { "37", "2", "" }, { "41", "5", "" } };
        typeTable.setColCount(ColumnCount);
        typeTable.setRowCount(5);
        db::Connection bank(context().appDir() + QStringLiteral("/database/Examine.db"));
        bank.open();
        for (int r = 0; r < 4; ++r) {
            typeTable.setCell(ColTypeCode, r + 1, QString::fromLatin1(types[r][0]));
            typeTable.setCell(ColScorePerQues, r + 1, QString::fromLatin1(types[r][1]));
            typeTable.setCell(ColScorePerAns, r + 1, QString::fromLatin1(types[r][2]));
            db::Query q(bank);
            q.setSql(
                QStringLiteral("SELECT QUES_NO, CLASS_TERM || LESN_NUM AS LESSON, DIFC_CODE, ANS_NUM FROM QuesMaster"
                               " WHERE SUBJ_CODE = 'MA' AND CLASS_TERM IN ('0301', '0302') AND QUES_TYPE = :type"
                               " ORDER BY QUES_NO LIMIT 3"));
            q.bind(QStringLiteral(":type"), QString::fromLatin1(types[r][0]));
            for (q.open(); !q.eof(); q.next())
                selection << QStringLiteral("%1,%2,%3,%4,%5")
                                 .arg(QString::fromLatin1(types[r][0]), q.fieldString(QStringLiteral("QUES_NO")),
                                     q.fieldString(QStringLiteral("LESSON")),
                                     q.fieldString(QStringLiteral("DIFC_CODE")))
                                 .arg(q.fieldInt(QStringLiteral("ANS_NUM")), 2, 10, QLatin1Char('0'));
        }
        page = std::make_unique<TFormQUES4>();
        LayoutPageLinks links;
        links.checkedBookKeys = [] { return QStringLiteral("'0301','0302'"); };
        links.stepProgress = [this] { ++steps; };
        page->setLinks(links);
        page->setPaperTypeTable(&typeTable);
        page->Range.ComposeMode = QStringLiteral("2");
        page->Range.SchoGrd = QStringLiteral("1");
        page->Range.SubjCode = QStringLiteral("MA");
        page->Range.QuesDocPath = QuesDocFolder(context().appDir(), QStringLiteral("1"), QStringLiteral("MA"));
        page->Range.ClassTermList = QStringLiteral("'0301','0302'");
        page->MemoQuestion = selection;
        page->ResetOutputOptions();
        page->BuildAnalysisGrids();
        page->OutputTimestamp = QStringLiteral("20260302080000");
    }

    void TearDown() override
    {
        page.reset();
        TestContext::TearDown();
    }

    StringGridModel typeTable;
    QStringList selection;
    std::unique_ptr<TFormQUES4> page;
    int steps = 0;
};

} // namespace

// The three exports of one variant, called as the output run calls them, each with an Excel of its own:
// the files lie in the run's report folder, Excel hands the reports over when it is shown, and LibreOffice
// reads every written cell back.
TEST_F(ExportsEndToEndTest, TheThreeOutputsOfARunReadBackRightInLibreOffice)
{
    std::unique_ptr<ExcelApplication> csvExcel, itemExcel, twoWayExcel;
    ASSERT_TRUE(ConnectExcel(csvExcel));
    EXPECT_TRUE(page->ExportQuizCsv(csvExcel.get()));
    ASSERT_TRUE(ConnectExcel(itemExcel));
    EXPECT_TRUE(page->OutputItemAnalysisTable(itemExcel.get()));
    ASSERT_TRUE(ConnectExcel(twoWayExcel));
    EXPECT_TRUE(page->OutputTwoWaySpecTable(twoWayExcel.get()));
    itemExcel->Visible(true);
    twoWayExcel->Visible(true);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(steps, 24); // a step per selection line, for the export and for the item analysis

    const QString folder = context().tempDir() + QStringLiteral("/20260302080000/");
    const QString csv = folder + QStringLiteral("1MA000001.csv");
    const QString items = folder + QStringLiteral("1MA000001試題分析表.xlsx");
    const QString twoWay = folder + QStringLiteral("1MA000001雙向細目表.xlsx");
    ASSERT_EQ(launcher->calls.size(), 3);
    EXPECT_EQ(launcher->calls[0].target, csv);
    EXPECT_EQ(launcher->calls[1].target, items);
    EXPECT_EQ(launcher->calls[2].target, twoWay);

    // The choice and true/false questions of mathematics, from their documents; an option runs to the next
    // option's mark, the space that parts them on the paper included.
    const QList<QStringList> quiz = LibreOffice::readCsv(csv);
    ASSERT_EQ(quiz.size(), 7);
    EXPECT_EQ(quiz[1].mid(3),
        (QStringList { QStringLiteral("37 ＋ 69 的答案是多少？"), QStringLiteral("2"), QStringLiteral("116　"),
            QStringLiteral("106　"), QStringLiteral("107　"), QStringLiteral("96"), QString(), QString() }));
    EXPECT_EQ(quiz[4].mid(3),
        (QStringList { QStringLiteral("是非題：76 ＋ 62 ＝ 138"), QStringLiteral("1"), QStringLiteral("○"),
            QStringLiteral("×"), QString(), QString(), QString(), QString() }));
    EXPECT_EQ(quiz[5][4], QStringLiteral("2"));

    if (!LibreOffice::available())
        GTEST_SKIP() << "LibreOffice is not installed (scripts/install-deps --tests)";
    QTemporaryDir out;
    QString error;
    ASSERT_TRUE(LibreOffice::convert({ items, twoWay }, LibreOffice::csvFilter(), out.path(), &error))
        << error.toStdString();
    const QList<QStringList> itemRows = LibreOffice::readCsv(out.filePath(QStringLiteral("1MA000001試題分析表.csv")));
    ASSERT_EQ(itemRows.size(), 13);
    EXPECT_EQ(itemRows[0].first(), QStringLiteral("年級"));
    EXPECT_EQ(itemRows[1].mid(0, 9),
        (QStringList { QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("Quellon"), QStringLiteral("113"),
            QString(), QStringLiteral("0201"), QStringLiteral("38"), QStringLiteral("1"), QStringLiteral("(2)") }));
    EXPECT_EQ(itemRows[12][7], QStringLiteral("3"));

    const QList<QStringList> twoWayRows = LibreOffice::readCsv(out.filePath(QStringLiteral("1MA000001雙向細目表.csv")));
    ASSERT_GE(twoWayRows.size(), 15);
    EXPECT_EQ(twoWayRows[0][0], QStringLiteral("114學年度第２學期三年級數學科"));
    EXPECT_EQ(twoWayRows[5][0].left(7), QStringLiteral("三、考試範圍："));
    // The total row: 3 choice questions of 2 points, 3 fill-in questions of 1 answer at 3 points, 3 true/false
    // questions of 2 points, 3 calculations of 5 points.
    const auto total = std::find_if(twoWayRows.begin(), twoWayRows.end(),
        [](const QStringList& r) { return r.value(0) == QStringLiteral("合計"); });
    ASSERT_NE(total, twoWayRows.end());
    EXPECT_EQ(total->value(14), QStringLiteral("36"));
    EXPECT_EQ(total->value(15), QStringLiteral("12"));
}

// A question the question paper could not print is in none of the exports: the item analysis numbers the
// questions as the paper does.
TEST_F(ExportsEndToEndTest, QuestionsLeftOutOfThePaperAreLeftOutOfTheExports)
{
    const QString leftOut = selection[6].section(QLatin1Char(','), 1, 1); // the first true/false question
    page->LeftOutQuestions = { leftOut };
    ExcelApplication csvExcel, itemExcel;
    ASSERT_TRUE(page->ExportQuizCsv(&csvExcel));
    ASSERT_TRUE(page->OutputItemAnalysisTable(&itemExcel));
    const QString folder = context().tempDir() + QStringLiteral("/20260302080000/");
    EXPECT_EQ(LibreOffice::readCsv(folder + QStringLiteral("1MA000001.csv")).size(), 6);
    ExcelWorksheet& sheet = itemExcel.ActiveSheet();
    EXPECT_EQ(sheet.Cells(8, 7).Value(), QStringLiteral("37"));
    EXPECT_EQ(sheet.Cells(8, 8).Value(), QStringLiteral("1"));
    EXPECT_EQ(sheet.Cells(12, 7).Value(), QStringLiteral("41"));
    EXPECT_EQ(sheet.Cells(13, 1).Value(), QString());
}
