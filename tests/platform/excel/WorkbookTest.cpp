/*
 * Exercises ExcelWorkbook end to end. The tests open packages built from XlsxFixture or
 * OpcPackage, read and write cells through ExcelApplication, and save, rename, close and hand over
 * workbooks. They also check that files which are not workbooks are refused with an ExcelError
 * naming the file. Most tests open a file written into m_root, edit it through app, and inspect
 * the saved zip with savedPart or by reopening it with OpcPackage. OpenFileRegistry tracks the
 * paths that open workbooks hold, FileWriting::ScopedWriteFault makes writes fail inside a scope,
 * and launcher records each workbook that Visible hands over.
 */
#include "platform/excel/ExcelError.h"
#include "platform/excel/ExcelWorkbook.h"
#include "platform/excel/ExcelWorksheet.h"
#include "platform/excel/SheetXml.h"
#include "platform/opc/OpcPackage.h"
#include "platform/opc/OpcXml.h"
#include "platform/opc/OpenFileRegistry.h"
#include "platform/os/FileWriting.h"

#include "ExcelFixture.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QFileInfo>

using WorkbookTest = ExcelFixture;

namespace {

// Returns an empty string when the file cannot be opened, so a size check on the result also fails
// for a missing file.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// ASSERT_TRUE returns only from this helper, so a failed open records a failure while the calling
// test still goes on to open the path.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST_F(WorkbookTest, ReadsTheActiveSheetsValues)
{
    ExcelWorkbook& book = open(form());
    // Item is 1-based, so with one workbook open Item(1) is that workbook and Item(2) throws.
    EXPECT_EQ(app.Version(), QStringLiteral("16.0"));
    EXPECT_EQ(app.Workbooks().Count(), 1);
    EXPECT_EQ(&app.Workbooks().Item(1), &book);
    EXPECT_EQ(app.ActiveSheet().Name(), QStringLiteral("表"));
    EXPECT_EQ(app.Cells(1, 1).Value(), QStringLiteral("雙向細目表"));
    EXPECT_EQ(app.ActiveSheet().Cells(2, 3).Value(), QStringLiteral("12"));
    EXPECT_EQ(app.Range(QStringLiteral("B2")).Value(), QStringLiteral("題型"));
    // A cell never written reads as an empty string. Indexes outside the sheet throw: row 0, and
    // column 16385, one past the last column 16384. A range text with no second corner throws too.
    EXPECT_EQ(app.Cells(9, 9).Value(), QString());
    EXPECT_THROW(app.Cells(0, 1), ExcelError);
    EXPECT_THROW(app.Cells(1, 16385), ExcelError);
    EXPECT_THROW(app.Range(QStringLiteral("A1:")), ExcelError);
    EXPECT_THROW(app.Workbooks().Item(2), ExcelError);
}

// Written cells are strings that keep the cell's style; a new cell takes its row's or column's style.
TEST_F(WorkbookTest, WritesStringsKeepingStylesAndSavesThemForReopening)
{
    ExcelWorkbook& book = open(form());
    const QString path = book.FullName();
    app.Cells(1, 1).Value(QStringLiteral("114學年度第１學期三年級數學科"));
    // Writing "12" stores a string, not a number, so the saved cell is inlineStr and keeps its
    // style 2.
    app.Cells(10, 2).Value(QStringLiteral("12")); // a number, written as text
    // E3 did not exist and takes row 3's whole-row style 2. D5 takes column D's style 3, and F6,
    // which has neither, gets no s attribute, seen as std::nullopt after reopening.
    app.Cells(3, 5).Value(QStringLiteral("row style"));
    app.Cells(5, 4).Value(QStringLiteral("column style"));
    app.Cells(6, 6).Value(QStringLiteral(" 前後空白 \n第二行"));
    // Control characters, a carriage return and text already shaped like the _xHHHH_ escape must
    // come back exactly as written after saving and reopening.
    app.Cells(7, 1).Value(QString(QChar(0x13)) + QStringLiteral("_x0041_\r"));
    // An empty value clears a cell's content; a styled cell such as A2 keeps its style 1 after
    // clearing.
    app.Cells(2, 3).Value(QString()); // clears the number
    app.Cells(2, 1).Value(QString()); // clears a styled cell, which stays styled
    // Saved() turns false on the first edit and true after Save(). Close() then removes the
    // workbook, leaving Count() at 0.
    EXPECT_FALSE(book.Saved());
    book.Save();
    EXPECT_TRUE(book.Saved());
    book.Close();
    EXPECT_EQ(app.Workbooks().Count(), 0);

    // Reopening through the same app reads the saved bytes; SheetXml::value takes the workbook's
    // shared strings so it can resolve cells that refer into them.
    ExcelWorkbook& again = app.Workbooks().Open(path);
    SheetXml& sheet = again.ActiveSheet().xml();
    const QStringList& shared = again.sharedStrings();
    EXPECT_EQ(sheet.value(1, 1, shared), QStringLiteral("114學年度第１學期三年級數學科"));
    EXPECT_EQ(sheet.styleIndex(1, 1), 1);
    EXPECT_EQ(sheet.value(10, 2, shared), QStringLiteral("12"));
    EXPECT_EQ(sheet.styleIndex(10, 2), 2);
    EXPECT_EQ(sheet.styleIndex(3, 5), 2);
    EXPECT_EQ(sheet.styleIndex(5, 4), 3);
    EXPECT_EQ(sheet.styleIndex(6, 6), std::nullopt);
    EXPECT_EQ(sheet.value(6, 6, shared), QStringLiteral(" 前後空白 \n第二行"));
    EXPECT_EQ(sheet.value(7, 1, shared), QString(QChar(0x13)) + QStringLiteral("_x0041_\r"));
    EXPECT_EQ(sheet.value(2, 3, shared), QString());
    EXPECT_EQ(sheet.value(2, 1, shared), QString());
    EXPECT_EQ(sheet.styleIndex(2, 1), 1);
    EXPECT_EQ(sheet.mergedAreas(), (QList<CellArea> { { 1, 1, 1, 4 }, { 15, 1, 15, 2 } }));

    const QString xml = QString::fromUtf8(savedPart(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<c r=\"B10\" s=\"2\" t=\"inlineStr\"><is><t>12</t></is></c>")))
        << xml.toStdString();
    // The dimension spans A1:F15: column F comes from the new F6, and row 15 is still the form's
    // last row.
    EXPECT_TRUE(xml.contains(QStringLiteral("<dimension ref=\"A1:F15\"/>"))) << xml.toStdString();
    // Parts of the sheet no edit touched, such as column D's definition and the page setup, are
    // written back with the same attributes.
    EXPECT_TRUE(xml.contains(QStringLiteral("<col min=\"4\" max=\"4\" width=\"9\" style=\"3\" customWidth=\"1\"/>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<pageSetup paperSize=\"9\" orientation=\"landscape\"/>")));
}

