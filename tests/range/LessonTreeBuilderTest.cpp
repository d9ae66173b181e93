/*
 * Checks how LessonTreeBuilder turns subject, class term and lesson number into captions and data
 * keys, and how buildLessonList and buildChapterTree drop repeated rows. The caption tables all go
 * through one helper that calls the function under test on each row with a fixed name and compares
 * the result with the expected UTF-8 text, so each row is a worked case of the caption rules. The
 * tree tests build whole LessonTree values from literal rows and compare them in one EXPECT_EQ, so
 * order, captions, data and children all count.
 */
#include "range/LessonTreeBuilder.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace LessonTreeBuilder;

namespace {

/// A row of a caption table: subject, class term, lesson number and the caption expected.
struct CaptionCase
{
    // These are plain literals, passed to the caption function through QString's conversion from
    // const char*; only the expected text, which holds Chinese, is converted explicitly with
    // fromUtf8.
    const char* subject;
    const char* classTerm;
    const char* lessonNum;
    const char* expected;
};

using CaptionFunction = QString (*)(const QString&, const QString&, const QString&, const QString&);

/// Checks `caption` on every row, with `name` as the chapter or lesson name.
void expectCaptions(CaptionFunction caption, const QString& name, std::initializer_list<CaptionCase> cases)
{
    for (const CaptionCase& c : cases) {
        // Names the failing row by its inputs, since every row reports from the same EXPECT line.
        SCOPED_TRACE(std::string(c.subject) + " " + c.classTerm + " " + c.lessonNum);
        EXPECT_EQ(caption(c.subject, c.classTerm, c.lessonNum, name), QString::fromUtf8(c.expected));
    }
}

} // namespace

TEST(LessonTreeBuilder, ChapterCaptionTable)
{
    // Read across the rows: the MA, SO and NA terms 0301, 0801 and 0401 give the unit form, with
    // the number taken from the lesson number's first two characters and its leading zero dropped
    // (0102 gives 1, 1000 gives 10). The terms 0421, 04B1, 0391, 05B1 and 0381 give the bare name.
    // LI picks the volume, theme or chapter form by its term, PE 0501 spells the number in Chinese
    // numerals (12 gives 十二), and AR uses the chapter form.
    expectCaptions(chapterCaption, QStringLiteral("章"), {
        {"MA", "0301", "0102", "第  1 單元　章"},
        {"SO", "0801", "1000", "第  10 單元　章"},
        {"NA", "0401", "0203", "第  2 單元　章"},
        {"NA", "0421", "0203", "章"},
        {"NA", "04B1", "0203", "章"},
        {"MA", "0391", "0203", "章"},
        {"PE", "05B1", "0203", "章"},
        {"CH", "0381", "0203", "章"},
        {"LI", "06B2", "0203", "第  2 冊　章"},
        {"LI", "0602", "0203", "第  2 主題　章"},
        {"LI", "0605", "0203", "第 2 章　章"},
        {"PE", "0501", "0203", "單元二　章"},
        {"PE", "0501", "1203", "單元十二　章"},
        {"AR", "0101", "0305", "第 3 章　章"},
        {"AR", "0101", "X305", "第 X3 章　章"}, // not a number: the raw text
    });
    // The three checks give the class term followed by the lesson number without its last two
    // characters, except that a two-character number stays whole: 0102 gives 030101, 01 gives
    // 030101 and 010203 gives 03010102.
    EXPECT_EQ(chapterData("0301", "0102"), "030101");
    EXPECT_EQ(chapterData("0301", "01"), "030101");
    EXPECT_EQ(chapterData("0301", "010203"), "03010102");
}

TEST(LessonTreeBuilder, LessonCaptionTable)
{
    // Four-character lesson numbers use their last two characters as the lesson. MA keeps both
    // halves joined by a dash (1210 gives 12-10). SO and PE 0501 write 第 3 課, while NA 0401, LI
    // 0605 and AR join the halves with a full-width dot. The term 0391 and NA 0441 give a unit
    // form with a leading space, as PE 05B1 does in numerals. Numbers of other lengths are read
    // whole, so 010203 gives 10203 and 07 gives 7.
    expectCaptions(lessonCaption, QStringLiteral("課"), {
        {"MA", "0301", "0102", "01-02　課"},
        {"MA", "0301", "1210", "12-10　課"},
        {"MA", "0391", "0102", " 第  2 單元　課"},
        {"NA", "0441", "0102", " 第  2 單元　課"},
        {"NA", "0401", "0102", "1．2　課"},
        {"SO", "0801", "0103", "第 3 課　課"},
        {"PE", "05B1", "0203", " 單元三　課"},
        {"PE", "0501", "0203", "第 3 課　課"},
        {"LI", "06B2", "0203", "3　課"},
        {"LI", "0605", "0203", "2．3　課"},
        {"AR", "0101", "0305", "3．5　課"},
        {"AR", "0101", "010203", "10203　課"},
        {"AR", "0101", "07", "7　課"},
        {"AR", "0101", "0A05", "0A．5　課"}, // not a number: the raw text
        {"MA", "0301", "0A05", "0A-05　課"},
    });
}

