#pragma once

#include "platform/preview/PreviewContent.h"
#include "platform/preview/PreviewGeometry.h"

#include <QSize>

#include <memory>
#include <vector>

class PreviewObjects;
class QPainter;

/// A document laid out for the screen at its true size (96 dpi): its sections one below the other, each as
/// wide as the page between its margins, with a white margin around. Built once, painted at any scale.
class PreviewLayout
{
public:
    explicit PreviewLayout(const PreviewContent& content);
    ~PreviewLayout();
    PreviewLayout(const PreviewLayout&) = delete;
    PreviewLayout& operator=(const PreviewLayout&) = delete;

    /// The white space around the text, in pixels.
    static constexpr int kMargin = 12;

    /// A page that says `text` (lines separated by "\n") in red, where a document cannot be shown.
    static std::shared_ptr<const PreviewLayout> notice(const QString& text);

    bool isEmpty() const { return m_sections.empty(); }
    /// The size in pixels at true size, margins included; empty for an empty document.
    QSize size() const { return m_size; }
    /// The width, margins included, that fitting the page to a box's width scales to that width: the
    /// narrowest page of the document's sections, so that a landscape (or wide) section does not shrink the
    /// text of the portrait pages; what is wider scrolls.
    double fitWidth() const { return m_fitWidth; }
    /// Paints at true size from (0, 0) (the caller scales the painter); the background is left to the caller. With a
    /// clip set, only what lies in it is painted.
    void paint(QPainter& painter) const;
    /// Every laid-out line with its text (a fraction as "numerator/denominator") and place, top to bottom.
    std::vector<PreviewTextLine> textLines() const;

    /// The laid-out blocks of a section or a table cell.
    struct Flow;

private:
    std::vector<std::unique_ptr<Flow>> m_sections;
    std::vector<double> m_tops;
    std::unique_ptr<PreviewObjects> m_objects;
    QSize m_size;
    double m_fitWidth = 0;
};
