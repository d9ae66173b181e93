#pragma once

#include <QLabel>

/// A page's title picture: its text (the title) drawn at build time at the size the form gives it (the
/// ButtonPictures sheet, state Title), large and white on a band of the title bar's blue. A title that was not
/// drawn shows as a plain label. Nothing but the title and geometry in a page's .ui file is needed.
class TitlePicture : public QLabel
{
    Q_OBJECT

public:
    explicit TitlePicture(QWidget* parent = nullptr);

    /// Whether the title has its drawn picture at this label's size.
    bool hasDrawnPicture() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
