#pragma once

#include "controls/KolBGrid32Model.h"
#include "framework/VynForms.h"
#include "gui/GridContract.h"
#include "gui/ProgramState.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QLineEdit>
#include <QPointer>
#include <QRegion>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

class QPainter;
class TVynCustomGrid;
class FocusChangeWatcher;

// The component index of the grid that took the last mouse press; leaving a grid adds 1.
extern std::int32_t MouseDownGridIndex;

// A Qt key and its modifiers as the grid's key handling (TVynGridModel::KeyDown) knows them.
[[nodiscard]] TGridKey GridKeyOf(int key);
[[nodiscard]] TGridShift GridShiftOf(const QKeyEvent& event);

// The cell editor: a frameless one-line edit laid over the current cell, 2-pixel margins, focus by click only.
// It keeps the keys that edit and hands the navigation keys to its grid.
class TVynInplaceEdit final : public QLineEdit
{
    Q_OBJECT

public:
    explicit TVynInplaceEdit(TVynCustomGrid& grid);

    [[nodiscard]] TVynCustomGrid& Grid() const { return m_grid; }
    // The typed character of a key event: the cp1252 byte of its text, Ctrl+letter as 1..26 (Ctrl+J is 10);
    // 0 when the event types nothing.
    [[nodiscard]] static char TypedChar(const QKeyEvent& event);
    // The caret at the left or right side of the text (the grid takes Home/Left or End/Right then).
    [[nodiscard]] bool CaretAtLeft() const;
    [[nodiscard]] bool CaretAtRight() const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The key-down rules; true when the key went to the grid.
    bool keyToGrid(QKeyEvent& event);
    TVynCustomGrid& m_grid;
};

// The frame of one grid: a sibling under the grid, transparent to the mouse, that shows the line above and the
// line left of the grid in the colours of the cells beside them.
class TGridBorder final : public QWidget
{
    Q_OBJECT

public:
    TGridBorder(TVynCustomGrid& grid, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TVynCustomGrid& m_grid;
};

enum class TScrollBars : std::uint8_t { None, Horizontal, Vertical, Both };

// The cell state handed to DrawCell.
struct TGridDrawState
{
    bool Fixed = false;
    bool Focused = false;
    bool Selected = false;
};

// The base grid: a scroll area that paints itself. Header rows are cells, line colours follow neighbouring
// columns, one editor moves with the current cell and scrolling is by whole cells. The hooks of the typed grid
// are virtual; the model's rules are in TVynGridModel.
class TVynCustomGrid : public QAbstractScrollArea, public TVynGridModel, public IFormScaled
{
    Q_OBJECT

public:
    explicit TVynCustomGrid(QWidget* parent = nullptr);
    ~TVynCustomGrid() override;

    // A program-unique id (never TGridCellRef::kNoValidCell): the WParam of UM_GOTOCELL and UM_STRIPCELL.
    [[nodiscard]] std::int32_t GridIndex() const { return m_gridIndex; }

    // --- Switches and appearance ---
    void SetActief(bool on);
    void SetGridReadOnly(bool on);
    [[nodiscard]] std::uint8_t OverwriteModeValue() const { return m_overwriteMode; }
    void SetOverwriteModeValue(std::uint8_t mode) { m_overwriteMode = mode; }
    [[nodiscard]] TColor FixedColor() const { return m_fixedColor; }
    void SetFixedColor(TColor colour);
    [[nodiscard]] TColor ReadOnlyColor() const { return m_readOnlyColor; }
    void SetReadOnlyColor(TColor colour);
    [[nodiscard]] TColor BorderColorValue() const { return m_borderColor; }
    void SetBorderColorValue(TColor colour);
    [[nodiscard]] bool BorderVisible() const { return m_borderVisible; }
    void SetBorderVisible(bool on);
    [[nodiscard]] TGridBorderStyle BorderStyleValue() const { return m_borderStyle; }
    void SetBorderStyleValue(TGridBorderStyle style);
    // The background of the scrollable cells (the window colour unless the colour scheme sets it).
    [[nodiscard]] TColor CellColor() const;
    [[nodiscard]] QFont FixedFont() const;
    void SetFixedFont(const QFont& font) { m_fixedFont = font; }
    [[nodiscard]] int Eind() const { return x() + width(); }
    void SetEind(int value);
    [[nodiscard]] TScrollBars ScrollBarsValue() const { return m_scrollBars; }
    // Scroll bars from KolomCountShow and RijCountShow.
    void UpdateScrollBars();
    [[nodiscard]] TGridBorder* Border() const { return m_border.data(); }
    [[nodiscard]] TVynInplaceEdit* InplaceEditor() const { return m_editor.data(); }
    // The cell editor stands in its cell: shown whenever the grid is, also while its form is filled out of sight.
    [[nodiscard]] bool EditorShown() const { return m_editor && m_editor->isVisibleTo(this); }
    // Whether the key is the copy the grid is handing its cell editor right now.
    [[nodiscard]] bool IsKeyForEditor(const QEvent* event) const { return event != nullptr && event == m_keyToEditor; }
    [[nodiscard]] bool CanEditModify() const { return m_canEditModify; }
    // The line colour: BorderColor when BorderVisible, else the window text or the form's colour.
    [[nodiscard]] TColor LineColor() const;
    // The background of a column's scrollable cells, by the painting rules.
    [[nodiscard]] TColor ColumnColor(int column) const;

