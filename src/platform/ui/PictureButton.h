#pragma once

#include <QToolButton>

/// A button that is only its picture: no frame, hand cursor, never takes the focus, its hint as a tooltip;
/// it clicks on release, as a tool button does, and a double click is one click, as on a picture.
///
/// Its picture is the drawn picture of its caption (its text; ButtonPictures), normal, under the mouse, pressed
/// or greyed when disabled, so a page needs nothing but the button's caption and geometry in its .ui file. A
/// picture given with setPicture is shown instead.
class PictureButton : public QToolButton
{
    Q_OBJECT

public:
    explicit PictureButton(QWidget* parent = nullptr);

    /// Shows `picture` at its own size in place of the drawn one.
    void setPicture(const QPixmap& picture);
    void setHint(const QString& hint) { setToolTip(hint); }
    /// Whether the caption has its drawn picture at this button's size.
    bool hasDrawnPicture() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
