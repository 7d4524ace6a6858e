// The calculator: its key dispatcher by key sequences, and the dialog's key preview, mode setting and paste.
#include "GridTestSupport.h"

#include "base/IniFile.h"
#include "base/ScopedOverride.h"
#include "base/wtAlg32Settings.h"
#include "controls/Rekmach.h"
#include "framework/VynMainLink.h"
#include "platform/HelpViewer.h"
#include "platform/VynMessages.h"
#include "tests/doubles/BeepRecorder.h"
#include "tests/framework/FrameworkTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The display after the keys; "S" first switches to the scientific mode, "E"/"F" are the euro buttons.
std::string Keys(const std::string& keys, TRekenState* out = nullptr)
{
    // Each call builds a fresh state; the capitals 'S', 'E' and 'F' are caught before Key so they
    // never act as keys, while other letters such as 'M', 'H', 'B', 'C' and 'D' go to Key.
    TRekenState state;
    for (const char k : keys) {
        if (k == 'S')
            state.SetScientific(true);
        else if (k == 'E' || k == 'F')
            state.Euro(k == 'F');
        else
            state.Key(k);
    }
    // The state is copied out only when asked for, after all keys, so the caller sees the same
    // state the returned display came from.
    if (out != nullptr)
        *out = state;
    return state.Display();
}

