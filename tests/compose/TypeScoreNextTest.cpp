#include "ComposeFixture.h"

#include "common/Database.h"
#include "common/TypeGridColumns.h"
#include "compose/TFormQUES2.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"
#include "support/QtPrinters.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace TypeGrid;

namespace {

/// The type/score page with counts and scores already committed in its grid (no draw runs), and a selection
/// whose types stand in the other order than the grid's, so that a Next that goes on shows by reordering it.
class TypeScoreNextTest : public ComposeFixture
{
protected:
    void SetUp() override
    {
        ComposeFixture::SetUp();
        // Every type of the bank is one the answer card can mark, so that mobile marking lists them all.
        db::Connection connection(DatabasePath());
        db::Query(connection, QStringLiteral("UPDATE CodeQuesType SET WEB_MARK = 'Y'")).execSql();
    }
    void TearDown() override
    {
        page.reset();
        ComposeFixture::TearDown();
    }

    struct Row
    {
        int count; ///< 0: no count
        const char* score; ///< per question, empty for none
    };
    void open(const char* mode, const std::vector<Row>& rows)
    {
        page = std::make_unique<TFormQUES2>();
        page->range() = lessonRange();
        page->range().ComposeMode = QString::fromLatin1(mode);
        page->FillTypeGrid();
        page->show();
        StringGridModel& grid = page->typeGrid()->grid();
        ASSERT_GE(grid.rowCount() - 1, int(rows.size()));
        for (int r = 1; r <= int(rows.size()); ++r) {
            const Row& row = rows[size_t(r - 1)];
            const QString count = row.count > 0 ? QString::number(row.count) : QString();
            grid.setCell(ColAvailQues, r, QStringLiteral("200"));
            for (const int col : { ColQuesCount, ColInputQues })
                grid.setCell(col, r, count);
            for (const int col : { ColScorePerQues, ColInputScorePerQues })
                grid.setCell(col, r, count.isEmpty() ? QString() : QString::fromLatin1(row.score));
        }
        first = grid.cell(ColTypeCode, 1);
        second = grid.cell(ColTypeCode, 2);
        page->setSelectionLines(
            { second + QStringLiteral(",1MA0000002,110101,A,01"), first + QStringLiteral(",1MA0000001,110101,A,01") });
        page->RecalcTotals();
    }
    bool wentOn() const { return page->selectionLines().first().startsWith(first + QLatin1Char(',')); }

    std::unique_ptr<TFormQUES2> page;
    QString first;
    QString second;
};

} // namespace

// Next's checks in their order: a paper without counts, the score questions (only one of them, No stops), the
// 70-question limit of mobile marking before the 100-question question, each with its caption and flags.
TEST_F(TypeScoreNextTest, ChecksAndQuestionsInTheirOrder)
{
    const QString noCount = QStringLiteral("題數檢查|請輸入選題數|64");
    const QString noScore = QStringLiteral("Quellon命題系統|您確定不配分?|68");
    const QString not100 = QStringLiteral("Quellon命題系統|您確定配分不是100分?|68");
    const QString unscored = QStringLiteral("Quellon命題系統|仍有題型尚未配分，是否要繼續下一步?|68");
    const QString over70 = QStringLiteral("題數檢查|選擇的題目數不可超過 70 題!|32");
    const QString over100
        = QStringLiteral("題數檢查|您所選擇的題目數超過 100 題，出題時可能會導致 Word 記憶體不足，請問是否要繼續？|36");
    struct Case
    {
        const char* what;
        const char* mode;
        std::vector<Row> rows;
        std::vector<int> answers;
        QStringList boxes;
        bool goesOn;
    };
    const Case cases[] = {
        { "no count", "2", { { 0, "" }, { 0, "" } }, {}, { noCount }, false },
        { "no score, types unscored too: one question", "2", { { 2, "" }, { 1, "" } }, { IdNo }, { noScore }, false },
        { "no score, Yes", "2", { { 2, "" }, { 1, "" } }, { IdYes }, { noScore }, true },
        { "score not 100", "2", { { 2, "10" }, { 1, "" } }, { IdNo }, { not100 }, false },
        { "100 with a type unscored", "2", { { 2, "50" }, { 1, "" } }, { IdNo }, { unscored }, false },
        { "100 with a type unscored, Yes", "2", { { 2, "50" }, { 1, "" } }, { IdYes }, { unscored }, true },
        { "mobile, 70 questions", "8", { { 50, "1" }, { 20, "2.5" } }, {}, {}, true },
        { "mobile, 71 questions", "8", { { 51, "1" }, { 20, "2.5" } }, { IdYes }, { not100, over70 }, false },
        { "mobile, 101 questions", "8", { { 51, "1" }, { 50, "1" } }, { IdYes }, { not100, over70 }, false },
        { "100 questions", "2", { { 50, "1" }, { 50, "1" } }, {}, {}, true },
        { "101 questions, No", "2", { { 51, "1" }, { 50, "1" } }, { IdYes, IdNo }, { not100, over100 }, false },
        { "101 questions, Yes", "2", { { 51, "1" }, { 50, "1" } }, { IdYes, IdYes }, { not100, over100 }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.mode, c.rows);
        for (const int answer : c.answers)
            messages.answerNext(answer);

        page->ImageNextSClick();

        QStringList shown;
        for (const MessageRequest& m : messages.shown)
            shown << m.caption + QLatin1Char('|') + m.text + QLatin1Char('|') + QString::number(m.flags);
        EXPECT_EQ(shown, c.boxes);
        EXPECT_EQ(wentOn(), c.goesOn);
        messages.clear();
    }
}
