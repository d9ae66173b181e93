/*
 * Checks the Office helpers through the Word and Excel factories. Tests swap a factory to simulate
 * no application, with a factory returning null, or an application that fails to start, with one
 * that throws, and read the scripted message list. CheckFullWord reports problems in Chinese and
 * leaves no instance behind. GetWordApp and ConnectWord keep the instance, report a missing Word
 * in English and let a start error propagate. TearDown puts both factories back to their defaults
 * so later tests start with both applications available.
 */
#include "common/OfficeHelpers.h"

#include "platform/excel/ExcelApplication.h"
#include "platform/word/WordApplication.h"
#include "platform/word/WordError.h"
#include "support/TestContext.h"

#include <QDir>
#include <QFileInfo>

namespace {
class OfficeHelpersTest : public TestContext
{
protected:
    void TearDown() override
    {
        SetWordFactory({});
        SetExcelFactory({});
        TestContext::TearDown();
    }

    static void noWord()
    {
        SetWordFactory([] { return std::unique_ptr<WordApplication>(); });
    }
    static void wordThatFailsToStart()
    {
        SetWordFactory([]() -> std::unique_ptr<WordApplication> {
            // A start error as the default factory might raise it, used to reach the "cannot
            // start" branch.
            throw WordError(WordError::Reason::BadValue, QStringLiteral("Word.Application"));
        });
    }
};
} // namespace

TEST_F(OfficeHelpersTest, FullWordChecksSilentlyAndQuits)
{
    std::unique_ptr<WordApplication> word;
    EXPECT_TRUE(CheckFullWord(word));
    // The check starts Word and quits it again, so the caller's pointer stays empty and nothing is
    // shown.
    EXPECT_FALSE(word);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(OfficeHelpersTest, CheckWithoutWordSaysItIsNotFound)
{
    noWord();
    std::unique_ptr<WordApplication> word;
    EXPECT_FALSE(CheckFullWord(word));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, MessageKind::Plain);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("找不到Microsoft Word!"));
}

TEST_F(OfficeHelpersTest, CheckOfAWordThatCannotStartShowsTheStarterNotice)
{
    wordThatFailsToStart();
    std::unique_ptr<WordApplication> word;
    // A throwing factory is read as a Starter edition: the check returns false and shows the
    // full-Word notice with the help address instead of rethrowing.
    EXPECT_FALSE(CheckFullWord(word));
    EXPECT_FALSE(word);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, MessageKind::Plain);
    EXPECT_EQ(messages.shown[0].text,
        QStringLiteral("「題庫系統需以完整版Word輸出，您的Word版本為『Microsoft Word Starter』版，"
                       "請先安裝完整版Word後再進行題庫試卷輸出。\r\n(說明：")
            + WordStarterHelpAddress() + QStringLiteral("）」"));
}

TEST_F(OfficeHelpersTest, GetWordAppAndConnectWord)
{
    for (auto start : { &GetWordApp, &ConnectWord }) {
        // Each pass starts from the default factory because the previous pass ended with the
        // throwing one.
        SetWordFactory({});
        std::unique_ptr<WordApplication> word;
        EXPECT_TRUE(start(word));
        EXPECT_TRUE(word);
        EXPECT_TRUE(messages.shown.isEmpty());

        noWord();
        EXPECT_FALSE(start(word));
        EXPECT_FALSE(word);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, QStringLiteral("Unable to find Word application."));
        messages.clear();

        wordThatFailsToStart(); // the creation's own error reaches the caller
        // Unlike CheckFullWord, these helpers let the factory's exception reach the caller and
        // show nothing.
        EXPECT_THROW(start(word), WordError);
        EXPECT_TRUE(messages.shown.isEmpty());
    }
}

TEST_F(OfficeHelpersTest, ConnectExcelStartsANewExcelEachTime)
{
    std::unique_ptr<ExcelApplication> first, second;
    EXPECT_TRUE(ConnectExcel(first));
    EXPECT_TRUE(ConnectExcel(second));
    // Each call builds a separate instance, never reusing the earlier one.
    EXPECT_NE(first.get(), second.get());
    EXPECT_TRUE(messages.shown.isEmpty());

    SetExcelFactory([] { return std::unique_ptr<ExcelApplication>(); });
    EXPECT_FALSE(ConnectExcel(first));
    EXPECT_FALSE(first);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, MessageKind::Plain);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Unable to find Excel application."));
}

TEST_F(OfficeHelpersTest, SaveWordDocumentSavesTheActiveDocumentFromItsStart)
{
    WordApplication word;
    WordDocument& document = word.Documents().Add();
    const QString path = QDir(context().tempDir()).filePath(QStringLiteral("題目卷.docx"));
    document.SaveAs(path);
    word.Selection().TypeText(QStringLiteral("第一題"));
    // The normal template is marked unsaved so the test can see that saving the document saves it
    // as well.
    word.NormalTemplate().Saved(false);

    EXPECT_TRUE(SaveWordDocument(word));
    EXPECT_TRUE(document.Saved());
    EXPECT_TRUE(word.NormalTemplate().Saved());
    // After saving, the selection is moved back to the start of the document.
    EXPECT_EQ(word.Selection().Start(), 0);
    EXPECT_TRUE(QFileInfo(path).size() > 0);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(OfficeHelpersTest, SaveWordDocumentFailsQuietly)
{
    WordApplication noDocument;
    EXPECT_FALSE(SaveWordDocument(noDocument));

    WordApplication unnamed;
    // A document that has never been saved under a name cannot be saved in place, so the helper
    // returns false without a message.
    unnamed.Documents().Add(); // never saved under a name
    EXPECT_FALSE(SaveWordDocument(unnamed));
    EXPECT_TRUE(messages.shown.isEmpty());
}
