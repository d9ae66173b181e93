/*
 * Builds a paper outside the wizard pages. A layout code is chosen from the subject's bank row,
 * the paper type table is refilled, and the layout page gets the range and its options.
 * WriteDocuments then has that page's builders write each document into a Word instance, which it
 * saves and shows.
 */
#include "compose/OneStepOutput.h"

#include "common/OfficeHelpers.h"
#include "common/TreeGridHelpers.h"
#include "paper/LayoutQueries.h"
#include "paper/RemovedLinks.h"
#include "paper/TFormQUES4.h"
#include "platform/os/AppContext.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/StringGridModel.h"
#include "platform/word/WordApplication.h"

#include <QScopeGuard>

namespace OneStep {

QString LayoutCodeFor(bool found, int bookNum, const QString& schoGrd, const QString& subjCode)
{
    // With no row the result is "5", even for the two grade and subject pairs that are forced to
    // "1" below.
    if (!found)
        return QStringLiteral("5");
    const bool social = subjCode == QLatin1String("SO");
    QString code;
    // Examples: one book in SO gives "4", two books in SO give "1", three books or a BOOK_NUM of 0
    // give "2".
    if (bookNum == 1)
        code = social ? QStringLiteral("4") : QStringLiteral("5");
    else
        code = bookNum == 2 && social ? QStringLiteral("1") : QStringLiteral("2");
    if ((schoGrd == QLatin1String("1") && subjCode == QLatin1String("LI"))
        || (schoGrd == QLatin1String("2") && subjCode == QLatin1String("EN")))
        code = QStringLiteral("1");
    return code;
}

QString ChooseLayoutCode(const StatementRunner& run, const QString& schoGrd, const QString& subjCode)
{
    RangeBlock range;
    range.SchoGrd = schoGrd;
    range.SubjCode = subjCode;
    const auto rows = run(LayoutQueries::subjectRow(range));
    const bool found = rows && !rows->isEmpty();
    // BOOK_NUM is the second column of the first row; a text that is not a number reads as 0 and
    // so leads to "2".
    return LayoutCodeFor(found, found ? rows->first().value(1).toInt() : 0, schoGrd, subjCode);
}

void WritePaperTypeTable(StringGridModel& table, const QList<QStringList>& rows)
{
    ClearGrid(table);
    const StringGridModel::UpdateBatch batch(table);
    for (int i = 0; i < rows.size(); ++i) {
        // The first type fills the empty row the cleared table keeps; the others each add one.
        if (i > 0)
            table.setRowCount(table.rowCount() + 1);
        table.setRowTexts(i + 1, rows[i]);
    }
}

void HandToLayoutPage(TFormQUES4& page, const RangeBlock& range, const QStringList& lines)
{
    page.MemoQuestion = lines;
    // The range fields are set before ResetOutputOptions, LoadSubjectName and BuildPaperTitle, so
    // those calls run with this paper's range in place.
    page.Range.ComposeMode = range.ComposeMode;
    page.Range.QuesDocPath = QuesDocFolder(AppContext::current().appDir(), range.SchoGrd, range.SubjCode);
    page.Range.SchoGrd = range.SchoGrd;
    page.Range.SubjCode = range.SubjCode;
    page.Range.LessonList = range.LessonList;
    page.ResetOutputOptions();
    page.UseLayoutTemplate = true;
    page.BracketFirst = true;
    page.LoadSubjectName();
    page.BuildPaperTitle(page.PaperTitle, 0, QString());
    // An unsaved paper: its documents go to the temporary folder.
    page.OutputPrefix.clear();
}

bool WriteDocuments(const OutputLinks& links, const QString& layoutCode, const QList<Document>& documents)
{
    Q_ASSERT(links.layoutPage);
    TFormQUES4& page = *links.layoutPage;
    std::unique_ptr<WordApplication> word;
    if (!ConnectWord(word))
        return false;
    // The guard is declared after `word`, so it runs before `word` is destroyed; on every return
    // after connecting it moves the Word into openWords when that list is given.
    const auto keepOpen = qScopeGuard([&] {
        if (links.openWords)
            links.openWords->push_back(std::move(word));
    });
    const QString paperSize = QStringLiteral("A4");
    for (const Document& document : documents) {
        const bool written = document.detailedAnswers
            ? page.OutputDetailedAnswerPaper(paperSize, layoutCode, *word, document.kind, false)
            : page.OutputQuestionPaper(paperSize, layoutCode, *word, document.kind, false);
        // Events are handled between documents so the program does not stall during a long run.
        AppContext::current().processEvents();
        if (!written) {
            // What was written stays for the teacher to see; nothing more is made of an incomplete paper.
            word->Visible(true);
            return false;
        }
    }
    // Removed links and embedded content are reported once per run, only after every document has
    // been written.
    ShowRemovedLinks(word->linksRemoved());
    ShowEmbeddedContent(word->embeddedRemoved());
    if (!SaveWordDocument(*word)) {
        ShowMsgBox(QStringLiteral("Quellon命題系統"), QStringLiteral("試卷無法存檔!"), 16);
        word->Visible(true);
        return false;
    }
    word->Visible(true);
    return true;
}

} // namespace OneStep
