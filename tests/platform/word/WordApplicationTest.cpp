/*
 * Tests the Word application object: rejecting files that are not documents, how open documents
 * hold their files until they are closed or the application quits, how showing the application
 * saves changed documents and hands each file to the launcher, and settings that only need to be
 * stored and read back. Input documents are written into the test's folder from body XML through
 * DocxFixture. Results on disk are checked by opening them with a second WordApplication, so only
 * what was actually written counts.
 */
#include "platform/opc/OpcPackage.h"
#include "platform/opc/OpenFileRegistry.h"
#include "platform/os/FileWriting.h"
#include "platform/word/WordApplication.h"
#include "platform/word/WordError.h"

#include "DocxFixture.h"
#include "support/QtPrinters.h"
#include "support/TestContext.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Writes a one-body docx under the test folder and returns its full path.
class WordApplicationTest : public TestContext
{
protected:
    QString write(const QString& name, const QString& body)
    {
        DocxFixture fixture;
        fixture.body = body;
        return fixture.write(m_root.filePath(name));
    }
};

} // namespace

TEST_F(WordApplicationTest, OpenRejectsWhatIsNotADocxNamingTheFile)
{
    struct Case
    {
        const char* name;
        QByteArray content; // empty: no file
        WordError::Reason reason;
    };
    // Each case must fail with its own reason, and the error message must name the path that was
    // opened.
    const Case cases[] = {
        { "legacy.doc", QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(64, '\0'), WordError::Reason::BadFormat },
        { "text.docx", QByteArray("plain text"), WordError::Reason::BadFormat },
        { "missing.docx", QByteArray(), WordError::Reason::FileNotFound },
        { "no-main-part.docx",
            [] {
                // A zip that reads as a package and has a styles part but no main document part,
                // so it is still rejected as BadFormat.
                OpcPackage package;
                package.setDefaultContentType(QStringLiteral("xml"), QStringLiteral("application/xml"));
                package.setPart(QStringLiteral("word/styles.xml"), "<w:styles/>");
                return package.toBytes();
            }(),
            WordError::Reason::BadFormat },
    };
    WordApplication app;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = m_root.filePath(QString::fromLatin1(c.name));
        // Empty content writes no file at all, which is what makes the missing.docx case report
        // FileNotFound.
        if (!c.content.isEmpty()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        try {
            app.Documents().Open(path);
            // Reaching this line means Open accepted a file it should have refused.
            ADD_FAILURE() << "opened";
        } catch (const WordError& e) {
            EXPECT_EQ(e.reason(), c.reason);
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        }
    }
    // Failed opens leave nothing in the collection, so asking for the active document throws.
    EXPECT_EQ(app.Documents().Count(), 0);
    EXPECT_THROW(app.ActiveDocument(), WordError);
}

TEST_F(WordApplicationTest, OpenDocumentsHoldTheirFilesUntilQuit)
{
    const QString first = write(QStringLiteral("a.docx"), QStringLiteral("<w:p/>"));
    const QString second = write(QStringLiteral("b.docx"), QStringLiteral("<w:p/>"));
    auto app = WordApplication::Create();
    app->Documents().Open(first);
    WordDocument& b = app->Documents().Open(second);
    EXPECT_TRUE(OpenFileRegistry::isOpen(first));
    EXPECT_EQ(&app->ActiveDocument(), &b);
    // Opening a path that is already open returns the existing document, not a second copy; Item
    // counts from 1.
    EXPECT_EQ(&app->Documents().Open(first), &app->Documents().Item(1)); // the same document again
    try {
        // Saving over a file that another open document holds raises FileLocked instead of
        // overwriting it.
        b.SaveAs(first);
        ADD_FAILURE() << "overwrote an open document";
    } catch (const WordError& e) {
        EXPECT_EQ(e.reason(), WordError::Reason::FileLocked);
    }
    // Closing releases only that document's file; Quit releases the rest and empties the
    // collection.
    b.Close();
    EXPECT_FALSE(OpenFileRegistry::isOpen(second));
    app->Quit();
    EXPECT_FALSE(OpenFileRegistry::isOpen(first));
    EXPECT_EQ(app->Documents().Count(), 0);
}

TEST_F(WordApplicationTest, VisibleSavesAndHandsEachDocumentToTheDesktop)
{
    const QString path = write(QStringLiteral("paper.docx"), QStringLiteral("<w:p/>"));
    WordApplication app;
    app.Documents().Open(path);
    app.Selection().TypeText(QStringLiteral("題目"));
    // Add makes a document with no path, so Visible has one file to hand over, not two.
    app.Documents().Add(); // never saved: nothing to hand over
    app.Visible(true);
    ASSERT_EQ(launcher->calls.size(), 1);
    EXPECT_EQ(launcher->calls[0].target, path);

    // A fresh application reading the file proves that Visible wrote the typed text before handing
    // the file over.
    WordApplication reader;
    EXPECT_EQ(reader.Documents().Open(path).Content().Text(), QStringLiteral("題目\r"));
}