TEST(Calculator, KeySequences)
{
    // Keys are single characters here, so "2,5ML" negates and then rounds to -2, and "S2+3x4x5="
    // evaluates 3x4x5 first to give 62; without 'S', 5x0+3 is (5x0)+3 = 3.
    const struct
    {
        const char* keys;
        const char* display;
    } cases[] = {
        {"7/2=", "3,5"},      {"8/2=", "4"},        {"200+10%", "220"},     {"200x10%", "20"},
        {"200-10%", "180"},   {"50/200%", "25"},    {"S2+3x4=", "14"},      {"2+3x4=", "20"},
        {"S2+3x4x5=", "62"},  {"S2+3x4+1=", "15"},  {"S2x3+4=", "10"},      {"5/0=", "Deling door nul"},
        {"1000F", "2203,71"}, {"2203,71E", "1000"}, {"0,7x3=", "2,1"},      {"2,00005H", "2"},
        {"2,5H", "3"},        {"2,5ML", "-2"},      {"5x0+3=", "3"},        {"5x0", "0"},
        {"000", "0"},         {"0,05", "0,05"},     {"1/3=", "0,33333333"}, {"99999x99999=", "Getal te groot"},
        {"5/0=7", "7"},       {"12B", "1"},         {"5,+1=", "6"},         {"7/2=+1=", "4,5"},
        {"5+3D2=", "7"},      {"123C", "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Keys(c.keys), c.display) << c.keys;
}

TEST(Calculator, TenthDigitBeepsMinusDoesNotCount)
{
    // The recorder counts across all three calls, so the expected count climbs by one per refused
    // key: 1, 2, 3.
    BeepRecorder beeps;
    EXPECT_EQ(Keys("1234567890"), "123456789");
    EXPECT_EQ(beeps.Count(), 1);
    EXPECT_EQ(Keys("M1234567890"), "-123456789");
    EXPECT_EQ(beeps.Count(), 2);
    EXPECT_EQ(Keys("1,2,"), "1,2");
    EXPECT_EQ(beeps.Count(), 3);
}

TEST(Calculator, StartFromCellAndPaste)
{
    TRekenState state;
    // StartFromCell takes the cell's text with an operator: " 100 " with 'x', then 3, gives 300,
    // and 'P' asks to close with Ok and paste that result.
    state.StartFromCell('x', " 100 ");
    state.Key('3');
    state.Key('P');
    EXPECT_EQ(state.CloseRequest(), TRekenState::Close::Ok);
    EXPECT_TRUE(state.PasteWanted());
    EXPECT_EQ(state.Result(), "300");

    TRekenState bare; // a bare operator pastes the number before it
    bare.StartFromCell(':', "-");
    bare.Key('P');
    // With "-" as the cell text there is no number, so the result is "0" and no paste is wanted.
    EXPECT_FALSE(bare.PasteWanted());
    EXPECT_EQ(bare.Result(), "0");

    TRekenState none;
    // An operator of 0 starts nothing from the cell, so its "12" never reaches the display.
    none.StartFromCell(0, "12");
    EXPECT_EQ(none.Display(), "0");

    TRekenState error;
    error.StartFromCell('/', "5");
    error.Key('0');
    // 'P' while 5/0 shows its error sets no result and asks for no paste.
    error.Key('P');
    EXPECT_FALSE(error.ResultSet());
    EXPECT_FALSE(error.PasteWanted());
}

TEST(Calculator, Memory)
{
    TRekenState state;
    for (const char k : std::string("12="))
        state.Key(k);
    // MS stores the shown 12 and M+ adds the display again, giving 24 in memory while the display
    // keeps 12; 'C' leaves memory alone, so MR+1= gives 25.
    state.MemoryStore();
    EXPECT_TRUE(state.MemoryRecallEnabled());
    state.MemoryAdd();
    EXPECT_EQ(state.Memory(), "24");
    EXPECT_EQ(state.Display(), "12");
    state.Key('C');
    state.MemoryRecall();
    state.Key('+');
    state.Key('1');
    state.Key('=');
    EXPECT_EQ(state.Display(), "25");
    state.MemoryClear();
    EXPECT_FALSE(state.MemoryRecallEnabled());
}

// A grid's stand-in that counts the results posted to it.
class Target final : public QWidget
{
public:
    int results = 0;

protected:
    bool event(QEvent* e) override
    {
        // Only events carrying UM_CALCRESULT are counted, and returning true consumes them; all
        // others go on to QWidget.
        if (AsVynMessage(e, UM_CALCRESULT) != nullptr) {
            ++results;
            return true;
        }
        return QWidget::event(e);
    }
};

class CalculatorDialog : public ::testing::Test
{
protected:
    // The local settings file is deleted before each test so no mode written by an earlier test
    // reaches this one.
    CalculatorDialog() { std::remove(GetLokaalIniName().c_str()); }

    // The calculator leaves its result in the main window.
    fwtest::FakeMainWindow main;
    ScopedMainWindow installed{&main};
};

TEST_F(CalculatorDialog, KeysTypedIntoTheDialogAndPlakPostsToTheGrid)
{
    Target grid;
    {
        TRekenMachine dialog;
        dialog.SetPasteTarget(&grid);
        dialog.show();
        auto* display = dialog.findChild<QLabel*>(QStringLiteral("NewLabelRekm"));
        ASSERT_NE(display, nullptr);
        // ':' divides, and Delete then clears before the next sum; lowercase 'f' acts as the euro
        // button, turning 1000 into 2203,71.
        QTest::keyClicks(&dialog, QStringLiteral("7:2="));
        EXPECT_EQ(display->text(), QStringLiteral("3,5"));
        QTest::keyClick(&dialog, Qt::Key_Delete);
        QTest::keyClicks(&dialog, QStringLiteral("1000f"));
        EXPECT_EQ(display->text(), QStringLiteral("2203,71"));
        auto* plak = dialog.findChild<QAbstractButton*>(QStringLiteral("ButtonKopie"));
        ASSERT_TRUE(plak != nullptr && plak->isEnabled());
        // Clicking Plak accepts the dialog, posts one result to the grid and leaves the display
        // text as the main window's calculator result.
        QTest::mouseClick(plak, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.results, 1);
    EXPECT_EQ(WindowData().CalculatorResult(), "2203,71");
}

TEST_F(CalculatorDialog, PlakAtZeroClosesWithoutPosting)
{
    Target grid;
    {
        TRekenMachine dialog;
        dialog.SetPasteTarget(&grid);
        // Seeded from a cell holding 6, 'P' with nothing typed still posts 6 to the grid.
        dialog.StartFromCell('*', "6");
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_P);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.results, 1);
    EXPECT_EQ(WindowData().CalculatorResult(), "6");
    {
        // Without a cell start, 'P' at zero accepts the dialog but posts nothing: the count stays
        // 1 and the stored result becomes "0".
        TRekenMachine dialog;
        dialog.SetPasteTarget(&grid);
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_P);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.results, 1);
    EXPECT_EQ(WindowData().CalculatorResult(), "0");
}

TEST_F(CalculatorDialog, ModeComesFromAndGoesToTheSettingsFile)
{
    {
        IniFile settings(GetLokaalIniName());
        // A stored 2 opens the dialog with the box checked and the state scientific.
        settings.WriteInteger("RekenMachine", "Wetenschappelijk", 2);
    }
    {
        TRekenMachine dialog;
        auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("Wetenschappelijk1"));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isChecked());
        EXPECT_TRUE(dialog.State().Scientific());
        // Unchecking changes the state at once; once the dialog is destroyed the file holds 0, and
        // the -1 default would show if the key were missing.
        box->setChecked(false);
        EXPECT_FALSE(dialog.State().Scientific());
    }
    IniFile settings(GetLokaalIniName());
    EXPECT_EQ(settings.ReadInteger("RekenMachine", "Wetenschappelijk", -1), 0);
}

