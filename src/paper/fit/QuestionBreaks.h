#pragma once

class WordRange;

/// A question is part of a paper, not a document of its own: what its document breaks to a new page, column or
/// section prints as the teacher expects of a question on a paper, in its place among the others.
namespace QuestionBreaks {

/// Sets the breaks of one part of a question (its question, answer or explanation) in the flow of the paper: a page or
/// column break at the start or the end of its paragraph goes, with a paragraph of nothing but breaks, a run of them
/// between text becomes one line break, and no paragraph starts a page of its own (its section breaks went when it
/// was inserted). In a vertical page of two columns its
/// paragraphs are neither kept together nor kept with the next: LibreOffice drops the text of the next page where it
/// moves a paragraph whole out of a page's second column, as it does for a page break there.
void setInFlow(WordRange part);

} // namespace QuestionBreaks
