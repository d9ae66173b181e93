#pragma once

#include <QToolButton>

/// A button that is only its picture: no frame, hand cursor, never takes the focus, its hint as a tooltip;
/// it clicks on release, as a tool button does, and a double click is one click, as on a picture.
class PictureButton : public QToolButton
{
    Q_OBJECT

public:
    explicit PictureButton(QWidget* parent = nullptr);

    /// Shows `picture` at its own size.
    void setPicture(const QPixmap& picture);
    void setHint(const QString& hint) { setToolTip(hint); }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
