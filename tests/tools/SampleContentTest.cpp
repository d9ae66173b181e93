/*
 * Loads the sample question sources once and checks that they hold together. Mathematics answers
 * are recomputed by a small recursive-descent evaluator, and choice answers must name one of four
 * options. Each main subject must have enough questions per type and difficulty, each question
 * must point at a known lesson, type and book, and automatic-paper shares must add to 100 per
 * subject. The BankProfiles tests build plans from the same shared content and check each
 * profile's level, subjects, question numbers and the repeated documents of the large profile.
 */
#include "BankPlan.h"
#include "SampleContent.h"

#include "support/QtPrinters.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

namespace {

// Every test reads one shared load. The lambda runs only on the first call, and later calls return
// the same static object.
const SampleContent& sources()
{
    static const SampleContent content = [] {
        QString error;
        auto loaded = SampleContent::load({}, &error);
        // A failed load records a failure here, in whichever test first calls sources(), and not
        // in every test.
        EXPECT_TRUE(loaded) << error.toStdString();
        // On failure an empty SampleContent stands in, so the later tests fail on their own
        // expectations instead of dereferencing an empty optional.
        return loaded.value_or(SampleContent {});
    }();
    return content;
}

/// Evaluates an arithmetic expression of whole numbers with ＋ － × ÷ and parentheses; nothing when it
/// is not one.
class Arithmetic
{
public:
    // Parses from the first character with sum() and accepts the result only when nothing but
    // whitespace is left. For example, "12 ＋ 30 )" evaluates 42 but leaves ")" unread, so it
    // yields nothing.
    static std::optional<long> evaluate(const QString& text)
    {
        Arithmetic a(text);
        const auto value = a.sum();
        a.skipSpaces();
        // A parse failure and leftover text are both rejected. ASCII "+" and "-" are not operators
        // here, so "1+2" stops after "1" and fails this test.
        if (!value || a.m_pos != a.m_text.size())
            return std::nullopt;
        return value;
    }

private:
    explicit Arithmetic(const QString& text)
        : m_text(text)
    {
    }
    // Moves past whitespace only. Every token reader calls it first, so spaces around operators
    // and parentheses are allowed anywhere.
    void skipSpaces()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }
    // Skips spaces, then consumes `c` only when it is next. On a mismatch the position stays after
    // the skipped spaces, so the caller can try another character.
    bool take(QChar c)
    {
        skipSpaces();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // Lowest precedence, evaluated left to right. For "21 × 4 － 10", product() gives 84, then the
    // fullwidth minus (U+FF0D) and product() give 10, so the result is 74. The plus is the
    // fullwidth U+FF0B.
    std::optional<long> sum()
    {
        auto value = product();
        while (value) {
            if (take(QChar(0xFF0B))) {
                const auto rhs = product();
                // A failed right-hand side turns the whole value empty, and that ends the loop. "3
                // ＋" fails here because nothing follows the operator.
                value = rhs ? std::optional<long>(*value + *rhs) : std::nullopt;
            } else if (take(QChar(0xFF0D))) {
                const auto rhs = product();
                value = rhs ? std::optional<long>(*value - *rhs) : std::nullopt;
            } else {
                break;
            }
        }
        return value;
    }
    // Binds tighter than sum(), so "2 ＋ 3 × 4" gives 14. The operators are × (U+00D7) and ÷
    // (U+00F7), applied left to right.
    std::optional<long> product()
    {
        auto value = factor();
        while (value) {
            if (take(QChar(0x00D7))) {
                const auto rhs = factor();
                value = rhs ? std::optional<long>(*value * *rhs) : std::nullopt;
            } else if (take(QChar(0x00F7))) {
                const auto rhs = factor();
                // Division counts only when it is exact and by a non-zero divisor. "9 ÷ 3" gives
                // 3, but "10 ÷ 4" leaves remainder 2 and gives nothing, so a question with a
                // fractional answer can never match a whole-number answer.
                value = rhs && *rhs != 0 && *value % *rhs == 0 ? std::optional<long>(*value / *rhs) : std::nullopt;
            } else {
                break;
            }
        }
        return value;
    }
    // Reads either a parenthesised sum or a run of digits. There is no unary sign, so "－3" alone
    // is not an expression.
    std::optional<long> factor()
    {
        if (take(QLatin1Char('('))) {
            const auto value = sum();
            // An opening parenthesis without its closing one fails the factor, even when the inner
            // sum parsed.
            return value && take(QLatin1Char(')')) ? value : std::nullopt;
        }
        skipSpaces();
        const int start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos].isDigit())
            ++m_pos;
        // No digits at the current position, for example after a trailing operator, means there is
        // no factor.
        if (m_pos == start)
            return std::nullopt;
        return m_text.mid(start, m_pos - start).toLong();
    }

    QString m_text;
    // Index of the next unread character in m_text. It only moves forward, and evaluate() compares
    // it with the length to detect leftover text.
    int m_pos = 0;
};

