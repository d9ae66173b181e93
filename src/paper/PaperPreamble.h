#pragma once

#include <QString>

#include <optional>

class WordApplication;
class WorkingCopy;

/// The opening steps every paper document shares (the question paper, the answer papers, the blank
/// answer card): the template copy, Word's fixed state, the page by paper size and layout, and the
/// title format. The layout codes are "1" to "6": horizontal text for 1, 2 and 6, vertical for 3, 4 and
/// 5; landscape for 4, 5 and 6; two text columns for 2, 3, 5 and 6.
namespace PaperPreamble {

/// A sheet in points: its long and its short side, and the title font size that goes with it.
struct SheetSize
{
    double longSide = 0;
    double shortSide = 0;
    int titleFontSize = 12;
};

/// "A4", "B4", "A3" or "B5"; nothing for any other text (the template's page then stays).
std::optional<SheetSize> sheetSize(const QString& paperSize);
/// 18 for A3, 14 for B4, 12 for every other size.
int titleFontSize(const QString& paperSize);

bool isVerticalText(const QString& layoutCode);
bool isLandscape(const QString& layoutCode);
bool isTwoColumn(const QString& layoutCode);

/// Copies the template to the paper's working file (writable, whatever the template's attributes). A missing
/// template is said, captioned "輸出試卷": by the verifying copy as "範例檔案:" ... " 不存在!" with the error icon,
/// by the plain copy as "找不到範本檔:" + the path, as the other documents of a run say it; a copy that cannot
/// be written is said by both as "無法寫入檔案:" + the paper's name and the reason, with the error icon.
/// False after either: nothing is made.
bool CopyPaperTemplate(const QString& templatePath, WorkingCopy& paper, bool verify);

/// Gives Word its caption, hides it, switches off the proofing options (the first option Word refuses ends
/// the options silently), opens the document (it becomes the active one) and leaves reading layout.
/// Errors of the caption, the opening and the view reach the caller.
void OpenPaperInWord(WordApplication& word, const QString& documentPath, const QString& caption);

/// Hides the numbering buttons "題號重排" and "題號連續" of the command bar "Quellon題庫"; never fails.
void HideNumberingButtons(WordApplication& word);

/// Lays out the active document's page (text direction, orientation, size, 42.5-point margins) and gives the
/// selection the title format (PMingLiU, bold, the size's title font size, single lines, no document grid).
/// Returns the title font size.
int SetUpPaperPage(WordApplication& word, const QString& paperSize, const QString& layoutCode);

} // namespace PaperPreamble
