#pragma once

#include <QString>
#include <QStringList>

#include <vector>

/// Where each question of the paper preview stands: its heading and number, computed once over the whole
/// paper, so that the pages of 20 questions agree with the paper however a type falls across them.
namespace PaperPreviewPlan {

inline constexpr int kPerPage = 20;

struct Entry
{
    int line = 0; ///< index of the question's selection line
    int number = 0; ///< the question's number under its heading
    QString heading; ///< the heading that stands before this question ("一、選擇題"); empty for the others
};

/// The questions in paper order. `typeLines` are "type code,type name,heading name" in paper order; consecutive
/// types with the same heading name share one heading and one numbering. A heading name whose type name starts
/// with it (12 characters compared) is the full type name.
std::vector<Entry> entries(const QStringList& typeLines, const QStringList& selection);

/// The number of pages of `questions` questions.
inline int pageCount(int questions) { return (questions + kPerPage - 1) / kPerPage; }

} // namespace PaperPreviewPlan