/// The option an answer "(k)" names, or empty.
QString chosenOption(const SampleContent::Question& q)
{
    // The answer must be exactly "(k)" with one digit. k counts from 1, so "(2)" picks options[1].
    // "(0)", a k beyond the option count, or "(10)" gives an empty string.
    static const QRegularExpression choice(QStringLiteral("^\\((\\d)\\)$"));
    const auto match = choice.match(q.answer);
    const int k = match.hasMatch() ? match.captured(1).toInt() : 0;
    return k >= 1 && k <= q.options.size() ? q.options[k - 1] : QString();
}

} // namespace

TEST(SampleContent, ArithmeticTable)
{
    struct Case
    {
        const char* text;
        std::optional<long> value;
    };
    // Covers a plain sum, parentheses before multiplication, precedence without parentheses, exact
    // and inexact division, and a dangling operator.
    const Case cases[] = {
        { "12 ＋ 30", 42 },
        { "(125 ＋ 375) × 4", 2000 },
        { "21 × 4 － 10", 74 },
        { "9 ÷ 3", 3 },
        { "10 ÷ 4", std::nullopt },
        { "3 ＋", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Arithmetic::evaluate(QString::fromUtf8(c.text)), c.value);
    }
}

TEST(SampleContent, MathematicsAnswersAreComputedCorrectly)
{
    // The four text shapes are tried in the order the if-chain lists them. The fraction pattern
    // must come before the general calculation pattern because both share the same prefix and
    // ending.
    static const QRegularExpression calculation(QStringLiteral("^計算：(.*) ＝$"));
    static const QRegularExpression choice(QStringLiteral("^(.*) 的答案是多少？$"));
    static const QRegularExpression trueFalse(QStringLiteral("^是非題：(.*) ＝ (\\d+)$"));
    static const QRegularExpression fraction(
        QStringLiteral("^計算：\\{f:(\\d+)/(\\d+)\\} ＋ \\{f:(\\d+)/(\\d+)\\} ＝$"));
    int checked = 0;
    for (const auto& q : sources().questions) {
        if (q.subject != QLatin1String("MA"))
            continue;
        SCOPED_TRACE(q.text.join(QString()).toStdString());
        const QString text = q.text.join(QString());
        if (const auto m = fraction.match(text); m.hasMatch()) {
            // Only like denominators are supported. For "{f:1/5} ＋ {f:2/5} ＝" the expected answer
            // is "{f:3/5}", the numerators added over the shared denominator.
            ASSERT_EQ(m.captured(2), m.captured(4));
            EXPECT_EQ(q.answer,
                QStringLiteral("{f:%1/%2}").arg(m.captured(1).toInt() + m.captured(3).toInt()).arg(m.captured(2)));
            ++checked;
        } else if (const auto m = calculation.match(text); m.hasMatch()) {
            const auto value = Arithmetic::evaluate(m.captured(1));
            ASSERT_TRUE(value);
            EXPECT_EQ(q.answer, QString::number(*value));
            ++checked;
        } else if (const auto m = choice.match(text); m.hasMatch()) {
            const auto value = Arithmetic::evaluate(m.captured(1));
            ASSERT_TRUE(value);
            // For a choice question the option that the "(k)" answer names must equal the computed
            // value written as a whole number.
            EXPECT_EQ(chosenOption(q), QString::number(*value));
            ++checked;
        } else if (const auto m = trueFalse.match(text); m.hasMatch()) {
            const auto value = Arithmetic::evaluate(m.captured(1));
            ASSERT_TRUE(value);
            // A true/false statement is answered ○ when its stated result equals the computed
            // value and ╳ otherwise.
            EXPECT_EQ(q.answer, *value == m.captured(2).toLong() ? QStringLiteral("○") : QStringLiteral("╳"));
            ++checked;
        }
    }
    // Questions that match none of the patterns are skipped silently. This floor ensures the
    // patterns still recognise most of the mathematics content.
    EXPECT_GE(checked, 40);
}

TEST(SampleContent, ChoiceAnswersNameAnOption)
{
    for (const auto& q : sources().questions) {
        if (q.options.isEmpty())
            continue;
        SCOPED_TRACE(q.text.join(QString()).toStdString());
        // Every question that has options has exactly four, and its answer must name one of them.
        EXPECT_EQ(q.options.size(), 4);
        EXPECT_FALSE(chosenOption(q).isEmpty());
    }
}