    // --- Focus and navigation ---
    // The window can take the focus, Actief is on and the grid is not read-only. No side effect.
    [[nodiscard]] bool CanEnterGrid() const;
    // Takes the focus and posts UM_REFOCUS to itself.
    void SetFocusGrid();
    // Sends UM_GOTOCELL with the grid's index: column and data row, each taken modulo 256.
    void GotoCellData(int column, int dataRow);
    // Places the editor on the current cell (when it may show).
    void UpdateEdit();
    void HideEditor();
    [[nodiscard]] bool HasGridFocus() const;

    // The form scaled the grid: on a screen below 800 x 600 the rows become 15 high, the font "MS Sans Serif"
    // 8 and the grid lays itself out again.
    void FormScaled() override;
    // The whole grid painted (cells, lines) with the painter on the viewport's coordinates; a cell outside
    // `dirty` (when given) is not drawn, as nothing of it would reach the screen.
    void PaintCells(QPainter& painter, const QRegion& dirty = QRegion());

    // After a click on a cell that takes no input the grid holds the focus without a cell editor: typing goes
    // nowhere until the user moves to a cell (a key, a click) or leaves the grid.
    void HoldTyping();

    // --- Hooks ---
    virtual bool IgnoreMouseDown(int /*x*/, int /*y*/) { return false; }
    virtual void DrawCell(int /*column*/, int /*row*/, const QRect& /*rect*/, TGridDrawState /*state*/,
                          QPainter& /*painter*/)
    {}
    virtual bool IsColumnReadOnly(int /*column*/) const { return false; }
    virtual bool IsNumericColumn(TvalType& /*type*/) const { return false; }
    virtual bool CommitCell() { return true; }
    virtual void SetSizeGridGoed() {}
    virtual std::string GetEditText(int /*column*/, int /*row*/) { return {}; }
    virtual void SetEditText(int /*column*/, int /*row*/, const std::string& /*text*/) {}
    // -1: the editor may not modify; 0: no limit.
    virtual int GetEditLimit() { return 0; }
    // The keystroke filter of a character typed in the editor; false swallows it (ch may be changed).
    virtual bool EditorKeyPress(char& /*ch*/) { return true; }
    // Every key the editor gets, before it acts on it.
    virtual void BeforeEditorKey() {}
    // The calculator from the editor: key and the editor's text; true when it closed with OK.
    virtual bool OpenCalculator(char /*key*/, const std::string& /*text*/) { return false; }
    // The enter logic (typed grid) and the exit event.
    virtual void DoEnter() {}
    virtual void DoExit() {}
    // A key that runs a command of the grid (its clipboard and undo keys, its menu's keys): true when the key is
    // one; with `run` the command runs. The grid and its editor take these keys before any shortcut of the window.
    virtual bool GridCommandKey(const QKeyEvent& /*event*/, bool /*run*/) { return false; }
    // The base grid's handling of one program message; true when handled.
    virtual bool HandleGridMessage(int message, qintptr wParam, qintptr lParam);

