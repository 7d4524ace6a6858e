/*
 * Paints the grid widget in two parts. TGridBorder is an overlay that takes neither clicks nor
 * focus and draws the grid's outer top and left edges. PaintCells fills the viewport with the form
 * colour, then draws each visible cell's background, text (through DrawCell) and focus mark.
 * paintLines then draws the horizontal and vertical lines, and the row gaps are finally cut back
 * out in the form colour. Every position comes from the model's CellRect and visible rows and
 * columns, so the drawing follows the current scroll position.
 */
#include "controls/KolBGrid32.h"

#include "gui/wtAlgAllColours.h"
#include "platform/EventGuard.h"

#include <QPainter>

#include <algorithm>

// The grid's painting: its cells and lines, and the frame drawn over its edges.

namespace {

// Sizes of zero or less draw nothing, so callers can pass computed widths and heights without
// checking them first.
void fillRect(QPainter& painter, int x, int y, int w, int h, TColor colour)
{
    if (w > 0 && h > 0)
        painter.fillRect(QRect(x, y, w, h), ToQColor(colour));
}

} // namespace

// --- Frame ---

TGridBorder::TGridBorder(TVynCustomGrid& grid, QWidget* parent) : QWidget(parent), m_grid(grid)
{
    // Mouse events pass through the frame to the grid beneath it, NoFocus keeps the frame out of
    // the tab order, and the system does not clear its background before painting.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void TGridBorder::paintEvent(QPaintEvent*)
{
    RunGuarded("TGridBorder.Paint", [&] {
        QPainter painter(this);
        const int lw = m_grid.GridLineWidth();
        const TColor lineColour = m_grid.LineColor();
        // Fixed columns take the fixed colour, read-only data columns the read-only colour, and
        // all other columns the line colour. paintLines uses the same rule, so the edge matches
        // the inner lines.
        const auto columnLine = [&](int c) {
            if (c < m_grid.FixedCols())
                return m_grid.FixedColor();
            return m_grid.IsColumnReadOnly(c) ? m_grid.ReadOnlyColor() : lineColour;
        };
        // The top edge, per visible column (where the cells are, also after scrolling).
        for (int c = 0; c < m_grid.ColCount(); ++c) {
            // With fixed rows, row 0 never scrolls, so the edge is measured there; otherwise it is
            // measured on the top scrolled-in row. Columns that are scrolled out have width 0 and
            // are skipped.
            const TGridRectPx r = m_grid.CellRect(c, m_grid.FixedRows() > 0 ? 0 : m_grid.TopLeft().Y);
            if (r.Width <= 0)
                continue;
            const TColor colour = m_grid.FixedRows() > 0 ? m_grid.FixedColor() : columnLine(c);
            // The strip reaches 2 * lw past the cell so that neighbouring strips overlap instead
            // of leaving a gap; with lw 1 and a 92 px cell it is 94 px wide.
            fillRect(painter, r.Left, 0, r.Width + 2 * lw, lw, colour);
        }
        const int fixedY = m_grid.FixedExtentY();
        // Along the fixed rows the left edge takes the fixed colour; below them it takes column
        // 0's line colour down to the frame's bottom.
        if (m_grid.FixedRows() > 0)
            fillRect(painter, 0, 0, lw, fixedY + lw, m_grid.FixedColor());
        fillRect(painter, 0, fixedY + lw, lw, height() - fixedY - lw, columnLine(0));
        // With a row gap, the left edge is broken under each row in the parent window's colour
        // (clBtnFace without a parent), matching the gaps that PaintCells cuts out of the lines.
        if (m_grid.RowGap() > 0) {
            const TColor form = m_grid.parentWidget() != nullptr
                                    ? FromQColor(m_grid.parentWidget()->palette().color(QPalette::Window))
                                    : clBtnFace;
            const int column = m_grid.FixedCols() > 0 ? 0 : m_grid.TopLeft().X;
            // Only rows with a row after them get a gap. The gap starts below the row's bottom
            // line, shifted by the frame's own line: with lw 1, Top 20 and Height 17 it starts at
            // y 39.
            for (int r = m_grid.TopLeft().Y; r + 1 < m_grid.RowCount(); ++r) {
                const TGridRectPx cell = m_grid.CellRect(column, r);
                if (cell.IsEmpty())
                    continue;
                fillRect(painter, 0, lw + cell.Top + cell.Height + lw, lw, m_grid.RowGap(), form);
            }
        }
    });
}

// --- Painting ---

void TVynCustomGrid::PaintCells(QPainter& painter, const QRegion& dirty)
{
    const TColor lineColour = LineColor();
    const TColor formColour =
        parentWidget() != nullptr ? FromQColor(parentWidget()->palette().color(QPalette::Window)) : clBtnFace;
    // The whole viewport is filled with the form colour first, so the area beyond the last cell
    // and the row gaps show the form colour.
    fillRect(painter, 0, 0, viewport()->width(), viewport()->height(), formColour);
    const TColor windowText = clWindowText;
    // While the editor is shown over the focused cell, that cell is skipped so that nothing is
    // painted under the editor.
    const bool editing = HasOption(goEditing) && m_editorMode && EditorShown();
    const bool gridFocused = HasGridFocus();
    const std::vector<int> rows = VisibleRows();
    for (const int c : VisibleColumns()) {
        for (const int r : rows) {
            const TGridRectPx cell = CellRect(c, r);
            if (cell.IsEmpty())
                continue;
            TGridDrawState state;
            // A cell in any fixed column or fixed row is fixed; only data cells can be focused or
            // selected.
            state.Fixed = c < FixedCols() || r < FixedRows();
            state.Focused = !state.Fixed && gridFocused && TGridCoord{c, r} == Current();
            const TGridCoord a = Anchor();
            const TGridCoord cur = Current();
            // The selection is the rectangle spanned by the anchor and the current cell, in either
            // order: anchor (3,5) with current (1,2) selects columns 1..3 and rows 2..5.
            state.Selected = !state.Fixed && c >= std::min(a.X, cur.X) && c <= std::max(a.X, cur.X) &&
                             r >= std::min(a.Y, cur.Y) && r <= std::max(a.Y, cur.Y);
            if (state.Focused && editing)
                continue;
            const QRect rect(cell.Left, cell.Top, cell.Width, cell.Height);
            // An empty dirty region means everything is painted; otherwise cells outside the
            // region skip DrawCell.
            if (!dirty.isEmpty() && !dirty.intersects(rect))
                continue;
            const TColor background = state.Fixed ? m_fixedColor : ColumnColor(c);
            fillRect(painter, cell.Left, cell.Top, cell.Width, cell.Height, background);
            TColor textColour = windowText;
            // Inactive grids draw grey text; dark text on a dark background is switched to white.
            if (!Actief())
                textColour = clGrayText;
            else if (IsDarkColour(background) && IsDarkColour(windowText))
                textColour = 0xFFFFFF;
            painter.setPen(ToQColor(textColour));
            painter.setFont(state.Fixed ? FixedFont() : font());
            // DrawCell is clipped to its own cell, and the restore keeps that clip from reaching
            // the next cell.
            painter.save();
            painter.setClipRect(rect);
            DrawCell(c, r, rect, state, painter);
            painter.restore();
            // The dotted focus rectangle is drawn only when no editor is always shown and rows are
            // not selected as a whole. It is shrunk by one pixel so that its right and bottom
            // sides stay inside the cell.
            if (state.Focused && !(HasOption(goEditing) && HasOption(goAlwaysShowEditor)) && !HasOption(goRowSelect)) {
                painter.setPen(QPen(ToQColor(windowText), 1, Qt::DotLine));
                painter.drawRect(rect.adjusted(0, 0, -1, -1));
            }
        }
    }
    // Lines are drawn after the cells so that they lie over the cell edges.
    paintLines(painter, lineColour);
    // Cut the row gaps out of the lines: blank form between the bottom line of a row and the top line of the next.
    if (RowGap() > 0 && rows.size() > 1) {
        const int column = FixedCols() > 0 ? 0 : TopLeft().X;
        for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
            const TGridRectPx cell = CellRect(column, rows[i]);
            fillRect(painter, 0, cell.Top + cell.Height + GridLineWidth(), viewport()->width(), RowGap(), formColour);
        }
    }
}

