/*
 * Tests that a folder holding a picture sheet and a tab-separated index yields pictures looked up
 * by caption, size and state, and that PictureButton, TitlePicture and HotSpot draw them. The
 * fixture paints a sheet in which each state is one plain colour, writes the matching index, and
 * installs the folder through ButtonPictures::useFolder; TearDown calls it again with an empty
 * path. Each test then either queries the installed set or shows a widget, grabs it and compares a
 * pixel with the colour of the state it expects.
 */
#include "platform/ui/ButtonPictures.h"
#include "platform/ui/HotSpot.h"
#include "platform/ui/PictureButton.h"
#include "platform/ui/TitlePicture.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using State = ButtonPictures::State;

/// One colour per state, so a grab tells which picture was drawn.
QColor stateColour(State state)
{
    switch (state) {
    case State::Hover: return QColor(0, 200, 0);
    case State::Pressed: return QColor(0, 0, 200);
    case State::Disabled: return QColor(128, 128, 128);
    case State::Title:
        return QColor(200, 200, 0);
    case State::Normal: break;
    }
    // Normal breaks out of the switch to this red, so every state has its own colour.
    return QColor(200, 0, 0);
}

/// A sheet holding "下一步" at 60 x 30 in the four states and the title "題本列印" at 120 x 30 below them, each a
/// plain colour, and its index.
class ButtonPicturesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The four 60-wide states fill the top row (4 x 60 = 240), and the 120 x 30 title sits at
        // the left of the second row, starting at y 30.
        QImage sheet(240, 60, QImage::Format_ARGB32);
        QPainter painter(&sheet);
        QStringList index;
        int x = 0;
        for (const State state : { State::Normal, State::Hover, State::Pressed, State::Disabled }) {
            painter.fillRect(x, 0, 60, 30, stateColour(state));
            // Fields are state name, x, y, width, height and caption; the third pass, for Pressed,
            // writes x = 120.
            index << QStringLiteral("%1\t%2\t0\t60\t30\t下一步").arg(ButtonPictures::stateName(state)).arg(x);
            x += 60;
        }
        painter.fillRect(0, 30, 120, 30, stateColour(State::Title));
        index << QStringLiteral("title\t0\t30\t120\t30\t題本列印");
        // The painter is ended before the sheet is saved, so the saved file holds every rectangle
        // filled above.
        painter.end();
        ASSERT_TRUE(sheet.save(folder.filePath(QStringLiteral("buttons.png"))));
        writeIndex(index.join(QLatin1Char('\n')));
        // From here on, ButtonPictures::current() and the widgets under test draw from this
        // folder.
        ButtonPictures::useFolder(folder.path());
    }

    void TearDown() override { ButtonPictures::useFolder({}); }

    void writeIndex(const QString& text)
    {
        QFile file(folder.filePath(QStringLiteral("buttons.txt")));
        // Truncate lets each rewrite in DamagedIndexLoadsNothing replace the previous index
        // outright.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }

    // For a 60 x 30 widget this samples (29, 14), well inside the fill, so anti-aliased edges
    // never decide a result.
    static QColor centre(QWidget& widget) { return widget.grab().toImage().pixelColor(widget.rect().center()); }

    QTemporaryDir folder;
};

} // namespace

TEST_F(ButtonPicturesTest, PicturesByCaptionSizeAndState)
{
    const ButtonPictures& pictures = ButtonPictures::current();
    EXPECT_TRUE(pictures.hasExact(QStringLiteral("下一步"), QSize(60, 30)));
    // Only the drawn size counts as exact; 100 x 40 is served by scaling, as the lines below
    // check.
    EXPECT_FALSE(pictures.hasExact(QStringLiteral("下一步"), QSize(100, 40)));
    const QImage hover = pictures.picture(QStringLiteral("下一步"), QSize(60, 30), State::Hover);
    EXPECT_EQ(hover.size(), QSize(60, 30));
    EXPECT_EQ(hover.pixelColor(5, 5), stateColour(State::Hover));
    // Another size gets the drawn one scaled; a caption never drawn gets nothing.
    EXPECT_EQ(pictures.picture(QStringLiteral("下一步"), QSize(100, 40), State::Normal).size(), QSize(100, 40));
    EXPECT_TRUE(pictures.picture(QStringLiteral("上一步"), QSize(60, 30), State::Normal).isNull());
}

