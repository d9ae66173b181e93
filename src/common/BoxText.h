#pragma once

#include "platform/word/model/XmlElement.h"

#include <QString>
#include <QtGlobal>

/// A text box's text as LibreOffice sets it: its largest size (12 points where it gives none), its length along one
/// line (a Chinese character a square of that size, a capital letter eight tenths of one, another character six
/// tenths), and the box's insets (3.6 points above and below, 7.2 points either side, where it gives none), points.
/// The widths hold for whichever faces a machine prints Word's Latin fonts in: DejaVu, the widest, takes 0.74 of the
/// size for a capital and 0.59 for a small letter or digit on average, Liberation's and URW's faces (Times New Roman's
/// and Arial's metrics) 0.68 and 0.51 at most. Its lines, half as high again as the size, hold the tallest of them
/// too (Nimbus Sans's 1.37).
struct BoxText
{
    /// DrawingML's insets where a text box gives none, EMU: 0.1 inch either side of it, 0.05 inch above and below.
    static constexpr qint64 kSideInset = 91440;
    static constexpr qint64 kTopInset = 45720;

    double size = 12;
    double length = 0;
    double insetsAcross = 7.2; ///< above and below its lines
    double insetsAlong = 14.4; ///< before and after its lines

    /// The text of the DrawingML text box `box` (its wps:wsp).
    explicit BoxText(const XmlElement& box);
    /// The text of the VML text box `textbox` (a v:textbox), its insets as its inset attribute gives them.
    static BoxText ofVml(const XmlElement& textbox);

    /// Whether the text of the DrawingML text box `box` (its wps:wsp) runs across it, along its width: its bodyPr
    /// gives no direction or "horz".
    static bool runsAcross(const XmlElement& box);

    /// One line, as LibreOffice sets Chinese text: half as high again as its size.
    double line() const { return size * 1.5; }
    /// How long `text` stands on one line, points.
    double lengthOf(const QString& text) const;
    /// How deep `text` stands on lines `width` points long, one at least: a line of Chinese text as line() says, one
    /// of Latin letters and digits only a fifth higher than its size, as LibreOffice sets the serif fonts.
    double depthIn(const QString& text, double width) const;
    /// How many lines the box's text takes on lines `room` points long, one at least.
    double linesIn(double room) const;
    /// How high the box's text stands in a box `width` points wide, its insets with it.
    double heightIn(double width) const { return linesIn(width - insetsAlong) * line() + insetsAcross; }
    /// How wide a box whose text runs down it (eaVert) stands `height` points high: its insets above and below stand
    /// at the ends of its lines, those either side beside them.
    double widthDown(double height) const { return linesIn(height - insetsAcross) * line() + insetsAlong; }
    /// Whether the text takes clearly more room across its lines than the `held` points a box gives it, `needed` as
    /// heightIn or widthDown measure it: a third again as much and two lines more. Word fits a box to its text in
    /// faces narrower than the measure's, so a box that takes less more than it gives showed all its text in Word.
    bool clearlyOverflows(double needed, double held) const
    {
        return needed > held * 4 / 3 && needed - held > 2 * line();
    }

private:
    BoxText() = default;
    /// The largest size and the length of the text of `content` (a wps:txbx or a w:txbxContent).
    void measure(const XmlElement& content);
};
