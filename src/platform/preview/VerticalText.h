#pragma once

#include "platform/preview/PreviewContent.h"
#include "platform/preview/PreviewGeometry.h"

#include <QFont>
#include <QPointF>
#include <QSizeF>

#include <memory>
#include <vector>

class MathLayout;
class QPainter;

/// Text set vertically, as East Asian documents do: characters upright from top to bottom, columns from right
/// to left, runs of Latin letters and digits turned a quarter clockwise, punctuation in its vertical form.
class VerticalText
{
public:
    /// Lays out the paragraphs of `blocks` (the paragraphs of table cells in order) in columns of
    /// `columnLength` pixels; the block is at least `minWidth` pixels wide, its columns standing at the right.
    /// A `columnLength` of 0 makes each column as long as its longest paragraph.
    static VerticalText layout(const std::vector<PreviewBlock>& blocks, double columnLength, double minWidth);

    QSizeF size() const { return m_size; }
    /// Paints the block with its top left corner at `origin`.
    void paint(QPainter& painter, const QPointF& origin) const;
    /// One line per column, right to left, with the text as the document holds it.
    std::vector<PreviewTextLine> textLines(const QPointF& origin) const;

    /// One piece placed in a column.
    struct Item
    {
        enum class Kind
        {
            Upright, ///< one character, centred in the column
            Turned, ///< a run of text turned a quarter clockwise
            Picture,
            Fraction,
            Math, ///< an equation, upright
            Guide, ///< a ruby guide, set down the column beside its base (which begins at `top`)
        };
        Kind kind = Kind::Upright;
        QString text; ///< as the document holds it
        QString shown; ///< the character drawn (the vertical form of punctuation)
        QFont font;
        QColor color;
        QColor background;
        double top = 0; ///< from the column's top
        double length = 0; ///< along the column
        double breadth = 0; ///< across the column
        QImage picture;
        QString numerator;
        QString denominator;
        double offset = 0; ///< a guide: its distance right of the column's centre
        std::shared_ptr<const MathLayout> math;
    };
    struct Column
    {
        double right = 0; ///< distance of its right edge from the block's right edge
        double width = 0;
        std::vector<Item> items;
    };

private:
    QSizeF m_size;
    std::vector<Column> m_columns;
};

/// Paints a fraction (numerator over a line over denominator) centred in `box`.
void paintFraction(QPainter& painter, const QRectF& box, const QFont& font, const QColor& color, const QString& numerator,
    const QString& denominator);
/// The size a fraction takes in `font`.
QSizeF fractionSize(const QFont& font, const QString& numerator, const QString& denominator);
