/*
 * Paints the nine frame pieces of a page and keeps them, with the anchored controls, fitted to the
 * window. The constructor paints and places the pieces. resizeEvent lays out the frame again,
 * moves each anchored control by the window's growth over kDesignClient, and then calls
 * FormResize. showEvent pushes the frame under controls added later and maximises the window.
 */
#include "common/FramedPage.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>
#include <QShowEvent>

namespace {

constexpr int kTop = 64;   // the header band, behind the page's title and its top buttons
constexpr int kSide = 12;  // the side bands
constexpr int kBottom = 12;

// The same index picks a piece's name here, its size in the constructor and its bounds in
// layOutFrame, row by row.
const char* const kNames[9] = { "imgLU", "imgCU", "imgRU", "imgLC", "imgCC", "imgRC", "imgLD", "imgCD", "imgRD" };

/// The picture of frame piece `index` (row-major, 3 x 3) at its design size.
QPixmap framePiece(int index, const QSize& size)
{
    QPixmap picture(size);
    const int row = index / 3;
    const QColor band(128, 128, 255);
    const QColor light(232, 236, 255);
    QPainter painter(&picture);
    if (index == 4) {
        picture.fill(light);
        return picture;
    }
    // The header row gets a gradient from a darker band colour at the top to the band colour, with
    // a 3-pixel light line along its bottom; the other edge pieces are plain band colour.
    if (row == 0) {
        QLinearGradient gradient(0, 0, 0, size.height());
        gradient.setColorAt(0, band.darker(130));
        gradient.setColorAt(1, band);
        painter.fillRect(picture.rect(), gradient);
        painter.fillRect(0, size.height() - 3, size.width(), 3, light.darker(115));
    } else {
        painter.fillRect(picture.rect(), band);
    }
    return picture;
}

} // namespace

FramedPage::FramedPage(QWidget* parent)
    : PageWindow(parent)
{
    setMinimumSize(kRestoredPageSize);
    // The design sizes tile the client area exactly: 12 + 776 + 12 = 800 wide and 64 + 456 + 12 =
    // 532 high.
    const QSize sizes[9] = { { kSide, kTop }, { kDesignClient.width() - 2 * kSide, kTop }, { kSide, kTop },
        { kSide, kDesignClient.height() - kTop - kBottom }, { kDesignClient.width() - 2 * kSide,
                                                                kDesignClient.height() - kTop - kBottom },
        { kSide, kDesignClient.height() - kTop - kBottom }, { kSide, kBottom },
        { kDesignClient.width() - 2 * kSide, kBottom }, { kSide, kBottom } };
    for (int i = 0; i < 9; ++i) {
        auto* picture = new QLabel(this);
        picture->setObjectName(QString::fromLatin1(kNames[i]));
        picture->setPixmap(framePiece(i, sizes[i]));
        // Scaled contents stretch the design pixmap to whatever size layOutFrame gives, so a
        // resize never repaints the pieces.
        picture->setScaledContents(true);
        picture->resize(sizes[i]);
        picture->lower();
        m_frame.append(picture);
    }
    layOutFrame();
}

void FramedPage::anchor(QWidget* control, int left, int top, int width, int height)
{
    Q_ASSERT(control);
    // The QPointer turns null when the control is destroyed, and resizeEvent skips such an anchor.
    m_anchors.append({ control, left, top, width, height });
}

QLabel* FramedPage::framePicture(const QString& name) const
{
    for (QLabel* picture : m_frame) {
        if (picture->objectName() == name)
            return picture;
    }
    return nullptr;
}

void FramedPage::showEvent(QShowEvent* event)
{
    PageWindow::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window. Only a
    // show the program asks for lowers the frame again and maximises.
    if (!event->spontaneous()) {
        // The pictures lie under every control, also those the form added after the frame.
        for (QLabel* picture : m_frame)
            picture->lower();
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

void FramedPage::resizeEvent(QResizeEvent* event)
{
    PageWindow::resizeEvent(event);
    layOutFrame();
    // For a 1000 x 700 window the growth is 200 x 168: an anchored left of 700 moves to 900, and
    // an anchored width of 100 becomes 300. A smaller window gives a negative growth and shrinks
    // them.
    const int growWidth = width() - kDesignClient.width();
    const int growHeight = height() - kDesignClient.height();
    for (const Anchor& a : m_anchors) {
        if (!a.control)
            continue;
        QRect bounds = a.control->geometry();
        // A negative design value leaves that edge or size as the control's geometry has it;
        // moveLeft and moveTop keep the size.
        if (a.left >= 0)
            bounds.moveLeft(a.left + growWidth);
        if (a.top >= 0)
            bounds.moveTop(a.top + growHeight);
        if (a.width >= 0)
            bounds.setWidth(a.width + growWidth);
        if (a.height >= 0)
            bounds.setHeight(a.height + growHeight);
        a.control->setGeometry(bounds);
    }
    FormResize();
}

void FramedPage::layOutFrame()
{
    // Clamping keeps the middle pieces from a negative size on a tiny window: a width of 10 gives
    // w = 24 and midW = 0.
    const int w = std::max(width(), 2 * kSide);
    const int h = std::max(height(), kTop + kBottom);
    const int midW = w - 2 * kSide;
    const int midH = h - kTop - kBottom;
    const QRect bounds[9] = { { 0, 0, kSide, kTop }, { kSide, 0, midW, kTop }, { w - kSide, 0, kSide, kTop },
        { 0, kTop, kSide, midH }, { kSide, kTop, midW, midH }, { w - kSide, kTop, kSide, midH },
        { 0, h - kBottom, kSide, kBottom }, { kSide, h - kBottom, midW, kBottom }, { w - kSide, h - kBottom, kSide, kBottom } };
    for (int i = 0; i < 9; ++i)
        m_frame[i]->setGeometry(bounds[i]);
}
