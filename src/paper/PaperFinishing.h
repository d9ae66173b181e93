#pragma once

#include <QString>

class WordApplication;
class WordDocument;
class WordSelection;

/// The last steps of a paper document: the score-range block, the bopomofo tone marks of vertical Chinese
/// papers, the 標楷體 of every "○", an empty last paragraph that takes no room.
namespace PaperFinishing {

/// The score-range document beside the executable: "exe/TitleRange.docx" for horizontal papers,
/// "exe/TitleRangeH_B5.docx" for vertical B5 papers, "exe/TitleRangeH.docx" for other vertical papers.
QString scoreRangeDocument(bool verticalText, const QString& paperSize);

/// The tone marks ˊ ˇ ˋ of the whole document set horizontal within the vertical line; the selection ends
/// at the start of the document.
void FixVerticalToneMarks(WordSelection& sel);

/// Every "○" of the document, field codes included, in 標楷體 (codes are shown meanwhile, then hidden).
void SetCircleFont(WordApplication& word);

/// The document's last paragraph, when it prints nothing, set one point high in a font of one point: the questions
/// end the paper, and a page they fill to its end is not followed by a blank page that holds the empty paragraph.
void ShrinkEmptyEnd(WordDocument& document);

} // namespace PaperFinishing
