/*
 * Provides a tree whose check boxes are painted by the delegate but toggled only by the tree's own
 * mouse and key handlers, so every toggle is followed by nodeMouseDown and then nodeClick. The
 * tick state lives in CheckStateRole and is read and written as a 0/1/2 state image. While
 * m_checkBoxes is set, rows inserted into the model get unticked boxes through rowsInserted.
 * checkBoxRect asks the style for the indicator rectangle, so mouse hits and Space both aim at the
 * box as drawn.
 */
#include "platform/ui/CheckTree.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace {
/// Paints the boxes but never toggles them: ticking goes through CheckTree's own path. A node whose text is
/// cut with "…" shows its whole text as its tooltip.
class NoToggleDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex&) override
    {
        // Returning false for every event keeps the standard delegate from flipping
        // CheckStateRole, so a box changes only through tickPath.
        return false;
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override
    {
        // A node with its own tooltip data, and any help event that is not a tooltip, get the
        // standard handling.
        if (event->type() != QEvent::ToolTip || index.data(Qt::ToolTipRole).isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        if (!isCut(item)) {
            // Hides a tooltip left over from another node when this node's text fits.
            QToolTip::hideText();
            return false;
        }
        // Passing the item's rect makes the tooltip hide once the pointer leaves that node.
        QToolTip::showText(event->globalPos(), item.text, view->viewport(), option.rect);
        return true;
    }

private:
    /// Whether the style elides the text: it lays it out in its text rectangle less a margin on each side.
    static bool isCut(const QStyleOptionViewItem& item)
    {
        const QStyle* style = item.widget ? item.widget->style() : QApplication::style();
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, item.widget) + 1;
        // Example: text 180 wide, text rect 170 wide, margin 3, so 180 > 164 and the text counts
        // as cut.
        return item.fontMetrics.horizontalAdvance(item.text) > text.width() - 2 * margin;
    }
};
} // namespace

CheckTree::CheckTree(QWidget* parent)
    : QTreeWidget(parent)
{
    setItemDelegate(new NoToggleDelegate(this));
    setHeaderHidden(true);
    setMouseTracking(true);
    // Only the top rows of an insertion are reported; giveBoxes recurses so their children get
    // boxes too.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
        if (!m_checkBoxes)
            return;
        for (int row = first; row <= last; ++row)
            giveBoxes(itemFromIndex(model()->index(row, 0, parent)));
    });
}

int CheckTree::stateImage(const QTreeWidgetItem* item)
{
    const QVariant state = item->data(0, Qt::CheckStateRole);
    if (!state.isValid())
        return 0;
    // Any stored state other than Unchecked (including partially checked) reads as 2.
    return state.toInt() == Qt::Unchecked ? 1 : 2;
}

void CheckTree::setStateImage(QTreeWidgetItem* item, int state)
{
    switch (state) {
    case 1: item->setData(0, Qt::CheckStateRole, Qt::Unchecked); break;
    case 2: item->setData(0, Qt::CheckStateRole, Qt::Checked); break;
    // Any other value clears the role, which removes the box.
    default: item->setData(0, Qt::CheckStateRole, QVariant()); break;
    }
}

void CheckTree::giveBoxes(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // A node that already has a box keeps its state; only a node without one gets an unticked box.
    if (stateImage(item) == 0)
        setStateImage(item, 1);
    for (int i = 0; i < item->childCount(); ++i)
        giveBoxes(item->child(i));
}

QRect CheckTree::checkBoxRect(const QTreeWidgetItem* item) const
{
    if (!item || stateImage(item) == 0)
        return {};
    const QModelIndex index = indexFromItem(item);
    QStyleOptionViewItem option;
    // Builds a style option like the one the delegate paints with, so the rectangle matches the
    // drawn indicator; a node scrolled out of view has an empty visualRect and gets an empty
    // result.
    initViewItemOption(&option);
    option.rect = visualRect(index);
    if (option.rect.isEmpty())
        return {};
    option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.checkState = stateImage(item) == 2 ? Qt::Checked : Qt::Unchecked;
    option.text = item->text(0);
    option.index = index;
    const QWidget* widget = this;
    return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, widget);
}

QTreeWidgetItem* CheckTree::boxAt(const QPoint& pos) const
{
    QTreeWidgetItem* item = itemAt(pos);
    // The point must lie on a row and also inside that row's indicator.
    return item && checkBoxRect(item).contains(pos) ? item : nullptr;
}

void CheckTree::tickPath(QTreeWidgetItem* toggled, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
    const QPoint& pos)
{
    // Flips between 2 and 1; callers pass only nodes that have a box, or null.
    if (toggled)
        setStateImage(toggled, stateImage(toggled) == 2 ? 1 : 2);
    emit nodeMouseDown(button, modifiers, pos);
    // A right or middle press emits only nodeMouseDown.
    if (button == Qt::LeftButton || button == Qt::NoButton)
        emit nodeClick();
}

void CheckTree::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    QTreeWidgetItem* box = event->button() == Qt::LeftButton ? boxAt(pos) : nullptr;
    // A press on a box ticks it without selecting the node, as the original tree did.
    if (!box)
        QTreeWidget::mousePressEvent(event);
    // Runs for every press; when the press is not on a box, toggled is null and only the signals
    // go out.
    tickPath(box, event->button(), event->modifiers(), pos);
}

void CheckTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a quick double click on a box ticks it again.
    const QPoint pos = event->position().toPoint();
    // A double click on a box is not passed on, so the base tree does not also expand or activate
    // the node.
    if (QTreeWidgetItem* box = event->button() == Qt::LeftButton ? boxAt(pos) : nullptr) {
        tickPath(box, event->button(), event->modifiers(), pos);
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

void CheckTree::mouseMoveEvent(QMouseEvent* event)
{
    QTreeWidget::mouseMoveEvent(event);
    emit nodeMouseMove(event->modifiers(), event->position().toPoint());
}

void CheckTree::keyPressEvent(QKeyEvent* event)
{
    QTreeWidgetItem* item = currentItem();
    if (event->key() == Qt::Key_Space && item && stateImage(item) != 0) {
        // As a click on the box: the pointer "comes" to the box first, for pages that track the hovered node.
        scrollToItem(item);
        const QPoint box = checkBoxRect(item).center();
        emit nodeMouseMove(event->modifiers(), box);
        tickPath(item, Qt::NoButton, event->modifiers(), box);
        return;
    }
    QTreeWidget::keyPressEvent(event);
}
