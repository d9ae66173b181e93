/*
 * Draws questions from the bundled sample question bank instead of a prepared fixture. SetUp
 * copies the sample database into the test's application folder, and chineseRange builds a range
 * from that database's lessons. The test then sets a count on each type row of a TFormQUES2 page
 * and draws it. The resulting selection lines are checked for their number, their field format and
 * that no question number repeats.
 */
#include "common/TypeGridColumns.h"
#include "compose/TFormQUES2.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"
#include "range/SampleBank.h"
#include "support/QtPrinters.h"
#include "support/TestContext.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <set>

using namespace TypeGrid;

/// The question bank of the bundled sample installation in the test's application folder.
class SampleBankDrawTest : public TestContext
{
protected:
    void SetUp() override
    {
        TestContext::SetUp();
        // The database folder has to exist first, because QFile::copy does not create folders.
        QDir(appDir()).mkpath(QStringLiteral("database"));
        ASSERT_TRUE(QFile::copy(sampleRoot() + QStringLiteral("/database/Examine.db"),
            appDir() + QStringLiteral("/database/Examine.db")));
    }

    /// Every lesson of the subject's books 03?1 and 03?2 with source "0", each with its shared-test copy.
    RangeBlock chineseRange()
    {
        db::Connection connection(appDir() + QStringLiteral("/database/Examine.db"));
        db::Query lessons(connection, QStringLiteral("SELECT CLASS_TERM || LESN_NUM FROM CodeChapter WHERE SCHO_GRD = '1'"
                                                     " AND SUBJ_CODE = 'CH' AND CLASS_TERM IN ('0301', '0302') ORDER BY 1"));
        lessons.open();
        QStringList keys;
        for (; !lessons.eof(); lessons.next()) {
            const QString key = lessons.fieldStringAt(0);
            // Each lesson key is quoted twice, once as read and once with its third character
            // replaced by '#'; a key "030105" gives '030105' and '03#105'.
            keys << QLatin1Char('\'') + key + QLatin1Char('\'') << QLatin1Char('\'') + key.left(2) + QLatin1Char('#') + key.mid(3) + QLatin1Char('\'');
        }
        RangeBlock range;
        range.ComposeMode = QStringLiteral("2");
        range.SchoGrd = QStringLiteral("1");
        range.SubjCode = QStringLiteral("CH");
        range.LessonList = keys.join(QLatin1Char(','));
        range.ClassTermList = QStringLiteral("'0301','0302'");
        return range;
    }
};

TEST_F(SampleBankDrawTest, EveryTypeDrawsItsCountWithoutDuplicates)
{
    TFormQUES2 page;
    page.range() = chineseRange();
    page.setHasMainQuesType(true);
    page.FillTypeGrid();
    StringGridModel& grid = page.typeGrid()->grid();
    // At least one type row must be listed, or the loop below would draw nothing.
    ASSERT_FALSE(grid.cell(ColTypeDesc, 1).isEmpty());

    int asked = 0;
    for (int r = 1; r < grid.rowCount(); ++r) {
        // Capping at 3 and at the type's available count keeps each request drawable, so the
        // number of lines can be compared with the sum asked.
        const int k = std::min(3, grid.cell(ColAvailQues, r).toInt());
        grid.setCell(ColQuesCount, r, QString::number(k));
        page.PickTypeQuestions(ColQuesCount, r, std::nullopt);
        page.PickTypeQuestions(ColQuesCount, r, std::nullopt); // a second draw replaces the first
        asked += k;
    }
    const QStringList lines = page.selectionLines();
    EXPECT_GT(asked, 10);
    EXPECT_EQ(lines.size(), asked);
    std::set<QString> numbers;
    const QRegularExpression format(QStringLiteral("^\\d\\d,1CH\\d{7},(03[0-9A-Z#]\\d\\d+|99\\d\\d\\d+),[ABCD],\\d\\d$"));
    for (const QString& line : lines) {
        EXPECT_TRUE(format.match(line).hasMatch()) << line.toStdString();
        // The second field is the question number; a set of them as large as the line list shows
        // that no question was drawn twice, across types and across the repeated draw.
        numbers.insert(line.section(QLatin1Char(','), 1, 1));
    }
    EXPECT_EQ(numbers.size(), lines.size());
    // No message box was requested during the draws.
    EXPECT_TRUE(messages.shown.isEmpty());
}
