/*
 * Keeps the flag, the visible zoom picture and the preview's fit mode in step through show;
 * switchTo also re-previews.
 */
#include "review/PreviewZoom.h"

#include "platform/os/AppContext.h"
#include "platform/preview/DocumentPreview.h"

#include <QFileInfo>
#include <QWidget>

PreviewZoom::PreviewZoom(QWidget* zoomOn, QWidget* zoomOff, DocumentPreview* preview, std::function<void()> showAgain)
    : m_zoomOn(zoomOn)
    , m_zoomOff(zoomOff)
    , m_preview(preview)
    , m_showAgain(std::move(showAgain))
{
    // Starts in the mode set by the presence of the marker file, without calling m_showAgain.
    show(QFileInfo::exists(AppContext::current().appPath(QStringLiteral("Exe/OLE.txt"))));
}

void PreviewZoom::switchTo(bool fitToWidth)
{
    show(fitToWidth);
    m_showAgain();
}

void PreviewZoom::placeAtRight(int width)
{
    // Both pictures move and each keeps its own y, so whichever shows next already sits 4 pixels
    // in from the right edge.
    for (QWidget* zoom : { m_zoomOn, m_zoomOff })
        zoom->move(width - zoom->width() - 4, zoom->y());
}

void PreviewZoom::show(bool fitToWidth)
{
    m_fitToWidth = fitToWidth;
    // Both pictures sit at one place: the one going is hidden first.
    QWidget* const going = fitToWidth ? m_zoomOff : m_zoomOn;
    QWidget* const coming = fitToWidth ? m_zoomOn : m_zoomOff;
    going->hide();
    coming->show();
    m_preview->setFitToWidth(fitToWidth);
}
