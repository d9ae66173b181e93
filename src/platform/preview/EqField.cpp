/*
 * Splits a Word EQ field code into pieces for the preview. The trimmed code must start with "eq"
 * followed by whitespace, a backslash or nothing; the scan then walks its backslash switches. Each
 * bare \f switch followed by a bracketed list becomes a fraction piece built from its first two
 * arguments. The text around those switches is passed through WordFields::eqResult and kept as
 * plain pieces. The arguments helper tracks nested brackets and escaped characters, so a comma or
 * bracket inside them never splits an argument.
 */
#include "platform/preview/EqField.h"

#include "platform/word/WordFields.h"

#include <QStringList>

namespace EqField {
namespace {

/// The text an EQ code fragment shows.
QString plain(const QString& fragment)
{
    // The fragment gets its EQ keyword back so that eqResult receives a whole field code.
    return WordFields::eqResult(QStringLiteral("EQ ") + fragment);
}

/// Reads the bracketed argument list that starts at `open`; sets `end` one past its closing bracket.
QStringList arguments(const QString& code, qsizetype open, qsizetype& end)
{
    QStringList args;
    QString current;
    int depth = 0;
    qsizetype i = open + 1;
    for (; i < code.size(); ++i) {
        const QChar c = code[i];
        // A backslash before a non-letter escapes it: both characters are copied, and an escaped
        // bracket or comma neither changes the depth nor ends an argument.
        if (c == u'\\' && i + 1 < code.size() && !code[i + 1].isLetter()) {
            current += c;
            current += code[++i];
            continue;
        }
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            // An unmatched closing bracket ends the list, while nested pairs are copied into the
            // current argument.
            if (depth == 0)
                break;
            --depth;
        } else if (c == u',' && depth == 0) {
            args << current;
            current.clear();
            continue;
        }
        current += c;
    }
    args << current;
    // For "(a,(b,c))" at open 0 this gives "a" and "(b,c)" with end 9; with no closing bracket,
    // end is the code's size.
    end = i < code.size() ? i + 1 : i;
    return args;
}

} // namespace

std::vector<Piece> pieces(const QString& code)
{
    const QString trimmed = code.trimmed();
    // "equation" is rejected because its third character is a letter; "eq\f(1,2)" and "eq" alone
    // are accepted.
    if (!trimmed.startsWith(QLatin1String("eq"), Qt::CaseInsensitive)
        || (trimmed.size() > 2 && !trimmed[2].isSpace() && trimmed[2] != u'\\'))
        return {};
    std::vector<Piece> out;
    const auto flush = [&](qsizetype from, qsizetype to) {
        if (to <= from)
            return;
        const QString text = plain(trimmed.mid(from, to - from));
        if (!text.isEmpty())
            out.push_back(Piece::plain(text));
    };
    // segment is where the text not yet emitted starts; both begin just after "eq".
    qsizetype segment = 2;
    qsizetype i = 2;
    while (i < trimmed.size()) {
        if (trimmed[i] != u'\\' || i + 1 >= trimmed.size()) {
            ++i;
            continue;
        }
        const QChar name = trimmed[i + 1];
        // An escaped character such as \( is skipped two at a time so it is never read as a
        // switch.
        if (!name.isLetter()) {
            i += 2;
            continue;
        }
        qsizetype j = i + 2;
        // Only a bare \f counts, so "\fa" is not a fraction; other switches move past their first
        // letter and scanning goes on.
        if ((name == u'f' || name == u'F') && (j >= trimmed.size() || !trimmed[j].isLetter())) {
            while (j < trimmed.size() && trimmed[j] == u' ')
                ++j;
            if (j < trimmed.size() && trimmed[j] == u'(') {
                flush(segment, i);
                qsizetype end = j;
                const QStringList args = arguments(trimmed, j, end);
                // With fewer than two arguments, the bracket and its contents are kept as plain
                // text.
                if (args.size() >= 2)
                    out.push_back(Piece::fractionOf(plain(args[0]).trimmed(), plain(args[1]).trimmed()));
                else
                    flush(j, end);
                // Scanning resumes after the closing bracket, which also starts the next plain
                // segment.
                i = segment = end;
                continue;
            }
        }
        i = j;
    }
    flush(segment, trimmed.size());
    return out;
}

} // namespace EqField
