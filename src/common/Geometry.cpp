/*
 * Computes the form scale ratio from the version label and applies truncating scaling to the
 * bounds of widgets.
 */
#include "common/Geometry.h"

#include <QWidget>

float ComputeScaleRatio(int versionLabelLeft)
{
    if (versionLabelLeft <= 0)
        return 1.0f;
    // A label found at 640 gives 711 / 640, about 1.1109.
    return float(double(kVersionLabelDesignLeft) / double(versionLabelLeft));
}

int ScaleValue(int value, float ratio)
{
    // Converting to int truncates toward zero: 100 at a ratio just under 1.0 gives 99, not 100.
    return int(static_cast<long double>(value) * static_cast<long double>(ratio));
}

QRect ScaleBounds(const QRect& bounds, float ratio)
{
    return { ScaleValue(bounds.left(), ratio), ScaleValue(bounds.top(), ratio), ScaleValue(bounds.width(), ratio),
        ScaleValue(bounds.height(), ratio) };
}

void ScaleControls(QWidget& form, float ratio, const QStringList& kinds)
{
    for (QWidget* control : form.findChildren<QWidget*>()) {
        // The class name is compared exactly, so a subclass of a listed kind is not scaled.
        if (kinds.contains(QString::fromLatin1(control->metaObject()->className())))
            control->setGeometry(ScaleBounds(control->geometry(), ratio));
    }
}
