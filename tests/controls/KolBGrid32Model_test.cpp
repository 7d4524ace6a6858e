// The base grid's plain rules: Dutch counts, extents, tab stops, the tab-stop walk and the key moves.
#include "controls/KolBGrid32Model.h"

#include "gui/ProgramState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the hooks and answers ValidateCell from a script.
class RecordingModel : public TVynGridModel
{
public:
    // Each ValidateCell call is recorded and answered with validateResult. A non-zero answer
    // counts as a rejection, as the Tab test with 8 shows.
    int validateResult = 0;
    std::vector<TGridCoord> validated;
    std::vector<int> nextControl;
    int multiCell = 0;
    int pendingUndo = 0;

protected:
    int ValidateCell(int column, int row) override
    {
        validated.push_back({column, row});
        return validateResult;
    }
    void PostNextControl(int direction) override { nextControl.push_back(direction); }
    void MultiCellEdit() override { ++multiCell; }
    void PushPendingUndo() override { ++pendingUndo; }
};

TEST(GridCounts, DutchSetters)
{
    // A new model has one column, one row and no fixed columns. The shown column count is capped
    // at KolomCount, so asking for 5 of 3 gives 3.
    RecordingModel g;
    EXPECT_EQ(g.ColCount(), 1);
    EXPECT_EQ(g.RowCount(), 1);
    EXPECT_EQ(g.FixedCols(), 0);
    g.SetKolomCount(3);
    EXPECT_EQ(g.KolomCountShow(), 3);
    g.SetKolomCountShow(5);
    EXPECT_EQ(g.KolomCountShow(), 3);
    EXPECT_EQ(g.KolomCount(), 3);

    g.SetFixedRows(1);
    g.SetRijCount(8);
    // RowCount includes the fixed rows: 8 data rows plus 1 fixed row give 9. Removing the fixed
    // row keeps the 8 data rows.
    EXPECT_EQ(g.RowCount(), 9);
    EXPECT_EQ(g.RijCount(), 8);
    EXPECT_EQ(g.RijCountShow(), 8);
    g.SetFixedRows(0);
    EXPECT_EQ(g.RijCount(), 8);
    EXPECT_EQ(g.RowCount(), 8);

    // A column count of 0 is raised to 1. The shown row count is capped at RijCount (40 becomes
    // 12), and negative fixed columns become 0.
    g.SetKolomCount(0);
    EXPECT_EQ(g.KolomCount(), 1);
    g.SetRijCounts(12, 4);
    EXPECT_EQ(g.RijCount(), 12);
    EXPECT_EQ(g.RijCountShow(), 4);
    g.SetRijCountShow(40);
    EXPECT_EQ(g.RijCountShow(), 12);
    g.SetFixedCols(-3);
    EXPECT_EQ(g.FixedCols(), 0);
}

TEST(GridExtents, ArraysCreatedOnFirstWrite)
{
    RecordingModel g;
    g.SetKolomCount(3);
    // Columns start 92 wide. Writing a column past the last one throws, with the text "Grid index
    // out of range".
    EXPECT_EQ(g.ColWidth(2), 92);
    g.SetColWidth(1, 40);
    EXPECT_EQ(g.ColWidth(1), 40);
    EXPECT_EQ(g.ColWidth(2), 92);
    EXPECT_THROW(g.SetColWidth(3, 10), EInvalidGridOperation);
    g.DeleteColumn(1); // its width goes with it; the count follows
    EXPECT_EQ(g.KolomCount(), 2);
    EXPECT_EQ(g.KolomCountShow(), 2);
    // After the delete, index 1 holds the former column 2, which still has the default width.
    EXPECT_EQ(g.ColWidth(1), 92);
    g.SetKolomCount(3);
    EXPECT_THROW(g.SetTabStop(-1, false), EInvalidGridOperation);
    g.SetKolomCount(4); // new column takes the default
    EXPECT_EQ(g.ColWidth(3), 92);
    g.SetRowHeight(0, 30);
    // A new default row height replaces the height set before it, so row 0 goes from 30 to 15.
    g.SetDefaultRowHeight(15);
    EXPECT_EQ(g.RowHeight(0), 15);
    try {
        g.SetRowHeight(5, 1);
        FAIL();
    } catch (const EInvalidGridOperation& e) {
        EXPECT_STREQ(e.what(), "Grid index out of range");
    }
}

