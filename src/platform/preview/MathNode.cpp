/*
 * Writes a MathNode tree as one line of text in the linear form of Word's equation editor.
 * linearText recurses over each node's parts by kind and reads absent parts as empty through
 * linear(), so a node with fewer parts than its kind names still yields text. A radical takes its
 * sign from the degree through radicalSign, and its radicand is put in brackets unless isOperand
 * finds it to be a single operand.
 */
#include "platform/preview/MathNode.h"

#include <algorithm>

namespace {

// The linear text of part `index`, or empty when the node holds fewer parts, so callers need not
// check the size first.
QString linear(const std::vector<MathNode>& parts, size_t index)
{
    return index < parts.size() ? parts[index].linearText() : QString();
}

/// The radical sign of a degree: √ without one, ∛ and ∜, else the degree raised before √ as far as it can be.
QString radicalSign(const QString& degree)
{
    const QString shown = degree.trimmed();
    // A blank degree gives the plain square root, and so does a hidden one, which the caller
    // passes as empty.
    if (shown.isEmpty())
        return QStringLiteral("√");
    if (shown == QLatin1String("3"))
        return QStringLiteral("∛");
    if (shown == QLatin1String("4"))
        return QStringLiteral("∜");
    // Superscript digits in order from zero, so a digit's offset from '0' indexes its raised form:
    // degree "5" becomes ⁵√, while "n" stays n√.
    static const QString raised = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    QString sign;
    for (const QChar c : shown)
        sign += c >= u'0' && c <= u'9' ? raised[c.unicode() - u'0'] : c;
    return sign + QStringLiteral("√");
}

/// Whether a radicand reads as one operand under its sign: one fraction, or one number or word.
bool isOperand(const MathNode& radicand)
{
    const std::vector<MathNode>& parts = radicand.parts;
    // A fraction counts as one operand only when it is the sole part; a fraction beside anything
    // else needs brackets.
    if (std::any_of(parts.begin(), parts.end(), [](const MathNode& p) { return p.kind == MathNode::Kind::Fraction; }))
        return parts.size() == 1;
    const QString text = radicand.linearText();
    // Otherwise every character must be a letter, digit or point, so "2.5" and "x" pass and "x+1"
    // does not; an empty radicand also passes.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber() || c == u'.'; });
}

} // namespace

QString MathNode::linearText() const
{
    switch (kind) {
    case Kind::Text:
        return text;
    case Kind::Fraction:
        return linear(parts, 0) + QLatin1Char('/') + linear(parts, 1);
    case Kind::Scripts: {
        QString scripts;
        // A script is written only when it is not hidden and has text, so x with an empty
        // subscript reads as x, not x_.
        if (hasSub && !linear(parts, 1).isEmpty())
            scripts += QLatin1Char('_') + linear(parts, 1);
        if (hasSup && !linear(parts, 2).isEmpty())
            scripts += QLatin1Char('^') + linear(parts, 2);
        // Scripts set before the base (m:sPre) come first: _1^2 and then the base.
        return before ? scripts + linear(parts, 0) : linear(parts, 0) + scripts;
    }
    case Kind::Delimiter: {
        QStringList elements;
        for (const MathNode& p : parts)
            elements << p.linearText();
        // Elements are joined by the separator: with the defaults, elements a and b give (a|b).
        return begin + elements.join(separator) + end;
    }
    case Kind::Nary: {
        QString shown = character;
        // The lower limit follows _ and the upper limit follows ^, then comes the base: ∑_i^n x.
        if (hasSub && !linear(parts, 0).isEmpty())
            shown += QLatin1Char('_') + linear(parts, 0);
        if (hasSup && !linear(parts, 1).isEmpty())
            shown += QLatin1Char('^') + linear(parts, 1);
        return shown + linear(parts, 2);
    }
    case Kind::Radical: {
        const QString sign = radicalSign(hasDegree ? linear(parts, 0) : QString());
        const QString radicand = linear(parts, 1);
        // The size check guards the radicand's index; without a radicand part, the result is the
        // sign followed by empty brackets.
        return parts.size() > 1 && isOperand(parts[1]) ? sign + radicand
                                                       : sign + QLatin1Char('(') + radicand + QLatin1Char(')');
    }
    case Kind::Matrix:
    case Kind::EquationArray: {
        QStringList rows;
        for (const MathNode& row : parts) {
            // An equation array's rows are rows of pieces and read straight through; a matrix's
            // cells are joined with & and its rows with @, so [[a,b],[c,d]] gives a&b@c&d.
            if (kind == Kind::EquationArray) {
                rows << row.linearText();
                continue;
            }
            QStringList cells;
            for (const MathNode& cell : row.parts)
                cells << cell.linearText();
            rows << cells.join(QLatin1Char('&'));
        }
        return rows.join(QLatin1Char('@'));
    }
    case Kind::Function:
        return linear(parts, 0) + linear(parts, 1);
    case Kind::Phantom:
        // A hidden phantom writes nothing; a shown one writes its base.
        return shown ? linear(parts, 0) : QString();
    // Row, Accent, Bar, GroupCharacter, Limit, Box and BorderBox land here and concatenate their
    // parts, so an accent's character and a limit's placement are not written.
    default: {
        QString all;
        for (const MathNode& p : parts)
            all += p.linearText();
        return all;
    }
    }
}
