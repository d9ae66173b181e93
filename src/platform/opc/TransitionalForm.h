#pragma once

#include <QByteArray>

/// Parts of Strict documents in the transitional form that the program writes its own documents in, so that a
/// package it writes never mixes the two.
namespace TransitionalForm {

/// The XML part `xml` of a Strict document (its namespaces read into the program's prefixes) written as a
/// transitional document holds it: each Strict namespace under its transitional URI, and DrawingML's percentages,
/// which Strict writes with a percent sign ("75%"), as transitional counts them: in thousandths of a percent
/// ("75000"), a chart's own (a gap width, an overlap, a label offset) in whole percents ("219"). `xml` itself when
/// it names no Strict namespace, or is no XML.
QByteArray ofPart(const QByteArray& xml);

} // namespace TransitionalForm
