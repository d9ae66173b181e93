#include "platform/word/WordFields.h"

#include "platform/word/WordDocument.h"
#include "platform/word/WordError.h"
#include "platform/word/WordRange.h"
#include "platform/word/WordSelection.h"
#include "platform/word/model/DocModel.h"

#include <QRegularExpression>
#include <QStringList>

WordFields::WordFields(WordDocument& document, std::shared_ptr<LiveRange> span, WordSelection* selection)
    : m_document(&document)
    , m_span(std::move(span))
    , m_selection(selection)
{
}

namespace {

/// Reads the text an EQ code shows. The arguments' text is what the field shows; switches (\o, \s,
/// \do 3, ...), the brackets and the commas between arguments only place it, except for a fraction
/// \f(a,b), which a plain reader sees as "a/b".
class EqReader
{
public:
    EqReader(const QString& code, qsizetype from)
        : m_code(code)
        , m_i(from)
    {
    }

    /// The text up to the end of the code or, inside an argument list, up to the comma or closing bracket
    /// that ends the argument (left unread). Spaces count only inside argument lists.
    QString text(bool inArguments)
    {
        QString out;
        qsizetype fractionEnd = -1;
        // A number typed next to a fraction stays apart from it ("2\f(1,3)" reads "2 1/3").
        const auto append = [&](const QString& piece) {
            if (!piece.isEmpty() && out.size() == fractionEnd && piece.front().isDigit())
                out += u' ';
            out += piece;
        };
        while (m_i < m_code.size()) {
            const QChar c = m_code[m_i];
            if (c == u',' || c == u')') {
                if (inArguments)
                    return out;
                ++m_i;
            } else if (c == u'(') {
                append(arguments().join(QString()));
            } else if (c == u'\\') {
                if (m_i + 1 < m_code.size() && !m_code[m_i + 1].isLetter()) {
                    append(QString(m_code[m_i + 1])); // an escaped bracket, comma or backslash
                    m_i += 2;
                    continue;
                }
                if (!readSwitch())
                    continue;
                if (!out.isEmpty() && out.back().isDigit())
                    out += u' ';
                out += fraction(arguments());
                fractionEnd = out.size();
            } else {
                if (inArguments || !c.isSpace())
                    append(QString(c));
                ++m_i;
            }
        }
        return out;
    }

private:
    /// Reads a switch with its number ("\do 3", "\up -5"); true for a fraction switch followed by its
    /// argument list, which is then next.
    bool readSwitch()
    {
        const qsizetype nameStart = ++m_i;
        while (m_i < m_code.size() && m_code[m_i].isLetter())
            ++m_i;
        const bool isFraction = m_code.mid(nameStart, m_i - nameStart).compare(u"f", Qt::CaseInsensitive) == 0;
        qsizetype j = m_i;
        while (j < m_code.size() && m_code[j] == u' ')
            ++j;
        if (isFraction && j < m_code.size() && m_code[j] == u'(') {
            m_i = j;
            return true;
        }
        if (j < m_code.size() && m_code[j] == u'-')
            ++j;
        if (j < m_code.size() && m_code[j].isDigit()) {
            while (j < m_code.size() && (m_code[j].isDigit() || m_code[j] == u'.'))
                ++j;
            m_i = j;
        }
        return false;
    }

    /// Reads a bracketed argument list, the brackets included.
    QStringList arguments()
    {
        QStringList args;
        ++m_i;
        while (true) {
            args.push_back(text(true));
            if (m_i >= m_code.size())
                break;
            if (m_code[m_i++] == u')')
                break;
        }
        return args;
    }

    /// "a/b"; a numerator or denominator that is more than one number or word is bracketed.
    static QString fraction(const QStringList& args)
    {
        static const QRegularExpression term(QStringLiteral("^[-+\u2212]?[\\p{L}\\p{N}.]+$"));
        QStringList parts;
        for (const QString& arg : args) {
            const QString part = arg.trimmed();
            parts.push_back(part.isEmpty() || term.match(part).hasMatch() ? part : u'(' + part + u')');
        }
        return parts.join(u'/');
    }

    const QString& m_code;
    qsizetype m_i;
};

} // namespace

