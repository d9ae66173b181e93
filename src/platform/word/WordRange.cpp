/*
 * Gives WordRange its positions, text and table test by reading and writing a shared LiveRange and
 * querying the document's model. Copies of a WordRange share that LiveRange, so SetRange on one
 * moves them all.
 */
#include "platform/word/WordRange.h"

#include "platform/word/WordDocument.h"
#include "platform/word/WordEnums.h"
#include "platform/word/WordError.h"
#include "platform/word/WordSelection.h"
#include "platform/word/model/DocModel.h"

#include <algorithm>

WordRange::WordRange(WordDocument& document, std::shared_ptr<LiveRange> range)
    : m_document(&document)
    , m_range(std::move(range))
{
}

int WordRange::Start() const { return m_range->start; }

int WordRange::End() const { return m_range->end; }

// Orders the two ends and clamps each to [0, size]: SetRange(12, -3) on a model of 10 atoms gives
// start 0 and end 10.
void WordRange::SetRange(int start, int end)
{
    const int size = model().size();
    m_range->start = std::clamp(std::min(start, end), 0, size);
    m_range->end = std::clamp(std::max(start, end), 0, size);
}

QString WordRange::Text() const
{
    return model().text(m_range->start, m_range->end, m_document->showFieldCodes()).text;
}

void WordRange::Select() { m_document->Selection().select(m_range->start, m_range->end); }

DocModel& WordRange::model() const { return m_document->model(); }

// Only wdWithInTable is answered, and only from the range's start position.
int WordRange::Information(int type) const
{
    if (type != wdWithInTable)
        throw WordError(WordError::Reason::BadValue, QStringLiteral("參數值不正確。"));
    return model().inTable(m_range->start) ? 1 : 0;
}
