/*
 * Opens an .xlsx package into a workbook, keeps it in memory while it is edited, and writes it
 * back. open tells the file's kind from its leading bytes and loads the package. It then drops
 * links to outside files and parses the workbook part. Through that part's relationships it reads
 * styles, shared strings and each worksheet listed under sheets, throwing ExcelError on the first
 * problem. Save writes back only the changed sheets and workbook part, then the whole package. The
 * path is acquired in OpenFileRegistry at the end of a successful open, released by the
 * destructor, and moved by SaveAs.
 */
#include "platform/excel/ExcelWorkbook.h"

#include "platform/excel/ExcelApplication.h"
#include "platform/excel/ExcelError.h"
#include "platform/excel/ExcelWorksheet.h"
#include "platform/excel/FormulaReferences.h"
#include "platform/excel/SheetXml.h"
#include "platform/excel/XlsxLinks.h"
#include "platform/excel/XlsxText.h"
#include "platform/opc/CompoundFile.h"
#include "platform/opc/OpcPackage.h"
#include "platform/opc/OpcXml.h"
#include "platform/opc/XmlNamespaces.h"
#include "platform/opc/OpenFileRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include <cstring>

namespace {

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

[[noreturn]] void fail(ExcelError::Reason reason, const QString& message) { throw ExcelError(reason, message); }

QString notAWorkbook(const QString& path) { return QStringLiteral("不是Excel活頁簿(.xlsx):") + path; }
QString damaged(const QString& path) { return QStringLiteral("活頁簿已損毀，無法讀取:") + path; }

/// The relationship type's last segment ("worksheet", "sharedStrings"), whichever of the two namespaces
/// (transitional or strict) the package uses.
QString relKind(const QString& type) { return type.mid(type.lastIndexOf(QLatin1Char('/')) + 1); }

bool parseXml(pugi::xml_document& doc, const QByteArray& bytes)
{
    // parse_ws_pcdata_single keeps text made only of whitespace when it is an element's sole
    // content, so a shared string of spaces reads as spaces rather than empty.
    return OpcXml::load(doc, bytes, pugi::parse_default | pugi::parse_ws_pcdata_single);
}

/// The text of every item of the shared-string table, rich-text runs joined, phonetic guides left out.
QStringList readSharedStrings(const QByteArray& bytes, bool* ok)
{
    QStringList strings;
    pugi::xml_document doc;
    *ok = bytes.isEmpty() || parseXml(doc, bytes);
    for (pugi::xml_node si : doc.document_element().children("si")) {
        // The plain t text comes first, then each r run's t in document order; phonetic guides sit
        // in other children and are not read.
        QString item = text(si.child("t").text().get());
        for (pugi::xml_node run : si.children("r"))
            item += text(run.child("t").text().get());
        strings << XlsxText::unescape(item);
    }
    return strings;
}

} // namespace

ExcelWorkbook::ExcelWorkbook(ExcelApplication& application, const QString& path)
    : m_application(&application)
    , m_path(path)
    , m_workbookXml(std::make_unique<pugi::xml_document>())
{
}

ExcelWorkbook::~ExcelWorkbook() { OpenFileRegistry::release(m_path); }

