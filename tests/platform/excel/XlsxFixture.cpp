/*
 * Builds a small .xlsx package in memory from the fixture's sheets, shared strings, defined names
 * and flags. bytes() adds one worksheet part per sheet, and a workbook relationship for each,
 * before the styles part and the optional shared-strings and calc-chain parts. It then writes the
 * workbook part, listing the sheets by the relationship ids gathered along the way, and attaches
 * those relationships to it. write() stores the same bytes in a file, and styles() gives every
 * package the same style sheet.
 */
#include "XlsxFixture.h"

#include "platform/opc/OpcPackage.h"

#include <QFile>

namespace {

// Default namespace of every SpreadsheetML part; kRel is bound to the r: prefix in the worksheet
// and workbook roots.
const char* const kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// Relationship types are this base plus a kind, e.g. "worksheet" or "styles".
const QString kRelBase = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
// Content types are this base plus a suffix such as "worksheet+xml" or "sheet.main+xml".
const QString kTypeBase = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.");

// Prepends the XML declaration and encodes as UTF-8, so the bytes match the encoding the
// declaration names.
QByteArray xml(const QString& body)
{
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n" + body).toUtf8();
}

} // namespace

// Fills 0 and 1 are the none and gray125 entries, so the yellow fill is fillId 2, used by cellXfs
// entry 3; bold and thin borders are font 1 and border 1, used by entry 1.
QString XlsxFixture::styles()
{
    return QStringLiteral(
        "<styleSheet xmlns=\"%1\">"
        "<fonts count=\"2\"><font><sz val=\"12\"/><name val=\"新細明體\"/></font>"
        "<font><b/><sz val=\"12\"/><name val=\"新細明體\"/></font></fonts>"
        "<fills count=\"3\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
        "patternType=\"gray125\"/></fill>"
        "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFFFF00\"/></patternFill></fill></fills>"
        "<borders count=\"2\"><border><left/><right/><top/><bottom/><diagonal/></border>"
        "<border><left style=\"thin\"/><right style=\"thin\"/><top style=\"thin\"/><bottom "
        "style=\"thin\"/><diagonal/></border></borders>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
        "<cellXfs count=\"5\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
        "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"1\" xfId=\"0\" applyFont=\"1\" applyBorder=\"1\"/>"
        "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyAlignment=\"1\"><alignment "
        "horizontal=\"center\"/></xf>"
        "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"2\" borderId=\"0\" xfId=\"0\" applyFill=\"1\"/>"
        "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyAlignment=\"1\"><alignment "
        "horizontal=\"center\" wrapText=\"1\"/></xf></cellXfs>"
        "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
        "</styleSheet>")
        .arg(QLatin1String(kMain));
}

QByteArray XlsxFixture::bytes() const
{
    OpcPackage package;
    QString sheetList;
    OpcRelationships rels;
    for (size_t i = 0; i < sheets.size(); ++i) {
        const QString part = QStringLiteral("worksheets/sheet%1.xml").arg(i + 1);
        const QString id = rels.add(kRelBase + QStringLiteral("worksheet"), part);
        sheetList
            += QStringLiteral("<sheet name=\"%1\" sheetId=\"%2\" r:id=\"%3\"/>").arg(sheets[i].name).arg(i + 1).arg(id);
        package.setPart(QStringLiteral("xl/") + part,
            xml(QStringLiteral("<worksheet xmlns=\"%1\" xmlns:r=\"%2\">%3</worksheet>")
                    .arg(QLatin1String(kMain), QLatin1String(kRel), sheets[i].body)),
            kTypeBase + QStringLiteral("worksheet+xml"));
    }
    // The styles part is added even when there are no sheets.
    rels.add(kRelBase + QStringLiteral("styles"), QStringLiteral("styles.xml"));
    package.setPart(QStringLiteral("xl/styles.xml"), xml(styles()), kTypeBase + QStringLiteral("styles+xml"));
    // Without shared strings no part or relationship is written. Each string is escaped for
    // markup, and both counts equal the list's size.
    if (!sharedStrings.isEmpty()) {
        QString items;
        for (const QString& s : sharedStrings)
            items += QStringLiteral("<si><t>%1</t></si>").arg(s.toHtmlEscaped());
        rels.add(kRelBase + QStringLiteral("sharedStrings"), QStringLiteral("sharedStrings.xml"));
        package.setPart(QStringLiteral("xl/sharedStrings.xml"),
            xml(QStringLiteral("<sst xmlns=\"%1\" count=\"%2\" uniqueCount=\"%2\">%3</sst>")
                    .arg(QLatin1String(kMain))
                    .arg(sharedStrings.size())
                    .arg(items)),
            kTypeBase + QStringLiteral("sharedStrings+xml"));
    }
    // The calc chain holds one fixed entry, cell A1 of the first sheet.
    if (calcChain) {
        rels.add(kRelBase + QStringLiteral("calcChain"), QStringLiteral("calcChain.xml"));
        package.setPart(QStringLiteral("xl/calcChain.xml"),
            xml(QStringLiteral("<calcChain xmlns=\"%1\"><c r=\"A1\" i=\"1\"/></calcChain>").arg(QLatin1String(kMain))),
            kTypeBase + QStringLiteral("calcChain+xml"));
    }
    // An empty definedNames leaves %5 empty, so the workbook has no <definedNames> element.
    const QString names
        = definedNames.isEmpty() ? QString() : QStringLiteral("<definedNames>%1</definedNames>").arg(definedNames);
    package.addMainPart(QStringLiteral("xl/workbook.xml"),
        xml(QStringLiteral(
            "<workbook xmlns=\"%1\" xmlns:r=\"%2\"><bookViews><workbookView activeTab=\"%3\"/></bookViews>"
            "<sheets>%4</sheets>%5</workbook>")
                .arg(QLatin1String(kMain), QLatin1String(kRel))
                .arg(activeTab)
                .arg(sheetList, names)),
        kTypeBase + QStringLiteral("sheet.main+xml"));
    package.setRelationships(QStringLiteral("xl/workbook.xml"), rels);
    // Sheets are built first, so sheetList and rels are complete before the workbook part and its
    // relationships are set.
    return package.toBytes();
}

// If the file cannot be opened nothing is written, and the path is still returned.
QString XlsxFixture::write(const QString& path) const
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes());
    return path;
}
