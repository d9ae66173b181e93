#pragma once

#include "common/QuestionDocument.h"
#include "paper/PaperQueries.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class WordSelection;

/// The question documents of a paper and what the paper with answers types under each question.
namespace QuestionInsertion {

/// The question's document: folder + CLASS_TERM + LESN_NUM + "/" + QUES_NO + ".docx" (the folder ends in
/// "/Single/"), the two bank columns joined without a separator.
QString documentPath(const QString& quesDocPath, const QString& classTerm, const QString& lesnNum,
    const QString& quesNo);
/// The document path as it exists here (letter case resolved), or nullopt when the bank's values would
/// take it out of the question folder.
std::optional<QString> resolvedDocumentPath(const QString& quesDocPath, const QString& classTerm,
    const QString& lesnNum, const QString& quesNo);

/// The notice for a question whose document is no plain file of the question folder: "檔案遺失:" + the document's
/// path when nothing bears its name; when something else does (a link, also one that leads out of the folder, a
/// FIFO, a device, a folder), "題目檔案無法讀取:" + the path + a line that says it is not a plain file.
QString unusableDocumentNotice(const QString& quesDocPath, const QString& classTerm, const QString& lesnNum,
    const QString& quesNo);

/// Why a question's document cannot be inserted for a paper (common/QuestionDocument: the installation check of
/// tools/samplebank gives the same verdict).
using QuestionDocument::DocumentProblem;
using QuestionDocument::documentProblem;

/// The ability line from REMK, carriage return included: "能力指標：" + REMK when it holds no ";"; else
/// "學習表現：", "學習內容：" and "核心素養：" with the non-empty parts, separated by an ideographic space,
/// or nothing when every part is empty.
QString abilityText(const QString& remk);
/// 知識 (1, 2), 理解, 應用, 分析, 綜合 (3 to 6), 評鑑 for anything else.
QString cognitionLevelName(const QString& quesCate);
/// 易, 中, 難 (A to C), 挑戰 for anything else.
QString difficultyName(const QString& difcCode);

/// One annotation line: its text (carriage return included; may be empty) and colour index.
struct AnnotationLine
{
    QString text;
    int colorIndex = 0;
    bool clearsBold = false;
};
/// The four lines under a question of a paper with answers: ability, cognition level, difficulty, bank number.
std::vector<AnnotationLine> annotationLines(const PaperQueries::QuestionRecord& record);
/// Types them at the selection, each in PMingLiU 12 points and its colour.
void typeAnnotations(WordSelection& sel, const PaperQueries::QuestionRecord& record);

/// Characters 1, 2 and 4 of a class term.
QString bookCode(const QString& classTerm);
/// The remedial-analysis line of a question: running number, QUES_NO, book code, LESN_NUM, CLASS_TERM_DESC,
/// LESN_NAME and the lesson description (LESN_NAME again when LESN_DESC is "00", "0" or empty), joined by "$".
QString remedialLine(int runningNumber, const PaperQueries::QuestionRecord& record);

} // namespace QuestionInsertion
