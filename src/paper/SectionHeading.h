#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class WordSelection;

/// The section headings of a paper: which type rows open a section, the heading's title, the true/false
/// hint and the score text, and the font of the heading lines. Rows are those of the paper's type table
/// (row 0 the titles), each a list of its sixteen cells.
namespace SectionHeading {

/// Subjects whose every type row has its own heading, titled with the type: codes beginning with "EN" or
/// "ES", and "EVL" and "EAP".
bool isEnglishSubject(const QString& subjCode);

/// "書法中楷（注音一）" when the subject is CH, MA, LI or PE and some selection line's class term (field 3)
/// has "0" to "4" as its fourth character (the lower grades' books print bopomofo); else "PMingLiU".
QString headingFont(const QStringList& selectionLines, const QString& subjCode);

/// A row without a type code, or with the question count "0", gives neither heading nor questions.
bool rowSkipped(const QStringList& row);

/// The rows with the counts a paper prints: each row's question and answer counts less the selection lines of its
/// type whose QUES_NO is in `leftOut` (their answers from the line's fifth field), so that a heading's total
/// (scoreText) counts the printed questions. Counts that are not numbers stay as they are.
std::vector<QStringList> printedRows(
    const std::vector<QStringList>& rows, const QStringList& selectionLines, const QStringList& leftOut);

/// The title: the main type's description (a main-type row of a subject that is not English), the type's
/// own description (English subjects, or a row whose main type is the type itself, also when the main
/// type is the type's first 12 characters), else the main type's description, possibly empty.
QString title(const QStringList& row, const QString& mainTypeDesc, bool english);

/// " (正確的答(１)、錯誤的答(２))" (full-width digits for CH subjects) for a true/false section of a paper
/// with an answer card (composition mode "8", kinds "3" and "4"); empty otherwise.
QString trueFalseHint(const QString& composeMode, const QString& outputKind, const QString& mainTypeDesc,
    const QString& subjCode);

struct Score
{
    QString text; ///< what ends the heading line, its carriage return included
    bool scored = false; ///< a score per question or per answer was given
    QString score; ///< that score, as the table holds it
};

/// The score text of row r: "：(每題" score "分，共" total "分)" over the section's question count (the rows
/// from r on with the same main type; an English subject's row alone), or "：(每個答案" ... over its answer
/// count; in Chinese numerals for vertical papers; a carriage return alone without a score. Throws
/// BuildError for a score or count that is not a number.
Score scoreText(const std::vector<QStringList>& rows, int r, bool chineseNumerals, bool english);

/// A title in pieces of one font each. The bopomofo font reads 應 as ying1; a title beginning with 應 (應用題)
/// gets that character from the font of its second reading, "書法中楷（破音二）".
struct TitleRun
{
    QString font;
    QString text;
};
std::vector<TitleRun> titleRuns(const QString& title, const QString& headingFont);

/// Types the title at the selection in its fonts (nothing for an empty title).
void typeTitle(WordSelection& sel, const QString& title, const QString& headingFont);

/// One heading line as every paper document writes it.
struct HeadingLine
{
    QString font; ///< the heading font (headingFont)
    int sectionNo = 1;
    QString title;
    QString hint; ///< typed after the title; may be empty
    QString scoreText; ///< Score::text, which ends the line
    /// The section number "三、" as an EQ field rather than typed text (the answer sheet's headings).
    bool numberAsField = false;
};
/// Writes the line at the selection in the heading format (bold, 12 points, the heading font, single lines,
/// no document grid): the section number in Chinese numerals with "、", the title, the hint and the score
/// text. The selection then types in PMingLiU, not bold.
void writeHeadingLine(WordSelection& sel, const HeadingLine& line);

} // namespace SectionHeading
