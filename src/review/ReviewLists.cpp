/*
 * Keeps the review page's grids and selection list in step. loadTypeQuestions fills the chosen
 * list from one type's selection lines and the candidate list from the bank. Add and remove move
 * rows between the two lists while count adjusts the type row's counters and storeTypeSelection
 * rewrites that type's selection lines. Selection lines are comma-separated "type,number,lesson
 * key,difficulty code,answers" with a two-character answer field. Counters live as grid text and
 * are parsed strictly on every change.
 */
#include "review/ReviewLists.h"

#include "common/SelectionList.h"
#include "common/TextHelpers.h"
#include "common/TreeGridHelpers.h"
#include "platform/ui/StringGridModel.h"
#include "review/QuestionRecord.h"
#include "review/ReviewQueries.h"

#include <QHash>

#include <stdexcept>

using namespace QuestionList;

// Surrounding blanks are allowed (" 12 " gives 12), but empty text fails toInt and throws, so a
// counter cell must hold "0" rather than nothing.
int StrictInt(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    return value;
}

double StrictNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        throw std::invalid_argument(QStringLiteral("'%1' is not a valid floating point value").arg(text).toStdString());
    return value;
}

namespace {

/// The difficulty code of a list's difficulty label.
QString codeOfLabel(const QString& label)
{
    // Any other label gives empty text, and count then changes only the question and answer
    // totals.
    if (label == QStringLiteral("易"))
        return QStringLiteral("A");
    if (label == QStringLiteral("中"))
        return QStringLiteral("B");
    if (label == QStringLiteral("難"))
        return QStringLiteral("C");
    if (label == QStringLiteral("挑戰"))
        return QStringLiteral("D");
    return {};
}

/// The row a question is appended in: the empty row 1 of an empty list, else a new last row.
int appendRow(StringGridModel& list)
{
    // Row 0 is the header and an empty difficulty cell marks an unused row. A fresh list (2 rows)
    // returns 1; a list holding a question in row 1 grows to 3 rows and returns 2.
    const int last = list.rowCount() - 1;
    if (last >= 1 && list.cell(ColDifficulty, last).isEmpty())
        return last;
    list.setRowCount(list.rowCount() + 1);
    return list.rowCount() - 1;
}

// "3" gives "03", empty gives "00", and "123" keeps its last two characters, "23".
QString twoDigits(const QString& answers) { return (QStringLiteral("00") + answers).right(2); }

} // namespace

ReviewLists::ReviewLists(StringGridModel& typeTable, StringGridModel& chosen, StringGridModel& candidates)
    : m_typeTable(typeTable)
    , m_chosen(chosen)
    , m_candidates(candidates)
{
}

void ReviewLists::setupGrids()
{
    static const char* const typeTitles[PaperTypeTable::ColumnCount] = { "主題型", "題型", "題目數", "答案數", "Key",
        "選A題", "選B題", "選C題", "選A答", "選B答", "選C答", "題配分", "答配分", "主題型代碼", "選D題", "選D答" };
    {
        const StringGridModel::UpdateBatch batch(m_typeTable);
        m_typeTable.setColCount(PaperTypeTable::ColumnCount);
        // A header row plus one empty row, the shape that appendRow recognises as empty.
        m_typeTable.setRowCount(2);
        for (int col = 0; col < PaperTypeTable::ColumnCount; ++col) {
            m_typeTable.setCell(col, 0, QString::fromUtf8(typeTitles[col]));
            m_typeTable.setColWidth(col, col == 0 ? 110 : col == 1 ? 220 : col <= 3 ? 55 : -1);
        }
        m_typeTable.setRowHeight(0, 25);
        m_typeTable.setRowHeight(1, 25);
    }
    static const char* const listTitles[ColumnCount] = { "", "難度", "題號", "出處", "", "Key", "Doc", "答數", "path",
        "難度Code" };
    static const int widths[ColumnCount] = { 20, 60, -1, -1, 150, -1, -1, -1, -1, -1 };
    for (StringGridModel* list : { &m_chosen, &m_candidates }) {
        const StringGridModel::UpdateBatch batch(*list);
        list->setColCount(ColumnCount);
        list->setRowCount(2);
        for (int col = 0; col < ColumnCount; ++col) {
            list->setCell(col, 0, QString::fromUtf8(listTitles[col]));
            list->setColWidth(col, widths[col]);
        }
    }
    m_chosen.setCell(ColText, 0, QStringLiteral("已選題目"));
    m_candidates.setCell(ColText, 0, QStringLiteral("待選題目"));
    m_chosen.setRowHeight(0, 26);
    m_chosen.setRowHeight(1, 26);
}

