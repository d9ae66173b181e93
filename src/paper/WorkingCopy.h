#pragma once

#include <QString>

#include <functional>

class ExcelApplication;
class ExcelWorkbook;
class WordApplication;

/// The file of one document of an output while it is built: the template is copied to a hidden working file
/// beside the document's final name, the working file is opened and filled, and only a complete save puts the
/// document under its final name. A run that stops midway or a disk that fills up never leaves a blank template
/// or half a document where the teacher looks for the paper.
///
/// Whatever ends the build before the document is in place (a failed save, an error that escapes), the
/// destructor closes the document unsaved and removes the working file.
class WorkingCopy
{
public:
    explicit WorkingCopy(const QString& finalPath);
    ~WorkingCopy();
    WorkingCopy(const WorkingCopy&) = delete;
    WorkingCopy& operator=(const WorkingCopy&) = delete;

    /// The working file: "." + the final file's name + ".part", in the final file's folder.
    static QString pathFor(const QString& finalPath);
    QString path() const { return m_path; }
    QString finalPath() const { return m_finalPath; }

    /// Copies the template to the working file, replacing one that a stopped run left. The template (a Word
    /// document, or an Excel workbook by its ".xlsx") is read first under the caps of a template
    /// (DocxLimits::forTemplate, OpcLimits::forTemplate): a file anyone can put beside the program must not cost
    /// a run its time or memory. False when it is beyond them or cannot be read, or when the copy cannot be made;
    /// *error then says it for the teacher: "範本檔無法使用:" + why, naming the template, or "無法寫入檔案:" + the
    /// final name + the reason.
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
    std::function<void()> m_save; ///< saves what was opened under the final name
    std::function<void()> m_close; ///< closes what was opened, unsaved; empty once the document is in place
};
