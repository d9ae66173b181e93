/*
 * Checks that buildTitle joins school, subject, grade, class and a variant tag into one title line
 * ending with the trailer, and that variantTag and variantLabel turn variant numbers into Ａ–Ｅ or
 * 第n markers depending on the style. The cases cover blank fields shown as full-width spaces or
 * underscores, digits turned full-width, a grade like "3a" kept as typed, and variants 0 or 6
 * giving no tag.
 */
#include "paper/TitleLine.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace TitleLine;

namespace {
// Each case passes this trailer in and expects it appended unchanged after the built title.
const char* const kTrailer = "座號：___ 姓名：__________";
}

TEST(TitleLine, TitleForEveryKindOfEntry)
{
    struct Case
    {
        const char* school;
        const char* subject;
        const char* grade;
        const char* classNo;
        int variant;
        const char* style;
        const char* expected;
    };
    // From the first case: grade "3" and class "2" print as ３ and ２, and variant 2 in style "1"
    // puts " Ｂ卷 " after 考試卷.
    const Case cases[] = {
        { "中正", "數學科", "3", "2", 2, "1", "中正 國小 數學科 考試卷  Ｂ卷 ３ 年 ２ 班 " },
        { "", "", "", "", 0, "", "　　 國小 　　　考試卷 ___年 ___班 " },
        { "中正", "數學科", "三", "忠", 0, "", "中正 國小 數學科 考試卷 三 年 忠 班 " },
        { "中正", "數學科", "12", "05", 1, "1", "中正 國小 數學科 考試卷  Ａ卷 １２ 年 ０５ 班 " },
        { "", "英語科", "3", "", 5, "2", "　　 國小 英語科 考試卷  第５卷 ３ 年 ___班 " },
        { "中正", "", "", "2", 3, "2", "中正 國小 　　　考試卷  第３卷 ___年 ２ 班 " },
        { "中正", "數學科", "3a", "2", 5, "1", "中正 國小 數學科 考試卷  Ｅ卷 3a 年 ２ 班 " },
        { "中正", "數學科", "3", "2", 6, "1", "中正 國小 數學科 考試卷 ３ 年 ２ 班 " }, // past Ｅ: no tag
        { "中正", "數學科", "3", "2", 2, "", "中正 國小 數學科 考試卷 ３ 年 ２ 班 " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const TitleEdits edits { QString::fromUtf8(c.school), QString::fromUtf8(c.subject), QString::fromUtf8(c.grade),
            QString::fromUtf8(c.classNo), QString::fromUtf8(kTrailer) };
        EXPECT_EQ(buildTitle(edits, c.variant, QString::fromUtf8(c.style)),
            QString::fromUtf8(c.expected) + QString::fromUtf8(kTrailer));
    }
}

TEST(TitleLine, VariantTagsAndLabels)
{
    // Tags have a space on both sides and labels only before, so a tag sits between words in a
    // title.
    const char* const sameTags[] = { " Ａ卷 ", " Ｂ卷 ", " Ｃ卷 ", " Ｄ卷 ", " Ｅ卷 " };
    const char* const partialTags[] = { " 第１卷 ", " 第２卷 ", " 第３卷 ", " 第４卷 ", " 第５卷 " };
    const char* const sameLabels[] = { " Ａ卷", " Ｂ卷", " Ｃ卷", " Ｄ卷", " Ｅ卷" };
    for (int v = 1; v <= 5; ++v) {
        SCOPED_TRACE(v);
        EXPECT_EQ(variantTag(v, kSameQuestions), QString::fromUtf8(sameTags[v - 1]));
        EXPECT_EQ(variantTag(v, kPartialReplacement), QString::fromUtf8(partialTags[v - 1]));
        EXPECT_EQ(variantLabel(v, kSameQuestions), QString::fromUtf8(sameLabels[v - 1]));
        EXPECT_EQ(variantLabel(v, kPartialReplacement), QStringLiteral(" 第%1卷").arg(v));
        // With an empty style, every variant gives neither a tag nor a label.
        EXPECT_EQ(variantTag(v, QString()), QString());
        EXPECT_EQ(variantLabel(v, QString()), QString());
    }
    EXPECT_EQ(variantTag(0, kSameQuestions), QString());
    EXPECT_EQ(variantLabel(0, kSameQuestions), QString());
}
