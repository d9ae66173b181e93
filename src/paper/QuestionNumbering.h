#pragma once

#include <QString>

class WordApplication;
class WordListLevel;
class WordListTemplate;
class WordRange;

/// The question numbers of the horizontal papers: Word list numbers from one level of Word's numbering
/// gallery, which the first question of every section sets up, with the answer bracket "（　　）" before or
/// after the number for the choice and true/false types.
namespace QuestionNumbering {

/// The answer bracket: full-width parentheses around two ideographic spaces.
inline const QString kAnswerBracket = QStringLiteral("（　　）");
/// The mark typed at every question's start in the horizontal papers, and at a section's first question
/// of a paper with answers; the row end and the finishing remove them.
inline const QString kQuestionMark = QStringLiteral("!@#$");
inline const QString kSectionMark = QStringLiteral("!@#$%");

/// What a section's first question gives its level.
struct LevelFormat
{
    QString numberFormat; ///< "%1.", "（　　）%1." or "%1.（　　）"
    bool bracketed = false;
    bool ignoresIndent = false; ///< the positions are set as for a type without indent step
};

/// The number format by subject, type, grade and WEB_MARK. Chinese type "02" below grade 4 numbers plainly
/// without indent; type "06" and type "02" from grade 4 on number plainly with the type's indent. CLAS_GRD
/// is read (gradeOf) only for Chinese type "02".
LevelFormat levelFormat(const QString& subjCode, const QString& quesType, const QString& clasGrd,
    const QString& webMark, bool bracketFirst);

/// The grade of a CLAS_GRD: its first character read as a digit. Throws BuildError for anything else.
int gradeOf(const QString& clasGrd);

/// The number and text positions of the level, in centimetres.
struct Positions
{
    float numberCm = 0;
    float textCm = 0;
};
Positions levelPositions(const LevelFormat& format, float sectionSpace, const QString& subjCode,
    const QString& schoGrd);

/// The template the papers number with: list template 7 of the numbering gallery.
WordListTemplate& numberTemplate(WordApplication& word);

/// Everything the level set-up at a section's first question needs.
struct LevelSetUp
{
    LevelFormat format;
    Positions positions;
    int startAt = 1;
};
/// Writes the level, in Word's order. For Chinese the question's bookmark is selected again (its colour set
/// to automatic) between the number style and the format; the selection is then collapsed to the question's
/// start again, where the section mark is typed.
void setUpLevel(WordApplication& word, const LevelSetUp& setUp, const QString& subjCode, const QString& quesNo);
/// Writes the level's format, positions, start and number font (bold, 12 points, PMingLiU, in `colorIndex`).
void writeLevel(WordListLevel& level, const LevelSetUp& setUp, int colorIndex);

/// Where the question (or the answer) whose text `part` spans takes its number: the start of its first paragraph
/// that is not a drop cap. Frames other than drop caps are taken away first (WordPlacement::removeFrames): placed
/// against the source's page or margin, a frame would print over the number, in the other column or beside a strip
/// of the text, so its paragraphs print as ordinary paragraphs of the question, after its number. A drop cap stands
/// apart from the text, and office software drops a number given to it with the drop cap. When every paragraph is
/// a drop cap, the first is taken away, so the number stands with the text.
int numberedParagraph(WordRange part);
/// Gives every paragraph of `part` after the numbered one (the one holding position `numbered`) the question's
/// indent, as the numbered one has it: `indent` points added to its own left indent, its first line as it was; the
/// tables after it likewise. Paragraphs in table cells move with their tables; paragraphs in frames stay where
/// their frames put them.
void indentFollowing(WordRange part, int numbered, double indent);

} // namespace QuestionNumbering
