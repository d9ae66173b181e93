/*
 * Answers the main menu's questions from values alone: it checks path characters against ASCII
 * letters, digits and a fixed punctuation set, compares the executable's base name, looks for two
 * question folders resolved under the program folder, and matches strings from the settings and
 * the command line.
 */
#include "shell/MenuRules.h"

#include "platform/os/PathResolver.h"

#include <QFileInfo>

namespace MenuRules {

bool IsSupportedPath(const QString& path)
{
    static const QString allowed = QStringLiteral("\\._~!@#&-=+':,() /");
    for (const QChar c : path) {
        const char16_t u = c.unicode();
        // Only the ASCII ranges count as letters or digits, so a full-width or accented letter is
        // rejected because it is not in the allowed set either.
        const bool letterOrDigit = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
        if (!letterOrDigit && !allowed.contains(c))
            return false;
    }
    return true;
}

bool InstallationPathAccepted(bool chineseTaiwanLocale, const QString& appDir)
{
    if (chineseTaiwanLocale)
        return true;
    return IsSupportedPath(appDir.endsWith(QLatin1Char('/')) ? appDir : appDir + QLatin1Char('/'));
}

bool IsBankOpener(const QString& executablePath)
{
    const QString name = QFileInfo(executablePath).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot is not taken as an extension, so ".bak" keeps its whole name as the base.
    const QString base = dot > 0 ? name.left(dot) : name;
    return base.compare(QStringLiteral("開啟題庫"), Qt::CaseInsensitive) == 0;
}

bool HasReadingFolders(const QString& appDir)
{
    for (const QString& folder : { QStringLiteral("quesdoc1EVL"), QStringLiteral("quesdoc1EAP") }) {
        if (QFileInfo(PathResolver::resolve(appDir, folder)).isDir())
            return true;
    }
    return false;
}

bool ShowsStartPanel(bool noInstallEdition, bool showStartPanel) { return noInstallEdition && showStartPanel; }

bool IsNoInstallValue(const QString& verEasy) { return verEasy.toUpper() == QLatin1String("YES"); }

bool IsRemedyArgument(const QString& argument)
{
    return argument.size() >= 4 && argument.endsWith(QLatin1String(".cor"), Qt::CaseSensitive);
}

} // namespace MenuRules
