#pragma once

#include <QString>

class OpcPackage;

/// What reading a workbook drops so that no workbook made from it makes Excel fetch a file from outside
/// when it opens: links to other workbooks (their parts, the workbook's references to them; a formula that
/// reads one keeps the value it shows), linked pictures and other outside relationships; and relationships
/// to parts the package lacks, with their references.
namespace XlsxLinks {

/// Cleans `package`, whose workbook is `workbookPart`. A sheet whose relationship went keeps its element,
/// so the workbook is refused as damaged as before. True when links to outside files went.
bool cleanPackage(OpcPackage& package, const QString& workbookPart);

} // namespace XlsxLinks
