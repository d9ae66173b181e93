#include "review/TForm32.h"
#include "ui_TForm32.h"

#include "common/SavedWork.h"
#include "common/TextHelpers.h"
#include "common/TreeGridHelpers.h"
#include "platform/os/AppContext.h"
#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"

#include <QComboBox>
#include <QLabel>

// What a save reads of the hand-pick page and what a resume brings back to it.

namespace {

/// The code the selected item of a filter carries; empty for the prompt (item 0) or an item without one.
QString filterCode(const QComboBox* combo)
{
    return combo->currentIndex() > 0 ? combo->currentData().toString() : QString();
}

/// Selects the first item from index 1 that carries `code`; no such item leaves the combo as it is.
void selectCode(QComboBox* combo, const QString& code)
{
    for (int i = 1; i < combo->count(); ++i) {
        if (combo->itemData(i).toString() == code) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

} // namespace

QStringList TForm32::filterCodes() const
{
    return { filterCode(m_ui->ComboBoxQuesType), filterCode(m_ui->ComboBoxDifc), filterCode(m_ui->ComboBoxClassTerm) };
}

void TForm32::restorePicks(SavedWork& saved, const HandPickRange& filters)
{
    saved.variables(m_range);
    m_range.QuesDocPath = QuesDocFolder(AppContext::current().appDir(), m_range.SchoGrd, m_range.SubjCode);
    m_range.ComposeMode = QStringLiteral("3");
    // The range filters read the range page as it was just restored, not whatever composition this page last held.
    receiveFilters(filters);
    PrepareSelection();

    HandPickLists& lists = *m_lists;
    if (const std::optional<QStringList> lines = saved.selectionLines(QLatin1Char('4')))
        lists.selection() = *lines;
    m_ui->LabelQCount->setText(QString::number(lists.selection().size()));

    if (const auto savedFilters = saved.filters()) {
        const std::pair<const char*, QComboBox*> combos[]
            = { { "001", m_ui->ComboBoxQuesType }, { "002", m_ui->ComboBoxDifc }, { "003", m_ui->ComboBoxClassTerm } };
        for (const auto& [row, code] : *savedFilters) {
            for (const auto& [savedRow, combo] : combos) {
                if (row == QLatin1String(savedRow))
                    selectCode(combo, code);
            }
        }
    }
    LoadQuestionList();

    // The picked questions as a pick from the list shows them, counted in their type's summary row; a question
    // no longer in the bank, or of a type the range no longer offers, is left out of both.
    StringGridView* pickedView = m_ui->StringGrid2;
    StringGridModel& picked = pickedView->grid();
    StringGridModel& summary = m_ui->StringGrid1C->grid();
    ClearGrid(picked);
    const StringGridModel::UpdateBatch batch(picked);
    for (const QString& line : lists.selection()) {
        const auto parts = saved.question(GetCsvField(line, 2));
        if (!parts || parts->empty())
            continue;
        const SavedWork::QuestionPart& q = parts->front();
        int row = picked.rowCount() - 1;
        if (!picked.cell(lists.SelColType, row).isEmpty()) {
            picked.setRowCount(picked.rowCount() + 1);
            ++row;
        }
        picked.setCell(lists.SelColType, row, q.typeDesc.left(8));
        picked.setCell(lists.SelColDifficulty, row, HandPickLists::difficultyLabel(q.difficulty));
        picked.setCell(lists.SelColQuestion, row, q.text);
        picked.setCell(lists.SelColDoc, row,
            m_range.QuesDocPath + q.classTerm + q.lessonNum + QLatin1Char('/') + q.quesNo + QStringLiteral(".docx"));
        picked.setCell(lists.SelColQuesNo, row, q.quesNo);
        pickedView->setRow(row);

        for (int sum = 1; sum < summary.rowCount(); ++sum) {
            if (summary.cell(lists.SumColTypeCode, sum) != q.type)
                continue;
            const auto add = [&](int col, int delta) {
                summary.setCell(col, sum, QString::number(summary.cell(col, sum).toInt() + delta));
            };
            add(lists.SumColQuesCount, 1);
            add(lists.SumColAnsCount, q.answers);
            if (q.difficulty == QLatin1String("A"))
                add(lists.SumColEasy, 1);
            else if (q.difficulty == QLatin1String("B"))
                add(lists.SumColMedium, 1);
            else if (q.difficulty == QLatin1String("C"))
                add(lists.SumColHard, 1);
            break;
        }
    }
}
