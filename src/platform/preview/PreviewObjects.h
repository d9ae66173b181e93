#pragma once

#include "platform/preview/PreviewGeometry.h"

#include <QObject>
#include <QSizeF>
#include <QTextFormat>
#include <QTextObjectInterface>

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

    /// A text box: its size, and how to paint it and list its lines with its top left corner at a point.
    struct Box
    {
        QSizeF size;
        std::function<void(QPainter&, const QPointF&)> paint;
        std::function<void(const QPointF&, std::vector<PreviewTextLine>&)> lines;
    };

    using QObject::QObject;

    /// Adds a box and returns its index (the kBoxIndex of its object).
    int addBox(Box box);
    const Box* box(int index) const;

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
        const QTextFormat& format) override;

private:
    std::vector<Box> m_boxes;
};