TEST_F(CalculatorDialog, EscapeCancelsAndTheHookRunsIt)
{
    TRekenMachine dialog;
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // The hook is emptied for this test and put back afterwards, so the hook checked is the one
    // InstallCalculator sets.
    const ScopedOverride<CalculatorHook> none(SetCalculatorHook, CalculatorHook());
    InstallCalculator();
    ASSERT_TRUE(static_cast<bool>(CurrentCalculatorHook()));
    // The hook runs the dialog modally and returns only when it closes, so the keys come from a
    // zero-delay timer that fires inside its event loop; '+' with "4" from the cell and then 3
    // gives 7.
    QTimer::singleShot(0, [] {
        if (auto* calc = qobject_cast<TRekenMachine*>(QApplication::activeModalWidget())) {
            EXPECT_EQ(HelpContextOf(calc), 102);
            QTest::keyClicks(calc, QStringLiteral("3p"));
        }
    });
    EXPECT_TRUE(CurrentCalculatorHook()(nullptr, nullptr, '+', "4"));
    EXPECT_EQ(WindowData().CalculatorResult(), "7");
}

TEST_F(CalculatorDialog, EnterWithoutACellAnswersEquals)
{
    TRekenMachine dialog;
    dialog.show();
    QTest::keyClicks(&dialog, QStringLiteral("2+3"));
    // Return goes to the focused widget when there is one, as a user's key would; with no cell to
    // paste into it evaluates 2+3 and the dialog stays open.
    QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.State().Display(), "5");
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(CalculatorDialog, Screenshot)
{
    // Only that a picture of a seeded dialog with 2,5 typed can be saved is checked, not what it
    // shows.
    TRekenMachine dialog;
    dialog.StartFromCell('x', "1000");
    dialog.show();
    QTest::keyClicks(&dialog, QStringLiteral("2,5"));
    EXPECT_TRUE(dialog.grab().save(QStringLiteral("/tmp/h19b_calculator.png")));
}

} // namespace

namespace {

class CalculatorOnAGrid : public gridtest::GridFixture
{
protected:
    fwtest::FakeMainWindow main;
    ScopedMainWindow installed{&main};
};

// An operator typed in a numeric cell opens the calculator on the cell's number; "Plak" puts the result back.
TEST_F(CalculatorOnAGrid, OperatorKeyOpensItAndPlakWritesTheCell)
{
    // The cell is bound to number, so the pasted result must arrive both there and in the cell's
    // text.
    std::int32_t number = 0;
    TKolomGrid* grid = addGrid("Reken", [](TKolomGrid& g) { g.Column(0).SetValidatie(valPosInt); });
    KoppelGridCelInt(0, 0, grid, number);
    const ScopedOverride<CalculatorHook> none(SetCalculatorHook, CalculatorHook());
    InstallCalculator();
    showHost();
    focus(grid);
    type(grid, "100");
    std::string shown;
    // Typing "x" opens the calculator modally and blocks, so this timer, set beforehand, does the
    // typing inside it and records the display seeded from the cell.
    QTimer::singleShot(0, [&shown] {
        if (auto* calc = qobject_cast<TRekenMachine*>(QApplication::activeModalWidget())) {
            shown = calc->State().Display();
            QTest::keyClicks(calc, QStringLiteral("3"));
            QTest::keyClick(calc, Qt::Key_Return); // "Plak" has the focus
        }
    });
    type(grid, "x");
    // settle lets the posted result reach the grid before the checks.
    settle();
    EXPECT_EQ(shown, "100");
    EXPECT_EQ(number, 300);
    EXPECT_EQ(grid->Cells(0, 0), "300");
}

} // namespace
