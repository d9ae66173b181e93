/*
 * Tests how a paper numbers its questions and lays their numbers out vertically. The format cases
 * map subject, type, grade and web mark to a bracketed, plain or unindented number format, and the
 * position cases turn a format into number and text positions in centimetres. The set-up test
 * writes one list level into a new Word document and reads back its values and XML. The
 * VerticalLayout tests check the answer-bracket choice, the field codes that stack a number's
 * digits, and adjustQuestion on a two-question document whose bookmarks the fixture sets before
 * each test.
 */
#include "paper/BuildError.h"
#include "paper/QuestionNumbering.h"
#include "paper/VerticalLayout.h"

#include "platform/word/WordApplication.h"
#include "platform/word/format/WordLists.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The bracket comes before the number when a format is asked for with `first` true, and after it
// (kAfter) otherwise.
const QString kBefore = QStringLiteral("（　　）%1.");
const QString kAfter = QStringLiteral("%1.（　　）");

} // namespace

TEST(QuestionNumbering, FormatBySubjectTypeAndWebMark)
{
    struct Case
    {
        const char* subject;
        const char* type;
        const char* grade;
        const char* webMark;
        bool bracketed;
        // The only case expecting true is CH type 02 at grade 31; at grade 41 the same subject and
        // type keep their indent.
        bool ignoresIndent;
    };
    const Case cases[] = {
        { "CH", "11", "", "", true, false },
        { "CH", "02", "31", "Y", false, true }, // below grade 4: plain, no indent; WEB_MARK comes later
        { "CH", "02", "41", "Y", false, false },
        { "CH", "06", "", "Y", false, false },
        { "CH", "57", "", "", true, false },
        { "CH", "93", "", "", true, false },
        { "CH", "12", "", "Y", true, false },
        { "CH", "12", "", "y", false, false }, // WEB_MARK is compared exactly
        { "MA", "37", "", "", true, false },
        { "NA", "96", "", "", true, false },
        { "PE", "11", "", "Y", true, false },
        { "SO", "31", "", "N", false, false },
        { "EVL", "37", "", "", false, false }, // the English series: only through WEB_MARK
        { "ESS", "11", "", "Y", true, false },
        { "EN", "11", "", "Y", false, false }, // EN and ES are not in the series
        { "AR", "37", "", "Y", false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.subject) + " " + c.type);
        // Each case is run both ways, but only the number format may differ: a bracketed format
        // gives kBefore or kAfter, and an unbracketed one gives "%1." either way.
        for (bool first : { true, false }) {
            const auto format = QuestionNumbering::levelFormat(QString::fromLatin1(c.subject),
                QString::fromLatin1(c.type), QString::fromLatin1(c.grade), QString::fromLatin1(c.webMark), first);
            EXPECT_EQ(format.bracketed, c.bracketed);
            EXPECT_EQ(format.ignoresIndent, c.ignoresIndent);
            EXPECT_EQ(format.numberFormat, c.bracketed ? (first ? kBefore : kAfter) : QStringLiteral("%1."));
        }
    }
    // CH type 02 gives different formats at grades 31 and 41, and a grade of 甲 or an empty grade
    // throws BuildError instead of yielding a format.
    EXPECT_THROW(QuestionNumbering::levelFormat(QStringLiteral("CH"), QStringLiteral("02"), QStringLiteral("甲"),
                     QString(), true),
        BuildError);
    EXPECT_THROW(QuestionNumbering::levelFormat(QStringLiteral("CH"), QStringLiteral("02"), QString(), QString(), true),
        BuildError);
}