void ReviewLists::clearQuestionLists()
{
    ClearGrid(m_typeTable);
    ClearGrid(m_chosen);
    ClearGrid(m_candidates);
}

void ReviewLists::fillRow(StringGridModel& list, int row, const QuestionRecord& record, const QString& quesDocPath)
{
    // ColLessonKey and ColDifficultyCode hold the raw values that storeTypeSelection writes back;
    // ColDifficulty holds only the label.
    list.setCell(ColDifficulty, row, DifficultyName(record.difficulty));
    list.setCell(ColShortNo, row, record.quesNo.mid(3, 7));
    list.setCell(ColSource, row, QuesSourceName(record.classTerm));
    list.setCell(ColText, row, record.detail);
    list.setCell(ColKey, row, record.quesNo);
    list.setCell(ColDoc, row, record.documentPath(quesDocPath));
    list.setCell(ColAnsNum, row, record.ansNum);
    list.setCell(ColLessonKey, row, record.lessonKey());
    list.setCell(ColDifficultyCode, row, record.difficulty);
}

bool ReviewLists::loadTypeQuestions(db::Connection& connection, const RangeBlock& range, const QString& type)
{
    // Field 2 holds the question number; numbers keep selection order, so the chosen list follows
    // the selection.
    QStringList numbers;
    for (const QString& line : m_selection) {
        if (GetCsvField(line, 1) == type)
            numbers << GetCsvField(line, 2);
    }
    const auto found = ReviewQueries::questions(connection, numbers);
    if (!found)
        return false;
    // The pointers point into *found, which lives to the end of the function. Keys are upper-cased
    // on both sides, so a number differing only in letter case still matches.
    QHash<QString, const QuestionRecord*> byNumber;
    for (const QuestionRecord& record : *found)
        byNumber.insert(record.quesNo.toUpper(), &record);
    QStringList excluded;
    {
        const StringGridModel::UpdateBatch batch(m_chosen);
        for (const QString& number : numbers) {
            const QuestionRecord* record = byNumber.value(number.toUpper());
            if (!record)
                continue;
            fillRow(m_chosen, appendRow(m_chosen), *record, range.QuesDocPath);
            // Only numbers found in the bank are excluded from the candidate query.
            excluded << number;
        }
    }

    const auto candidates = ReviewQueries::candidates(connection, range, type, excluded);
    if (!candidates)
        return false;
    const StringGridModel::UpdateBatch batch(m_candidates);
    // Room for all candidates is made at once: next 1 with 5 candidates gives 6 rows, filled as
    // rows 1 to 5.
    int next = appendRow(m_candidates);
    if (!candidates->isEmpty())
        m_candidates.setRowCount(next + int(candidates->size()));
    for (const QuestionRecord& record : *candidates)
        fillRow(m_candidates, next++, record, range.QuesDocPath);
    return true;
}

void ReviewLists::storeTypeSelection(int typeRow)
{
    // The type's old lines are removed first, so a question taken out of the chosen list
    // disappears and the rest are appended in list order; the unused row has an empty short number
    // and is skipped.
    const QString type = m_typeTable.cell(ColTypeCode, typeRow);
    SelectionList::removeType(m_selection, type);
    for (int row = 1; row < m_chosen.rowCount(); ++row) {
        if (m_chosen.cell(ColShortNo, row).isEmpty())
            continue;
        m_selection << type + QLatin1Char(',') + m_chosen.cell(ColKey, row) + QLatin1Char(',')
                + m_chosen.cell(ColLessonKey, row) + QLatin1Char(',') + m_chosen.cell(ColDifficultyCode, row)
                + QLatin1Char(',') + twoDigits(m_chosen.cell(ColAnsNum, row));
    }
}

