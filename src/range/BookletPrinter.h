#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

/// Question-booklet printing: gathers the ready-made booklet documents of a range into one Word document
/// made from the booklet template, and hands it to the teacher. No widgets; the page shows the notices.
namespace BookletPrinter
{

/// The keys of a lesson list whose source (character 3) is one of the ticked sources, in list order, a key
/// equal to the one before it left out. Empty entries give no key.
QStringList bookletKeys(const QString& lessonList, const QStringList& tickedSources);

/// The booklet template: <app>/Exe/ql<level>b.docx for "CH", ql<level>a.docx for every other subject.
QString templatePath(const QString& appDir, const QString& schoGrd, const QString& subjCode);

/// The booklet of a key: <app>/quesdoc<level><subject>/<folderName>/ql<level><subject><key>.docx;
/// nullopt when the name would leave that folder.
std::optional<QString> bookletPath(const QString& appDir, const QString& folderName, const QString& schoGrd,
                                   const QString& subjCode, const QString& key);

/// The working copy's name without extension: <temp>/ql + year of the Republic of China calendar + mmdd.
QString workingCopyBase(const QString& tempDir, const QDate& today);

/// What one printing run did.
struct Result
{
    enum class Outcome
    {
        Printed,         ///< booklets found; the document was handed to the teacher
        NoBooklet,       ///< no booklet exists for the range; Word has quit, the working copy remains
        MissingTemplate, ///< the template does not exist; nothing was started
        NoWord,          ///< Word could not be started
    };
    Outcome outcome = Outcome::NoBooklet;
    QString workingCopy;   ///< the document made (Printed, NoBooklet)
    QString missingPath;   ///< the template looked for (MissingTemplate)
    QStringList inserted;  ///< the booklet files inserted, in order
};

struct Request
{
    QString appDir;
    QString tempDir;
    QDate today;
    QString folderName;    ///< the booklet subfolder, "QuesList"
    QString schoGrd;
    QString subjCode;
    QString lessonList;
    QStringList tickedSources;
    /// Called between steps so the page repaints.
    std::function<void()> pump;
};

/// Runs the printing. Word errors pass on as WordError.
Result print(const Request& request);

} // namespace BookletPrinter
