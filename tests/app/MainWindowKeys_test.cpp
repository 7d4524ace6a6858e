// The edit keys in the real main window, as a user presses them: Ctrl+Z/X/C/V, Shift+Ins and Shift+Del reach the
// focused grid's operations, the Edit menu does the same, and no control makes them crash or go astray.
#include "base/StrTypes.h"
#include "base/wtAlgAllCheck.h"
#include "casecalc/CaseFields.h"
#include "controls/KolSGrid32.h"
#include "controls/KolSGrid32Popup.h"
#include "controls/VynLabel.h"
#include "tests/app/MainWindowKit.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <string>
#include <vector>

namespace {

class MainWindowKeysTest : public mainkit::MainWindowKit
{
protected:
    static void setClipboard(const QString& text) { QApplication::clipboard()->setText(text); }
    static QString clipboard() { return QApplication::clipboard()->text(); }
    static std::string children()
    {
        return Kinderen[1].Naam.str() + "|" + Kinderen[2].Naam.str() + "|" + Kinderen[3].Naam.str();
    }
};

} // namespace

TEST_F(MainWindowKeysTest, ChildrenPastedByKeyOrMenuAreUndoneAndCopied)
{
    Start(mainkit::KitFamily::WithoutChildren); // the children's grid empty
    TKolomGrid* grid = Grid("kgGegevensKinderen");
    ASSERT_NE(grid, nullptr);
    const struct
    {
        const char* how;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* menu;
    } pastes[] = {
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, nullptr},
        {"Shift+Ins", Qt::Key_Insert, Qt::ShiftModifier, nullptr},
        {"Bewerken > Plakken", Qt::Key_unknown, {}, "mPlakken"},
    };
    for (const auto& paste : pastes) {
        SCOPED_TRACE(paste.how);
        ClickCell(grid, 1, 0);
        ASSERT_EQ(FocusName(), "kgGegevensKinderen");
        setClipboard(QStringLiteral("Piet\r\nKlaas\r\n"));
        if (paste.menu != nullptr)
            RunMenu(paste.menu);
        else
            Press(paste.key, paste.modifiers);
        EXPECT_EQ(children(), "Piet|Klaas|");
        EXPECT_EQ(Trim(grid->Cells(1, grid->FixedRows() + 1)), "Klaas");
        // Undo by key, then (for the menu's paste) by the menu.
        if (paste.menu != nullptr)
            RunMenu("mHerstel");
        else
            Press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(children(), "||");
        EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
    }

    // Ctrl+C copies the cell a click entered; Ctrl+X and Shift+Del cut it.
    setClipboard(QStringLiteral("Piet\r\nKlaas\r\n"));
    ClickCell(grid, 1, 0);
    Press(Qt::Key_V, Qt::ControlModifier);
    ClickCell(grid, 1, 1);
    setClipboard(QString());
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), QStringLiteral("Klaas"));
    RunMenu("mKopieren");
    EXPECT_EQ(clipboard(), QStringLiteral("Klaas"));
    setClipboard(QString());
    Press(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(clipboard(), QStringLiteral("Klaas"));
    EXPECT_EQ(EditorText(grid), QString());
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(EditorText(grid), QStringLiteral("Klaas"));
}

// Issue 36: the edit keys, Tab, Esc and the Edit menu on every kind of control of the window. A control without
// an edit operation of its own does nothing; none crashes, and no key is ambiguous.
TEST_F(MainWindowKeysTest, EditKeysAndMenuOnEveryControlNeverCrash)
{
    Start();
    const mainkit::QtWarnings warnings;
    const std::vector<mainkit::FocusTarget> targets = FocusTargets();
    ASSERT_GT(targets.size(), 100u);
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_C, Qt::ControlModifier},    {Qt::Key_X, Qt::ControlModifier},
                {Qt::Key_V, Qt::ControlModifier},    {Qt::Key_Z, Qt::ControlModifier},
                {Qt::Key_Insert, Qt::ShiftModifier}, {Qt::Key_Delete, Qt::ShiftModifier},
                {Qt::Key_Tab, Qt::NoModifier},       {Qt::Key_Escape, Qt::NoModifier}};
    int focused = 0;
    for (const mainkit::FocusTarget& target : targets) {
        SCOPED_TRACE(target.name);
        if (!target.page.empty() && Shown() != target.page) {
            // The keys cut and pasted: the case is opened afresh, so that its page may be left.
            Main().OpenCaseFile(CaseFile());
            apptest::settle();
            ShowPage(target.page);
            ASSERT_EQ(Shown(), target.page) << FocusName() << " " << ::testing::PrintToString(boxes.Texts());
        }
        QWidget* widget = target.widget();
        ASSERT_NE(widget, nullptr);
        for (const auto& k : keys) {
            setClipboard(QStringLiteral("1"));
            FocusOn(widget);
            if (Focus() == widget || widget->isAncestorOf(Focus()))
                ++focused;
            Press(k.key, k.modifiers);
        }
        for (const char* item : {"mKopieren", "mKnippen", "mPlakken", "mHerstel"}) {
            FocusOn(widget);
            RunMenu(item);
        }
        ASSERT_TRUE(Main().isVisible());
    }
    EXPECT_GT(focused, 100);
    for (const std::string& w : mainkit::QtWarnings::All())
        EXPECT_EQ(w.find("Ambiguous"), std::string::npos) << w;
}

