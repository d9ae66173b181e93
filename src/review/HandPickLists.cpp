/*
 * Fills and keeps in step the hand-pick page's candidate, picked and per-type summary grids.
 * Beside them, m_selection holds one comma-separated line per pick (type code, question number,
 * lesson key, difficulty code, two-digit answer count), read with GetCsvField counting from 1.
 * Every add appends such a line, appends a picked row and adds one question to its type's summary
 * row; every removal takes the same amounts off again.
 */
#include "review/HandPickLists.h"

#include "common/TextHelpers.h"
#include "common/TreeGridHelpers.h"
#include "platform/ui/StringGridModel.h"

using namespace CandidateGrid;

HandPickLists::HandPickLists(StringGridModel& candidates, StringGridModel& picked, StringGridModel& summary)
    : m_candidates(candidates)
    , m_picked(picked)
    , m_summary(summary)
{
}

void HandPickLists::setupGrids()
{
    static const char* const candidateTitles[ColumnCount] = { "狀態", "題型", "難度", "", "待選題目", "", "檔名", "題號",
        "答數", "難度Code", "題型Code", "", "查詢用題號", "CLASS_TERM", "LESN_NUM" };
    {
        const StringGridModel::UpdateBatch batch(m_candidates);
        m_candidates.setColCount(ColumnCount);
        // Each grid starts with title row 0 and one empty data row; appendPicked fills that empty
        // row first instead of adding one.
        m_candidates.setRowCount(2);
        m_candidates.setDefaultRowHeight(40);
        for (int col = 0; col < ColumnCount; ++col) {
            m_candidates.setCell(col, 0, QString::fromUtf8(candidateTitles[col]));
            m_candidates.setColWidth(col, col == 0 ? 70 : col == 1 ? 80 : col == 2 ? 50 : col == 4 ? 240 : -1);
        }
        m_candidates.setRowHeight(0, 25);
    }
    static const char* const pickedTitles[] = { "題型", "難度", "已選題目", "doc", "題號" };
    {
        const StringGridModel::UpdateBatch batch(m_picked);
        m_picked.setColCount(5);
        m_picked.setRowCount(2);
        m_picked.setDefaultRowHeight(40);
        for (int col = 0; col < 5; ++col) {
            m_picked.setCell(col, 0, QString::fromUtf8(pickedTitles[col]));
            m_picked.setColWidth(col, col == 0 ? 80 : col == 1 ? 50 : col == 2 ? 250 : -1);
        }
        m_picked.setRowHeight(0, 25);
    }
    static const char* const summaryTitles[] = { "主題型", "題型", "題數", "答數", "Key", "易", "中", "難" };
    {
        const StringGridModel::UpdateBatch batch(m_summary);
        m_summary.setColCount(16);
        m_summary.setRowCount(2);
        m_summary.setDefaultRowHeight(30);
        for (int col = 0; col < 16; ++col) {
            m_summary.setCell(col, 0, col < 8 ? QString::fromUtf8(summaryTitles[col]) : QString());
            m_summary.setColWidth(col, col == 0 ? 110 : col == 1 ? 220 : col == 4 || col > 7 ? -1 : 55);
        }
        m_summary.setRowHeight(0, 25);
    }
}

// Maps A, B and D to their labels; any other code, C and the empty code included, is shown as 困難.
QString HandPickLists::difficultyLabel(const QString& code)
{
    if (code == QLatin1String("A"))
        return QStringLiteral("簡單");
    if (code == QLatin1String("B"))
        return QStringLiteral("中等");
    if (code == QLatin1String("D"))
        return QStringLiteral("挑戰");
    return QStringLiteral("困難");
}

// Drops as many leading characters as the level and subject codes have together: with a
// two-character level and a two-character subject, "AB120045" becomes "0045". The characters
// themselves are not compared.
QString HandPickLists::shortNumber(const QString& quesNo, const QString& schoGrd, const QString& subjCode)
{
    return quesNo.mid(schoGrd.size() + subjCode.size());
}

bool HandPickLists::isPicked(const QString& quesNo) const
{
    // Both the number and each line are wrapped in commas so only whole fields match: "12" is
    // found in 1,12,… but not in 1,112,…. A number equal to any field of a line counts as picked.
    const QString key = QLatin1Char(',') + quesNo + QLatin1Char(',');
    for (const QString& line : m_selection) {
        if ((QLatin1Char(',') + line + QLatin1Char(',')).contains(key))
            return true;
    }
    return false;
}

void HandPickLists::clear()
{
    ClearGrid(m_candidates);
    ClearGrid(m_picked);
    ClearGrid(m_summary);
    m_selection.clear();
}

// With no types the summary is only cleared; otherwise one row per type follows the title row,
// every count starting at "0" for count() to add to.
void HandPickLists::fillSummary(const QList<HandPickQueries::TypeRow>& types)
{
    const StringGridModel::UpdateBatch batch(m_summary);
    ClearGrid(m_summary);
    if (types.isEmpty())
        return;
    m_summary.setRowCount(int(types.size()) + 1);
    int row = 1;
    for (const HandPickQueries::TypeRow& type : types) {
        m_summary.setCell(SumColMainType, row, type.mainTypeDesc);
        m_summary.setCell(SumColType, row, type.typeDesc);
        m_summary.setCell(SumColTypeCode, row, type.type);
        for (int col : { SumColQuesCount, SumColAnsCount, SumColEasy, SumColMedium, SumColHard })
            m_summary.setCell(col, row, QStringLiteral("0"));
        ++row;
    }
}

