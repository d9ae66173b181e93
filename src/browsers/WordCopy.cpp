/*
 * Names and builds the Word copy of ticked library files. freeName picks a target, deleting an
 * unused old file there first, and build copies the template to it, fills it through Word and
 * reports in a Result. A failure to copy, open or show the document sets error and leaves document
 * empty; a single file that fails is only listed in notInserted, and the rest still go in.
 */
#include "browsers/WordCopy.h"

#include "browsers/FolderListing.h"
#include "common/FileHelpers.h"
#include "platform/opc/OpenFileRegistry.h"
#include "platform/os/AppContext.h"
#include "platform/word/WordApplication.h"
#include "platform/word/drawing/WordShapes.h"

#include <QFile>
#include <QFileInfo>

#include <exception>

namespace WordCopy {
namespace {

/// Deletes the file at `path` unless a document holds it open; true when nothing is left there.
bool clear(const QString& path)
{
    const QFileInfo info(path);
    // QFileInfo::exists follows a symbolic link, so a link whose target is gone reads as absent;
    // isSymLink still catches it, so the link itself gets removed.
    if (!info.exists() && !info.isSymLink())
        return true;
    if (OpenFileRegistry::isOpen(path))
        return false;
    return QFile::remove(path);
}

} // namespace

QString baseName(const QDate& date)
{
    return QStringLiteral("DocTemp") + QString::number(date.year() - 1911)
        + QStringLiteral("%1%2").arg(date.month(), 2, 10, QLatin1Char('0')).arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString freeName(const QString& folder, const QString& base)
{
    const QString stem = FolderListing::withSlash(folder) + base;
    QString name = stem + QStringLiteral(".docx");
    // The loop has no upper bound: each name whose file stays adds one to n. With base.docx and
    // base_1.docx held open, base_2.docx is returned.
    for (int n = 1; !clear(name); ++n)
        name = stem + QStringLiteral("_%1.docx").arg(n);
    return name;
}

bool copiesKind(const QString& kind)
{
    return kind == QLatin1String("JPG") || kind == QLatin1String("BMP") || kind == QLatin1String("DOC");
}

Result build(WordApplication& word, const QString& templatePath, const QString& target, const QStringList& files)
{
    Result result;
    // QFile::copy never overwrites, so an existing target makes this fail; the target is meant to
    // come from freeName.
    if (!QFileInfo(templatePath).isFile() || !QFile::copy(templatePath, target)) {
        result.error = QStringLiteral("無法開啟檔案:") + templatePath;
        return result;
    }
    ClearReadOnly(target);
    try {
        word.Visible(false);
        word.Documents().Open(target);
        word.Options().CheckSpellingAsYouType(false);
        word.Options().SuggestSpellingCorrections(false);
    } catch (const std::exception& error) {
        result.error = QStringLiteral("無法開啟檔案:") + target + QLatin1Char('\n') + QString::fromUtf8(error.what());
        return result;
    }
    for (const QString& path : files) {
        if (!QFileInfo(path).isFile())
            continue;
        const QString kind = FolderListing::fileKind(path);
        try {
            if (kind == QLatin1String("JPG") || kind == QLatin1String("BMP"))
                word.Selection().InlineShapes().AddPicture(path);
            else if (kind == QLatin1String("DOC"))
                word.Selection().InsertFile(path);
        } catch (const std::exception& error) {
            // A damaged file leaves the others in the copy; the teacher is told which one is missing.
            result.notInserted << QFileInfo(path).fileName() + QStringLiteral(" (") + QString::fromUtf8(error.what())
                    + QLatin1Char(')');
        }
        AppContext::current().processEvents();
    }
    try {
        // Showing Word is the step that saves the document; if it throws, the inserts stay in Word
        // but no document is returned.
        word.Visible(true);
    } catch (const std::exception& error) {
        result.error = QStringLiteral("無法儲存檔案:") + target + QLatin1Char('\n') + QString::fromUtf8(error.what());
        return result;
    }
    result.document = target;
    return result;
}

} // namespace WordCopy
