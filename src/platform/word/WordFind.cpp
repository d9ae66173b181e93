/*
 * Implements Find and Replacement for a selection. Each run rebuilds the main story's text,
 * showing field codes or results as the window does. It lists every non-overlapping match,
 * flagging those whose replacement would cut an object or field. It then either replaces all
 * flagged-safe matches back to front, or picks one match relative to the selection (optionally
 * wrapping) and selects or replaces it. Replacement font edits are stored as functions and applied
 * to a copy of each match's run properties.
 */
#include "platform/word/WordFind.h"

#include "platform/word/WordDocument.h"
#include "platform/word/WordError.h"
#include "platform/word/WordSelection.h"
#include "platform/word/model/DocModel.h"

namespace {

/// Word's special characters of search and replacement texts: "^p" a paragraph mark, "^t" a tab, "^^" a caret.
QString expandSpecials(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // The caret pairs are consumed left to right, so "^^p" gives "^p" rather than a paragraph
    // mark. A caret at the end or before any other character is kept as typed.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'^' && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if (next == u'p' || next == u'P') {
                out += u'\r';
                ++i;
                continue;
            }
            if (next == u't' || next == u'T') {
                out += u'\t';
                ++i;
                continue;
            }
            if (next == u'^') {
                out += u'^';
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// A half-open span of story positions: `to` is one past the position of the last matched
// character.
struct Match
{
    int from = 0; ///< story positions
    int to = 0;
    bool replaceable = true; ///< see canReplace
};

// Indexes outside the text count as non-word characters, so a match at the start or end of the
// story is bounded there.
bool isWordChar(const QString& text, qsizetype i) { return i >= 0 && i < text.size() && text[i].isLetterOrNumber(); }

/// Replacing deletes the atoms of [from, to), and the story deletes a field it cuts whole (code, result and
/// all). So a match may be replaced only when it holds every unit of each object it touches (an embedded
/// object showing its code is one atom behind all of " EMBED Equation.3 " and its marks) and both ends of
/// every field it touches; a match inside a field's code or result touches no field character.
bool canReplace(const DocModel& model, const StoryText& story, qsizetype first, qsizetype last, const Match& match)
{
    const std::vector<int>& positions = story.positions;
    // One object atom may contribute several characters to the story text, all mapped to its
    // position. If the character just outside the match maps to the same object atom, the match
    // covers only part of it.
    const auto partObject = [&](qsizetype i, qsizetype neighbour) {
        return neighbour >= 0 && neighbour < qsizetype(positions.size())
            && positions[size_t(neighbour)] == positions[size_t(i)]
            && model.atom(positions[size_t(i)]).kind == AtomKind::Object;
    };
    if (partObject(first, first - 1) || partObject(last, last + 1))
        return false;
    // A field character inside the match must have its field's begin and end inside [from, to)
    // too; a begin before `from` or an end at or past `to` means the field reaches outside.
    for (int p = match.from; p < match.to; ++p) {
        if (!model.atom(p).isFieldChar())
            continue;
        const int begin = model.fieldBegin(p);
        if ((begin >= 0 && begin < match.from) || model.fieldEnd(p) >= match.to)
            return false;
    }
    return true;
}

/// Every non-overlapping match of `needle` in the story's text, in story order.
std::vector<Match> findAll(
    const DocModel& model, const StoryText& story, const QString& needle, bool matchCase, bool wholeWord)
{
    std::vector<Match> matches;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // After a bounded match the search resumes past its last character, so "aa" in "aaa" matches
    // once, at 0. After a hit rejected as not a whole word, it moves on by one: "cat" in "cats
    // cat" skips 0 and matches at 5.
    qsizetype i = story.text.indexOf(needle, 0, cs);
    while (i >= 0) {
        const qsizetype last = i + needle.size() - 1;
        const bool bounded = !wholeWord || (!isWordChar(story.text, i - 1) && !isWordChar(story.text, last + 1));
        if (bounded) {
            Match match { story.positions[size_t(i)], story.positions[size_t(last)] + 1 };
            match.replaceable = canReplace(model, story, i, last, match);
            matches.push_back(match);
            i = story.text.indexOf(needle, last + 1, cs);
        } else {
            i = story.text.indexOf(needle, i + 1, cs);
        }
    }
    return matches;
}

} // namespace

// ---------------------------------------------------------------- replacement

WordFont WordReplacement::Font()
{
    // Both functions hold this pointer, so the returned WordFont stays usable only while this
    // Replacement lives. Its reader shows the stored edits over an empty rPr.
    WordReplacement* self = this;
    return WordFont([self](const WordFont::Edit& edit) { self->m_fontEdits.push_back(edit); },
        [self] { return self->formatFor(XmlElement(QStringLiteral("w:rPr"))); });
}

XmlElement WordReplacement::formatFor(const XmlElement& matchFormat) const
{
    // Works on a copy, so the match's shared format is left unchanged; edits apply in the order
    // they were set.
    XmlElement rPr = matchFormat;
    for (const WordFont::Edit& edit : m_fontEdits)
        edit(rPr);
    return rPr;
}

// ---------------------------------------------------------------- find

void WordFind::Wrap(int value)
{
    // 2 (ask) is stored, but run wraps only for 1, so 2 acts like 0.
    if (value < 0 || value > 2)
        throw WordError(WordError::Reason::BadValue, QStringLiteral("數值超出範圍: Wrap = %1").arg(value));
    m_wrap = value;
}

bool WordFind::Execute()
{
    // Copies the persistent properties; replace stays 0 and format keeps its default true.
    Options options;
    options.text = m_text;
    options.matchCase = m_matchCase;
    options.matchWholeWord = m_matchWholeWord;
    options.forward = m_forward;
    options.wrap = m_wrap;
    options.replaceWith = m_replacement.Text();
    return run(options);
}

bool WordFind::Execute(const QString& findText, bool matchCase, bool matchWholeWord, bool matchWildcards,
    bool matchSoundsLike, bool matchAllWordForms, bool forward, int wrap, bool format, const QString& replaceWith,
    int replace)
{
    // Unsupported search modes are rejected before the range checks.
    if (matchWildcards || matchSoundsLike || matchAllWordForms)
        throw WordError(WordError::Reason::BadValue, QStringLiteral("不支援萬用字元、類似發音或所有字型的搜尋"));
    if (wrap < 0 || wrap > 2 || replace < 0 || replace > 2)
        throw WordError(WordError::Reason::BadValue, QStringLiteral("數值超出範圍: Wrap/Replace"));
    Options options;
    options.text = findText;
    options.matchCase = matchCase;
    options.matchWholeWord = matchWholeWord;
    options.forward = forward;
    options.wrap = wrap;
    options.replaceWith = replaceWith;
    options.replace = replace;
    options.format = format;
    return run(options);
}

bool WordFind::run(const Options& options)
{
    m_found = false;
    // Cleared first, so a failed or empty search leaves Found false.
    const QString needle = expandSpecials(options.text);
    if (needle.isEmpty())
        return false;
    WordSelection& selection = *m_selection;
    DocModel& model = selection.model();
    const StoryText story = model.text(0, model.size(), selection.document().showFieldCodes());
    const std::vector<Match> matches = findAll(model, story, needle, options.matchCase, options.matchWholeWord);
    if (matches.empty())
        return false;

    const QString replacement = expandSpecials(options.replaceWith);
    // Replace-all ignores the selection and Wrap and covers the whole story. It reports true even
    // when every match was passed over.
    if (options.replace == 2) {
        // Back to front, so the positions of the matches not yet replaced stay valid. A match that cannot be
        // replaced without losing an object or field is passed over.
        for (auto it = matches.rbegin(); it != matches.rend(); ++it)
            if (it->replaceable)
                replaceSpan(it->from, it->to, replacement, options.format);
        m_found = true;
        return true;
    }

    const int start = selection.start();
    const int end = selection.end();
    const Match* hit = nullptr;
    // A match counts only when it lies wholly within the range.
    const auto inside = [&](const Match& m, int from, int to) { return m.from >= from && m.to <= to; };
    const auto first = [&](int from, int to) -> const Match* {
        if (options.forward) {
            for (const Match& m : matches)
                if (inside(m, from, to))
                    return &m;
        } else {
            for (auto it = matches.rbegin(); it != matches.rend(); ++it)
                if (inside(*it, from, to))
                    return &*it;
        }
        return nullptr;
    };
    const int storySize = model.size();
    // With a selection, only its inside is searched first; wrapping then looks past its end
    // (forward) or before its start (backward). With an insertion point at 10 and a single match
    // at 3, a forward search finds nothing with Wrap 0 and the match at 3 with Wrap 1.
    if (start != end) {
        hit = first(start, end);
        if (!hit && options.wrap == 1)
            hit = options.forward ? first(end, storySize) : first(0, start);
    } else {
        hit = options.forward ? first(start, storySize) : first(0, start);
        if (!hit && options.wrap == 1)
            hit = options.forward ? first(0, start) : first(start, storySize);
    }
    if (!hit)
        return false;

    // A match that cannot be replaced is found and selected as by a plain find, as Word reports it.
    m_found = true;
    // Each replacement character becomes one atom, so the new text spans its length: replacing at
    // 5 with "dog^p" selects 5 to 9.
    if (options.replace == 1 && hit->replaceable) {
        replaceSpan(hit->from, hit->to, replacement, options.format);
        selection.select(hit->from, hit->from + int(replacement.size()));
    } else {
        selection.select(hit->from, hit->to);
    }
    return true;
}

void WordFind::replaceSpan(int from, int to, const QString& text, bool withReplacementFormat)
{
    DocModel& model = m_selection->model();
    // The whole replacement takes the format of the match's first atom.
    const PropsPtr& matchFormat = model.atom(from).rp;
    const PropsPtr format = withReplacementFormat
        ? std::make_shared<const XmlElement>(m_replacement.formatFor(*matchFormat))
        : matchFormat;

    std::vector<Atom> atoms;
    atoms.reserve(size_t(text.size()));
    for (QChar c : text) {
        // A paragraph mark becomes the split mark the model builds for that position; tabs and
        // vertical-tab line breaks get their own atoms.
        if (c == u'\r')
            atoms.push_back(model.splitMarkFor(from));
        else if (c == u'\t')
            atoms.push_back(Atom::tab(format));
        else if (c == QChar(0x0B))
            atoms.push_back(Atom::lineBreak(0x0B, format));
        else
            atoms.push_back(Atom::character(c.unicode(), format));
    }
    WordSpans::replace(model, from, to, std::move(atoms));
    m_selection->document().markDirty();
}

WordFind& WordSelection::Find()
{
    // Created on first use and kept by the selection, so Find's properties persist between Execute
    // calls.
    if (!m_find)
        m_find = std::make_shared<WordFind>(*this);
    return *m_find;
}
