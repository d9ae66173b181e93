#include "SamplePictures.h"

#include <QColor>

#include <gtest/gtest.h>

namespace {

/// Mean grey level (0 black .. 255 white) of a rectangle.
double meanGrey(const QImage& image, const QRect& rect)
{
    double sum = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            sum += qGray(image.pixel(x, y));
    }
    return sum / (rect.width() * rect.height());
}

} // namespace

// The card builder copies the 39 x 29 bubble rectangles from the filled card into the blank one: every
// bubble must sit inside those rectangles, dark in the filled card and light in the blank one.
TEST(SamplePictures, AnswerCardBubblesSitWhereTheCardBuilderCopiesThem)
{
    using G = SamplePictures::CardGeometry;
    for (const int size : { 40, 70 }) {
        SCOPED_TRACE(size);
        const QImage blank = SamplePictures::answerCard(size, false);
        const QImage filled = SamplePictures::answerCard(size, true);
        ASSERT_EQ(blank.size(), filled.size());
        const int rows = size == 40 ? 20 : 35;
        for (int i = 0; i < size; ++i) {
            for (int choice = 0; choice < 4; ++choice) {
                const QRect bubble((i / rows) * G::kColumnStep + choice * G::kChoiceStep + G::kBubbleLeft,
                    (i % rows) * G::kRowStep + G::kBubbleTop, G::kBubbleWidth, G::kBubbleHeight);
                ASSERT_TRUE(blank.rect().contains(bubble));
                EXPECT_LT(meanGrey(filled, bubble.adjusted(8, 6, -8, -6)), 60) << i << "/" << choice;
                EXPECT_GT(meanGrey(blank, bubble.adjusted(8, 6, -8, -6)), 170) << i << "/" << choice;
            }
        }
        // At its resolution the card fits the text area of an A4 page with Word's default margins.
        EXPECT_LE(blank.width() / (blank.dotsPerMeterX() * 0.0254), 5.7);
        EXPECT_LE(blank.height() / (blank.dotsPerMeterY() * 0.0254), 9.6);
        // Outside the bubbles the two cards are the same picture.
        EXPECT_EQ(
            blank.copy(0, 0, blank.width(), G::kBubbleTop - 5), filled.copy(0, 0, blank.width(), G::kBubbleTop - 5));
    }
}

TEST(SamplePictures, FiguresTable)
{
    EXPECT_FALSE(SamplePictures::figure(QStringLiteral("circles"), 7).isNull());
    EXPECT_FALSE(SamplePictures::figure(QStringLiteral("pie"), 4).isNull());
    EXPECT_TRUE(SamplePictures::figure(QStringLiteral("pie"), 0).isNull());
    EXPECT_TRUE(SamplePictures::figure(QStringLiteral("unknown"), 3).isNull());
    // The same arguments give the same pixels.
    EXPECT_EQ(
        SamplePictures::figure(QStringLiteral("circles"), 12), SamplePictures::figure(QStringLiteral("circles"), 12));
}
