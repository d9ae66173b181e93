/*
 * A table view over StringGridModel. The model's fixed row is shown by a custom horizontal header
 * while that row is hidden in the body. Cells are painted by paintCell, with default colours
 * and/or the page's m_drawCell callback, and edited in a frameless line edit that writes the cell
 * on each keystroke. A replacement selection model sends every current-cell change through
 * allowCurrentChange, which refuses fixed rows, stores the open editor's text and consults
 * m_selectCell. Keys from the view and its editor pass through filterKey, where m_keyDown and
 * m_keyPress can swallow or replace them. Model width and height signals are copied into the
 * view's sections, and header resizes flow back.
 */
#include "platform/ui/StringGridView.h"

#include "platform/ui/StringGridModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {
// Used both for the grid lines and as the header background, which shows as the line around the
// header cells.
const QColor kGridLineColor(192, 192, 192);

// Gives a key handler the character it expects: 8, 13 and 27 for Backspace, Enter and Escape, and
// otherwise the typed character when the key produced exactly one printable character. A null
// QChar means the key typed no character.
QChar typedChar(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Backspace: return QChar(8);
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(13);
    case Qt::Key_Escape: return QChar(27);
    default: break;
    }
    const QString text = event->text();
    return text.size() == 1 && text[0].isPrint() ? text[0] : QChar();
}
} // namespace

/// Asks the grid's page before the current cell changes.
class StringGridSelectionModel : public QItemSelectionModel
{
public:
    StringGridSelectionModel(QAbstractItemModel* model, StringGridView* view)
        : QItemSelectionModel(model, view)
        , m_view(view)
    {
    }

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override
    {
        // A refused change leaves the current cell where it is. setCurrentCell detects this by
        // comparing the result afterwards.
        if (!m_view->allowCurrentChange(index))
            return;
        QItemSelectionModel::setCurrentIndex(index, command);
    }

private:
    StringGridView* m_view;
};

/// Paints through the grid and edits with a frameless line edit that writes the cell on every change.
class StringGridDelegate : public QStyledItemDelegate
{
public:
    explicit StringGridDelegate(StringGridView* view)
        : QStyledItemDelegate(view)
        , m_view(view)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The option's style state is ignored: selection, focus and colours are all decided by
        // paintCell.
        m_view->paintCell(*painter, option.rect, index.column(), index.row());
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        // The view records the editor and its cell before Qt positions and shows it.
        m_view->editorOpened(editor, index);
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* line = static_cast<QLineEdit*>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        // The cell follows the editor on every keystroke; writing it back would move the cursor.
        if (line->text() != text)
            line->setText(text);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // Because each keystroke already wrote the cell, this usually repeats the same text, and
        // setCell then emits nothing.
        model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // One pixel smaller on the right and bottom, so the grid line next to the cell stays
        // visible.
        editor->setGeometry(option.rect.adjusted(0, 0, -1, -1));
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        // The page hears every key of the editor before the delegate does. Enter belongs to the page (it
        // commits or moves): the delegate must not also commit and close the editor on it, later, from the
        // event queue, when that editor may be gone.
        if (event->type() == QEvent::KeyPress && object == m_view->m_editor
            && m_view->filterKey(static_cast<QKeyEvent*>(event), true))
            return true;
        // Keys the page does not take, such as Tab or Escape, get the base delegate's default
        // handling.
        return QStyledItemDelegate::eventFilter(object, event);
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        // Clears the view's editor pointer before the base class disposes of the editor, so no
        // later code reaches a closing editor through m_editor.
        m_view->editorClosed(static_cast<QLineEdit*>(editor));
        QStyledItemDelegate::destroyEditor(editor, index);
    }

private:
    StringGridView* m_view;
};

/// Shows the grid's fixed row above the scrolling rows, drawn like any other cell.
class StringGridHeader : public QHeaderView
{
public:
    explicit StringGridHeader(StringGridView* view)
        : QHeaderView(Qt::Horizontal, view)
        , m_view(view)
    {
        // Allowing zero-sized sections lets model widths of 0 apply exactly. Fixed mode blocks
        // user resizing until setColSizing turns it on.
        setMinimumSectionSize(0);
        setSectionsClickable(false);
        setHighlightSections(false);
        setSectionResizeMode(QHeaderView::Fixed);
    }

