#include "DocWriter.h"

#include "platform/word/WordApplication.h"
#include "platform/word/WordError.h"
#include "platform/word/WordFields.h"
#include "platform/word/WordFormat.h"
#include "platform/word/WordShapes.h"
#include "platform/word/WordTables.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

DocWriter::DocWriter()
    : m_word(WordApplication::Create())
{
    m_document = &m_word->Documents().Add();
}

DocWriter::~DocWriter() = default;

int DocWriter::position() const { return m_document->Selection().Start(); }

void DocWriter::paragraph(const QString& marked)
{
    static const QRegularExpression fraction(QStringLiteral("\\{f:(\\d+)/(\\d+)\\}"));
    WordSelection& selection = m_document->Selection();
    int from = 0;
    for (auto it = fraction.globalMatch(marked); it.hasNext();) {
        const auto match = it.next();
        if (match.capturedStart() > from)
            selection.TypeText(marked.mid(from, match.capturedStart() - from));
        fractionField(match.captured(1), match.captured(2));
        from = match.capturedEnd();
    }
    if (from < marked.size())
        selection.TypeText(marked.mid(from));
    selection.TypeText(QStringLiteral("\r"));
}

void DocWriter::text(const QString& plain) { m_document->Selection().TypeText(plain); }

void DocWriter::fractionField(const QString& numerator, const QString& denominator)
{
    WordSelection& selection = m_document->Selection();
    selection.Fields().Add(selection.Range(), -1, QStringLiteral("EQ \\f(%1,%2)").arg(numerator, denominator), false);
}

void DocWriter::picture(const QString& imagePath)
{
    WordSelection& selection = m_document->Selection();
    selection.InlineShapes().AddPicture(imagePath);
    selection.TypeText(QStringLiteral("\r"));
}

void DocWriter::table(const QList<QStringList>& rows)
{
    WordSelection& selection = m_document->Selection();
    const int columns = int(rows.value(0).size());
    selection.Tables().Add(selection.Range(), int(rows.size()), columns);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < columns; ++c) {
            if (r > 0 || c > 0)
                selection.MoveRight(wdCell, 1);
            if (!rows[r].value(c).isEmpty())
                selection.TypeText(rows[r].value(c));
        }
    }
    // Go on in the paragraph after the table.
    for (const TableLayout& layout : m_document->model().tables()) {
        if (layout.start <= selection.Start() && selection.Start() < layout.end)
            selection.select(layout.end, layout.end);
    }
}

void DocWriter::bookmark(const QString& name, int start, int end) { m_document->model().addBookmark(name, start, end); }

bool DocWriter::save(const QString& path, QString* error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    try {
        m_document->SaveAs(path);
        m_document->Close();
        m_document = nullptr;
    } catch (const WordError& e) {
        *error = path + QStringLiteral(": ") + e.message();
        return false;
    }
    return true;
}

void DocWriter::font(const QString& name, int size)
{
    WordRange content = m_document->Content();
    content.Font().Name(name);
    content.Font().Size(size);
}