// Parts that no edit reached keep their bytes; saving twice gives the same file.
TEST_F(WorkbookTest, SavingKeepsUntouchedPartsAndIsDeterministic)
{
    const XlsxFixture fixture = form();
    // An unedited copy of the same fixture is written beside the opened one, so the parts can be
    // compared byte for byte after saving.
    const QString original = fixture.write(m_root.filePath(QStringLiteral("original.xlsx")));
    ExcelWorkbook& book = open(fixture);
    app.Cells(10, 1).Value(QStringLiteral("第一課"));
    book.Save();
    // Only sheet1.xml is edited. sharedStrings.xml also stays, because written values are stored
    // inline in the sheet.
    for (const char* part : { "xl/styles.xml", "xl/sharedStrings.xml", "xl/worksheets/sheet2.xml", "xl/workbook.xml" })
        EXPECT_EQ(savedPart(book.FullName(), QString::fromLatin1(part)), savedPart(original, QString::fromLatin1(part)))
            << part;
    // The first save's bytes are read in full and the file is closed before the second save
    // rewrites it.
    QFile first(book.FullName());
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QByteArray once = first.readAll();
    first.close();
    book.Save();
    QFile second(book.FullName());
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(second.readAll(), once);
}

TEST_F(WorkbookTest, ActiveSheetFollowsTheWorkbookView)
{
    XlsxFixture fixture = form();
    // activeTab is 0-based, so 1 makes the second sheet, 說明, the active one that Cells reads.
    fixture.activeTab = 1;
    open(fixture);
    EXPECT_EQ(app.ActiveSheet().Name(), QStringLiteral("說明"));
    EXPECT_EQ(app.Cells(1, 1).Value(), QStringLiteral("第二頁"));
}

