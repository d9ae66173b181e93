#pragma once

class DocModel;
class XmlElement;

/// The text of a chart drawn smaller than its author drew it: a chart narrowed to a column keeps its text's sizes,
/// so that its title, legend and axes' labels take the room its plot had, leaving it a strip.
namespace ChartText {

/// Scales the text of the chart `drawing` holds (a w:drawing or an object holding one; nothing for another) by
/// `factor` along with its frame: every size its chart part writes (title, legend, axes, data labels), and the
/// chart's own (Word's 10 points where it gives none), none below six points nor above its size before. True when
/// the chart part changed.
bool scale(DocModel& model, const XmlElement& drawing, double factor);

} // namespace ChartText
