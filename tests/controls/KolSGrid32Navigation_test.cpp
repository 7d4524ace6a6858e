// Navigation, focus and the cell editor of the typed grid, driven by real keys and mouse clicks offscreen.
#include "GridTestSupport.h"

#include "base/StrTypes.h"

using namespace gridtest;

namespace {

// Fixture whose only addition is a helper that builds grids in which every column takes positive
// integers only, so the digits these tests type always pass the check.
class NavigationTest : public GridFixture
{
protected:
    // By default this builds a grid of two columns and one row. The lambda captures the counts by
    // copy, so it does not depend on this call's stack frame.
    TKolomGrid* numbers(const char* name, int columns = 2, int rows = 1)
    {
        return addGrid(name, [=](TKolomGrid& g) {
            g.SetKolomCount(columns);
            g.SetRijCount(rows);
            for (int c = 0; c < columns; ++c)
                g.Column(c).SetValidatie(valPosInt);
        });
    }
};

// Traced: the first Tab moves from (0,0) to (1,0) with nothing typed, so a stays 0. Typing 8 and
// pressing Tab in the last cell binds b = 8. The current cell then wraps to (0,0), and the focus
// goes forward to the edit added after the grid.
TEST_F(NavigationTest, TabInTheLastCellValidatesReturnsToTheFirstAndPassesTheFocusOn)
{
    std::int32_t a = 0;
    std::int32_t b = 0;
    TKolomGrid* grid = numbers("Raster");
    KoppelGridCelInt(0, 0, grid, a);
    KoppelGridCelInt(1, 0, grid, b);
    QLineEdit* after = addEdit("Daarna");
    showHost();
    focus(grid);
    key(grid, Qt::Key_Tab);
    type(grid, "8");
    key(grid, Qt::Key_Tab);
    EXPECT_EQ(b, 8);
    EXPECT_EQ(grid->Current(), (TGridCoord{0, 0}));
    EXPECT_EQ(focused(), after);
    EXPECT_EQ(FocusDirection, kFocusForward);
}

// With one column, the first cell is also the last, so a single Tab is a Tab in the last cell, and
// the OnExitField veto refuses it.
TEST_F(NavigationTest, RejectedLastCellKeepsTheFocus)
{
    TKolomGrid* grid = numbers("Raster", 1);
    addEdit("Daarna");
    grid->OnExitField = [](TKolomGrid&, const std::string&, bool& canExit) { canExit = false; };
    showHost();
    focus(grid);
    // The direction is cleared first, so the check below shows that the refused Tab set no
    // direction of its own.
    FocusDirection = kFocusNone;
    key(grid, Qt::Key_Tab);
    EXPECT_TRUE(gridHasFocus(grid));
    EXPECT_EQ(FocusDirection, kFocusNone);
    // The veto is reported to the user, so at least one message box is recorded.
    EXPECT_GE(boxes.Count(), 1);
}

// Shift+Enter from the starting cell of the second grid leaves it backward. The first grid has
// three rows, so the last row it starts on has index 2.
TEST_F(NavigationTest, ShiftEnterLeavesBackwardAndThePreviousGridStartsAtItsLastRow)
{
    TKolomGrid* first = numbers("Eerste", 1, 3);
    TKolomGrid* second = numbers("Tweede", 1, 2);
    showHost();
    focus(second);
    key(second, Qt::Key_Return, Qt::ShiftModifier);
    settle();
    EXPECT_TRUE(gridHasFocus(first));
    EXPECT_EQ(first->Current(), (TGridCoord{0, 2}));
    EXPECT_EQ(FocusDirection, kFocusNone); // the grid that was entered placed itself
}

// Traced on a 2x2 grid: Right goes (0,0) to (1,0), and a second Right stays there. With
// DoorgaandeCursor on, Right wraps to (0,1). Up gives (0,0), Down gives (0,1), and a Down from the
// last row leaves the grid.
TEST_F(NavigationTest, ArrowsAtTheEnds)
{
    TKolomGrid* grid = numbers("Pijlen", 2, 2);
    QLineEdit* after = addEdit("Daarna");
    showHost();
    focus(grid);
    key(grid, Qt::Key_Right);
    key(grid, Qt::Key_Right); // last column, DoorgaandeCursor off: nothing
    EXPECT_EQ(grid->Current(), (TGridCoord{1, 0}));
    grid->SetDoorgaandeCursor(true);
    key(grid, Qt::Key_Right);
    EXPECT_EQ(grid->Current(), (TGridCoord{0, 1}));
    // None of these keys moves the current cell, as the check after the loop shows.
    for (Qt::Key k : {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_F2})
        key(grid, k);
    EXPECT_EQ(grid->Current(), (TGridCoord{0, 1}));
    key(grid, Qt::Key_Up);
    EXPECT_EQ(grid->Current(), (TGridCoord{0, 0}));
    key(grid, Qt::Key_Down);
    key(grid, Qt::Key_Down); // leaves forward
    EXPECT_EQ(focused(), after);
}

// Column 1 is read-only, so it cannot be entered by tab. Clicking it gives exactly one beep and
// leaves the cell at (0,0).
TEST_F(NavigationTest, ClickOnAColumnWithoutTabStopBeeps)
{
    TKolomGrid* grid = addGrid("Klik", [](TKolomGrid& g) {
        g.SetKolomCount(2);
        g.Column(1).SetReadonly(true);
    });
    showHost();
    focus(grid);
    // The click lands 3 pixels inside the cell's top-left corner, so it hits cell (1,0) and not
    // the grid line.
    const TGridRectPx r = grid->CellRect(1, 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(r.Left + 3, r.Top + 3));
    EXPECT_EQ(beeps.Count(), 1);
    EXPECT_EQ(grid->Current(), (TGridCoord{0, 0}));
}

// Typing 12 and then clicking cell (1,0) must validate and bind the cell being left (a = 12). It
// must also move the current cell without the focus ever leaving the grid, so no new control entry
// is recorded.
TEST_F(NavigationTest, ClickOnAnotherCellMakesItCurrentAndValidatesTheCellLeft)
{
    std::int32_t a = 0;
    TKolomGrid* grid = numbers("Klik");
    KoppelGridCelInt(0, 0, grid, a);
    QLineEdit* after = addEdit("Daarna");
    int afterFocused = 0;
    QObject watch; // ends the connection with the test
    QObject::connect(qApp, &QApplication::focusChanged, &watch, [&](QWidget*, QWidget* to) {
        if (to == after)
            ++afterFocused;
    });
    showHost();
    focus(grid);
    // This is the number of recorded entries before typing. Comparing against it later shows that
    // the click recorded no new entry.
    const std::size_t entries = dataForm.entered.size();
    type(grid, "12");
    const TGridRectPx r = grid->CellRect(1, 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(r.Left + 3, r.Top + 3));
    settle();
    EXPECT_EQ(grid->Current(), (TGridCoord{1, 0}));
    EXPECT_EQ(a, 12);
    EXPECT_EQ(afterFocused, 0); // the focus stayed in the grid throughout
    EXPECT_EQ(dataForm.entered.size(), entries);
}

// A right button click moves the current cell as a left click does, here to column 1, row 1.
TEST_F(NavigationTest, RightClickMakesTheCellCurrent)
{
    TKolomGrid* grid = numbers("Rechts", 2, 2);
    showHost();
    focus(grid);
    const TGridRectPx r = grid->CellRect(1, 1);
    QTest::mouseClick(grid->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(r.Left + 3, r.Top + 3));
    settle();
    EXPECT_EQ(grid->Current(), (TGridCoord{1, 1}));
}

// Losing the focus to no widget and getting it back leaves the typed 12 in the editor. It does not
// validate or bind it (a stays 0), and it records no entry.
TEST_F(NavigationTest, FocusToAndFromNoWidgetIsNoExitNorEntry)
{
    std::int32_t a = 0;
    TKolomGrid* grid = numbers("Doos", 1);
    KoppelGridCelInt(0, 0, grid, a);
    showHost();
    focus(grid);
    const std::size_t entries = dataForm.entered.size();
    type(grid, "12");
    QWidget* editor = editorOf(grid);
    editor->clearFocus(); // a message box takes the window's focus away ...
    settle();
    editor->setFocus(); // ... and gives it back
    settle();
    EXPECT_EQ(a, 0); // not validated
    EXPECT_EQ(dataForm.entered.size(), entries);
    EXPECT_EQ(editorOf(grid)->text(), QStringLiteral("12"));
}

// On a 3x3 grid with one fixed column, the message carries column + 256 * row. Traced: 0 + 256 * 2
// gives column 0 and row 2, and column 0 is raised to 1, giving (1,2).
TEST_F(NavigationTest, GotoCellRaisesColumnToTheFirstDataColumn)
{
    TKolomGrid* grid = addGrid("Vast", [](TKolomGrid& g) {
        g.SetKolomCount(3);
        g.SetRijCount(3);
        g.SetFixedCols(1);
    });
    SendVynMessage(grid, UM_GOTOCELL, grid->ComponentIndex(), 0 + 256 * 2);
    EXPECT_EQ(grid->Current(), (TGridCoord{1, 2}));
    // Traced: 258 and 257 become 2 and 1, giving (2,1), which is already a data column.
    grid->GotoCell(256 + 2, 256 + 1); // taken modulo 256
    EXPECT_EQ(grid->Current(), (TGridCoord{2, 1}));
    // Column 0 is raised to 1 again, so the grid sits at (1,2) before the message with the wrong
    // index arrives.
    grid->GotoCell(0, 2);
    SendVynMessage(grid, UM_GOTOCELL, grid->ComponentIndex() + 1, 2);
    EXPECT_EQ(grid->Current(), (TGridCoord{1, 2})); // not this grid's index: ignored
    std::int32_t column = -1;
    std::int32_t row = -1;
    // GetCurrentCell reports the same cell, (1,2), through its two reference arguments.
    grid->GetCurrentCell(column, row);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 2);
}

