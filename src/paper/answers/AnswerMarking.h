#pragma once

#include <QString>

#include <optional>

class WordApplication;

/// The answers and explanations of the papers with answers, in their colours (and the natural-science
/// font from grade 4 on), and the listening tracks of the English papers gathered into one folder.
namespace AnswerMarking {

/// Right after a question's insertion: its answer blue (no right-indent adjustment, no document grid) and
/// its explanation green. A part the paper does not hold (a paper without answers) is passed over.
void colourAnswer(WordApplication& word, const QString& quesNo);

/// After the numbering: natural-science questions of grade 4 on in 標楷體 (with their answer and
/// explanation, the explanation green, on papers with answers), and the answer blue on papers with answers.
/// Throws BuildError for a natural-science CLAS_GRD that does not begin with a digit.
void markAfterNumbering(WordApplication& word, const QString& quesNo, const QString& subjCode,
    const QString& clasGrd, bool withAnswers);

/// "Ａ卷--" and the like: the first variant mark of the title (Ａ卷 to Ｅ卷, then １卷 to ５卷) and "--";
/// empty for a title without one.
QString trackTag(const QString& paperTitle);
/// True for the title of a later variant (Ｂ卷 to Ｅ卷, ２卷 to ５卷), whose tracks join those already gathered.
bool isLaterVariant(const QString& paperTitle);

/// The track's two-digit number from CD_NUM. Throws BuildError when CD_NUM is not a whole number.
QString trackNumber(const QString& cdNum);
/// MP3/<subject>/<CLASS_TERM>/NN-AudioTrack NN.mp3 in the application folder, as it exists here; nullopt
/// when the bank's values would leave the MP3 folder.
std::optional<QString> trackSource(const QString& subjCode, const QString& classTerm, const QString& nn);
/// The copy's file name: the tag, the question's place in the paper (two digits at least), "-AudioTrack NN".
QString trackCopyName(const QString& tag, int place, const QString& nn);

} // namespace AnswerMarking
