#pragma once

#include <QString>
#include <QStringList>

/// Pieces of question documents in the shapes Word writes them, for the fixtures of the preview's tests: equations
/// (every run in Cambria Math, every structure with its control properties), drawings (DrawingML under a Choice, Word's
/// VML of the same drawing as its Fallback), footnotes and nested tables.
namespace QuestionFixtures {

/// The canvas canvasRun() draws: 3,240,000 by 900,000 EMU.
inline constexpr int kCanvasWidth = 3240000;
inline constexpr int kCanvasHeight = 900000;
inline constexpr double kEmu = 12700;

QString u8(const char* text);

// ----- equations

/// The control properties of a structure.
QString ctrl();
/// A run of an equation; `plain` for one Word sets upright (a function's name).
QString r(const char* text, bool plain = false);
QString element(const char* tag, const QString& content);
/// A structure `tag` with its properties `props` (the control properties added) and its arguments.
QString structure(const char* tag, const QString& props, const QString& arguments);
QString sup(const QString& base, const QString& script);
QString sub(const QString& base, const QString& script);
QString subSup(const QString& base, const QString& lower, const QString& upper);
QString pre(const QString& base, const QString& lower, const QString& upper);
QString fraction(const QString& numerator, const QString& denominator, const char* type = nullptr);
QString delimiter(const QStringList& elements, const char* props = "");
QString nary(const char* props, const QString& lower, const QString& upper, const QString& base);
QString equation(const QString& content);

// ----- text

QString paragraph(const QString& content);
QString textRun(const char* text);
/// An A4 page with Word's margins.
QString sectPr();

// ----- drawings

/// A DrawingML rectangle holding a centred label, at (x, y) EMU of its canvas or group.
QString boxShape(int id, int x, int y, int cx, int cy, const char* label);
/// A DrawingML shape without text: a preset (an arrow's connector, an arc) with its adjust values, or a geometry of
/// its own.
QString lineShape(int id, int x, int y, int cx, int cy, const QString& geometry, const char* ends = "");
QString preset(const char* prst, const char* adjust = "");
/// A VML rectangle holding a centred label, in its group's coordinates.
QString vmlBox(int x, int y, int cx, int cy, const char* label);
/// A drawing in line of `cx` by `cy` EMU: `graphicData` under a Choice requiring `required`, `fallback` (a VML
/// group) as its Fallback; no Fallback when `fallback` is empty.
QString drawingRun(const char* required, const QString& graphicData, int cx, int cy, const QString& fallback);
/// A VML group in line, `width` by `height` points, of `unitsAcross` by `unitsDown` coordinates.
QString vmlGroup(
    double width, double height, int unitsAcross, int unitsDown, const QString& shapes, const char* extra = "");
/// A drawing canvas in line as Word writes it, kCanvasWidth by kCanvasHeight: two labelled rectangles side by side,
/// 1,800,000 EMU apart, and an arrow from the first to the second; its VML as its Fallback unless told otherwise.
QString canvasRun(const char* left, const char* right, bool withFallback = true);

// ----- notes and tables

/// A reference to footnote `id` in the footnote reference style.
QString footnoteReference(int id);
/// Footnote `id` in the footnote text style, its mark and a space before `content` (runs).
QString footnote(int id, const QString& content);
/// The separator footnotes Word writes first in every footnotes part.
QString footnoteSeparators();
/// The styles footnoteReference() and footnote() name.
QString footnoteStyles();
/// A table of `columns` columns holding in its first cell the same table one level deeper, down to `depth`; each cell
/// holds a word of its own ("L<level>C<column>").
QString nestedTables(int depth, int columns, int level = 1);

} // namespace QuestionFixtures
