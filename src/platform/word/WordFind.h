#pragma once

#include "platform/word/format/WordFormat.h"

#include <QString>

#include <vector>

class WordSelection;

/// Find.Replacement: the replacement text and the run format edits laid over the format of each match.
class WordReplacement
{
public:
    void ClearFormatting() { m_fontEdits.clear(); }
    void Text(const QString& value) { m_text = value; }
    QString Text() const { return m_text; }
    /// Font setters here are remembered and applied to every replaced text.
    WordFont Font();

    /// The run properties replacement text gets when the match starts with `matchFormat`.
    XmlElement formatFor(const XmlElement& matchFormat) const;

private:
    QString m_text;
    std::vector<WordFont::Edit> m_fontEdits;
};

/// Word's Find of a selection. It searches the main story (cells included) with paragraph marks as "\r"
/// ("^p" in the search text; "^t" is a tab); a field contributes its code while codes show, else its
/// result; matches may span runs. Properties set here persist; arguments given to Execute apply to that
/// call only.
class WordFind
{
public:
    explicit WordFind(WordSelection& selection)
        : m_selection(&selection)
    {
    }

    /// Drops search formatting (this stand-in searches text only).
    void ClearFormatting() { }
    void Text(const QString& value) { m_text = value; }
    QString Text() const { return m_text; }
    void Forward(bool value) { m_forward = value; }
    bool Forward() const { return m_forward; }
    /// WdFindWrap: 0 stop (the default), 1 continue.
    void Wrap(int value);
    int Wrap() const { return m_wrap; }
    void MatchCase(bool value) { m_matchCase = value; }
    void MatchWholeWord(bool value) { m_matchWholeWord = value; }
    WordReplacement& Replacement() { return m_replacement; }
    /// True when the last Execute found (or replaced) something.
    bool Found() const { return m_found; }

    /// Searches with the Find's own properties: inside a non-collapsed selection, or from the insertion
    /// point on (round to it again with Wrap 1). A match becomes the selection. Replacement's font settings
    /// apply, as Word turns Format on when they are made.
    bool Execute();
    /// Word's Execute with its first eleven arguments. Replace: 0 none, 1 the first match, 2 every match of
    /// the story; with Format false the replacement keeps the match's format only. A match that holds only
    /// part of an embedded object's shown code (" EMBED Equation.3 ") or cuts across a field's begin or end
    /// is found but never replaced (replacing would delete the whole object or field): replace-all passes
    /// it over, a single replace selects it as a plain find does. Wildcards, sounds-like and word forms are
    /// not supported (WordError when asked for).
    bool Execute(const QString& findText, bool matchCase, bool matchWholeWord, bool matchWildcards,
        bool matchSoundsLike, bool matchAllWordForms, bool forward, int wrap, bool format, const QString& replaceWith,
        int replace);

private:
    struct Options
    {
        QString text;
        bool matchCase = false;
        bool matchWholeWord = false;
        bool forward = true;
        int wrap = 0;
        QString replaceWith;
        int replace = 0;
        bool format = true; ///< replacement text takes Replacement's font settings
    };
    bool run(const Options& options);
    void replaceSpan(int from, int to, const QString& text, bool format);

    WordSelection* m_selection;
    QString m_text;
    bool m_forward = true;
    int m_wrap = 0;
    bool m_matchCase = false;
    bool m_matchWholeWord = false;
    bool m_found = false;
    WordReplacement m_replacement;
};
