#pragma once

#include <QString>
#include <QStringList>

#include <vector>

/// What the folder browsers read from the disk: the subject and volume folders of a root folder, the unit
/// folders of a volume and what a unit folder holds. Pure reading, no widgets. Paths use "/"; a folder
/// path given with or without its trailing "/" means the same folder.
namespace FolderListing {

/// The subject folders a browser looks for, in the order it shows them.
const QStringList& subjectFolderNames();
/// The volume folders looked for in each subject folder: "首冊", then "第 1 冊" to "第 12 冊".
const QStringList& volumeFolderNames();

/// A node of a browser tree: its text, its data (a full path, or empty) and the nodes below it.
struct Node
{
    QString text;
    QString data;
    std::vector<Node> children;

    bool operator==(const Node&) const = default;
};

/// `path` with one trailing "/".
QString withSlash(const QString& path);

/// The subfolders and the plain files of `folder` as a browser lists them: hidden entries left out, in the
/// order the folder lists them (by name, letter case aside). Empty when the folder cannot be read.
QStringList subfolderNames(const QString& folder);
QStringList fileNames(const QString& folder);
/// The plain files whose names match one of the wildcard `patterns` ("*.doc*"), letter case aside.
QStringList fileNames(const QString& folder, const QStringList& patterns);

/// The order of the browsers' sorted trees: ascending by text, as the teacher's language orders words.
bool textLess(const QString& a, const QString& b);
void sortByText(std::vector<Node>& nodes, bool deep);

/// True for a name whose last three characters are ".DB", letter case aside (the thumbnail caches the file
/// manager leaves in folders).
bool isDatabaseFile(const QString& name);

/// One root node per subject folder of `root` that exists, in the fixed subject order (data ""), each with
/// one child per existing volume folder in the fixed volume order (data: the volume folder with "/").
std::vector<Node> subjectVolumeTree(const QString& root);

/// How deep a unit folder's content is listed.
enum class UnitDepth
{
    AllLevels, ///< every subfolder at every depth with its content
    OneLevel, ///< the direct subfolders, each with the files lying directly in it
};

/// The content of a unit folder: one node per direct subfolder (data ""), filled to `depth` (deeper folder
/// nodes carry their full path, file nodes theirs), then the unit folder's own files (data: full path).
/// Files ending in ".DB" are left out. Sorted by text at every level, folders and files together.
std::vector<Node> unitFolderContent(const QString& unitFolder, UnitDepth depth);

/// The material library's files of a unit folder: its Word documents ("*.doc*"), then PDF files ("*.pdf*"),
/// then pictures and sounds (kinds JPG, BMP, WAV, MP3), each group in listing order; data = full path.
std::vector<Node> libraryFiles(const QString& unitFolder);
/// Every plain file of `folder`, of any kind, in listing order; data = full path.
std::vector<Node> folderEntries(const QString& folder);

/// The kind of a file: the last three characters of its name upper-cased, except that a Word document of
/// ours (".docx") is of kind "DOC" like the Word documents it replaces.
QString fileKind(const QString& name);

} // namespace FolderListing
