#pragma once

#include <QLabel>

/// A transparent clickable area laid over a picture: hand cursor, never takes the focus, shows its hint as a
/// tooltip and reports a click when the left button is released over it (as a picture's label did). A double
/// click is one click, as it was on the label. A hot spot with a text shows the drawn picture of that text
/// (ButtonPictures) as a button does, normal, under the mouse and pressed; one without is only the area.
class HotSpot : public QLabel
{
    Q_OBJECT

public:
    explicit HotSpot(QWidget* parent = nullptr);
    /// A hot spot with its object name, rectangle in the parent and hint (an empty hint shows no tooltip).
    HotSpot(const QString& name, const QRect& rect, const QString& hint, QWidget* parent);

    QString hint() const { return toolTip(); }
    void setHint(const QString& hint) { setToolTip(hint); }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_pressed = false;
};
