/*
 * Checks the layout page's pure rules against case tables: the subject title a code gets, which
 * layout radios a level, subject and book count enable and which one they select, the help
 * document of each composing mode, and which subject and source list a practice paper refuses.
 */
#include "paper/LayoutOptions.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace LayoutOptions;

TEST(LayoutOptions, SubjectTitleName)
{
    struct Case
    {
        const char* code;
        const char* expected;
    };
    // The E codes listed, EV excepted, are titled as English and the LI codes as the life
    // curriculum; EV and MA fall back to the subject name passed in with 科 added, so 數學 gives 數學科.
    const Case cases[] = {
        { "EN", "英語科" },
        { "ENX", "英語科" },
        { "ES", "英語科" },
        { "EVL", "英語科" },
        { "EAP", "英語科" },
        { "EV", "數學科" },
        { "LI", "生活課程" },
        { "LIX", "生活課程" },
        { "MA", "數學科" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(subjectTitleName(QString::fromUtf8(c.code), QStringLiteral("數學")), QString::fromUtf8(c.expected));
    }
}

TEST(LayoutOptions, LayoutsOfASubject)
{
    struct Case
    {
        const char* level;
        const char* subject;
        int books;
        bool vertical;
        bool horizontal;
        const char* selected;
    };
    // A book count of 0 counts like more than one: level 1 English with 0 books turns vertical off
    // and selects 2, as 2 books do for mathematics.
    const Case cases[] = {
        { "1", "MA", 1, true, true, "5" }, // one book a grade: every layout, vertical double columns
        { "1", "MA", 2, false, true, "2" }, // more books: horizontal only
        { "1", "SO", 1, false, true, "4" }, // level 1 social studies: vertical turned off, its choice stays
        { "1", "SO", 2, false, true, "1" },
        { "1", "CH", 1, true, false, "5" }, // level 1 Chinese: no horizontal layout
        { "1", "CH", 2, false, false, "2" },
        { "2", "SO", 2, false, true, "1" },
        { "2", "XSOX", 1, true, true, "5" },
        { "1", "LI", 1, true, true, "1" }, // level 1 life curriculum: horizontal single column
        { "2", "EN", 1, true, true, "1" }, // level 2 English: horizontal single column
        { "2", "ES", 2, false, true, "1" },
        { "1", "EN", 1, true, true, "5" }, // level 1 English keeps the book rule
        { "1", "EN", 0, false, true, "2" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + c.subject + std::to_string(c.books));
        const LayoutRadios got = layoutRadiosFor(QString::fromUtf8(c.level), QString::fromUtf8(c.subject), c.books);
        EXPECT_EQ(got.verticalEnabled, c.vertical);
        EXPECT_EQ(got.horizontalEnabled, c.horizontal);
        EXPECT_EQ(got.selected, QString::fromUtf8(c.selected));
    }
}

TEST(LayoutOptions, HelpDocumentAndPracticeSources)
{
    EXPECT_EQ(helpDocument(QStringLiteral("3")), QStringLiteral("手動命題4.doc"));
    EXPECT_EQ(helpDocument(QStringLiteral("4")), QStringLiteral("主題命題4.doc"));
    EXPECT_EQ(helpDocument(QStringLiteral("8")), QStringLiteral("手機閱卷4.doc"));
    EXPECT_EQ(helpDocument(QStringLiteral("2")), QStringLiteral("電腦命題4.doc"));

    // CH is refused whatever the sources; NA is refused with '2' or with '0','4' but not with '9',
    // while MA is refused only with '9', and MA with no sources at all is not refused.
    EXPECT_TRUE(practiceUnsupported(QStringLiteral("CH"), QStringLiteral("'0','8'")));
    EXPECT_TRUE(practiceUnsupported(QStringLiteral("NA"), QStringLiteral("'2'")));
    EXPECT_TRUE(practiceUnsupported(QStringLiteral("NA"), QStringLiteral("'0','4'")));
    EXPECT_FALSE(practiceUnsupported(QStringLiteral("MA"), QStringLiteral("'2','4'")));
    EXPECT_TRUE(practiceUnsupported(QStringLiteral("MA"), QStringLiteral("'9'")));
    EXPECT_FALSE(practiceUnsupported(QStringLiteral("NA"), QStringLiteral("'9'")));
    EXPECT_FALSE(practiceUnsupported(QStringLiteral("MA"), QString()));
}
