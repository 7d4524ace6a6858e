/*
 * Keeps a grid's layout and cursor state: column and row counts with leading fixed ones,
 * per-column widths and tab stops, per-row heights, the current cell, the anchor, the scrolled
 * top-left cell and the client size in pixels. The extent vectors stay empty until one entry is
 * set, and empty means every entry uses its default. Setters clamp counts and cells to stay inside
 * the grid and report through ModelChanged, SizeChanged, CurrentChanged, TopLeftMoved and the move
 * hooks. KeyDown turns a key into a target cell, walking tab stops, scrolling and validating
 * before FocusCell moves there. The geometry methods map cells to pixels and back from the
 * top-left cell.
 */
#include "controls/KolBGrid32Model.h"

#include "base/ScopedOverride.h"
#include "base/numeric.h"
#include "gui/ProgramState.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kMaxExtentElements = 134217725;

[[noreturn]] void indexOutOfRange() { throw EInvalidGridOperation("Grid index out of range"); }

} // namespace

TVynGridModel::TVynGridModel() = default;

// --- Counts ---

void TVynGridModel::changeSize(int newColCount, int newRowCount)
{
    // Both checks run before any state changes, so a rejected size leaves the model untouched.
    if (newColCount > kMaxExtentElements || newRowCount > kMaxExtentElements)
        throw EInvalidGridOperation("Grid too large for operation");
    if (newColCount < 0 || newRowCount < 0)
        throw EInvalidGridOperation("Too many rows or columns deleted");
    const int oldCols = m_colCount;
    const int oldRows = m_rowCount;
    m_colCount = newColCount;
    m_rowCount = newRowCount;
    // Fixed counts shrink so at least one column and row stay scrollable. Resizing 3 columns with
    // 2 fixed down to 2 leaves 1 fixed; a count of 0 leaves 0 fixed.
    if (m_fixedCols > m_colCount - 1)
        m_fixedCols = std::max(0, m_colCount - 1);
    if (m_fixedRows > m_rowCount - 1)
        m_fixedRows = std::max(0, m_rowCount - 1);
    SyncColumns();
    // Only vectors that were already filled out are resized. New entries take the default width, a
    // true tab stop or the default height, and cut entries are dropped.
    if (!m_colWidths.empty())
        m_colWidths.resize(static_cast<std::size_t>(m_colCount), m_defaultColWidth);
    if (!m_tabStops.empty())
        m_tabStops.resize(static_cast<std::size_t>(m_colCount), true);
    if (!m_rowHeights.empty())
        m_rowHeights.resize(static_cast<std::size_t>(m_rowCount), m_defaultRowHeight);
    // Current and anchor are pulled in to the last cell. The top-left stays between the first
    // scrollable cell and the last cell.
    const TGridCoord last{m_colCount - 1, m_rowCount - 1};
    m_current = {std::min(m_current.X, last.X), std::min(m_current.Y, last.Y)};
    m_anchor = {std::min(m_anchor.X, last.X), std::min(m_anchor.Y, last.Y)};
    m_topLeft = {std::clamp(m_topLeft.X, m_fixedCols, std::max(m_fixedCols, last.X)),
                 std::clamp(m_topLeft.Y, m_fixedRows, std::max(m_fixedRows, last.Y))};
    SizeChanged(oldCols, oldRows);
    ModelChanged();
}

// Resets the scroll position, current cell and anchor to the first non-fixed cell. In row-select
// mode the anchor reaches the last column.
void TVynGridModel::initCurrent()
{
    m_topLeft = {m_fixedCols, m_fixedRows};
    m_current = m_topLeft;
    m_anchor = m_topLeft;
    if (HasOption(goRowSelect))
        m_anchor.X = m_colCount - 1;
    ModelChanged();
}

void TVynGridModel::SetFixedCols(int value)
{
    value = std::clamp(value, 0, std::max(0, m_colCount - 1));
    m_fixedCols = value;
    initCurrent();
}

