#pragma once

#include "platform/ui/ControlExits.h"

#include <QTableView>

#include <functional>

class QLineEdit;
class StringGridModel;
class StringGridHeader;

/// How a cell is being painted, for a page's own drawing.
struct GridDrawState
{
    bool fixed = false;    ///< a header cell
    bool selected = false; ///< the current cell (or its row when whole rows are selected)
    bool focused = false;  ///< the current cell while the grid has the focus
};

/// A grid cell position; -1 where the point lies outside the cells.
struct GridCoord
{
    int col = -1;
    int row = -1;
};

/// Shows a StringGridModel as the original's string grid: the header row frozen above the data, column
/// widths and row heights from the model (the grid line is one pixel more), the page's cell drawing after
/// the default drawing, an in-place editor that writes the cell on every change, and a page callback that
/// may refuse each change of the current cell (called after the editor has written its text).
class StringGridView : public QTableView
{
    Q_OBJECT

public:
    /// Returns false to refuse that (col, row) becomes the current cell. It may move the current cell itself.
    using SelectCellHandler = std::function<bool(int col, int row)>;
    /// Paints over the default drawing of a cell; `rect` excludes the grid lines, and a page may paint beyond
    /// it (a merged cell drawn by its lowest row over the rows above).
    using DrawCellHandler = std::function<void(QPainter& painter, int col, int row, const QRect& rect, GridDrawState)>;
    /// Called with every change of the in-place editor's text (the cell already holds it).
    using EditTextHandler = std::function<void(int col, int row, const QString& text)>;
    /// A character typed into the grid or its editor (backspace 8, Enter 13, Escape 27): set it to a null
    /// QChar to drop it.
    using KeyPressHandler = std::function<void(QChar& key)>;
    /// A key pressed in the grid or its editor, before the grid handles it: set `key` to 0 to swallow it.
    using KeyDownHandler = std::function<void(int& key, Qt::KeyboardModifiers modifiers)>;

    /// The view owns its model when `model` is null.
    explicit StringGridView(QWidget* parent = nullptr, StringGridModel* model = nullptr);
    ~StringGridView() override;

    StringGridModel& grid() const { return *m_grid; }

    /// Whether data cells take typed text (the original's goEditing).
    void setEditing(bool on);
    bool isEditing() const { return m_editing; }
    /// Keeps the in-place editor open on the current cell while the grid has the focus.
    void setAlwaysShowEditor(bool on);
    /// Paints the whole current row as selected.
    void setRowSelect(bool on);
    /// Lets the teacher drag column widths (written back to the model).
    void setColSizing(bool on);
    /// Whether the grid paints each cell's background and text before the page's drawing (the original's
    /// DefaultDrawing, on by default). Off, the page's drawing alone paints the cell, with the grid's text colour
    /// and font whatever the cell's state.
    void setDefaultDrawing(bool on);

    void setSelectCellHandler(SelectCellHandler handler) { m_selectCell = std::move(handler); }
    void setDrawCellHandler(DrawCellHandler handler) { m_drawCell = std::move(handler); }
    void setEditTextHandler(EditTextHandler handler) { m_editText = std::move(handler); }
    void setKeyPressHandler(KeyPressHandler handler) { m_keyPress = std::move(handler); }
    void setKeyDownHandler(KeyDownHandler handler) { m_keyDown = std::move(handler); }

    /// The current cell (the original's Col and Row).
    int col() const;
    int row() const;
    /// Moves the current cell through the select-cell callback, as assigning Col and Row did.
    /// Returns whether the cell is now (col, row).
    bool setCurrentCell(int col, int row);
    bool setCol(int col) { return setCurrentCell(col, row()); }
    bool setRow(int row) { return setCurrentCell(col(), row); }

    /// The first data row shown at the top.
    int topRow() const;
    void setTopRow(int row);
    /// The data rows fully shown below the header.
    int visibleRowCount() const;
    /// The cell rectangle without grid lines, in this widget's coordinates; empty when not shown.
    QRect cellRect(int col, int row) const;
    /// The cell under a point given in this widget's coordinates.
    GridCoord cellAt(const QPoint& pos) const;

    /// The in-place editor while it is open, else null.
    QLineEdit* editor() const { return m_editor; }
    /// Opens the in-place editor on the current cell when it may be edited.
    void showEditor();
    using QTableView::edit;

    /// Default drawing then the page's drawing of one cell (used by the header too).
    void paintCell(QPainter& painter, const QRect& sectionRect, int col, int row) const;

signals:
    /// The first shown row or column changed (scrolling).
    void topLeftChanged();
    /// The grid's exit: the focus moved from the grid or its editor to another widget of the window
    /// (ControlExits; a message box, popup or other window taking the focus is none).
    void exited();
    /// Mouse events over the grid, in this widget's coordinates.
    void gridMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& pos);
    void gridMouseMove(Qt::KeyboardModifiers modifiers, const QPoint& pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    /// Only the current cell is ever edited (a refused cell is not entered by a double click either).
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    friend class StringGridSelectionModel;
    friend class StringGridDelegate;

    bool allowCurrentChange(const QModelIndex& target);
    void editorOpened(QLineEdit* editor, const QModelIndex& index);
    void editorClosed(QLineEdit* editor);
    bool filterKey(QKeyEvent* event, bool fromEditor);
    void syncFixedRows();
    void syncColWidth(int col);
    void syncRowHeight(int row);
    bool cellEditable(const QModelIndex& index) const;

    StringGridModel* m_grid = nullptr;
    StringGridHeader* m_header = nullptr;
    QLineEdit* m_editor = nullptr;
    QPersistentModelIndex m_editorIndex;
    SelectCellHandler m_selectCell;
    DrawCellHandler m_drawCell;
    EditTextHandler m_editText;
    KeyPressHandler m_keyPress;
    KeyDownHandler m_keyDown;
    bool m_editing = false;
    bool m_alwaysShowEditor = false;
    bool m_rowSelect = false;
    bool m_defaultDrawing = true;
    bool m_syncingWidths = false;
    ControlExits m_exits;
};
