#pragma once

#include <QString>
#include <QStringList>

/// The lines of the quiz CSV that an outside quiz tool imports: one line per choice or true/false question,
/// with its stem, its correct answer and up to six options cut from the question's text. No widgets, no SQL.
namespace QuizCsv {

/// "作者,分數,秒數,題幹,正確答案,選項1,選項2,選項3,選項4,選項5,選項6".
QString header();

/// The question types whose questions are exported, by subject: the English and GG series, subjects whose
/// types have main types, and the rest.
QStringList exportedTypes(const QString& subjCode, bool hasMainQuesType);
/// True/false questions are told by their type code alone.
bool isTrueFalse(const QString& subjCode, const QString& type);

/// What a true/false answer says.
enum class TrueFalseAnswer
{
    True,
    False,
    Unread
};
/// Reads a true/false answer once full-width forms are folded (compatibility normalisation) and case ignored, by
/// the true marks and words (○ 〇 ◯ O T Y true yes 對 是 正確) and the false ones (× ╳ ✕ X F N false no not 錯 否
/// 錯誤) it holds; Latin words count as whole words, a lone letter only beside no other Latin word, and a denied
/// word ("not true", 不對) says the opposite. An answer that holds neither, or both (正確答案是×, O/X), is Unread.
TrueFalseAnswer readTrueFalse(const QString& answer);

/// The bank's plain text of a question, cut before its explanation ("詳解：").
QString databaseText(const QString& quesDetl);
/// Whether the question document's text is read in place of the bank's plain text: when the plain text
/// holds no numbered options ("(1)"), or no answer ("《答案》") from which the line could take one.
bool readsDocument(const QString& databaseText);
/// The question document's text as read (question and answer parts, field codes shown), its first circled
/// option numbers ⑴ to ⑹ and ① to ⑥ written "(1)" to "(6)".
QString markOptionNumbers(const QString& documentText);
/// The text cleaned for cutting: line breaks and field marks removed, option numbers drawn as EQ fields
/// written "(1)" to "(6)", the codes of embedded objects dropped.
QString normalize(QString text);

/// The answer part of a normalised text: what follows its first "《答案》", empty without one.
QString answerText(const QString& text);

/// The CSV line of a question from its normalised text: three empty fields, the stem, the answer and six
/// options. Texts are quoted with inner quotes doubled, so that commas and quotes stay inside their field. A
/// true/false answer is keyed "1" when it reads true and "2" otherwise, one that cannot be read included.
QString line(const QString& text, bool trueFalse);

/// A text field as CSV writes it: between double quotes, each inner quote doubled.
QString quoted(const QString& text);

} // namespace QuizCsv