    QSize sizeHint() const override
    {
        // The height is row 0's height plus one pixel for the line below it, the same extra pixel
        // that syncRowHeight adds to body rows.
        return { QHeaderView::sizeHint().width(), m_view->grid().rowHeight(0) + 1 };
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        painter->save();
        // paintCell draws into the rect shrunk by one pixel, so the line colour filled here stays
        // visible on the right and bottom as the header's grid line.
        painter->fillRect(rect, kGridLineColor);
        m_view->paintCell(*painter, rect, logicalIndex, 0);
        painter->restore();
    }

private:
    StringGridView* m_view;
};

StringGridView::StringGridView(QWidget* parent, StringGridModel* model)
    : QTableView(parent)
    , m_grid(model ? model : new StringGridModel(this))
{
    m_header = new StringGridHeader(this);
    setHorizontalHeader(m_header);
    setModel(m_grid);
    // setModel created a default selection model. Replacing it with setSelectionModel does not
    // delete the old one, so it is deleted here.
    QItemSelectionModel* defaultSelection = selectionModel();
    setSelectionModel(new StringGridSelectionModel(m_grid, this));
    delete defaultSelection;
    setItemDelegate(new StringGridDelegate(this));

    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Sections are one pixel taller than the model's height; that pixel is where paintEvent draws
    // the grid line.
    verticalHeader()->setDefaultSectionSize(m_grid->defaultRowHeight() + 1);
    setShowGrid(false);
    setWordWrap(false);
    // The view keeps no Qt selection; the highlight comes only from paintCell, based on the
    // current cell and m_rowSelect.
    setSelectionMode(QAbstractItemView::NoSelection);
    // Editors open only on a double click or the platform edit key. Typing on a cell is handled in
    // keyPressEvent.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setMouseTracking(true);

    connect(m_grid, &StringGridModel::colWidthChanged, this, &StringGridView::syncColWidth);
    connect(m_grid, &StringGridModel::rowHeightChanged, this, &StringGridView::syncRowHeight);
    connect(m_grid, &StringGridModel::fixedRowsChanged, this, &StringGridView::syncFixedRows);
    connect(m_grid, &QAbstractItemModel::columnsInserted, this, [this] { syncColWidth(-1); });
    connect(m_grid, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        for (int r = first; r <= last; ++r)
            syncRowHeight(r);
    });
    // A user drag writes the new width back to the model without the line pixel. During
    // syncColWidth the flag stops the model's own values from echoing back.
    connect(m_header, &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        if (!m_syncingWidths)
            m_grid->setColWidth(col, size - 1);
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &StringGridView::topLeftChanged);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &StringGridView::topLeftChanged);
    m_exits.add(this, [this] { emit exited(); });

    // Applies the model's initial widths, heights and fixed row before the first current cell is
    // set.
    syncColWidth(-1);
    syncRowHeight(-1);
    syncFixedRows();
    // Starts on the first data row. Like any other move, this passes through allowCurrentChange.
    selectionModel()->setCurrentIndex(m_grid->index(m_grid->fixedRows(), 0), QItemSelectionModel::NoUpdate);
}

StringGridView::~StringGridView() = default;

void StringGridView::setEditing(bool on)
{
    m_editing = on;
    // Closing with NoHint commits nothing, but the cell already holds the editor's text from each
    // keystroke.
    if (!on && m_editor)
        closeEditor(m_editor, QAbstractItemDelegate::NoHint);
}

void StringGridView::setAlwaysShowEditor(bool on)
{
    m_alwaysShowEditor = on;
    // Only while focused; otherwise focusInEvent opens the editor later.
    if (on && hasFocus())
        showEditor();
}

void StringGridView::setRowSelect(bool on)
{
    m_rowSelect = on;
    viewport()->update();
}