TEST(SampleContent, MainSubjectsHoldFourQuestionsPerTypeAndDifficulty)
{
    std::map<QString, int> counts;
    for (const auto& q : sources().questions) {
        // Only questions whose class term has '0' as its third character and does not start with
        // "99" are counted. map::operator[] starts each new key at 0.
        if (q.classTerm.at(2) == QLatin1Char('0') && !q.classTerm.startsWith(QLatin1String("99")))
            ++counts[q.subject + q.type + q.difficulty];
    }
    for (const auto& t : sources().types) {
        // The literacy reading type holds the questions of the literacy source alone.
        if (!QStringList { "CH", "MA", "EN", "NA", "SO" }.contains(t.subject)
            || (t.subject == u"CH" && t.type == u"B1"))
            continue;
        // Mathematics has a fourth difficulty, D, that the other main subjects do not have.
        const QString difficulties = t.subject == QLatin1String("MA") ? QStringLiteral("ABCD") : QStringLiteral("ABC");
        for (const QChar d : difficulties) {
            SCOPED_TRACE((t.subject + t.type + d).toStdString());
            // The count may be 0 when the key never occurred, so a type with no questions fails
            // here.
            EXPECT_GE(counts[t.subject + t.type + d], 4);
        }
    }
}

TEST(SampleContent, CoversTheCodesThePagesTest)
{
    std::set<QString> cognitions;
    std::set<int> answerCounts;
    bool remarkWithParts = false;
    bool remarkPlain = false;
    int heldBack = 0;
    int withSecondPart = 0;
    std::set<QString> features;
    for (const auto& q : sources().questions) {
        // All of these are sets or flags, so the checks below ask only whether a code occurs at
        // least once, except the two exact counts.
        cognitions.insert(q.cognition);
        answerCounts.insert(q.ansNum);
        (q.remark.contains(QLatin1Char(';')) ? remarkWithParts : remarkPlain) = true;
        heldBack += q.date == QLatin1String("9999");
        withSecondPart += !q.part2.isEmpty();
        // section() keeps the text before the first ':', or the whole feature when there is no
        // colon.
        features.insert(q.feature.section(QLatin1Char(':'), 0, 0));
    }
    for (const char* c : { "1", "2", "3", "4", "5", "6", "7", "" })
        EXPECT_TRUE(cognitions.count(QString::fromLatin1(c))) << c;
    EXPECT_TRUE(answerCounts.count(0));
    // The set is ordered, so rbegin() is the largest answer count.
    EXPECT_GE(*answerCounts.rbegin(), 10);
    EXPECT_TRUE(remarkWithParts);
    EXPECT_TRUE(remarkPlain);
    EXPECT_EQ(heldBack, 1);
    EXPECT_EQ(withSecondPart, 1);
    for (const char* f : { "picture", "table", "eq" })
        EXPECT_TRUE(features.count(QString::fromLatin1(f))) << f;
}

TEST(SampleContent, EveryQuestionBelongsToAKnownLessonAndType)
{
    // Each key concatenates its codes without a separator, so a question's key must be built from
    // the same fields in the same order.
    std::set<QString> lessons;
    for (const auto& l : sources().lessons)
        lessons.insert(l.subject + l.classTerm + l.lesnNum);
    std::set<QString> types;
    for (const auto& t : sources().types)
        types.insert(t.subject + t.type);
    std::set<QString> books;
    for (const auto& b : sources().books)
        books.insert(b.subject + b.classTerm);
    for (const auto& q : sources().questions) {
        SCOPED_TRACE((q.subject + q.classTerm + q.lesnNum).toStdString());
        EXPECT_TRUE(lessons.count(q.subject + q.classTerm + q.lesnNum));
        EXPECT_TRUE(types.count(q.subject + q.type));
        EXPECT_TRUE(books.count(q.subject + q.classTerm));
        // The `also` entries hold the class term and lesson part only, and the subject is prefixed
        // to make the lesson key.
        for (const QString& key : q.also)
            EXPECT_TRUE(lessons.count(q.subject + key)) << key.toStdString();
    }
}

TEST(SampleContent, SharesOfTheAutomaticPaperAddUpToAHundred)
{
    std::map<QString, int> totals;
    for (const auto& t : sources().types) {
        // Types without an automatic share are left out, so a subject appears in `totals` only if
        // at least one of its types has a share.
        if (t.autoShare)
            totals[t.subject] += *t.autoShare;
    }
    for (const auto& [subject, total] : totals)
        EXPECT_EQ(total, 100) << subject.toStdString();
    EXPECT_FALSE(totals.count(QStringLiteral("AC"))); // a subject without automatic-paper settings
}

