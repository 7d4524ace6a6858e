#pragma once

#include "base/VynErrors.h"

#include <cstdint>
#include <vector>

// The base grid as plain code: counts with their Dutch setters, column widths, row heights and tab stops, the
// current cell, the anchor and the top-left cell, the walk over tab stops and the key moves. The widget
// (controls/KolBGrid32.h) derives from it and answers the hooks. Grid coordinates count from 0 and include the
// fixed columns and rows; RijCount and RijCountShow count data rows. Tested by tables in
// tests/controls/KolBGrid32Model_test.cpp.

// "Grid index out of range", "Too many rows or columns deleted", "Grid too large for operation".
class EInvalidGridOperation final : public EVynFouten
{
public:
    using EVynFouten::EVynFouten;
};

struct TGridCoord
{
    int X = 0;
    int Y = 0;
    bool operator==(const TGridCoord&) const = default;
};

struct TGridRectPx
{
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    [[nodiscard]] bool IsEmpty() const { return Width <= 0 || Height <= 0; }
};

enum TGridOption : std::uint32_t {
    goFixedVertLine = 1u << 0,
    goFixedHorzLine = 1u << 1,
    goVertLine = 1u << 2,
    goHorzLine = 1u << 3,
    goRangeSelect = 1u << 4,
    goDrawFocusSelected = 1u << 5,
    goRowSizing = 1u << 6,
    goColSizing = 1u << 7,
    goRowMoving = 1u << 8,
    goColMoving = 1u << 9,
    goEditing = 1u << 10,
    goTabs = 1u << 11,
    goRowSelect = 1u << 12,
    goAlwaysShowEditor = 1u << 13,
    goThumbTracking = 1u << 14,
};
using TGridOptions = std::uint32_t;
inline constexpr TGridOptions kDefaultGridOptions =
    goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;

// The keys the grid's navigation knows; every other key is Other.
enum class TGridKey : std::uint8_t {
    Other,
    Tab,
    Enter,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    F2,
    Delete
};

struct TGridShift
{
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
};

class TVynGridModel
{
public:
    TVynGridModel();
    virtual ~TVynGridModel() = default;
    TVynGridModel(const TVynGridModel&) = delete;
    TVynGridModel& operator=(const TVynGridModel&) = delete;

    // --- Counts ---
    [[nodiscard]] int ColCount() const { return m_colCount; }
    [[nodiscard]] int RowCount() const { return m_rowCount; }
    [[nodiscard]] int FixedCols() const { return m_fixedCols; }
    [[nodiscard]] int FixedRows() const { return m_fixedRows; }
    void SetFixedCols(int value);
    void SetFixedRows(int value);
    [[nodiscard]] int KolomCount() const { return m_colCount; }
    void SetKolomCount(int value);
    [[nodiscard]] int KolomCountShow() const { return m_kolomCountShow; }
    void SetKolomCountShow(int value);
    [[nodiscard]] int RijCount() const { return m_rowCount - m_fixedRows; }
    void SetRijCount(int value);
    // Data rows meant to be visible; GridRowsShow counts the fixed rows too.
    [[nodiscard]] int RijCountShow() const { return m_rijCountShow - m_fixedRows; }
    [[nodiscard]] int GridRowsShow() const { return m_rijCountShow; }
    void SetRijCountShow(int value);
    void SetRijCounts(int rows, int rowsShown);