// The 0351 row repeats the first row's name and is dropped, although its key differs. Rows keep
// their order of first appearance, and the exam range row 0301R1 passes through with its own key
// and no children.
TEST(LessonTreeBuilder, LessonListKeepsFirstOfEachName)
{
    const LessonTree tree = buildLessonList({{"03010101", "第一課 春天"},
                                             {"03510101", "第一課 春天"},
                                             {"03010102", "第二課 夏天"},
                                             {"0301R1", "★期中考範圍"}});
    const LessonTree expected = {{"第一課 春天", "03010101", {}},
                                 {"第二課 夏天", "03010102", {}},
                                 {"★期中考範圍", "0301R1", {}}};
    EXPECT_EQ(tree, expected);
}

// Rows become chapters keyed by the class term plus the lesson number's first two characters
// (030101, 030102), with their lessons as children. Neither the exact duplicate row nor the 0351
// row, whose chapter and lesson names match an earlier row, adds anything: here a matching pair of
// names is enough to merge rows of different terms.
TEST(LessonTreeBuilder, ChapterTreeOfMathematics)
{
    const LessonTree tree = buildChapterTree("MA", {
                                                       {"0301", "0101", "數的認識", "認識 100"},
                                                       {"0301", "0102", "數的認識", "位值"},
                                                       {"0301", "0102", "數的認識", "位值"}, // deeper level
                                                       {"0301", "0201", "加法", "二位數加法"},
                                                       {"0351", "0101", "數的認識", "認識 100"}, // workbook copy
                                                   });
    const LessonTree expected = {
        {"第  1 單元　數的認識", "030101", {{"01-01　認識 100", "03010101", {}}, {"01-02　位值", "03010102", {}}}},
        {"第  2 單元　加法", "030102", {{"02-01　二位數加法", "03010201", {}}}},
    };
    EXPECT_EQ(tree, expected);
}

// A lesson name that is empty or a single full-width space leaves its chapter without that child;
// the 0200 chapter still appears, with no children. A two-character lesson number such as 91 is
// used whole for the chapter, giving 080191. The 0851 copy of that exam row is expected as a
// further top-level node with the bare name and the same data.
TEST(LessonTreeBuilder, ChapterRowsWithoutLessonNameAndExamRanges)
{
    const LessonTree tree = buildChapterTree("SO", {
                                                       {"0801", "0100", "家庭", ""},
                                                       {"0801", "0101", "家庭", "我的家"},
                                                       {"0801", "0200", "學校", "　"},
                                                       {"0801", "91", "★第一次段考", "★第一次段考"},
                                                       {"0851", "91", "★第一次段考", "★第一次段考"},
                                                   });
    const LessonTree expected = {
        {"第  1 單元　家庭", "080101", {{"第 1 課　我的家", "08010101", {}}}},
        {"第  2 單元　學校", "080102", {}},
        {"第  91 單元　★第一次段考", "080191", {}},
        {"★第一次段考", "080191", {}},
    };
    EXPECT_EQ(tree, expected);
}

TEST(LessonTreeBuilder, SpecialSourceLessonsMatchByCaptionAndData)
{
    // Math challenge questions (source 9) of two books have the same captions; both stay.
    const LessonTree tree = buildChapterTree("MA", {
                                                       {"0391", "0102", "挑戰", "挑戰一"},
                                                       {"0491", "0102", "挑戰", "挑戰一"},
                                                   });
    ASSERT_EQ(tree.size(), 1u);
    ASSERT_EQ(tree[0].children.size(), 1u); // the second row repeats both names and is skipped
    EXPECT_EQ(tree[0].children[0].caption, " 第  2 單元　挑戰一");

    // Here the 0491 row follows a different lesson and is kept as a third child, although its
    // caption equals the first child's. For these source-9 terms, only caption and data together
    // merge nodes.
    const LessonTree two = buildChapterTree("MA", {
                                                      {"0391", "0102", "挑戰", "挑戰一"},
                                                      {"0391", "0103", "挑戰", "挑戰二"},
                                                      {"0491", "0102", "挑戰", "挑戰一"},
                                                  });
    ASSERT_EQ(two.size(), 1u);
    ASSERT_EQ(two[0].children.size(), 3u);
    EXPECT_EQ(two[0].children[2].data, "04910102");

    // A lesson number of another length has the plain number caption: equal captions give one node.
    const LessonTree other = buildChapterTree("NA", {
                                                        {"0421", "01", "強化", "強化一"},
                                                        {"0421", "02", "強化", "強化二"},
                                                        {"0441", "01", "強化", "強化一"},
                                                    });
    ASSERT_EQ(other.size(), 1u);
    ASSERT_EQ(other[0].children.size(), 2u);
    // Two-character lesson numbers give the plain-number caption, and the data is the term plus
    // the whole number. The 0441 row's caption equals the first child's, so it adds no node.
    EXPECT_EQ(other[0].children[0].caption, "1　強化一");
    EXPECT_EQ(other[0].children[0].data, "042101");
}
