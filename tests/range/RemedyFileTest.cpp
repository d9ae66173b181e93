/*
 * Checks the remedy-file reader and the practice grid, which both turn a choice of books and
 * lessons into a subject code, a quoted class-term list and a quoted lesson list. Parse reads the
 * subject from the start of the first line and one book-and-lesson pair from each later line,
 * using CommaFields to split fields and Decode to turn raw bytes into text. IsPlainFileName
 * decides whether an argument names a file directly inside the folder. PracticeRange::fromGrid
 * builds the same three values from the ticked rows of a grid. Each test walks a table of cases
 * and tags every failure with its case.
 */
#include "range/PracticeRange.h"
#include "range/RemedyFile.h"

#include "platform/ui/StringGridModel.h"
#include "range/IntensifyTarget.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace RemedyFile;

TEST(RemedyFile, ReadsSubjectBooksAndLessons)
{
    // One file's text and the three values Parse must produce from it; an empty string means
    // nothing of that kind is read.
    struct Case
    {
        const char* name;
        QString text;
        QString subject;
        QString classTerms;
        QString lessons;
    };
    // Every line must have exactly two readable fields, or it adds nothing. For example, "101,05"
    // gives class term '1001' and lesson '10105'. Books repeat in the class-term list in line
    // order rather than being merged.
    const Case cases[] = {
        { "one lesson", "NA\r\n101,05\r\n", "NA", "'1001'", "'10105'" },
        { "a book that comes back is listed again", "MA\n101,01\n101,02\n102,01\n101,03", "MA", "'1001','1002','1001'",
            "'10101','10102','10201','10103'" },
        { "blanks around the fields", "NA\n  101 ,  05  \n", "NA", "'1001'", "'10105'" },
        { "quoted fields", "NA\n\"101\",\"05\"\n", "NA", "'1001'", "'10105'" },
        { "further fields and the rest of line 1 are not read", "NA 2024-06-01\r102,07,85,x\r", "NA", "'1002'",
            "'10207'" },
        { "lines that are no lesson are skipped",
            "NA\n\n101\n,05\n101,\n1011,05\n1 01,05\n101,0'5\n10\"1,05\n../,05\n101,06", "NA", "'1001'", "'10106'" },
        { "a quoted field may hold a quote, which no code has", "NA\n\"10\"\"1\",05\n", "NA", "", "" },
        { "no data line", "NA\r\n", "NA", "", "" },
        { "a subject that is not two letters", "1A\n101,05\n", "", "'1001'", "'10105'" },
        { "an empty file", "", "", "", "" },
    };
    for (const Case& c : cases) {
        // Each case parses on its own, so nothing carries over from the previous one.
        const Range range = Parse(c.text);
        EXPECT_EQ(range.subjCode, c.subject) << c.name;
        EXPECT_EQ(range.classTermList, c.classTerms) << c.name;
        EXPECT_EQ(range.lessonList, c.lessons) << c.name;
    }
}

TEST(RemedyFile, SplitsFieldsByTheCommaTextRules)
{
    struct Case
    {
        QString line;
        QStringList fields;
    };
    // Blanks around a field are dropped, a blank ends an unquoted field, a doubled quote inside
    // quotes stands for one quote, and a quote inside an unquoted field is kept. An empty line
    // yields no fields at all, not one empty field.
    const Case cases[] = {
        { "101,05", { "101", "05" } },
        { "  101 , 05", { "101", "05" } },
        { "101 05", { "101", "05" } }, // a blank ends a field
        { "\"1 01\",05", { "1 01", "05" } },
        { "\"a\"\"b\",c", { "a\"b", "c" } },
        { "10\"1,05", { "10\"1", "05" } },
        { "101,", { "101", "" } },
        { ",05", { "", "05" } },
        { "", {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommaFields(c.line), c.fields) << c.line.toStdString();
}

TEST(RemedyFile, DecodesByByteOrderMarkElseUtf8ElseBig5)
{
    const QString text = QStringLiteral("數學\n101,05");
    // The two UTF-16 forms are built by hand: the byte-order mark, then each character's low and
    // high byte in the order of that form.
    QByteArray utf16le("\xFF\xFE", 2);
    QByteArray utf16be("\xFE\xFF", 2);
    for (QChar c : text) {
        utf16le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        utf16be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // The first three inputs carry a byte-order mark. The last two carry none, so the decoder must
    // tell them apart by their bytes. Every one must come back as the same text.
    const Case cases[] = {
        { "UTF-8 with its mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8() },
        { "UTF-16 little-endian", utf16le },
        { "UTF-16 big-endian", utf16be },
        { "UTF-8 without a mark", text.toUtf8() },
        { "Big5", QByteArray("\xBC\xC6\xBE\xC7\n101,05") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode(c.bytes), text) << c.name;
}

TEST(RemedyFile, ArgumentMustNameAFileOfTheFolder)
{
    // A file name may hold blanks and non-ASCII characters. A forward or back slash anywhere,
    // "..", or an empty string is refused.
    const std::pair<QString, bool> cases[] = { { "A0001.cor", true }, { "補救 1.cor", true }, { "../A0001.cor", false },
        { "/tmp/A0001.cor", false }, { "sub/A.cor", false }, { "..\\A.cor", false }, { "..", false }, { "", false } };
    for (const auto& [argument, plain] : cases)
        EXPECT_EQ(IsPlainFileName(argument), plain) << argument.toStdString();
}

TEST(PracticeRange, TicksGiveSubjectBooksAndLessonsOfTheBankSource)
{
    using namespace PracticeGrid;
    // Five rows: row 0 stands for the title row. Only the tick, class-term, lesson and subject
    // columns are filled.
    StringGridModel grid;
    grid.setColCount(ColCount);
    grid.setRowCount(5);
    auto row = [&](int r, const char* tick, const char* classTerm, const char* lesson, const char* subject) {
        grid.setCell(ColTick, r, tick);
        grid.setCell(ColClassTerm, r, classTerm);
        grid.setCell(ColLesnNum, r, lesson);
        grid.setCell(ColSubjCode, r, subject);
    };
    row(0, "v", "9999", "99", "XX"); // the title row is never read
    row(1, "v", "1023", "07", "NA");
    row(2, "", "1001", "01", "NA");
    row(3, "v", "1001", "02", "MA");
    row(4, "v", "1023", "07", "MA");
    // Rows 1, 3 and 4 are ticked and row 2 is not. So each list holds three entries in row order,
    // and duplicates stay.
    const PracticeRange range = PracticeRange::fromGrid(grid);
    EXPECT_EQ(range.subjCode, "MA"); // the last ticked row's
    EXPECT_EQ(range.classTermList, "'1023','1001','1023'");
    EXPECT_EQ(range.lessonList, "'100307','100102','100307'");
}
