#include "paper/ColumnFit.h"

#include "platform/word/WordDocument.h"
#include "platform/word/WordEnums.h"
#include "platform/word/WordFormat.h"
#include "platform/word/WordRange.h"
#include "platform/word/WordShapes.h"
#include "platform/word/WordTables.h"

#include <algorithm>

namespace ColumnFit {

namespace {

/// What a table or picture may stand out of its room, points: widths written in whole twips for the same page.
constexpr double kTolerance = 1.0;

void scale(WordInlineShape& shape, double factor)
{
    const double width = shape.Width();
    const double height = shape.Height();
    shape.Width(width * factor);
    shape.Height(height * factor);
}

} // namespace

void fitToColumns(WordDocument& document)
{
    WordTables tables = document.Tables();
    const int tableCount = tables.Count();
    for (int i = 1; i <= tableCount; ++i) {
        WordTable table = tables.Item(i);
        const TableLayout layout = table.layout();
        WordRange span = document.Range(layout.start, layout.end);
        const double room = span.PageSetup().TextColumns().Width() - table.LeftIndent();
        const double width = table.Width();
        if (room <= 0 || width <= room + kTolerance)
            continue;
        const double factor = room / width;
        WordInlineShapes pictures = span.InlineShapes();
        const int pictureCount = pictures.Count();
        for (int k = 1; k <= pictureCount; ++k) {
            WordInlineShape picture = pictures.Item(k);
            scale(picture, factor);
        }
        table.Width(room);
    }

    WordInlineShapes pictures = document.InlineShapes();
    const int pictureCount = pictures.Count();
    for (int i = 1; i <= pictureCount; ++i) {
        WordInlineShape picture = pictures.Item(i);
        WordRange at = picture.Range();
        if (at.Information(wdWithInTable))
            continue;
        WordParagraphFormat format = at.ParagraphFormat();
        WordPageSetup page = at.PageSetup();
        const bool vertical = at.Orientation() == wdTextOrientationVerticalFarEast;
        const double room = page.TextColumns().Width() - format.LeftIndent() - format.RightIndent()
            - std::max(0.0, format.FirstLineIndent());
        const double depth = vertical ? page.PageWidth() - page.LeftMargin() - page.RightMargin()
                                      : page.PageHeight() - page.TopMargin() - page.BottomMargin();
        const double along = vertical ? picture.Height() : picture.Width();
        const double across = vertical ? picture.Width() : picture.Height();
        double factor = 1;
        if (room > 0 && along > room + kTolerance)
            factor = room / along;
        if (depth > 0 && across * factor > depth + kTolerance)
            factor = depth / across;
        if (factor < 1)
            scale(picture, factor);
    }
}

} // namespace ColumnFit