void ReviewLists::add(int col, int row, int delta)
{
    // The cell is parsed before it is written, so an empty or non-numeric counter throws and stays
    // unchanged; "3" with delta -1 becomes "2".
    m_typeTable.setCell(col, row, QString::number(StrictInt(m_typeTable.cell(col, row)) + delta));
}

void ReviewLists::count(int typeRow, const QString& difficultyCode, int answers, int sign)
{
    // Totals change for any code, and only A to D (any case) also touch a difficulty column.
    // Removing a 3-answer B question takes 1 from 選B題 and 3 from 選B答.
    add(ColQuesCount, typeRow, sign);
    add(ColAnsCount, typeRow, sign * answers);
    const QString code = difficultyCode.toUpper();
    if (code == QLatin1String("A")) {
        add(ColPickQuesA, typeRow, sign);
        add(ColPickAnsA, typeRow, sign * answers);
    } else if (code == QLatin1String("B")) {
        add(ColPickQuesB, typeRow, sign);
        add(ColPickAnsB, typeRow, sign * answers);
    } else if (code == QLatin1String("C")) {
        add(ColPickQuesC, typeRow, sign);
        add(ColPickAnsC, typeRow, sign * answers);
    } else if (code == QLatin1String("D")) {
        add(ColPickQuesD, typeRow, sign);
        add(ColPickAnsD, typeRow, sign * answers);
    }
}

int ReviewLists::addCandidateQuestion(int typeRow, int candidateRow)
{
    // The header row and the unused row both return -1 before any counter or list changes.
    if (candidateRow < 1 || candidateRow >= m_candidates.rowCount()
        || m_candidates.cell(ColDifficulty, candidateRow).isEmpty())
        return -1;
    // The answer cell is parsed as an argument before count runs, so a non-integer throws with
    // counters and lists untouched.
    count(typeRow, codeOfLabel(m_candidates.cell(ColDifficulty, candidateRow)),
        StrictInt(m_candidates.cell(ColAnsNum, candidateRow)), +1);
    const int row = appendRow(m_chosen);
    QStringList texts = m_candidates.rowTexts(candidateRow);
    // The mark column is cleared so the moved row arrives unticked.
    texts[ColMark].clear();
    m_chosen.setRowTexts(row, texts);
    DeleteGridRow(m_candidates, candidateRow);
    // Runs after the move, so the selection is rebuilt from the updated chosen list.
    storeTypeSelection(typeRow);
    return row;
}

int ReviewLists::removeSelectedQuestion(int typeRow, int chosenRow)
{
    if (chosenRow < 1 || chosenRow >= m_chosen.rowCount() || m_chosen.cell(ColDifficulty, chosenRow).isEmpty())
        return -1;
    count(typeRow, codeOfLabel(m_chosen.cell(ColDifficulty, chosenRow)), StrictInt(m_chosen.cell(ColAnsNum, chosenRow)),
        -1);
    const int row = appendRow(m_candidates);
    QStringList texts = m_chosen.rowTexts(chosenRow);
    texts[ColMark].clear();
    m_candidates.setRowTexts(row, texts);
    // The chosen row is deleted only after its texts were copied into the candidate list.
    DeleteGridRow(m_chosen, chosenRow);
    storeTypeSelection(typeRow);
    return row;
}

void ReviewLists::applySearchChange(const SearchChange& change)
{
    // Takes the first row from row 1 whose code matches; a type missing from the table leaves both
    // counters and selection unchanged.
    int typeRow = -1;
    for (int row = 1; row < m_typeTable.rowCount() && typeRow < 0; ++row) {
        if (m_typeTable.cell(ColTypeCode, row) == change.type)
            typeRow = row;
    }
    if (typeRow < 0)
        return;
    count(typeRow, change.difficulty, StrictInt(change.ansNum), change.add ? +1 : -1);
    if (change.add) {
        // Pads only one-character text ("3" to "03") and keeps longer text whole, unlike
        // twoDigits, which keeps the last two characters.
        const QString answers = change.ansNum.size() == 1 ? QLatin1Char('0') + change.ansNum : change.ansNum;
        m_selection << change.type + QLatin1Char(',') + change.quesNo + QLatin1Char(',') + change.lessonKey
                + QLatin1Char(',') + change.difficulty + QLatin1Char(',') + answers;
        return;
    }
    // Removes only the first line with this type and number; any duplicates remain.
    for (qsizetype i = 0; i < m_selection.size(); ++i) {
        if (GetCsvField(m_selection[i], 1) == change.type && GetCsvField(m_selection[i], 2) == change.quesNo) {
            m_selection.removeAt(i);
            return;
        }
    }
}