TEST(GridGeometry, CellsScrollByWholeCells)
{
    RecordingModel g;
    g.SetKolomCount(5);
    g.SetFixedCols(1);
    for (int c = 0; c < 5; ++c)
        g.SetColWidth(c, 20);
    // The fixed column takes 0 to 19 and each column is followed by a 1-pixel line. Column 1
    // starts at 21 and column 2 at 42, and column 3 would end past 70, so the last fully visible
    // column is 2. Columns 3 and 4 fit together after the fixed one (21 + 21 + 20 = 62), so the
    // scroll can reach column 3 at most.
    g.SetClientSize(70, 17); // fixed column and two scrollable ones fully visible
    EXPECT_EQ(g.CellRect(1, 0).Left, 21);
    EXPECT_EQ(g.LastFullyVisible().X, 2);
    EXPECT_EQ(g.MaxTopLeft().X, 3);
    g.MoveCurrent(4, 0, true, true);
    EXPECT_EQ(g.TopLeft().X, 3);
    EXPECT_TRUE(g.CellRect(1, 0).IsEmpty());
    // Once scrolled, column 1 has an empty rect, and column 4 follows the fixed column and column
    // 3 at 21 + 21 = 42. An x of 5 lies in the fixed column.
    EXPECT_EQ(g.CellRect(4, 0).Left, 42);
    EXPECT_EQ(g.CellAt(45, 5), (TGridCoord{4, 0}));
    EXPECT_EQ(g.CellAt(5, 5), (TGridCoord{0, 0}));
}

TEST(GridFit, OnceOnScreensOtherThan96Dpi)
{
    RecordingModel g;
    g.SetKolomCount(3);
    g.SetRijCount(2);
    for (int c = 0; c < 3; ++c)
        g.SetColWidth(c, 40);
    // At 96 dpi nothing is scaled.
    g.FitColumnsOnce(96, 150, 17);
    EXPECT_EQ(g.ColWidth(0), 40);
    g.FitColumnsOnce(120, 150, 17); // 123 wide: scaled, the rest spread so that they end at 150
    EXPECT_EQ(g.ColWidth(0), 49);
    EXPECT_EQ(g.ColWidth(1), 49);
    EXPECT_EQ(g.ColWidth(2), 49);
    // The three 49-pixel columns, each with its 1-pixel line, end exactly at the 150-pixel width.
    EXPECT_EQ(g.CellRect(2, 0).Left + g.ColWidth(2) + 1, 150);
    g.FitColumnsOnce(120, 300, 17); // later resizes do not fit again
    EXPECT_EQ(g.ColWidth(0), 49);
    EXPECT_EQ(g.FitRowsOnce(120, 45, 17), 2 * (21 + 1) + 1 + 1); // rows of 17 scaled by 45 / 36, lines kept
    EXPECT_EQ(g.RowHeight(0), 21);
    // A second row fit does nothing and reports -1.
    EXPECT_EQ(g.FitRowsOnce(120, 90, 17), -1);
}

struct Start
{
    int columns = 3;
    int rows = 2;
    TGridCoord current{0, 0};
    int noTabStop = -1; // a column without a tab stop; -1 none
    bool doorgaand = false;
    int fixedCols = 0;
};

// Sets the counts before the fixed columns and the tab stop, and places the current cell last, so
// it lands in the final layout.
RecordingModel& setUp(RecordingModel& g, const Start& s)
{
    g.SetKolomCount(s.columns);
    g.SetRijCount(s.rows);
    g.SetFixedCols(s.fixedCols);
    if (s.noTabStop >= 0)
        g.SetTabStop(s.noTabStop, false);
    g.SetDoorgaandeCursor(s.doorgaand);
    g.MoveCurrent(s.current.X, s.current.Y, true, true);
    return g;
}