std::unique_ptr<ExcelWorkbook> ExcelWorkbook::open(ExcelApplication& application, const QString& path)
{
    QFile file(path);
    // A missing file and one that cannot be read both report FileNotFound, the second with Qt's
    // error text.
    if (!file.exists())
        fail(ExcelError::Reason::FileNotFound, QStringLiteral("找不到檔案:") + path);
    if (!file.open(QIODevice::ReadOnly))
        fail(ExcelError::Reason::FileNotFound,
            QStringLiteral("無法開啟檔案:") + path + QStringLiteral(" (") + file.errorString() + QLatin1Char(')'));
    const QByteArray bytes = file.readAll();
    // The encrypted package is tested first so it gets the password message rather than a generic
    // one.
    if (CompoundFile::isEncryptedPackage(bytes))
        fail(ExcelError::Reason::BadFormat, QStringLiteral("檔案設有密碼保護，請取消密碼後另存為.xlsx:") + path);
    if (bytes.startsWith(QByteArray::fromHex("D0CF11E0")))
        fail(ExcelError::Reason::BadFormat, QStringLiteral("不支援舊版Excel格式(.xls)，請另存為.xlsx:") + path);
    // Anything that does not start as a zip archive is not a workbook.
    if (!bytes.startsWith("PK"))
        fail(ExcelError::Reason::BadFormat, notAWorkbook(path));

    QString error;
    std::unique_ptr<OpcPackage> package = OpcPackage::fromBytes(bytes, path, &error);
    if (!package)
        fail(ExcelError::Reason::BadFormat, damaged(path));

    std::unique_ptr<ExcelWorkbook> book(new ExcelWorkbook(application, path));
    book->m_workbookPart = package->mainPartName();
    if (book->m_workbookPart.isEmpty() || !package->hasPart(book->m_workbookPart))
        fail(ExcelError::Reason::BadFormat, notAWorkbook(path));
    // Runs before the workbook part is read, so any change it makes there is in what gets parsed.
    // Its result lets Workbooks.Open note the file.
    book->m_outsideLinksRemoved = XlsxLinks::cleanPackage(*package, book->m_workbookPart);
    if (!parseXml(*book->m_workbookXml, package->part(book->m_workbookPart)))
        fail(ExcelError::Reason::BadFormat, damaged(path));
    const pugi::xml_node workbook = book->m_workbookXml->document_element();
    // A sound package of another kind fails here, since its root element is not workbook.
    if (std::strcmp(workbook.name(), "workbook") != 0)
        fail(ExcelError::Reason::BadFormat, notAWorkbook(path));

    const OpcRelationships rels = package->relationships(book->m_workbookPart);
    for (const OpcRelationship& rel : rels.items()) {
        // Styles and shared strings are found by relationship type; external targets are skipped.
        // Without a styles part, the default CellFormats stays (11 pt, no wrapping). Unreadable
        // shared strings fail the open.
        if (relKind(rel.type) == QLatin1String("styles") && !rel.external)
            book->m_cellFormats
                = CellFormats::parse(package->part(OpcPackage::resolveTarget(book->m_workbookPart, rel.target)));
        if (relKind(rel.type) != QLatin1String("sharedStrings") || rel.external)
            continue;
        bool ok = false;
        book->m_sharedStrings
            = readSharedStrings(package->part(OpcPackage::resolveTarget(book->m_workbookPart, rel.target)), &ok);
        if (!ok)
            fail(ExcelError::Reason::BadFormat, damaged(path));
    }

    for (pugi::xml_node sheet : workbook.child("sheets").children("sheet")) {
        // A sheet whose r:id names no relationship means the package is damaged.
        const OpcRelationship* rel = rels.find(text(sheet.attribute("r:id").value()));
        if (!rel)
            fail(ExcelError::Reason::BadFormat, damaged(path));
        Sheet entry;
        entry.name = text(sheet.attribute("name").value());
        // Only worksheets get an ExcelWorksheet. Other sheet kinds keep their name with a null
        // worksheet, so tab positions still match activeTab.
        if (relKind(rel->type) == QLatin1String("worksheet")) {
            const QString part = OpcPackage::resolveTarget(book->m_workbookPart, rel->target);
            const QByteArray sheetBytes = package->part(part);
            // An empty sheet part fails the same way a sheet that does not parse does, with the
            // sheet's name in the message.
            std::unique_ptr<SheetXml> xml = sheetBytes.isEmpty() ? nullptr : SheetXml::parse(sheetBytes, &error);
            if (!xml)
                fail(ExcelError::Reason::BadFormat,
                    damaged(path) + QStringLiteral(" (") + entry.name + QLatin1Char(')'));
            entry.worksheet = std::make_unique<ExcelWorksheet>(*book, entry.name, part, std::move(xml));
        }
        book->m_sheets.push_back(std::move(entry));
    }
    if (book->m_sheets.empty())
        fail(ExcelError::Reason::BadFormat, notAWorkbook(path));
    // A missing or out-of-range activeTab falls back to the first sheet.
    book->m_activeTab = workbook.child("bookViews").child("workbookView").attribute("activeTab").as_int(0);
    if (book->m_activeTab < 0 || book->m_activeTab >= int(book->m_sheets.size()))
        book->m_activeTab = 0;
    // The package is kept, and the path registered as open, only once every check has passed.
    book->m_package = std::move(package);
    OpenFileRegistry::acquire(path);
    return book;
}

