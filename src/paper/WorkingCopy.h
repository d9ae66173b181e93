#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ExcelApplication;
class QLockFile;
class ExcelWorkbook;
class WordApplication;

/// The file of one document of an output while it is built: the template is copied to a hidden working file
/// beside the document's final name, the working file is opened and filled, and only a complete save puts the
/// document under its final name. A run that stops midway or a disk that fills up never leaves a blank template
/// or half a document where the teacher looks for the paper.
///
/// Whatever ends the build before the document is in place (a failed save, an error that escapes), the
/// destructor closes the document unsaved and removes the working file. A run that is killed cannot: its working
/// file is held (HeldFiles) only while the run lives, and the next run removes it (removeLeftovers).
class WorkingCopy
{
public:
    explicit WorkingCopy(const QString& finalPath);
    ~WorkingCopy();
    WorkingCopy(const WorkingCopy&) = delete;
    WorkingCopy& operator=(const WorkingCopy&) = delete;

    /// The working file: "." + the final file's name + ".part", in the final file's folder.
    static QString pathFor(const QString& finalPath);
    /// Whether `fileName` is the name of a working file: "." + a Word document's or a workbook's name + ".part".
    static bool isWorkingName(const QString& fileName);
    /// Removes from `folder` the working files, and the temporary files of writes, that no running run holds: what
    /// a killed run left. Returns the names removed.
    static QStringList removeLeftovers(const QString& folder);
    QString path() const { return m_path; }
    QString finalPath() const { return m_finalPath; }

    /// Holds the working file and copies the template to it, replacing one that a stopped run left. The template
    /// (a Word document, or an Excel workbook by its ".xlsx") is read first under the caps of a template
    /// (DocxLimits::forTemplate, OpcLimits::forTemplate): a file anyone can put beside the program must not cost
    /// a run its time or memory. False when it is beyond them or cannot be read, when the copy cannot be made or
    /// another running run holds the working file; *error then says it for the teacher: "範本檔無法使用:" + why,
    /// naming the template, or "無法寫入檔案:" + the final name + the reason.
    bool copyTemplate(const QString& templatePath, QString* error);

    /// Opens the working file in the run's Word with the paper preamble (PaperPreamble::OpenPaperInWord); it
    /// becomes the active document, and Word names the template for what reading it dropped
    /// (WordApplication::linksRemoved). Errors of the opening reach the caller.
    void openInWord(WordApplication& word, const QString& caption);
    /// Opens the working file in `excel`, which names the template for what reading it dropped. Errors of the
    /// opening reach the caller.
    ExcelWorkbook& openInExcel(ExcelApplication& excel);

    /// Saves the opened document under the final name (a Word document from its start, with Word's normal
    /// template marked saved), where it stays open, and removes the working file. False, with the reason for
    /// the teacher in *error, when it cannot be saved: nothing is then left under the final name.
    bool putInPlace(QString* error);

private:
    void removeWorkingFile() const;

    QString m_finalPath;
    QString m_path;
    QString m_template; ///< what copyTemplate() copied
    std::unique_ptr<QLockFile> m_hold; ///< says that this run works on the working file, while it lives
    std::function<void()> m_save; ///< saves what was opened under the final name
    std::function<void()> m_close; ///< closes what was opened, unsaved; empty once the document is in place
};