// The grid's context menu is built when it is first opened; its keys work before.
TEST_F(MainWindowKeysTest, GridMenusAreBuiltOnFirstUseAndTheirKeysWorkBefore)
{
    Start();
    TKolomGrid* grid = Grid("kgGegevensKinderen");
    ASSERT_NE(grid, nullptr);
    int built = 0;
    for (TKolomGrid* g : Main().findChildren<TKolomGrid*>())
        built += g->findChild<TKolomPopUp*>() != nullptr ? 1 : 0;
    EXPECT_EQ(built, 0);
    ClickCell(grid, 1, 0);
    Type(QStringLiteral("Piet"));
    Press(Qt::Key_Tab);
    ClickCell(grid, 1, 0);
    Press(Qt::Key_Insert, Qt::ControlModifier); // "&Invoegen blanco regel"
    EXPECT_EQ(Trim(grid->Cells(1, grid->FixedRows())), "");
    EXPECT_EQ(Trim(grid->Cells(1, grid->FixedRows() + 1)), "Piet");
    EXPECT_EQ(grid->findChild<TKolomPopUp*>(), nullptr);

    // Opened, the Ctrl+G separator draws no key, and undo is offered after the change.
    Press(Qt::Key_F10, Qt::ShiftModifier);
    TKolomPopUp* menu = grid->findChild<TKolomPopUp*>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(menu->Item(7)->isSeparator());
    EXPECT_TRUE(menu->Item(7)->shortcut().isEmpty());
    EXPECT_TRUE(menu->Item(0)->isEnabled());
    ClosePopup(menu);
}

// A function key the page has no use for still takes the text typed into a cell first, as every function key does.
TEST_F(MainWindowKeysTest, AFunctionKeyTakesTheTypedCellFirst)
{
    Start(mainkit::KitFamily::WithoutChildren); // the children's grid empty
    TKolomGrid* grid = Grid("kgGegevensKinderen");
    ASSERT_NE(grid, nullptr);
    const std::string page = Shown();
    const struct
    {
        Qt::Key key;
        const char* name; // typed over the name the key before took
    } keys[] = {{Qt::Key_F2, "Piet"}, {Qt::Key_F4, "Klaas"}, {Qt::Key_F6, "Jan"},
                {Qt::Key_F8, "Kees"}, {Qt::Key_F9, "Joop"},  {Qt::Key_F11, "Henk"}};
    std::string before;
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        ClickCell(grid, 1, 0);
        Type(QString::fromLatin1(k.name));
        ASSERT_EQ(Kinderen[1].Naam.str(), before) << "typed, not yet taken";
        Press(k.key);
        EXPECT_EQ(Kinderen[1].Naam.str(), k.name);
        EXPECT_EQ(Shown(), page);
        EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
        Press(Qt::Key_Tab); // out of the cell: the next click selects its text
        before = k.name;
    }
}