    // --- Extents and tab stops ---
    [[nodiscard]] int DefaultColWidth() const { return m_defaultColWidth; }
    void SetDefaultColWidth(int width);
    [[nodiscard]] int DefaultRowHeight() const { return m_defaultRowHeight; }
    // Clears every row's own height.
    void SetDefaultRowHeight(int height);
    [[nodiscard]] int ColWidth(int column) const;
    [[nodiscard]] int RowHeight(int row) const;
    [[nodiscard]] bool TabStop(int column) const;
    // EInvalidGridOperation "Grid index out of range" beyond the count.
    void SetColWidth(int column, int width);
    void SetRowHeight(int row, int height);
    void SetTabStop(int column, bool on);
    [[nodiscard]] int GridLineWidth() const { return m_gridLineWidth; }
    void SetGridLineWidth(int width) { m_gridLineWidth = width; }
    // The width of the line between columns (rows): GridLineWidth with a vertical (horizontal) line option,
    // between rows also the row gap with the next row's own top line.
    [[nodiscard]] int ColLineWidth() const;
    [[nodiscard]] int RowLineWidth() const;
    // Blank pixels between rows, so that stacked one-column fields read as separate fields (0: rows touch).
    [[nodiscard]] int RowGap() const { return m_rowGap; }
    void SetRowGap(int pixels) { m_rowGap = pixels < 0 ? 0 : pixels; }
    // What a row gap adds between two rows: the gap and the lower row's top line.
    [[nodiscard]] int RowGapExtent() const { return m_rowGap > 0 ? m_rowGap + m_gridLineWidth : 0; }

    // --- Switches ---
    [[nodiscard]] TGridOptions Options() const { return m_options; }
    void SetOptions(TGridOptions options);
    [[nodiscard]] bool HasOption(TGridOption o) const { return (m_options & o) != 0; }
    [[nodiscard]] bool Actief() const { return m_actief; }
    [[nodiscard]] bool GridReadOnly() const { return m_gridReadOnly; }
    [[nodiscard]] bool DoorgaandeCursor() const { return m_doorgaandeCursor; }
    void SetDoorgaandeCursor(bool on) { m_doorgaandeCursor = on; }

    // --- Cells ---
    [[nodiscard]] TGridCoord Current() const { return m_current; }
    [[nodiscard]] TGridCoord Anchor() const { return m_anchor; }
    [[nodiscard]] TGridCoord TopLeft() const { return m_topLeft; }
    [[nodiscard]] int Rij() const { return m_current.Y; }
    [[nodiscard]] TGridCoord EditedCell() const { return m_editedCell; }
    void SetEditedCell(TGridCoord cell) { m_editedCell = cell; }

    // The walk over tab stops (1 forward, 2 backward); false when the grid was left or nothing is reachable.
    bool FindTabStop(int direction, TGridCoord& cell);
    void SetCol(int column);
    void SetRow(int row);
    void FocusCell(int column, int row, bool moveAnchor);
    // EInvalidGridOperation for a cell outside the grid.
    void MoveCurrent(int column, int row, bool moveAnchor, bool show);
    // The anchor of a range selection (the cell under the pointer while selecting).
    void MoveAnchor(TGridCoord cell);
    // The UM_GOTOCELL placement: column raised to FixedCols, data row.
    void PlaceDataCell(int column, int dataRow);
    // The grid's key handling, for keys from the editor and the grid window alike: picks the cell the key moves
    // to, validates (and so commits) the cell it leaves, then focuses the new one. A key that moves nothing is
    // handled here or not at all (scrolling, a multi-cell edit, the pending undo of Delete).
    void KeyDown(TGridKey key, TGridShift shift);
    // Moves a column (row) with its width (height) and tab stop; the current cell and the anchor follow.
    void MoveColumn(int from, int to);
    void MoveRow(int from, int to);
    // Moves the column (row) to the end and drops the last one.
    virtual void DeleteColumn(int column);
    virtual void DeleteRow(int row);
    // Scrolls to the top-left cell, clamped between the first scrollable cell and MaxTopLeft.
    void ScrollTo(TGridCoord topLeft);

