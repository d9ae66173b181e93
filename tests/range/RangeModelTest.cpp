/*
 * Tests the RangeModel helpers that turn ticked tree nodes into quoted, comma-separated lists of
 * keys and class terms, and RangeLists::items, which splits such lists back into entries.
 * FakeBooks stands in for BookLookup, so each case decides which book rows exist and can read back
 * every class term it was asked about. The sources and lessons builders make flat level-0 nodes.
 * Each table-driven test runs its rows under SCOPED_TRACE, so a failure names its case.
 */
#include "common/RangeModel.h"

#include "common/RangeLists.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <set>

using namespace RangeModel;

namespace
{

/// Book rows of one level and subject, as a set of class terms.
class FakeBooks : public BookLookup
{
public:
    explicit FakeBooks(std::set<QString> rows) : m_rows(std::move(rows)) {}
    // Records each asked term in call order, duplicates kept, before answering by set membership.
    // This lets a test check which lookups were made and in what order.
    bool bookExists(const QString& classTerm) override
    {
        asked.push_back(classTerm);
        return m_rows.count(classTerm) > 0;
    }
    // Public so a test can read it after the call under test returns.
    std::vector<QString> asked;

private:
    std::set<QString> m_rows;
};

// Builds one level-0 node per source code, carrying its ticked flag, with an empty second field.
Tree sources(std::initializer_list<std::pair<const char*, bool>> codes)
{
    Tree tree;
    for (const auto& [code, checked] : codes)
        tree.push_back({QString::fromUtf8(code), QString(), 0, checked});
    return tree;
}

// Every lesson node comes out ticked; a test unticks one afterwards when it needs to.
Tree lessons(std::initializer_list<const char*> ticked)
{
    Tree tree;
    for (const char* key : ticked)
        tree.push_back({QString::fromUtf8(key), QString(), 0, true});
    return tree;
}

// One row of the lesson-list table; expected is the exact list text, and it is empty when nothing
// is produced.
struct LessonCase
{
    const char* name;
    const char* subject;
    Tree sources;
    Tree lessons;
    std::set<QString> books;
    const char* expected;
};

} // namespace

TEST(RangeModel, LessonListTable)
{
    // In the first row, sources 0 and 5 with book 9907 present give 030105 and its copy 03#105 for
    // source 0, then 035105 and a second 03#105 for source 5. Duplicates are not merged, and the
    // output follows the order of the source nodes.
    const LessonCase cases[] = {
        {"CH bank and workbook with shared-test copies", "CH", sources({{"0", true}, {"5", true}}),
         lessons({"030105"}), {"9907", "0301", "0351"}, "'030105','03#105','035105','03#105'"},
        {"EN copies like CH", "EN", sources({{"0", true}}), lessons({"020103"}), {"9907", "0201"},
         "'020103','02#103'"},
        {"CH without the shared-test book has no copies", "CH", sources({{"0", true}, {"5", true}}),
         lessons({"030105"}), {"0301", "0351"}, "'030105','035105'"},
        {"CH copies only after the bank source", "CH", sources({{"5", true}, {"0", true}}), lessons({"030105"}),
         {"9907", "0301", "0351"}, "'035105','030105','03#105'"},
        {"MA gets no copies", "MA", sources({{"0", true}}), lessons({"070101"}), {"9907", "0701"}, "'070101'"},
        {"NA special source gives the empty entry", "NA", sources({{"0", true}, {"2", true}}), lessons({"040102"}),
         {"0401", "0421"}, "'040102',''"},
        {"NA lesson of the special book", "NA", sources({{"0", true}, {"2", true}}), lessons({"042102"}),
         {"0401", "0421"}, "'042102','042102'"},
        {"MA source B is special", "MA", sources({{"B", true}}), lessons({"07B105", "070105"}), {"07B1"},
         "'07B105',''"},
        {"PE source B is special only for PE", "SO", sources({{"B", true}}), lessons({"080103"}), {"08B1"},
         "'08B103'"},
        {"missing book row leaves the key out", "SO", sources({{"0", true}, {"5", true}}), lessons({"080103"}),
         {"0801"}, "'080103'"},
        {"unticked sources play no part", "SO", sources({{"0", false}, {"5", true}}), lessons({"080103"}),
         {"0801", "0851"}, "'085103'"},
        {"hash source needs the shared-test book", "CH", sources({{"#", true}}), lessons({"030105"}), {"0301"}, ""},
        {"hash source with the shared-test book", "SO", sources({{"#", true}}), lessons({"080103"}), {"9907"},
         "'08#103'"},
        {"no source nodes: the keys unchanged", "CH", {}, lessons({"030105", "030106"}), {}, "'030105','030106'"},
        {"nothing ticked", "CH", sources({{"0", true}}), {}, {"0301"}, ""},
    };
    // A fresh FakeBooks per case keeps the asked record from carrying over between rows.
    for (const LessonCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeBooks books(c.books);
        EXPECT_EQ(buildRangeClassTerms(c.sources, c.lessons, QString::fromUtf8(c.subject), books),
                  QString::fromUtf8(c.expected));
    }
}

