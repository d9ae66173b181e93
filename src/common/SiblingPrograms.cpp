/*
 * Finds and opens programs and help documents beside the system. Every name is resolved against
 * the application folder by PathResolver, and starting or opening goes through the current
 * application context's launcher.
 */
#include "common/SiblingPrograms.h"

#include "platform/os/AppContext.h"
#include "platform/os/Launcher.h"
#include "platform/os/PathResolver.h"
#include "platform/ui/MessageService.h"

#include <QFile>
#include <QFileInfo>

namespace SiblingPrograms {
namespace {

/// A native program or a script: what a program of that name can be here.
bool runsHere(const QString& path)
{
    const QFileInfo info(path);
    // Accepted only as an executable file whose first bytes are the ELF signature or "#!"; a file
    // that cannot be opened is refused.
    if (!info.isFile() || !info.isExecutable())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    return head
        == QByteArrayLiteral("\x7f"
                             "ELF")
        || head.startsWith("#!");
}

QString resolved(const QString& name) { return PathResolver::resolve(AppContext::current().appDir(), name); }

} // namespace

QString findProgram(const QStringList& names)
{
    for (const QString& name : names) {
        QStringList candidates { name };
        // "tool.EXE" is tried as named, then as "tool"; the names are tried in the order given.
        if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
            candidates << name.chopped(4);
        for (const QString& candidate : candidates) {
            const QString path = resolved(candidate);
            if (runsHere(path))
                return path;
        }
    }
    return {};
}

bool start(const QString& program, bool hidden)
{
    return AppContext::current().launcher().startProgram(program, {}, hidden);
}

void ShowHelpDoc(const QString& fileName)
{
    QString name = fileName;
    // "a.doc" and "a.DOC" become "a.docx" and "a.DOCx"; other names are left as they are.
    if (name.endsWith(QLatin1String(".doc"), Qt::CaseInsensitive))
        name += QLatin1Char('x');
    for (const QString& folder : { QStringLiteral("輔助說明/"), QStringLiteral("../輔助說明/") }) {
        const QString path = resolved(folder + name);
        // The first folder holding the file wins; the result of opening it is not checked.
        if (QFileInfo(path).isFile()) {
            AppContext::current().launcher().openDocument(path);
            return;
        }
    }
    ShowMsgBox(QStringLiteral("Quellon命題系統"), QStringLiteral("輔助說明檔遺失!"), 64);
}

} // namespace SiblingPrograms
