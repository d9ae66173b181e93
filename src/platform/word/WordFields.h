#pragma once

#include <QString>

#include <memory>
#include <vector>

class WordDocument;
class WordRange;
class WordSelection;
struct LiveRange;

/// Word's Fields of a selection, a range or a document.
class WordFields
{
public:
    /// `selection` is set for Selection.Fields: adding at the selection leaves the insertion point after
    /// the field and uses the selection's pending format.
    WordFields(WordDocument& document, std::shared_ptr<LiveRange> span, WordSelection* selection);

    /// Fields.Add(Range, Type, Text, PreserveFormatting): a field with the code `text` replaces the range.
    /// Only wdFieldEmpty (-1) is supported: the code is written as given. An EQ field gets a plain cached
    /// result (eqResult) so that viewers without EQ support still show it.
    void Add(const WordRange& range, int type, const QString& text, bool preserveFormatting = true);
    /// Fields whose begin lies in the span, or the field holding a collapsed span. An embedded object
    /// (w:object) in the span is a field too: Word's EMBED field, with its own show-codes flag.
    int Count() const;
    /// Switches those fields between showing codes and results (all take the opposite of the first one's
    /// state, in story order): an embedded object then shows as U+0013 " EMBED " progid " " U+0015.
    void ToggleShowCodes();

    /// The plain result of an EQ field code: the text of its arguments ("eq \o(\s\do 3(１),\s\do -3(２))"
    /// gives "１２"), with a fraction \f(a,b) as "a/b" ("EQ \f(3,8)" gives "3/8"); empty for codes that are
    /// not EQ.
    static QString eqResult(const QString& code);
    /// The bookmark whose text or page a REF, PAGEREF or NOTEREF code shows ("REF _Ref123 \h" gives "_Ref123");
    /// empty for other codes.
    static QString referencedBookmark(const QString& code);
    /// True for a code whose result Word builds from the whole document it stands in, a table of contents or an
    /// index ("TOC \o "1-3" \h", "INDEX \e "…""): in another document only the result it shows holds.
    static bool buildsFromItsDocument(const QString& code);

private:
    /// The positions of those fields' begins (an embedded object's own position).
    std::vector<int> fieldBegins() const;
    WordDocument* m_document;
    std::shared_ptr<LiveRange> m_span;
    WordSelection* m_selection;
};
