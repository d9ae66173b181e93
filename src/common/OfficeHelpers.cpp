/*
 * Starts Word and Excel through replaceable factories held in function-local statics. An empty
 * factory falls back to WordApplication::Create or ExcelApplication::Create. The connect functions
 * show a message and return false when nothing starts, and let exceptions from starting pass to
 * the caller. CheckFullWord starts Word, quits it and empties the pointer, turning any exception
 * into the Starter notice. SaveWordDocument reports failure only through its optional error
 * string.
 */
#include "common/OfficeHelpers.h"

#include "platform/excel/ExcelApplication.h"
#include "platform/ui/MessageService.h"
#include "platform/word/WordApplication.h"
#include "platform/word/WordEnums.h"

#include <exception>

namespace {
// Built on first use and shared by SetWordFactory and startWord; an empty std::function tests
// false, so startWord then calls WordApplication::Create.
WordFactory& factory()
{
    static WordFactory current;
    return current;
}

std::unique_ptr<WordApplication> startWord() { return factory() ? factory()() : WordApplication::Create(); }

ExcelFactory& excelFactory()
{
    static ExcelFactory current;
    return current;
}
} // namespace

void SetExcelFactory(ExcelFactory factory) { excelFactory() = std::move(factory); }

bool ConnectExcel(std::unique_ptr<ExcelApplication>& excel)
{
    // The caller's pointer is replaced even when the result is null.
    excel = excelFactory() ? excelFactory()() : ExcelApplication::Create();
    if (!excel) {
        ShowPlainMessage(QStringLiteral("Unable to find Excel application."));
        return false;
    }
    return true;
}

void SetWordFactory(WordFactory wordFactory) { factory() = std::move(wordFactory); }

QString WordStarterHelpAddress() { return QStringLiteral("https://support.microsoft.com/zh-tw/word"); }

bool CheckFullWord(std::unique_ptr<WordApplication>& word)
{
    // The outer catch covers a throw from starting Word and from Quit; only the template marking
    // has its own catch.
    try {
        word = startWord();
        if (!word) {
            ShowPlainMessage(QStringLiteral("找不到Microsoft Word!"));
            return false;
        }
        try {
            word->NormalTemplate().Saved(true);
        } catch (const std::exception&) {
            // Quitting is what the check is about; a template that cannot be marked does not matter.
        }
        // Quitting and then resetting leaves the caller no pointer to a Word that has quit.
        word->Quit();
        word.reset();
        return true;
    } catch (const std::exception&) {
        word.reset();
        ShowPlainMessage(QStringLiteral("「題庫系統需以完整版Word輸出，您的Word版本為『Microsoft Word Starter』版，"
                                        "請先安裝完整版Word後再進行題庫試卷輸出。")
            + QStringLiteral("\r\n") + QStringLiteral("(說明：") + WordStarterHelpAddress() + QStringLiteral("）」"));
        return false;
    }
}

// No catch here, unlike CheckFullWord: a throw from startWord leaves `word` as it was and reaches
// the caller.
bool GetWordApp(std::unique_ptr<WordApplication>& word)
{
    word = startWord();
    if (!word) {
        ShowPlainMessage(QStringLiteral("Unable to find Word application."));
        return false;
    }
    return true;
}

bool ConnectWord(std::unique_ptr<WordApplication>& word) { return GetWordApp(word); }

bool SaveWordDocument(WordApplication& word, QString* error)
{
    // A throw at any step skips the later ones; the reason is copied as UTF-8 only when `error` is
    // non-null.
    try {
        word.Selection().HomeKey(wdStory);
        word.ActiveDocument().Save();
        word.NormalTemplate().Saved(true);
        return true;
    } catch (const std::exception& failure) {
        if (error)
            *error = QString::fromUtf8(failure.what());
        return false;
    }
}