// Entering a cell by click or Tab selects its text, so typing replaces it; what a full cell cannot take is said.
TEST_F(MainWindowKeysTest, TypingReplacesTheEnteredCellAndAFullCellSaysSo)
{
    Start();
    TKolomGrid* born = Grid("kgGebDatMan");
    ClickCell(born, 0, 0);
    EXPECT_EQ(born->InplaceEditor()->selectedText(), EditorText(born));
    Type(QStringLiteral("02021956"));
    Press(Qt::Key_Tab);
    EXPECT_EQ(Str40[str40::GebDatumOuder1].str(), "02021956");
    EXPECT_EQ(boxes.Count(), 0);

    // A second click puts the caret in the full date: typed into, it takes the new date.
    ClickCell(born, 0, 0);
    ClickCell(born, 0, 0);
    ASSERT_FALSE(born->InplaceEditor()->hasSelectedText());
    Type(QStringLiteral("03031957"));
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
    Press(Qt::Key_Tab);
    EXPECT_EQ(Str40[str40::GebDatumOuder1].str(), "03031957");
    EXPECT_EQ(boxes.Count(), 0);

    // A full cell of a grid of several cells says how to replace its text there, and that way works.
    TKolomGrid* children = Grid("kgGegevensKinderen");
    ClickCell(children, 1, 0);
    Type(QString(60, QLatin1Char('a')));
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
    const std::string full = FullCellHint(children).toStdString();
    EXPECT_NE(full.find("Dit veld is vol"), std::string::npos) << full;
    EXPECT_EQ(full.find("Ctrl+A"), std::string::npos) << full;
    EXPECT_NE(full.find("Shift+Home"), std::string::npos) << full;
    Press(Qt::Key_Home, Qt::ShiftModifier);
    Type(QStringLiteral("Piet"));
    EXPECT_EQ(EditorText(children), QStringLiteral("Piet"));
    boxes.Clear();

    // A growth of 0,00 entered by Tab takes the 5 typed.
    ShowPage("Bezit/Gezamenlijk vermogen");
    TKolomGrid* assets = Grid("kgWaardeGez");
    ClickCell(assets, 0, 8);
    Press(Qt::Key_Tab);
    ASSERT_EQ(assets->Current().X, 1);
    EXPECT_EQ(assets->InplaceEditor()->selectedText(), EditorText(assets));
    Type(QStringLiteral("5"));
    EXPECT_EQ(EditorText(assets), QStringLiteral("5"));
    Press(Qt::Key_Down);
    EXPECT_EQ(Bezit[1][9].Groei.get(), 5);
}

