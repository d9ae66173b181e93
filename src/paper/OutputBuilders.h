#pragma once

#include <QString>

#include <functional>

class ExcelApplication;
class WordApplication;

/// A Word paper builder: paper size, layout code, the run's Word, the output kind ("1" to "4" for the question
/// paper, "1" brief and "2" detailed for the answer papers) and whether to add the score range. False when the
/// paper is not complete (the builder has told the teacher why).
using PaperBuilder = std::function<bool(const QString& paperSize, const QString& layoutCode, WordApplication& word,
    const QString& outputKind, bool addScoreRange)>;
/// A builder of one Word document that takes only the run's Word.
using WordDocumentBuilder = std::function<bool(WordApplication& word)>;
/// An export or report with the Excel started for it (null when none could be started).
using ExcelBuilder = std::function<bool(ExcelApplication* excel)>;

/// The builders the output run calls for each paper variant, one per output box. The layout page fills them
/// with its own; tests and the benchmark wrap or replace them.
struct OutputBuilders
{
    PaperBuilder questionPaper; ///< 題目卷 and its kinds, also the practice paper's two papers
    WordDocumentBuilder blankAnswerCard; ///< 空白答案卡
    PaperBuilder briefAnswerPaper; ///< 答案卷 (簡答), kind "1"
    PaperBuilder detailedAnswerPaper; ///< 答案卷 (詳答), kind "2"
    /// 空白作答卷: paper size, layout code, Word, score range.
    std::function<bool(const QString& paperSize, const QString& layoutCode, WordApplication& word, bool addScoreRange)>
        blankAnswerSheet;
    ExcelBuilder quizCsv; ///< 匯出CSV
    ExcelBuilder itemAnalysisTable; ///< 試題分析表
    ExcelBuilder twoWaySpecTable; ///< 雙向細目表
};