void TVynGridModel::SetFixedRows(int value)
{
    value = std::max(value, 0);
    // The counts are read before m_fixedRows changes. The row total becomes the earlier RijCount
    // plus the new fixed count, and the shown count moves by the same amount, clamped to 1..row
    // count.
    const int rij = RijCount();
    const int shown = RijCountShow();
    m_fixedRows = value;
    changeSize(m_colCount, rij + value);
    m_rijCountShow = std::clamp(shown + value, 1, m_rowCount);
    initCurrent();
}

void TVynGridModel::SetKolomCount(int value)
{
    // The equality test runs before the value is raised to 1. Afterwards every column counts as
    // shown.
    if (value == m_colCount)
        return;
    value = std::max(value, 1);
    if (m_fixedCols >= value)
        m_fixedCols = value - 1;
    changeSize(value, m_rowCount);
    m_kolomCountShow = m_colCount;
    if (HasOption(goRowSelect))
        m_anchor.X = m_colCount - 1;
}

void TVynGridModel::SetKolomCountShow(int value)
{
    m_kolomCountShow = std::min(value, m_colCount);
    ModelChanged();
}

void TVynGridModel::SetRijCount(int value)
{
    // The value counts rows after the fixed ones: with 2 fixed rows, SetRijCount(5) asks for 7
    // rows in total. The total is at least 1, and all rows then count as shown.
    int count = value + m_fixedRows;
    if (m_rowCount == count)
        return;
    if (m_fixedRows >= count)
        m_fixedRows = std::max(0, count - 1);
    count = std::max(count, 1);
    changeSize(m_colCount, count);
    m_rijCountShow = m_rowCount;
    ModelChanged();
}

void TVynGridModel::SetRijCountShow(int value)
{
    // Also measured after the fixed rows and clamped: 1 fixed row, 10 rows and a value of 20 give
    // 10.
    m_rijCountShow = std::clamp(value + m_fixedRows, 1, m_rowCount);
    ModelChanged();
}

void TVynGridModel::SetRijCounts(int rows, int rowsShown)
{
    SetRijCount(std::max(rows, 1));
    SetRijCountShow(std::max(rowsShown, 1));
}

// --- Extents ---

void TVynGridModel::SetDefaultColWidth(int width)
{
    // Only columns without a stored width follow the new default; once SetColWidth has filled
    // m_colWidths, those widths stay.
    m_defaultColWidth = width;
    ModelChanged();
}

void TVynGridModel::SetDefaultRowHeight(int height)
{
    m_defaultRowHeight = height;
    // Stored row heights are discarded here, so every row takes the new default.
    m_rowHeights.clear();
    ModelChanged();
}

// Columns that are out of range or have no stored width read as the default. RowHeight and TabStop
// follow the same rule, with true as the tab-stop default.
int TVynGridModel::ColWidth(int column) const
{
    if (column < 0 || column >= static_cast<int>(m_colWidths.size()))
        return m_defaultColWidth;
    return m_colWidths[static_cast<std::size_t>(column)];
}

int TVynGridModel::RowHeight(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_rowHeights.size()))
        return m_defaultRowHeight;
    return m_rowHeights[static_cast<std::size_t>(row)];
}

bool TVynGridModel::TabStop(int column) const
{
    if (column < 0 || column >= static_cast<int>(m_tabStops.size()))
        return true;
    return m_tabStops[static_cast<std::size_t>(column)];
}

void TVynGridModel::SetColWidth(int column, int width)
{
    if (column < 0 || column >= m_colCount)
        indexOutOfRange();
    // The first explicit width fills the whole vector with the default before one entry changes.
    // ModelChanged fires only on a real change.
    if (m_colWidths.empty())
        m_colWidths.assign(static_cast<std::size_t>(m_colCount), m_defaultColWidth);
    if (m_colWidths[static_cast<std::size_t>(column)] != width) {
        m_colWidths[static_cast<std::size_t>(column)] = width;
        ModelChanged();
    }
}

void TVynGridModel::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= m_rowCount)
        indexOutOfRange();
    if (m_rowHeights.empty())
        m_rowHeights.assign(static_cast<std::size_t>(m_rowCount), m_defaultRowHeight);
    if (m_rowHeights[static_cast<std::size_t>(row)] != height) {
        m_rowHeights[static_cast<std::size_t>(row)] = height;
        ModelChanged();
    }
}

