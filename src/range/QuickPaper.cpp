/*
 * Runs the range form's quick paper. It checks that the range has questions and asks for the
 * question count N. For each requested copy it draws a paper through OneStep::DrawPaper, writes
 * the paper type table, hands the selection to the layout page and writes the chosen documents.
 * The shared m_oneStep state must already hold a layout page; its progress window is optional.
 * ImageOut stays disabled while the paper is made, and every exit path enables it again.
 */
#include "range/TFormRange.h"
#include "ui_TFormRange.h"

#include "common/TFormOutForm.h"
#include "common/TreeGridHelpers.h"
#include "paper/TFormQUES4.h"
#include "platform/os/AppContext.h"
#include "platform/ui/MessageService.h"
#include "range/OneStepDraw.h"
#include "range/SubjectTree.h"
#include "range/TFormRangeA.h"

#include <QLineEdit>
#include <QTreeWidgetItemIterator>

namespace {
const QString kTitle = QStringLiteral("Quellon命題系統");
const QString kShortRange = QStringLiteral("因答案數量問題，此範圍不適合做自動出題；請考慮加大選擇範圍!");
const QString kCloseWord = QStringLiteral("當試卷輸出完成後，如要再重新出題，請先關閉WORD程式。");
} // namespace

void TFormRange::setMemoQuestion(const QStringList& lines)
{
    m_ui->MemoQuestion->setPlainText(lines.join(QLatin1Char('\n')));
}

void TFormRange::closeProgress()
{
    // The progress window is optional, so a missing one is skipped here and wherever it is reset.
    if (m_oneStep.progress)
        m_oneStep.progress->hide();
}

// Each exit of QuickPaper ends here, undoing the hide() before the documents are written and the
// disabling of ImageOut.
void TFormRange::endQuickPaper()
{
    closeProgress();
    show();
    m_ui->ImageOut->setEnabled(true);
}

// Returns "20" as soon as one checked node has data other than "2". It returns "15" only for
// subject NA when every checked node has data "2"; with no node checked it returns "20".
QString TFormRange::proposedQuickCount() const
{
    bool drillsOnly = false;
    for (QTreeWidgetItemIterator it(m_ui->TreeView2); *it; ++it) {
        if (!IsNodeChecked(*it))
            continue;
        if (RangeTrees::nodeData(*it) != QLatin1String("2"))
            return QStringLiteral("20");
        drillsOnly = true;
    }
    return SubjCode == QLatin1String("NA") && drillsOnly ? QStringLiteral("15") : QStringLiteral("20");
}

void TFormRange::QuickPaper()
{
    Q_ASSERT(m_oneStep.layoutPage);
    m_ui->ImageOut->setEnabled(false);
    CountRangeQuestions();
    // CountRangeQuestions fills LabelQCount, so a "0" there means the range holds no drawable
    // question.
    if (m_ui->LabelQCount->text() == QLatin1String("0")) {
        ShowMsgBox(kTitle, QStringLiteral("此範圍無題數,請重新選擇!"), 0);
        m_ui->ImageOut->setEnabled(true);
        return;
    }

    int n = 0;
    {
        // The dialog is scoped so it is destroyed before drawing starts; cancelling restores the
        // button and stops.
        TFormRangeA dialog(this);
        dialog.LabelAllCount->setText(m_ui->LabelQCount->text());
        dialog.EditCount->setText(proposedQuickCount());
        if (dialog.exec() != QDialog::Accepted) {
            m_ui->ImageOut->setEnabled(true);
            return;
        }
        n = dialog.count();
    }

    TFormQUES4& layout = *m_oneStep.layoutPage;
    layout.MemoFileList.clear();
    layout.OutputPrefix.clear();

    OneStep::DrawRequest request;
    request.picker = OneStep::Picker::Quick;
    request.schoGrd = SchoGrd;
    request.subjCode = SubjCode;
    request.lessonList = LessonList;
    request.mobileMarking = ComposeMode == QLatin1String("8");
    request.questionCount = n;
    const StatementRunner run = QueryRunner(m_connection);
    const auto pump = [] { AppContext::current().processEvents(); };

    // The copy count is read from the combo box on each pass; text that is not a number gives no
    // copies.
    for (int copy = 1; copy <= m_ui->ComboBoxCount->currentText().toInt(); ++copy) {
        const OneStep::Draw draw = OneStep::DrawPaper(run, request, pump);
        // The memo shows whatever was drawn, even when the draw came up short.
        setMemoQuestion(draw.lines);
        switch (draw.outcome) {
        case OneStep::DrawOutcome::Drawn:
            break;
        case OneStep::DrawOutcome::NoShares:
            ShowMsgBox(kTitle, QStringLiteral("讀取系統資料有誤!"), 16);
            // NoShares reports its own message; Failed has already shown the statement's message,
            // so both just end.
            [[fallthrough]];
        case OneStep::DrawOutcome::Failed:
            endQuickPaper();
            return;
        case OneStep::DrawOutcome::Short:
            ShowMsgBox(kTitle, kShortRange, 64);
            endQuickPaper();
            // The close-Word reminder matters only once an earlier copy has been written.
            if (copy > 1)
                ShowMsgBox(kTitle, kCloseWord, 64);
            return;
        }
        Q_ASSERT(layout.paperTypeTable());
        OneStep::WritePaperTypeTable(*layout.paperTypeTable(), draw.table);
        const int lines = int(draw.lines.size());
        // On the first copy the progress total covers every copy's lines.
        if (copy == 1 && m_oneStep.progress)
            m_oneStep.progress->ResetProgress(m_ui->ComboBoxCount->currentText().toInt() * lines);

        RangeBlock range = rangeBlock();
        OneStep::HandToLayoutPage(layout, range, draw.lines);
        const QString layoutCode = OneStep::ChooseLayoutCode(run, SchoGrd, SubjCode);

        QList<OneStep::Document> documents;
        bool ownTotal = true;
        // With mobile marking two documents are written. When question and answer are combined
        // there is one, and the progress keeps its whole-run total. Otherwise two are written and
        // each copy resets the progress.
        if (request.mobileMarking) {
            documents = { { false, QStringLiteral("3") }, { false, QStringLiteral("4") } };
        } else if (ShowMsgBox(QStringLiteral("詢問"), QStringLiteral("題目答案是否合為一卷?"), 36) == IdYes) {
            documents = { { false, QStringLiteral("2") } };
            ownTotal = false;
        } else {
            documents = { { true, QStringLiteral("2") }, { false, QStringLiteral("1") } };
        }
        hide();
        if (ownTotal && m_oneStep.progress)
            m_oneStep.progress->ResetProgress(2 * lines);
        if (!OneStep::WriteDocuments(m_oneStep, layoutCode, documents)) {
            endQuickPaper();
            return;
        }
    }
    endQuickPaper();
    ShowMsgBox(kTitle, kCloseWord, 64);
}
