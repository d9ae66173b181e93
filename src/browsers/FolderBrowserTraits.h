#pragma once

#include <QString>

/// What sets the three folder browsers apart: the auxiliary papers, the material library and the reading
/// corner are one FolderBrowser each, given one of these.
struct FolderBrowserTraits
{
    /// How the content of the ticked unit folder is shown.
    enum class Content
    {
        AllLevels, ///< a tree of every subfolder at every depth, then the unit folder's own files
        OneLevel, ///< a tree of the direct subfolders with their files, then the unit folder's own files
        Thumbnails, ///< Word, PDF, picture and sound files as thumbnails, with a choice of subfolder
    };

    const char* formName; ///< the window's object name
    QString rootFolder; ///< the folder beside the program that the browser reads
    QString title; ///< the name of the browser on its title band
    QString helpDocument; ///< opened by the help label
    Content content;
    bool slideShowsOpenFolder; ///< a ticked slide show opens its folder instead of itself
    bool opensUnitFolder; ///< the open-folder button (the copy-into-Word button otherwise)
    bool expandButtons; ///< expand all / collapse all of the file tree

    static const FolderBrowserTraits& auxiliaryPapers();
    static const FolderBrowserTraits& materialLibrary();
    static const FolderBrowserTraits& readingCorner();

    bool thumbnails() const { return content == Content::Thumbnails; }
};
