// The base grid's mouse actions where a grid switches them on: sizing and moving columns and rows, range
// selection by dragging, row selection; and the typed grid's cell store, item numbers and read-only rules.
#include "GridTestSupport.h"

#include "base/StrTypes.h"
#include "base/wtAlgAll.h"
#include "tests/framework/FrameworkTestSupport.h"

using namespace gridtest;

namespace {

class MouseTest : public GridFixture
{
protected:
    // A 4 by 4 base grid with one fixed column and row, all columns 40 wide. The options are added
    // to the grid's own, and it is placed by setGeometry rather than by the layout.
    TVynDrawGrid* plainGrid(TGridOptions extra)
    {
        auto* grid = new TVynDrawGrid(&host);
        grid->setObjectName(QStringLiteral("Basis"));
        grid->SetKolomCount(4);
        grid->SetRijCount(4);
        grid->SetFixedCols(1);
        grid->SetFixedRows(1);
        for (int c = 0; c < 4; ++c)
            grid->SetColWidth(c, 40);
        grid->SetOptions(grid->Options() | extra);
        grid->setGeometry(300, 10, 200, 120);
        return grid;
    }
    // The middle of the cell's rect, in the viewport coordinates where the mouse events are sent.
    static QPoint centre(TVynCustomGrid* grid, int column, int row)
    {
        const TGridRectPx r = grid->CellRect(column, row);
        return {r.Left + r.Width / 2, r.Top + r.Height / 2};
    }
    // One press, a single move and a release, then a settle, so the grid's follow-up events run
    // before the check.
    static void drag(TVynCustomGrid* grid, QPoint from, QPoint to)
    {
        QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(grid->viewport(), to);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, to);
        settle();
    }
};

TEST_F(MouseTest, ActionsTable)
{
    struct Case
    {
        const char* name;
        TGridOptions options;
        std::function<void(TVynCustomGrid*)> act;
        std::function<void(TVynCustomGrid*)> check;
    };
    const Case cases[] = {
        {"column sized on the header's edge", goColSizing,
         [](TVynCustomGrid* g) {
             const TGridRectPx r = g->CellRect(1, 0);
             // Presses on the right edge of heading column 1 and releases 60 pixels from its left
             // side, so the new width is 60.
             drag(g, {r.Left + r.Width, r.Top + 5}, {r.Left + 60, r.Top + 5});
         },
         [](TVynCustomGrid* g) { EXPECT_EQ(g->ColWidth(1), 60); }},
        {"no sizing without the option", 0,
         [](TVynCustomGrid* g) {
             const TGridRectPx r = g->CellRect(1, 0);
             drag(g, {r.Left + r.Width, r.Top + 5}, {r.Left + 60, r.Top + 5});
         },
         [](TVynCustomGrid* g) { EXPECT_EQ(g->ColWidth(1), 40); }},
        {"row sized on the fixed column's edge", goRowSizing,
         [](TVynCustomGrid* g) {
             const TGridRectPx r = g->CellRect(0, 2);
             drag(g, {r.Left + 5, r.Top + r.Height}, {r.Left + 5, r.Top + 30});
         },
         [](TVynCustomGrid* g) { EXPECT_EQ(g->RowHeight(2), 30); }},
        {"column moved by its header", goColMoving,
         [](TVynCustomGrid* g) {
             // The width 41 marks column 1, so after it moves to position 3 the 41 is found there
             // and the former neighbour's 40 at index 1.
             g->SetColWidth(1, 41);
             drag(g, centre(g, 1, 0), centre(g, 3, 0));
         },
         [](TVynCustomGrid* g) {
             EXPECT_EQ(g->ColWidth(3), 41);
             EXPECT_EQ(g->ColWidth(1), 40);
         }},
        {"row moved by its fixed cell", goRowMoving,
         [](TVynCustomGrid* g) {
             g->SetRowHeight(1, 18);
             drag(g, centre(g, 0, 1), centre(g, 0, 2));
         },
         [](TVynCustomGrid* g) { EXPECT_EQ(g->RowHeight(2), 18); }},
        {"range selected by dragging", 0, [](TVynCustomGrid* g) { drag(g, centre(g, 2, 1), centre(g, 3, 3)); },
         [](TVynCustomGrid* g) {
             EXPECT_EQ(g->Current(), (TGridCoord{2, 1}));
             EXPECT_EQ(g->Anchor(), (TGridCoord{3, 3})); // the anchor follows the pointer
         }},
        {"row select keeps the first column current", goRowSelect,
         [](TVynCustomGrid* g) { drag(g, centre(g, 2, 2), centre(g, 2, 2)); },
         [](TVynCustomGrid* g) {
             // In row select a click makes the first data column current, with the anchor in the
             // last column.
             EXPECT_EQ(g->Current(), (TGridCoord{1, 2}));
             EXPECT_EQ(g->Anchor().X, 3);
         }},
    };
    showHost();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVynDrawGrid* grid = plainGrid(c.options);
        grid->show();
        settle();
        c.act(grid);
        c.check(grid);
        // Each case gets a new grid, deleted before the next one, so no case inherits sizes or
        // selection.
        delete grid;
    }
}

