#pragma once

#include <QTreeWidget>

/// A tree whose nodes carry the original's check-box state image: 1 an unticked box, 2 a ticked box,
/// 0 no box (which the system counts as ticked). A tick toggled by the mouse or by Space takes one path:
/// the toggle, then nodeMouseDown, then nodeClick, as the pages' handlers expect. Ticks set by code emit
/// neither. A node whose text the tree's width cuts with "…" shows its whole text as a tooltip.
class CheckTree : public QTreeWidget
{
    Q_OBJECT

public:
    explicit CheckTree(QWidget* parent = nullptr);

    /// With check boxes on (the default) every node added gets an unticked box unless it has a state.
    void setCheckBoxes(bool on) { m_checkBoxes = on; }
    bool hasCheckBoxes() const { return m_checkBoxes; }

    /// The node's state image: 0 none, 1 unticked, 2 ticked.
    static int stateImage(const QTreeWidgetItem* item);
    static void setStateImage(QTreeWidgetItem* item, int state);

    /// The node's check box in viewport coordinates; empty when it has none.
    QRect checkBoxRect(const QTreeWidgetItem* item) const;

signals:
    /// Any mouse button pressed over the tree (after the toggle when the press was on a box), or Space
    /// toggling the current node's box (button Qt::NoButton, pos at the centre of the box). Viewport coordinates.
    void nodeMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& pos);
    /// A left click on the tree, or Space on a node with a box; always after nodeMouseDown.
    void nodeClick();
    /// The pointer moved over the tree (viewport coordinates); Space emits it over the box it ticks first.
    void nodeMouseMove(Qt::KeyboardModifiers modifiers, const QPoint& pos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void giveBoxes(QTreeWidgetItem* item);
    QTreeWidgetItem* boxAt(const QPoint& pos) const;
    void tickPath(QTreeWidgetItem* toggled, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& pos);

    bool m_checkBoxes = true;
};