    // --- Geometry for a client area of the given size (pixels) ---
    void SetClientSize(int width, int height);
    [[nodiscard]] int ClientWidth() const { return m_clientWidth; }
    [[nodiscard]] int ClientHeight() const { return m_clientHeight; }
    // Width of the fixed columns with their lines; height of the fixed rows.
    [[nodiscard]] int FixedExtentX() const;
    [[nodiscard]] int FixedExtentY() const;
    // The cell's client rectangle at the current scroll position; empty when it is not visible.
    [[nodiscard]] TGridRectPx CellRect(int column, int row) const;
    // The top-left cell that shows the last column and row.
    [[nodiscard]] TGridCoord MaxTopLeft() const;
    [[nodiscard]] TGridCoord LastFullyVisible() const;
    // The one-time fit of a screen other than 96 pixels per inch: the columns (rows) meant to be shown are
    // scaled so that they end at the client's right (bottom) edge. Runs once per axis; nothing at 96 dpi.
    // FitRowsOnce answers the control height the rows need (-1 when it did not run).
    void FitColumnsOnce(int dpi, int clientWidth, int scrollBarWidth);
    int FitRowsOnce(int dpi, int clientHeight, int scrollBarHeight);
    // The columns (rows) at least partly inside the client area: the fixed ones, then from the top-left cell.
    [[nodiscard]] std::vector<int> VisibleColumns() const;
    [[nodiscard]] std::vector<int> VisibleRows() const;
    // The cell under a client point; (-1, -1) outside the cells.
    [[nodiscard]] TGridCoord CellAt(int x, int y) const;

protected:
    // --- Hooks ---
    // Called at the first or last cell; base: validate, place (0, 0), pass the focus on.
    virtual bool LeaveGrid(int direction);
    virtual int ValidateCell(int /*nextColumn*/, int /*nextRow*/) { return 0; }
    virtual bool SelectCell(int /*column*/, int /*row*/) { return true; }
    virtual void MultiCellEdit() {}
    virtual void PushPendingUndo() {}
    virtual void SyncColumns() {}
    virtual void SizeChanged(int /*oldColCount*/, int /*oldRowCount*/) {}
    virtual bool CanGridAcceptKey(TGridKey, TGridShift) { return true; }
    // The current cell moved from `old`, the selection from `old` .. `oldAnchor` (repaint, editor hidden without
    // goAlwaysShowEditor).
    virtual void CurrentChanged(TGridCoord /*old*/, TGridCoord /*oldAnchor*/) {}
    virtual void TopLeftMoved() {}
    // After FocusCell moved the cell: place the editor and fire the click event.
    virtual void AfterFocusCell() {}
    // Goto cell (0, 0) of the grid, as GotoCell sends it.
    virtual void GotoFirstCell() { PlaceDataCell(0, 0); }
    // Post the next-control (1) or previous-control (2) request to the grid's form.
    virtual void PostNextControl(int /*direction*/) {}
    virtual void ModelChanged() {}
    virtual void ColumnMoved(int /*from*/, int /*to*/) {}
    virtual void RowMoved(int /*from*/, int /*to*/) {}
    // Actief and GridReadOnly are stored by the widget's setters.
    void StoreActief(bool on) { m_actief = on; }
    void StoreGridReadOnly(bool on) { m_gridReadOnly = on; }

private:
    void changeSize(int newColCount, int newRowCount);
    void initCurrent();
    void scrollIntoView(TGridCoord cell);
    [[nodiscard]] bool isLastCell(TGridCoord cell) const;
    [[nodiscard]] bool isFirstCell(TGridCoord cell) const;

    int m_colCount = 1;
    int m_rowCount = 1;
    int m_fixedCols = 0;
    int m_fixedRows = 0;
    int m_kolomCountShow = 1;
    int m_rijCountShow = 1;
    int m_defaultColWidth = 92;
    int m_defaultRowHeight = 17;
    std::vector<int> m_colWidths; // empty: every column the default
    std::vector<int> m_rowHeights; // empty: every row the default
    std::vector<bool> m_tabStops; // empty: every column a tab stop
    int m_gridLineWidth = 1;
    int m_rowGap = 0;
    TGridOptions m_options = kDefaultGridOptions;
    bool m_actief = true;
    bool m_gridReadOnly = false;
    bool m_doorgaandeCursor = false;
    TGridCoord m_current;
    TGridCoord m_anchor;
    TGridCoord m_topLeft;
    TGridCoord m_editedCell{-1, -1};
    int m_clientWidth = 100000;
    int m_clientHeight = 100000;
    bool m_leaving = false;
    bool m_fitColumnsPending = true;
    bool m_fitRowsPending = true;
};
