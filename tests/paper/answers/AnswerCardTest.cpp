/*
 * Checks three answer-side helpers. AnswerCardPicture's part covers mapping answer characters to
 * bubble choices, bubble geometry for 20- and 35-row cards, and copying marked bubbles from a
 * filled card image into a blank one. ScoreQrText's part covers turning comma-separated scores
 * into runs of equal adjacent scores, and the paper id and QR text. RemedialList's part covers the
 * file name and writing Big5 lines with CR LF.
 */
#include "paper/answers/AnswerCardPicture.h"
#include "paper/answers/RemedialList.h"
#include "paper/answers/ScoreQrText.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace AnswerCardPicture;

TEST(AnswerCardPicture, AnswerCharactersAndTheirBubbles)
{
    // Each character of a string must map to that string's choice: letters in either case and the
    // digits 1 to 4 give 0 to 3. Space, E, Z and the circle give -1, meaning no bubble.
    const std::pair<const char16_t*, int> cases[]
        = { { u"Aa1Oo", 0 }, { u"Bb2Xx", 1 }, { u"Cc3", 2 }, { u"Dd4", 3 }, { u" Ee5Z○", -1 } };
    for (const auto& [answers, choice] : cases) {
        for (const QChar c : QString::fromUtf16(answers))
            EXPECT_EQ(choiceOf(c), choice) << QString(c).toStdString();
    }

    struct Place
    {
        int index, choice, rows;
        QRect rect;
    };
    // Bubbles step 49 across per choice, 35 down per row and 245 across per column. For index 19,
    // choice 3 on a 20-row card: x = 112 + 3*49 = 259 and y = 103 + 19*35 = 768. Index 70 on a
    // 35-row card falls in column 2, at x = 112 + 2*245 = 602.
    const Place places[] = {
        { 0, 0, 20, QRect(112, 103, 39, 29) }, { 19, 3, 20, QRect(259, 768, 39, 29) }, // last row of the first column
        { 20, 0, 20, QRect(357, 103, 39, 29) }, // question 21 opens the second column
        { 39, 1, 20, QRect(406, 768, 39, 29) },
        { 34, 2, 35, QRect(210, 1293, 39, 29) }, // 70-question card: 35 rows a column
        { 35, 0, 35, QRect(357, 103, 39, 29) },
        { 70, 0, 35, QRect(602, 103, 39, 29) }, // beyond the card: the pattern goes on
    };
    for (const Place& p : places)
        EXPECT_EQ(bubble(p.index, p.choice, p.rows), p.rect) << p.index << "/" << p.choice;

    // Forty answers still fit the 20-row card's two columns; from 41 on, the 35-row card is used.
    const std::pair<int, bool> sizes[] = { { 1, false }, { 40, false }, { 41, true }, { 90, true } };
    for (const auto& [answers, seventy] : sizes)
        EXPECT_EQ(seventyCard(answers), seventy) << answers;
    EXPECT_EQ(rowsPerColumn(false), 20);
    EXPECT_EQ(rowsPerColumn(true), 35);
}