TEST_F(MouseTest, SelectionRunningOutsideTheCellsScrollsByTheTimer)
{
    showHost();
    TVynDrawGrid* grid = plainGrid(0);
    grid->SetKolomCount(8);
    for (int c = 0; c < 8; ++c)
        grid->SetColWidth(c, 40);
    grid->show();
    settle();
    QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, centre(grid, 1, 1));
    // Holds the button 10 pixels past the viewport's right edge. During the 200 ms wait the timer
    // must scroll the grid past column 1; the release then ends the drag.
    QTest::mouseMove(grid->viewport(), QPoint(grid->viewport()->width() + 10, centre(grid, 1, 1).y()));
    QTest::qWait(200);
    EXPECT_GT(grid->TopLeft().X, 1);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

// --- The typed grid's store, numbers and read-only rules ---

class KolomGridTest : public GridFixture
{};

TEST_F(KolomGridTest, TypedValuesInAndOut)
{
    TKolomGrid* grid = addGrid("Waarden", [](TKolomGrid& g) {
        g.SetKolomCount(3);
        g.Column(0).SetValidatie(valPosInt);
        g.Column(1).SetValidatie(valJaarInt);
        g.Column(2).SetValidatie(valDatumEE);
    });
    try {
        // A floating value cannot go into a positive-integer column. It throws EGridFout with that
        // message and leaves the cell empty.
        grid->SetCellValue(0, 0, TWaardeRec::OfExt(valExt, 1.5L));
        FAIL();
    } catch (const EGridFout& e) {
        EXPECT_STREQ(e.what(), "Type fout bij het brengen van waarden naar scherm.");
    }
    EXPECT_EQ(grid->Cells(0, 0), "");
    grid->SetCellValue(1, 0, TWaardeRec::OfInt(valInt, 2015));
    TWaardeRec value;
    grid->GetCellValue(1, 0, value);
    EXPECT_EQ(value.IntWaarde, 2015);
    grid->SetCellInt(0, 0, 1234);
    // A number cell shows the value with a dot between thousands and cannot be read back as a
    // string. A date column returns its raw digits.
    EXPECT_EQ(Trim(grid->Cells(0, 0)), "1.234");
    EXPECT_THROW((void)grid->GetCellString(0, 0), EGridFout);
    grid->SetCells(2, 0, "01052022");
    EXPECT_EQ(grid->GetCellString(2, 0), "01052022");
}

// A recalculation writes every bound value back into the focused grid: that enters no cell (no entered notice, no
// messages for the other cells); only the cell being edited, when written, shows its text for editing again.
TEST_F(KolomGridTest, ValuesWrittenBackIntoTheFocusedGridEnterNoCell)
{
    TKolomGrid* grid = addGrid("Terug", [](TKolomGrid& g) {
        g.SetKolomCount(1);
        g.SetRijCount(3);
        g.Column(0).SetValidatie(valPosInt);
    });
    showHost();
    grid->setFocus();
    settle();
    // Row 1 becomes the edited cell. Rows 0 and 2 are written five times; the last values are 1238
    // and 5682.
    grid->GotoCell(0, 1);
    settle();
    ASSERT_TRUE(grid->HasGridFocus());
    dataForm.entered.clear();
    for (int i = 0; i < 5; ++i) {
        grid->SetCellInt(0, 0, 1234 + i);
        grid->SetCellInt(0, 2, 5678 + i);
    }
    settle();
    EXPECT_TRUE(dataForm.entered.empty());
    // Cells takes the row plus FixedRows here. Written cells show the grouped text 1.238, while
    // the edited row shows its raw 4321 for editing.
    EXPECT_EQ(Trim(grid->Cells(0, 0 + grid->FixedRows())), "1.238");
    grid->SetCellInt(0, 1, 4321);
    settle();
    EXPECT_TRUE(dataForm.entered.empty());
    EXPECT_EQ(Trim(grid->Cells(0, 1 + grid->FixedRows())), "4321");
}

TEST_F(KolomGridTest, ItemNumbersAndTheCellRef)
{
    TKolomGrid* grid = addGrid("Nummers", [](TKolomGrid& g) {
        g.SetKolomCount(3);
        g.SetRijCount(2);
    });
    grid->SetItemOffset(40);
    // With three columns, offset 40 and the default style, cell 2,1 gets 1 × 3 + 2 + 40 = 45.
    EXPECT_EQ(grid->CellItemNr(2, 1), 45);
    grid->SetNummerStyle(nsVert); // the column's base (0) + row + offset: the columns of a row share a number
    EXPECT_EQ(grid->CellItemNr(2, 1), 41);
    EXPECT_EQ(grid->CellItemNr(0, 1), 41);
    grid->SetNummerStyle(nsHorz);
    grid->SetItemOffset(2147483647);
    // An offset at the integer maximum makes the item number overflow, which throws
    // IntOverflowError.
    EXPECT_THROW((void)grid->CellItemNr(2, 1), IntOverflowError);
    grid->SetItemOffset(40);
    grid->SetEditedCell({2, 1});
    const TGridCellRef ref = grid->MakeCellRef();
    EXPECT_EQ(ref.WParam, grid->ComponentIndex());
    EXPECT_EQ(ref.Column(), 2);
    EXPECT_EQ(ref.Row(), 1);
    EXPECT_EQ(ref.ItemNr(), 45);
    grid->SetEditedCell({-1, -1});
    // Without an edited cell the reference carries kNoValidCell, which this grid's ComponentIndex
    // does not equal.
    EXPECT_EQ(grid->MakeCellRef().WParam, TGridCellRef::kNoValidCell);
    EXPECT_NE(grid->ComponentIndex(), TGridCellRef::kNoValidCell);
}