void HandPickLists::fillCandidates(
    const QList<QuestionRecord>& records, const QString& quesDocPath, const QString& schoGrd, const QString& subjCode)
{
    const StringGridModel::UpdateBatch batch(m_candidates);
    ClearGrid(m_candidates);
    if (records.isEmpty())
        return;
    m_candidates.setRowCount(int(records.size()) + 1);
    int row = 1;
    for (const QuestionRecord& r : records) {
        // The tick comes from m_selection, so filling the candidates again keeps questions picked
        // earlier marked.
        m_candidates.setCell(ColTick, row, isPicked(r.quesNo) ? QStringLiteral("V") : QString());
        m_candidates.setCell(ColType, row, r.typeDesc.left(8));
        m_candidates.setCell(ColDifficulty, row, difficultyLabel(r.difficulty));
        m_candidates.setCell(ColText, row, r.detail);
        m_candidates.setCell(ColDoc, row, r.documentPath(quesDocPath));
        m_candidates.setCell(ColQuesNo, row, r.quesNo);
        m_candidates.setCell(ColAnsNum, row, r.ansNum);
        m_candidates.setCell(ColDifficultyCode, row, r.difficulty);
        m_candidates.setCell(ColTypeCode, row, r.quesType);
        m_candidates.setCell(ColShortNo, row, shortNumber(r.quesNo, schoGrd, subjCode));
        m_candidates.setCell(ColClassTerm, row, r.classTerm);
        m_candidates.setCell(ColLessonNum, row, r.lesnNum);
        ++row;
    }
}

int HandPickLists::appendPicked(const QStringList& cells)
{
    // The last row is reused while its type cell is empty, as the single empty data row after
    // setup or a clear is; otherwise one row is added. Returns the row written.
    int row = m_picked.rowCount() - 1;
    if (!m_picked.cell(SelColType, row).isEmpty()) {
        m_picked.setRowCount(m_picked.rowCount() + 1);
        ++row;
    }
    m_picked.setRowTexts(row, cells);
    return row;
}

int HandPickLists::summaryRow(const QString& type) const
{
    // Row 0 is the title row; -1 when the type is not in the summary, and count() then changes
    // nothing.
    for (int row = 1; row < m_summary.rowCount(); ++row) {
        if (m_summary.cell(SumColTypeCode, row) == type)
            return row;
    }
    return -1;
}

void HandPickLists::count(const QString& type, int answers, const QString& difficultyCode, int sign)
{
    const int row = summaryRow(type);
    if (row < 0)
        return;
    const auto add = [&](int col, int delta) {
        m_summary.setCell(col, row, QString::number(m_summary.cell(col, row).toInt() + delta));
    };
    // sign is +1 for an add and -1 for a removal, and the answer column moves by sign times
    // answers: removing a C question with 3 answers takes 1 from 題數, 3 from 答數 and 1 from 難. Code
    // D moves only the two totals.
    add(SumColQuesCount, sign);
    add(SumColAnsCount, sign * answers);
    if (difficultyCode == QLatin1String("A"))
        add(SumColEasy, sign);
    else if (difficultyCode == QLatin1String("B"))
        add(SumColMedium, sign);
    else if (difficultyCode == QLatin1String("C"))
        add(SumColHard, sign);
}

/// The difficulty code of a grid's difficulty label (D has no summary column of its own).
static QString codeOfLabel(const QString& label)
{
    // Reads back the label difficultyLabel wrote, so a candidate whose code was none of A, B or D
    // shows 困難 and is counted as C.
    if (label == QStringLiteral("簡單"))
        return QStringLiteral("A");
    if (label == QStringLiteral("中等"))
        return QStringLiteral("B");
    if (label == QStringLiteral("困難"))
        return QStringLiteral("C");
    return QStringLiteral("D");
}

int HandPickLists::addQuestion(int candidateRow, const QuestionRecord& record)
{
    // The selection line comes from the record, while the picked row and the summary amounts come
    // from the candidate grid's cells at candidateRow.
    m_selection << record.quesType + QLatin1Char(',') + record.quesNo + QLatin1Char(',') + record.lessonKey()
            + QLatin1Char(',') + record.difficulty + QLatin1Char(',') + ZeroPad(record.ansNum.toInt(), 2);
    const int row = appendPicked({ m_candidates.cell(ColType, candidateRow), m_candidates.cell(ColDifficulty, candidateRow),
        m_candidates.cell(ColText, candidateRow), m_candidates.cell(ColDoc, candidateRow),
        m_candidates.cell(ColQuesNo, candidateRow) });
    count(m_candidates.cell(ColTypeCode, candidateRow), m_candidates.cell(ColAnsNum, candidateRow).toInt(),
        codeOfLabel(m_candidates.cell(ColDifficulty, candidateRow)), +1);
    return row;
}