TEST(QuestionNumbering, LevelPositions)
{
    using QuestionNumbering::LevelFormat;
    const LevelFormat bracket { kBefore, true, false };
    const LevelFormat plain { QStringLiteral("%1."), false, false };
    const LevelFormat noIndent { QStringLiteral("%1."), false, true };
    struct Case
    {
        LevelFormat format;
        const char* subject;
        const char* level;
        // Expected positions in centimetres, with 1.0f passed as levelPositions' second argument
        // in every case.
        float number;
        float text;
    };
    // For MA, a bracketed number and its text share 1.0 cm, while a plain one moves the number to
    // 0.5 and the text to 1.5. An unindented CH number leaves the text at -0.2, left of the
    // number.
    const Case cases[] = {
        { bracket, "MA", "1", 1.0f, 1.0f },
        { plain, "MA", "1", 0.5f, 1.5f },
        { plain, "CH", "1", 0.5f, 0.8f },
        { plain, "SO", "1", 0.5f, 0.8f },
        { plain, "SO", "2", 0.5f, 1.5f },
        { noIndent, "CH", "1", 0.5f, -0.2f }, // a negative text position
    };
    for (const Case& c : cases) {
        const auto p = QuestionNumbering::levelPositions(c.format, 1.0f, QString::fromLatin1(c.subject),
            QString::fromLatin1(c.level));
        EXPECT_FLOAT_EQ(p.numberCm, c.number) << c.subject;
        EXPECT_FLOAT_EQ(p.textCm, c.text) << c.subject;
    }
}