void TVynCustomGrid::paintLines(QPainter& painter, TColor lineColour)
{
    // These widths follow the line options, so a width is 0 when its lines are switched off and
    // the matching fills then draw nothing.
    const int vw = ColLineWidth();
    const int hw = RowLineWidth();
    const int fixedY = FixedExtentY();
    const auto columnLine = [&](int c) {
        if (c < FixedCols())
            return m_fixedColor;
        return IsColumnReadOnly(c) ? m_readOnlyColor : lineColour;
    };
    // The bottom of the last visible row.
    const std::vector<int> rows = VisibleRows();
    const int visibleColumn = FixedCols() > 0 ? 0 : TopLeft().X;
    // Vertical lines run down to the bottom of the last visible row rather than to the viewport's
    // bottom; with no rows the bottom stays 0.
    int bottom = 0;
    if (!rows.empty()) {
        const TGridRectPx cell = CellRect(visibleColumn, rows.back());
        bottom = cell.Top + cell.Height;
    }
    for (const int c : VisibleColumns()) {
        // The column's x is taken from fixed row 0, or from the top scrolled row when there are no
        // fixed rows.
        const TGridRectPx col = CellRect(c, FixedRows() > 0 ? 0 : TopLeft().Y);
        if (col.IsEmpty())
            continue;
        const int xL = col.Left;
        const int xR = col.Left + col.Width;
        const TColor colour = columnLine(c);
        for (const int r : rows) {
            const TGridRectPx cell = CellRect(c, r);
            if (cell.IsEmpty())
                continue;
            const int yB = cell.Top + cell.Height;
            const bool fixedRow = r < FixedRows();
            // Lines between fixed rows take the fixed colour; the last fixed row's bottom line,
            // which separates header from data, takes the column's colour. With FixedRows 2, row
            // 0's line is fixed and row 1's is the column colour.
            const TColor rowColour = fixedRow && r < FixedRows() - 1 ? m_fixedColor : colour;
            // The line is vw longer than the cell so that it covers the crossing with the vertical
            // line.
            fillRect(painter, xL, yB, col.Width + vw, hw, rowColour);
        }
        // Beside the fixed rows the right line always takes the fixed colour.
        if (FixedRows() > 0)
            fillRect(painter, xR, 0, vw, fixedY, m_fixedColor);
        // Below the header the right line takes the plain line colour when the next column is an
        // editable data column, so that an editable column's left side is not drawn in a read-only
        // colour. The line starts hw above fixedY so that it overlaps the header's last line.
        const bool nextEditable = c + 1 < ColCount() && c + 1 >= FixedCols() && !IsColumnReadOnly(c + 1);
        const int top = std::max(0, fixedY - hw);
        fillRect(painter, xR, top, vw, bottom + hw - top, nextEditable ? lineColour : colour);
    }
}
