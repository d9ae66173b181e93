/*
 * Draws the card picture: answer counts pick the 40- or 70-question card, each answer character
 * maps to a choice, bubble() turns question and choice into pixels, and fillAnswers copies those
 * rectangles from the filled card onto the blank one.
 */
#include "paper/answers/AnswerCardPicture.h"

#include <QPainter>

namespace AnswerCardPicture {

bool seventyCard(int answerCount) { return answerCount > 40; }

int rowsPerColumn(bool seventy) { return seventy ? 35 : 20; }

QString blankPicture(bool seventy)
{
    return seventy ? QStringLiteral("Exe/Picture/card70W.jpg") : QStringLiteral("Exe/Picture/card40W.jpg");
}

QString filledPicture(bool seventy)
{
    return seventy ? QStringLiteral("Exe/Picture/card70B.jpg") : QStringLiteral("Exe/Picture/card40B.jpg");
}

QString answersPictureName(bool seventy) { return seventy ? QStringLiteral("Ans70.jpg") : QStringLiteral("Ans40.jpg"); }

int choiceOf(QChar answer)
{
    switch (answer.toUpper().unicode()) {
    case u'A':
    case u'1':
    case u'O':
        return 0;
    case u'B':
    case u'2':
    case u'X':
        return 1;
    case u'C':
    case u'3':
        return 2;
    case u'D':
    case u'4':
        return 3;
    default:
        return -1;
    }
}

QRect bubble(int index, int choice, int rows)
{
    // For example, index 22, choice 2 on 20 rows: column 1 and row 2 give x = 245 + 98 + 112 = 455
    // and y = 70 + 103 = 173.
    return QRect((index / rows) * 245 + choice * 49 + 112, (index % rows) * 35 + 103, 39, 29);
}

QImage fillAnswers(const QImage& blank, const QImage& filled, const QString& answers, int rows)
{
    QImage card = blank.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&card);
    // Source mode copies the filled card's pixels as they are, replacing the blank ones.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int i = 0; i < answers.size(); ++i) {
        const int choice = choiceOf(answers.at(i));
        // A character marking no choice still takes its position, so the answers after it stay on
        // their own rows.
        if (choice < 0)
            continue;
        const QRect r = bubble(i, choice, rows);
        painter.drawImage(r.topLeft(), filled, r);
    }
    painter.end();
    return card;
}

} // namespace AnswerCardPicture