TEST(QuestionNumbering, LevelSetUpWritesEveryValue)
{
    WordApplication word;
    word.Documents().Add();
    QuestionNumbering::LevelSetUp setUp;
    setUp.format = { kAfter, true, false };
    // Both positions are 1.0 cm, which reads back below as 28.35 points (72 / 2.54 ≈ 28.35).
    setUp.positions = { 1.0f, 1.0f };
    setUp.startAt = 9;
    QuestionNumbering::setUpLevel(word, setUp, QStringLiteral("MA"), QStringLiteral("1MA1"));
    const WordListLevel& level = QuestionNumbering::numberTemplate(word).level(0);
    EXPECT_EQ(level.NumberFormat(), kAfter);
    EXPECT_EQ(level.StartAt(), 9);
    EXPECT_NEAR(level.NumberPosition(), 28.35, 0.01);
    EXPECT_NEAR(level.TextPosition(), 28.35, 0.01);
    // Flattens each element of the level's XML into "name attr=value ...;" so plain substring
    // checks can find an element together with its attributes. For example, "w:b;" matches a bold
    // element that carries no attributes.
    const QString xml = [&] {
        QString text;
        level.toXml().forEach([&](const XmlElement& e) {
            text += e.name;
            for (const auto& [name, value] : e.attributes)
                text += QLatin1Char(' ') + name + QLatin1Char('=') + value;
            text += QLatin1Char(';');
        });
        return text;
    }();
    EXPECT_TRUE(xml.contains(QStringLiteral("w:suff w:val=space"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("w:lvlJc w:val=right"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("w:b;"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("PMingLiU"))) << xml.toStdString();
}

// answerBracket returns an empty string when a question takes no bracket, so the case's `bracket`
// is checked against !isEmpty().
TEST(VerticalLayout, BracketBySubjectAndType)
{
    struct Case
    {
        const char* subject;
        const char* type;
        const char* webMark;
        bool bracket;
    };
    const Case cases[] = {
        { "CH", "11", "", true },
        { "CH", "02", "Y", false },
        { "CH", "06", "Y", false },
        { "CH", "60", "", true },
        { "CH", "12", "Y", true },
        { "MA", "38", "", true },
        { "LI", "11", "Y", true },
        { "NA", "31", "N", false },
        { "EZI", "11", "Y", true },
        { "EZI", "37", "", false },
        { "ES", "11", "Y", false },
        { "AC", "37", "Y", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(VerticalLayout::answerBracket(QString::fromLatin1(c.subject), QString::fromLatin1(c.type),
                      QString::fromLatin1(c.webMark))
                      .isEmpty(),
            !c.bracket)
            << c.subject << " " << c.type;
}

TEST(VerticalLayout, NumberFieldCodes)
{
    // The field stacks full-width digits with \s\do offsets: 0 for one digit, 3 and -3 for two, 5,
    // 0 and -5 for three.
    const std::pair<int, const char*> cases[] = {
        { 7, "eq \\o(\\s\\do 0(７))" },
        { 10, "eq \\o(\\s\\do 3(１),\\s\\do -3(０))" },
        { 12, "eq \\o(\\s\\do 3(１),\\s\\do -3(２))" },
        { 100, "eq \\o(\\s\\do 5(１),\\s\\do 0(０),\\s\\do -5(０))" },
    };
    for (const auto& [n, code] : cases)
        EXPECT_EQ(VerticalLayout::numberFieldCode(n), QString::fromUtf8(code)) << n;
    // A four-digit number yields no field code.
    EXPECT_FALSE(VerticalLayout::numberFieldCode(1000));
}

namespace {

/// A document of question paragraphs, each under its bookmark "Q" + number; the first one selected.
class VerticalQuestionTest : public ::testing::Test
{
protected:
    // "甲題文字\r" takes characters 0 to 5, so bookmark Q1 spans exactly the first paragraph and Q2 (5
    // to 9) the second one's four characters.
    void SetUp() override
    {
        WordDocument& doc = word.Documents().Add();
        word.Selection().TypeText(QStringLiteral("甲題文字\r乙題文字"));
        doc.model().addBookmark(QStringLiteral("Q1"), 0, 5);
        doc.model().addBookmark(QStringLiteral("Q2"), 5, 9);
    }
    QString text() { return word.ActiveDocument().Content().Text(); }
    VerticalLayout::Question question(const char* subject, const char* type, int number, bool bracketFirst,
        const QString& quesNo = QStringLiteral("1"))
    {
        // Selects the question's bookmark first, so that adjustQuestion works on that paragraph.
        word.Selection().GoTo(-1, 0, 0, QStringLiteral("Q") + quesNo);
        VerticalLayout::Question q;
        q.quesNo = quesNo;
        q.subjCode = QString::fromLatin1(subject);
        q.quesType = QString::fromLatin1(type);
        q.sectionSpace = 2.0f;
        q.number = number;
        q.bracketFirst = bracketFirst;
        return q;
    }
    WordApplication word;
};

} // namespace

// The bracket after a Chinese number goes right after the number field: the question keeps its first character.
TEST_F(VerticalQuestionTest, ChineseBracketAfterTheNumberTypesOverNothing)
{
    EXPECT_TRUE(VerticalLayout::adjustQuestion(word, question("CH", "11", 12, false)));
    word.ActiveWindow().View().ShowFieldCodes(true);
    // With field codes shown, the text holds the field marks \x13 and \x15 around the code. With
    // them hidden, the number reads １２, followed by the bracket and then 甲 unchanged.
    EXPECT_EQ(text(), QStringLiteral("\x13 eq \\o(\\s\\do 3(１),\\s\\do -3(２)) \x15（　　）甲題文字\r乙題文字\r"));
    word.ActiveWindow().View().ShowFieldCodes(false);
    EXPECT_EQ(text(), QStringLiteral("１２（　　）甲題文字\r乙題文字\r"));
    word.Selection().GoTo(-1, 0, 0, QStringLiteral("Q1"));
    // 56.69 points are 2 cm, matching the sectionSpace that question() sets, and the first line
    // hangs back by the same amount.
    EXPECT_NEAR(word.Selection().ParagraphFormat().LeftIndent(), 56.69, 0.05);
    EXPECT_NEAR(word.Selection().ParagraphFormat().FirstLineIndent(), -56.69, 0.05);
    EXPECT_EQ(word.Selection().ParagraphFormat().LineSpacingRule(), 3);
    EXPECT_EQ(word.Selection().ParagraphFormat().LineSpacing(), 21);
}

TEST_F(VerticalQuestionTest, BracketBeforeTheNumberAndLongNumbersTyped)
{
    EXPECT_TRUE(VerticalLayout::adjustQuestion(word, question("MA", "37", 7, true)));
    EXPECT_EQ(text(), QStringLiteral("（　　）７甲題文字\r乙題文字\r"));
    // 1000 has no field code, so adjustQuestion returns false and types "1000." as plain text
    // before the second question. The first question's earlier result is left as it was.
    EXPECT_FALSE(VerticalLayout::adjustQuestion(word, question("MA", "41", 1000, true, QStringLiteral("2"))));
    EXPECT_EQ(text(), QStringLiteral("（　　）７甲題文字\r1000.乙題文字\r"));
}
