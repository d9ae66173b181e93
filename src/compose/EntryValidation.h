#pragma once

#include <QString>

/// The count and score cells of one type row that the commit of a cell checks and normalises.
struct EntryCells
{
    QString quesCount;
    QString ansCount;
    QString availQues;
    QString availAns;
    QString scorePerQues;
    QString scorePerAns;
    QString inputQues;
    QString inputAns;
    QString inputScorePerQues;
    QString inputScorePerAns;
};

/// Number texts of the type/score page: the framework's general format with 15 significant digits.
namespace ScoreText {
/// The value as the general format writes it: up to 15 significant digits, no trailing zeros, "." as point.
QString general(double value);
/// A typed score with a point rounded half up to one decimal (2.45 -> 2.5, 2.96 -> 3, 2.05 -> 2.1);
/// a leading "." gets a "0" first; a text without a point is returned unchanged.
QString roundScore(const QString& typed);
/// The value of a number text; false when the text is not a plain decimal number.
bool parse(const QString& text, double* value);
/// The sum in the pattern "####.#": one decimal, none when it is 0, no digit before the point below 1, and
/// the empty text when it rounds to 0.
QString groupSum(float sum);
} // namespace ScoreText

namespace EntryValidation {
/// Checks and normalises the counts and scores of a row being left at column `leavingCol`, in the order the
/// page has always checked them. Returns the empty text when the row is accepted, else the message to show
/// (caption "注意"); a rejected cell has been put back from its committed copy.
QString validate(EntryCells& cells, int leavingCol);
} // namespace EntryValidation