int HandPickLists::addQuestionByNumber(
    const QuestionRecord& record, const QString& quesDocPath, const QString& schoGrd, const QString& subjCode)
{
    m_selection << record.quesType + QLatin1Char(',') + record.quesNo + QLatin1Char(',') + record.lessonKey()
            + QLatin1Char(',') + record.difficulty + QLatin1Char(',') + ZeroPad(record.ansNum.toInt(), 2);
    // Unlike addQuestion, the picked row's first cell is the short number rather than the type
    // label, the candidate grid is not read, and the summary uses the record's own type and
    // difficulty codes.
    const int row = appendPicked({ shortNumber(record.quesNo, schoGrd, subjCode), difficultyLabel(record.difficulty),
        record.detail, record.documentPath(quesDocPath), record.quesNo });
    count(record.quesType, record.ansNum.toInt(), record.difficulty, +1);
    return row;
}

void HandPickLists::removeCandidate(int candidateRow)
{
    const QString number = m_candidates.cell(ColQuesNo, candidateRow);
    for (qsizetype i = 0; i < m_selection.size(); ++i) {
        if (GetCsvField(m_selection[i], 2) == number) {
            m_selection.removeAt(i);
            break;
        }
    }
    const QString document = m_candidates.cell(ColDoc, candidateRow);
    // The summary is lowered from the candidate's cells whether or not a selection line was found;
    // only the first matching line was dropped.
    count(m_candidates.cell(ColTypeCode, candidateRow), m_candidates.cell(ColAnsNum, candidateRow).toInt(),
        codeOfLabel(m_candidates.cell(ColDifficulty, candidateRow)), -1);
    // The picked row is found by its document path, not its number, and only the first match is
    // deleted; the candidate's tick cell is not changed here.
    for (int row = 1; row < m_picked.rowCount(); ++row) {
        if (m_picked.cell(SelColDoc, row) == document) {
            DeleteGridRow(m_picked, row);
            break;
        }
    }
}

void HandPickLists::removePicked(int pickedRow)
{
    const QString number = m_picked.cell(SelColQuesNo, pickedRow);
    for (qsizetype i = 0; i < m_selection.size(); ++i) {
        const QString line = m_selection[i];
        if (GetCsvField(line, 2) != number)
            continue;
        // The amounts come from the selection line itself: field 1 type, field 5 answers, field 4
        // difficulty code.
        count(GetCsvField(line, 1), GetCsvField(line, 5).toInt(), GetCsvField(line, 4), -1);
        // Every candidate row with that number loses its tick; the picked grid's row is not
        // deleted here, and nothing changes when no selection line matches.
        for (int row = 1; row < m_candidates.rowCount(); ++row) {
            if (m_candidates.cell(ColQuesNo, row) == number)
                m_candidates.setCell(ColTick, row, QString());
        }
        m_selection.removeAt(i);
        return;
    }
}

void HandPickLists::clearAll()
{
    ClearGrid(m_picked);
    // Counts are taken off line by line instead of zeroed, so the summary keeps its type rows and
    // returns to what it held before these picks.
    for (const QString& line : m_selection)
        count(GetCsvField(line, 1), GetCsvField(line, 5).toInt(), GetCsvField(line, 4), -1);
    m_selection.clear();
    for (int row = 1; row < m_candidates.rowCount(); ++row)
        m_candidates.setCell(ColTick, row, QString());
}

int HandPickLists::selectAll()
{
    int last = -1;
    const StringGridModel::UpdateBatch batch(m_picked);
    for (int row = 1; row < m_candidates.rowCount(); ++row) {
        // Skips rows already ticked and rows without a question number, such as the single empty
        // data row of an empty grid.
        if (!m_candidates.cell(ColTick, row).isEmpty() || m_candidates.cell(ColQuesNo, row).isEmpty())
            continue;
        m_candidates.setCell(ColTick, row, QStringLiteral("V"));
        // Here the lesson key is the class term followed by the lesson number, both taken from the
        // candidate cells.
        m_selection << m_candidates.cell(ColTypeCode, row) + QLatin1Char(',') + m_candidates.cell(ColQuesNo, row)
                + QLatin1Char(',') + m_candidates.cell(ColClassTerm, row) + m_candidates.cell(ColLessonNum, row)
                + QLatin1Char(',') + m_candidates.cell(ColDifficultyCode, row) + QLatin1Char(',')
                + ZeroPad(m_candidates.cell(ColAnsNum, row).toInt(), 2);
        last = appendPicked({ m_candidates.cell(ColType, row), m_candidates.cell(ColDifficulty, row),
            m_candidates.cell(ColText, row), m_candidates.cell(ColDoc, row), m_candidates.cell(ColQuesNo, row) });
        count(m_candidates.cell(ColTypeCode, row), m_candidates.cell(ColAnsNum, row).toInt(),
            codeOfLabel(m_candidates.cell(ColDifficulty, row)), +1);
    }
    // The last picked row written, or -1 when every row was skipped.
    return last;
}
