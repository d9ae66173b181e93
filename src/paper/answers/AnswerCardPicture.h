#pragma once

#include <QImage>
#include <QRect>
#include <QString>

/// The answer card of a mobile-marking paper as a picture: the blank card with the bubbles of the correct
/// answers copied in from the card whose every bubble is filled.
namespace AnswerCardPicture {

/// A paper of more than 40 card answers uses the 70-question card.
bool seventyCard(int answerCount);
/// Rows of bubbles per column: 20 on the 40-question card, 35 on the 70-question card.
int rowsPerColumn(bool seventy);

/// The card pictures, relative to the executable's folder: the blank card ("Exe/Picture/card40W.jpg") and the
/// card with every bubble filled ("Exe/Picture/card40B.jpg"), or the 70-question ones.
QString blankPicture(bool seventy);
QString filledPicture(bool seventy);
/// The name of the card with the correct answers filled, written into the temporary folder.
QString answersPictureName(bool seventy);

/// The bubble an answer character marks, compared after upper-casing: 0 for "A", "1" and "O", 1 for "B", "2"
/// and "X", 2 for "C" and "3", 3 for "D" and "4"; -1 (no bubble) for anything else.
int choiceOf(QChar answer);

/// The 39 x 29 rectangle of question `index` (from 0) and choice `choice` (0 to 3) on a card of `rows` rows
/// per column: columns 245 pixels apart from left 112, choices 49 apart, rows 35 apart from top 103.
QRect bubble(int index, int choice, int rows);

/// The blank card with, for every answer character i that marks a choice, that bubble copied unchanged from
/// the filled card. Both pictures must be of one size.
QImage fillAnswers(const QImage& blank, const QImage& filled, const QString& answers, int rows);

} // namespace AnswerCardPicture
