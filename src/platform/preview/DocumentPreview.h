#pragma once

#include <QScrollArea>

#include <memory>

class DocumentView;
class PreviewLayout;

/// A scrolling preview of one Word document (or of the part one bookmark marks), read through the shared
/// preview cache. It fits the page to its width, or shows it at its true size and scrolls.
class DocumentPreview : public QScrollArea
{
    Q_OBJECT

public:
    explicit DocumentPreview(QWidget* parent = nullptr);
    ~DocumentPreview() override;

    /// Shows the document; a file that is missing, unreadable or no Word package (a legacy binary document)
    /// shows a page that says it cannot be read, and why. Returns whether the document shows.
    bool showFile(const QString& path, const QString& bookmark = {});
    /// Shows a laid-out document, or a notice in its place (PreviewLayout::notice); null shows nothing.
    void showLayout(std::shared_ptr<const PreviewLayout> document);
    /// Releases the document: the preview is empty.
    void clear();
    /// Whether a document shows.
    bool hasDocument() const;

    void setFitToWidth(bool fit);
    bool fitToWidth() const { return m_fitToWidth; }
    /// Pixels one step of the mouse wheel scrolls; 0 scrolls as the platform does.
    void setWheelStep(int pixels) { m_wheelStep = pixels; }

    DocumentView* view() const { return m_view; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void applyScale();

    DocumentView* m_view;
    bool m_fitToWidth = false;
    int m_wheelStep = 0;
};