void TVynGridModel::SetTabStop(int column, bool on)
{
    if (column < 0 || column >= m_colCount)
        indexOutOfRange();
    // Tab stops are filled out the same way, but raise no ModelChanged.
    if (m_tabStops.empty())
        m_tabStops.assign(static_cast<std::size_t>(m_colCount), true);
    m_tabStops[static_cast<std::size_t>(column)] = on;
}

int TVynGridModel::ColLineWidth() const
{
    // Grid lines add width only when a vertical line option is set. RowLineWidth also adds
    // RowGapExtent to every row.
    return HasOption(goFixedVertLine) || HasOption(goVertLine) ? m_gridLineWidth : 0;
}

int TVynGridModel::RowLineWidth() const
{
    return (HasOption(goFixedHorzLine) || HasOption(goHorzLine) ? m_gridLineWidth : 0) + RowGapExtent();
}

void TVynGridModel::SetOptions(TGridOptions options)
{
    // goRowSelect clears goAlwaysShowEditor, so the two are never set together.
    if (options & goRowSelect)
        options &= ~static_cast<TGridOptions>(goAlwaysShowEditor);
    m_options = options;
    ModelChanged();
}

// --- Navigation ---

bool TVynGridModel::isLastCell(TGridCoord cell) const { return cell.X == m_colCount - 1 && cell.Y == m_rowCount - 1; }

bool TVynGridModel::isFirstCell(TGridCoord cell) const { return cell.X == m_fixedCols && cell.Y == m_fixedRows; }

// Walks cells in reading order, forward for direction 1 and backward for 2. It wraps to the next
// or previous row at the edge columns and stops at the first column marked as a tab stop. Running
// off the grid, or reaching the last (or first) cell without a stop, calls LeaveGrid, and the walk
// returns false.
bool TVynGridModel::FindTabStop(int direction, TGridCoord& cell)
{
    const int lastCol = m_colCount - 1;
    const int lastRow = m_rowCount - 1;
    // Every cell is visited at most once per walk.
    const long long guard = static_cast<long long>(m_colCount) * (m_rowCount + 2) + 4;
    if (direction == 1) {
        // A cell below the last row is set past the last column, so the first step wraps and
        // leaves the grid at once. The backward walk does the same for a cell above the fixed
        // rows.
        if (cell.Y > lastRow)
            cell.X = m_colCount;
        // With 3 columns and 4 rows the guard allows 22 steps.
        for (long long i = 0; i < guard; ++i) {
            ++cell.X;
            if (cell.X > lastCol) {
                cell.X = m_fixedCols;
                ++cell.Y;
                if (cell.Y > lastRow) {
                    if (LeaveGrid(1))
                        return false;
                    cell.Y = lastRow;
                    return true;
                }
            }
            if (TabStop(cell.X))
                return true;
            if (isLastCell(cell))
                return !LeaveGrid(1);
        }
        return false;
    }
    if (cell.Y < m_fixedRows)
        cell.X = m_fixedCols;
    for (long long i = 0; i < guard; ++i) {
        --cell.X;
        if (cell.X < m_fixedCols) {
            cell.X = lastCol;
            --cell.Y;
            if (cell.Y < m_fixedRows) {
                if (LeaveGrid(2))
                    return false;
                cell.Y = m_fixedRows;
                return true;
            }
        }
        if (TabStop(cell.X))
            return true;
        if (isFirstCell(cell))
            return !LeaveGrid(2);
    }
    return false;
}

// m_leaving makes nested calls return true at once while one call is under way. When
// ValidateCell(-1, -1) is nonzero, the focus direction becomes kFocusNone and the grid keeps
// focus. Otherwise the cursor goes to the first cell and PostNextControl moves on in the given
// direction. Every path returns true.
bool TVynGridModel::LeaveGrid(int direction)
{
    if (m_leaving)
        return true;
    const ScopedOverride<bool> leaving(m_leaving, true);
    if (ValidateCell(-1, -1) != 0) {
        FocusDirection = kFocusNone;
        return true;
    }
    GotoFirstCell();
    PostNextControl(direction);
    FocusDirection = static_cast<std::uint8_t>(direction);
    return true;
}

