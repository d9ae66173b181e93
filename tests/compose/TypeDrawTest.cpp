/*
 * Checks the per-type question draw against an in-memory bank. FakeBank's runner answers each
 * bound statement with the bank's questions, filtered by the :difc level and capped by the :k
 * limit, and records each statement's SQL so tests can count how many ran. byQuestionCount and
 * byAnswerCount take the range, the runner, a type code, a target, per-difficulty availability and
 * optional explicit per-difficulty counts. They return lines of the form
 * type,number,lesson,level,answers with per-difficulty tallies, or nothing when a statement fails.
 */
#include "compose/TypeDraw.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

/// A bank of one type, served in stored order to every statement; records each statement it ran.
struct FakeBank
{
    // The level is kept as stored, which may be other than A, B or C.
    struct Question { QString number; int answers; QString level; };
    QList<Question> questions;
    QStringList ran;
    // -1 matches no index, so by default no statement fails.
    int failAt = -1;

    StatementRunner runner()
    {
        return [this](const BoundStatement& statement) -> std::optional<QList<QStringList>> {
            ran << statement.sql;
            // The current statement is already appended, so size minus one is its zero-based
            // index.
            if (ran.size() - 1 == failAt)
                return std::nullopt;
            QString level;
            int limit = -1;
            for (const auto& [name, value] : statement.values) {
                // std::get throws if the bound value holds a different type.
                if (name == QLatin1String(":difc"))
                    level = std::get<QString>(value.value());
                if (name == QLatin1String(":k"))
                    limit = int(std::get<qint64>(value.value()));
            }
            QList<QStringList> rows;
            for (const Question& q : questions) {
                // An empty level keeps every question, and a limit of -1 never equals the row
                // count, so there is then no cap.
                if ((!level.isEmpty() && q.level != level) || rows.size() == limit)
                    continue;
                // The lesson is fixed at 110102 to match the range's lesson list.
                QStringList row { q.number, QString::number(q.answers), QStringLiteral("110102") };
                // The level column is added only when the statement selects more than three
                // fields.
                if (statement.fields.size() > 3)
                    row << q.level;
                rows << row;
            }
            return rows;
        };
    }
};

RangeBlock lessonRange()
{
    RangeBlock range;
    range.SchoGrd = QStringLiteral("1");
    range.SubjCode = QStringLiteral("MA");
    // The lesson appears quoted, in list form.
    range.LessonList = QStringLiteral("'110102'");
    return range;
}

} // namespace

TEST(TypeDraw, QuestionCountSplitsAndFormatsLines)
{
    FakeBank bank;
    bank.questions = { { "Q1", 105, "A" }, { "Q2", 2, "B" }, { "Q3", 3, "B" }, { "Q4", 1, "C" }, { "Q5", 0, "C" } };
    const auto result = TypeDraw::byQuestionCount(lessonRange(), bank.runner(), QStringLiteral("03"), 4,
        { 1, 2, 2, 0 }, std::nullopt);
    ASSERT_TRUE(result);
    // Answer counts appear as two digits, so Q1's 105 shows as "05".
    EXPECT_EQ(result->lines, (QStringList { "03,Q1,110102,A,05", "03,Q2,110102,B,02", "03,Q3,110102,B,03",
                                 "03,Q4,110102,C,01" }));
    // Only Q4 of the two C questions is taken, giving 1+2+1 = 4, the total asked for.
    EXPECT_EQ(result->questions, (DifficultyCounts { 1, 2, 1, 0 }));
    // 105 + (2+3) + 1 = 111.
    EXPECT_EQ(result->answers, (DifficultyCounts { 105, 5, 1, 0 }));
    EXPECT_EQ(result->answerCount, 111);
    EXPECT_EQ(bank.ran.size(), 3);
}

TEST(TypeDraw, ExplicitCountsAboveAvailabilityKeepTheCountsAskedFor)
{
    FakeBank bank;
    bank.questions = { { "Q1", 1, "A" } };
    const auto result = TypeDraw::byQuestionCount(lessonRange(), bank.runner(), QStringLiteral("03"), 2,
        { 1, 0, 0, 0 }, DifficultyCounts { 2, 0, 0, 0 });
    ASSERT_TRUE(result);
    // Only one question exists, yet the explicit 2 stands as the count.
    EXPECT_EQ(result->lines.size(), 1);
    EXPECT_EQ(result->questionCount, 2);
    EXPECT_EQ(result->questions.a, 2);
}

TEST(TypeDraw, FailedStatementBringsNothing)
{
    FakeBank bank;
    bank.questions = { { "Q1", 1, "A" }, { "Q2", 1, "B" } };
    // The second statement fails, so the whole draw yields nothing.
    bank.failAt = 1;
    EXPECT_FALSE(TypeDraw::byQuestionCount(lessonRange(), bank.runner(), QStringLiteral("03"), 2, { 5, 5, 5, 0 },
        DifficultyCounts { 1, 1, 0, 0 }));
}

