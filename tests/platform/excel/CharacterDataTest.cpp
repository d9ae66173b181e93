/*
 * Builds an xlsx fixture, then edits its parts through OpcPackage. The edits split text with a
 * comment and add an external link, its relationships and an externalReference in the workbook.
 * The test opens the result through the app and checks the cell values and the removed link. It
 * then saves with SaveAs and reads the saved workbook and sheet XML back to check that no external
 * reference, comment or CDATA was written.
 */
#include "platform/excel/ExcelWorkbook.h"
#include "platform/excel/ExcelWorksheet.h"
#include "platform/opc/OpcPackage.h"

#include "ExcelFixture.h"
#include "support/QtPrinters.h"

using CharacterDataTest = ExcelFixture;

// The text of a cell, a formula and a defined name reads whole however it is split by what XML passes over (a
// comment, a processing instruction) or partly held in a CDATA section: the values read as written, and a formula
// and a name that read another workbook go with the link to it.
TEST_F(CharacterDataTest, SplitTextReadsWholeInSheetsAndTheWorkbook)
{
    // The common relationship type prefix; the externalLink and externalLinkPath types are formed
    // by appending to it.
    const QString rel = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
    XlsxFixture fixture;
    fixture.sharedStrings = { QStringLiteral("甲SPLIT乙") };
    fixture.sheets = { { QStringLiteral("表"),
        QStringLiteral("<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
                       "<c r=\"B1\" t=\"inlineStr\"><is><t>丙<?x y?>丁</t></is></c><c r=\"C1\"><v>4<![CDATA[2]]></v></c>"
                       "<c r=\"D1\"><f>SUM(<!--c-->[1]Sheet1!A1)</f><v>7</v></c></row></sheetData>") } };
    fixture.definedNames = QStringLiteral("<definedName name=\"Other\">0+<![CDATA[[1]Sheet1!$A$1]]></definedName>"
                                          "<definedName name=\"Mine\">表!$A$1</definedName>");
    auto package = OpcPackage::fromBytes(fixture.bytes(), QStringLiteral("fixture"));
    ASSERT_TRUE(package);
    const QString strings = QStringLiteral("xl/sharedStrings.xml");
    package->setPart(strings, package->part(strings).replace("SPLIT", "<!--c-->"));
    const QString workbook = QStringLiteral("xl/workbook.xml");
    OpcRelationships workbookRels = package->relationships(workbook);
    // add returns the id of the new relationship, which the externalReference element inserted
    // below must carry.
    const QString linkId
        = workbookRels.add(rel + QStringLiteral("externalLink"), QStringLiteral("externalLinks/externalLink1.xml"));
    package->setRelationships(workbook, workbookRels);
    package->setPart(workbook,
        QString::fromUtf8(package->part(workbook))
            .replace(QStringLiteral("</sheets>"),
                QStringLiteral("</sheets><externalReferences><externalReference r:id=\"%1\"/></externalReferences>")
                    .arg(linkId))
            .toUtf8());
    package->setPart(QStringLiteral("xl/externalLinks/externalLink1.xml"),
        "<externalLink xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\""
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><externalBook r:id=\"rId1\"><sheetNames>"
        "<sheetName val=\"Sheet1\"/></sheetNames></externalBook></externalLink>",
        QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.externalLink+xml"));
    OpcRelationships linkRels;
    // Points the external book at a workbook file outside the package.
    linkRels.add(rel + QStringLiteral("externalLinkPath"), QStringLiteral("file:///C:/other.xlsx"), true);
    package->setRelationships(QStringLiteral("xl/externalLinks/externalLink1.xml"), linkRels);
    const QString path = m_root.filePath(QStringLiteral("split.xlsx"));
    ASSERT_TRUE(package->save(path));

    ExcelWorkbook& book = app.Workbooks().Open(path);
    EXPECT_EQ(app.Cells(1, 1).Value(), QStringLiteral("甲乙"));
    EXPECT_EQ(app.Cells(1, 2).Value(), QStringLiteral("丙丁"));
    // The CDATA text is joined to the plain text before it, so the value reads as 42.
    EXPECT_EQ(app.Cells(1, 3).Value(), QStringLiteral("42"));
    // The formula cell reports its stored value 7.
    EXPECT_EQ(app.Cells(1, 4).Value(), QStringLiteral("7"));
    // Exactly one entry is expected in linksRemoved: the path of the opened file.
    EXPECT_EQ(app.linksRemoved(), QStringList { path });
    const QString saved = m_root.filePath(QStringLiteral("saved.xlsx"));
    book.SaveAs(saved);
    for (const QString& part : { workbook, QStringLiteral("xl/worksheets/sheet1.xml") }) {
        const QString xml = QString::fromUtf8(savedPart(saved, part));
        // No [1] may survive, so the formula and the Other name that read the linked book are
        // gone, and no comment or CDATA markup is written back.
        EXPECT_FALSE(xml.contains(QStringLiteral("[1]"))) << xml.toStdString();
        EXPECT_FALSE(xml.contains(QStringLiteral("<!--")) || xml.contains(QStringLiteral("CDATA"))) << xml.toStdString();
    }
    // The name that refers only to this workbook's own sheet is kept.
    EXPECT_TRUE(QString::fromUtf8(savedPart(saved, workbook)).contains(QStringLiteral("name=\"Mine\"")));
}
