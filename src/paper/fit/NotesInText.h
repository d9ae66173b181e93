#pragma once

#include <QString>
#include <QStringList>

class WordDocument;

/// A question's footnotes in the papers where LibreOffice cannot lay them out at a page's foot. In vertical text, in
/// two columns, it leaves the text around a footnote's reference unprinted (the list and table a note stands in, the
/// questions after it), and a paper of many notes it does not finish laying out at all; in horizontal text of two
/// columns, a paper of many notes can keep it moving them between the columns for ever. A paper is no book: a note
/// printed right after what refers to it reads as well.
namespace NotesInText {

/// Whether the papers of layout `layoutCode` print their questions' footnotes in the text: every layout but the
/// one-column horizontal one ("1"), which keeps them at its pages' foot.
bool printsInText(const QString& layoutCode);

/// Prints each footnote referred to from the question, answer and explanation of `quesNos` (their bookmarks "Q", "A"
/// and "R") as text after the paragraph that refers to it (after the table, for one in a table cell), each of its
/// paragraphs in turn, and takes it out of the paper's footnotes. The reference becomes its mark in superscript,
/// numbered from 1 in each of them (a custom mark stays as written, and counts no number); the note opens with the same
/// mark. A later reference to a note prints the mark of its first. A note holding more than text, tabs, breaks,
/// symbols and equations (a picture, which refers to the notes' own part) stays a footnote, its reference given its
/// number in the same count as its mark, so that no two notes of a part print one mark; so does a note referred to
/// from content kept whole (a table in a cell). Takes the time of the parts and their notes, and one pass over the
/// paper where it changes it.
void place(WordDocument& document, const QStringList& quesNos);

} // namespace NotesInText
