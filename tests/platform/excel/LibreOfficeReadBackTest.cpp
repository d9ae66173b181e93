/*
 * Round-trips workbooks edited through ExcelApplication into LibreOffice. Each test fills, grows
 * or merges a workbook and saves it, then has LibreOffice::convert write it as CSV into a
 * temporary folder and reads the rows back with LibreOffice::readCsv to compare cell text. The
 * conversion must come after Save, because LibreOffice reads the file on disk. Each test skips
 * itself when LibreOffice::available() reports no install.
 */
#include "platform/excel/ExcelWorkbook.h"

#include "ExcelFixture.h"
#include "support/LibreOffice.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

using LibreOfficeReadBackTest = ExcelFixture;

// A workbook filled, grown and merged by the stand-in opens in LibreOffice, which reads every written
// string in its cell, the template's shared strings beside them, and the rows where they moved to.
TEST_F(LibreOfficeReadBackTest, CalcReadsTheFilledWorkbook)
{
    if (!LibreOffice::available())
        GTEST_SKIP() << "LibreOffice is not installed (scripts/install-deps --tests)";
    // The edits follow the report: row 11 is copied and inserted once, which moves the form's
    // total row from 15 to 16, and A10:A12 is merged after its cells are written.
    ExcelWorkbook& book = open(form());
    app.Cells(1, 1).Value(QStringLiteral("114學年度第１學期三年級數學科"));
    app.Rows(QStringLiteral("11:11")).Select();
    app.Selection().Copy();
    app.Selection().Insert(xlShiftDown);
    app.CutCopyMode(false);
    app.Cells(10, 1).Value(QStringLiteral("第一課 加法"));
    app.Cells(10, 2).Value(QStringLiteral("選擇題"));
    app.Cells(11, 2).Value(QStringLiteral("是非題"));
    app.Cells(12, 2).Value(QStringLiteral("小計"));
    app.Cells(12, 3).Value(QStringLiteral("2.5"));
    app.Cells(13, 2).Value(QStringLiteral("含\"引號\",逗號"));
    app.Range(QStringLiteral("A10:A12")).Select();
    app.Selection().Merge();
    app.Cells(16, 3).Value(QStringLiteral(".5"));
    book.Save();

    QTemporaryDir out;
    QString error;
    // The CSV takes the input's name, so form.xlsx becomes form.csv in out.path(); when the
    // conversion fails, error carries LibreOffice's reason.
    ASSERT_TRUE(LibreOffice::convert({ book.FullName() }, LibreOffice::csvFilter(), out.path(), &error))
        << error.toStdString();
    const QList<QStringList> rows = LibreOffice::readCsv(out.filePath(QStringLiteral("form.csv")));
    ASSERT_GE(rows.size(), 16);
    // Rows and columns are 1-based as in Cells, and a column past a row's last field reads as
    // empty instead of failing at().
    auto cell = [&](int row, int column) {
        const QStringList& fields = rows.at(row - 1);
        return column <= fields.size() ? fields.at(column - 1) : QString();
    };
    EXPECT_EQ(cell(1, 1), QStringLiteral("114學年度第１學期三年級數學科"));
    EXPECT_EQ(cell(2, 1), QStringLiteral("單元"));
    // C2 holds the template's number 12, which must still read as 12 beside the written strings.
    EXPECT_EQ(cell(2, 3), QStringLiteral("12"));
    EXPECT_EQ(cell(10, 1), QStringLiteral("第一課 加法"));
    EXPECT_EQ(cell(10, 2), QStringLiteral("選擇題"));
    EXPECT_EQ(cell(11, 2), QStringLiteral("是非題"));
    EXPECT_EQ(cell(12, 3), QStringLiteral("2.5"));
    EXPECT_EQ(cell(13, 2), QStringLiteral("含\"引號\",逗號"));
    EXPECT_EQ(cell(16, 1), QStringLiteral("合計"));
    // The total row's C cell was written as the text .5 and must read back unchanged.
    EXPECT_EQ(cell(16, 3), QStringLiteral(".5"));
}

// A workbook whose SpreadsheetML stands under a prefix of its own, filled and saved by the stand-in, opens in
// LibreOffice with its template's strings and the written ones.
TEST_F(LibreOfficeReadBackTest, CalcReadsAWorkbookWhosePrefixesWereItsOwn)
{
    if (!LibreOffice::available())
        GTEST_SKIP() << "LibreOffice is not installed (scripts/install-deps --tests)";
    const QString path = m_root.filePath(QStringLiteral("prefixed.xlsx"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_DATA_DIR "/docx-corpus/ns-spreadsheet-prefixed.xlsx"), path));
    ExcelWorkbook& book = app.Workbooks().Open(path);
    app.Cells(2, 2).Value(QStringLiteral("寫入"));
    book.Save();

    QTemporaryDir out;
    QString error;
    ASSERT_TRUE(LibreOffice::convert({ path }, LibreOffice::csvFilter(), out.path(), &error)) << error.toStdString();
    const QList<QStringList> rows = LibreOffice::readCsv(out.filePath(QStringLiteral("prefixed.csv")));
    // The corpus sheet has exactly two rows: row 1 holds a shared and an inline string, and row 2
    // holds the number 12 and the written B2.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QStringList { QStringLiteral("共用字串"), QStringLiteral("行內字串") }));
    EXPECT_EQ(rows[1], (QStringList { QStringLiteral("12"), QStringLiteral("寫入") }));
}