void TVynGridModel::SetCol(int column)
{
    if (column == m_current.X)
        return;
    TGridCoord target{column, m_current.Y};
    // The column is taken as is when the grid isn't m_actief, is read-only, or the column is a tab
    // stop. Otherwise the next tab stop onward is used, which may be on a later row. Nothing moves
    // if the walk leaves the grid.
    const bool direct = !m_actief || TabStop(column) || m_gridReadOnly;
    const bool walked = !direct && FindTabStop(1, target);
    if (direct || walked)
        FocusCell(target.X, target.Y, true);
}

void TVynGridModel::SetRow(int row)
{
    if (row == m_current.Y)
        return;
    // Only the upper bound is clamped; a negative row reaches MoveCurrent and throws.
    row = std::min(row, m_rowCount - 1);
    FocusCell(m_current.X, row, true);
}

void TVynGridModel::FocusCell(int column, int row, bool moveAnchor)
{
    MoveCurrent(column, row, moveAnchor, true);
    AfterFocusCell();
}

void TVynGridModel::MoveCurrent(int column, int row, bool moveAnchor, bool show)
{
    if (column < 0 || column >= m_colCount || row < 0 || row >= m_rowCount)
        indexOutOfRange();
    // SelectCell can veto the move and leave everything unchanged.
    if (!SelectCell(column, row))
        return;
    const TGridCoord old = m_current;
    const TGridCoord oldAnchor = m_anchor;
    m_current = {column, row};
    // The anchor follows unless range select is on and moveAnchor is false, which lets Shift
    // extend a range. In row-select mode the current column snaps to the first non-fixed one and
    // the anchor to the last column.
    if (moveAnchor || !HasOption(goRangeSelect)) {
        m_anchor = m_current;
        if (HasOption(goRowSelect)) {
            m_anchor.X = m_colCount - 1;
            m_current.X = m_fixedCols;
        }
    }
    if (show)
        scrollIntoView(m_current);
    CurrentChanged(old, oldAnchor);
}

void TVynGridModel::MoveAnchor(TGridCoord cell)
{
    // Fixed or out-of-range cells are ignored without error.
    if (cell.X < m_fixedCols || cell.Y < m_fixedRows || cell.X >= m_colCount || cell.Y >= m_rowCount)
        return;
    m_anchor = cell;
    if (HasOption(goRowSelect))
        m_anchor.X = m_colCount - 1;
    ModelChanged();
}

void TVynGridModel::PlaceDataCell(int column, int dataRow)
{
    // The row is given in data rows and offset by the fixed rows. The column is set first and
    // raised to at least the first non-fixed column.
    SetCol(std::max(column, m_fixedCols));
    SetRow(dataRow + m_fixedRows);
}

