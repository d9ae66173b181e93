#pragma once

#include <QStringView>

/// The room text takes on a vertical paper, estimated on the long side: every line as high as the tallest CJK face
/// the papers print in, every CJK character as long as its size and any other a share of it.
namespace TextRoom {

/// A line of text is this many times its font's size high: the CJK faces the papers print in are the tallest.
constexpr double kLineHeight = 1.45;
/// A Latin letter, a digit or a sign runs along the line about this share of a CJK character (in the widest of the
/// faces the papers may print in), a space this share.
constexpr double kNarrowShare = 0.6;
constexpr double kSpaceShare = 0.35;

/// How long `text` runs along its line, in ems of its font's size.
double ems(QStringView text);

/// A font size written in half points (w:sz), in points; `fallback` for none or one past what Word sets (1 to 1,638
/// points).
double fontSize(QStringView halfPoints, double fallback);

/// How far a paragraph of `ems` ems at `size` points runs across its lines, `lineLength` points long: at least a line.
double paragraphRoom(double ems, double size, double lineLength);

} // namespace TextRoom