// Showing Word writes only the documents with changes: one already saved is handed over as it lies, even when
// its disk is full by now.
TEST_F(WordApplicationTest, VisibleHandsOverASavedDocumentWithoutWritingItAgain)
{
    const QString saved = write(QStringLiteral("saved.docx"), QStringLiteral("<w:p/>"));
    const QString changed = write(QStringLiteral("changed.docx"), QStringLiteral("<w:p/>"));
    WordApplication app;
    app.Documents().Open(saved);
    app.Selection().TypeText(QStringLiteral("題目"));
    app.ActiveDocument().Save();
    app.Documents().Open(changed);
    app.Selection().TypeText(QStringLiteral("答案"));
    {
        // Any write to the saved file's path is made to fail with a full disk. Passing therefore
        // shows that Visible handed the saved document over without writing it again.
        const FileWriting::ScopedWriteFault full(
            [&](const QString& path) { return path == saved ? QStringLiteral("No space left on device") : QString(); });
        app.Visible(true);
    }
    // Both documents are handed over, in the order they were opened.
    ASSERT_EQ(launcher->calls.size(), 2);
    EXPECT_EQ(launcher->calls[0].target, saved);
    WordApplication reader;
    EXPECT_EQ(reader.Documents().Open(saved).Content().Text(), QStringLiteral("題目\r"));
    EXPECT_EQ(reader.Documents().Open(changed).Content().Text(), QStringLiteral("答案\r"));
}

TEST_F(WordApplicationTest, QuitDiscardsChanges)
{
    const QString path = write(QStringLiteral("paper.docx"), QStringLiteral("<w:p><w:r><w:t>old</w:t></w:r></w:p>"));
    {
        WordApplication app;
        app.Documents().Open(path);
        app.Selection().TypeText(QStringLiteral("new"));
        // Quit without saving: the file keeps its old text and nothing reaches the launcher.
        app.Quit();
    }
    WordApplication reader;
    EXPECT_EQ(reader.Documents().Open(path).Content().Text(), QStringLiteral("old\r"));
    EXPECT_TRUE(launcher->calls.isEmpty());
}

TEST_F(WordApplicationTest, BookmarksListVisibleNamesInNameOrder)
{
    const QString path = write(QStringLiteral("q.docx"),
        QStringLiteral(
            "<w:p><w:bookmarkStart w:id=\"0\" w:name=\"Q2\"/><w:r><w:t>b</w:t></w:r><w:bookmarkEnd w:id=\"0\"/>"
            "<w:bookmarkStart w:id=\"1\" w:name=\"_GoBack\"/><w:bookmarkEnd w:id=\"1\"/>"
            "<w:bookmarkStart w:id=\"2\" w:name=\"Q10\"/><w:r><w:t>c</w:t></w:r><w:bookmarkEnd w:id=\"2\"/>"
            "<w:bookmarkStart w:id=\"3\" w:name=\"A1\"/><w:r><w:t>d</w:t></w:r><w:bookmarkEnd w:id=\"3\"/></w:p>"));
    // Of the four bookmarks, _GoBack is left out, so three remain. They sort as plain strings, so
    // Q10 comes before Q2. Q10 starts at 1 because b sits at 0.
    WordApplication app;
    WordBookmarks bookmarks = app.Documents().Open(path).Bookmarks();
    ASSERT_EQ(bookmarks.Count(), 3);
    EXPECT_EQ(bookmarks.Item(1).Name(), QStringLiteral("A1"));
    EXPECT_EQ(bookmarks.Item(2).Name(), QStringLiteral("Q10"));
    EXPECT_EQ(bookmarks.Item(2).Start(), 1);
    EXPECT_EQ(bookmarks.Item(3).Name(), QStringLiteral("Q2"));
    // Exists ignores case, and an index past Count throws.
    EXPECT_TRUE(bookmarks.Exists(QStringLiteral("q10")));
    EXPECT_FALSE(bookmarks.Exists(QStringLiteral("R1")));
    EXPECT_THROW(bookmarks.Item(4), WordError);
}

// Caption, options, command bar controls and the normal template's Saved flag are only stored and
// read back. Version is fixed at 16.0.
TEST_F(WordApplicationTest, StateWithoutEffectIsRemembered)
{
    WordApplication app;
    app.Caption(QStringLiteral("Quellon題庫"));
    app.Options().CheckSpellingAsYouType(false);
    app.Options().ReplaceSelection(true);
    app.CommandBars(QStringLiteral("Quellon題庫")).Controls(QStringLiteral("題號重排")).Visible(false);
    app.NormalTemplate().Saved(true);
    EXPECT_EQ(app.Caption(), QStringLiteral("Quellon題庫"));
    EXPECT_EQ(app.Version(), QStringLiteral("16.0"));
    EXPECT_FALSE(app.Options().value(QStringLiteral("CheckSpellingAsYouType")));
    EXPECT_FALSE(app.CommandBars(QStringLiteral("Quellon題庫")).Controls(QStringLiteral("題號重排")).Visible());
    WordDocument& doc = app.Documents().Add();
    doc.UndoClear();
    // A new document holds only its final paragraph mark, and UndoClear leaves it unchanged.
    EXPECT_EQ(doc.Content().Text(), QStringLiteral("\r"));
    EXPECT_THROW(doc.Save(), WordError); // never named
    const QString path = m_root.filePath(QStringLiteral("new.docx"));
    // SaveAs gives the document a name, so its file is then held open and becomes its FullName.
    doc.SaveAs(path);
    EXPECT_TRUE(OpenFileRegistry::isOpen(path));
    EXPECT_EQ(doc.FullName(), path);
}
