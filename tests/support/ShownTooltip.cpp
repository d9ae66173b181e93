/*
 * Makes a widget show its tooltip through a synthetic help event and captures the tip label as an
 * image. The image can then be checked for dark text on a light ground.
 */
#include "support/ShownTooltip.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTest>
#include <QToolTip>
#include <QWidget>

QImage shownTooltip(QWidget* widget)
{
    const QPoint at = widget->rect().center();
    QHelpEvent hover(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &hover);
    QLabel* tip = nullptr;
    // Polls the top-level widgets for a visible tip label until QTest's timeout; when several are
    // visible, the last one found wins.
    const bool shown = QTest::qWaitFor([&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->inherits("QTipLabel") && window->isVisible())
                tip = qobject_cast<QLabel*>(window);
        }
        return tip != nullptr;
    });
    if (!shown)
        return {};
    const QImage image = tip->grab().toImage();
    // The next tip is drawn for the widget it belongs to, not reused from this one.
    QToolTip::hideText();
    // Waiting for the tip to vanish keeps a later call from capturing this stale one; if it stays
    // up, the image is dropped.
    return QTest::qWaitFor([] { return !QToolTip::isVisible(); }) ? image : QImage();
}

bool readableTooltip(const QImage& tip)
{
    int light = 0;
    int ink = 0;
    for (int y = 0; y < tip.height(); ++y) {
        for (int x = 0; x < tip.width(); ++x) {
            const QColor colour = tip.pixelColor(x, y);
            light += colour.alpha() == 255 && colour.lightness() > 200 ? 1 : 0;
            ink += colour.alpha() == 255 && colour.lightness() < 120 ? 1 : 0;
        }
    }
    // For a 100 by 20 tip, more than 1000 opaque pixels must be light and more than 20 must be
    // ink.
    return !tip.isNull() && light > tip.width() * tip.height() / 2 && ink > 20;
}
