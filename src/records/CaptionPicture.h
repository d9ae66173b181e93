#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

class QWidget;

/// A button picture: a rounded plate of `color` with a white caption, of the given size.
QPixmap CaptionPicture(const QString& caption, const QColor& color, const QSize& size);

/// Gives every picture button of `form` the picture of its caption, at its own size.
void DrawCaptionButtons(QWidget& form);
