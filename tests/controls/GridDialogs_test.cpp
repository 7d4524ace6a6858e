// The grid's dialogs: block copy and clear, country code and date picker, driven offscreen.
#include "GridTestSupport.h"

#include "base/StrTypes.h"
#include "base/clock.h"
#include "controls/GridDialogs.h"
#include "controls/KolSGrid32Rules.h"
#include "controls/VynKoppel.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QFontMetrics>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <functional>

using namespace gridtest;

namespace {

// Runs `act` on the modal dialog once it is shown.
void WhenModal(std::function<void(QWidget*)> act)
{
    // A zero-delay timer fires only when an event loop runs, and the modal dialog's own loop is
    // the next one to run. So WhenModal must be called before the call that opens the dialog, and
    // the callback then finds that dialog as the active modal widget.
    QTimer::singleShot(0, [act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        act(modal);
    });
}

void Click(QWidget* dialog, const char* name)
{
    // Buttons are found by object name. A failed ASSERT here returns only from this helper, not
    // from the test, and the message names the missing button.
    auto* button = dialog->findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

TEST(GridCopyDlg, CopiesTheRawTextsOfTheSelection)
{
    TGridCopyDlg dialog;
    dialog.SetSize(4, 3, 1, 1);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            dialog.SetCell(column, row, "shown", column == 0 || row == 0 ? "kop" : std::string(1, 'a' + column - 1));
    dialog.show();
    // The selection reaches into the fixed column: only data cells count.
    dialog.Grid1()->setRangeSelected(QTableWidgetSelectionRange(0, 0, 2, 3), true);
    QTest::keyClick(dialog.Grid1(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(dialog.result(), mrOk);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a\tb\tc\r\na\tb\tc\r\n"));

    // Ctrl+X closes the dialog with mrYes instead of mrOk. With no fixed rows or columns the
    // single cell gives its raw "1250", not its shown "1.250", followed by CRLF.
    TGridCopyDlg cut;
    cut.SetSize(2, 2, 0, 0);
    cut.SetCell(1, 1, "1.250", "1250");
    cut.show();
    cut.Grid1()->setRangeSelected(QTableWidgetSelectionRange(1, 1, 1, 1), true);
    QTest::keyClick(cut.Grid1(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(cut.result(), mrYes);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1250\r\n"));
}

class GridDialogsTest : public GridFixture
{
protected:
    // Gives every column the same validation type. A maxKars of zero leaves the columns' maximum
    // length unset.
    TKolomGrid* textGrid(int columns, int rows, TvalType type = valTekst, int maxKars = 0)
    {
        return addGrid("Grid", [=](TKolomGrid& g) {
            g.SetKolomCount(columns);
            g.SetRijCount(rows);
            for (int c = 0; c < columns; ++c) {
                g.Column(c).SetValidatie(type);
                if (maxKars > 0)
                    g.Column(c).SetMaxKars(maxKars);
            }
        });
    }
};

TEST_F(GridDialogsTest, DeleteInTheBlockDialogClearsTheSelectionWithOneUndoEntry)
{
    TKolomGrid* grid = textGrid(3, 3);
    const int f = grid->FixedRows();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            grid->SetCells(column, row + f, std::string(1, 'a' + column) + std::to_string(row));
    grid->SetColumnReadOnly(2, true);
    showHost();
    // The dialog's rows are addressed with the same fixed-row offset f as the grid's. The range
    // covers both data rows f and f+1 across all three columns, so row f+2 stays outside it.
    WhenModal([f](QWidget* dialog) {
        auto* grid1 = dialog->findChild<QTableWidget*>(QStringLiteral("Grid1"));
        ASSERT_NE(grid1, nullptr);
        grid1->clearSelection();
        grid1->setRangeSelected(QTableWidgetSelectionRange(f, 0, f + 1, 2), true);
        QTest::keyClick(grid1, Qt::Key_Delete);
    });
    // Counts recalculations from this point on, so any made while setting up are left out.
    const int before = dataForm.recalcs;
    EXPECT_TRUE(RunGridCopyDialog(*grid));
    EXPECT_EQ(grid->Cells(0, f), "");
    EXPECT_EQ(grid->Cells(1, f + 1), "");
    // Only the editable cells of the selection are cleared.
    EXPECT_EQ(grid->Cells(2, f), "c0"); // read-only column kept
    EXPECT_EQ(grid->Cells(0, f + 2), "a2");
    EXPECT_EQ(dataForm.recalcs - before, 0) << "no bound value changed: nothing to recalculate";
    ASSERT_EQ(host.Bindings().UndoList().Count(), 1);
    const TUndoRec* undo = host.Bindings().UndoList().Last();
    EXPECT_EQ(undo->Column, 0);
    EXPECT_EQ(undo->Row, f);
    // The single undo entry is anchored at the selection's top-left cell. It holds the texts of
    // the whole selection, the kept read-only column included: tab-separated, with CRLF after each
    // row.
    EXPECT_EQ(undo->Texts, "a0\tb0\tc0\r\na1\tb1\tc1\r\n");
    EXPECT_TRUE(AutoRecalc);
}

// A clear the figures cannot take is refused whole: the cells keep their texts and no undo entry is left.
TEST_F(GridDialogsTest, ARefusedClearInTheBlockDialogLeavesNothingBehind)
{
    std::int32_t first = 5;
    std::int32_t second = 7;
    TKolomGrid* grid = textGrid(1, 2, valPosInt);
    KoppelGridCelInt(0, 0, grid, first);
    KoppelGridCelInt(0, 1, grid, second);
    // Writes the bound values 5 and 7 into the cells before the dialog opens, so the clear has
    // something to remove.
    VarsNaarControls(host.Bindings());
    const int f = grid->FixedRows();
    showHost();
    WhenModal([f](QWidget* dialog) {
        auto* grid1 = dialog->findChild<QTableWidget*>(QStringLiteral("Grid1"));
        ASSERT_NE(grid1, nullptr);
        grid1->clearSelection();
        grid1->setRangeSelected(QTableWidgetSelectionRange(f, 0, f + 1, 0), true);
        QTest::keyClick(grid1, Qt::Key_Delete);
    });
    // DocumentModified is cleared first, so a change left behind by the refused clear would show
    // here.
    DocumentModified = false;
    // Makes the recorder's Recalc throw IntOverflowError. The dialog must then roll back the two
    // bound integers, the cell texts and the undo entry, and show the overflow message exactly
    // once.
    dataForm.overflow = true;
    EXPECT_FALSE(RunGridCopyDialog(*grid));
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, 7);
    EXPECT_EQ(Trim(grid->Cells(0, f)), "5");
    EXPECT_EQ(Trim(grid->Cells(0, f + 1)), "7");
    EXPECT_FALSE(DocumentModified);
    EXPECT_EQ(host.Bindings().UndoList().Count(), 0);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, std::string(kCalcOverflowMessage));
}

TEST_F(GridDialogsTest, CancelledBlockDialogAndOneCellGridChangeNothing)
{
    TKolomGrid* grid = textGrid(2, 2);
    grid->SetCells(0, grid->FixedRows(), "x");
    showHost();
    // Cancel returns false and must leave the cell and the undo list untouched.
    WhenModal([](QWidget* dialog) { Click(dialog, "bbCancel"); });
    EXPECT_FALSE(RunGridCopyDialog(*grid));
    EXPECT_EQ(grid->Cells(0, grid->FixedRows()), "x");
    EXPECT_EQ(host.Bindings().UndoList().Count(), 0);

    TKolomGrid* single = textGrid(1, 1);
    // No WhenModal is queued here, because a one-cell grid returns false before any dialog is
    // shown.
    EXPECT_FALSE(RunGridCopyDialog(*single)); // no dialog opens: nothing to answer it
}

// A narrow grid with a long heading and a long value: in the block dialog every text shows whole, headings wrapped
// between their words.
TEST_F(GridDialogsTest, TheBlockDialogShowsHeadingsAndValuesWhole)
{
    // A maximum of three characters keeps the columns narrow, while the heading and the value in
    // column 0 are much longer than that.
    TKolomGrid* grid = textGrid(2, 2, valTekst, 3);
    grid->Column(0).SetKopRegel("Erft bij eerste overlijden");
    grid->Column(1).SetKopRegel("Geboren");
    const int f = grid->FixedRows();
    grid->SetCells(1, f, "05/06/1960");
    grid->SetCells(0, f + 1, "Langstlevende");
    showHost();
    bool seen = false;
    // `seen` proves the callback ran. If no dialog opened, the loop's checks would never run and
    // the test would pass on nothing.
    WhenModal([&seen](QWidget* dialog) {
        seen = true;
        auto* grid1 = dialog->findChild<QTableWidget*>(QStringLiteral("Grid1"));
        ASSERT_NE(grid1, nullptr);
        const QFontMetrics metrics(grid1->font());
        for (int row = 0; row < grid1->rowCount(); ++row) {
            for (int column = 0; column < grid1->columnCount(); ++column) {
                const QTableWidgetItem* item = grid1->item(row, column);
                if (item == nullptr || item->text().isEmpty())
                    continue;
                SCOPED_TRACE(item->text().toStdString());
                // Measures the word-wrapped text in a box 6 pixels narrower than the column and
                // 1000 high. The text counts as whole when both the wrapped width and the wrapped
                // height fit the column less that margin and the row.
                const QRect needed = metrics.boundingRect(QRect(0, 0, grid1->columnWidth(column) - 6, 1000),
                                                          Qt::TextWordWrap, item->text());
                EXPECT_LE(needed.width(), grid1->columnWidth(column) - 6);
                EXPECT_LE(needed.height(), grid1->rowHeight(row));
                const QRect cell = grid1->visualItemRect(item);
                // The item's cell must also lie inside the viewport, so no cell is scrolled or
                // clipped out of view.
                EXPECT_TRUE(grid1->viewport()->rect().contains(cell));
            }
        }
        Click(dialog, "bbCancel");
    });
    EXPECT_FALSE(RunGridCopyDialog(*grid));
    EXPECT_TRUE(seen);
}

TEST(CountryList, KindsAndNames)
{
    TLanden list;
    // The same list is reused for each load, so each kind replaces the previous contents. Kind 1
    // gives 250 entries, headed by "(geen)" with an empty code; kind 2 gives one entry; kind 4
    // leaves the list empty.
    LoadCountryList(list, 1);
    ASSERT_EQ(list.size(), 250U);
    EXPECT_EQ(list.front().Naam, "(geen)");
    EXPECT_EQ(list.front().Code, "");
    EXPECT_EQ(list[1].Code, "AFG");
    EXPECT_EQ(list[2].Naam, "\xC5land");
    EXPECT_EQ(list.back().Code, "CHE");
    EXPECT_EQ(list.back().Naam, "Zwitserland");
    LoadCountryList(list, 2);
    ASSERT_EQ(list.size(), 1U);
    EXPECT_EQ(list.front().Code, "xxx");
    LoadCountryList(list, 4);
    EXPECT_TRUE(list.empty());
}

TEST(CountryDialog, SelectsByCodeAndName)
{
    TdlgLand dialog;
    // Asking for the selected code before Fill throws EVynFouten.
    EXPECT_THROW((void)dialog.SelectedCode(), EVynFouten);
    dialog.Fill(1);
    EXPECT_EQ(dialog.Count(), 250);
    dialog.SelectByCode("NLD");
    EXPECT_EQ(dialog.SelectedName(), "Nederland");
    // Codes are matched case-sensitively, so a lower-case code finds nothing and SelectedCode
    // reports an empty code.
    dialog.SelectByCode("nld"); // the caller upper-cases
    EXPECT_EQ(dialog.SelectedCode(), "");
    // Names are matched without regard to case. An unknown name keeps the current selection, and
    // an empty name selects item 0.
    dialog.SelectByName("zwitserland");
    EXPECT_EQ(dialog.SelectedCode(), "CHE");
    dialog.SelectByName("Atlantis");
    EXPECT_EQ(dialog.SelectedCode(), "CHE");
    dialog.SelectByName("");
    EXPECT_EQ(dialog.ItemIndex(), 0);
    dialog.show();
    // A letter key moves the selection to an entry whose name starts with that letter.
    QTest::keyClick(&dialog, Qt::Key_N);
    EXPECT_EQ(dialog.SelectedName(), "Namibi\xEB");
    dialog.SelectByCode("NLD");
    EXPECT_TRUE(dialog.grab().save(QStringLiteral("/tmp/h19b_country.png")));
}

// The cell text " nld" has a leading space and lower case, yet "Nederland" is preselected: the
// caller cleans the code up before selecting. OK writes the upper-case code back.
TEST_F(GridDialogsTest, CountryDialogPreselectsTheCellsCodeAndWritesTheChoice)
{
    TKolomGrid* grid = textGrid(1, 2, valTekst, 3);
    const int f = grid->FixedRows();
    grid->SetCells(0, f, " nld");
    grid->SetCells(0, f + 1, "XYZ");
    showHost();
    std::string preselected;
    WhenModal([&](QWidget* dialog) {
        preselected = static_cast<TdlgLand*>(dialog)->SelectedName();
        Click(dialog, "bbOk");
    });
    EXPECT_TRUE(RunCountryDialog(*grid, 0, f));
    EXPECT_EQ(preselected, "Nederland");
    EXPECT_EQ(grid->Cells(0, f), "NLD");

    WhenModal([&](QWidget* dialog) {
        preselected = static_cast<TdlgLand*>(dialog)->SelectedName();
        Click(dialog, "bbOk");
    });
    // An unknown code preselects the "(geen)" entry, and OK then writes its empty code, clearing
    // the cell.
    EXPECT_TRUE(RunCountryDialog(*grid, 0, f + 1));
    EXPECT_EQ(preselected, "(geen)");
    EXPECT_EQ(grid->Cells(0, f + 1), "");

    TKolomGrid* numbers = textGrid(1, 1, valPosInt);
    // A number column opens no country dialog and returns false.
    EXPECT_FALSE(RunCountryDialog(*numbers, 0, numbers->FixedRows()));
}

TEST(DatePicker, PageKeysMoveAMonthKeepingTheDayOrTheMonthsLastDay)
{
    // The day is kept when the target month has it. Day 31 moved into a 28-day month gives the
    // 28th, and moving on from the last month rolls over into the next year.
    EXPECT_EQ(TdlgKiesDatum::MoveMonth(QDate(2021, 1, 31), 1), QDate(2021, 2, 28));
    EXPECT_EQ(TdlgKiesDatum::MoveMonth(QDate(2021, 3, 15), -1), QDate(2021, 2, 15));
    EXPECT_EQ(TdlgKiesDatum::MoveMonth(QDate(2021, 12, 31), 1), QDate(2022, 1, 31));

    TdlgKiesDatum dialog;
    dialog.Calendar()->setSelectedDate(QDate(2021, 1, 31));
    dialog.show();
    // PageDown in the calendar moves by MoveMonth, so the 31st becomes the month's last day. Weeks
    // start on Monday.
    QTest::keyClick(dialog.Calendar(), Qt::Key_PageDown);
    EXPECT_EQ(dialog.Calendar()->selectedDate(), QDate(2021, 2, 28));
    EXPECT_EQ(dialog.Calendar()->firstDayOfWeek(), Qt::Monday);
}

TEST_F(GridDialogsTest, CancelledCalendarLeavesTheCellOkWritesTheDate)
{
    // Fixes the clock, so a cell without a date opens the calendar on that day.
    const ScopedClock clock(LocalDateTime{2021, 3, 15, 12, 0, 0, 0});
    TKolomGrid* grid = addGrid("Datums", [](TKolomGrid& g) {
        g.SetKolomCount(3);
        g.SetRijCount(1);
        g.Column(0).SetValidatie(valTekst);
        g.Column(0).SetMaxKars(30);
        g.Column(1).SetValidatie(valDatumEE);
        g.Column(2).SetValidatie(valDatum);
    });
    const int f = grid->FixedRows();
    grid->SetCells(0, f, "oud");
    showHost();
    WhenModal([](QWidget* dialog) { Click(dialog, "sbCancel"); });
    // sbCancel returns false, and the text "oud" stays.
    EXPECT_FALSE(RunDatePicker(*grid, 0, f));
    EXPECT_EQ(grid->Cells(0, f), "oud");

    WhenModal([](QWidget* dialog) {
        auto* calendar = dialog->findChild<QCalendarWidget*>(QStringLiteral("MonthCalendar1"));
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->selectedDate(), QDate(2021, 3, 15));
        // PageUp goes back one month from the clock's day, and Return confirms. A text column gets
        // the date written out with the month's name.
        QTest::keyClick(calendar, Qt::Key_PageUp);
        QTest::keyClick(calendar, Qt::Key_Return);
    });
    EXPECT_TRUE(RunDatePicker(*grid, 0, f));
    EXPECT_EQ(grid->Cells(0, f), "15 februari 2021");

    WhenModal([](QWidget* dialog) { Click(dialog, "sbOk"); });
    EXPECT_TRUE(RunDatePicker(*grid, 1, f));
    // A valDatumEE column confirmed with OK gets the clock's date. StripString removes its
    // formatting, leaving the eight digits day, month and year.
    EXPECT_EQ(StripString(grid->Cells(1, f), grid->Column(1)), "15032021");

    EXPECT_FALSE(RunDatePicker(*grid, 2, f)); // no calendar in a valDatum column
}

TEST(DatePicker, PickDateCutsToTheMaximumLength)
{
    std::string text = "01022020";
    WhenModal([](QWidget* dialog) { Click(dialog, "sbOk"); });
    // The picked date is cut to the given maximum: the eight-digit text keeps its first six
    // characters.
    EXPECT_TRUE(PickDate(text, 6));
    EXPECT_EQ(text, "010220");
}

} // namespace