    // Events (the draw grid's).
    std::function<void(int, int, const QRect&, TGridDrawState, QPainter&)> OnDrawCell;
    std::function<void(int, int, bool&)> OnSelectCell;
    std::function<void()> OnClick;
    std::function<void()> OnTopLeftChanged;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;

    // The grid or its editor got the focus: the enter logic runs unless the focus was already inside (it
    // comes back from no widget after a message box).
    void NoteFocusIn();
    // Editor text changed.
    void EditorTextChanged(const QString& text);

protected:
    // --- Model hooks ---
    bool SelectCell(int column, int row) override;
    void CurrentChanged(TGridCoord old, TGridCoord oldAnchor) override;
    void TopLeftMoved() override;
    void AfterFocusCell() override;
    void GotoFirstCell() override;
    void PostNextControl(int direction) override;
    void ModelChanged() override;
    // Declared again here so the grid's own calls (a key, a click, a leave) reach a subclass's validation through
    // the widget's table, without the model's adjustor; a plain grid accepts every cell.
    int ValidateCell(int /*nextColumn*/, int /*nextRow*/) override { return 0; }

    // --- Qt ---
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;

    // Asks for the paint of the visible cells of the rectangle the two corners span (the focus frame or the
    // selection moved there), and of no other cell.
    void RepaintCells(TGridCoord a, TGridCoord b);
    // The paint of `region` is about to start: a last chance to ask for cells whose paint was put off.
    virtual void BeforePaint(const QRegion& /*region*/) {}

    // The client area the grid will have (set before a hidden grid gets its resize event).
    void SetViewportSize(int width, int height);
    // The grid was entered from another control, or left for one (editor and grid count as one).
    void FocusEntered();
    void FocusLeft();

private:
    enum class MouseAction : std::uint8_t { None, Selecting, RowSizing, ColSizing, RowMoving, ColMoving };

    void keyPressEventGuarded(QKeyEvent* event);
    void mousePressEventGuarded(QMouseEvent* event);
    // Whether this grid (or its cell editor) is the focus its window gives back when it is active again.
    [[nodiscard]] bool holdsWindowFocus() const;
    void mouseReleaseEventGuarded(QMouseEvent* event);
    void wheelEventGuarded(QWheelEvent* event);
    void syncScrollBars();
    void placeBorder();
    void destroyEditor();
    void timedScroll();
    [[nodiscard]] int sizingIndex(int x, int y, bool& columns) const;
    void paintLines(QPainter& painter, TColor lineColour);

    std::int32_t m_gridIndex;
    std::uint8_t m_overwriteMode = 0;
    TColor m_fixedColor = 0xE0E0E0;
    TColor m_readOnlyColor = 0xF6F6F6;
    TColor m_borderColor = 0xC0C0C0;
    bool m_borderVisible = true;
    TGridBorderStyle m_borderStyle = TGridBorderStyle::bsNone;
    TScrollBars m_scrollBars = TScrollBars::None;
    QFont m_fixedFont;
    bool m_canEditModify = true;
    bool m_editorMode = false;
    bool m_holdTyping = false;
    bool m_syncingScroll = false;
    bool m_focusInside = false;
    bool m_focusAway = false; // the focus went from the grid to another window
    QPointer<TVynInplaceEdit> m_editor;
    const QEvent* m_keyToEditor = nullptr; // the key being handed to the editor
    TGridCoord m_editorCell{-1, -1};
    QPointer<TGridBorder> m_border;
    FocusChangeWatcher* m_focusWatcher = nullptr;
    MouseAction m_mouseAction = MouseAction::None;
    int m_actionIndex = -1;
    int m_actionStart = 0;
    QPoint m_lastMouse;
    QTimer m_scrollTimer;
};

// The draw grid: the base grid with its drawing routed to OnDrawCell; the typed grid derives from it.
class TVynDrawGrid : public TVynCustomGrid
{
    Q_OBJECT

public:
    explicit TVynDrawGrid(QWidget* parent = nullptr) : TVynCustomGrid(parent) {}

    void DrawCell(int column, int row, const QRect& rect, TGridDrawState state, QPainter& painter) override
    {
        if (OnDrawCell)
            OnDrawCell(column, row, rect, state, painter);
    }
};
