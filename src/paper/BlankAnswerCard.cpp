// The blank answer card of a mobile-marking composition: a ready-made card document for 40 or 70 questions,
// copied into the temporary folder, opened in the run's Word and saved.

#include "paper/TFormQUES4.h"

#include "common/FileHelpers.h"
#include "common/OfficeHelpers.h"
#include "common/TextHelpers.h"
#include "paper/PaperPreamble.h"
#include "paper/WorkingCopy.h"
#include "paper/answers/AnswerCardPicture.h"
#include "platform/os/AppContext.h"
#include "platform/ui/MessageService.h"

#include <QFileInfo>

bool TFormQUES4::OutputBlankAnswerCard(WordApplication& word)
{
    // The card has a row for every question on the paper; questions the paper left out are not counted.
    int questions = 0;
    for (const QString& line : MemoQuestion)
        questions += LeftOutQuestions.contains(GetCsvField(line, 2)) ? 0 : 1;
    const QString target
        = OutputNaming::blankAnswerCardPath(AppContext::current().tempDir(), AnswerCardPicture::seventyCard(questions));
    const QString source = AppContext::current().appPath(QStringLiteral("Exe/") + QFileInfo(target).fileName());
    if (!QFileInfo(source).isFile()) {
        ShowMsgBox(QStringLiteral("注意"), QStringLiteral("找不到答案卡範本:") + source, 64);
        return false;
    }
    // A card of an earlier variant that is still open stays, and is the one saved again.
    QString why;
    if (!DeleteClosedFile(target)) {
        PaperPreamble::OpenPaperInWord(word, target, QStringLiteral("Quellon題庫"));
        if (SaveWordDocument(word, &why))
            return true;
        ShowMsgBox(QStringLiteral("輸出試卷"), QStringLiteral("試卷輸出未完成:") + why, 16);
        return false;
    }
    WorkingCopy card(target);
    if (card.copyTemplate(source, &why)) {
        card.openInWord(word, QStringLiteral("Quellon題庫"));
        if (card.putInPlace(&why))
            return true;
    }
    ShowMsgBox(QStringLiteral("輸出試卷"), QStringLiteral("試卷輸出未完成:") + why, 16);
    return false;
}
