// The typed grid's clipboard, undo and row operations, driven offscreen by real keys and the real clipboard.
#include "GridTestSupport.h"

#include "base/StrTypes.h"
#include "base/clock.h"
#include "base/wtAlgAllCheck.h"
#include "controls/KolSGrid32Popup.h"
#include "controls/VynKoppel.h"
#include "tests/doubles/FakeKolomGrid.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QTimer>

using namespace gridtest;

namespace {

// Exercises the typed grid's editing actions end to end on the offscreen platform. Each test
// builds a grid through the fixture's addGrid, shows and focuses the host, then sends real keys
// such as Ctrl+V, Ctrl+Z and Ctrl+Insert. It then checks the cells, the bound variables, the
// host's shared undo list, and the beeps, message boxes and recalculations the fixture records.
// ActionsTest adds helpers to set the system clipboard, paste by key and read one column;
// PopupTest builds on it to open the real context menu and collect its captions. Plain tests call
// SplitClipboardText, FilterPasteText and PopupRules directly, and one checks that the fake grid
// records edit commands.
class ActionsTest : public GridFixture
{
protected:
    // A grid of `columns` columns of `type` and `rows` rows, shown and focused.
    TKolomGrid* makeGrid(int columns, int rows, TvalType type = valTekst)
    {
        // The setup callback gives every column the same validation type; with the default
        // valTekst the grid takes free text.
        TKolomGrid* grid = addGrid("Tabel", [&](TKolomGrid& g) {
            g.SetKolomCount(columns);
            g.SetRijCount(rows);
            for (int c = 0; c < columns; ++c)
                g.Column(c).SetValidatie(type);
        });
        showHost();
        focus(grid);
        return grid;
    }
    // Writes to the real application clipboard, so each test replaces whatever an earlier test
    // left there.
    static void setClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }
    // Pastes through the Ctrl+V key rather than a direct call, so the grid's own shortcut handling
    // is part of every paste test.
    static void paste(TKolomGrid* grid) { key(grid, Qt::Key_V, Qt::ControlModifier); }
    // Reads column c from row 0 to RowCount()-1, so comparisons cover every row, including empty
    // ones at the bottom.
    static std::vector<std::string> column(TKolomGrid* grid, int c)
    {
        std::vector<std::string> out;
        for (int r = 0; r < grid->RowCount(); ++r)
            out.push_back(grid->Cells(c, r));
        return out;
    }
    // Counts the host's shared undo list, which also holds entries pushed by other grids on the
    // same host.
    int undoCount() { return host.Bindings().UndoList().Count(); }
};

using Rows = std::vector<std::string>;

TEST_F(ActionsTest, PasteFillsRowsDropsTheRestAndRecalculatesOnce)
{
    TKolomGrid* grid = makeGrid(2, 3);
    // Four clipboard lines meet three rows: a/b, c/d and e/f fill rows 0 to 2 and g/h is dropped.
    // The whole paste gives one recalculation, and AutoRecalc is on again afterwards.
    setClipboard(QStringLiteral("a\tb\r\nc\td\r\ne\tf\r\ng\th\r\n"));
    paste(grid);
    EXPECT_EQ(column(grid, 0), (Rows{"a", "c", "e"}));
    EXPECT_EQ(column(grid, 1), (Rows{"b", "d", "f"}));
    EXPECT_EQ(dataForm.recalcs, 1);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_TRUE(AutoRecalc);
    EXPECT_EQ(grid->Current(), (TGridCoord{0, 0}));
}

TEST_F(ActionsTest, LfOnlyLinesSplitIntoRows)
{
    TKolomGrid* grid = makeGrid(1, 3);
    // A bare LF ends a line too; the final LF adds no extra row, so row 2 stays empty.
    setClipboard(QStringLiteral("a\nb\n"));
    paste(grid);
    EXPECT_EQ(column(grid, 0), (Rows{"a", "b", ""}));
}