QString ExcelWorkbook::Name() const { return QFileInfo(m_path).fileName(); }

void ExcelWorkbook::Save()
{
    // Only sheets whose XML reports a change are serialized again; the workbook part is rewritten
    // only after shiftDefinedNames changed it.
    for (const Sheet& sheet : m_sheets)
        if (sheet.worksheet && sheet.worksheet->xml().changed())
            m_package->setPart(sheet.worksheet->partName(), sheet.worksheet->xml().bytes());
    if (m_workbookXmlChanged) {
        XmlNamespaces::declareUsed(m_workbookXml->document_element());
        m_package->setPart(m_workbookPart, OpcXml::partBytes(*m_workbookXml));
    }
    QString error;
    if (!m_package->save(m_path, &error))
        fail(ExcelError::Reason::WriteFailed, error);
    // Cleared only after the package is written; a failed save throws first and leaves the flag
    // set.
    m_changed = false;
}

void ExcelWorkbook::SaveAs(const QString& path)
{
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Both paths are cleaned and absolute, so another spelling of the current file is a plain
    // Save.
    if (target == m_path) {
        Save();
        return;
    }
    // Refuses to overwrite a file the registry holds as open, such as another open workbook.
    if (OpenFileRegistry::isOpen(target))
        fail(ExcelError::Reason::WriteFailed, QStringLiteral("檔案使用中，無法覆寫:") + target);
    const QString previous = m_path;
    // Save writes to m_path, so the path is switched first and restored if Save throws. The
    // registry is moved only after the write succeeds.
    m_path = target;
    try {
        Save();
    } catch (const ExcelError&) {
        m_path = previous;
        throw;
    }
    OpenFileRegistry::release(previous);
    OpenFileRegistry::acquire(m_path);
}

void ExcelWorkbook::Close(bool saveChanges)
{
    // A failed save throws here and leaves the workbook open. remove destroys this object, so
    // nothing may touch members after it.
    if (saveChanges)
        Save();
    m_application->Workbooks().remove(*this);
}

ExcelWorksheet& ExcelWorkbook::ActiveSheet()
{
    // open keeps m_activeTab in range; a tab that is not a worksheet throws NoSuchItem.
    const Sheet& sheet = m_sheets[size_t(m_activeTab)];
    if (!sheet.worksheet)
        fail(ExcelError::Reason::NoSuchItem, QStringLiteral("作用中的工作表不是工作表:") + sheet.name);
    return *sheet.worksheet;
}

bool ExcelWorkbook::hasFormulas() const
{
    const OpcRelationships rels = m_package->relationships(m_workbookPart);
    // A calcChain relationship counts as formulas even when no sheet reports one.
    for (const OpcRelationship& rel : rels.items())
        if (relKind(rel.type) == QLatin1String("calcChain"))
            return true;
    for (const Sheet& sheet : m_sheets)
        if (sheet.worksheet && sheet.worksheet->xml().hasFormulas())
            return true;
    return false;
}

void ExcelWorkbook::shiftDefinedNames(const ExcelWorksheet& sheet, const RowShift& edit)
{
    // Each defined name is rewritten for references to this sheet. It is written back, and the
    // part flagged for Save, only when its text actually changed.
    for (pugi::xml_node name : m_workbookXml->document_element().child("definedNames").children("definedName")) {
        const QString formula = text(name.text().get());
        const QString shifted = FormulaReferences::shiftSheetReferences(formula, sheet.Name(), edit);
        if (shifted != formula) {
            name.text().set(shifted.toUtf8().constData());
            m_workbookXmlChanged = true;
        }
    }
}