// Undo from the keys, the menu and the grid's menu: the grid's undo list, and the editor's own typing.
TEST_F(MainWindowKeysTest, UndoWorksFromKeysMenuAndPopup)
{
    Start(mainkit::KitFamily::WithoutChildren); // the children's grid empty
    // Typing into an empty cell leaves no entry: the editor undoes its own typing.
    TKolomGrid* children = Grid("kgGegevensKinderen");
    ClickCell(children, 1, 0);
    Type(QStringLiteral("Piet"));
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(EditorText(children), QString());

    TKolomGrid* name = Grid("kgNaamMan");
    for (const char* how : {"Ctrl+Z", "Bewerken > Herstel"}) {
        SCOPED_TRACE(how);
        ClickCell(name, 0, 0);
        Press(Qt::Key_Right); // to the end of the selected text
        Type(QStringLiteral("Y"));
        EXPECT_EQ(EditorText(name), QStringLiteral("JanY"));
        // The grid's menu offers the undo now.
        Press(Qt::Key_F10, Qt::ShiftModifier);
        TKolomPopUp* menu = name->PopUp();
        EXPECT_TRUE(menu->isVisible());
        EXPECT_TRUE(menu->Item(0)->isEnabled());
        ClosePopup(menu);
        if (std::string(how) == "Ctrl+Z")
            Press(Qt::Key_Z, Qt::ControlModifier);
        else
            RunMenu("mHerstel");
        EXPECT_EQ(Trim(name->Cells(0, 0)), "Jan");
        EXPECT_EQ(Str40[str40::NaamOuder1].str(), "Jan");
    }
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();

    // An entry whose grid is on a page not shown cannot be undone: the item is greyed.
    ClickCell(name, 0, 0);
    Press(Qt::Key_Right);
    Type(QStringLiteral("Y"));
    Press(Qt::Key_Tab);
    ShowPage("Bezit/Gezamenlijk vermogen");
    TKolomGrid* assets = Grid("kgWaardeGez");
    ClickCell(assets, 0, 0);
    Press(Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(assets->PopUp()->isVisible());
    EXPECT_FALSE(assets->PopUp()->Item(0)->isEnabled());
    ClosePopup(assets->PopUp());
}

// A refused value shows its warning once, also when the box takes the focus as a real one does.
TEST_F(MainWindowKeysTest, ARefusedValueWarnsOnce)
{
    Start();
    mainkit::FocusTakingBoxes shownBoxes;
    ClickCell(Grid("kgGebDatMan"), 0, 0);
    Type(QStringLiteral("31022020"));
    Press(Qt::Key_Tab);
    EXPECT_EQ(shownBoxes.texts.size(), 1u) << ::testing::PrintToString(shownBoxes.texts);
    EXPECT_EQ(Str40[str40::GebDatumOuder1].str(), "01011955");
    Main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
}

TEST_F(MainWindowKeysTest, ARefusedGrowthWarnsOnce)
{
    Start();
    mainkit::FocusTakingBoxes shownBoxes;
    ShowPage("Bezit/Gezamenlijk vermogen");
    ClickCell(Grid("kgWaardeGez"), 1, 4);
    Type(QStringLiteral("99999"));
    Press(Qt::Key_Return);
    EXPECT_EQ(shownBoxes.texts.size(), 1u) << ::testing::PrintToString(shownBoxes.texts);
    EXPECT_EQ(Bezit[1][5].Groei.get(), 2);
}

// The grid menu's "Plak" of a value the column takes nothing of says so and keeps the cell.
TEST_F(MainWindowKeysTest, APasteThatCannotBeTakenIsRefusedAndSaid)
{
    Start();
    ShowPage("Personalia/Personen");
    TKolomGrid* born = Grid("kgGebDatMan");
    ClickCell(born, 0, 0);
    setClipboard(QStringLiteral("abc"));
    Press(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(born->PopUp()->isVisible());
    ASSERT_TRUE(born->PopUp()->Item(2)->isEnabled());
    ASSERT_EQ(born->InplaceEditor()->selectedText(), EditorText(born));
    born->PopUp()->Item(2)->trigger();
    apptest::settle();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes.Texts().front().find(std::string(CheckMessages[1])), std::string::npos);
    EXPECT_EQ(Str40[str40::GebDatumOuder1].str(), "01011955");
}

// Ctrl with every letter, on the grid and in its cell editor, in every grid of every page: a key the editor leaves
// alone goes back up to the grid, which must not hand it to the editor again (Ctrl+H did, until the stack ran out).
// Ctrl+H itself is the backspace character and deletes as Backspace does.
TEST_F(MainWindowKeysTest, CtrlWithEveryLetterInEveryGridEndsAndCtrlHIsBackspace)
{
    Start();
    // Ctrl+P and Ctrl+O open their dialogs: they are closed as they come.
    mainkit::DialogWalker walker;
    walker.inside["QDialog"] = [](QWidget*) {};
    std::vector<mainkit::FocusTarget> grids;
    for (const mainkit::FocusTarget& target : FocusTargets())
        if (target.name.find(" kg") != std::string::npos && dynamic_cast<TKolomGrid*>(target.widget()) != nullptr)
            grids.push_back(target);
    ASSERT_GT(grids.size(), 10u);
    int edited = 0;
    for (const mainkit::FocusTarget& target : grids) {
        SCOPED_TRACE(target.name);
        for (const bool inEditor : {false, true}) {
            for (int letter = Qt::Key_A; letter <= Qt::Key_Z; ++letter) {
                for (const Qt::KeyboardModifiers modifiers :
                     {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
                    if (Shown() != target.page) {
                        // Ctrl+N and Ctrl+O leave the page: the case is opened afresh.
                        Main().OpenCaseFile(CaseFile());
                        apptest::settle();
                        ShowPage(target.page);
                        ASSERT_EQ(Shown(), target.page) << FocusName();
                    }
                    auto* grid = dynamic_cast<TKolomGrid*>(target.widget());
                    ASSERT_NE(grid, nullptr);
                    FocusOn(grid);
                    if (inEditor && grid->RowCount() > grid->FixedRows() && grid->ColCount() > grid->FixedCols()) {
                        ClickCell(grid, grid->FixedCols(), 0);
                        edited += Focus() == grid->InplaceEditor() ? 1 : 0;
                    }
                    Press(static_cast<Qt::Key>(letter), modifiers);
                    ASSERT_TRUE(Main().isVisible());
                }
            }
        }
    }
    EXPECT_GT(edited, 100);

    Main().OpenCaseFile(CaseFile());
    apptest::settle();
    ShowPage("Personalia/Personen");
    Main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    TKolomGrid* grid = Grid("kgGegevensKinderen");
    ASSERT_NE(grid, nullptr);
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
        ClickCell(grid, 1, 0);
        ASSERT_EQ(Focus(), grid->InplaceEditor());
        Type(QStringLiteral("Piet"));
        const QString typed = EditorText(grid);
        ASSERT_TRUE(typed.endsWith(QStringLiteral("Piet"))) << typed.toStdString();
        Press(Qt::Key_H, modifiers);
        EXPECT_EQ(EditorText(grid), typed.chopped(1));
        Press(Qt::Key_Escape);
    }
}
