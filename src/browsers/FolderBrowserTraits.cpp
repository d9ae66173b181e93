/*
 * Builds the three browsers' fixed traits, each a function-local static made once on first call
 * and returned by reference, so a browser can keep a reference to it for its whole life.
 */
#include "browsers/FolderBrowserTraits.h"

const FolderBrowserTraits& FolderBrowserTraits::auxiliaryPapers()
{
    // Fields in declaration order: form name, root folder, title, help document, content, then the
    // three flags.
    static const FolderBrowserTraits traits { "Form61", QStringLiteral("輔助試卷"), QStringLiteral("輔助試卷"),
        QStringLiteral("輔助試卷1.doc"), Content::AllLevels, true, true, true };
    return traits;
}

const FolderBrowserTraits& FolderBrowserTraits::materialLibrary()
{
    static const FolderBrowserTraits traits { "Form62", QStringLiteral("圖庫素材"), QStringLiteral("素材庫"),
        QStringLiteral("圖庫素材1.doc"), Content::Thumbnails, false, false, false };
    return traits;
}

const FolderBrowserTraits& FolderBrowserTraits::readingCorner()
{
    static const FolderBrowserTraits traits { "Form63", QStringLiteral("閱讀專區"), QStringLiteral("閱讀專區"),
        QStringLiteral("閱讀專區1.doc"), Content::OneLevel, false, true, false };
    return traits;
}
