#pragma once

#include "platform/preview/PreviewGeometry.h"

#include <QObject>
#include <QSizeF>
#include <QTextFormat>
#include <QTextObjectInterface>

class QTextCharFormat;

#include <functional>
#include <vector>

/// Draws what a text document of the preview holds besides text: EQ fractions (numerator over denominator)
/// and text boxes, which hold blocks laid out on their own.
class PreviewObjects : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    static constexpr int kFraction = QTextFormat::UserObject + 1;
    static constexpr int kBox = QTextFormat::UserObject + 2;
    static constexpr int kNumerator = QTextFormat::UserProperty + 1;
    static constexpr int kDenominator = QTextFormat::UserProperty + 2;
    static constexpr int kBoxIndex = QTextFormat::UserProperty + 3;
    /// The text a box stands for in its line (the base of ruby), where it has one.
    static constexpr int kBoxText = QTextFormat::UserProperty + 4;

    /// A text box: its size, and how to paint it and list its lines with its top left corner at a point. A box with a
    /// descent (an equation) reaches that far below the line's baseline; the others stand on it.
    struct Box
    {
        QSizeF size;
        double descent = 0;
        std::function<void(QPainter&, const QPointF&)> paint;
        std::function<void(const QPointF&, std::vector<PreviewTextLine>&)> lines;
    };

    using QObject::QObject;

    /// Adds a box and returns its index (the kBoxIndex of its object).
    int addBox(Box box);
    const Box* box(int index) const;
    /// Sets `format` (of a box's object) to stand the box on its line with its descent below the baseline.
    void alignBaseline(QTextCharFormat& format, const Box& box) const;

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
        const QTextFormat& format) override;

private:
    std::vector<Box> m_boxes;
};
