/*
 * Tests the text side of the quiz CSV export: turning a question's text into one eleven-field CSV
 * line, reading what a true/false answer says, the lists of exported question types per subject,
 * and the choice between the bank's text and the question document. Most tests run a table of
 * cases through the QuizCsv functions and compare exact strings. A failing case names itself
 * through SCOPED_TRACE or a streamed message. `normalize` is always applied before `line`, in the
 * same order the export uses.
 */
#include "paper/reports/QuizCsv.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// The line of a question's text: the text is cleaned as the export cleans it, then cut into its fields.
TEST(QuizCsv, LinesOfEachMarkerFamilyAndOfTrueFalseQuestions)
{
    // One row of the table: a name for the trace, the raw text of a question, whether the line is
    // written as true/false, and the exact line expected.
    struct Case
    {
        const char* name;
        QString text;
        bool trueFalse;
        QString line;
    };
    // Worked example: the stem is the text before the first marker, and the answer after 《答案》
    // loses its ASCII brackets to give 3. The four options fill fields six to nine and leave the
    // fields of options 5 and 6 empty. A true/false line keys ○ as 1 and × as 2 and writes those
    // two options unquoted. Full-width brackets stay in the answer, while ASCII brackets around a
    // full-width digit are dropped.
    const Case cases[] = {
        { "worked example", QStringLiteral("下列何者正確？(1)甲(2)乙(3)丙(4)丁《答案》(3)"), false,
            QStringLiteral(",,,\"下列何者正確？\",\"3\",\"甲\",\"乙\",\"丙\",\"丁\",,") },
        { "true/false", QStringLiteral("地球是圓的。《答案》○"), true,
            QStringLiteral(",,,\"地球是圓的。\",\"1\",○,×,,,,") },
        { "false, answered with a cross", QStringLiteral("太陽繞著地球轉。《答案》×"), true,
            QStringLiteral(",,,\"太陽繞著地球轉。\",\"2\",○,×,,,,") },
        { "an English no is false", QStringLiteral("Is it red?《答案》no"), true,
            QStringLiteral(",,,\"Is it red?\",\"2\",○,×,,,,") },
        { "an English yes is true", QStringLiteral("Is the sky blue?《答案》Yes."), true,
            QStringLiteral(",,,\"Is the sky blue?\",\"1\",○,×,,,,") },
        { "letters (A) to (D)", QStringLiteral("何者？(A)甲(B)乙(C)丙(D)丁《答案》(B)"), false,
            QStringLiteral(",,,\"何者？\",\"B\",\"甲\",\"乙\",\"丙\",\"丁\",,") },
        { "full-width brackets and digits", QStringLiteral("何者？（１）甲（２）乙《答案》（２）"), false,
            QStringLiteral(",,,\"何者？\",\"（２）\",\"甲\",\"乙\",,,,") },
        { "full-width brackets and letters", QStringLiteral("何者？（Ａ）甲（Ｂ）乙（Ｃ）丙《答案》（Ｃ）"), false,
            QStringLiteral(",,,\"何者？\",\"（Ｃ）\",\"甲\",\"乙\",\"丙\",,,") },
        { "ASCII brackets, full-width digits", QStringLiteral("何者？(１)甲(２)乙《答案》(１)"), false,
            QStringLiteral(",,,\"何者？\",\"１\",\"甲\",\"乙\",,,,") },
        { "letters with a full stop, spaced on one line",
            QStringLiteral("何者？Ａ．甲　　　　Ｂ．乙　　　　Ｃ．丙《答案》Ｂ"), false,
            QStringLiteral(",,,\"何者？\",\"Ｂ\",\"甲\",\"乙\",\"丙\",,,") },
        { "six options, the last one whole", QStringLiteral("選(1)a(2)b(3)c(4)d(5)e(6)f《答案》(6)"), false,
            QStringLiteral(",,,\"選\",\"6\",\"a\",\"b\",\"c\",\"d\",\"e\",\"f\"") },
        { "no marker of any family", QStringLiteral("請回答。《答案》是"), false,
            QStringLiteral(",,,\"請回答。\",\"是\",,,,,,") },
        { "a later marker on its own", QStringLiteral("寫出(2)的值《答案》5"), false,
            QStringLiteral(",,,\"寫出(2)的值\",\"5\",,\"的值\",,,,") },
        { "no answer: no options either", QStringLiteral("何者？(1)甲(2)乙"), false,
            QStringLiteral(",,,\"何者？\",\"\",,,,,,") },
        { "a comma and quotes stay in their field", QStringLiteral("他說\"好\",然後？(1)走,跑(2)\"停\"《答案》(1)"),
            false, QStringLiteral(",,,\"他說\"\"好\"\",然後？\",\"1\",\"走,跑\",\"\"\"停\"\"\",,,,") },
        { "line breaks are taken out", QStringLiteral("第一行\r\n第二行\x0B(1)甲\r(2)乙《答案》(2)"), false,
            QStringLiteral(",,,\"第一行第二行\",\"2\",\"甲\",\"乙\",,,,") },
        { "circled numbers drawn as EQ fields",
            QStringLiteral("選\x13 eq \\o\\ac(○,1) \x15甲\x13 EQ \\o(○,２) \x15乙《答案》\x13 eq \\o\\ac(○,2) \x15"),
            false, QStringLiteral(",,,\"選\",\"2\",\"甲\",\"乙\",,,,") },
        { "codes of embedded objects dropped",
            QStringLiteral("看圖\x13 EMBED Word.Picture.8 \x15(1)甲(2)乙《答案》(1)"), false,
            QStringLiteral(",,,\"看圖\",\"1\",\"甲\",\"乙\",,,,") },
        { "field separators leave the line",
            QStringLiteral("a\x14"
                           "b(1)c(2)d《答案》(1)"),
            false, QStringLiteral(",,,\"ab\",\"1\",\"c\",\"d\",,,,") },
    };
    // The cases also pin edge rules. A lone (2) inside the stem leaves the stem whole yet still
    // fills option 2. Text with no 《答案》 gives an empty quoted answer and no options. Quotes inside
    // a field are doubled.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // normalize runs first, so field codes, embedded-object codes, field separators, vertical
        // tabs and line breaks are gone before line cuts the fields.
        EXPECT_EQ(QuizCsv::line(QuizCsv::normalize(c.text), c.trueFalse), c.line);
    }
}

