/*
 * Hands the document at `path` to the platform launcher and reports success.
 */
#include "paper/TFormQUES4.h"

#include "platform/os/AppContext.h"
#include "platform/os/Launcher.h"

// Returns true whatever the launcher does with the path.
bool TFormQUES4::OpenWordDocument(const QString& path)
{
    AppContext::current().launcher().openDocument(path);
    return true;
}