TEST_F(KolomGridTest, ReadOnlyRules)
{
    TKolomGrid* grid = addGrid("Lezen", [](TKolomGrid& g) { g.SetKolomCount(2); });
    TKolomGrid* ignoring = addGrid("Negeer", [](TKolomGrid& g) { g.SetKolomCount(2); });
    // NegeerAlleenLezen makes the grid ignore the form-wide read-only flag, so it stays enterable.
    ignoring->SetNegeerAlleenLezen(true);
    ignoring->SetFormReadOnly(true);
    EXPECT_FALSE(ignoring->FormReadOnly());
    EXPECT_TRUE(ignoring->CanEnter());

    // A form-wide read-only grid loses its tab stops and cannot be entered. Clearing the flag
    // restores both.
    grid->SetFormReadOnly(true);
    EXPECT_TRUE(grid->GridReadOnly());
    EXPECT_FALSE(grid->TabStop(0));
    EXPECT_FALSE(grid->CanEnter());
    grid->SetFormReadOnly(false);
    EXPECT_TRUE(grid->CanEnter());

    // The grid counts as read-only only while every column is. One writable column clears that and
    // keeps its tab stop.
    grid->SetColumnReadOnly(0, true);
    grid->SetColumnReadOnly(1, true);
    EXPECT_TRUE(grid->GridReadOnly());
    grid->SetColumnReadOnly(1, false);
    EXPECT_FALSE(grid->GridReadOnly());
    EXPECT_TRUE(grid->TabStop(1));
}

TEST_F(KolomGridTest, WritingTheCurrentCellWhileTypingKeepsTheEditorText)
{
    TKolomGrid* grid = addGrid("Typen", [](TKolomGrid& g) { g.Column(0).SetValidatie(valTekst); });
    showHost();
    focus(grid);
    type(grid, "abc");
    // Typing writes straight into the cell, and writing the cell from outside updates the open
    // editor.
    EXPECT_EQ(grid->Cells(0, 0), "abc"); // the editor's text is the cell's
    grid->SetCells(0, 0, "xyz"); // written from outside: the editor follows
    EXPECT_EQ(editorOf(grid)->text(), QStringLiteral("xyz"));
}

TEST_F(KolomGridTest, CalculatorResultReplacesANumberAndIsAppendedToText)
{
    std::int32_t number = 0;
    TKolomGrid* grid = addGrid("Reken", [](TKolomGrid& g) {
        g.SetKolomCount(2);
        g.Column(0).SetValidatie(valPosInt);
        g.Column(1).SetValidatie(valTekst);
    });
    KoppelGridCelInt(0, 0, grid, number);
    showHost();
    focus(grid);
    // ScopedMainWindow installs the fake window for this scope. UM_CALCRESULT reads the calculator
    // result from it.
    fwtest::FakeMainWindow main; // the calculator leaves its result there
    ScopedMainWindow installed(&main);
    TheMainWindow->SetCalculatorResult("1.250");
    SendVynMessage(grid, UM_CALCRESULT, 0, 0);
    // In a number column the result replaces the value: "1.250" commits 1250 to the bound integer,
    // and the cell shows it raw.
    EXPECT_EQ(number, 1250);
    EXPECT_EQ(grid->Cells(0, 0), "1250"); // committed and shown raw again
    key(grid, Qt::Key_Tab);
    type(grid, "som ");
    TheMainWindow->SetCalculatorResult("12");
    SendVynMessage(grid, UM_CALCRESULT, 0, 0);
    // In a text column the result is appended to the text already typed.
    EXPECT_EQ(grid->Cells(1, 0), "som 12");
}

TEST_F(KolomGridTest, EditOfANonEmptyCellLeavesOneUndoEntry)
{
    TKolomGrid* grid = addGrid("Undo", [](TKolomGrid& g) {
        g.SetKolomCount(2);
        g.Column(0).SetValidatie(valTekst);
        g.Column(1).SetValidatie(valTekst);
    });
    grid->SetCells(0, 0, "oud");
    showHost();
    focus(grid);
    type(grid, "xy");
    // The first keystroke into a non-empty cell records the old text with CRLF; the second
    // keystroke adds no entry.
    ASSERT_EQ(host.Bindings().UndoList().Count(), 1);
    EXPECT_EQ(host.Bindings().UndoList().Last()->Texts, "oud\r\n");
    key(grid, Qt::Key_Tab);
    type(grid, "n"); // an empty cell leaves no entry
    EXPECT_EQ(host.Bindings().UndoList().Count(), 1);
}

} // namespace
