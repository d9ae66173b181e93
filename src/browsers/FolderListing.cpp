/*
 * Reads folders from disk into `Node` trees and name lists for the browsers, with no widgets and
 * no shared state beyond function-local statics. Every listing starts in `entries`, which returns
 * one sort of entry ordered by case-folded name; `subfolderNames` and `fileNames` wrap it, and the
 * pattern, library and unit functions filter those lists. Unit content is built through
 * `fillFolder` down to the asked depth, then sorted at every level by `textLess`. That order puts
 * letters, digits and signs before Chinese at the first differing character and otherwise follows
 * a Traditional Chinese (Taiwan) collation.
 */
#include "browsers/FolderListing.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace FolderListing {
namespace {

/// The entries of `folder` of one sort, hidden ones left out, by name with letter case aside (the order in
/// which the teachers' file system listed a folder).
QStringList entries(const QString& folder, QDir::Filters filter)
{
    QDir dir(folder);
    // A missing folder gives an empty list rather than an error, so callers simply iterate
    // nothing.
    if (!dir.exists())
        return {};
    // Without QDir::Hidden in the filter, hidden entries are left out; NoSort because the sort
    // below sets the order.
    QStringList names = dir.entryList(filter | QDir::NoDotAndDotDot, QDir::NoSort);
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        // Names equal apart from case fall back to a plain compare so the order is total: "A.txt"
        // and "a.txt" fold equal, then 'A' (0x41) < 'a' puts "A.txt" first.
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return names;
}

std::vector<Node> fileNodes(const QString& folder, const QStringList& names)
{
    std::vector<Node> nodes;
    // One trailing slash, so "unit" and "unit/" give the same file paths.
    const QString base = withSlash(folder);
    for (const QString& name : names)
        nodes.push_back({ name, base + name, {} });
    return nodes;
}

QStringList withoutDatabaseFiles(QStringList names)
{
    // Works on the by-value copy, leaving the caller's list untouched.
    names.removeIf([](const QString& name) { return isDatabaseFile(name); });
    return names;
}

// Subfolders come first, and only at AllLevels, each recursing with its full path as data until
// folders without subfolders; then the folder's own files without ".DB" ones. The caller sorts
// afterwards.
void fillFolder(Node& node, const QString& folder, UnitDepth depth)
{
    if (depth == UnitDepth::AllLevels) {
        for (const QString& name : subfolderNames(folder)) {
            Node child { name, withSlash(folder) + name, {} };
            fillFolder(child, child.data, depth);
            node.children.push_back(std::move(child));
        }
    }
    for (Node& file : fileNodes(folder, withoutDatabaseFiles(fileNames(folder))))
        node.children.push_back(std::move(file));
}

} // namespace

const QStringList& subjectFolderNames()
{
    static const QStringList names = { QStringLiteral("國語"), QStringLiteral("Ahoy! Pals"),
        QStringLiteral("Ahoy, Velmi!"), QStringLiteral("New Zumo English"), QStringLiteral("Super Zumo"),
        QStringLiteral("數學"), QStringLiteral("社會"), QStringLiteral("自然"), QStringLiteral("健康與體育"),
        QStringLiteral("生活"), QStringLiteral("綜合活動") };
    return names;
}

const QStringList& volumeFolderNames()
{
    static const QStringList names = [] {
        QStringList list { QStringLiteral("首冊") };
        // Yields "第 1 冊" to "第 12 冊" after "首冊", 13 names built once.
        for (int volume = 1; volume <= 12; ++volume)
            list << QStringLiteral("第 %1 冊").arg(volume);
        return list;
    }();
    return names;
}