QString WordFields::eqResult(const QString& code)
{
    const QString trimmed = code.trimmed();
    if (!trimmed.startsWith(QLatin1String("eq"), Qt::CaseInsensitive)
        || (trimmed.size() > 2 && !trimmed[2].isSpace() && trimmed[2] != u'\\'))
        return {};
    return EqReader(trimmed, 2).text(false).trimmed();
}

QString WordFields::referencedBookmark(const QString& code)
{
    static const QRegularExpression reference(
        QStringLiteral("^\\s*(?:REF|PAGEREF|NOTEREF)\\s+(?:\"([^\"]*)\"|([^\\s\\\\\"]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = reference.match(code);
    return match.hasMatch() ? match.captured(1) + match.captured(2) : QString();
}

bool WordFields::buildsFromItsDocument(const QString& code)
{
    static const QRegularExpression built(
        QStringLiteral("^\\s*(?:TOC|INDEX)(?:\\s|\\\\|$)"), QRegularExpression::CaseInsensitiveOption);
    return built.match(code).hasMatch();
}

void WordFields::Add(const WordRange& range, int type, const QString& text, bool preserveFormatting)
{
    if (type != -1)
        throw WordError(WordError::Reason::BadValue, QStringLiteral("不支援的功能變數類型: %1").arg(type));
    DocModel& model = m_document->model();
    const int start = range.Start();
    const int end = range.End();
    const bool atSelection = m_selection && m_selection->start() == start && m_selection->end() == end;
    const PropsPtr format = atSelection ? m_selection->typingFormat() : model.formatAt(start);

    // Word pads the code with a space on either side.
    QString code = QStringLiteral(" ") + text + QStringLiteral(" ");
    if (preserveFormatting)
        code += QStringLiteral("\\* MERGEFORMAT ");
    const QString result = eqResult(text);

    auto state = std::make_shared<FieldState>();
    state->fldChar = XmlElement(QStringLiteral("w:fldChar"));
    const auto marker = [&](AtomKind kind, char16_t ch) {
        Atom a;
        a.kind = kind;
        a.ch = ch;
        a.rp = format;
        a.field = state;
        return a;
    };
    std::vector<Atom> atoms;
    atoms.reserve(size_t(code.size() + result.size() + 3));
    atoms.push_back(marker(AtomKind::FieldBegin, 0x13));
    for (QChar c : code)
        atoms.push_back(Atom::character(c.unicode(), format));
    atoms.push_back(marker(AtomKind::FieldSeparator, 0x14));
    for (QChar c : result)
        atoms.push_back(Atom::character(c.unicode(), format));
    atoms.push_back(marker(AtomKind::FieldEnd, 0x15));

    if (atSelection) {
        m_selection->insertAtoms(std::move(atoms));
    } else {
        const int at = start == end ? start : model.erase(start, end);
        model.insert(at, std::move(atoms));
    }
    m_document->markDirty();
}

std::vector<int> WordFields::fieldBegins() const
{
    const DocModel& model = m_document->model();
    std::vector<int> begins;
    if (m_span->start == m_span->end) {
        // The innermost field around the insertion point (an embedded object holds no position inside it).
        for (int p = m_span->start - 1; p >= 0; --p) {
            if (model.atom(p).kind == AtomKind::FieldBegin && model.fieldEnd(p) >= m_span->start) {
                begins.push_back(p);
                break;
            }
        }
        return begins;
    }
    for (int p = m_span->start; p < m_span->end; ++p) {
        const Atom& a = model.atom(p);
        if (a.kind == AtomKind::FieldBegin || (a.kind == AtomKind::Object && a.field))
            begins.push_back(p);
    }
    return begins;
}

int WordFields::Count() const { return int(fieldBegins().size()); }

void WordFields::ToggleShowCodes()
{
    const DocModel& model = m_document->model();
    const std::vector<int> begins = fieldBegins();
    if (begins.empty())
        return;
    const bool show = !model.atom(begins.front()).field->showCodes;
    for (int p : begins)
        model.atom(p).field->showCodes = show;
}

WordFields WordSelection::Fields() { return WordFields(document(), model().track(start(), end()), this); }

WordFields WordRange::Fields() { return WordFields(*m_document, m_range, nullptr); }

WordFields WordDocument::Fields() { return WordFields(*this, m_model->track(0, m_model->size()), nullptr); }
