/*
 * Tests the folder listings behind the browsers' trees: subjects with their volumes, a unit
 * folder's content to one or all levels, the material library's files, and the helpers that
 * classify and sort names. Each result is a tree of nodes carrying a text, a data string and
 * children. nodeShape flattens such a tree into a bracketed string, so a whole tree is checked in
 * one comparison.
 */
#include "browsers/FolderListing.h"

#include "BrowserFixture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using FolderListing::Node;

namespace {

class FolderListingTest : public BrowserFixture
{
};

/// The texts of a tree, children in brackets: "a[b, c], d".
QString nodeShape(const std::vector<Node>& nodes)
{
    // A leaf prints its text alone, and a node with children prints them recursively in brackets,
    // so an empty folder looks like a file.
    QStringList parts;
    for (const Node& node : nodes)
        parts << (node.children.empty() ? node.text
                                        : node.text + QLatin1Char('[') + nodeShape(node.children) + QLatin1Char(']'));
    return parts.join(QStringLiteral(", "));
}

QStringList texts(const std::vector<Node>& nodes)
{
    // Only the top level is read; children are ignored.
    QStringList list;
    for (const Node& node : nodes)
        list << node.text;
    return list;
}

} // namespace

TEST_F(FolderListingTest, SubjectsAndVolumesThatExistInTheFixedOrder)
{
    // Of these folders, 英文, the hidden folder, 第5冊 without its space and 第 13 冊 must all be
    // missing from the result. 數學 stays even though it has no volume, and the order comes from the
    // listing rather than the disk.
    for (const char* folder : { "R/自然/第 5 冊", "R/國語/第 12 冊", "R/國語/首冊", "R/國語/第5冊", "R/國語/第 13 冊",
             "R/數學", "R/英文/第 1 冊", "R/.隱藏/第 1 冊" })
        makeFolder(QString::fromUtf8(folder));
    const std::vector<Node> tree = FolderListing::subjectVolumeTree(path(QStringLiteral("R")));
    EXPECT_EQ(nodeShape(tree), QStringLiteral("國語[首冊, 第 12 冊], 數學, 自然[第 5 冊]"));
    // A subject node carries no data, while a volume carries its full path with a trailing slash.
    EXPECT_EQ(tree[0].data, QString());
    EXPECT_EQ(tree[0].children[1].data, path(QStringLiteral("R/國語/第 12 冊/")));
    EXPECT_TRUE(FolderListing::subjectVolumeTree(path(QStringLiteral("missing"))).empty());
}

TEST_F(FolderListingTest, UnitFolderContentToEachDepth)
{
    // .db files in any letter case and dot-prefixed files and folders are mixed in to check that
    // they never show.
    for (const char* file : { "U/b.docx", "U/a/deep/c.docx", "U/a/deep/d.db", "U/a/e.pdf", "U/a/Thumbs.DB",
             "U/.hidden.docx", "U/.secret/s.docx", "U/C/g.mp3", "U/C/more/h.docx", "U/0.docx", "U/Thumbs.db" })
        makeFile(QString::fromUtf8(file));
    const QString unit = path(QStringLiteral("U"));

    // Folders and files are sorted together at every level; hidden entries and ".DB" files never show.
    const std::vector<Node> all = FolderListing::unitFolderContent(unit, FolderListing::UnitDepth::AllLevels);
    // The order ignores letter case, giving 0, a, b, C.
    EXPECT_EQ(nodeShape(all), QStringLiteral("0.docx, a[deep[c.docx], e.pdf], b.docx, C[g.mp3, more[h.docx]]"));
    // One level keeps direct subfolders with their files but drops deeper folders, so
    // a[deep[c.docx], e.pdf] shrinks to a[e.pdf].
    const std::vector<Node> one = FolderListing::unitFolderContent(unit, FolderListing::UnitDepth::OneLevel);
    EXPECT_EQ(nodeShape(one), QStringLiteral("0.docx, a[e.pdf], b.docx, C[g.mp3]"));

    // A direct subfolder carries no path, a deeper one its own; files their full paths.
    EXPECT_EQ(all[1].data, QString());
    EXPECT_EQ(all[1].children[0].data, unit + QStringLiteral("/a/deep"));
    EXPECT_EQ(all[1].children[0].children[0].data, unit + QStringLiteral("/a/deep/c.docx"));
    EXPECT_EQ(all[0].data, unit + QStringLiteral("/0.docx"));
    // A missing folder gives an empty list rather than an error.
    EXPECT_TRUE(
        FolderListing::unitFolderContent(path(QStringLiteral("gone")), FolderListing::UnitDepth::AllLevels).empty());
}

