#pragma once

// Window geometry shared by the forms. ResetFormBounds (a restored page: 810 x 630 centred, kept on the
// screen) and CopyFormPlacement (the placement handed from page to page) come with the page window base.
#include "platform/ui/PageWindow.h"

#include <QRect>
#include <QStringList>

class QWidget;

/// The version label's left position in the menu's design.
inline constexpr int kVersionLabelDesignLeft = 711;

/// The scale ratio every form applies to its controls: the version label's design left (711) divided by its
/// left position on the loaded menu, in single precision. 1.0 when the label was not moved (Qt scales for the
/// screen itself, so this is what the program computes) and for a position of 0 or less.
float ComputeScaleRatio(int versionLabelLeft);

/// truncate(value x ratio) toward zero, the product taken in extended precision.
int ScaleValue(int value, float ratio);

/// The scaling rule of a control: left, top, width and height each scaled by ScaleValue.
QRect ScaleBounds(const QRect& bounds, float ratio);

/// Applies ScaleBounds to every widget `form` holds whose class name is exactly one of `kinds`
/// (a derived class does not count), in the order the form holds them.
void ScaleControls(QWidget& form, float ratio, const QStringList& kinds);