// What cannot be read as a workbook fails with a message that names the file.
TEST_F(WorkbookTest, FilesThatAreNoWorkbookFailNamingTheFile)
{
    // A default XlsxFixture has no sheets, which must read as not a workbook rather than as
    // damaged.
    XlsxFixture noSheets;
    const XlsxFixture good = form();
    // Cutting a valid file's bytes in half gives the damaged-archive case.
    QByteArray damagedZip = good.bytes();
    damagedZip.truncate(damagedZip.size() / 2);
    QByteArray badXml = good.bytes();
    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* message;
    };
    // Each case pairs the bytes written under its name with the start of the expected message, and
    // every message must also end with the full path.
    const Case cases[] = {
        { "legacy.xlsx", QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(512, '\0'), "不支援舊版Excel格式(.xls)" },
        { "text.xlsx", "just text, not a workbook", "不是Excel活頁簿(.xlsx)" },
        { "damaged.xlsx", damagedZip, "活頁簿已損毀" },
        { "empty.xlsx", noSheets.bytes(), "不是Excel活頁簿(.xlsx)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = m_root.filePath(QString::fromLatin1(c.name));
        writeBytes(path, c.bytes);
        try {
            app.Workbooks().Open(path);
            ADD_FAILURE() << "opened";
        } catch (const ExcelError& error) {
            EXPECT_EQ(error.reason(), ExcelError::Reason::BadFormat);
            EXPECT_TRUE(error.message().startsWith(QString::fromUtf8(c.message))) << error.message().toStdString();
            EXPECT_TRUE(error.message().endsWith(path)) << error.message().toStdString();
        }
        // A failed open must leave no registration behind for the path.
        EXPECT_FALSE(OpenFileRegistry::isOpen(path));
    }
    try {
        // A missing file fails with reason FileNotFound instead of BadFormat, and its message
        // names the file.
        app.Workbooks().Open(m_root.filePath(QStringLiteral("missing.xlsx")));
        ADD_FAILURE() << "opened";
    } catch (const ExcelError& error) {
        EXPECT_EQ(error.reason(), ExcelError::Reason::FileNotFound);
        EXPECT_TRUE(error.message().contains(QStringLiteral("missing.xlsx")));
    }
    // Every open here failed, so no workbook is open, and ActiveSheet and Selection throw instead
    // of returning an object.
    EXPECT_EQ(app.Workbooks().Count(), 0);
    EXPECT_THROW(app.ActiveSheet(), ExcelError);
    EXPECT_THROW(app.Selection(), ExcelError);
}

TEST_F(WorkbookTest, DamagedSheetXmlFailsNamingTheFile)
{
    XlsxFixture fixture = form();
    // The second sheet, 說明, lists row 2 before row 1, and the error must name both the file and
    // that sheet.
    fixture.sheets[1].body = QStringLiteral("<sheetData><row r=\"2\"/><row r=\"1\"/></sheetData>");
    const QString path = fixture.write(m_root.filePath(QStringLiteral("rows.xlsx")));
    try {
        app.Workbooks().Open(path);
        ADD_FAILURE() << "opened";
    } catch (const ExcelError& error) {
        EXPECT_TRUE(error.message().contains(path)) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QStringLiteral("說明"))) << error.message().toStdString();
    }
}

// Saving under a new name moves the workbook's file and its lock there; a name another workbook holds, or a write
// that fails, leaves the workbook where it was. A workbook saved since its last change is handed over unwritten.
TEST_F(WorkbookTest, SaveAsMovesTheWorkbookAndVisibleLeavesASavedOneAlone)
{
    // Both workbooks stay open, so other.xlsx is held and cannot be a SaveAs target for book.
    ExcelWorkbook& book = open(form(), QStringLiteral("working.xlsx"));
    ExcelWorkbook& other = open(form(), QStringLiteral("other.xlsx"));
    const QString working = book.FullName();
    const QString target = QFileInfo(working).path() + QStringLiteral("/雙向細目表.xlsx");
    // Opening working.xlsx again returns the workbook already open, so this edit leaves book
    // unsaved.
    app.Workbooks().Open(working).ActiveSheet().Cells(10, 1).Value(QStringLiteral("第一課"));

    EXPECT_THROW(book.SaveAs(other.FullName()), ExcelError);
    {
        // This fault fails every write, so SaveAs must throw and leave both the workbook's name
        // and the disk as they were.
        const FileWriting::ScopedWriteFault full(
            [](const QString&) { return QStringLiteral("No space left on device"); });
        EXPECT_THROW(book.SaveAs(target), ExcelError);
    }
    EXPECT_EQ(book.FullName(), working);
    EXPECT_FALSE(QFileInfo::exists(target));

    // A successful SaveAs renames the workbook, marks it saved and moves the registration from
    // working.xlsx to the new path.
    book.SaveAs(target);
    EXPECT_EQ(book.FullName(), target);
    EXPECT_TRUE(book.Saved());
    EXPECT_TRUE(OpenFileRegistry::isOpen(target));
    EXPECT_FALSE(OpenFileRegistry::isOpen(working));
    {
        // Now only writes to the target fail. Because book is saved, Visible must hand it over
        // without writing, since a write to the target would fail.
        const FileWriting::ScopedWriteFault full([&](const QString& path) {
            return path == target ? QStringLiteral("No space left on device") : QString();
        });
        app.Visible(true);
    }
    // There are two calls, one per open workbook, and book comes first because it was opened
    // first.
    ASSERT_EQ(launcher->calls.size(), 2);
    EXPECT_EQ(launcher->calls[0].target, target);
    // A separate ExcelApplication reads the target, which shows that SaveAs wrote the edit before
    // the hand-over.
    ExcelApplication reader;
    EXPECT_EQ(reader.Workbooks().Open(target).ActiveSheet().Cells(10, 1).Value(), QStringLiteral("第一課"));
}