// Tab from the edit before an inactive grid skips the grid and lands on the edit after it.
// CanEnter reports false for the inactive grid.
TEST_F(NavigationTest, InactiveGridPassesTheFocusOn)
{
    QLineEdit* before = addEdit("Voor");
    TKolomGrid* grid = numbers("Uit");
    QLineEdit* after = addEdit("Na");
    grid->SetActief(false);
    showHost();
    focus(before);
    QTest::keyClick(before, Qt::Key_Tab);
    settle();
    EXPECT_EQ(focused(), after);
    EXPECT_FALSE(grid->CanEnter());
}

// On entry, the cell text "  1.234" is stripped of its spaces and thousands dot to "1234". The
// grid is recorded as the last control entered, and goTabs is set.
TEST_F(NavigationTest, EnteringSendsControlEnteredAndStripsTheCell)
{
    TKolomGrid* grid = numbers("Binnen", 1);
    grid->SetCells(0, 0, "  1.234");
    showHost();
    focus(grid);
    EXPECT_EQ(grid->Cells(0, 0), "1234");
    ASSERT_FALSE(dataForm.entered.empty());
    EXPECT_EQ(dataForm.entered.back(), grid);
    EXPECT_TRUE(grid->HasOption(goTabs));
}

// --- The cell editor ---