TEST(RangeModel, LessonListSkipsUntickedLessonsAndChecksBookOfEachSource)
{
    // Unticking the first lesson leaves only 030106, which gives 030106 for book 0301 and 035106
    // for book 0351. Source 5 takes the third position of both the key and the book term.
    Tree lessonTree = lessons({"030105", "030106"});
    lessonTree[0].checked = false;
    FakeBooks books({"0301", "0351"});
    EXPECT_EQ(buildRangeClassTerms(sources({{"0", true}, {"5", true}}), lessonTree, "SO", books),
              "'030106','035106'");
    // The shared-test book is asked about once, before the books of each ticked source, even
    // though it turns out to be absent.
    EXPECT_EQ(books.asked, (std::vector<QString>{"9907", "0301", "0351"}));
}

namespace
{

// Subjects sit at level 0 and their books at level 1, with ticked and unticked nodes mixed.
Tree subjectTree()
{
    return {
        {"CH", "國語", 0, true},
        {"0301", "三上", 1, true},
        {"0302", "三下", 1, false},
        {"0303", "四上", 1, true},
        {"MA", "數學", 0, false},
        {"0701", "一上", 1, true}, // a book ticked under an unticked subject still counts
    };
}

} // namespace

TEST(RangeModel, ClassTermListsOfBooksAndSources)
{
    // Source 2 is unticked, so it contributes nothing to any list below.
    const Tree src = sources({{"0", true}, {"5", true}, {"#", true}, {"2", false}});
    {
        FakeBooks books({"9907", "0301", "0351", "0303", "0701"});
        // 0353 has no row, so it is left out. The # entries 03#1 and 07#1 appear because 9907
        // exists, although they have no rows of their own.
        EXPECT_EQ(buildLessonClassTerms(subjectTree(), src, books),
                  "'0301','0351','03#1','0303','03#3','0701','07#1'");
    }
    {
        FakeBooks books({"0301", "0303"});
        // Without 9907 there are no # entries, and only books with rows remain.
        EXPECT_EQ(buildLessonClassTerms(subjectTree(), src, books), "'0301','0303'");
    }
    // No lookup is passed, so every ticked source expands every ticked book, 0353 and 0751
    // included.
    EXPECT_EQ(buildClassTermKeys(subjectTree(), src),
              "'0301','0351','03#1','0303','0353','03#3','0701','0751','07#1'");
    FakeBooks none({});
    // With no source nodes, both builders give only '9907'.
    EXPECT_EQ(buildLessonClassTerms(subjectTree(), {}, none), "'9907'");
    EXPECT_EQ(buildClassTermKeys(subjectTree(), {}), "'9907'");
}

