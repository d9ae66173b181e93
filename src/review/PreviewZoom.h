#pragma once

#include <functional>

class DocumentPreview;
class QWidget;

/// The two zoom pictures over a question preview: "zoom on" shows while the document is fitted to the
/// preview's width, "zoom off" while it shows at its natural size; a click on the one showing switches. The page
/// starts fitted when the installation holds "Exe/OLE.txt".
class PreviewZoom
{
public:
    /// `showAgain` previews the current questions again after a switch.
    PreviewZoom(QWidget* zoomOn, QWidget* zoomOff, DocumentPreview* preview, std::function<void()> showAgain);

    bool fitToWidth() const { return m_fitToWidth; }
    /// Fits the preview to its width (true) or shows it at natural size, swaps the pictures and previews again.
    void switchTo(bool fitToWidth);
    /// Places both pictures at the right edge of a title band `width` pixels wide.
    void placeAtRight(int width);

private:
    void show(bool fitToWidth);

    QWidget* m_zoomOn;
    QWidget* m_zoomOff;
    DocumentPreview* m_preview;
    std::function<void()> m_showAgain;
    bool m_fitToWidth = false;
};