// A true/false answer is read by the marks and words it holds, full-width forms folded and spaces, brackets and
// punctuation left out: every way a bank writes true keys 1, every way it writes false keys 2, and an answer that
// says neither, or says both, is keyed 2 and known as unread.
TEST(QuizCsv, TrueFalseAnswersAreReadByWhatTheySay)
{
    using Answer = QuizCsv::TrueFalseAnswer;
    // Each group pairs the expected meaning with answers that must read as it. Unread appears
    // twice: once for answers that say nothing and once for answers that say both. The last two
    // groups check that a negated word reverses its meaning.
    const std::pair<Answer, std::vector<const char*>> cases[] = {
        { Answer::True,
            { "○", "O", "o", "T", "true", "yes", "(○)", "（○）", "○。", " ○ ", "○\u3000", "True.", "「yes」", "TRUE",
                // full-width letters, as a Chinese input method types them
                "Ｏ", "ｏ", "Ｔ", "ＴＲＵＥ", "ＹＥＳ",
                // other circles, and the words
                "〇", "◯", "對", "是", "正確", "Y", "y",
                // a mark followed by words
                "○ 正確", "(○)對", "Yes, it is." } },
        { Answer::False,
            { "×", "X", "x", "F", "false", "no", "No.", "NO", "not", "╳", "✕", "錯", "N", "(×)", "（×）", "Ｘ",
                "ＦＡＬＳＥ", "ＮＯ", "否", "錯誤", "× 錯誤", "Not true", "no, it is not" } },
        { Answer::Unread, { "", " ", "0", "？", "不一定", "Maybe", "（　）", "N/A", "Nothing", "TF" } },
        // a true and a false mark or word in one answer
        { Answer::Unread,
            { "正確答案是×", "是錯的", "是錯誤的", "正確的是×", "是×", "○×", "O/X", "Yes/No", "對/錯", "True or false",
                "×，太陽是恆星", "○（不是×）" } },
        // a denied word says the opposite
        { Answer::False, { "不對", "不是", "不正確", "×（不對）", "Not yes" } },
        { Answer::True, { "not false", "○（不錯）" } },
    };
    for (const auto& [meaning, answers] : cases) {
        for (const char* answer : answers) {
            const QString text = QString::fromUtf8(answer);
            EXPECT_EQ(QuizCsv::readTrueFalse(text), meaning) << answer;
            // Unread must still key 2, the same as False, so the key only separates True from
            // everything else.
            const QString key = meaning == Answer::True ? QStringLiteral("1") : QStringLiteral("2");
            // The same answer goes through line after 《答案》, which proves the key reaches the CSV
            // line alongside the ○ and × options.
            EXPECT_EQ(QuizCsv::line(QStringLiteral("題。《答案》") + text, true),
                QStringLiteral(",,,\"題。\",\"") + key + QStringLiteral("\",○,×,,,,"))
                << answer;
        }
    }
}