// Open workbooks hold their files as Excel's lock did; showing Excel saves each and hands it over.
TEST_F(WorkbookTest, OpenFilesAreRegisteredAndVisibleHandsThemOver)
{
    ExcelWorkbook& first = open(form(), QStringLiteral("a.xlsx"));
    ExcelWorkbook& second = open(form(), QStringLiteral("b.xlsx"));
    const QString a = first.FullName();
    const QString b = second.FullName();
    EXPECT_TRUE(OpenFileRegistry::isOpen(a));
    // Opening an open path returns the same object and makes it the active workbook again, even
    // though b.xlsx was opened last.
    EXPECT_EQ(&app.Workbooks().Open(a), &first); // opening again gives the open workbook
    EXPECT_EQ(&app.ActiveWorkbook(), &first);

    // This edit goes to a.xlsx. Visible saves each workbook and hands them over in opening order,
    // so afterwards a.xlsx has content on disk and is saved.
    app.Cells(10, 1).Value(QStringLiteral("第一課"));
    app.Visible(true);
    ASSERT_EQ(launcher->calls.size(), 2);
    EXPECT_EQ(launcher->calls[0].target, a);
    EXPECT_EQ(launcher->calls[1].target, b);
    EXPECT_TRUE(readAll(a).size() > 0);
    EXPECT_TRUE(first.Saved());

    // Closing one workbook releases only its path; Quit releases the rest and empties the
    // collection.
    second.Close();
    EXPECT_FALSE(OpenFileRegistry::isOpen(b));
    EXPECT_TRUE(OpenFileRegistry::isOpen(a));
    app.Quit();
    EXPECT_FALSE(OpenFileRegistry::isOpen(a));
    EXPECT_EQ(app.Workbooks().Count(), 0);
}

