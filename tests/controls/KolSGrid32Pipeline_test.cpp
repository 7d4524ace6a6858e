// The typed grid's input pipeline, driven by real keys offscreen: strip, check, bind, format, reject.
#include "GridTestSupport.h"

#include "base/StrTypes.h"
#include "base/shortstr.h"
#include "base/wtAlgAllCheck.h"

using namespace gridtest;

namespace {

// Fixture with nothing beyond GridFixture.
class PipelineTest : public GridFixture
{};

// Traced: "12,345" in a column with 2 decimals is cut, not rounded, to 12,34. That value is bound
// and the cell is redisplayed formatted. The preset "1.234" in the next cell is stripped to "1234"
// on entry. One recalculation runs, and no box is shown.
TEST_F(PipelineTest, AcceptedCellBindsTruncatedAndShowsFormattedNextCellRaw)
{
    Ext amount = 0;
    std::int32_t count = 0;
    TKolomGrid* grid = addGrid("Bedragen", [](TKolomGrid& g) {
        g.SetKolomCount(2);
        g.Column(0).SetValidatie(valPosExt);
        g.Column(0).SetDecs(2);
        g.Column(1).SetValidatie(valPosInt);
    });
    KoppelGridCelExt(0, 0, grid, amount);
    KoppelGridCelInt(1, 0, grid, count);
    grid->SetCells(1, 0, "1.234");
    showHost();
    focus(grid);
    type(grid, "12,345");
    key(grid, Qt::Key_Tab);
    EXPECT_EQ(amount, 12.34L);
    EXPECT_EQ(Trim(grid->Cells(0, 0)), "12,34");
    EXPECT_EQ(grid->Cells(1, 0), "1234"); // the next cell raw, ready for editing
    EXPECT_EQ(grid->Current(), (TGridCoord{1, 0}));
    EXPECT_EQ(dataForm.recalcs, 1);
    EXPECT_EQ(boxes.Count(), 0);
}

// A period of one day asks a yes/no question once. Answering No keeps the current cell at (0,0)
// and leaves the bound string empty.
TEST_F(PipelineTest, OneDayPeriodAsksOnceAndNoKeepsTheFocus)
{
    ShortStr<20> period{};
    ShortStr<20> other{};
    TKolomGrid* grid = addGrid("Periodes", [](TKolomGrid& g) {
        g.SetKolomCount(2);
        g.Column(0).SetValidatie(valPeriode);
        g.Column(1).SetValidatie(valTekst);
    });
    KoppelGridCelStr(0, 0, grid, period);
    KoppelGridCelStr(1, 0, grid, other);
    showHost();
    focus(grid);
    // The question the next Tab raises is answered No.
    boxes.Answer(mrNo);
    type(grid, "0101-0101");
    key(grid, Qt::Key_Tab);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes.Last().text.find("maar 1 dag"), std::string::npos);
    EXPECT_EQ(boxes.Last().buttons, mbYes | mbNo);
    EXPECT_EQ(grid->Current(), (TGridCoord{0, 0})); // back on the cell
    EXPECT_EQ(period.view(), "");

    // With slashes the raw text keeps them: no question.
    QLineEdit* editor = editorOf(grid);
    // The editor is cleared so the second entry starts from empty text.
    editor->clear();
    type(grid, "01/01-01/01");
    key(grid, Qt::Key_Tab);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(grid->Current(), (TGridCoord{1, 0}));
}

// This test runs without showing the window. The OnExitField handler sees the stripped text,
// "1500" from "1.500". Its veto gives kCheckExtraValidation and a warning box with the exact
// message, and nothing is bound.
TEST_F(PipelineTest, ExitFieldVetoGivesCode10AndItsMessage)
{
    std::int32_t value = 0;
    TKolomGrid* grid = addGrid("Veto", [](TKolomGrid& g) { g.Column(0).SetValidatie(valPosInt); });
    KoppelGridCelInt(0, 0, grid, value);
    std::string seen;
    grid->OnExitField = [&](TKolomGrid&, const std::string& raw, bool& canExit) {
        seen = raw;
        canExit = false;
    };
    grid->SetEditedCell({0, 0});
    grid->SetCells(0, 0, "1.500");
    EXPECT_EQ(grid->ValidateCell(-1, -1), kCheckExtraValidation);
    EXPECT_EQ(seen, "1500");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "Voldoet niet aan extra validatie\r\n");
    EXPECT_EQ(boxes.Last().type, TMsgDlgType::mtWarning);
    EXPECT_EQ(value, 0);
}