TEST(QuizCsv, TypeListsAndTrueFalseTypes)
{
    // EVL with main types and GGA without main types give the same list of fourteen types.
    const QStringList english = QuizCsv::exportedTypes(QStringLiteral("EVL"), true);
    EXPECT_EQ(english.size(), 14);
    EXPECT_TRUE(english.contains(QStringLiteral("87")));
    EXPECT_EQ(QuizCsv::exportedTypes(QStringLiteral("GGA"), false), english);
    // With main types the list holds lettered types with their case kept (B4 and b1) and leaves
    // out 37. MA without main types keeps only 37 and 38.
    const QStringList mainTypes = QuizCsv::exportedTypes(QStringLiteral("CH"), true);
    EXPECT_TRUE(mainTypes.contains(QStringLiteral("B4")));
    EXPECT_TRUE(mainTypes.contains(QStringLiteral("b1")));
    EXPECT_FALSE(mainTypes.contains(QStringLiteral("37")));
    EXPECT_EQ(QuizCsv::exportedTypes(QStringLiteral("MA"), false),
        (QStringList { QStringLiteral("37"), QStringLiteral("38") }));

    struct Case
    {
        const char* subject;
        const char* type;
        bool trueFalse;
    };
    // The same type code can differ by subject: 37 is true/false for MA but not for EN, and 11 is
    // true/false for CH but not for NA.
    const Case cases[] = {
        { "EN", "22", true },
        { "EN", "58", true },
        { "GGA", "76", true },
        { "EN", "37", false },
        { "MA", "37", true },
        { "MA", "38", false },
        { "CH", "11", true },
        { "NA", "11", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuizCsv::isTrueFalse(QString::fromLatin1(c.subject), QString::fromLatin1(c.type)), c.trueFalse)
            << c.subject << " " << c.type;
}

TEST(QuizCsv, WhichTextIsCut)
{
    // databaseText cuts the bank text at 詳解：, keeping the answer but dropping the explanation
    // after it.
    EXPECT_EQ(
        QuizCsv::databaseText(QStringLiteral("題(1)甲《答案》(1)詳解：因為")), QStringLiteral("題(1)甲《答案》(1)"));
    // A bank text with an answer and plain markers is used directly. A text with no answer, or
    // with circled numbers, sends the export to the question document.
    EXPECT_FALSE(QuizCsv::readsDocument(QStringLiteral("題(1)甲《答案》(1)")));
    EXPECT_TRUE(QuizCsv::readsDocument(QStringLiteral("題(1)甲(2)乙"))); // the bank's text gives no answer
    EXPECT_TRUE(QuizCsv::readsDocument(QStringLiteral("題⑴甲《答案》⑴")));
    // Only the first of each circled number becomes a marker.
    EXPECT_EQ(QuizCsv::markOptionNumbers(QStringLiteral("⑴甲⑵乙《答案》⑴")), QStringLiteral("(1)甲(2)乙《答案》⑴"));
    // The answer's circled number is left circled because it repeats a number already taken by an
    // option.
    EXPECT_EQ(QuizCsv::markOptionNumbers(QStringLiteral("①甲②乙《答案》②")), QStringLiteral("(1)甲(2)乙《答案》②"));
}
