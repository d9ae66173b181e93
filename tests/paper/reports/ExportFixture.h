#pragma once

#include "support/TestContext.h"

#include "paper/reports/ExportPage.h"
#include "platform/db/Connection.h"
#include "platform/excel/ExcelApplication.h"
#include "platform/ui/StringGridModel.h"

#include <memory>

/// A small science bank (subject NA, level 1) with the report templates under Exe and two question
/// documents, and an export page over it: seven questions of three types in four lessons, one of them
/// without an answer row, one in the shared-test book 9907; the paper type table lists types 11, 37, 31.
class ExportFixture : public TestContext
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// The page of an unsaved paper of the seven questions, made at 2025-09-01 10:20:30.
    ExportPage page();
    /// Writes a question document with its Q and A bookmarks.
    void writeQuestionDocument(
        const QString& classTermLesson, const QString& quesNo, const QString& question, const QString& answer);
    /// The report folder of the page's run.
    QString reportFolder();
    /// The text of the cells of a saved workbook's active sheet, row by row from row 1, columns A to `columns`.
    QList<QStringList> sheetText(const QString& path, int rows, int columns);

    std::unique_ptr<db::Connection> connection;
    StringGridModel typeTable;
    ExcelApplication excel;
    int steps = 0;
    int shown = 0;
};