// "root" becomes "root/"; "root/" is returned as it is.
QString withSlash(const QString& path) { return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/'); }

QStringList subfolderNames(const QString& folder) { return entries(folder, QDir::Dirs); }

QStringList fileNames(const QString& folder) { return entries(folder, QDir::Files); }

QStringList fileNames(const QString& folder, const QStringList& patterns)
{
    // The wildcard conversion anchors the whole name: "*.doc*" matches "x.docx" and "x.DOC" but
    // not "doc.txt".
    QList<QRegularExpression> wildcards;
    for (const QString& pattern : patterns) {
        wildcards << QRegularExpression(
            QRegularExpression::wildcardToRegularExpression(pattern), QRegularExpression::CaseInsensitiveOption);
    }
    QStringList names = fileNames(folder);
    // With an empty `patterns`, none_of is true for every name, so the result is empty.
    names.removeIf([&wildcards](const QString& name) {
        return std::none_of(wildcards.begin(), wildcards.end(),
            [&name](const QRegularExpression& wildcard) { return wildcard.match(name).hasMatch(); });
    });
    return names;
}

bool textLess(const QString& a, const QString& b)
{
    // Where a Chinese character meets a letter, digit or sign, the latter comes first, as the teachers'
    // systems sorted (the Chinese collation puts Chinese first).
    const qsizetype common = std::min(a.size(), b.size());
    // Example: "A1" against "甲1" differ at index 0, only "甲" is Han, so hanB makes "A1" first. A
    // prefix pair or a difference between two Han or two non-Han characters goes to the collator.
    for (qsizetype i = 0; i < common; ++i) {
        if (a[i] == b[i])
            continue;
        const bool hanA = a[i].script() == QChar::Script_Han;
        const bool hanB = b[i].script() == QChar::Script_Han;
        if (hanA != hanB)
            return hanB;
        break;
    }
    // The teachers' language fixes the order, not the process's locale: the same tree on every machine.
    static const QCollator collator = [] {
        QCollator c { QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan) };
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    const int order = collator.compare(a, b);
    // Collation ties fall back to a code-unit compare, so the stable sort gives the same tree
    // every run.
    return order != 0 ? order < 0 : a < b;
}

void sortByText(std::vector<Node>& nodes, bool deep)
{
    std::stable_sort(nodes.begin(), nodes.end(), [](const Node& a, const Node& b) { return textLess(a.text, b.text); });
    // Deep sorting recurses into every children list, so folders and files at each level are
    // ordered together.
    if (deep) {
        for (Node& node : nodes)
            sortByText(node.children, true);
    }
}

bool isDatabaseFile(const QString& name)
{
    // A name shorter than three characters is compared whole; "x.db" matches, "x.dbx" does not.
    return name.right(3).compare(QLatin1String(".DB"), Qt::CaseInsensitive) == 0;
}

std::vector<Node> subjectVolumeTree(const QString& root)
{
    std::vector<Node> subjects;
    for (const QString& subject : subjectFolderNames()) {
        const QString subjectFolder = withSlash(root) + subject + QLatin1Char('/');
        // A missing subject folder is skipped, but an existing subject with no volume folders
        // still gets a node with no children.
        if (!QFileInfo(subjectFolder).isDir())
            continue;
        // Empty data marks a subject node; only volume nodes carry a path, ending in "/".
        Node node { subject, QString(), {} };
        for (const QString& volume : volumeFolderNames()) {
            const QString volumeFolder = subjectFolder + volume + QLatin1Char('/');
            if (QFileInfo(volumeFolder).isDir())
                node.children.push_back({ volume, volumeFolder, {} });
        }
        subjects.push_back(std::move(node));
    }
    return subjects;
}

std::vector<Node> unitFolderContent(const QString& unitFolder, UnitDepth depth)
{
    std::vector<Node> nodes;
    for (const QString& name : subfolderNames(unitFolder)) {
        const QString folder = withSlash(unitFolder) + name;
        // The direct subfolder node's own data stays empty; at OneLevel it holds only the files
        // directly in it, no subfolder nodes.
        Node node { name, QString(), {} };
        if (depth == UnitDepth::AllLevels) {
            fillFolder(node, folder, depth);
        } else {
            for (Node& file : fileNodes(folder, withoutDatabaseFiles(fileNames(folder))))
                node.children.push_back(std::move(file));
        }
        nodes.push_back(std::move(node));
    }
    // The unit's own files are appended after the folders, but the deep sort then mixes them with
    // the folders by text.
    for (Node& file : fileNodes(unitFolder, withoutDatabaseFiles(fileNames(unitFolder))))
        nodes.push_back(std::move(file));
    sortByText(nodes, true);
    return nodes;
}

std::vector<Node> libraryFiles(const QString& unitFolder)
{
    // Groups are not sorted across each other: documents, then PDFs, then media, each in `entries`
    // order.
    std::vector<Node> nodes = fileNodes(unitFolder, fileNames(unitFolder, { QStringLiteral("*.doc*") }));
    for (Node& node : fileNodes(unitFolder, fileNames(unitFolder, { QStringLiteral("*.pdf*") })))
        nodes.push_back(std::move(node));
    static const QStringList media
        = { QStringLiteral("JPG"), QStringLiteral("BMP"), QStringLiteral("WAV"), QStringLiteral("MP3") };
    QStringList names = fileNames(unitFolder);
    // Kind is the last three characters upper-cased: "a.jpg" passes, "a.jpeg" ("PEG") does not.
    names.removeIf([](const QString& name) { return !media.contains(name.right(3).toUpper()); });
    for (Node& node : fileNodes(unitFolder, names))
        nodes.push_back(std::move(node));
    return nodes;
}

// Unlike the unit listings, ".DB" files are kept here.
std::vector<Node> folderEntries(const QString& folder) { return fileNodes(folder, fileNames(folder)); }

QString fileKind(const QString& name)
{
    // "a.docx" gives "DOC"; otherwise "a.pdf" gives "PDF" and "a.jpeg" gives "PEG".
    if (name.endsWith(QLatin1String(".docx"), Qt::CaseInsensitive))
        return QStringLiteral("DOC");
    return name.right(3).toUpper();
}

} // namespace FolderListing
