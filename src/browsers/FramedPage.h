#pragma once

#include "platform/ui/PageWindow.h"

#include <QPointer>
#include <QSize>

#include <climits>
#include <vector>

class QLabel;

/// The window of the practice and resource pages: a frame of nine pictures around the 800 x 532 design
/// area, controls anchored to the window's growth over that size, and a maximised window each time the page
/// becomes the application's active form.
class FramedPage : public PageWindow
{
    Q_OBJECT

public:
    /// The design client area, also the smallest one.
    static constexpr QSize kDesignSize { 800, 532 };
    /// A side of a control that its anchor leaves alone.
    static constexpr int kFree = INT_MIN;

    /// The design values of the anchored sides of one control: each side is placed at its design value
    /// plus the window's growth over the design size in that direction.
    struct Anchor
    {
        const char* name;
        int left = kFree;
        int top = kFree;
        int width = kFree;
        int height = kFree;
    };

    explicit FramedPage(QWidget* parent = nullptr);
    ~FramedPage() override;

    /// Stretches the frame over the window and places the anchored controls (at every resize).
    void FormResize();
    /// Runs when the page becomes the application's active form: the page's own work (`pageActivated`),
    /// then the window is maximised. Message boxes, dialogs and other programs taking the focus in between
    /// do not count.
    void FormActivate();

protected:
    /// Takes the page's anchors and smallest client size, lays the frame and gives the step captions their
    /// band; call after setupUi.
    void setUpFrame(const std::vector<Anchor>& anchors, QSize minimum = kDesignSize);
    virtual void pageActivated() { }
    /// The page's own placing after the frame and the anchors (thumbnails, column widths).
    virtual void pageResized() { }

    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void focusWindowChanged();

    struct Placed
    {
        QPointer<QWidget> control;
        Anchor anchor;
    };
    std::vector<Placed> m_anchors;
    /// imgLU, imgCU, imgRU, imgLC, imgCC, imgRC, imgLD, imgCD, imgRD.
    std::vector<QLabel*> m_frame;
    /// This page is the application's active form (it stays so while a box or another program has the focus).
    bool m_activeForm = false;
};
