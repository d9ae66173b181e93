#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class WordApplication;

/// What the question loop gathers for the answer card, the score QR code and the remedial-analysis list of
/// a mobile-marking paper: one entry per question printed on the paper, in paper order (a question left out
/// of the paper has none, so positions on the card and in the QR code are those of the printed questions).
struct AnswerCardInputs
{
    QString questionScoreList; ///< each printed question's heading score ("0" under a heading without one) and ","
    bool scoredHeading = false; ///< some heading of the paper carried a score
    QString cardAnswers; ///< one normalised answer character per printed question
    int cardAnswerCount = 0;
    QStringList remedialLines; ///< one "$"-separated line per printed question
    int printedQuestions = 0; ///< the questions on the paper; the equal share of an unscored paper is over these
};

/// The answer-card stage of a paper with an answer card (composition mode "8", kinds "3" and "4"): it runs
/// after the paper's finishing steps and before its save, on the paper's document (the active document).
struct AnswerCardStage
{
    WordApplication& word;
    QString outputKind;
    QString layoutCode;
    QString tempFolder; ///< ends with "/"
    const AnswerCardInputs& inputs;
};

/// Errors it raises end the paper unsaved and reach the caller.
using AnswerCardBuilder = std::function<void(AnswerCardStage& stage)>;