void ReviewLists::removeDeletedQuestions(const QStringList& lines)
{
    // Each line is counted off every type row whose code equals its field 1, using field 4 as the
    // difficulty code and field 5 as the answer count.
    for (int row = 1; row < m_typeTable.rowCount(); ++row) {
        const QString type = m_typeTable.cell(ColTypeCode, row);
        for (const QString& line : lines) {
            if (GetCsvField(line, 1) == type)
                count(row, GetCsvField(line, 4), StrictInt(GetCsvField(line, 5)), -1);
        }
    }
}

void ReviewLists::refreshAnswerCounts(db::Connection& connection)
{
    QStringList numbers;
    for (const QString& line : m_selection)
        numbers << GetCsvField(line, 2);
    // The lookup below upper-cases each number, so only upper-case keys in the returned hash ever
    // match.
    const QHash<QString, QString> counts = ReviewQueries::answerCounts(connection, numbers);
    for (QString& line : m_selection) {
        const auto found = counts.constFind(GetCsvField(line, 2).toUpper());
        // Every reader takes the answer field as two characters: a question gone from the bank keeps "01".
        const QString answers = found == counts.constEnd() ? QStringLiteral("01") : twoDigits(*found);
        // The first four fields (type to difficulty) are kept and the answer field is replaced;
        // anything after a fifth comma is dropped.
        line = line.section(QLatin1Char(','), 0, 3) + QLatin1Char(',') + answers;
    }
}

TypeCounts ReviewLists::typeCounts(int typeRow) const
{
    TypeCounts counts;
    const int questionCols[4] = { ColPickQuesA, ColPickQuesB, ColPickQuesC, ColPickQuesD };
    const int answerCols[4] = { ColPickAnsA, ColPickAnsB, ColPickAnsC, ColPickAnsD };
    for (int i = 0; i < 4; ++i) {
        // Each A to D cell is returned as shown and also parsed, so a single non-integer cell
        // throws and no counts are returned.
        counts.questions[i] = m_typeTable.cell(questionCols[i], typeRow);
        counts.answers[i] = m_typeTable.cell(answerCols[i], typeRow);
        counts.questionTotal += StrictInt(counts.questions[i]);
        counts.answerTotal += StrictInt(counts.answers[i]);
    }
    counts.scorePerQues = m_typeTable.cell(ColScorePerQues, typeRow);
    counts.scorePerAns = m_typeTable.cell(ColScorePerAns, typeRow);
    return counts;
}

PaperTotals ReviewLists::paperTotals() const
{
    PaperTotals totals;
    // A type scores by question when its per-question cell is filled, else by answer, and adds
    // nothing when both are empty. Scores of 2 × 2.5 plus 4 × 1 are printed by 'g' with 15 digits
    // as "9".
    long double score = 0;
    for (int row = 1; row < m_typeTable.rowCount(); ++row) {
        const int questions = StrictInt(m_typeTable.cell(ColQuesCount, row));
        const int answers = StrictInt(m_typeTable.cell(ColAnsCount, row));
        totals.questions += questions;
        totals.answers += answers;
        const QString perQuestion = m_typeTable.cell(ColScorePerQues, row);
        const QString perAnswer = m_typeTable.cell(ColScorePerAns, row);
        if (!perQuestion.isEmpty())
            score += questions * static_cast<long double>(StrictNumber(perQuestion));
        else if (!perAnswer.isEmpty())
            score += answers * static_cast<long double>(StrictNumber(perAnswer));
    }
    totals.score = QString::number(double(score), 'g', 15);
    return totals;
}

QString ReviewLists::typeItemText(int typeRow, bool hasMainQuesType) const
{
    // Main 選擇 with type 單選 gives "選擇-單選"; equal texts, or no main types, give the type alone.
    const QString main = m_typeTable.cell(ColMainTypeDesc, typeRow);
    const QString type = m_typeTable.cell(ColTypeDesc, typeRow);
    return hasMainQuesType && main != type ? main + QLatin1Char('-') + type : type;
}