void TVynGridModel::KeyDown(TGridKey key, TGridShift shift)
{
    if (!CanGridAcceptKey(key, shift))
        return;
    TGridCoord cell = m_current;
    bool downPressed = false;
    TGridCoord topLeft = m_topLeft;
    // Ctrl+Left/Right page by the columns from the top-left to the last fully visible one, at
    // least 1. With top-left column 2 and column 6 fully visible, both the cell and the view move
    // by 4.
    const int pageWidth = std::max(1, LastFullyVisible().X - m_topLeft.X);
    const int direction = shift.Shift ? 2 : 1;
    const bool rowSelect = HasOption(goRowSelect);
    // Tab and Enter walk the tab stops, backward with Shift; with Alt they do nothing.
    if (key == TGridKey::Tab || key == TGridKey::Enter) {
        if (shift.Alt)
            return;
        if (!FindTabStop(direction, cell))
            return;
    } else if (shift.Ctrl) {
        switch (key) {
        case TGridKey::End:
            cell = {m_colCount - 1, m_rowCount - 1};
            break;
        case TGridKey::Home:
            cell = {m_fixedCols, m_fixedRows};
            break;
        case TGridKey::Left:
            if (!rowSelect) {
                cell.X -= pageWidth;
                topLeft.X -= pageWidth;
            }
            break;
        case TGridKey::Right:
            if (!rowSelect) {
                cell.X += pageWidth;
                topLeft.X += pageWidth;
            }
            break;
        // Ctrl+Up/Down scroll the view one row without moving the cell.
        case TGridKey::Up:
            --topLeft.Y;
            break;
        case TGridKey::Down:
            ++topLeft.Y;
            break;
        default:
            break;
        }
    } else if (shift.Shift && (key == TGridKey::Up || key == TGridKey::Down)) {
        // Shift+Up/Down go to MultiCellEdit and do not move the cell.
        MultiCellEdit();
        return;
    } else {
        switch (key) {
        case TGridKey::End:
            if (rowSelect)
                cell.Y = m_rowCount - 1;
            else
                cell.X = m_colCount - 1;
            break;
        case TGridKey::Home:
            if (rowSelect)
                cell.Y = m_fixedRows;
            else
                cell.X = m_fixedCols;
            break;
        // In row-select mode Left and Right move rows. Otherwise they stop at the edge column
        // unless m_doorgaandeCursor lets them step past it, and the checks below then wrap to the
        // next row.
        case TGridKey::Left:
            if (rowSelect)
                --cell.Y;
            else if (m_doorgaandeCursor || cell.X != m_fixedCols)
                --cell.X;
            break;
        case TGridKey::Right:
            if (rowSelect)
                ++cell.Y;
            else if (m_doorgaandeCursor || cell.X != m_colCount - 1)
                ++cell.X;
            break;
        case TGridKey::Up:
            --cell.Y;
            break;
        case TGridKey::Down:
            ++cell.Y;
            downPressed = true;
            break;
        case TGridKey::Delete:
            // Delete only pushes the pending undo. The cell stays, so the method returns at the
            // equality check.
            PushPendingUndo();
            break;
        default:
            break;
        }
    }
    // Up from the first data row leaves the grid through LeaveGrid. Left past the first column
    // lands on the previous row's last tab stop.
    if (cell.X < m_fixedCols || cell.Y < m_fixedRows) {
        if (!FindTabStop(2, cell))
            return;
    }
    // Likewise, Down from the last row leaves the grid, and Right past the last column wraps
    // forward.
    if (cell.X >= m_colCount || cell.Y >= m_rowCount) {
        if (!FindTabStop(1, cell))
            return;
    }
    // A column that isn't a tab stop is skipped in the direction of travel.
    if (!TabStop(cell.X)) {
        const bool backward = key == TGridKey::Left || key == TGridKey::Up;
        if (!FindTabStop(backward ? 2 : 1, cell))
            return;
    }
    const TGridCoord maxTopLeft = MaxTopLeft();
    topLeft = {std::clamp(topLeft.X, m_fixedCols, std::max(m_fixedCols, maxTopLeft.X)),
               std::clamp(topLeft.Y, m_fixedRows, std::max(m_fixedRows, maxTopLeft.Y))};
    if (!(topLeft == m_topLeft))
        ScrollTo(topLeft);
    cell = {std::clamp(cell.X, m_fixedCols, m_colCount - 1), std::clamp(cell.Y, m_fixedRows, m_rowCount - 1)};
    if (cell == m_current)
        return;
    ValidateCell(cell.X, cell.Y);
    // The validation may have removed rows.
    if (downPressed && cell.Y > m_rowCount - 1)
        cell.Y = m_rowCount - 1;
    // Without Shift the anchor follows. With Shift it stays, extending a range when goRangeSelect
    // is set.
    FocusCell(cell.X, cell.Y, !shift.Shift);
}

namespace {

template <typename T>
void moveElement(std::vector<T>& v, int from, int to)
{
    // An empty vector means all defaults, so there is nothing to move.
    if (v.empty())
        return;
    const T value = v[static_cast<std::size_t>(from)];
    v.erase(v.begin() + from);
    v.insert(v.begin() + to, value);
}

// Maps an index through moving one element from from to to: moving 1 to 3 sends 1 to 3, 2 to 1 and
// 3 to 2, and leaves 0 and 4.
int followMove(int index, int from, int to)
{
    if (index == from)
        return to;
    if (from < to && index > from && index <= to)
        return index - 1;
    if (to < from && index >= to && index < from)
        return index + 1;
    return index;
}

} // namespace

