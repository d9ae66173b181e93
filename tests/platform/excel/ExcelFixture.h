#pragma once

#include "platform/excel/ExcelApplication.h"

#include "XlsxFixture.h"
#include "support/TestContext.h"

/// A test with its own Excel application and a small form workbook: a title merged over A1:D1, a styled
/// header row, a number, a row formatted as a whole, a column with a style of its own and a second sheet.
class ExcelFixture : public TestContext
{
protected:
    static XlsxFixture form();
    /// Writes `fixture` into the test's folder and opens it.
    ExcelWorkbook& open(const XlsxFixture& fixture, const QString& name = QStringLiteral("form.xlsx"));
    /// The bytes of one part of the saved file.
    QByteArray savedPart(const QString& path, const QString& part) const;

    ExcelApplication app;
};
