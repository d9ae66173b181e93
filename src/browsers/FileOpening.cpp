/*
 * Opens a browser's ticked files through the desktop launcher and reports what happened.
 * openTicked first empties or creates the sound folder in the application's temporary folder. It
 * then walks the files in order, copying sound files into that folder, opening a slide show's
 * containing folder, or opening any other file directly. At the end it opens the sound folder once
 * if that folder holds a sound. failureText joins the report's two failure lists into one message.
 */
#include "browsers/FileOpening.h"

#include "browsers/FolderListing.h"
#include "platform/os/AppContext.h"
#include "platform/os/Launcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace FileOpening {
namespace {

bool isSound(const QString& path)
{
    // Only the last three characters are compared, made uppercase: "song.mp3" gives "MP3" and
    // counts, while "a.wave" gives "AVE" and does not.
    const QString kind = path.right(3).toUpper();
    return kind == QLatin1String("MP3") || kind == QLatin1String("WAV");
}

bool isSlideShow(const QString& path)
{
    return path.endsWith(QLatin1String("PPT"), Qt::CaseInsensitive)
        || path.endsWith(QLatin1String("PPTX"), Qt::CaseInsensitive);
}

/// Copies `path` into `folder` as `name`, never over a file already there. The name is only a file name
/// (it comes from a listing), so the copy cannot leave the folder.
bool copyInto(const QString& path, const QString& folder, const QString& name)
{
    // Such names are refused rather than cleaned up, so the sound file is reported as not copied.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String("..") || name == QLatin1String("."))
        return false;
    const QString target = FolderListing::withSlash(folder) + name;
    // A dangling symbolic link makes exists() false, so isSymLink is checked too; either way
    // nothing is replaced.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return false;
    return QFile::copy(path, target);
}

bool holdsSound(const QString& folder)
{
    for (const QString& name : FolderListing::fileNames(folder)) {
        if (isSound(name))
            return true;
    }
    return false;
}

} // namespace

QString soundFolder() { return AppContext::current().tempDir() + QStringLiteral("/AudioCD"); }

bool prepareSoundFolder(QString* error)
{
    const QString folder = soundFolder();
    const QFileInfo info(folder);
    // Only a real directory is emptied; a symbolic link at that path falls through to the error.
    if (info.isDir() && !info.isSymLink()) {
        // Files that cannot be deleted stay: a sound of the same name is then reported as not copied.
        for (const QString& name : FolderListing::fileNames(folder))
            QFile::remove(FolderListing::withSlash(folder) + name);
        return true;
    }
    if (!info.exists() && !info.isSymLink() && QDir().mkdir(folder))
        return true;
    if (error)
        *error = QStringLiteral("Cannot create ") + folder;
    return false;
}

OpenReport openTicked(const std::vector<TickedFile>& files, bool slideShowsOpenFolder)
{
    OpenReport report;
    if (!prepareSoundFolder(&report.error))
        return report;
    const QString folder = soundFolder();
    Launcher& launcher = AppContext::current().launcher();
    bool soundMet = false;
    for (const TickedFile& file : files) {
        if (QFileInfo(file.path).isFile()) {
            ++report.opened;
            if (isSound(file.path)) {
                soundMet = true;
                if (!copyInto(file.path, folder, file.name))
                    report.notCopied << file.name;
            } else if (slideShowsOpenFolder && isSlideShow(file.path)) {
                // A failure lists this containing folder, with its trailing slash, instead of the
                // file name.
                const QString holder = FolderListing::withSlash(QFileInfo(file.path).absolutePath());
                if (QFileInfo(holder).isDir() && !launcher.openDocument(holder))
                    report.notOpened << holder;
            } else if (!launcher.openDocument(file.path)) {
                report.notOpened << file.name;
            }
        }
        AppContext::current().processEvents();
    }
    // soundMet alone is not enough: if every copy failed, the folder may hold no sound, and then
    // it is not opened.
    if (soundMet && holdsSound(folder)) {
        report.soundFolderOpened = launcher.openDocument(FolderListing::withSlash(folder));
        if (!report.soundFolderOpened)
            report.notOpened << FolderListing::withSlash(folder);
    }
    return report;
}

QString failureText(const OpenReport& report)
{
    QStringList parts;
    if (!report.notCopied.isEmpty())
        parts << QStringLiteral("下列聲音檔無法複製到播放資料夾:\n") + report.notCopied.join(QLatin1Char('\n'));
    if (!report.notOpened.isEmpty())
        parts << QStringLiteral("下列檔案無法開啟:\n") + report.notOpened.join(QLatin1Char('\n'));
    // With both lists filled, the two parts are separated by a blank line; with neither, the
    // result is empty.
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace FileOpening