TEST(RangeModel, CheckedLevel1KeysAndLessonSources)
{
    // Only ticked level-1 nodes count, whatever the state of their parent.
    EXPECT_EQ(checkedLevel1Keys(subjectTree()), "'0301','0303','0701'");
    Tree onlySubject = {{"CH", "國語", 0, true}, {"0301", "三上", 1, false}};
    EXPECT_EQ(checkedLevel1Keys(onlySubject), "");

    Tree lessonTree = {{"0301", "第 1 章", 0, true}, {"030101", "1．1", 1, true}, {"035101", "x", 1, false},
                       {"035102", "y", 1, true}};
    // Each ticked node yields the third character of its key, the level-0 node 0301 included:
    // 0301, 030101 and 035102 give 0, 0 and 5.
    EXPECT_EQ(checkedLessonSources(lessonTree), "'0','0','5'");
    // The quoted keys are joined with no comma between them.
    EXPECT_EQ(checkedKeys(lessonTree), "'0301''030101''035102'");
    EXPECT_TRUE(containsKey(checkedKeys(lessonTree), "030101"));
    EXPECT_FALSE(containsKey(checkedKeys(lessonTree), "035101"));
}

TEST(RangeModel, SourceFlagsTable)
{
    struct Case
    {
        Tree sources;
        // Expected values of the four SourceFlags members for each source tree.
        bool have99, only99, tasa, any;
    };
    const Case cases[] = {
        {{}, false, true, false, false},
        {sources({{"0", false}}), false, true, false, false},
        {sources({{"#", true}}), true, true, false, true},
        {sources({{"#", true}, {"0", true}}), true, false, false, true},
        {sources({{"8", true}, {"#", false}}), false, false, true, true},
    };
    for (const Case& c : cases) {
        const SourceFlags flags = sourceFlags(c.sources);
        EXPECT_EQ(flags.have99, c.have99);
        EXPECT_EQ(flags.only99, c.only99);
        EXPECT_EQ(flags.tasaTicked, c.tasa);
        EXPECT_EQ(flags.anyTicked, c.any);
    }
}

TEST(RangeModel, TopicListAndListItems)
{
    // Only pairs with a non-empty first field are selected, and their second field is quoted.
    EXPECT_EQ(topicList({{"v", "001"}, {"", "002"}, {"v", "005"}}), "'001','005'");
    EXPECT_EQ(topicList({{"", "001"}}), "");
    EXPECT_EQ(RangeLists::items("'030105','','03#105'"), (QStringList{"030105", "", "03#105"}));
    EXPECT_TRUE(RangeLists::items("").isEmpty());
    QString list;
    appendEntry(list, "a");
    // An empty entry is kept as a quoted '' and not dropped.
    appendEntry(list, "");
    EXPECT_EQ(list, "'a',''");
}

TEST(RangeModel, ListsCarryQuotesCommasAndWildcards)
{
    // Entries with commas, quotes, wildcard characters and backslashes must survive appendEntry
    // followed by items unchanged.
    const QStringList entries[] = {
        { "a,b" }, { "a'b" }, { "'" }, { "''" }, { "%" }, { "_" }, { "\\" }, { "x,", ",y", "" },
        { "a','b", "0301", "" }, { "it's", "50%", "a_b", "c\\d", "e,f" },
    };
    for (const QStringList& list : entries) {
        QString text;
        for (const QString& entry : list)
            appendEntry(text, entry);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(RangeLists::items(text), list);
    }
    // A doubled quote inside a quoted entry reads back as one quote, and a comma inside quotes
    // does not split the entry.
    EXPECT_EQ(RangeLists::items("'a''b','c,d'"), (QStringList { "a'b", "c,d" }));
    EXPECT_EQ(RangeLists::items("'a', 'b',c"), (QStringList { "a", "b", "c" })); // blanks and bare entries
}