TEST(TypeDraw, AnswerTargetsMetPerDifficulty)
{
    FakeBank bank;
    for (const char* level : { "A", "B", "C" }) {
        for (int i = 0; i < 3; ++i)
            bank.questions.append({ QStringLiteral("%1%2").arg(QLatin1String(level)).arg(i), 1, QString::fromLatin1(level) });
    }
    const auto result = TypeDraw::byAnswerCount(lessonRange(), bank.runner(), QStringLiteral("05"), 6, { 3, 3, 3, 0 },
        std::nullopt);
    ASSERT_TRUE(result);
    // A target of 6 over three levels, each with three one-answer questions, gives 2 each.
    EXPECT_EQ(result->questions, (DifficultyCounts { 2, 2, 2, 0 }));
    EXPECT_EQ(result->answers, (DifficultyCounts { 2, 2, 2, 0 }));
    EXPECT_EQ(result->answerCount, 6);
    EXPECT_FALSE(result->answerTargetMissed);
    EXPECT_EQ(bank.ran.size(), 3); // no attempt ran
}

TEST(TypeDraw, ZeroAnswerQuestionsStopWithTheTarget)
{
    FakeBank bank;
    bank.questions = { { "Q1", 1, "B" }, { "Q2", 0, "B" }, { "Q3", 0, "B" } };
    const auto result = TypeDraw::byAnswerCount(lessonRange(), bank.runner(), QStringLiteral("05"), 1, { 0, 1, 0, 0 },
        std::nullopt);
    ASSERT_TRUE(result);
    // Q1 meets the target of 1, and the zero-answer Q2 and Q3 are not added.
    EXPECT_EQ(result->lines, QStringList { "05,Q1,110102,B,01" });
}

TEST(TypeDraw, UnreachableTargetMakesTenAttemptsAndKeepsTheLast)
{
    FakeBank bank;
    bank.questions = { { "Q1", 4, "A" }, { "Q2", 4, "B" }, { "Q3", 4, "C" } };
    const auto result = TypeDraw::byAnswerCount(lessonRange(), bank.runner(), QStringLiteral("05"), 6, { 4, 4, 4, 0 },
        std::nullopt);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->answerTargetMissed);
    // Three draw statements plus ten attempts.
    EXPECT_EQ(bank.ran.size(), 3 + 10);
    // The last attempt is kept: a single 4-answer line, with the miss flagged.
    EXPECT_EQ(result->lines, QStringList { "05,Q1,110102,A,04" });
    EXPECT_EQ(result->questionCount, 1);
    EXPECT_EQ(result->answerCount, 4);
    EXPECT_EQ(result->answers, (DifficultyCounts { 4, 0, 0, 0 }));
}

TEST(TypeDraw, MissedDifficultyTargetFallsBackToTheWholeType)
{
    FakeBank bank;
    bank.questions = { { "Q1", 2, "A" }, { "Q2", 2, "A" }, { "Q3", 1, "B" } };
    const auto result = TypeDraw::byAnswerCount(lessonRange(), bank.runner(), QStringLiteral("05"), 3, { 4, 1, 0, 0 },
        DifficultyCounts { 3, 0, 0, 0 });
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->answerTargetMissed);
    // A questions alone give 2 or 4 answers, never 3; the whole-type fallback takes Q1 and B's Q3
    // for 2+1 = 3.
    EXPECT_EQ(result->lines, (QStringList { "05,Q1,110102,A,02", "05,Q3,110102,B,01" }));
    EXPECT_EQ(result->answers, (DifficultyCounts { 2, 1, 0, 0 }));
    EXPECT_EQ(result->answerCount, 3);
}

TEST(TypeDraw, TopUpCountsAStoredLevelOtherThanABCAsChallenge)
{
    FakeBank bank;
    bank.questions = { { "Q1", 2, "A" }, { "Q2", 1, "b" } };
    const auto result = TypeDraw::byAnswerCount(lessonRange(), bank.runner(), QStringLiteral("05"), 3, { 2, 0, 0, 0 },
        DifficultyCounts { 3, 0, 0, 0 });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->lines, (QStringList { "05,Q1,110102,A,02", "05,Q2,110102,b,01" }));
    // Lowercase "b" is not B, so it is tallied in the fourth slot.
    EXPECT_EQ(result->questions, (DifficultyCounts { 1, 0, 0, 1 }));
    EXPECT_EQ(result->answers, (DifficultyCounts { 2, 0, 0, 1 }));
}