void TVynGridModel::MoveColumn(int from, int to)
{
    if (from < 0 || from >= m_colCount || to < 0 || to >= m_colCount)
        indexOutOfRange();
    if (from == to)
        return;
    moveElement(m_colWidths, from, to);
    if (!m_tabStops.empty()) {
        const bool stop = m_tabStops[static_cast<std::size_t>(from)];
        m_tabStops.erase(m_tabStops.begin() + from);
        m_tabStops.insert(m_tabStops.begin() + to, stop);
    }
    m_current.X = followMove(m_current.X, from, to);
    m_anchor.X = followMove(m_anchor.X, from, to);
    ColumnMoved(from, to);
    ModelChanged();
}

void TVynGridModel::MoveRow(int from, int to)
{
    if (from < 0 || from >= m_rowCount || to < 0 || to >= m_rowCount)
        indexOutOfRange();
    if (from == to)
        return;
    moveElement(m_rowHeights, from, to);
    m_current.Y = followMove(m_current.Y, from, to);
    m_anchor.Y = followMove(m_anchor.Y, from, to);
    RowMoved(from, to);
    ModelChanged();
}

void TVynGridModel::DeleteColumn(int column)
{
    // The column is moved to the end before the count shrinks, so changeSize drops its stored
    // width and tab stop. DeleteRow works the same way in data rows.
    MoveColumn(column, m_colCount - 1);
    SetKolomCount(m_colCount - 1);
}

void TVynGridModel::DeleteRow(int row)
{
    MoveRow(row, m_rowCount - 1);
    SetRijCount(RijCount() - 1);
}

void TVynGridModel::ScrollTo(TGridCoord topLeft)
{
    const TGridCoord maxTopLeft = MaxTopLeft();
    topLeft = {std::clamp(topLeft.X, m_fixedCols, std::max(m_fixedCols, maxTopLeft.X)),
               std::clamp(topLeft.Y, m_fixedRows, std::max(m_fixedRows, maxTopLeft.Y))};
    if (topLeft == m_topLeft)
        return;
    m_topLeft = topLeft;
    TopLeftMoved();
}

void TVynGridModel::scrollIntoView(TGridCoord cell)
{
    TGridCoord topLeft = m_topLeft;
    // A fixed cell leaves that axis alone, and a cell before the view becomes its top-left.
    // Otherwise m_topLeft is stepped forward until LastFullyVisible, which reads it, reaches the
    // cell. m_topLeft is then restored, so TopLeftMoved fires once with the final position.
    if (cell.X >= m_fixedCols) {
        if (cell.X < topLeft.X) {
            topLeft.X = cell.X;
        } else {
            const int saved = m_topLeft.X;
            while (m_topLeft.X < cell.X && LastFullyVisible().X < cell.X)
                ++m_topLeft.X;
            topLeft.X = m_topLeft.X;
            m_topLeft.X = saved;
        }
    }
    if (cell.Y >= m_fixedRows) {
        if (cell.Y < topLeft.Y) {
            topLeft.Y = cell.Y;
        } else {
            const int saved = m_topLeft.Y;
            while (m_topLeft.Y < cell.Y && LastFullyVisible().Y < cell.Y)
                ++m_topLeft.Y;
            topLeft.Y = m_topLeft.Y;
            m_topLeft.Y = saved;
        }
    }
    if (!(topLeft == m_topLeft)) {
        m_topLeft = topLeft;
        TopLeftMoved();
    }
}

// --- Geometry ---

void TVynGridModel::SetClientSize(int width, int height)
{
    // Stores the size without ModelChanged; the geometry methods read it on each call.
    m_clientWidth = width;
    m_clientHeight = height;
}

int TVynGridModel::FixedExtentX() const
{
    int x = 0;
    for (int c = 0; c < m_fixedCols; ++c)
        x += ColWidth(c) + ColLineWidth();
    return x;
}