class EditorTest : public NavigationTest
{
protected:
    // One call to the calculator hook: the key that opened it, the editor text at that moment, and
    // the grid it was passed.
    struct Call
    {
        char key;
        std::string text;
        QWidget* grid;
    };
    // The calls are kept in the order the hook received them.
    std::vector<Call> calls;
    // The hook is installed through SetCalculatorHook for the fixture's life. Each call is
    // recorded, and the hook returns false.
    ScopedOverride<CalculatorHook> calculator{
        SetCalculatorHook, CalculatorHook([this](QWidget*, QWidget* grid, char k, const std::string& text) {
            calls.push_back({k, text, grid});
            return false;
        })};
};

// Column 0 takes integers and column 1 takes text. A minus in an empty integer cell starts a
// number. A minus after digits, like x and colon, goes to the calculator instead of into the cell.
TEST_F(EditorTest, MinusStartsANumberOtherOperatorsOpenTheCalculator)
{
    TKolomGrid* grid = addGrid("Reken", [](TKolomGrid& g) {
        g.SetKolomCount(2);
        g.Column(0).SetValidatie(valInt);
        g.Column(1).SetValidatie(valTekst);
    });
    showHost();
    focus(grid);
    type(grid, "-");
    EXPECT_EQ(editorOf(grid)->text(), QStringLiteral("-"));
    EXPECT_TRUE(calls.empty());
    // Traced: 5 makes the text "-5", and the next '-' is the first hook call, seeing "-5".
    type(grid, "5-");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].key, '-');
    EXPECT_EQ(calls[0].text, "-5");
    EXPECT_EQ(calls[0].grid, grid);
    type(grid, "x:");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].key, 'x');
    EXPECT_EQ(calls[2].key, ':');
    // The operator keys that were handed to the hook were not inserted into the editor.
    EXPECT_EQ(editorOf(grid)->text(), QStringLiteral("-5"));

    // In the text column, the same keys are ordinary characters.
    key(grid, Qt::Key_Tab);
    type(grid, "a-x:");
    EXPECT_EQ(calls.size(), 3u); // never in a text cell
    EXPECT_EQ(editorOf(grid)->text(), QStringLiteral("a-x:"));
}

