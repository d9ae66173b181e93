#pragma once

#include "platform/preview/PreviewContent.h"

class DocModel;

namespace PreviewBuilder {

/// What the positions [from, to) of the model's main story show: paragraphs with their resolved formatting,
/// pictures decoded from the package, fields as their results (EQ fields as what they draw), every table that the
/// span touches, whole, and the notes its marks refer to where `notes` says. `to` < 0 means the end of the story.
PreviewContent build(DocModel& model, int from = 0, int to = -1, PreviewNotes notes = PreviewNotes::InText);

} // namespace PreviewBuilder