int TVynGridModel::FixedExtentY() const
{
    int y = 0;
    for (int r = 0; r < m_fixedRows; ++r)
        y += RowHeight(r) + RowLineWidth();
    return y;
}

TGridRectPx TVynGridModel::CellRect(int column, int row) const
{
    if (column < 0 || column >= m_colCount || row < 0 || row >= m_rowCount)
        return {};
    const auto start = [](int index, int fixed, int top, int fixedExtent, auto extent, int line) {
        if (index < fixed) {
            int p = 0;
            for (int i = 0; i < index; ++i)
                p += extent(i) + line;
            return p;
        }
        if (index < top)
            return -1;
        int p = fixedExtent;
        for (int i = top; i < index; ++i)
            p += extent(i) + line;
        return p;
    };
    const int x = start(
        column, m_fixedCols, m_topLeft.X, FixedExtentX(), [this](int i) { return ColWidth(i); }, ColLineWidth());
    const int y = start(
        row, m_fixedRows, m_topLeft.Y, FixedExtentY(), [this](int i) { return RowHeight(i); }, RowLineWidth());
    if (x < 0 || y < 0 || x >= m_clientWidth || y >= m_clientHeight)
        return {};
    return {x, y, ColWidth(column), RowHeight(row)};
}

TGridCoord TVynGridModel::MaxTopLeft() const
{
    // Finds the largest top-left that still fills the client area by stepping back from the last
    // column while one more column fits. With 100 pixels free, columns 40 wide and lines of 1: 81
    // fits and 122 doesn't, so the result is the next-to-last column.
    TGridCoord result{m_colCount - 1, m_rowCount - 1};
    int x = ColWidth(result.X);
    const int availX = m_clientWidth - FixedExtentX();
    while (result.X > m_fixedCols && x + ColLineWidth() + ColWidth(result.X - 1) <= availX) {
        --result.X;
        x += ColLineWidth() + ColWidth(result.X);
    }
    int y = RowHeight(result.Y);
    const int availY = m_clientHeight - FixedExtentY();
    while (result.Y > m_fixedRows && y + RowLineWidth() + RowHeight(result.Y - 1) <= availY) {
        --result.Y;
        y += RowLineWidth() + RowHeight(result.Y);
    }
    result.X = std::max(result.X, m_fixedCols);
    result.Y = std::max(result.Y, m_fixedRows);
    return result;
}

TGridCoord TVynGridModel::LastFullyVisible() const
{
    // A column counts only if its right edge is within the client width; its trailing line need
    // not fit. If even the top-left doesn't fit, the result is one before it.
    TGridCoord last{m_topLeft.X - 1, m_topLeft.Y - 1};
    int x = FixedExtentX();
    for (int c = m_topLeft.X; c < m_colCount && x + ColWidth(c) <= m_clientWidth; ++c) {
        last.X = c;
        x += ColWidth(c) + ColLineWidth();
    }
    int y = FixedExtentY();
    for (int r = m_topLeft.Y; r < m_rowCount && y + RowHeight(r) <= m_clientHeight; ++r) {
        last.Y = r;
        y += RowHeight(r) + RowLineWidth();
    }
    return last;
}

std::vector<int> TVynGridModel::VisibleColumns() const
{
    std::vector<int> result;
    int x = 0;
    // Lists the fixed columns, then jumps to the top-left and continues while a column starts
    // inside the client width, so a partly shown column is included.
    for (int c = 0; c < m_colCount && x < m_clientWidth; ++c) {
        if (c >= m_fixedCols && c < m_topLeft.X)
            c = m_topLeft.X;
        if (c >= m_colCount)
            break;
        result.push_back(c);
        x += ColWidth(c) + ColLineWidth();
    }
    return result;
}

std::vector<int> TVynGridModel::VisibleRows() const
{
    std::vector<int> result;
    int y = 0;
    for (int r = 0; r < m_rowCount && y < m_clientHeight; ++r) {
        if (r >= m_fixedRows && r < m_topLeft.Y)
            r = m_topLeft.Y;
        if (r >= m_rowCount)
            break;
        result.push_back(r);
        y += RowHeight(r) + RowLineWidth();
    }
    return result;
}