void StringGridView::setColSizing(bool on)
{
    // Interactive lets the user drag column borders, and each resize reaches the model through the
    // sectionResized connection.
    m_header->setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void StringGridView::setDefaultDrawing(bool on)
{
    m_defaultDrawing = on;
    viewport()->update();
    m_header->viewport()->update();
}

int StringGridView::col() const
{
    return currentIndex().isValid() ? currentIndex().column() : 0;
}

int StringGridView::row() const
{
    // With no current index, it reports the first data row.
    return currentIndex().isValid() ? currentIndex().row() : m_grid->fixedRows();
}

bool StringGridView::setCurrentCell(int col, int row)
{
    const QModelIndex target = m_grid->index(row, col);
    if (!target.isValid())
        return false;
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    // True only if the move really happened; allowCurrentChange may have refused it.
    return currentIndex() == target;
}

bool StringGridView::allowCurrentChange(const QModelIndex& target)
{
    // Invalid targets and the cell that is already current always pass, without any callback.
    if (!target.isValid() || target == currentIndex())
        return true;
    if (target.row() < m_grid->fixedRows())
        return false;
    // Stores the editor's text so the cell being left holds it before the page's callback runs.
    if (m_editor && m_editorIndex.isValid())
        m_grid->setCell(m_editorIndex.column(), m_editorIndex.row(), m_editor->text());
    // With no m_selectCell callback, every move to a data row is allowed.
    return !m_selectCell || m_selectCell(target.column(), target.row());
}

int StringGridView::topRow() const
{
    const int first = rowAt(0);
    // rowAt(0) is -1 when no row covers the top of the viewport, and then the first data row is
    // reported.
    return first < 0 ? m_grid->fixedRows() : first;
}

void StringGridView::setTopRow(int row)
{
    const QModelIndex target = m_grid->index(row, std::max(col(), 0));
    if (!target.isValid())
        return;
    // Rows just added are laid out lazily; the scroll range must know them first.
    executeDelayedItemsLayout();
    // Example: setTopRow(10) scrolls so that row 10 sits at the top of the viewport, as far as the
    // scroll range allows.
    scrollTo(target, QAbstractItemView::PositionAtTop);
}

int StringGridView::visibleRowCount() const
{
    const int height = viewport()->height();
    int count = 0;
    // Counts from the top row down only the rows that fit completely; hidden rows are skipped
    // without being counted. Example: a viewport 100 high with 25-pixel rows gives 4, since the
    // row at 75 ends exactly at 100.
    for (int r = topRow(); r < m_grid->rowCount(); ++r) {
        if (isRowHidden(r))
            continue;
        if (rowViewportPosition(r) + rowHeight(r) > height)
            break;
        ++count;
    }
    return count;
}

QRect StringGridView::cellRect(int col, int row) const
{
    // The rect is in the view's own coordinates. It is empty for any cell outside the grid or in a
    // hidden column.
    if (col < 0 || col >= m_grid->columnCount() || row < 0 || row >= m_grid->rowCount() || isColumnHidden(col))
        return {};
    const int x = columnViewportPosition(col);
    const int width = columnWidth(col) - 1;
    QRect rect;
    if (row < m_grid->fixedRows()) {
        // The fixed row lives in the header, so its rect is mapped from header coordinates.
        rect = QRect(x, 0, width, m_header->height() - 1).translated(m_header->mapTo(this, QPoint(0, 0)));
    } else {
        const int y = rowViewportPosition(row);
        // Rows scrolled above the viewport give an empty rect, except the top row, which may be
        // partly visible with a negative y.
        if (y < 0 && row != topRow())
            return {};
        rect = QRect(x, y, width, rowHeight(row) - 1).translated(viewport()->mapTo(this, QPoint(0, 0)));
    }
    // A rect that lies wholly outside the widget is reported as empty.
    return rect.intersects(QRect(QPoint(0, 0), size())) ? rect : QRect();
}

GridCoord StringGridView::cellAt(const QPoint& pos) const
{
    // A point inside the header always resolves to row 0, the fixed row.
    if (m_header->isVisible() && m_header->geometry().contains(pos)) {
        const int col = m_header->logicalIndexAt(m_header->mapFrom(this, pos));
        return col < 0 ? GridCoord{} : GridCoord{ col, 0 };
    }
    const QPoint at = viewport()->mapFrom(this, pos);
    const int col = columnAt(at.x());
    const int row = rowAt(at.y());
    // A point between or beyond the cells gives a default GridCoord.
    if (col < 0 || row < 0)
        return {};
    return { col, row };
}

bool StringGridView::cellEditable(const QModelIndex& index) const
{
    // A cell is editable only in editing mode, for a valid index outside the fixed rows.
    return m_editing && index.isValid() && index.row() >= m_grid->fixedRows();
}

void StringGridView::showEditor()
{
    const QModelIndex current = currentIndex();
    // Nothing happens when the editor is already open on this cell.
    if (!cellEditable(current) || (m_editor && m_editorIndex == current))
        return;
    // This goes through the edit override below, which checks again that the cell is current and
    // editable.
    edit(current);
}

void StringGridView::editorOpened(QLineEdit* editor, const QModelIndex& index)
{
    m_editor = editor;
    m_editorIndex = index;
    // Each user edit writes the model at once and then tells m_editText. The checks drop signals
    // from an editor that has been replaced, or whose persistent index became invalid because its
    // row or column was removed.
    connect(editor, &QLineEdit::textEdited, this, [this, editor](const QString& text) {
        if (editor != m_editor || !m_editorIndex.isValid())
            return;
        const int c = m_editorIndex.column();
        const int r = m_editorIndex.row();
        m_grid->setCell(c, r, text);
        if (m_editText)
            m_editText(c, r, text);
    });
}

void StringGridView::editorClosed(QLineEdit* editor)
{
    // Closing an editor that has already been replaced leaves the current editor recorded.
    if (editor != m_editor)
        return;
    m_editor = nullptr;
    m_editorIndex = QPersistentModelIndex();
}

bool StringGridView::filterKey(QKeyEvent* event, bool fromEditor)
{
    // m_keyDown receives the key by reference; setting it to 0 swallows the event.
    if (m_keyDown) {
        int key = event->key();
        m_keyDown(key, event->modifiers());
        if (key == 0)
            return true;
    }
    const QChar typed = typedChar(event);
    if (typed.isNull() || !m_keyPress)
        return false;
    // m_keyPress gets a copy to change. A null character swallows the key, and a different
    // printable character is typed in place of the original.
    QChar key = typed;
    m_keyPress(key);
    if (key.isNull())
        return true;
    // A replacement is inserted only into an open editor. Otherwise the event goes on, and
    // keyPressEvent reads the original key again.
    if (key != typed && key.isPrint() && fromEditor && m_editor) {
        m_editor->insert(QString(key));
        return true;
    }
    // Enter belongs to the page (it commits or moves); the editor must not close on it.
    return fromEditor && typed == QChar(13);
}

void StringGridView::keyPressEvent(QKeyEvent* event)
{
    if (filterKey(event, false))
        return;
    const QChar typed = typedChar(event);
    // Only printable characters open the editor. Backspace, Enter and Escape go on to QTableView.
    if (typed.isPrint() && cellEditable(currentIndex())) {
        // Typing on a cell opens the editor with the typed character in place of the text.
        showEditor();
        if (m_editor) {
            // Selecting everything first makes the inserted character replace the cell's whole
            // text.
            m_editor->selectAll();
            m_editor->insert(QString(typed));
            return;
        }
    }
    // Other keys, such as arrows, Tab and the edit key, reach QTableView's navigation and edit
    // triggers.
    QTableView::keyPressEvent(event);
}

void StringGridView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // With m_alwaysShowEditor set, the editor opens each time the grid takes the focus.
    if (m_alwaysShowEditor)
        showEditor();
}

void StringGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // With row select the highlight spans the whole row, so the whole viewport is repainted.
    if (m_rowSelect)
        viewport()->update();
    // The editor follows the current cell only while the grid or its editor has the focus.
    if (m_alwaysShowEditor && (hasFocus() || (m_editor && m_editor->hasFocus())))
        showEditor();
}

bool StringGridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Qt's triggers reach this for any cell, but editors open only on the current, editable cell.
    if (index != currentIndex() || !cellEditable(index))
        return false;
    return QTableView::edit(index, trigger, event);
}

void StringGridView::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    // The position is given in view coordinates, the same ones cellAt and cellRect use.
    emit gridMouseUp(event->button(), event->modifiers(), viewport()->mapTo(this, event->position().toPoint()));
}

void StringGridView::mouseMoveEvent(QMouseEvent* event)
{
    QTableView::mouseMoveEvent(event);
    emit gridMouseMove(event->modifiers(), viewport()->mapTo(this, event->position().toPoint()));
}

void StringGridView::paintEvent(QPaintEvent* event)
{
    {
        // Lines first, as the original grid drew them: a page that paints a merged cell over its
        // neighbours covers the lines between them.
        QPainter painter(viewport());
        painter.setPen(kGridLineColor);
        const int lastRow = m_grid->rowCount() - 1;
        const int lastCol = m_grid->columnCount() - 1;
        // Lines stop at the end of the last row or column, or at the viewport edge if that comes
        // first.
        const int bottom = std::min(rowViewportPosition(lastRow) + rowHeight(lastRow), viewport()->height()) - 1;
        const int right = std::min(columnViewportPosition(lastCol) + columnWidth(lastCol), viewport()->width()) - 1;
        for (int c = std::max(columnAt(0), 0); c <= lastCol; ++c) {
            // Each line sits on the last pixel of its section, the extra pixel added by
            // syncColWidth and syncRowHeight.
            const int x = columnViewportPosition(c) + columnWidth(c) - 1;
            // Stops at the first line that lies beyond the viewport.
            if (x > viewport()->width())
                break;
            if (!isColumnHidden(c))
                painter.drawLine(x, 0, x, bottom);
        }
        for (int r = std::max(rowAt(0), 0); r <= lastRow; ++r) {
            const int y = rowViewportPosition(r) + rowHeight(r) - 1;
            if (y > viewport()->height())
                break;
            if (!isRowHidden(r))
                painter.drawLine(0, y, right, y);
        }
    }
    // Cells are painted after the lines; paintCell keeps off the line pixels unless the page draws
    // over them.
    QTableView::paintEvent(event);
}

