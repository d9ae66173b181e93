/*
 * Carries one document from template to final name. copyTemplate checks the template under the
 * template caps, takes a lock on the hidden working path and copies the template there. openInWord
 * or openInExcel then opens that file and stores two closures: one saves under the final name, the
 * other closes unsaved. putInPlace runs the save, clears the close closure, removes the working
 * file and drops the lock; otherwise the destructor closes unsaved. The calls must come in that
 * order: copy, open, place.
 */
#include "paper/WorkingCopy.h"

#include "paper/PaperPreamble.h"
#include "platform/excel/ExcelApplication.h"
#include "platform/excel/ExcelWorkbook.h"
#include "platform/opc/OpcPackage.h"
#include "platform/os/FileWriting.h"
#include "platform/os/HeldFiles.h"
#include "platform/word/WordApplication.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/DocxReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>

// Only the working path is derived here; no file is touched until copyTemplate.
WorkingCopy::WorkingCopy(const QString& finalPath)
    : m_finalPath(finalPath)
    , m_path(pathFor(finalPath))
{
}

WorkingCopy::~WorkingCopy()
{
    // m_close is empty when nothing was opened or after putInPlace, so a placed document stays
    // open while an unplaced one is closed unsaved.
    if (m_close) {
        try {
            // A destructor must not throw, so a failing close is swallowed and the working file is
            // still removed.
            m_close();
        } catch (const std::exception&) {
            // The document is gone from its application either way.
        }
    }
    removeWorkingFile();
}

QString WorkingCopy::pathFor(const QString& finalPath)
{
    const QFileInfo target(finalPath);
    // "/out/paper.docx" gives "/out/.paper.docx.part"; a bare "paper.docx" gives
    // "./.paper.docx.part", since QFileInfo::path() is "." then.
    return target.path() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".part");
}

bool WorkingCopy::isWorkingName(const QString& fileName)
{
    // The match is case-sensitive: ".a.docx.part" matches, while "a.docx.part" and ".a.DOCX.part"
    // do not.
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.(docx|xlsx)\\.part$"));
    return pattern.match(fileName).hasMatch();
}

QStringList WorkingCopy::removeLeftovers(const QString& folder)
{
    // The predicate also takes FileWriting's temporary names; HeldFiles decides which of them no
    // live run holds.
    return HeldFiles::removeUnheld(
        folder, [](const QString& name) { return isWorkingName(name) || FileWriting::isTemporaryName(name); });
}

bool WorkingCopy::copyTemplate(const QString& templatePath, QString* error)
{
    QString reason;
    m_template = templatePath;
    // The extension is compared case-insensitively and anything not ".xlsx" is read as a Word
    // document; the parsed result is discarded, only whether it could be read counts.
    const bool readable = templatePath.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)
        ? OpcPackage::open(templatePath, &reason, OpcLimits::forTemplate()) != nullptr
        : DocxReader::read(templatePath, &reason, DocxLimits::forTemplate()) != nullptr;
    if (!readable) {
        if (error)
            *error = QStringLiteral("範本檔無法使用:") + reason;
        return false;
    }
    // The lock is taken once per object, so a second copyTemplate reuses it; a refusal's reason
    // reaches the error text below.
    if (!m_hold) {
        // Another run clearing its folders holds the file for a moment only.
        HeldFiles::Refusal refusal;
        m_hold = HeldFiles::hold(m_path, 2000, &refusal);
        reason = refusal.reason;
    }
    // The copy is made only while this run holds the working file, so another live run's file is
    // never overwritten.
    if (m_hold && FileWriting::copyFile(templatePath, m_path, &reason))
        return true;
    if (error)
        *error = FileWriting::failureText(m_finalPath, reason);
    return false;
}

void WorkingCopy::openInWord(WordApplication& word, const QString& caption)
{
    // Empty when no template was copied; then Word is given no original to name.
    if (!m_template.isEmpty())
        word.setOriginal(m_path, m_template);
    try {
        PaperPreamble::OpenPaperInWord(word, m_path, caption);
    } catch (const std::exception&) {
        // A document opened before a later step of the preamble failed leaves Word with the working file.
        const QString opened = QDir::cleanPath(QFileInfo(m_path).absoluteFilePath());
        // Every open document whose full name is the cleaned absolute working path is closed
        // unsaved before the error is rethrown, since no m_close exists yet.
        for (WordDocument* document : word.Documents().all())
            if (document->FullName() == opened)
                document->Close(wdDoNotSaveChanges);
        throw;
    }
    // The closures keep this document pointer and a reference to `word`, so both must outlive the
    // save and the destructor.
    WordDocument* document = &word.ActiveDocument();
    m_save = [document, &word, target = m_finalPath] {
        document->Selection().HomeKey(wdStory);
        document->SaveAs(target);
        word.NormalTemplate().Saved(true);
    };
    m_close = [document] { document->Close(wdDoNotSaveChanges); };
}

ExcelWorkbook& WorkingCopy::openInExcel(ExcelApplication& excel)
{
    if (!m_template.isEmpty())
        excel.setOriginal(m_path, m_template);
    ExcelWorkbook* workbook = &excel.Workbooks().Open(m_path);
    m_save = [workbook, target = m_finalPath] { workbook->SaveAs(target); };
    m_close = [workbook] { workbook->Close(false); };
    return *workbook;
}

bool WorkingCopy::putInPlace(QString* error)
{
    // putInPlace needs openInWord or openInExcel first; m_save is empty before.
    Q_ASSERT(m_save);
    try {
        m_save();
    } catch (const std::exception& failure) {
        if (error)
            *error = QString::fromUtf8(failure.what());
        return false;
    }
    // On a failed save m_close stays set, so the destructor still closes the document unsaved;
    // here it is cleared so the saved document stays open.
    m_close = {};
    removeWorkingFile();
    // With the lock released, the destructor's removeWorkingFile finds no hold and does nothing
    // more.
    m_hold.reset();
    return true;
}

void WorkingCopy::removeWorkingFile() const
{
    // A working file this run never held is another run's.
    if (m_hold)
        QFile::remove(m_path);
}
