#pragma once

#include <QString>

#include <optional>

class WordApplication;

/// The question numbers of the vertical papers: no list numbering; each question is indented and gets its
/// number written at its start, as an EQ field that stacks the full-width digits of a number of up to three
/// digits, or typed for longer numbers, with the answer bracket before or after it.
namespace VerticalLayout {

/// "（　　）" for the choice and true/false types of the subject, else empty. Chinese types "02" and "06"
/// never get one.
QString answerBracket(const QString& subjCode, const QString& quesType, const QString& webMark);

/// The EQ field code of a number of one to three digits; nullopt for a longer number (typed instead).
std::optional<QString> numberFieldCode(int number);

/// What one question's adjustments read.
struct Question
{
    QString quesNo;
    QString quesType;
    QString subjCode;
    QString webMark;
    float sectionSpace = 0; ///< centimetres
    int number = 0; ///< the question's number, already counted
    bool bracketFirst = true;
};

/// Runs the adjustments on the question, whose bookmark "Q" + QUES_NO is selected. Returns true when the
/// answer bracket was typed.
bool adjustQuestion(WordApplication& word, const Question& question);

} // namespace VerticalLayout
