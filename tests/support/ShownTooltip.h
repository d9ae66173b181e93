#pragma once

#include <QImage>

class QWidget;

/// The tooltip `widget` shows when the mouse rests on it, drawn as the screen shows it, then hidden again; a null
/// image when none shows. The widget's window must be shown.
QImage shownTooltip(QWidget* widget);

/// True when `tip` reads as dark text on a light ground: more than half of it light, and some of it ink.
bool readableTooltip(const QImage& tip);