// Alt+Enter leaves the cell at (0,0), while a plain Enter moves it to the next column, (1,0).
TEST_F(EditorTest, AltEnterDoesNothing)
{
    TKolomGrid* grid = numbers("Alt");
    showHost();
    focus(grid);
    key(grid, Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(grid->Current(), (TGridCoord{0, 0}));
    key(grid, Qt::Key_Return);
    EXPECT_EQ(grid->Current(), (TGridCoord{1, 0}));
}

// With overwrite mode 1, entering the cell selects all of "123". The first Right only removes the
// selection and stays at (0,0). The second Right, with the cursor at the end, moves to (1,0).
TEST_F(EditorTest, OverwriteModeSelectsAllAndRightFirstCollapsesTheSelection)
{
    TKolomGrid* grid = numbers("Overschrijf");
    grid->SetOverwriteMode(1);
    grid->SetCells(0, 0, "123");
    showHost();
    focus(grid);
    TVynInplaceEdit* editor = editorOf(grid);
    EXPECT_EQ(editor->selectedText(), QStringLiteral("123"));
    key(grid, Qt::Key_Right);
    EXPECT_EQ(grid->Current(), (TGridCoord{0, 0}));
    EXPECT_FALSE(editor->hasSelectedText());
    key(grid, Qt::Key_Right);
    EXPECT_EQ(grid->Current(), (TGridCoord{1, 0}));
    type(grid, "9"); // typing replaces nothing here: the cell was empty
    EXPECT_EQ(editorOf(grid)->text(), QStringLiteral("9"));
}

// A grid in a dialog keeps Enter and Escape for itself. Enter moves to (1,0), and Escape neither
// closes the dialog nor changes its result.
TEST_F(EditorTest, EnterAndEscapeStayInTheGridOfADialog)
{
    QDialog dialog;
    auto* dialogLayout = new QVBoxLayout(&dialog);
    auto* grid = new TKolomGrid(&dialog);
    grid->SetKolomCount(2);
    grid->Loaded();
    dialogLayout->addWidget(grid);
    dialog.show();
    dialog.activateWindow();
    // The key clicks below need an active window. If the wait times out, the assertion stops the
    // test.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    grid->setFocus();
    settle();
    QTest::keyClick(editorOf(grid), Qt::Key_Return);
    QTest::keyClick(editorOf(grid), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(dialog.isVisible());
    // QDialog's result stays 0, so Enter did not accept the dialog.
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(grid->Current(), (TGridCoord{1, 0}));
}

// Accepting a ShortcutOverride event makes Qt deliver the key to the editor as a key press,
// instead of triggering a window shortcut bound to the same key.
TEST_F(EditorTest, PopupKeysAreClaimedBeforeTheWindowsShortcuts)
{
    TKolomGrid* grid = numbers("Menu");
    showHost();
    focus(grid);
    // The grid's menu keys and editing keys are the grid's: the window's shortcuts of the same keys stay out.
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_A, Qt::ControlModifier}, std::pair{Qt::Key_C, Qt::ControlModifier},
          std::pair{Qt::Key_Insert, Qt::ShiftModifier}, std::pair{Qt::Key_B, Qt::NoModifier}}) {
        QKeyEvent override(QEvent::ShortcutOverride, key, modifiers);
        QApplication::sendEvent(editorOf(grid), &override);
        // Streaming the key into the expectation names the key that failed.
        EXPECT_TRUE(override.isAccepted()) << key;
    }
    // Ctrl+N is the window's.
    QKeyEvent other(QEvent::ShortcutOverride, Qt::Key_N, Qt::ControlModifier);
    QApplication::sendEvent(editorOf(grid), &other);
    EXPECT_FALSE(other.isAccepted());
}

// TypedChar is derived from the key event alone. Ctrl+J gives 10, the control code of J (74 - 64).
// A character outside ASCII, given as the event text, comes back as that single byte. A modifier
// key alone gives 0.
TEST_F(EditorTest, TypedCharIsDerivedFromTheEventAlone)
{
    const QKeyEvent ctrlJ(QEvent::KeyPress, Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(TVynInplaceEdit::TypedChar(ctrlJ), 10);
    const QKeyEvent e(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QString(QChar(0xE9)));
    EXPECT_EQ(TVynInplaceEdit::TypedChar(e), '\xe9');
    const QKeyEvent none(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(TVynInplaceEdit::TypedChar(none), 0);
}

} // namespace