// 1885 lies below the default year bounds of 1890..2090. The message lists those bounds with
// thousands dots, the typed text is kept, and nothing is bound.
TEST_F(PipelineTest, RejectedCellShowsItsMessageAndKeepsTheText)
{
    std::int32_t year = 0;
    TKolomGrid* grid = addGrid("Jaar", [](TKolomGrid& g) { g.Column(0).SetValidatie(valJaarInt); });
    KoppelGridCelInt(0, 0, grid, year);
    grid->SetEditedCell({0, 0});
    grid->SetCells(0, 0, "1885");
    EXPECT_EQ(grid->ValidateCell(-1, -1), kCheckOutOfLimits);
    EXPECT_EQ(boxes.Last().text, std::string(CheckMessages[8]) + "\r\n1.890 .. 2.090");
    EXPECT_EQ(grid->Cells(0, 0), "1885");
    EXPECT_EQ(year, 0);
    // The two-digit year binds in the century it was checked in.
    grid->Column(0).SetMinValueStr("2010");
    grid->Column(0).SetMaxValueStr("2022");
    // Traced: with the bounds set to 2010..2022, "15" is read as 2015, passes, and binds 2015.
    grid->SetCells(0, 0, "15");
    EXPECT_EQ(grid->ValidateCell(-1, -1), kCheckOk);
    EXPECT_EQ(year, 2015);
}

// The flag makes the recalculation overflow. The input is refused with one box, and the bound
// value is restored to 0. The document is left unmodified, and the current cell does not move.
TEST_F(PipelineTest, OverflowInTheRecalculationRefusesTheInputOnceAndLeavesNothing)
{
    std::int32_t value = 0;
    std::int32_t next = 0;
    TKolomGrid* grid = addGrid("Overloop", [](TKolomGrid& g) {
        g.SetKolomCount(2);
        g.Column(0).SetValidatie(valPosInt);
        g.Column(1).SetValidatie(valPosInt);
    });
    KoppelGridCelInt(0, 0, grid, value);
    KoppelGridCelInt(1, 0, grid, next);
    showHost();
    focus(grid);
    dataForm.overflow = true;
    type(grid, "5");
    key(grid, Qt::Key_Tab);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes.Last().text.find("rekenfout"), std::string::npos);
    EXPECT_EQ(value, 0); // put back
    EXPECT_FALSE(DocumentModified);
    EXPECT_EQ(grid->Current(), (TGridCoord{0, 0}));
    // The restored 0 shows as an empty cell, just as "0" strips to an empty text.
    EXPECT_EQ(Trim(grid->Cells(0, 0)), "") << "the cell shows the value the case holds";

    // A second Tab finds no pending input. No second box appears, and the recalculation count
    // stays at 1.
    key(grid, Qt::Key_Tab); // nothing is left to commit
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(dataForm.recalcs, 1);

    dataForm.overflow = false;
    // With the overflow flag off, the same input binds 5 and raises no further box.
    grid->GotoCellData(0, 0);
    type(grid, "5");
    key(grid, Qt::Key_Tab);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(boxes.Count(), 1);
}

// Any other failure of the recalculation is a fault of the program: the input is refused as well, and the box
// says what went wrong.
TEST_F(PipelineTest, OtherFailureInTheRecalculationIsShownAndTheInputRefused)
{
    // A recalculation failure other than overflow makes ValidateCell return nonzero and leaves
    // value unbound. The one box it shows carries both "Programmafout" and the failure's own text.
    std::int32_t value = 0;
    TKolomGrid* grid = addGrid("Fout", [](TKolomGrid& g) { g.Column(0).SetValidatie(valPosInt); });
    KoppelGridCelInt(0, 0, grid, value);
    dataForm.otherFailure = true;
    grid->SetEditedCell({0, 0});
    grid->SetCells(0, 0, "7");
    EXPECT_NE(grid->ValidateCell(-1, -1), 0);
    EXPECT_EQ(value, 0);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes.Last().text.find("Programmafout"), std::string::npos);
    EXPECT_NE(boxes.Last().text.find("Iets anders ging mis"), std::string::npos);
}

