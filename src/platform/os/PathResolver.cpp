/*
 * Resolves a name component by component against what exists on disk, taking the exact entry when
 * there is one and otherwise the first case-insensitive match, so that a Windows-style name finds
 * its file here. resolveInside guards names from outside input in three steps, in this order: a
 * count of depth refuses any ".." that climbs above the base, resolve builds the path, and both a
 * plain prefix test and a test on canonical paths (which follow links) must keep the result inside
 * the base. isInside is that prefix test and only compares strings.
 */
#include "platform/os/PathResolver.h"

#include <QDir>
#include <QFileInfo>

namespace {
/// The entry of `dir` spelled like `component`: the exact name, else the first match ignoring case.
QString matchComponent(const QString& dir, const QString& component)
{
    const QString exact = dir + QLatin1Char('/') + component;
    // A dangling symbolic link fails exists() but is still the exact entry, so it is kept under
    // its own spelling.
    if (QFileInfo::exists(exact) || QFileInfo(exact).isSymLink())
        return component;
    QStringList entries = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Sorting first makes the choice the same on every run when several entries differ only in
    // case: code-unit order puts "A.txt" before "a.txt", so "A.TXT" resolves to "A.txt".
    entries.sort(Qt::CaseSensitive);
    for (const QString& entry : entries) {
        if (entry.compare(component, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}
} // namespace

namespace PathResolver {

QString resolve(const QString& base, const QString& name)
{
    QString slashed = name;
    slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool absolute = slashed.startsWith(QLatin1Char('/'));
    // An absolute name ignores the base entirely.
    QStringList parts = absolute ? QStringList() : QDir::cleanPath(base).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // With a relative base and name, the result stays relative and components are matched against
    // the current directory.
    const bool rooted = absolute || base.startsWith(QLatin1Char('/'));
    // Once a component is missing nothing below it can exist: the rest keeps its spelling.
    bool matching = true;
    for (const QString& component : slashed.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (component == QLatin1String("."))
            continue;
        if (component == QLatin1String("..")) {
            // At the top, ".." is dropped: "/.." stays "/".
            if (!parts.isEmpty())
                parts.removeLast();
            // Going back up lands in a folder that exists, so matching resumes: in
            // "x/missing/../Y", Y is matched in x.
            matching = true;
            continue;
        }
        QString spelled = component;
        if (matching) {
            const QString dir = (rooted ? QStringLiteral("/") : QString()) + parts.join(QLatin1Char('/'));
            const QString found = matchComponent(dir.isEmpty() ? QStringLiteral(".") : dir, component);
            if (found.isEmpty())
                matching = false;
            else
                spelled = found;
        }
        parts.append(spelled);
    }
    return (rooted ? QStringLiteral("/") : QString()) + parts.join(QLatin1Char('/'));
}

bool isInside(const QString& base, const QString& path)
{
    const QString root = QDir::cleanPath(base);
    const QString target = QDir::cleanPath(path);
    // The added "/" keeps "/data2" from counting as inside "/data"; a root of "/" already ends in
    // one.
    return target == root || target.startsWith(root == QLatin1String("/") ? root : root + QLatin1Char('/'));
}

std::optional<QString> resolveInside(const QString& base, const QString& name)
{
    const QString root = QDir::cleanPath(base);
    // ".." may not climb above the base even when it comes back down into it.
    QString slashed = name;
    slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Example: "sub/../../x" counts 1, 0, -1 and is refused at the second "..".
    int depth = 0;
    for (const QString& component : slashed.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (component == QLatin1String(".."))
            --depth;
        else if (component != QLatin1String("."))
            ++depth;
        if (depth < 0)
            return std::nullopt;
    }
    // An absolute name passes the depth count ("/etc/x" counts 2) and is caught by the prefix test
    // below.
    const QString path = resolve(root, name);
    if (!isInside(root, path))
        return std::nullopt;
    // A link inside the folder must not lead out of it, nor a dangling one point anywhere.
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    // A base that does not exist has no canonical path; only the prefix test applies then.
    if (realRoot.isEmpty())
        return path;
    QString existing = path;
    // A path that does not exist yet has no canonical path, so the nearest existing ancestor or
    // link stands in for it, never going above the base.
    while (existing != root && !QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink())
        existing = QFileInfo(existing).path();
    const QString realPath = QFileInfo(existing).canonicalFilePath();
    if (realPath.isEmpty() || !isInside(realRoot, realPath))
        return std::nullopt;
    return path;
}

} // namespace PathResolver