TEST_F(ActionsTest, RejectedPiecesKeepTheirCellAndOneWarningShowsTheLast)
{
    std::int32_t first = 5;
    std::int32_t second = 7;
    TKolomGrid* grid = addGrid("Getallen", [](TKolomGrid& g) {
        g.SetKolomCount(2);
        for (int c = 0; c < 2; ++c) {
            g.Column(c).SetValidatie(valPosInt);
            g.Column(c).SetMaxKars(2);
        }
    });
    KoppelGridCelInt(0, 0, grid, first);
    KoppelGridCelInt(1, 0, grid, second);
    grid->SetCells(0, 0, "12");
    grid->SetCells(1, 0, "34");
    showHost();
    focus(grid);
    // Two digits allow 0 .. 99, so '150' is refused and cell 0 keeps '12'. 'abc' loses its
    // letters, lands as an empty cell and sets its bound variable to 0. A single warning appears
    // for the paste and carries the refused piece's message and range.
    setClipboard(QStringLiteral("150\tabc\r\n"));
    paste(grid);
    EXPECT_EQ(grid->Cells(0, 0), "12");
    EXPECT_EQ(grid->Cells(1, 0), "");
    EXPECT_EQ(second, 0);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().type, TMsgDlgType::mtWarning);
    EXPECT_NE(boxes.Last().text.find(std::string(CheckMessages[8])), std::string::npos);
    EXPECT_NE(boxes.Last().text.find("0 .. 99"), std::string::npos);

    // A minus where only positive numbers go is named as such.
    setClipboard(QStringLiteral("-5\t\r\n"));
    // A negative number gets a different message from an out-of-range one, and it adds a second
    // box rather than replacing the first.
    paste(grid);
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_NE(boxes.Last().text.find(std::string(CheckMessages[4])), std::string::npos);
}

TEST_F(ActionsTest, AccentedLettersStayInTextWithAccentsAndBecomePlainElsewhere)
{
    TKolomGrid* grid = addGrid("Namen", [](TKolomGrid& g) {
        g.SetKolomCount(2);
        g.Column(0).SetValidatie(valTekstMetAcc);
        g.Column(1).SetValidatie(valTekst);
    });
    showHost();
    focus(grid);
    // The column that allows accents stores ë as its single Latin-1 byte, while the plain text
    // column folds it to e.
    setClipboard(QStringLiteral("Zo\u00EB\tZo\u00EB\r\n"));
    paste(grid);
    EXPECT_EQ(grid->Cells(0, 0), "Zo\xEB");
    EXPECT_EQ(grid->Cells(1, 0), "Zoe");
}