TEST_F(FolderListingTest, LibraryFilesWordThenPdfThenPicturesAndSounds)
{
    for (const char* file : { "L/p.pdf", "L/w.docx", "L/m.mp3", "L/j.JPG", "L/b.bmp", "L/s.wav", "L/x.jpeg", "L/t.txt",
             "L/old.doc", "L/.h.jpg", "L/sub/inner.jpg" })
        makeFile(QString::fromUtf8(file));
    const QString unit = path(QStringLiteral("L"));
    // Word files come first, then PDF, then pictures and sounds sorted together by name. .jpeg,
    // .txt, hidden files and anything in a subfolder are left out.
    EXPECT_EQ(texts(FolderListing::libraryFiles(unit)),
        QStringList({ "old.doc", "w.docx", "p.pdf", "b.bmp", "j.JPG", "m.mp3", "s.wav" }));
    // folderEntries keeps every visible top-level file, .jpeg and .txt included, in one
    // case-insensitive order, but still no subfolder.
    EXPECT_EQ(texts(FolderListing::folderEntries(unit)),
        QStringList({ "b.bmp", "j.JPG", "m.mp3", "old.doc", "p.pdf", "s.wav", "t.txt", "w.docx", "x.jpeg" }));
    EXPECT_EQ(FolderListing::libraryFiles(unit)[0].data, unit + QStringLiteral("/old.doc"));
}

TEST(FolderListing, KindsAndNames)
{
    // The kind is not simply the extension: .DOCX folds to DOC, .jpeg gives PEG, and a name
    // without a dot comes back upper-cased.
    const std::pair<const char*, const char*> kinds[] = {
        { "a.doc", "DOC" },
        { "a.DOCX", "DOC" },
        { "a.jpg", "JPG" },
        { "a.jpeg", "PEG" },
        { "a.Mp3", "MP3" },
        { "a.pdf", "PDF" },
        { "x", "X" },
        { "a.ppt", "PPT" },
    };
    for (const auto& [name, kind] : kinds)
        EXPECT_EQ(FolderListing::fileKind(QString::fromUtf8(name)), QString::fromUtf8(kind)) << name;

    for (const char* name : { "Thumbs.db", "x.DB", "a.Db" })
        EXPECT_TRUE(FolderListing::isDatabaseFile(QString::fromUtf8(name))) << name;
    // A match needs the dot and the exact ending, so a bare db, a .dbx file or a name merely
    // ending in db is not a database file.
    for (const char* name : { "db", "a.dbx", "adb" })
        EXPECT_FALSE(FolderListing::isDatabaseFile(QString::fromUtf8(name))) << name;

    // Letter case does not come first: b sorts after A and before C.
    std::vector<Node> nodes { { QStringLiteral("C"), {}, {} }, { QStringLiteral("b"), {}, {} },
        { QStringLiteral("A"), {}, {} } };
    FolderListing::sortByText(nodes, false);
    EXPECT_EQ(texts(nodes), QStringList({ "A", "b", "C" }));
    // withSlash adds a slash only when one is missing, so applying it twice changes nothing.
    EXPECT_EQ(FolderListing::withSlash(QStringLiteral("/a")), QStringLiteral("/a/"));
    EXPECT_EQ(FolderListing::withSlash(QStringLiteral("/a/")), QStringLiteral("/a/"));
}
