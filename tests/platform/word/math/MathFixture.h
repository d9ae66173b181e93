#pragma once

#include "platform/word/model/XmlElement.h"

#include <QString>
#include <QStringList>

/// Equations written as Word writes them (OMML), for the tests of platform/word/math.
namespace MathFixture {

/// The element `xml` (OMML and WordprocessingML, prefixes m: and w:) as the document model keeps it.
XmlElement element(const QString& xml);

/// A math run as Word writes one: Cambria Math, the text kept with its spaces.
QString run(const QString& text);

/// A fraction as Word writes one, with its control's properties.
QString fraction(const QString& numerator, const QString& denominator);

/// An equation holding `content`.
QString equation(const QString& content);

/// The text of each piece, structures by the text they hold.
QStringList texts(const std::vector<XmlElement>& pieces);

} // namespace MathFixture
