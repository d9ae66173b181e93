#pragma once

#include <QString>
#include <QStringList>

/// The files an output run writes. Word documents end in ".docx" and workbooks in ".xlsx" here, where the
/// system's names say ".doc" and ".xls".
enum class OutputFile
{
    QuestionPaper, ///< kind "1": 題目卷
    QuestionAnswerPaper, ///< kind "2": 題目答案卷
    QuestionCardPaper, ///< kind "3": 題目卷_答案卡 (mobile marking), else 題目卷
    QuestionAnswerCardPaper, ///< kind "4": 題目答案卷_答案卡 (mobile marking), else 題目答案卷
    BriefAnswers, ///< 簡答卷
    DetailedAnswers, ///< 詳解卷
    AnswerSheet, ///< 作答卷
    QuizCsv, ///< the quiz CSV: no suffix (a saved paper's is named after its number alone)
    ItemAnalysis, ///< 試題分析表
    TwoWaySpec, ///< 雙向細目表
};

/// How the output run names its files: a prefix that says whether the paper is saved, a suffix per output,
/// an extension, and a last step that keeps a run from writing over its own files.
namespace OutputNaming {

/// The suffix and extension of an output, and whether an unsaved paper writes it into the run's report
/// folder rather than the temporary folder.
struct NamePart
{
    QString suffix;
    QString extension;
    bool report = false;
};
NamePart namePart(OutputFile file, const QString& composeMode);

/// The question paper's output for a kind "1" to "4" (anything else is kind "1").
OutputFile questionPaperFile(const QString& outputKind);

/// The run's report folder in the temporary folder: named by the run's timestamp "YYYYMMDDhhnnss".
QString reportFolder(const QString& tempDir, const QString& timestamp);

/// The name, without extension, of an output: the saved paper's prefix (`outputPrefix` not empty), or
/// level + subject + "000001" in the temporary folder (reports: in the report folder); then the suffix.
QString outputBase(OutputFile file, const QString& outputPrefix, const QString& composeMode, const QString& tempDir,
    const QString& timestamp, const QString& schoGrd, const QString& subjCode);

/// base + "." + ext, or base + "_1." + ext, "_2" and so on: the first name that is not in `runFiles`
/// (compared without regard to case) and where no file is left once a closed file of an earlier run has been
/// deleted. A file that Word or Excel holds open is never deleted: it pushes the name to the next number.
QString makeUniqueOutputName(const QStringList& runFiles, const QString& base, const QString& ext);

/// The blank answer card's copy in the temporary folder: for at most 40 questions or for 70.
QString blankAnswerCardPath(const QString& tempDir, bool seventyQuestions);

/// Whether a paper name can become part of a file name and be read as it is shown: none of \ / : * ? " < > |,
/// no control character, no leading "." (hidden files; also "." and ".."); at least one visible character (not
/// only blanks, invisible characters or letters drawn as nothing, such as the Hangul filler U+3164 or the blank
/// braille pattern U+2800), and no character that shows nothing yet hides or turns text: no format character
/// (Unicode category Cf) and no line or paragraph separator. An empty name passes (the run asks whether to save).
bool isValidPaperName(const QString& name);
/// The message that refuses the paper name `name` (one isValidPaperName refuses), by what is wrong with it.
QString invalidPaperNameMessage(const QString& name);

} // namespace OutputNaming