TEST_F(ActionsTest, UndoOfAPasteRestoresEveryCellOfEveryLine)
{
    TKolomGrid* grid = makeGrid(3, 3);
    // Cells are filled 'k' + 3*r + c, so row 0 is k,l,m, row 1 is n,o,p and row 2 is q,r,s.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            grid->SetCells(c, r, std::string(1, static_cast<char>('k' + 3 * r + c)));
    const std::vector<Rows> before{column(grid, 0), column(grid, 1), column(grid, 2)};
    // The short first line 'x' writes only column 0, so (2,0) keeps m. The last line 'v' has no
    // line end yet still fills row 2. All nine cells make a single undo entry.
    setClipboard(QStringLiteral("x\r\ny\tz\tw\r\nv"));
    paste(grid);
    EXPECT_EQ(column(grid, 0), (Rows{"x", "y", "v"}));
    EXPECT_EQ(column(grid, 2), (Rows{"m", "w", "s"}));
    EXPECT_EQ(undoCount(), 1);
    // One Ctrl+Z restores every cell, including those the paste left unchanged, and empties the
    // list.
    key(grid, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ((std::vector<Rows>{column(grid, 0), column(grid, 1), column(grid, 2)}), before);
    EXPECT_EQ(undoCount(), 0);
}

TEST_F(ActionsTest, InsertRowMovesRowsDownAndUndoRestores)
{
    TKolomGrid* grid = makeGrid(2, 4);
    for (int r = 0; r < 3; ++r) {
        grid->SetCells(0, r, "a" + std::to_string(r));
        grid->SetCells(1, r, "b" + std::to_string(r));
    }
    // Down moves to row 1, so the blank row is inserted there and rows 1 and 2 shift to 2 and 3.
    // Row 3 was empty, so nothing falls off the bottom.
    key(grid, Qt::Key_Down);
    key(grid, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(column(grid, 0), (Rows{"a0", "", "a1", "a2"}));
    EXPECT_EQ(column(grid, 1), (Rows{"b0", "", "b1", "b2"}));
    EXPECT_EQ(grid->Current(), (TGridCoord{0, 1}));
    // Undo removes the inserted row and brings the empty row back at the bottom; the grid keeps
    // its four rows.
    key(grid, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(column(grid, 0), (Rows{"a0", "a1", "a2", ""}));
    EXPECT_EQ(column(grid, 1), (Rows{"b0", "b1", "b2", ""}));
}

TEST_F(ActionsTest, InsertRowWithAFullLastRowBeepsAndChangesNothing)
{
    TKolomGrid* grid = makeGrid(1, 3);
    for (int r = 0; r < 3; ++r)
        grid->SetCells(0, r, "r" + std::to_string(r));
    // A full last row blocks the insert: the grid only beeps, moves no text and pushes no undo
    // entry.
    key(grid, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(column(grid, 0), (Rows{"r0", "r1", "r2"}));
    EXPECT_EQ(beeps.Count(), 1);
    EXPECT_EQ(undoCount(), 0);
}

TEST_F(ActionsTest, UndoAfterTypingIntoAnEmptyCellBeepsOrUndoesTheEarlierEntry)
{
    TKolomGrid* grid = makeGrid(1, 2);
    EXPECT_FALSE(grid->CanUndo()); // a freshly registered form
    type(grid, "abc");
    // With nothing on the list, Ctrl+Z beeps instead of undoing.
    key(grid, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(beeps.Count(), 1);
    // The list had nothing: the cell editor undid its own typing.
    EXPECT_EQ(grid->Cells(0, 0), "");
    // Typing into the emptied cell again leaves no list entry, in contrast with the filled cell
    // below.
    type(grid, "abc");

    // An edit of a filled cell leaves an entry: undo brings the old text back.
    key(grid, Qt::Key_Down);
    // The text is set from code while the cursor is away. Up then Down re-enters row 1, so the
    // typing below edits a cell that already holds 'oud'.
    grid->SetCells(0, 1, "oud");
    key(grid, Qt::Key_Up);
    key(grid, Qt::Key_Down);
    type(grid, "x");
    EXPECT_TRUE(grid->CanUndo());
    key(grid, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(grid->Cells(0, 1), "oud");
}

TEST_F(ActionsTest, FillDownCopiesTheCurrentCellIntoEveryRowBelow)
{
    TKolomGrid* grid = makeGrid(1, 5);
    grid->SetCells(0, 2, "weg");
    // The text typed into row 0's editor is what gets copied, with no Enter pressed first. 'weg'
    // in row 2 is overwritten, and all five writes make a single undo entry.
    type(grid, "vul");
    grid->FillDown();
    EXPECT_EQ(column(grid, 0), (Rows{"vul", "vul", "vul", "vul", "vul"}));
    EXPECT_EQ(undoCount(), 1);
}

TEST_F(ActionsTest, EuroToGuilderByCtrlFAndCtrlG)
{
    std::int32_t amount = 0;
    TKolomGrid* grid = addGrid("Bedrag", [](TKolomGrid& g) { g.Column(0).SetValidatie(valPosInt); });
    KoppelGridCelInt(0, 0, grid, amount);
    showHost();
    focus(grid);
    for (const Qt::Key k : {Qt::Key_F, Qt::Key_G}) {
        // Clearing the editor makes each round start from '100'. Both keys turn it into 220 in the
        // cell and in the bound variable, and the cell text is compared after Trim.
        editorOf(grid)->clear();
        type(grid, "100");
        key(grid, k, Qt::ControlModifier);
        EXPECT_EQ(Trim(grid->Cells(0, 0)), "220") << k;
        EXPECT_EQ(amount, 220) << k;
    }
    // A date column does not convert.
}

TEST_F(ActionsTest, TodayFollowsTheColumnType)
{
    // Ctrl+D writes the fixed clock's day in a form chosen by the column type, and Tab moves right
    // between presses. The text column gets the day spelled out in Dutch, the date column contains
    // a two-digit day, and the century date column contains the four-digit year.
    const ScopedClock clock(LocalDateTime{2026, 3, 5, 10, 0, 0, 0});
    TKolomGrid* grid = addGrid("Data", [](TKolomGrid& g) {
        g.SetKolomCount(3);
        g.Column(0).SetValidatie(valTekst);
        g.Column(1).SetValidatie(valDatum);
        g.Column(2).SetValidatie(valDatumEE);
    });
    showHost();
    focus(grid);
    for (int c = 0; c < 3; ++c) {
        key(grid, Qt::Key_D, Qt::ControlModifier);
        key(grid, Qt::Key_Tab);
    }
    EXPECT_EQ(grid->Cells(0, 0), "5 maart 2026");
    EXPECT_NE(grid->Cells(1, 0).find("05"), std::string::npos);
    EXPECT_NE(grid->Cells(2, 0).find("2026"), std::string::npos);
}

TEST_F(ActionsTest, SingleValuePasteGoesIntoTheEditorAndARejectionRestoresIt)
{
    TKolomGrid* grid = addGrid("Klein", [](TKolomGrid& g) {
        g.SetKolomCount(2);
        g.Column(0).SetValidatie(valPosInt);
        g.Column(0).SetMaxKars(2);
        g.Column(1).SetValidatie(valPeriode);
    });
    showHost();
    focus(grid);
    type(grid, "1");
    setClipboard(QStringLiteral("5"));
    // Pasting '5' after a typed '1' inserts into the editor: the text becomes '15', the pasted
    // part is selected, and one undo entry is made.
    paste(grid);
    EXPECT_EQ(editorOf(grid)->text(), QStringLiteral("15"));
    EXPECT_EQ(undoCount(), 1); // one entry for one paste
    EXPECT_EQ(editorOf(grid)->selectedText(), QStringLiteral("5"));
    editorOf(grid)->end(false);
    // With the cursor at the end, '0' would make 150, beyond two digits' 0 .. 99. A box appears,
    // the editor goes back to '15', and the recalculation count stands at 2.
    setClipboard(QStringLiteral("0"));
    paste(grid); // 150 is out of range
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(editorOf(grid)->text(), QStringLiteral("15"));
    EXPECT_EQ(dataForm.recalcs, 2);
    editorOf(grid)->selectAll();
    setClipboard(QStringLiteral("1x2"));
    // The selection is replaced by '1x2' with the letter dropped, giving '12'.
    key(grid, Qt::Key_Insert, Qt::ShiftModifier); // the same pipeline: letters dropped
    EXPECT_EQ(editorOf(grid)->text(), QStringLiteral("12"));

    // A pasted one-day period asks nothing.
    key(grid, Qt::Key_Tab);
    // Column 1 is the period column. The box count still reads 1 afterwards, so this paste raised
    // no question.
    setClipboard(QStringLiteral("0101-0101\r\n"));
    paste(grid);
    EXPECT_EQ(boxes.Count(), 1);
}

TEST_F(ActionsTest, CutCopyAndClearRow)
{
    TKolomGrid* grid = makeGrid(2, 2);
    grid->SetCells(1, 0, "rechts");
    type(grid, "knip");
    editorOf(grid)->selectAll();
    // Ctrl+X moves the selected editor text to the clipboard and empties the cell; Ctrl+C copies
    // without changing it.
    key(grid, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("knip"));
    EXPECT_EQ(grid->Cells(0, 0), "");
    type(grid, "kopie");
    editorOf(grid)->selectAll();
    key(grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kopie"));
    // Ctrl+Delete clears the whole row, column 1 included. The following Ctrl+Z restores both
    // cells, including 'kopie' that had only been typed into the editor.
    key(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(grid->Cells(0, 0), "");
    EXPECT_EQ(grid->Cells(1, 0), "");
    key(grid, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(grid->Cells(0, 0), "kopie");
    EXPECT_EQ(grid->Cells(1, 0), "rechts");
}

TEST_F(ActionsTest, UndoOfAHiddenGridBeepsAndKeepsTheEntry)
{
    TKolomGrid* grid = makeGrid(1, 2);
    TKolomGrid* other = addGrid("Ander", [](TKolomGrid&) {});
    // settle lets the new grid finish appearing before its block entry is pushed. The entry
    // belongs to other, so undoing from grid while other is hidden only beeps, and the list still
    // holds it.
    settle();
    other->PushBlockUndo(0, 0, "x\r\n");
    other->hide();
    grid->DoUndo();
    EXPECT_EQ(beeps.Count(), 1);
    EXPECT_EQ(undoCount(), 1);
}

TEST_F(ActionsTest, APasteTheFiguresCannotTakeIsSaidInDutchAndUndone)
{
    std::int32_t first = 5;
    std::int32_t second = 7;
    TKolomGrid* grid = addGrid("Bedragen", [](TKolomGrid& g) {
        g.SetKolomCount(1);
        g.SetRijCount(2);
        g.Column(0).SetValidatie(valPosInt);
    });
    KoppelGridCelInt(0, 0, grid, first);
    KoppelGridCelInt(0, 1, grid, second);
    grid->SetCells(0, 0, "5");
    grid->SetCells(0, 1, "7");
    showHost();
    focus(grid);
    // overflow makes the fake form refuse figures it cannot hold. The paste is then rolled back as
    // a whole: the variables and cells keep 5 and 7, the overflow text is the only box, and no
    // undo entry is left.
    dataForm.overflow = true;
    setClipboard(QStringLiteral("900000000\r\n900000000\r\n"));
    paste(grid);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, std::string(kCalcOverflowMessage));
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, 7);
    EXPECT_EQ(Trim(grid->Cells(0, 1)), "7");
    EXPECT_TRUE(AutoRecalc);
    EXPECT_EQ(dataForm.recalcs, 1) << "the refused paste is not recalculated again";
    EXPECT_EQ(undoCount(), 0) << "nothing landed, so there is nothing to undo";

    // An undo the figures cannot take stays on the list.
    dataForm.overflow = false;
    // With the flag cleared the same clipboard lands, giving one entry.
    paste(grid);
    ASSERT_EQ(first, 900000000);
    ASSERT_EQ(undoCount(), 1);
    const std::string pasted = grid->Cells(0, 0);
    // With the flag set again, Ctrl+Z is refused the same way: the cell, the variable and the
    // entry stay as they were and a second box appears. A later Ctrl+Z with the flag off restores
    // 5.
    dataForm.overflow = true;
    key(grid, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(first, 900000000);
    EXPECT_EQ(grid->Cells(0, 0), pasted);
    EXPECT_EQ(undoCount(), 1);
    EXPECT_EQ(boxes.Count(), 2);
    dataForm.overflow = false;
    key(grid, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(undoCount(), 0);
}

// A single value pasted into a period cell asks nothing and recalculates once.
TEST_F(ActionsTest, PastingOneValueAsksNothingAndRecalculatesOnce)
{
    // ShortStr<9> fits the nine characters of '0101-0101' exactly. The bound variable receives
    // them unchanged, and DocumentModified shows the paste marked the document changed.
    ShortStr<9> period;
    TKolomGrid* grid = addGrid("Periode", [](TKolomGrid& g) { g.Column(0).SetValidatie(valPeriode); });
    KoppelGridCelStr(0, 0, grid, period);
    showHost();
    focus(grid);
    setClipboard(QStringLiteral("0101-0101"));
    paste(grid);
    EXPECT_EQ(boxes.Count(), 0) << ::testing::PrintToString(boxes.Texts());
    EXPECT_EQ(period.view(), "0101-0101");
    EXPECT_EQ(dataForm.recalcs, 1);
    EXPECT_TRUE(DocumentModified);
}

TEST_F(ActionsTest, UndoItemIsGreyedWhileTheEntrysGridIsHiddenOrDisabled)
{
    TKolomGrid* grid = makeGrid(1, 2);
    TKolomGrid* other = addGrid("Ander", [](TKolomGrid&) {});
    settle();
    other->PushBlockUndo(0, 0, "x\r\n");
    // ApplyRules runs before each read, so item 0's enabled state reflects the entry's grid at
    // that moment. Disabling that grid, or hiding it, greys the item.
    const auto undoOffered = [grid] {
        grid->PopUp()->ApplyRules();
        return grid->PopUp()->Item(0)->isEnabled();
    };
    EXPECT_TRUE(undoOffered());
    other->setEnabled(false);
    EXPECT_FALSE(undoOffered());
    other->setEnabled(true);
    other->hide();
    EXPECT_FALSE(undoOffered());
}

TEST_F(ActionsTest, ContextMenuOpensByMouseAndShiftF10)
{
    TKolomGrid* grid = makeGrid(1, 2);
    // Shift+F10 on the grid and a mouse context-menu event sent to the in-place editor both open
    // the same popup. The settle in between lets the closed menu disappear first.
    key(grid, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(grid->PopUp()->isVisible());
    grid->PopUp()->close();
    settle();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3), grid->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(editorOf(grid), &event);
    settle();
    EXPECT_TRUE(grid->PopUp()->isVisible());
    grid->PopUp()->close();
}

TEST_F(ActionsTest, CalendarAndBlockDialogOpenFromTheirKeysAndCancelChangesNothing)
{
    TKolomGrid* grid = makeGrid(2, 2);
    type(grid, "oud");
    // cancel queues a zero-delay timer, armed just before each key so that it fires inside the
    // dialog's loop. The timer finds the active modal widget and clicks its cancel button, looking
    // for sbCancel first and then bbCancel.
    const auto cancel = [] {
        QTimer::singleShot(0, [] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            auto* button = modal->findChild<QPushButton*>(QStringLiteral("sbCancel"));
            if (button == nullptr)
                button = modal->findChild<QPushButton*>(QStringLiteral("bbCancel"));
            ASSERT_NE(button, nullptr);
            button->click();
        });
    };
    cancel();
    key(grid, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(grid->Cells(0, 0), "oud");
    host.activateWindow(); // the offscreen platform does not give it back after the dialog
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    focus(grid);
    cancel();
    key(grid, Qt::Key_A, Qt::ControlModifier);
    // After cancelling both dialogs the cell still reads 'oud' and no undo entry exists.
    EXPECT_EQ(grid->Cells(0, 0), "oud");
    EXPECT_EQ(undoCount(), 0);
}

TEST(ClipboardText, SplitsOnEveryKindOfLineEnd)
{
    using R = std::vector<std::vector<std::string>>;
    // CRLF and bare LF both end a row, a final line end adds no empty row, and a line holding one
    // tab gives two empty cells.
    EXPECT_EQ(SplitClipboardText("a\tb\r\nc\r\n"), (R{{"a", "b"}, {"c"}}));
    EXPECT_EQ(SplitClipboardText("a\nb"), (R{{"a"}, {"b"}}));
    EXPECT_EQ(SplitClipboardText("\t\r\n"), (R{{"", ""}}));
    // The filter keeps the letter, the tab and \xEB, and drops \x01, \x7F and \xD7.
    EXPECT_EQ(FilterPasteText("a\x01\x7F\xEB\xD7\t"), "a\xEB\t");
}

// --- The context menu ---

struct RuleCase
{
    // name labels a failing case. visible lists, in ascending order, the item indices PopupRules
    // must show for state.
    const char* name;
    TPopupState state;
    std::vector<int> visible;
};

TEST(PopupRules, ItemsFollowTheCell)
{
    // Every state derives from an editable two-row, one-column, three-character text cell with a
    // row below. The derived states change one thing: one row, a date type, a positive number, or
    // a read-only column. The three-character cell shows items 12, 15, 16 and 17, which the
    // four-character one-row cell lacks. The number cell alone shows 8 and 9, and a read-only
    // column shows nothing.
    TPopupState text;
    text.Editable = true;
    text.Type = valTekst;
    text.MaxKars = 3;
    text.RijCount = 2;
    text.KolomCount = 1;
    text.RowBelow = true;
    TPopupState oneCell = text;
    oneCell.RijCount = 1;
    oneCell.MaxKars = 4;
    TPopupState datum = oneCell;
    datum.Type = valDatum;
    TPopupState datumEE = oneCell;
    datumEE.Type = valDatumEE;
    TPopupState number = oneCell;
    number.Type = valPosInt;
    TPopupState readOnly = text;
    readOnly.ReadOnlyColumn = true;
    const std::vector<RuleCase> cases{
        {"text of 3", text, {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 14, 15, 16, 17}},
        {"one cell, text of 4", oneCell, {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 14}},
        {"date", datum, {0, 1, 2, 3, 4, 5, 6, 7, 10, 11}},
        {"date with century", datumEE, {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 14}},
        {"number", number, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"read-only", readOnly, {}},
    };
    for (const RuleCase& c : cases) {
        const TPopupItems items = PopupRules(c.state);
        std::vector<int> visible;
        for (int n = 0; n < kPopupItemCount; ++n)
            if (items.Visible.at(static_cast<std::size_t>(n)))
                visible.push_back(n);
        EXPECT_EQ(visible, c.visible) << c.name;
    }
    // Item 2 is enabled only when the state says the clipboard has text, which a default
    // TPopupState does not.
    TPopupState noClipboard = text;
    EXPECT_FALSE(PopupRules(noClipboard).Enabled[2]);
    noClipboard.ClipboardHasText = true;
    EXPECT_TRUE(PopupRules(noClipboard).Enabled[2]);
    EXPECT_FALSE(PopupRules(oneCell).Enabled[5]); // insert needs two rows
}

class PopupTest : public ActionsTest
{
protected:
    static std::vector<QString> shownItems(TKolomGrid* grid)
    {
        TKolomPopUp* menu = grid->PopUp();
        // Pops up the real menu at the grid and settles before reading. It collects the captions
        // of visible items that are not separators, then closes the menu, so each call reflects
        // the current cell.
        menu->popup(grid->mapToGlobal(QPoint(5, 5)));
        settle();
        std::vector<QString> out;
        for (int n = 0; n < kPopupItemCount; ++n)
            if (menu->Item(n)->isVisible() && !menu->Item(n)->isSeparator())
                out.push_back(menu->Item(n)->text());
        menu->close();
        settle();
        return out;
    }
    static bool has(const std::vector<QString>& items, const char* caption)
    {
        // Captions are compared with their & accelerator markers, exactly as the menu holds them.
        return std::find(items.begin(), items.end(), QString::fromLatin1(caption)) != items.end();
    }
};

TEST_F(PopupTest, OneCellGridHasNoBlockItems)
{
    TKolomGrid* grid = makeGrid(1, 1);
    const auto items = shownItems(grid);
    EXPECT_TRUE(has(items, "&Plak"));
    EXPECT_FALSE(has(items, "Kopieer/wis &meerdere cellen..."));
    EXPECT_FALSE(has(items, "&Doorkopieren"));
    EXPECT_FALSE(has(items, "Omzetten naar IBAN"));
}

TEST_F(PopupTest, ReadOnlyColumnShowsNothingUntilAnEditableOne)
{
    TKolomGrid* grid = addGrid("Gemengd", [](TKolomGrid& g) {
        g.SetKolomCount(2);
        g.Column(0).SetValidatie(valDatumEE);
        g.Column(1).SetValidatie(valTekst);
        g.Column(1).SetMaxKars(3);
    });
    showHost();
    focus(grid);
    // Column 0 holds a century date, so the calendar and today items appear. SetFormReadOnly
    // empties the menu. After Tab onto the three-character text column, the country-code and undo
    // items appear.
    auto items = shownItems(grid);
    EXPECT_TRUE(has(items, "&Kalender"));
    EXPECT_TRUE(has(items, "&Datum vandaag"));
    grid->SetFormReadOnly(true);
    EXPECT_TRUE(shownItems(grid).empty());
    grid->SetFormReadOnly(false);
    key(grid, Qt::Key_Tab);
    items = shownItems(grid);
    EXPECT_TRUE(has(items, "Land&code"));
    EXPECT_TRUE(has(items, "&Ongedaan maken"));
}

TEST_F(PopupTest, ShortcutsFollowTheCellWhenFiredNotTheLastOpening)
{
    TKolomGrid* grid = addGrid("Gemengd", [](TKolomGrid& g) {
        g.SetKolomCount(2);
        g.Column(0).SetValidatie(valTekst);
        g.Column(1).SetValidatie(valPosInt);
    });
    showHost();
    focus(grid);
    (void)shownItems(grid); // on the text column: no currency items
    key(grid, Qt::Key_Tab);
    type(grid, "100");
    key(grid, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(Trim(grid->Cells(1, 0)), "220");
    // And on a text column Ctrl+F does nothing.
    key(grid, Qt::Key_Tab, Qt::ShiftModifier);
    type(grid, "100");
    key(grid, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(grid->Cells(0, 0), "100");
}

TEST(FakeGridEditCommands, AreRecorded)
{
    FakeKolomGrid grid;
    IKolomGrid& contract = grid;
    // The calls go through the IKolomGrid interface, and the fake records them by name in call
    // order; its CanUndo reports false.
    contract.PopupUndo();
    contract.PopupPaste();
    EXPECT_EQ(grid.editCalls, (std::vector<std::string>{"undo", "paste"}));
    EXPECT_FALSE(contract.CanUndo());
}

} // namespace
