#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

/// A small button picture drawn in a grid cell: a rounded plate of `color` with a white caption.
QPixmap CellGlyph(const QString& caption, const QColor& color);