TGridCoord TVynGridModel::CellAt(int x, int y) const
{
    // Each cell's hit range includes its trailing grid line. A point past every cell on either
    // axis gives {-1, -1}.
    const auto find = [](int p, int count, int fixed, int top, auto extent, int line) {
        int pos = 0;
        for (int i = 0; i < count; ++i) {
            if (i == fixed)
                i = std::max(i, top);
            if (i >= count)
                break;
            const int end = pos + extent(i) + line;
            if (p >= pos && p < end)
                return i;
            pos = end;
        }
        return -1;
    };
    const int column = find(
        x, m_colCount, m_fixedCols, m_topLeft.X, [this](int i) { return ColWidth(i); }, ColLineWidth());
    const int row = find(
        y, m_rowCount, m_fixedRows, m_topLeft.Y, [this](int i) { return RowHeight(i); }, RowLineWidth());
    if (column < 0 || row < 0)
        return {-1, -1};
    return {column, row};
}

// --- One-time fit ---

void TVynGridModel::FitColumnsOnce(int dpi, int clientWidth, int scrollBarWidth)
{
    // At 96 dpi the fit is skipped but stays pending, so a later call at another dpi still runs it
    // once.
    if (!m_fitColumnsPending || dpi == 96)
        return;
    m_fitColumnsPending = false;
    const int show = m_kolomCountShow;
    const int lw = ColLineWidth();
    const bool vertical = m_rijCountShow < m_rowCount;
    const auto boundary = [&] {
        int total = FixedExtentX();
        for (int c = m_topLeft.X; c < std::min(show, m_colCount); ++c)
            total += ColWidth(c) + lw;
        return total;
    };
    int total = boundary();
    if (vertical)
        total += scrollBarWidth;
    // Every width is scaled by clientWidth over the fixed and shown columns' pixel width, plus
    // scrollBarWidth when fewer rows are shown than exist, then truncated. 500 over 400 gives
    // 1.25, so width 33 becomes 41.
    const Ext factor = total == 0 ? 1.0L : static_cast<Ext>(clientWidth) / total;
    for (int c = 0; c < m_colCount; ++c)
        SetColWidth(c, static_cast<int>(std::trunc(factor * ColWidth(c))));
    // Truncation leaves a remainder. If it exceeds 2 pixels and at least three columns are shown,
    // the two before the last take one pixel each, and the last shown column absorbs the rest: 7
    // gives +1, +1 and +5.
    int diff = clientWidth - boundary() - (vertical ? scrollBarWidth : 0);
    const int last = std::min(show, m_colCount) - 1;
    if (std::abs(diff) > 2 && show > 2 && last >= 2) {
        const int step = diff < 0 ? -1 : 1;
        SetColWidth(last - 1, ColWidth(last - 1) + step);
        SetColWidth(last - 2, ColWidth(last - 2) + step);
        diff -= 2 * step;
    }
    if (last >= 0)
        SetColWidth(last, ColWidth(last) + diff);
}

int TVynGridModel::FitRowsOnce(int dpi, int clientHeight, int scrollBarHeight)
{
    // Returns -1 when the fit doesn't run.
    if (!m_fitRowsPending || dpi == 96)
        return -1;
    m_fitRowsPending = false;
    const int lw = RowLineWidth();
    const auto boundary = [&] {
        int total = FixedExtentY();
        for (int r = m_topLeft.Y; r < m_rijCountShow; ++r)
            total += RowHeight(r) + lw;
        return total;
    };
    const int total = boundary();
    const Ext factor = total == 0 ? 1.0L : static_cast<Ext>(clientHeight) / total;
    for (int r = 0; r < m_rowCount; ++r)
        SetRowHeight(r, static_cast<int>(std::nearbyint(factor * RowHeight(r))));
    // The returned height is the scaled shown rows plus two grid lines, plus scrollBarHeight when
    // fewer columns are shown than exist.
    int extent = boundary() + lw;
    if (m_kolomCountShow < m_colCount)
        extent += scrollBarHeight;
    return extent + lw;
}
