#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

/// What question_preview draws of a document: the runs of text of its TSV, as pdftotext -bbox reads a print.
namespace PreviewRuns {

/// One run of text drawn at one size on one baseline, in points from the drawing's top left corner.
struct Drawn
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double size = 0;
    QString text;

    double right() const { return x + width; }
    double bottom() const { return y + height; }
    /// Where the baseline lies: the serif faces the runs are drawn in rise some four fifths of their height above it.
    double baseline() const { return y + 0.8 * height; }
    double centre() const { return x + width / 2; }
};

/// Runs question_preview on `document` with `options`, writing the PNG and the TSV beside the document; the runs, or
/// nullopt (the test failed, with what the command said) when the command fails. `seconds` takes its time.
std::optional<std::vector<Drawn>> draw(
    const QString& document, const QStringList& options = {}, double* seconds = nullptr);

/// The PNG the last draw() of `document` wrote.
QString pngOf(const QString& document);

/// The run whose text is `text`; nullopt (the test failed) unless exactly one is.
std::optional<Drawn> find(const std::vector<Drawn>& runs, const QString& text);

} // namespace PreviewRuns
