#pragma once

#include <QString>

#include <optional>

/// Whether a question's document can be printed: the verdict every output of a run, the review page and the
/// installation check of tools/samplebank give alike.
namespace QuestionDocument {

/// Why a question's document cannot be inserted for a paper.
struct DocumentProblem
{
    QString reason;
    /// The document reads, but a part of it does not stand whole: "incomplete" rather than "unreadable".
    bool incomplete = false;
    /// What the teacher is told: "題目檔案無法讀取:" or "題目檔案不完整:", the document, and the reason on a line of
    /// its own.
    QString message(const QString& shownPath) const;
};

/// Why the document of question `quesNo` cannot be inserted for a paper, or nullopt when it can: it is not a
/// Word package or holds more than a question may, one of its parts (question "Q", answer "A", explanation "R")
/// is never ended, its question or answer bookmark is missing, the range of a part cannot be inserted as whole
/// paragraphs (it ends inside a field or leaves text of its last paragraph outside), its question or answer
/// holds nothing that prints (an answer of its label "《答案》" alone included), or two parts share a paragraph
/// once taken whole (the answer inside the question), or a chart has more points than a paper prints
/// (ChartPoints::fault) or its style and colour parts would write more into it than a chart may take
/// (ThemeColours::chartFault): any part that its content type, in any case, or a relationship of a chart calls a
/// chart, its reason headed by the part of the question that draws it ("答案中的圖表資料點超過 500 個: ...").
/// Parts are read as the word processor that saved the document shows them (DocModel::bookmarkFaultOnReading).
/// Every output of a run asks the same, so a question one of them leaves out is left out of all. The document
/// is read once: its insertion reuses the reading (DocInserter::cachedSource).
std::optional<DocumentProblem> documentProblem(const QString& path, const QString& quesNo);

} // namespace QuestionDocument
