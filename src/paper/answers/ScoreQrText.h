#pragma once

#include <QDateTime>
#include <QString>

/// What the score QR code of a mobile-marking paper tells the marking app: the paper's identity and the score
/// of each question, as runs of equal scores.
namespace ScoreQrText {

/// The subject, the school level and the time as "yyMMddhhmmss" (MA, 1, 5 March 2024 14:07:09 give
/// MA1240305140709). It also names the paper's remedial-analysis list.
QString paperId(const QString& subjCode, const QString& schoGrd, const QDateTime& time);

/// The runs of equal scores, "first:last-score" joined by ",": scores 2, 2, 2, 5, 5 give "1:3-2,4:5-5".
/// `scoreList` holds each question's score followed by ","; scores are compared and written as text. When no
/// heading of the paper carried a score (`scored` false), each of `count` questions gets an equal share of
/// 100 points cut to two decimals (30 questions: 3.33 each).
QString scoreRuns(const QString& scoreList, bool scored, int count);

/// The QR code's text: the paper's identity, "," and the score runs.
QString scoreText(const QString& paperId, const QString& runs);

} // namespace ScoreQrText