// The filled card's bubbles of the answers, and nothing else, are copied into the blank card.
TEST(AnswerCardPicture, FillsTheBubblesOfTheAnswers)
{
    // The blank card is white and the filled one is all black, so every dark pixel in the result
    // must come from a copied bubble.
    QImage blank(700, 900, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QImage filled(blank.size(), QImage::Format_RGB32);
    filled.fill(qRgb(0, 0, 0));
    // A goes to index 0, B to index 2, 3 to index 3 and x to index 4. The spaces at indexes 1 and
    // 5 mark nothing, so exactly four separate bubbles of 39x29 pixels are dark.
    const QString answers = QStringLiteral("A B3x ");
    const QImage card = fillAnswers(blank, filled, answers, 20);
    ASSERT_EQ(card.size(), blank.size());
    int dark = 0;
    for (int y = 0; y < card.height(); ++y)
        for (int x = 0; x < card.width(); ++x)
            dark += qGray(card.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_EQ(dark, 4 * 39 * 29);
    const std::pair<int, int> marked[] = { { 0, 0 }, { 2, 1 }, { 3, 2 }, { 4, 1 } };
    for (const auto& [index, choice] : marked) {
        const QRect r = bubble(index, choice, 20);
        EXPECT_EQ(qGray(card.pixel(r.topLeft())), 0) << index;
        EXPECT_EQ(qGray(card.pixel(r.bottomRight())), 0) << index;
        // QRect::right() is the last column inside the rectangle, so the pixel one past it must
        // still be white; the copy stops at the bubble's edge.
        EXPECT_EQ(qGray(card.pixel(r.right() + 1, r.top())), 255) << index;
    }
}

TEST(ScoreQrText, ScoreRuns)
{
    struct Case
    {
        QString scores;
        bool scored;
        int count;
        QString runs;
    };
    // Scores end with a trailing comma. A run reads "first:last-score", numbered from 1. With no
    // scores, each question gets an equal share of 100, cut rather than rounded, with trailing
    // zeros dropped. So 100/7 gives 14.28 and 100/8 gives 12.5.
    const Case cases[] = {
        { QStringLiteral("2,2,2,5,5,"), true, 5, QStringLiteral("1:3-2,4:5-5") },
        { QStringLiteral("4,").repeated(25), true, 25, QStringLiteral("1:25-4") },
        { QStringLiteral("2,3,2,"), true, 3, QStringLiteral("1:1-2,2:2-3,3:3-2") }, // not adjacent: separate runs
        { QStringLiteral("2,2.0,"), true, 2, QStringLiteral("1:1-2,2:2-2.0") }, // compared as text
        { QStringLiteral("0,0,3,3,"), true, 4, QStringLiteral("1:2-0,3:4-3") }, // unscored first section
        { QString(), false, 30, QStringLiteral("1:30-3.33") }, // equal shares, cut to two decimals
        { QString(), false, 7, QStringLiteral("1:7-14.28") },
        { QString(), false, 8, QStringLiteral("1:8-12.5") },
        { QString(), false, 1, QStringLiteral("1:1-100") },
        { QString(), false, 0, QString() },
        { QString(), true, 3, QString() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScoreQrText::scoreRuns(c.scores, c.scored, c.count), c.runs) << c.scores.toStdString();

    // The id is subject, then "1", then the time as yyMMddhhmmss. For 2024-03-05 14:07:09 that
    // gives "240305140709".
    const QString id = ScoreQrText::paperId(
        QStringLiteral("MA"), QStringLiteral("1"), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    EXPECT_EQ(id, u"MA1240305140709");
    EXPECT_EQ(ScoreQrText::scoreText(id, QStringLiteral("1:3-2,4:5-5")), u"MA1240305140709,1:3-2,4:5-5");
}

// The list is Big5 without a byte-order mark, every line ended by CR LF; its folder is made when missing and
// an earlier list of the same name is replaced.
TEST(RemedialList, WrittenInBig5WithCrLf)
{
    QTemporaryDir dir;
    EXPECT_EQ(
        RemedialList::fileName(QStringLiteral("MA1240305140709")), u"Exe/package.nw/scp_data/MA1240305140709.csv");
    const QString path = dir.filePath(QStringLiteral("scp_data/MA1.csv"));
    const QStringList lines = { QStringLiteral("1$1MA0000001$031$0201$三上$加法$二位數加法"),
        QStringLiteral("2$1MA0000002$031$0201$三上$加法$加法") };
    QString error;
    // The first save creates the missing scp_data folder, and the second must replace its file.
    ASSERT_TRUE(RemedialList::save(path, { QStringLiteral("old") }, &error)) << error.toStdString();
    ASSERT_TRUE(RemedialList::save(path, lines, &error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    // 三 is A454 in Big5.
    EXPECT_TRUE(bytes.contains("\xA4\x54")) << bytes.toHex().toStdString();
    QStringDecoder big5("Big5");
    // Decoding the whole file must give exactly the two lines, each followed by CR LF, so nothing
    // of "old" may remain.
    EXPECT_EQ(big5.decode(bytes), lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));

    // A plain file stands where a folder has to be made, so the save must fail and fill in the
    // error.
    const QString blocked = dir.filePath(QStringLiteral("file"));
    QFile(blocked).open(QIODevice::WriteOnly);
    EXPECT_FALSE(RemedialList::save(blocked + QStringLiteral("/scp_data/x.csv"), lines, &error));
    EXPECT_FALSE(error.isEmpty());
}
