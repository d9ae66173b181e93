#pragma once

#include <QString>
#include <QStringList>

#include <vector>

/// A ticked file of a browser: its full path and its name in the list (the name a sound file gets in the
/// sound folder).
struct TickedFile
{
    QString path;
    QString name;
};

/// What opening the ticked files did.
struct OpenReport
{
    /// The sound folder could not be made; nothing was opened.
    QString error;
    /// Ticked files that existed (each was opened, copied or had its folder opened).
    int opened = 0;
    bool soundFolderOpened = false;
    /// Sound files that did not reach the sound folder (a file of that name is there already, or the copy
    /// failed), by their names in the list.
    QStringList notCopied;
    /// Files and folders that the desktop could not open.
    QStringList notOpened;
};

/// Opens the ticked files of a browser with their programs. Sound files are first gathered in the sound
/// folder "AudioCD" of the private temporary folder, which is then opened once; the browsers delete files
/// only there.
namespace FileOpening {

/// The sound folder: "AudioCD" in the private temporary folder.
QString soundFolder();
/// Empties the sound folder of its files (hidden ones and subfolders stay), or creates it. Returns false
/// and sets *error ("Cannot create " and the path) when it cannot be created.
bool prepareSoundFolder(QString* error);

/// Opens `files` in order: a sound file (kind MP3 or WAV) is copied into the emptied sound folder without
/// overwriting; with `slideShowsOpenFolder`, a slide show (a name ending in "PPT" or "PPTX") has its folder
/// opened instead; any other file is handed to the desktop. Files that no longer exist are passed over.
/// The sound folder is opened when a sound file reached it. Lets the window repaint between files.
OpenReport openTicked(const std::vector<TickedFile>& files, bool slideShowsOpenFolder);

/// The one sentence that tells the teacher what could not be copied or opened; empty when all went well.
QString failureText(const OpenReport& report);

} // namespace FileOpening
