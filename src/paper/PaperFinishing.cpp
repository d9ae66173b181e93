/*
 * Finishes a paper document in Word. It picks the score-range template by text direction and paper
 * size, and turns the bopomofo tone marks of the whole story sideways. It sets every "○" in 標楷體
 * and flattens an empty last paragraph. Each step works on the document or selection it is given.
 */
#include "paper/PaperFinishing.h"

#include "platform/word/WordApplication.h"
#include "platform/word/WordDocument.h"
#include "platform/word/WordEnums.h"
#include "platform/word/WordFind.h"
#include "platform/word/WordRange.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/model/DocModel.h"

namespace PaperFinishing {

QString scoreRangeDocument(bool verticalText, const QString& paperSize)
{
    // A horizontal paper takes the same template whatever its size.
    if (!verticalText)
        return QStringLiteral("exe/TitleRange.docx");
    return paperSize == u"B5" ? QStringLiteral("exe/TitleRangeH_B5.docx") : QStringLiteral("exe/TitleRangeH.docx");
}

void FixVerticalToneMarks(WordSelection& sel)
{
    sel.HomeKey(wdStory);
    for (const QString& mark : { QStringLiteral("ˊ"), QStringLiteral("ˇ"), QStringLiteral("ˋ") }) {
        // Each search starts at the selection, so collapsing past the found mark lets the next
        // Find move on; without the MoveRight, the same mark would be found again and the loop
        // would not end.
        while (true) {
            sel.Find().ClearFormatting();
            sel.Find().Text(mark);
            sel.Find().Execute();
            if (!sel.Find().Found())
                break;
            sel.Range().HorizontalInVertical(1);
            sel.MoveRight(wdCharacter, 1);
        }
        // Back to the story's start so the next mark is searched through the whole document.
        sel.HomeKey(wdStory);
    }
}

void SetCircleFont(WordApplication& word)
{
    WordView& view = word.ActiveWindow().View();
    WordSelection& sel = word.Selection();
    // Field codes are shown so the search also reaches "○" written inside fields.
    view.ShowFieldCodes(true);
    sel.HomeKey(wdStory);
    WordFind& find = sel.Find();
    find.ClearFormatting();
    find.Text(QStringLiteral("○"));
    find.Replacement().Text(QStringLiteral("○"));
    find.Replacement().Font().Name(QStringLiteral("標楷體"));
    find.Forward(true);
    // The replacement text equals the search text; with Format true, only the replacement's font
    // is applied. wdFindContinue wraps around the story, so the start position does not limit the
    // replace-all.
    find.Execute(QStringLiteral("○"), false, false, false, false, false, true, wdFindContinue, true,
        QStringLiteral("○"), wdReplaceAll);
    view.ShowFieldCodes(false);
}

void ShrinkEmptyEnd(WordDocument& document)
{
    const DocModel& model = document.model();
    const int end = model.storyEnd();
    const int start = model.paragraphStart(end);
    if (model.printsSomething(start, end))
        return;
    // end + 1 takes in the final paragraph mark, so the mark's own line height and font shrink
    // too.
    WordRange last = document.Range(start, end + 1);
    last.ParagraphFormat().LineSpacingRule(wdLineSpaceExactly);
    last.ParagraphFormat().LineSpacing(1);
    last.Font().Size(1);
}

} // namespace PaperFinishing