TEST_F(WorkbookTest, ClosingUnsavedLeavesTheFileAsItWas)
{
    ExcelWorkbook& book = open(form());
    const QString path = book.FullName();
    // The sheet part is read before the edit and compared after Close(false), which discards the
    // change without writing.
    const QByteArray before = savedPart(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    app.Cells(10, 1).Value(QStringLiteral("第一課"));
    book.Close(false);
    EXPECT_EQ(savedPart(path, QStringLiteral("xl/worksheets/sheet1.xml")), before);
}

// A workbook that links to another workbook and to an outside picture: the links go when it is read, with their
// parts and references; a formula reading the other workbook keeps the value it shows, the workbook's own formulas
// and names stay; the file is named once.
TEST_F(WorkbookTest, LinksToOutsideFilesGoWhenTheWorkbookIsRead)
{
    const QString rel = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
    XlsxFixture fixture;
    // The sheet holds a formula reading another workbook, cached as 42, a formula of its own, and
    // a drawing. The names mix a reference to the other workbook with one to this sheet.
    fixture.sheets = { { QStringLiteral("表"),
        QStringLiteral("<sheetData><row r=\"1\"><c r=\"A1\"><f>[1]Sheet1!A1</f><v>42</v></c><c r=\"B1\"><f>1+1</f>"
                       "<v>2</v></c></row></sheetData><drawing r:id=\"rId1\"/>") } };
    fixture.definedNames = QStringLiteral(
        "<definedName name=\"Other\">[1]Sheet1!$A$1</definedName><definedName name=\"Mine\">表!$A$1</definedName>");
    // The package is built in steps. The workbook gains an externalLink relationship and an
    // externalReferences element using its id, the link part points at another file through an
    // outside relationship, and the sheet's drawing holds a picture whose image is an outside
    // link.
    auto package = OpcPackage::fromBytes(fixture.bytes(), QStringLiteral("fixture"));
    ASSERT_TRUE(package);
    const QString workbook = QStringLiteral("xl/workbook.xml");
    OpcRelationships workbookRels = package->relationships(workbook);
    const QString linkId = workbookRels.add(rel + QStringLiteral("externalLink"), QStringLiteral("externalLinks/externalLink1.xml"));
    package->setRelationships(workbook, workbookRels);
    package->setPart(workbook,
        QString::fromUtf8(package->part(workbook))
            .replace(QStringLiteral("</sheets>"),
                QStringLiteral("</sheets><externalReferences><externalReference r:id=\"%1\"/></externalReferences>").arg(linkId))
            .toUtf8());
    package->setPart(QStringLiteral("xl/externalLinks/externalLink1.xml"),
        "<externalLink xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\""
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><externalBook r:id=\"rId1\"><sheetNames>"
        "<sheetName val=\"Sheet1\"/></sheetNames></externalBook></externalLink>",
        QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.externalLink+xml"));
    OpcRelationships linkRels;
    linkRels.add(rel + QStringLiteral("externalLinkPath"), QStringLiteral("file:///C:/other.xlsx"), true);
    package->setRelationships(QStringLiteral("xl/externalLinks/externalLink1.xml"), linkRels);
    OpcRelationships sheetRels;
    sheetRels.add(rel + QStringLiteral("drawing"), QStringLiteral("../drawings/drawing1.xml"));
    package->setRelationships(QStringLiteral("xl/worksheets/sheet1.xml"), sheetRels);
    package->setPart(QStringLiteral("xl/drawings/drawing1.xml"),
        "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" xmlns:a=\""
        "http://schemas.openxmlformats.org/drawingml/2006/main\" xmlns:r=\"http://schemas.openxmlformats.org/"
        "officeDocument/2006/relationships\"><xdr:twoCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff>"
        "<xdr:row>0</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff>"
        "<xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to><xdr:pic><xdr:blipFill><a:blip r:link=\"rId1\"/>"
        "</xdr:blipFill></xdr:pic><xdr:clientData/></xdr:twoCellAnchor></xdr:wsDr>",
        QStringLiteral("application/vnd.openxmlformats-officedocument.drawing+xml"));
    OpcRelationships drawingRels;
    drawingRels.add(rel + QStringLiteral("image"), QStringLiteral("http://example.com/logo.png"), true);
    package->setRelationships(QStringLiteral("xl/drawings/drawing1.xml"), drawingRels);
    const QString path = m_root.filePath(QStringLiteral("linked.xlsx"));
    ASSERT_TRUE(package->save(path));

    // On reading, A1 shows the cached 42, and linksRemoved lists the path once although the
    // workbook has two kinds of outside link.
    ExcelWorkbook& book = app.Workbooks().Open(path);
    EXPECT_EQ(app.Cells(1, 1).Value(), QStringLiteral("42"));
    EXPECT_EQ(app.linksRemoved(), QStringList { path });
    const QString saved = m_root.filePath(QStringLiteral("saved.xlsx"));
    book.SaveAs(saved);

    auto written = OpcPackage::open(saved);
    ASSERT_TRUE(written);
    // The empty name is appended so relationships(QString()) is checked as well; no relationship
    // of any listed source may be external.
    const QStringList sources = written->partNames() << QString();
    for (const QString& part : sources) {
        const auto relationships = written->relationships(part);
        for (const OpcRelationship& r : relationships.items())
            EXPECT_FALSE(r.external) << part.toStdString() << " " << r.target.toStdString();
    }
    EXPECT_FALSE(written->hasPart(QStringLiteral("xl/externalLinks/externalLink1.xml")));
    const QString workbookXml = QString::fromUtf8(written->part(workbook));
    // The externalReferences element and every [1] reference are gone from workbook.xml and the
    // sheet, while the name Mine, the value 42 and the formula 1+1 stay.
    EXPECT_FALSE(workbookXml.contains(QStringLiteral("externalReference"))) << workbookXml.toStdString();
    EXPECT_FALSE(workbookXml.contains(QStringLiteral("[1]"))) << workbookXml.toStdString();
    EXPECT_TRUE(workbookXml.contains(QStringLiteral("name=\"Mine\""))) << workbookXml.toStdString();
    const QString sheetXml = QString::fromUtf8(written->part(QStringLiteral("xl/worksheets/sheet1.xml")));
    EXPECT_FALSE(sheetXml.contains(QStringLiteral("[1]"))) << sheetXml.toStdString();
    EXPECT_TRUE(sheetXml.contains(QStringLiteral("<v>42</v>"))) << sheetXml.toStdString();
    EXPECT_TRUE(sheetXml.contains(QStringLiteral("<f>1+1</f>"))) << sheetXml.toStdString();
    // The drawing part stays but loses the anchor of the linked picture.
    EXPECT_FALSE(written->part(QStringLiteral("xl/drawings/drawing1.xml")).contains("twoCellAnchor"));
}

// An outside relationship of the hyperlink type serves only a hyperlink a reader clicks: a drawing's picture linked
// through one goes with its anchor and the file is named; the sheet's hyperlink and a picture's click keep theirs.
TEST_F(WorkbookTest, AnOutsideRelationshipServesOnlyWhatAReaderClicks)
{
    const QString rel = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
    // The same outside target serves the sheet's hyperlink and, in the drawing, both a picture
    // linked through r:link and a picture's click.
    const QString probe = QStringLiteral("file:///tmp/quellon-probe/probe.png");
    XlsxFixture fixture;
    fixture.sheets = { { QStringLiteral("表"),
        QStringLiteral("<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>probe</t></is></c></row></sheetData>"
                       "<hyperlinks><hyperlink ref=\"A1\" r:id=\"rId2\"/></hyperlinks><drawing r:id=\"rId1\"/>") } };
    auto package = OpcPackage::fromBytes(fixture.bytes(), QStringLiteral("fixture"));
    ASSERT_TRUE(package);
    const QString sheet = QStringLiteral("xl/worksheets/sheet1.xml");
    const QString drawing = QStringLiteral("xl/drawings/drawing1.xml");
    // Relationship ids follow the order of add: the drawing gets rId1 and the hyperlink rId2, the
    // id the sheet's hyperlink element uses.
    OpcRelationships sheetRels;
    sheetRels.add(rel + QStringLiteral("drawing"), QStringLiteral("../drawings/drawing1.xml"));
    sheetRels.add(rel + QStringLiteral("hyperlink"), probe, true);
    package->setRelationships(sheet, sheetRels);
    // The anchor template takes a picture id, optional content for cNvPr, and the blip's
    // attribute. The first anchor links its image through rId1, the hyperlink; the second embeds
    // image1.png through rId2 and clicks through rId1.
    const QString anchor = QStringLiteral(
        "<xdr:twoCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>0</xdr:row>"
        "<xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</"
        "xdr:row>"
        "<xdr:rowOff>0</xdr:rowOff></xdr:to><xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"%1\" name=\"p\">%2</xdr:cNvPr>"
        "<xdr:cNvPicPr/></xdr:nvPicPr><xdr:blipFill><a:blip %3/></xdr:blipFill></xdr:pic><xdr:clientData/>"
        "</xdr:twoCellAnchor>");
    package->setPart(drawing,
        (QStringLiteral("<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
                        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" xmlns:r=\"http://schemas."
                        "openxmlformats.org/officeDocument/2006/relationships\">")
            + anchor.arg(QStringLiteral("2"), QString(), QStringLiteral("r:link=\"rId1\""))
            + anchor.arg(QStringLiteral("3"), QStringLiteral("<a:hlinkClick r:id=\"rId1\"/>"),
                QStringLiteral("r:embed=\"rId2\""))
            + QStringLiteral("</xdr:wsDr>"))
            .toUtf8(),
        QStringLiteral("application/vnd.openxmlformats-officedocument.drawing+xml"));
    package->setPart(QStringLiteral("xl/media/image1.png"), QByteArray("\x89PNG\r\n", 6));
    package->setDefaultContentType(QStringLiteral("png"), QStringLiteral("image/png"));
    // In the drawing, rId1 is the outside hyperlink and rId2 the image inside the package.
    OpcRelationships drawingRels;
    drawingRels.add(rel + QStringLiteral("hyperlink"), probe, true);
    drawingRels.add(rel + QStringLiteral("image"), QStringLiteral("../media/image1.png"));
    package->setRelationships(drawing, drawingRels);
    const QString path = m_root.filePath(QStringLiteral("hyperlinked.xlsx"));
    ASSERT_TRUE(package->save(path));

    ExcelWorkbook& book = app.Workbooks().Open(path);
    EXPECT_EQ(app.linksRemoved(), QStringList { path });
    const QString saved = m_root.filePath(QStringLiteral("saved.xlsx"));
    book.SaveAs(saved);
    auto written = OpcPackage::open(saved);
    ASSERT_TRUE(written);
    // Only the picture linked through the hyperlink relationship goes. One anchor is left, with no
    // r:link, and both the kept picture's click and the sheet's hyperlink keep their ids and their
    // outside target.
    const QByteArray drawingXml = written->part(drawing);
    EXPECT_FALSE(drawingXml.contains("r:link")) << drawingXml.toStdString();
    EXPECT_EQ(drawingXml.count("<xdr:twoCellAnchor>"), 1) << drawingXml.toStdString();
    EXPECT_TRUE(drawingXml.contains("<a:hlinkClick r:id=\"rId1\"/>")) << drawingXml.toStdString();
    EXPECT_TRUE(written->part(sheet).contains("<hyperlink ref=\"A1\" r:id=\"rId2\"/>"));
    for (const QString& part : { sheet, drawing }) {
        const OpcRelationships rels = written->relationships(part);
        const OpcRelationship* link = rels.find(part == sheet ? QStringLiteral("rId2") : QStringLiteral("rId1"));
        ASSERT_TRUE(link);
        EXPECT_EQ(link->target, probe);
    }
}

// A relationship to a part the workbook lacks goes, with the reference to it; a sheet whose part is missing
// still makes the workbook damaged.
TEST_F(WorkbookTest, RelationshipsToMissingPartsGoWhenTheWorkbookIsRead)
{
    const QString rel = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
    XlsxFixture fixture = form();
    // The first sheet refers to a drawing whose relationship points at a part the package does not
    // have.
    fixture.sheets[0].body += QStringLiteral("<drawing r:id=\"rId1\"/>");
    auto package = OpcPackage::fromBytes(fixture.bytes(), QStringLiteral("fixture"));
    ASSERT_TRUE(package);
    OpcRelationships sheetRels;
    sheetRels.add(rel + QStringLiteral("drawing"), QStringLiteral("../drawings/absent.xml"));
    package->setRelationships(QStringLiteral("xl/worksheets/sheet1.xml"), sheetRels);
    const QString path = m_root.filePath(QStringLiteral("dangling.xlsx"));
    ASSERT_TRUE(package->save(path));
    ExcelWorkbook& book = app.Workbooks().Open(path);
    // A dangling relationship is not an outside link, so linksRemoved stays empty, but the saved
    // sheet loses both the relationship and its drawing element.
    EXPECT_TRUE(app.linksRemoved().isEmpty());
    const QString saved = m_root.filePath(QStringLiteral("saved.xlsx"));
    book.SaveAs(saved);
    auto written = OpcPackage::open(saved);
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->relationships(QStringLiteral("xl/worksheets/sheet1.xml")).isEmpty());
    EXPECT_FALSE(written->part(QStringLiteral("xl/worksheets/sheet1.xml")).contains("<drawing"));

    // Removing sheet1.xml while the workbook still lists that sheet makes the open throw instead
    // of dropping the sheet.
    auto broken = OpcPackage::fromBytes(form().bytes(), QStringLiteral("fixture"));
    ASSERT_TRUE(broken);
    broken->removePart(QStringLiteral("xl/worksheets/sheet1.xml"));
    const QString brokenPath = m_root.filePath(QStringLiteral("broken.xlsx"));
    ASSERT_TRUE(broken->save(brokenPath));
    EXPECT_THROW(app.Workbooks().Open(brokenPath), ExcelError);
}

// XML nested far past any workbook: in a sheet it makes the workbook damaged; in a part that nothing refers to it is
// never read, nor is the outside link beside it; in a part that only a relationship nobody uses reaches, its outside
// link goes and the part is not walked.
TEST_F(WorkbookTest, NestingBombsAreRefusedOrLeftUnread)
{
    const QString rel = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
    // 50000 nested elements, far deeper than any workbook part.
    const QByteArray deep = QByteArray("<a>").repeated(50000) + QByteArray("</a>").repeated(50000);
    // Builds a package whose deep part carries an outside relationship. When reached is true,
    // workbook.xml gains an image relationship to that part, so the part can be reached only
    // through that relationship.
    const auto withBomb = [&](bool reached) {
        auto package = OpcPackage::fromBytes(form().bytes(), QStringLiteral("fixture"));
        package->setPart(QStringLiteral("xl/media/deep.bin"), deep, QStringLiteral("application/octet-stream"));
        OpcRelationships outside;
        outside.add(rel + QStringLiteral("image"), QStringLiteral("file:///etc/passwd"), true);
        package->setRelationships(QStringLiteral("xl/media/deep.bin"), outside);
        if (reached) {
            OpcRelationships rels = package->relationships(QStringLiteral("xl/workbook.xml"));
            rels.add(rel + QStringLiteral("image"), QStringLiteral("media/deep.bin"));
            package->setRelationships(QStringLiteral("xl/workbook.xml"), rels);
        }
        return package->toBytes();
    };
    XlsxFixture deepSheet = form();
    // The deep XML is appended to the second sheet's body, so reading that sheet must fail.
    deepSheet.sheets[1].body += QString::fromLatin1(deep);
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool opens;
        bool linksRemoved;
    };
    // Each case says whether the workbook opens and whether its outside link is reported removed;
    // the second flag also says whether deep.bin survives the save.
    const Case cases[] = {
        { "sheet.xlsx", deepSheet.bytes(), false, false },
        { "unreferenced.xlsx", withBomb(false), true, false },
        { "reached.xlsx", withBomb(true), true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = m_root.filePath(QString::fromLatin1(c.name));
        writeBytes(path, c.bytes);
        try {
            ExcelWorkbook& book = app.Workbooks().Open(path);
            // Reaching this point means the open succeeded, which only the two cases with a deep
            // part outside the sheets expect.
            EXPECT_TRUE(c.opens) << "opened";
            EXPECT_EQ(app.Cells(1, 1).Value(), QStringLiteral("雙向細目表"));
            EXPECT_EQ(app.linksRemoved().contains(path), c.linksRemoved);
            const QString saved = m_root.filePath(QStringLiteral("saved-") + QString::fromLatin1(c.name));
            book.SaveAs(saved);
            book.Close();
            auto written = OpcPackage::open(saved);
            ASSERT_TRUE(written);
            // The unreferenced part is dropped on save and the reached one is kept; in both cases
            // its outside relationship is gone.
            EXPECT_EQ(written->hasPart(QStringLiteral("xl/media/deep.bin")), c.linksRemoved);
            EXPECT_TRUE(written->relationships(QStringLiteral("xl/media/deep.bin")).isEmpty());
        } catch (const ExcelError& error) {
            EXPECT_FALSE(c.opens) << error.message().toStdString();
            // The failure message is the damaged-workbook text followed by the path.
            EXPECT_EQ(error.message(), QStringLiteral("活頁簿已損毀，無法讀取:") + path);
        }
    }
}

// A workbook whose SpreadsheetML, relationships and content types stand under prefixes of their own is read by its
// namespaces: its strings, shared and inline, and its numbers; written, grown and saved, its parts spell
// SpreadsheetML as the default namespace, and rows copied keep their x14ac properties declared.
TEST_F(WorkbookTest, AWorkbookWhosePrefixesAreItsOwnIsReadAndWritten)
{
    const QString path = m_root.filePath(QStringLiteral("prefixed.xlsx"));
    // The corpus file spells SpreadsheetML, relationships and content types with prefixes of its
    // own.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_DATA_DIR "/docx-corpus/ns-spreadsheet-prefixed.xlsx"), path));
    ExcelWorkbook& book = app.Workbooks().Open(path);
    EXPECT_EQ(app.ActiveSheet().Name(), QStringLiteral("表"));
    EXPECT_EQ(app.Cells(1, 1).Value(), QStringLiteral("共用字串"));
    EXPECT_EQ(app.Cells(1, 2).Value(), QStringLiteral("行內字串"));
    EXPECT_EQ(app.Cells(2, 1).Value(), QStringLiteral("12"));
    app.Cells(2, 2).Value(QStringLiteral("寫入"));
    // Row 1 is copied and inserted at row 3, so after reopening A3 reads A1's shared string.
    app.Rows(QStringLiteral("1:1")).Select();
    app.Selection().Copy();
    app.Rows(QStringLiteral("3:3")).Select();
    app.Selection().Insert(xlShiftDown);
    app.CutCopyMode(false);
    book.Save();
    book.Close();

    ExcelWorkbook& again = app.Workbooks().Open(path);
    EXPECT_EQ(app.Cells(2, 2).Value(), QStringLiteral("寫入"));
    EXPECT_EQ(app.Cells(3, 1).Value(), QStringLiteral("共用字串"));
    again.Close();
    const QString sheet = QString::fromUtf8(savedPart(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    EXPECT_TRUE(sheet.contains(
        QStringLiteral("<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"")))
        << sheet.toStdString();
    // The copied row carries x14ac:dyDescent like the source rows, and the sheet lists x14ac under
    // mc:Ignorable, so readers that do not know the prefix may skip it.
    EXPECT_EQ(sheet.count(QStringLiteral("x14ac:dyDescent=\"0.25\"")), 3) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("mc:Ignorable=\"x14ac\""))) << sheet.toStdString();
}

// A sheet written declares every prefix its rows use, whatever declared them where they came from.
TEST_F(WorkbookTest, AWrittenSheetDeclaresThePrefixesItUses)
{
    QString error;
    // The input uses the x14ac prefix without declaring it; bytes() must add the declaration and
    // mark the prefix ignorable.
    const auto sheet = SheetXml::parse(
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData><row r=\"1\" "
        "x14ac:dyDescent=\"0.25\"><c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>",
        &error);
    ASSERT_TRUE(sheet) << error.toStdString();
    const QByteArray bytes = sheet->bytes();
    EXPECT_TRUE(bytes.contains("xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\""))
        << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("mc:Ignorable=\"x14ac\"")) << bytes.toStdString();
    // normalized returning non-empty bytes shows that the written sheet parses again as XML.
    EXPECT_FALSE(OpcXml::normalized(bytes, &error).isEmpty()) << error.toStdString();
}

// A workbook protected by a password is said to be one, not a legacy .xls: the same compound file holds it.
TEST_F(WorkbookTest, AnEncryptedWorkbookIsRefusedAsProtected)
{
    const QString path = m_root.filePath(QStringLiteral("protected.xlsx"));
    // The encrypted file under a .xlsx name must be told apart from an old-format file: it gets
    // the same reason, BadFormat, but the password message.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_DATA_DIR "/docx-corpus/encrypted.docx"), path));
    try {
        app.Workbooks().Open(path);
        ADD_FAILURE() << "opened";
    } catch (const ExcelError& error) {
        EXPECT_EQ(error.reason(), ExcelError::Reason::BadFormat);
        EXPECT_EQ(error.message(), QStringLiteral("檔案設有密碼保護，請取消密碼後另存為.xlsx:") + path);
    }
    // The refused file stays unregistered, as in the other failed opens.
    EXPECT_FALSE(OpenFileRegistry::isOpen(path));
}