void StringGridView::paintCell(QPainter& painter, const QRect& sectionRect, int col, int row) const
{
    // Leaves the right and bottom pixel for the grid line.
    const QRect rect = sectionRect.adjusted(0, 0, -1, -1);
    const QModelIndex current = currentIndex();
    GridDrawState state;
    state.fixed = row < m_grid->fixedRows();
    // Selected means the current cell, or any cell of the current row when row select is on. Fixed
    // cells are never selected.
    state.selected = !state.fixed && current.isValid() && current.row() == row && (m_rowSelect || current.column() == col);
    // Focused additionally requires the current cell itself and the focus on the grid or on its
    // editor.
    state.focused = state.selected && current.column() == col
        && (hasFocus() || (m_editor && m_editor->hasFocus()));

    const QPalette& colors = palette();
    QColor text = colors.color(QPalette::Text);
    if (m_defaultDrawing) {
        QColor background = colors.color(QPalette::Base);
        if (state.fixed) {
            background = colors.color(QPalette::Button);
            text = colors.color(QPalette::ButtonText);
        } else if (state.selected && !(state.focused && m_editing)) {
            background = colors.color(QPalette::Highlight);
            text = colors.color(QPalette::HighlightedText);
        }
        painter.save();
        painter.fillRect(rect, background);
        painter.setFont(font());
        painter.setPen(text);
        painter.drawText(
            rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_grid->cell(col, row));
        painter.restore();
    }
    // The page's callback draws over the default drawing, or alone when default drawing is off. It
    // gets the view's font and the chosen text colour, and save/restore keeps its painter changes
    // out of other cells.
    if (m_drawCell) {
        painter.save();
        painter.setFont(font());
        painter.setPen(text);
        m_drawCell(painter, col, row, rect, state);
        painter.restore();
    }
}

void StringGridView::syncFixedRows()
{
    const bool fixed = m_grid->fixedRows() > 0;
    // With a fixed row, row 0 is hidden in the body while the header shows it; without one, row 0
    // is an ordinary data row and the header is hidden.
    setRowHidden(0, fixed);
    m_header->setVisible(fixed);
    updateGeometries();
    // Moves the current cell off a row that has just become fixed, onto the first data row, when
    // one exists.
    if (currentIndex().row() < m_grid->fixedRows() && m_grid->rowCount() > m_grid->fixedRows())
        selectionModel()->setCurrentIndex(m_grid->index(m_grid->fixedRows(), col()), QItemSelectionModel::NoUpdate);
}

void StringGridView::syncColWidth(int col)
{
    // The flag keeps the sectionResized handler from writing these widths back to the model.
    m_syncingWidths = true;
    const int first = col < 0 ? 0 : col;
    const int last = col < 0 ? m_grid->columnCount() - 1 : col;
    for (int c = first; c <= last; ++c) {
        const int width = m_grid->colWidth(c);
        setColumnHidden(c, width < 0);
        if (width >= 0)
            setColumnWidth(c, width + 1);
    }
    m_syncingWidths = false;
}

void StringGridView::syncRowHeight(int row)
{
    // For -1 the default section size changes too, so the height applies to rows the view lays out
    // later.
    if (row < 0)
        verticalHeader()->setDefaultSectionSize(m_grid->defaultRowHeight() + 1);
    const int first = row < 0 ? 0 : row;
    const int last = row < 0 ? m_grid->rowCount() - 1 : row;
    for (int r = first; r <= last; ++r)
        setRowHeight(r, m_grid->rowHeight(r) + 1);
    // Row 0's height sets the header's size hint, so the header geometry is recalculated.
    if (first == 0) {
        updateGeometries();
        m_header->update();
    }
}
