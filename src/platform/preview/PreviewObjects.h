#pragma once

#include <QObject>
#include <QTextFormat>
#include <QTextObjectInterface>

/// Draws the EQ fractions a text document of the preview holds, numerator over denominator.
class PreviewObjects : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    static constexpr int kFraction = QTextFormat::UserObject + 1;
    static constexpr int kNumerator = QTextFormat::UserProperty + 1;
    static constexpr int kDenominator = QTextFormat::UserProperty + 2;

    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
        const QTextFormat& format) override;
};
