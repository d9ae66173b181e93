/*
 * Holds the opening steps every paper document shares. The template is copied to the working file,
 * and Word is set up hidden with its proofing options off. The page is then laid out by paper size
 * and layout code, with the title format given to the selection. CopyPaperTemplate comes first and
 * its false result ends the paper. OpenPaperInWord makes the document active, which SetUpPaperPage
 * then formats; HideNumberingButtons works on Word's command bar whatever document is open.
 */
#include "paper/PaperPreamble.h"

#include "paper/WorkingCopy.h"
#include "platform/ui/MessageService.h"
#include "platform/word/WordApplication.h"
#include "platform/word/WordError.h"
#include "platform/word/format/WordFormat.h"

#include <QFileInfo>

namespace PaperPreamble {

namespace {

bool inCodes(const QString& code, std::initializer_list<const char*> codes)
{
    // Codes are compared as exact text, so " 3" or "03" match no layout.
    for (const char* c : codes)
        if (code == QLatin1String(c))
            return true;
    return false;
}

} // namespace

std::optional<SheetSize> sheetSize(const QString& paperSize)
{
    // Sides are in points, long side first; SetUpPaperPage chooses which becomes the width.
    if (paperSize == QLatin1String("A4"))
        return SheetSize { 841.95, 595.35, 12 };
    if (paperSize == QLatin1String("B4"))
        return SheetSize { 1031.95, 728.6, 14 };
    if (paperSize == QLatin1String("A3"))
        return SheetSize { 1190.7, 841.95, 18 };
    if (paperSize == QLatin1String("B5"))
        return SheetSize { 728.55, 515.95, 12 };
    return std::nullopt;
}

int titleFontSize(const QString& paperSize)
{
    const auto size = sheetSize(paperSize);
    // An unknown size gives 12, the same fallback SetUpPaperPage uses.
    return size ? size->titleFontSize : 12;
}

bool isVerticalText(const QString& layoutCode) { return inCodes(layoutCode, { "3", "4", "5" }); }

bool isLandscape(const QString& layoutCode) { return inCodes(layoutCode, { "4", "5", "6" }); }

bool isTwoColumn(const QString& layoutCode) { return inCodes(layoutCode, { "2", "3", "5", "6" }); }

bool CopyPaperTemplate(const QString& templatePath, WorkingCopy& paper, bool verify)
{
    const QString caption = QStringLiteral("輸出試卷");
    // isFile is false for a directory as well as for a missing path, so both take this branch.
    if (!QFileInfo(templatePath).isFile()) {
        if (verify)
            ShowMsgBox(caption, QStringLiteral("範例檔案:") + templatePath + QStringLiteral(" 不存在!"), 16);
        else
            ShowMsgBox(caption, QStringLiteral("找不到範本檔:") + templatePath, 64);
        return false;
    }
    QString error;
    // The copy's own failure text comes back through `error` and is shown as it is.
    if (!paper.copyTemplate(templatePath, &error)) {
        ShowMsgBox(caption, error, 16);
        return false;
    }
    return true;
}

void OpenPaperInWord(WordApplication& word, const QString& documentPath, const QString& caption)
{
    word.Caption(caption);
    // Word is hidden before anything is opened, so the document's building is never shown.
    word.Visible(false);
    // All options sit in one try, so an option that throws skips every option after it.
    try {
        WordOptions& options = word.Options();
        options.CheckSpellingAsYouType(false);
        options.CheckGrammarAsYouType(false);
        options.SuggestSpellingCorrections(false);
        options.SuggestFromMainDictionaryOnly(false);
        options.CheckGrammarWithSpelling(false);
        options.ShowReadabilityStatistics(false);
        options.IgnoreUppercase(false);
        options.IgnoreMixedDigits(false);
        options.IgnoreInternetAndFileAddresses(false);
        options.AllowCombinedAuxiliaryForms(false);
        options.EnableMisusedWordsDictionary(false);
        options.AllowCompoundNounProcessing(false);
        options.UseGermanSpellingReform(false);
        options.ReplaceSelection(true);
        options.AllowReadingMode(false);
    } catch (const WordError&) {
        // An option this Word does not know keeps Word's own value from there on.
    }
    word.Documents().Open(documentPath);
    // Reading layout is left after opening, since it is a view of the newly active window.
    word.ActiveWindow().View().ReadingLayout(false);
}

void HideNumberingButtons(WordApplication& word)
{
    // If the bar or the first button is missing, the throw also skips the second button.
    try {
        WordCommandBar& bar = word.CommandBars(QStringLiteral("Quellon題庫"));
        bar.Controls(QStringLiteral("題號重排")).Visible(false);
        bar.Controls(QStringLiteral("題號連續")).Visible(false);
    } catch (const WordError&) {
        // A Word without the bar or its buttons has nothing to hide.
    }
}

int SetUpPaperPage(WordApplication& word, const QString& paperSize, const QString& layoutCode)
{
    WordDocument& doc = word.ActiveDocument();
    const bool vertical = isVerticalText(layoutCode);
    const bool landscape = isLandscape(layoutCode);
    // Text direction and orientation are set before the sizes, so the width and height given below
    // are the ones that stay.
    doc.Content().Orientation(vertical ? wdTextOrientationVerticalFarEast : wdTextOrientationHorizontal);
    doc.PageSetup().Orientation(landscape ? wdOrientLandscape : wdOrientPortrait);
    const auto size = sheetSize(paperSize);
    if (size) {
        // For example, B4 landscape: width 1031.95, height 728.6, title font 14; B4 portrait swaps
        // the two sides. An unknown size leaves the template's page as it is and returns 12.
        if (landscape) {
            doc.PageSetup().PageWidth(size->longSide);
            doc.PageSetup().PageHeight(size->shortSide);
        } else {
            doc.PageSetup().PageHeight(size->longSide);
            doc.PageSetup().PageWidth(size->shortSide);
        }
    }
    const int fontSize = size ? size->titleFontSize : 12;
    // 42.5 points is about 1.5 cm on every side.
    doc.PageSetup().TopMargin(42.5);
    doc.PageSetup().BottomMargin(42.5);
    doc.PageSetup().LeftMargin(42.5);
    doc.PageSetup().RightMargin(42.5);

    WordSelection& sel = word.Selection();
    // The format is set on the selection, so it applies to the title text typed at it next.
    sel.Font().Name(QStringLiteral("PMingLiU"));
    sel.Font().Bold(true);
    sel.Font().Size(fontSize);
    sel.Font().Spacing(0);
    sel.ParagraphFormat().LineSpacingRule(wdLineSpaceSingle);
    sel.ParagraphFormat().DisableLineHeightGrid(true);
    return fontSize;
}

} // namespace PaperPreamble
