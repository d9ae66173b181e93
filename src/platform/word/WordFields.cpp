#include "platform/word/WordFields.h"

#include "platform/word/DocModel.h"
#include "platform/word/WordDocument.h"
#include "platform/word/WordError.h"
#include "platform/word/WordRange.h"
#include "platform/word/WordSelection.h"

WordFields::WordFields(WordDocument& document, std::shared_ptr<LiveRange> span, WordSelection* selection)
    : m_document(&document)
    , m_span(std::move(span))
    , m_selection(selection)
{
}

QString WordFields::eqResult(const QString& code)
{
    const QString trimmed = code.trimmed();
    if (!trimmed.startsWith(QLatin1String("eq"), Qt::CaseInsensitive)
        || (trimmed.size() > 2 && !trimmed[2].isSpace() && trimmed[2] != u'\\'))
        return {};
    // The arguments' text is what the field shows; switches (\o, \s, \do 3, ...), the brackets and the
    // commas between arguments only place it.
    QString result;
    int depth = 0;
    for (qsizetype i = 2; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (c == u'\\') {
            if (i + 1 < trimmed.size() && !trimmed[i + 1].isLetter()) {
                result += trimmed[++i]; // an escaped bracket, comma or backslash
                continue;
            }
            while (i + 1 < trimmed.size() && trimmed[i + 1].isLetter())
                ++i;
            // A switch's number ("\do 3", "\up -5") belongs to the switch.
            qsizetype j = i + 1;
            while (j < trimmed.size() && trimmed[j] == u' ')
                ++j;
            if (j < trimmed.size() && trimmed[j] == u'-')
                ++j;
            if (j < trimmed.size() && trimmed[j].isDigit()) {
                while (j < trimmed.size() && (trimmed[j].isDigit() || trimmed[j] == u'.'))
                    ++j;
                i = j - 1;
            }
            continue;
        }
        if (c == u'(') {
            ++depth;
            continue;
        }
        if (c == u')') {
            --depth;
            continue;
        }
        if (c == u',' || (c.isSpace() && depth == 0))
            continue;
        result += c;
    }
    return result.trimmed();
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