// This test runs without the window.
TEST_F(PipelineTest, EmptyCellBindsZeroAndReadonlyColumnIsSkipped)
{
    std::int32_t value = 7;
    std::int32_t locked = 3;
    TKolomGrid* grid = addGrid("Leeg", [](TKolomGrid& g) {
        g.SetKolomCount(2);
        g.Column(0).SetValidatie(valPosInt);
        g.Column(1).SetValidatie(valPosInt);
        g.Column(1).SetReadonly(true);
    });
    KoppelGridCelInt(0, 0, grid, value);
    KoppelGridCelInt(1, 0, grid, locked);
    // No text is set, so cell (0,0) is empty. That is accepted and binds 0 over the earlier 7.
    grid->SetEditedCell({0, 0});
    EXPECT_EQ(grid->ValidateCell(-1, -1), 0);
    EXPECT_EQ(value, 0);

    // A read-only column is skipped. Even "abc" gives code 0, shows no box and leaves locked at 3.
    grid->SetEditedCell({1, 0});
    grid->SetCells(1, 0, "abc");
    EXPECT_EQ(grid->ValidateCell(-1, -1), 0);
    EXPECT_EQ(locked, 3);
    EXPECT_EQ(boxes.Count(), 0);
}

// Text typed before a wheel move is bound before the move. Traced: 42 goes to rows[0], and the
// current cell moves down one row, to (0,1).
TEST_F(PipelineTest, TextTypedBeforeAWheelMoveIsBound)
{
    std::int32_t rows[3] = {0, 0, 0};
    TKolomGrid* grid = addGrid("Wiel", [](TKolomGrid& g) {
        g.SetRijCount(3);
        g.Column(0).SetValidatie(valPosInt);
    });
    for (int r = 0; r < 3; ++r)
        KoppelGridCelInt(0, r, grid, rows[r]);
    showHost();
    focus(grid);
    type(grid, "42");
    const QPoint centre = grid->viewport()->rect().center();
    // The pixel delta is zero and the angle delta is -120 vertically, which is one wheel notch
    // scrolling down.
    QWheelEvent wheel(centre, grid->viewport()->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &wheel);
    settle();
    EXPECT_EQ(rows[0], 42);
    EXPECT_EQ(grid->Current(), (TGridCoord{0, 1}));
    EXPECT_EQ(Trim(grid->Cells(0, 0)), "42");
}

// Traced over four columns: in the two-decimal column, the second comma is dropped silently,
// giving "1,23". In the integer column, the comma beeps once. In the J/N column, "j" over "N"
// becomes "J". In the period column, Ctrl+J fills in "01/01-31/12".
TEST_F(PipelineTest, KeystrokeFilterInTheEditor)
{
    TKolomGrid* grid = addGrid("Filter", [](TKolomGrid& g) {
        g.SetKolomCount(4);
        g.Column(0).SetValidatie(valPosExt);
        g.Column(0).SetDecs(2);
        g.Column(1).SetValidatie(valPosInt);
        g.Column(2).SetValidatie(valJN);
        g.Column(3).SetValidatie(valPeriode);
    });
    showHost();
    focus(grid);
    type(grid, "1,2,3");
    EXPECT_EQ(editorOf(grid)->text(), QStringLiteral("1,23"));
    EXPECT_EQ(beeps.Count(), 0);
    key(grid, Qt::Key_Tab);
    type(grid, "1,");
    EXPECT_EQ(editorOf(grid)->text(), QStringLiteral("1"));
    EXPECT_EQ(beeps.Count(), 1);
    key(grid, Qt::Key_Tab);
    type(grid, "N");
    type(grid, "j");
    EXPECT_EQ(editorOf(grid)->text(), QStringLiteral("J"));
    key(grid, Qt::Key_Tab);
    QTest::keyClick(editorOf(grid), Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(editorOf(grid)->text(), QStringLiteral("01/01-31/12"));
}

} // namespace
