/*
 * Runs one-step output from the composition page. It checks the line count and score, chooses
 * which documents to write, copies the type grid into the layout page's paper type table, hands
 * the range and lines to that page, and lets OneStep write the documents. A scope guard hides the
 * progress window and restores the cursor on any early return, including a failed WriteDocuments.
 * m_oneStep.layoutPage must be set before the click.
 */
#include "compose/TFormQUES2.h"
#include "ui_TFormQUES2.h"

#include "common/PaperTypeTable.h"
#include "common/TFormOutForm.h"
#include "common/TypeGridColumns.h"
#include "paper/TFormQUES4.h"
#include "platform/os/AppContext.h"
#include "platform/os/Launcher.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"

#include <QApplication>
#include <QScopeGuard>

namespace {

const QString kTitle = QStringLiteral("Quellon命題系統");
const QString kCountCheck = QStringLiteral("題數檢查");

/// The paper type table's row of a type-grid row: the counts, picks and committed scores of the type.
QStringList paperTypeRow(const QStringList& typeRow)
{
    namespace P = PaperTypeTable;
    namespace T = TypeGrid;
    QStringList row(P::ColumnCount);
    // The scores taken are the teacher's input columns (ColInputScorePerQues/Ans), not the shown
    // score columns. Target columns not listed here stay empty, and a short type row gives empty
    // texts through value().
    const std::pair<int, int> columns[] = { { P::ColMainTypeDesc, T::ColMainTypeDesc },
        { P::ColTypeDesc, T::ColTypeDesc }, { P::ColQuesCount, T::ColQuesCount }, { P::ColAnsCount, T::ColAnsCount },
        { P::ColTypeCode, T::ColTypeCode }, { P::ColPickQuesA, T::ColPickQuesA }, { P::ColPickQuesB, T::ColPickQuesB },
        { P::ColPickQuesC, T::ColPickQuesC }, { P::ColPickAnsA, T::ColPickAnsA }, { P::ColPickAnsB, T::ColPickAnsB },
        { P::ColPickAnsC, T::ColPickAnsC }, { P::ColScorePerQues, T::ColInputScorePerQues },
        { P::ColScorePerAns, T::ColInputScorePerAns }, { P::ColMainTypeCode, T::ColMainTypeCode },
        { P::ColPickQuesD, T::ColPickQuesD }, { P::ColPickAnsD, T::ColPickAnsD } };
    for (const auto& [to, from] : columns)
        row[to] = typeRow.value(from);
    return row;
}

} // namespace

void TFormQUES2::Image24Click()
{
    Q_ASSERT(m_oneStep.layoutPage);
    commitCurrentCell();
    const QStringList lines = selectionLines();
    // Composition mode "8" caps the run at 70 lines and always writes two documents without asking
    // whether to merge them.
    const bool mobile = m_range.ComposeMode == QLatin1String("8");
    if (mobile && lines.size() > 70) {
        ShowMsgBox(kCountCheck, QStringLiteral("選擇的題目數不可超過 70 題!"), 32);
        return;
    }
    if (lines.isEmpty()) {
        ShowMsgBox(kCountCheck, QStringLiteral("請輸入選題數!"), 32);
        return;
    }
    if (lines.size() > 100
        && ShowMsgBox(kCountCheck,
               QStringLiteral("您所選擇的題目數超過 100 題，出題時可能會導致 Word 記憶體不足，請問是否要繼續？"), 36)
            == IdNo)
        return;
    const QString score = m_ui->EditScore->text();
    // The score is compared as typed text, so "100.0" or " 100" also asks for confirmation.
    if (score == QLatin1String("0") && ShowMsgBox(kTitle, QStringLiteral("您確定不配分?"), 68) == IdNo)
        return;
    if (score != QLatin1String("0") && score != QLatin1String("100")
        && ShowMsgBox(kTitle, QStringLiteral("您確定配分不是100分?"), 68) == IdNo)
        return;

    // The question document folder is recomputed from the app folder, level and subject before
    // every run and stored in m_range.
    m_range.QuesDocPath = QuesDocFolder(AppContext::current().appDir(), m_range.SchoGrd, m_range.SubjCode);

    QList<OneStep::Document> documents;
    // Progress counts one step per line per document. Example: 30 lines on two papers give 60, and
    // a merged paper gives 30.
    int total = 2 * int(lines.size());
    if (mobile) {
        documents = { { false, QStringLiteral("3") }, { false, QStringLiteral("4") } };
    } else if (ShowMsgBox(QStringLiteral("詢問"), QStringLiteral("題目答案是否合為一卷?"), 36) == IdYes) {
        documents = { { false, QStringLiteral("2") } };
        total = int(lines.size());
    } else {
        documents = { { false, QStringLiteral("1") }, { true, QStringLiteral("2") } };
    }
    if (m_oneStep.progress)
        m_oneStep.progress->ResetProgress(total);
    const QString layoutCode = OneStep::ChooseLayoutCode(m_run, m_range.SchoGrd, m_range.SubjCode);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The progress window closes and the cursor comes back however the run ends.
    auto restore = qScopeGuard([this] {
        if (m_oneStep.progress)
            m_oneStep.progress->hide();
        QApplication::restoreOverrideCursor();
    });

    TFormQUES4& layout = *m_oneStep.layoutPage;
    Q_ASSERT(layout.paperTypeTable());
    QList<QStringList> rows;
    const TypeRows grid = typeRows();
    // Row 0 is skipped, and only rows with a question count are copied, in grid order.
    for (int r = 1; r < grid.size(); ++r) {
        if (!grid[r].value(TypeGrid::ColQuesCount).isEmpty())
            rows << paperTypeRow(grid[r]);
    }
    OneStep::WritePaperTypeTable(*layout.paperTypeTable(), rows);
    OneStep::HandToLayoutPage(layout, m_range, lines);
    // The page stays shown while Word works: its grid and selection are left as they are.
    if (!OneStep::WriteDocuments(m_oneStep, layoutCode, documents))
        return;
    // A non-empty AudioFolder on the layout page is opened only after the documents were written.
    if (!layout.AudioFolder.isEmpty())
        AppContext::current().launcher().openDocument(layout.AudioFolder);
    // On success the guard is dismissed and the same cleanup runs by hand, so the window closes
    // and the cursor returns before the closing message box rather than after it.
    restore.dismiss();
    if (m_oneStep.progress)
        m_oneStep.progress->hide();
    QApplication::restoreOverrideCursor();
    ShowMsgBox(kTitle, QStringLiteral("當試卷輸出完成後，如要再重新出題，請先關閉WORD程式。"), 64);
}
