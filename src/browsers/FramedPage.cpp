/*
 * Frames a page with nine styled labels and moves anchored controls as the window grows. The
 * constructor creates the labels in `kPieces` order behind the content and starts watching the
 * application's focus window. `setUpFrame`, called once after setupUi, finds each anchored control
 * by object name, sizes the window to its minimum, fixes the corner pieces and centres the window.
 * `FormResize` runs on every later resize, stretching the edges between the corners, shifting
 * anchored sides and then calling `pageResized`. Focus changes set and clear `m_activeForm`, and
 * `FormActivate` runs only when it turns true.
 */
#include "browsers/FramedPage.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QScreen>
#include <QWindow>

namespace {

// These fix the corner sizes; edges and centre are derived from them in FormResize.
constexpr int kSide = 12; // width of the left and right frame pieces
constexpr int kTop = 60; // height of the top pieces (the title band)
constexpr int kBottom = 8; // height of the bottom pieces

// `name` becomes the label's object name and `style` its style sheet; FormResize indexes `m_frame`
// by the order of `kPieces`.
struct FramePiece
{
    const char* name;
    const char* style;
};

// Row by row: the title band, the middle and the bottom edge.
const FramePiece kPieces[9] = {
    { "imgLU",
        "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e8c97a, stop:1 #d9b25a);"
        "border-top-left-radius: 6px;" },
    { "imgCU",
        "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f6e7bf, stop:1 #efd9a0);"
        "border-bottom: 2px solid #c99a3c;" },
    { "imgRU",
        "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e8c97a, stop:1 #d9b25a);"
        "border-top-right-radius: 6px;" },
    { "imgLC", "background: #d9b25a;" },
    { "imgCC", "background: #fffbe8;" },
    { "imgRC", "background: #d9b25a;" },
    { "imgLD", "background: #c99a3c;" },
    { "imgCD", "background: #c99a3c;" },
    { "imgRD", "background: #c99a3c;" },
};

} // namespace

FramedPage::FramedPage(QWidget* parent)
    : PageWindow(parent)
{
    setWindowTitle(QStringLiteral("Quellon命題系統"));
    for (const FramePiece& piece : kPieces) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(piece.name));
        label->setStyleSheet(QString::fromLatin1(piece.style));
        label->lower();
        m_frame.push_back(label);
    }
    // `this` as context disconnects the slot when the page is destroyed.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &FramedPage::focusWindowChanged);
}

FramedPage::~FramedPage() = default;

void FramedPage::setUpFrame(const std::vector<Anchor>& anchors, QSize minimum)
{
    for (const Anchor& anchor : anchors) {
        // Q_ASSERT only checks debug builds; elsewhere a missing name stores a null control, which
        // FormResize skips.
        auto* control = findChild<QWidget*>(QString::fromLatin1(anchor.name));
        Q_ASSERT(control);
        m_anchors.push_back({ control, anchor });
    }
    // Lowering in reverse leaves every frame label below the controls made by setupUi, with imgLU
    // lowest.
    for (auto it = m_frame.rbegin(); it != m_frame.rend(); ++it)
        (*it)->lower();
    setMinimumSize(minimum);
    resize(minimum);
    // Laid edge to edge from the top-left corner, then the window centred on the screen.
    m_frame[0]->setGeometry(0, 0, kSide, kTop);
    m_frame[2]->resize(kSide, kTop);
    m_frame[6]->resize(kSide, kBottom);
    m_frame[8]->resize(kSide, kBottom);
    FormResize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Example: an area of 1920 x 1040 at (0, 0) and an 800 x 532 window gives (560, 254);
        // std::max keeps a window larger than the area at the area's top-left.
        move(area.left() + std::max(0, (area.width() - width()) / 2),
            area.top() + std::max(0, (area.height() - height()) / 2));
    }
}

void FramedPage::FormResize()
{
    const int w = width();
    const int h = height();
    QLabel* const lu = m_frame[0];
    QLabel* const ld = m_frame[6];
    // At 1000 x 600: centreWidth 1000 - 12 - 12 = 976, middleHeight 600 - 60 - 8 = 532.
    const int centreWidth = w - lu->width() - m_frame[2]->width();
    const int middleHeight = h - lu->height() - ld->height();
    m_frame[1]->setGeometry(lu->width(), 0, centreWidth, lu->height());
    m_frame[2]->move(w - m_frame[2]->width(), 0);
    m_frame[3]->setGeometry(0, lu->height(), lu->width(), middleHeight);
    m_frame[4]->setGeometry(lu->width(), lu->height(), centreWidth, middleHeight);
    m_frame[5]->setGeometry(m_frame[2]->x(), lu->height(), m_frame[2]->width(), middleHeight);
    ld->move(0, lu->height() + middleHeight);
    m_frame[7]->setGeometry(ld->width(), ld->y(), centreWidth, ld->height());
    m_frame[8]->move(ld->width() + centreWidth, ld->y());

    // At 1000 x 600, growX is 200 and growY 68: an anchor left of 700 becomes 900, a width of 300
    // becomes 500; kFree sides keep their current value.
    const int growX = w - kDesignSize.width();
    const int growY = h - kDesignSize.height();
    for (const Placed& placed : m_anchors) {
        // QPointer is null for a control never found or already deleted.
        if (!placed.control)
            continue;
        QRect bounds = placed.control->geometry();
        const Anchor& a = placed.anchor;
        if (a.left != kFree)
            bounds.moveLeft(a.left + growX);
        if (a.top != kFree)
            bounds.moveTop(a.top + growY);
        if (a.width != kFree)
            bounds.setWidth(a.width + growX);
        if (a.height != kFree)
            bounds.setHeight(a.height + growY);
        placed.control->setGeometry(bounds);
    }
    // Runs last so the page's own placing sees the final frame and anchored sizes.
    pageResized();
}

void FramedPage::FormActivate()
{
    pageActivated();
    // Clears minimised and sets maximised, keeping the other state bits.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

void FramedPage::resizeEvent(QResizeEvent* event)
{
    PageWindow::resizeEvent(event);
    // FormResize indexes m_frame[0] to [8]; the guard keeps it from running without the labels.
    if (!m_frame.empty())
        FormResize();
}

void FramedPage::hideEvent(QHideEvent* event)
{
    PageWindow::hideEvent(event);
    // A hide by the window system keeps the page active; a hide by the program clears it, so the
    // next show counts as a new activation.
    if (!event->spontaneous())
        m_activeForm = false;
}

void FramedPage::focusWindowChanged()
{
    QWindow* focus = QGuiApplication::focusWindow();
    // Another program, a message box or a dialog taking the focus leaves this page the active form.
    if (!focus || focus->modality() != Qt::NonModal || focus->type() == Qt::Dialog || focus->type() == Qt::Popup
        || focus->type() == Qt::ToolTip)
        return;
    // Focus on another ordinary window of the application ends the page's active status.
    if (focus != windowHandle()) {
        m_activeForm = false;
        return;
    }
    // Only the change to active calls FormActivate, so repeated focus events do not maximise
    // again.
    if (!m_activeForm) {
        m_activeForm = true;
        FormActivate();
    }
}
