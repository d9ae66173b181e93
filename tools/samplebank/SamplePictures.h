#pragma once

#include <QImage>
#include <QString>

/// The pictures of the bundled installation, drawn without any font so that the same sources always
/// give the same pixels: answer cards, placeholder pictures and the figures of a few questions.
namespace SamplePictures {

/// Bubble geometry of the answer cards, in pixels (the layout the card builder copies bubbles from).
struct CardGeometry
{
    static constexpr int kBubbleLeft = 112;
    static constexpr int kColumnStep = 245;
    static constexpr int kChoiceStep = 49;
    static constexpr int kBubbleTop = 103;
    static constexpr int kRowStep = 35;
    static constexpr int kBubbleWidth = 39;
    static constexpr int kBubbleHeight = 29;
};

/// The 40- or 70-question answer card (20 or 35 rows per column, two columns), blank or with every
/// bubble filled, at a resolution whose natural size fits an A4 page's text area.
QImage answerCard(int questions, bool filled);

/// A placeholder of the material library: "W" (Word), "MP3" or "PDF" on a coloured panel.
QImage placeholder(const QString& label, QRgb colour);

/// The figure of a question: "circles" draws n circles, "pie" a circle cut into n equal parts.
/// A null image for an unknown kind.
QImage figure(const QString& kind, int n);

/// A simple coloured picture for the browser trees (size, colour and number of stripes vary with seed).
QImage material(int seed);

} // namespace SamplePictures
