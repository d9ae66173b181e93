/*
 * Helpers shared by the spreadsheet tests. form describes a two-sheet workbook. open writes a
 * fixture under the test's m_root folder and opens it through the app's Workbooks. savedPart reads
 * one part back out of a saved file so a test can inspect the XML that was written.
 */
#include "ExcelFixture.h"

#include "platform/opc/OpcPackage.h"

XlsxFixture ExcelFixture::form()
{
    XlsxFixture f;
    // Cells below refer to these strings by their index, 0 to 4, in this order.
    f.sharedStrings = { QStringLiteral("雙向細目表"), QStringLiteral("單元"), QStringLiteral("題型"),
        QStringLiteral("合計"), QStringLiteral("第二頁") };
    // The first sheet carries a dimension, a selection, column widths and a column style, and a
    // title row merged across A1:D1. It also has an empty styled row 3, a block of styled rows 10
    // to 14 with a custom height on row 11, a footer merged across A15:B15, and page setup. Its
    // print area is defined below.
    f.sheets.push_back({ QStringLiteral("表"),
        QStringLiteral(
            "<dimension ref=\"A1:D15\"/>"
            "<sheetViews><sheetView workbookViewId=\"0\"><selection activeCell=\"A15\" "
            "sqref=\"A15\"/></sheetView></sheetViews>"
            "<cols><col min=\"1\" max=\"1\" width=\"20\" customWidth=\"1\"/>"
            "<col min=\"4\" max=\"4\" width=\"9\" style=\"3\" customWidth=\"1\"/></cols>"
            "<sheetData>"
            "<row r=\"1\" ht=\"30\" customHeight=\"1\"><c r=\"A1\" s=\"1\" t=\"s\"><v>0</v></c><c r=\"B1\" s=\"1\"/>"
            "<c r=\"C1\" s=\"1\"/><c r=\"D1\" s=\"1\"/></row>"
            "<row r=\"2\"><c r=\"A2\" s=\"1\" t=\"s\"><v>1</v></c><c r=\"B2\" s=\"1\" t=\"s\"><v>2</v></c>"
            "<c r=\"C2\"><v>12</v></c></row>"
            "<row r=\"3\" s=\"2\" customFormat=\"1\"/>"
            "<row r=\"10\"><c r=\"A10\" s=\"2\"/><c r=\"B10\" s=\"2\"/></row>"
            "<row r=\"11\" ht=\"18\" customHeight=\"1\"><c r=\"A11\" s=\"2\"/><c r=\"B11\" s=\"2\"/></row>"
            "<row r=\"12\"><c r=\"A12\" s=\"2\"/><c r=\"B12\" s=\"2\"/></row>"
            "<row r=\"13\"><c r=\"A13\" s=\"2\"/><c r=\"B13\" s=\"2\"/></row>"
            "<row r=\"14\"><c r=\"A14\" s=\"2\"/><c r=\"B14\" s=\"2\"/></row>"
            "<row r=\"15\"><c r=\"A15\" s=\"1\" t=\"s\"><v>3</v></c><c r=\"B15\" s=\"1\"/><c r=\"C15\" s=\"1\"/></row>"
            "</sheetData>"
            "<mergeCells count=\"2\"><mergeCell ref=\"A1:D1\"/><mergeCell ref=\"A15:B15\"/></mergeCells>"
            "<pageMargins left=\"0.5\" right=\"0.5\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
            "<pageSetup paperSize=\"9\" orientation=\"landscape\"/>") });
    f.sheets.push_back({ QStringLiteral("說明"),
        QStringLiteral("<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>4</v></c></row></sheetData>") });
    // localSheetId 0 ties this print area to the first sheet.
    f.definedNames
        = QStringLiteral("<definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">表!$A$1:$D$15</definedName>");
    return f;
}

ExcelWorkbook& ExcelFixture::open(const XlsxFixture& fixture, const QString& name)
{
    // The result of fixture.write for the file under m_root is passed straight to Open.
    return app.Workbooks().Open(fixture.write(m_root.filePath(name)));
}

QByteArray ExcelFixture::savedPart(const QString& path, const QString& part) const
{
    const auto package = OpcPackage::open(path);
    // A path that does not open as a package yields an empty byte array instead of an error.
    return package ? package->part(part) : QByteArray();
}
