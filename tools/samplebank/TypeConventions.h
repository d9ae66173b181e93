#pragma once

#include <QString>

/// What the program makes of a question type's code, by the kind of its subject: the type lists of the
/// quiz export and of the answer bracket that numbers choice and true/false questions, and the indent a
/// question's lines get. A bank whose codes follow these lists gets its choice and true/false questions
/// exported and bracketed, and nothing else. (Mobile marking is the program's own MobileMarkTypeFilter.)
namespace TypeConventions {

enum class Answer
{
    Choice,
    TrueFalse,
    None ///< not exported
};

/// How the quiz export reads a question of the type: English series ("E…", "GG…") by their own list,
/// subjects with main types by the Chinese list, every other subject by "37,38".
Answer exported(const QString& subject, const QString& type, bool hasMainTypes);
/// Whether the subject's numbering can give a question an answer bracket at all.
bool hasBracketRule(const QString& subject);
/// Whether the numbering gives the type's questions the answer bracket "（　　）" (Chinese "02" at any
/// grade and "06" never).
bool bracketed(const QString& subject, const QString& type, const QString& webMark);

/// The width of one column of a two-column A4 paper, in points: the page (595.35) less its margins (2 ×
/// 42.5) and the space between the columns (21.25), halved.
constexpr double kColumnWidthPt = 244.55;
/// What the answer bracket and a two-digit number take, in centimetres: the numbering sets them flush
/// right against the indent, so a bracketed type needs at least this much of it.
constexpr double kBracketWidthCm = 2.3;

/// The section_space a type may have: enough for its bracket and number, no more than leaves its lines
/// room for a dozen characters in a column.
struct IndentRange
{
    double minCm;
    double maxCm;
};
IndentRange indentRange(bool isBracketed);

/// Where a type's lines start in a column, in centimetres, in the widest of the horizontal and vertical
/// layouts: at the indent for bracketed types and for Chinese (and level-1 social studies), whose text
/// stands 0.2 cm before it; half a centimetre after it otherwise.
double textIndentCm(const QString& level, const QString& subject, bool isBracketed, double sectionSpace);
/// The widest picture or table a question of the type may hold, in points.
double figureWidthPt(const QString& level, const QString& subject, bool isBracketed, double sectionSpace);

} // namespace TypeConventions
