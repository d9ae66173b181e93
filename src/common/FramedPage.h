#pragma once

#include "platform/ui/PageWindow.h"

#include <QList>
#include <QPointer>

class QLabel;

/// The window scheme of the paper-management pages, the records window and the browsers: nine frame pictures
/// (imgLU, imgCU, imgRU, imgLC, imgCC, imgRC, imgLD, imgCD, imgRD) laid edge to edge under the controls and
/// stretched with the window, and controls anchored by the window's growth over the design client area of
/// 800 x 532: an anchored left (top) is its design value plus the growth in width (height), an anchored width
/// (height) likewise. The page keeps at least the restored size, and every showing maximises it.
class FramedPage : public PageWindow
{
    Q_OBJECT

public:
    static constexpr QSize kDesignClient { 800, 532 };

    explicit FramedPage(QWidget* parent = nullptr);

    /// Anchors `control` by its design values; -1 leaves that value where the form put it.
    void anchor(QWidget* control, int left, int top, int width, int height);

    /// The frame picture of this name (imgLU ... imgRD).
    QLabel* framePicture(const QString& name) const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    /// Called after the frame and the anchored controls were laid out for the current size.
    virtual void FormResize() { }

private:
    struct Anchor
    {
        QPointer<QWidget> control;
        int left;
        int top;
        int width;
        int height;
    };
    void layOutFrame();

    QList<QLabel*> m_frame; ///< in the order imgLU, imgCU, imgRU, imgLC, imgCC, imgRC, imgLD, imgCD, imgRD
    QList<Anchor> m_anchors;
};