TEST_F(ButtonPicturesTest, DamagedIndexLoadsNothing)
{
    // The sheet is 240 wide, so x 200 plus width 60 reaches 260 and overruns it; the last line has
    // a non-numeric x.
    const char* damaged[] = {
        "normal\t0\t0\t60\t30", // no caption
        "shiny\t0\t0\t60\t30\t下一步", // no such state
        "normal\t200\t0\t60\t30\t下一步", // outside the sheet
        "normal\tx\t0\t60\t30\t下一步",
    };
    for (const char* line : damaged) {
        SCOPED_TRACE(line);
        writeIndex(QString::fromUtf8(line));
        // A fresh instance per line means a failed load cannot fall back on pictures left from an
        // earlier pass.
        ButtonPictures pictures;
        EXPECT_FALSE(pictures.load(folder.path()));
        EXPECT_FALSE(pictures.hasExact(QStringLiteral("下一步"), QSize(60, 30)));
    }
}

TEST_F(ButtonPicturesTest, PictureButtonShowsTheStateItIsIn)
{
    QWidget form;
    form.resize(200, 100);
    PictureButton button(&form);
    button.setText(QStringLiteral("下一步"));
    button.setGeometry(20, 20, 60, 30);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(button.hasDrawnPicture());
    EXPECT_EQ(centre(button), stateColour(State::Normal));
    // Each grab repaints, so the state change shows without waiting for events.
    button.setDown(true);
    EXPECT_EQ(centre(button), stateColour(State::Pressed));
    button.setDown(false);
    button.setAttribute(Qt::WA_UnderMouse); // what the window system sets while the pointer is over it
    EXPECT_EQ(centre(button), stateColour(State::Hover));
    button.setEnabled(false);
    EXPECT_EQ(centre(button), stateColour(State::Disabled));

    button.setEnabled(true);
    button.setAttribute(Qt::WA_UnderMouse, false);
    button.setText(QStringLiteral("上一步")); // not drawn: the plain button
    EXPECT_FALSE(button.hasDrawnPicture());
    // With no picture the style draws the button, which must not come out as the Normal red.
    EXPECT_NE(centre(button), stateColour(State::Normal));
}

TEST_F(ButtonPicturesTest, TitlePictureShowsItsDrawnTitleAndAButtonsCaptionIsNoTitle)
{
    QWidget form;
    form.resize(300, 100);
    form.setStyleSheet(QStringLiteral("background: white;"));
    TitlePicture title(&form);
    title.setGeometry(0, 0, 120, 30);
    title.setText(QStringLiteral("題本列印"));
    TitlePicture notATitle(&form);
    notATitle.setGeometry(150, 0, 60, 30);
    notATitle.setText(QStringLiteral("下一步"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(title.hasDrawnPicture());
    EXPECT_FALSE(notATitle.hasDrawnPicture()); // drawn as a button only
    // The title draws from the sheet yet is not a button picture of that size, so titles and
    // button captions are looked up apart.
    EXPECT_FALSE(ButtonPictures::current().hasExact(QStringLiteral("題本列印"), QSize(120, 30)));
    const QImage shot = form.grab().toImage();
    EXPECT_EQ(shot.pixelColor(title.geometry().center()), stateColour(State::Title));
    EXPECT_NE(shot.pixelColor(notATitle.geometry().center()), stateColour(State::Normal));
}

TEST_F(ButtonPicturesTest, HotSpotWithATextShowsItsPictureOneWithoutStaysClear)
{
    QWidget form;
    form.resize(200, 100);
    form.setStyleSheet(QStringLiteral("background: white;"));
    HotSpot drawn(QStringLiteral("LabelSAll"), QRect(10, 10, 60, 30), QString(), &form);
    drawn.setText(QStringLiteral("下一步"));
    // Passing the caption as the third argument instead of through setText leaves this area
    // without a picture, so its centre stays the form's white.
    HotSpot area(QStringLiteral("lblHelp"), QRect(100, 10, 60, 30), QStringLiteral("下一步"), &form);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QImage shot = form.grab().toImage();
    EXPECT_EQ(shot.pixelColor(drawn.geometry().center()), stateColour(State::Normal));
    EXPECT_EQ(shot.pixelColor(area.geometry().center()), QColor(Qt::white)); // its hint is no text
    // The press at (5, 5) lands inside the 60 x 30 spot; with WA_UnderMouse set by hand, the spot
    // must show Pressed while held and Hover after release.
    QTest::mousePress(&drawn, Qt::LeftButton, {}, QPoint(5, 5));
    drawn.setAttribute(Qt::WA_UnderMouse);
    EXPECT_EQ(centre(drawn), stateColour(State::Pressed));
    QTest::mouseRelease(&drawn, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(centre(drawn), stateColour(State::Hover));
}
