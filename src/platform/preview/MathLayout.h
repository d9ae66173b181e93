#pragma once

#include "platform/preview/MathNode.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

/// An equation laid out as the papers print it: LibreOffice sets every equation of a document at 12 points in its
/// serif face (operators, brackets and large operators in OpenSymbol), scripts and limits at 60 % of what they stand
/// beside (and 60 % again below that), fractions and radicals at full size. Lengths are in preview pixels, y downwards
/// from the equation's baseline.
class MathLayout
{
public:
    explicit MathLayout(const MathNode& equation);

    double width() const { return m_width; }
    double ascent() const { return m_ascent; }
    double descent() const { return m_descent; }

    /// Paints with the left end of the baseline at `origin`; text without a colour of its own in `color`.
    void paint(QPainter& painter, const QPointF& origin, const QColor& color) const;

    /// One thing drawn: text (from its baseline's left end, stretched along the line by `stretch`), a filled rule
    /// or a frame.
    struct Piece
    {
        enum class Kind
        {
            Text,
            Rule,
            Frame,
        };
        Kind kind = Kind::Text;
        QPointF at;
        QString text;
        QFont font;
        QColor color; ///< invalid: the equation's colour
        double stretch = 1;
        QRectF rect;
    };

private:
    double m_width = 0;
    double m_ascent = 0;
    double m_descent = 0;
    std::vector<Piece> m_pieces;
};