TEST(GridKeys, MovesTable)
{
    struct Case
    {
        const char* name;
        Start start;
        TGridKey key;
        TGridShift shift;
        TGridCoord expected;
        // The directions passed to PostNextControl: 1 for forward, 2 for backward. Each case that
        // leaves the grid expects the current cell back at 0,0.
        std::vector<int> left; // next-control requests
    };
    const Case cases[] = {
        {"Tab moves right", {}, TGridKey::Tab, {}, {1, 0}, {}},
        {"Enter moves like Tab", {}, TGridKey::Enter, {}, {1, 0}, {}},
        {"Tab wraps to the next row", {.current = {2, 0}}, TGridKey::Tab, {}, {0, 1}, {}},
        {"Tab skips a column without tab stop", {.noTabStop = 1}, TGridKey::Tab, {}, {2, 0}, {}},
        {"Tab in the last cell leaves forward", {.current = {2, 1}}, TGridKey::Tab, {}, {0, 0}, {1}},
        {"Shift+Enter in the first cell leaves backward", {}, TGridKey::Enter, {.Shift = true}, {0, 0}, {2}},
        {"Alt+Enter nothing", {}, TGridKey::Enter, {.Alt = true}, {0, 0}, {}},
        {"Right in the last column, DoorgaandeCursor off", {.current = {2, 0}}, TGridKey::Right, {}, {2, 0}, {}},
        {"Right in the last column, DoorgaandeCursor on",
         {.current = {2, 0}, .doorgaand = true},
         TGridKey::Right,
         {},
         {0, 1},
         {}},
        {"Right in the last cell, DoorgaandeCursor on, leaves",
         {.current = {2, 1}, .doorgaand = true},
         TGridKey::Right,
         {},
         {0, 0},
         {1}},
        {"Left in the first column, DoorgaandeCursor on, previous row",
         {.current = {0, 1}, .doorgaand = true},
         TGridKey::Left,
         {},
         {2, 0},
         {}},
        {"Up in the first row leaves backward", {.current = {1, 0}}, TGridKey::Up, {}, {0, 0}, {2}},
        {"Down in the last row leaves forward", {.current = {1, 1}}, TGridKey::Down, {}, {0, 0}, {1}},
        {"Down moves a row", {.current = {1, 0}}, TGridKey::Down, {}, {1, 1}, {}},
        {"PgDn nothing", {.current = {1, 0}}, TGridKey::PageDown, {}, {1, 0}, {}},
        {"PgUp nothing", {.current = {1, 1}}, TGridKey::PageUp, {}, {1, 1}, {}},
        {"F2 nothing", {.current = {1, 0}}, TGridKey::F2, {}, {1, 0}, {}},
        {"End", {}, TGridKey::End, {}, {2, 0}, {}},
        {"Ctrl+End", {}, TGridKey::End, {.Ctrl = true}, {2, 1}, {}},
        {"Home with a fixed column", {.current = {2, 1}, .fixedCols = 1}, TGridKey::Home, {}, {1, 1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingModel g;
        setUp(g, c.start);
        // FocusDirection is a global that leaving sets, so each case starts from none, and the
        // loop's end resets it for later tests.
        FocusDirection = kFocusNone;
        g.KeyDown(c.key, c.shift);
        EXPECT_EQ(g.Current(), c.expected) << g.Current().X << "," << g.Current().Y;
        EXPECT_EQ(g.nextControl, c.left);
        if (!c.left.empty()) {
            EXPECT_EQ(FocusDirection, c.left.back());
        }
    }
    FocusDirection = kFocusNone;
}

TEST(GridKeys, MoveValidatesNextCellLeaveValidatesNone)
{
    RecordingModel g;
    setUp(g, {});
    // A move validates the cell it moves to, 1,0 here.
    g.KeyDown(TGridKey::Tab, {});
    ASSERT_EQ(g.validated.size(), 1u);
    EXPECT_EQ(g.validated[0], (TGridCoord{1, 0}));

    RecordingModel rejecting;
    setUp(rejecting, {.current = {2, 1}});
    rejecting.validateResult = 8;
    FocusDirection = kFocusForward;
    rejecting.KeyDown(TGridKey::Tab, {});
    // Leaving the grid validates -1,-1, meaning no cell. A rejection keeps the current cell, posts
    // no next control and clears the forward direction set just before.
    EXPECT_EQ(rejecting.validated.back(), (TGridCoord{-1, -1}));
    EXPECT_TRUE(rejecting.nextControl.empty()); // rejected: the focus stays
    EXPECT_EQ(rejecting.Current(), (TGridCoord{2, 1}));
    EXPECT_EQ(FocusDirection, kFocusNone);
}

TEST(GridKeys, ShiftUpDownOpenTheMultiCellEditAndDeletePushesUndo)
{
    RecordingModel g;
    setUp(g, {.current = {0, 1}});
    // Shift+Up opens the multi-cell edit without moving the current cell; Delete pushes one
    // pending undo.
    g.KeyDown(TGridKey::Up, {.Shift = true});
    g.KeyDown(TGridKey::Delete, {});
    EXPECT_EQ(g.multiCell, 1);
    EXPECT_EQ(g.pendingUndo, 1);
    EXPECT_EQ(g.Current(), (TGridCoord{0, 1}));
}

TEST(GridPlacement, GotoRaisesColumnToFixedAndSetColWalksTabStops)
{
    RecordingModel g;
    setUp(g, {.columns = 3, .rows = 3, .current = {2, 0}, .fixedCols = 1});
    // With one fixed column, asking for column 0 places the cell in column 1, the first data
    // column.
    g.PlaceDataCell(0, 2);
    EXPECT_EQ(g.Current(), (TGridCoord{1, 2}));

    RecordingModel h;
    setUp(h, {.columns = 4, .rows = 1, .noTabStop = 1});
    // Column 1 has no tab stop, so SetCol moves on to column 2. A column outside the grid throws.
    h.SetCol(1);
    EXPECT_EQ(h.Current(), (TGridCoord{2, 0}));
    EXPECT_THROW(h.MoveCurrent(9, 0, true, true), EInvalidGridOperation);
}

} // namespace