TEST(SampleContent, MalformedSourcesAreReported)
{
    QString error;
    // A folder that does not exist makes the load fail, and the error names the first source file
    // it could not read.
    EXPECT_FALSE(SampleContent::load(QStringLiteral("/nonexistent-folder"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("subjects.tsv")));
}

TEST(BankProfiles, PlansTable)
{
    struct Case
    {
        const char* profile;
        const char* level;
        const char* verEasy;
        QStringList subjects;
    };
    // The subjects are compared as an ordered list, so each profile must also keep the subjects'
    // order.
    const Case cases[] = {
        { "sample", "1", "NO", { "CH", "EN", "MA", "NA", "SO", "LI", "PE", "AR", "AC" } },
        { "noinstall", "1", "yes", { "CH", "EN", "MA", "NA", "SO", "LI", "PE", "AR", "AC" } },
        { "aconly", "1", "NO", { "AC" } },
        { "english", "1", "NO", { "EN", "MA", "NA", "SO", "LI", "PE", "AR", "AC" } },
        { "level2", "2", "NO", { "CH", "EN", "MA" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        // A largeCount of 0 and no error output are passed, because only the large profile uses
        // the count.
        const auto plan = BankProfiles::make(QString::fromLatin1(c.profile), sources(), 0, nullptr);
        ASSERT_TRUE(plan);
        EXPECT_EQ(plan->level, QLatin1String(c.level));
        EXPECT_EQ(plan->verEasy, QLatin1String(c.verEasy));
        QStringList subjects;
        for (const auto& s : plan->content.subjects)
            subjects << s.code;
        EXPECT_EQ(subjects, c.subjects);
        ASSERT_FALSE(plan->numbers.empty());
        // Question numbers are ten characters long and begin with the bank's level, for example
        // "1MA0000002" for level 1.
        EXPECT_EQ(plan->numbers.front().left(1), QLatin1String(c.level));
        EXPECT_EQ(plan->numbers.front().size(), 10);
    }
    // An unknown profile name gives no plan at all.
    EXPECT_FALSE(BankProfiles::make(QStringLiteral("nonsense"), sources(), 0, nullptr));
}

TEST(BankProfiles, ActivityOnlyBankHasOneBook)
{
    const auto plan = BankProfiles::make(QStringLiteral("aconly"), sources(), 0, nullptr);
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->content.books.size(), 1u);
    EXPECT_EQ(plan->content.books.front().subject, QLatin1String("AC"));
}

TEST(BankProfiles, NoSubjectHasBothQuestionsAndBooks)
{
    const auto plan = BankProfiles::make(QStringLiteral("nosubject"), sources(), 0, nullptr);
    ASSERT_TRUE(plan);
    std::set<QString> withBooks;
    for (const auto& b : plan->content.books)
        withBooks.insert(b.subject);
    EXPECT_FALSE(plan->content.questions.empty());
    // No question may belong to a subject that has a book in this profile's content.
    for (const auto& q : plan->content.questions)
        EXPECT_FALSE(withBooks.count(q.subject)) << q.subject.toStdString();
}

TEST(BankProfiles, LargeRepeatsTheSourcesUnderNewNumbers)
{
    const auto plan = BankProfiles::make(QStringLiteral("large"), sources(), 1000, nullptr);
    ASSERT_TRUE(plan);
    // The large profile grows the plan to the requested count by repeating the source questions.
    ASSERT_EQ(plan->questionCount(), 1000);
    const std::set<QString> unique(plan->numbers.begin(), plan->numbers.end());
    // Every repeated question still gets its own number.
    EXPECT_EQ(unique.size(), 1000u);
    const int sourceCount = int(sources().questions.size());
    for (int i = 0; i < 1000; ++i) {
        const int source = plan->documentSource[size_t(i)];
        // Repeats wrap around the sources. If the sources held 300 questions, question 650 would
        // take its document from source 50.
        EXPECT_EQ(source, i < sourceCount ? i : i % sourceCount);
        EXPECT_EQ(plan->content.questions[size_t(i)].subject, plan->content.questions[size_t(source)].subject);
        // Characters 1–2 of a number are the subject code, for example "MA" in "1MA0000002".
        EXPECT_EQ(plan->numbers[size_t(i)].mid(1, 2), plan->content.questions[size_t(i)].subject);
    }
}
