#include "platform/ui/PieChartView.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

int pixelsOf(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour.rgb();
    }
    return count;
}

} // namespace

TEST(PieChartView, SlicesShareTheTopByTheirValuesAndTheWallIsDarker)
{
    PieChartView chart;
    chart.resize(300, 300);
    chart.addSlice(3, Qt::red);
    chart.addSlice(0, Qt::green); // nothing to draw
    chart.addSlice(-2, Qt::black); // nor here
    chart.addSlice(1, Qt::blue);
    QImage image = chart.grab().toImage();
    const double ratio = double(pixelsOf(image, Qt::red)) / pixelsOf(image, Qt::blue);
    EXPECT_GT(ratio, 2.8);
    EXPECT_LT(ratio, 3.2);
    EXPECT_EQ(pixelsOf(image, Qt::green), 0);
    EXPECT_EQ(pixelsOf(image, Qt::black), 0);
    // Just below the middle of the front rim the wall shows the slice there in a darker shade. The first
    // slice runs counter-clockwise from the right (0 to 270 degrees), so the front rim at 270 degrees is its end.
    chart.setRotation(180);
    image = chart.grab().toImage();
    const int rimBottom = [&] {
        int y = image.height() - 1;
        while (y > 0 && image.pixel(150, y) == QColor(Qt::white).rgb())
            --y;
        return y;
    }();
    EXPECT_EQ(image.pixel(150, rimBottom - 2), QColor(Qt::red).darker(150).rgb());

    chart.clear();
    image = chart.grab().toImage();
    EXPECT_EQ(pixelsOf(image, Qt::white), image.width() * image.height());
}

TEST(PieChartView, ElevationAndRotationStayInTheirRanges)
{
    PieChartView chart;
    EXPECT_EQ(chart.elevation(), 315);
    chart.setElevation(250);
    EXPECT_EQ(chart.elevation(), 271);
    chart.setElevation(400);
    EXPECT_EQ(chart.elevation(), 359);
    chart.setRotation(-90);
    EXPECT_EQ(chart.rotation(), 270);
    chart.setRotation(725);
    EXPECT_EQ(chart.rotation(), 5);
}
