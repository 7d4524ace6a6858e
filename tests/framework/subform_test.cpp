/*
 * Drives a page form through a fake main window and checks how it picks pages, mirrors them in the
 * tab strip, reacts to keys and leaves pages. The fixture builds the four-page TestPageForm in two
 * phases, attaches it and makes it the fake main window's current form, while ScopedMainWindow
 * installs that fake for the whole test. Assertions then read the fake's counters, commands and
 * tab strip. Keys go through press and release as real Qt events, so the form's own key handling,
 * including its tracking of held keys, runs as it does in use. A last test, outside the fixture,
 * checks which main window a page form finds as its host.
 */
#include "FrameworkTestSupport.h"

#include "framework/VynSubForm.h"
#include "platform/HelpViewer.h"
#include "platform/TwoPhase.h"
#include "platform/VynMessages.h"

#include "tests/doubles/FakeHelpViewer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <set>

using namespace fwtest;

namespace {

// Pages "Personen", "_Verborgen" (no tab), "Kinderen", "Adres"; availability scripted.
class TestPageForm final : public TVynSubForm
{
public:
    // Passes nullptr where HostedPageForm passes its parent widget, so this form lies in no widget
    // tree.
    explicit TestPageForm(const TwoPhaseKey& key) : TVynSubForm(key, nullptr)
    {
        setObjectName(QStringLiteral("Personalia"));
        auto* notebook = new TVynNb(this);
        // Pages are added in the loop's order, so "Personen" is page 0, "_Verborgen" 1, "Kinderen"
        // 2 and "Adres" 3; every test uses these indices.
        for (const char* name : {"Personen", "_Verborgen", "Kinderen", "Adres"})
            notebook->AddPage(name);
    }
    // A page counts as available only when the base allows it and its index is not in hidden, so a
    // test can withdraw pages at any moment, even after StartSubForm.
    bool PageAvailable(int page) override { return TVynSubForm::PageAvailable(page) && !hidden.count(page); }

    using TVynSubForm::SetStateForTest;

    // Indices of pages the test withdraws; empty by default, so every page the base allows stays
    // available.
    std::set<int> hidden;
};

// A page form that tells which main window it lies in.
class HostedPageForm final : public TVynSubForm
{
public:
    // Only passes the parent on, so the form lies wherever the test puts it in a widget tree.
    HostedPageForm(const TwoPhaseKey& key, QWidget* parent) : TVynSubForm(key, parent) {}
    using TVynSubForm::Host;
};

// The framework's double as a widget, for a page form to lie in.
class MainWindowWidget final : public QWidget, public TestMainWindowBase
{
public:
    // The widget is its own window, and the host test expects a page form inside it to report it
    // as its host.
    [[nodiscard]] QWidget* Window() override { return this; }
    [[nodiscard]] IDataForm* DataForm() override { return nullptr; }
};

class SubFormTest : public ::testing::Test
{
protected:
    // scoped receives main's address in the initializer list; this works because main is declared
    // before scoped and so is built first.
    SubFormTest() : scoped(&main)
    {
        // Two-phase creation, then Attach(nullptr), and the form is recorded as main.current so
        // the fake main window answers for it.
        form = CreateTwoPhase<TestPageForm>();
        form->Attach(nullptr);
        main.current = form;
    }
    // Runs before the members are destroyed, so the form goes while scoped still has the fake main
    // window installed and main still exists.
    ~SubFormTest() override { DestroyTwoPhase(form); }

    // The event carries no text and is delivered at once by sendEvent, so each expectation after
    // press sees its full effect; autoRepeat marks a key that is held down.
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool autoRepeat = false)
    {
        QKeyEvent event(QEvent::KeyPress, key, mods, QString(), autoRepeat);
        QApplication::sendEvent(target(), &event);
    }
    void release(int key)
    {
        QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target(), &event);
    }
    // Keys go to the focused widget when it lies inside the form, such as a grid given focus by a
    // test, and otherwise to the form itself, so focus left elsewhere never takes them.
    QWidget* target()
    {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr && form->isAncestorOf(focus) ? focus : form;
    }

    StateGuard state;
    FakeMainWindow main;
    ScopedMainWindow scoped;
    TestPageForm* form = nullptr;
};

TEST_F(SubFormTest, GeldigePaginaChoosesAnAvailablePage)
{
    // With pages 0 and 3 withdrawn only 1 and 2 remain, so "first available" means 1 and "last
    // available" means 2 in the cases below.
    form->hidden = {0, 3};
    struct Case
    {
        const char* name;
        int current;
        int page;
        int expected;
    };
    // Each case sets PagNr to current and asks GeldigePagina for page: -1 and kLastPage give the
    // first and last available page, kCurrentPage keeps an available current page, and a hidden,
    // out-of-range or missing current page falls back to page 1.
    const Case cases[] = {
        {"-1: the first available", 2, -1, 1},
        {"max: the last available", 2, kLastPage, 2},
        {"-2: the current one", 2, kCurrentPage, 2},
        {"-2 with the current one hidden: the first", 3, kCurrentPage, 1},
        {"-2 before any page: the first", -1, kCurrentPage, 1},
        {"an available page", 1, 2, 2},
        {"a hidden page: the first", 1, 3, 1},
        {"beyond the pages: the first", 1, 9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->PagNr = c.current;
        EXPECT_EQ(GeldigePagina(*form, c.page), c.expected);
    }
    // With no page available, both the first and the last lookup give -1.
    form->hidden = {0, 1, 2, 3};
    EXPECT_EQ(GeldigePagina(*form, -1), -1);
    EXPECT_EQ(GeldigePagina(*form, kLastPage), -1);
}

TEST_F(SubFormTest, PageNamedWithUnderscoreHasNoTabAndShowsTheTabBeforeIt)
{
    form->StartSubForm(0);
    // The tab strip leaves out "_Verborgen", so it has three tabs for four pages.
    EXPECT_EQ(main.tabStrip.tabs, (std::vector<std::string>{"Personen", "Kinderen", "Adres"}));
    EXPECT_TRUE(main.tabStrip.visible);
    // PageDown does go to the tabless page 1; the strip then keeps index 0, the tab before it,
    // while the notebook shows index 1.
    press(Qt::Key_PageDown);
    release(Qt::Key_PageDown);
    EXPECT_EQ(form->PagNr, 1);
    EXPECT_EQ(form->CurrentPageName(), "_Verborgen");
    EXPECT_EQ(main.tabStrip.index, 0);
    EXPECT_EQ(form->Notebook->currentIndex(), 1);
}

TEST_F(SubFormTest, PageDownOnTheLastPageOfTheLastFormStays)
{
    form->StartSubForm(3);
    EXPECT_NE(form->State(), TPageState::Stale);
    // On page 3 of the last form, PageDown asks the main window once for the next form and the
    // page stays 3.
    press(Qt::Key_PageDown);
    EXPECT_EQ(form->PagNr, 3);
    EXPECT_NE(form->State(), TPageState::Stale) << "the next leave asks again";
    EXPECT_EQ(main.nextFormCalls, 1);
}

TEST_F(SubFormTest, NextAndPreviousTabSkipUnavailablePagesAndCrossForms)
{
    form->StartSubForm(0);
    form->hidden = {2}; // "Kinderen", the second tab
    // NextTab moves by tab, so from page 0 it passes the tabless page 1 and the hidden page 2 and
    // lands on 3, unlike PageDown in the test above.
    form->NextTab();
    EXPECT_EQ(form->PagNr, 3);
    EXPECT_EQ(main.tabStrip.index, 1); // the tabs count the available pages only: "Adres" is the second
    // With no tab after "Adres", NextTab asks the main window for the next form and the page stays
    // 3.
    form->NextTab();
    EXPECT_EQ(main.nextFormCalls, 1);
    EXPECT_EQ(form->PagNr, 3);
    // PreviousTab likewise passes pages 2 and 1 back to page 0; one more step asks for the
    // previous form.
    form->PreviousTab();
    EXPECT_EQ(form->PagNr, 0);
    EXPECT_EQ(main.tabStrip.index, 0);
    form->PreviousTab();
    EXPECT_EQ(main.previousFormCalls, 1);
}

TEST_F(SubFormTest, HeldKeyActsOnce)
{
    form->StartSubForm(0);
    // The first press moves to page 1; the auto-repeated press and the press with no release in
    // between are both ignored, and only after the release does a press move on to page 2.
    press(Qt::Key_PageDown);
    press(Qt::Key_PageDown, Qt::NoModifier, true); // auto-repeat
    press(Qt::Key_PageDown); // no release in between
    EXPECT_EQ(form->PagNr, 1);
    release(Qt::Key_PageDown);
    press(Qt::Key_PageDown);
    EXPECT_EQ(form->PagNr, 2);
}

TEST_F(SubFormTest, KeyOpeningADialogDoesNotSwallowTheNextKey)
{
    int calculators = 0;
    // The hook counts its calls and checks that F5 reaches it with key 0 and no text; the previous
    // hook is kept and restored at the end.
    const CalculatorHook previous = SetCalculatorHook([&](QWidget*, QWidget*, char key, const std::string& text) {
        EXPECT_EQ(key, 0);
        EXPECT_EQ(text, "");
        ++calculators;
        return false;
    });
    form->StartSubForm(0);
    press(Qt::Key_F5); // its release goes to the calculator window
    EXPECT_EQ(calculators, 1);
    // The release of F5 never reaches the form; the test expects this activation to end the wait
    // for it, so the PageDown that follows is acted on and moves to page 1.
    QEvent activate(QEvent::WindowActivate); // back in the main window
    QApplication::sendEvent(form, &activate);
    press(Qt::Key_PageDown);
    EXPECT_EQ(form->PagNr, 1);
    SetCalculatorHook(previous);
}

TEST_F(SubFormTest, KeyTableRunsEachActionAndCommitsBeforeFunctionKeys)
{
    // Sees the key presses that go on past the page form's own keys (to the control, the form and its window).
    struct PassedOn final : QObject
    {
        // Only records; returning false lets every event go on to its target unchanged.
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress)
                seen = true;
            return false;
        }
        bool seen = false;
    } passedOn;
    int calculators = 0;
    const CalculatorHook previous = SetCalculatorHook([&](QWidget*, QWidget*, char key, const std::string& text) {
        EXPECT_EQ(key, 0);
        EXPECT_EQ(text, "");
        ++calculators;
        return false;
    });
    ScopedFakeHelpViewer help;
    // The grid sits on page 0 and carries help context 230, which F1 is expected to pass to the
    // help viewer as "context:230".
    auto* grid = new TestGrid(form->Notebook->widget(0));
    grid->setProperty(kHelpContextProperty, 230);
    // Both the grid and the form are watched, so any key press that goes on past the page form's
    // own handling sets seen.
    grid->installEventFilter(&passedOn);
    form->installEventFilter(&passedOn);
    // A current document is set so F8 has one to act on; it is cleared at the end.
    TheMainWindow->SetCurrentDocument("/data/jansen");
    form->StartSubForm(0);
    struct Case
    {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        std::string action; // a main-window command; "" for none (or a counter checked below)
        bool commits;
        bool passesOn = false; // the key goes on to the control, and so to the main window, whose key it is
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // Every case expects one commit of the grid except Alt+Left and Alt+Right, and only F3 and F7
    // pass the key on. Of the two F5 cases only the plain one reaches the calculator, as the count
    // of 1 after the loop checks; Ctrl+Shift+F5 gives ShowDebugWindow instead.
    const Case cases[] = {
        {"F2", Qt::Key_F2, none, "", true},
        {"F3: the main window's text search", Qt::Key_F3, none, "", true, true},
        {"F4", Qt::Key_F4, none, "", true},
        {"F6", Qt::Key_F6, none, "", true},
        {"F7: the main window's warnings", Qt::Key_F7, none, "", true, true},
        {"F8 with a document", Qt::Key_F8, none, "NotesDialog", true},
        {"F9", Qt::Key_F9, none, "", true},
        {"F11", Qt::Key_F11, none, "", true},
        {"F12", Qt::Key_F12, none, "SaveAs", true},
        {"Shift+F12", Qt::Key_F12, Qt::ShiftModifier, "Save", true},
        {"Ctrl+F12", Qt::Key_F12, Qt::ControlModifier, "Open", true},
        {"Alt+F12", Qt::Key_F12, Qt::AltModifier, "PrintMainWindowImage", true},
        {"Ctrl+Shift+F12", Qt::Key_F12, ctrlShift, "PrintCurrentPageForm", true},
        {"Ctrl+Shift+F5", Qt::Key_F5, ctrlShift, "ShowDebugWindow", true},
        {"Alt+Left", Qt::Key_Left, Qt::AltModifier, "HistoryBack", false},
        {"Alt+Right", Qt::Key_Right, Qt::AltModifier, "HistoryForward", false},
        {"F5: the calculator", Qt::Key_F5, none, "", true},
        {"F1: the help context of the control", Qt::Key_F1, none, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Focus goes back to the grid before each key, so press sends the key there and the grid's
        // counter measures the commit the key caused.
        grid->setFocus();
        const int commitsBefore = grid->commitCalls;
        // commands and seen are cleared for each case, while commitCalls is compared as a
        // difference.
        main.commands.clear();
        passedOn.seen = false;
        press(c.key, c.mods);
        release(c.key);
        const std::vector<std::string> expected =
            c.action.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.action};
        EXPECT_EQ(main.commands, expected);
        EXPECT_EQ(grid->commitCalls - commitsBefore, c.commits ? 1 : 0);
        EXPECT_EQ(passedOn.seen, c.passesOn);
    }
    EXPECT_EQ(calculators, 1);
    EXPECT_EQ(help.Fake().calls, std::vector<std::string>{"context:230"});
    TheMainWindow->SetCurrentDocument({});
    SetCalculatorHook(previous);
}

TEST_F(SubFormTest, RefusedInputKeepsThePage)
{
    auto* grid = new TestGrid(form->Notebook->widget(0));
    form->StartSubForm(0);
    grid->setFocus();
    // A validateResult of 4 makes the grid refuse its input; the checks show that PageDown then
    // commits once, stays on page 0 and leaves the state short of Stale.
    grid->validateResult = 4;
    press(Qt::Key_PageDown);
    EXPECT_EQ(form->PagNr, 0);
    EXPECT_NE(form->State(), TPageState::Stale);
    EXPECT_EQ(grid->commitCalls, 1);
    // After a release, a second PageDown commits again and still stays on page 0.
    release(Qt::Key_PageDown);
    press(Qt::Key_PageDown);
    EXPECT_EQ(form->PagNr, 0);
    EXPECT_EQ(grid->commitCalls, 2) << "the next leave takes the input again";
}

TEST_F(SubFormTest, EscapeWalksUpTheContents)
{
    const auto entry = [](const char* caption, int level, int page) {
        TTocRec rec;
        rec.Caption = caption;
        rec.Level = level;
        rec.Page = page;
        return rec;
    };
    // Two parts, each opened by a level 1 entry with page -1 (entries 0 and 3), with level 2 and 3
    // entries under them that point at pages.
    for (const TTocRec& rec : {entry("Personalia", 1, -1), entry("Personen", 2, 0), entry("Kinderen", 2, 2),
                               entry("Bezit", 1, -1), entry("Bezittingen", 2, 0), entry("Details", 3, 1)})
        main.toc.AddCopy(rec);
    form->StartSubForm(0);
    struct Case
    {
        int current;
        int gotoEntry; // -1: none (at the top of its part)
    };
    // Escape from entry 2 goes to entry 1 and from entry 5 to entry 4; from 1 and 4, each right
    // below its part's level 1 entry, it goes nowhere.
    const Case cases[] = {{2, 1}, {1, -1}, {4, -1}, {5, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        main.gotoToc.clear();
        // tocNr sets the contents entry the fake main window reports as current, and gotoToc
        // records where Escape sends it.
        main.tocNr = c.current;
        press(Qt::Key_Escape);
        release(Qt::Key_Escape);
        EXPECT_EQ(main.gotoToc, c.gotoEntry < 0 ? std::vector<int>{} : std::vector<int>{c.gotoEntry});
    }
}

TEST_F(SubFormTest, StartingAtAHiddenPageFails)
{
    form->hidden = {2};
    try {
        // Page 2 is hidden, so StartSubForm finds no valid page and is expected to throw; FAIL
        // runs only if it returns.
        form->StartSubForm(2);
        FAIL();
    } catch (const EVynFouten& e) {
        EXPECT_STREQ(e.what(), "Kon SubForm niet starten.. geen geldige pagina (PagNr = 2) gevonden");
    }
    form->SetStateForTest(TPageState::Stale); // as a leave the user asked for
    try {
        // An unknown page name throws, with the name in the message.
        form->GotoNamedPage("Onbekend");
        FAIL();
    } catch (const EVynFouten& e) {
        EXPECT_STREQ(e.what(), "Kon niet naar Onbekend toe");
    }
}

TEST_F(SubFormTest, RecalculationRequestRefreshesWithoutMovingTheFocus)
{
    std::int32_t amount = 5;
    auto* box = new TestBindable(form->Notebook->widget(0), TBindKind::CheckBox, valInt);
    form->StartSubForm(0);
    // Posted events from starting the form are handled before counting begins, so the counter sees
    // only the messages the commit causes.
    ProcessPosted();
    KoppelCheckBoxInt(box, amount);
    MessageCounter messages(form);
    box->value = TWaardeRec::OfInt(valInt, 6);
    // Committing the checkbox writes 6 into amount and asks the main window for one recalculation,
    // while the form is neither left updating nor made stale.
    CommitControl(box);
    EXPECT_EQ(amount, 6);
    EXPECT_EQ(main.recalcs, 1);
    EXPECT_FALSE(form->Updating());
    EXPECT_NE(form->State(), TPageState::Stale);
    // After the commit's posted events run, one UM_AFTERUPDATE has arrived and no UM_REFOCUS, so
    // the focus stays where it was.
    ProcessPosted();
    EXPECT_EQ(messages.Count(UM_REFOCUS), 0);
    EXPECT_EQ(messages.Count(UM_AFTERUPDATE), 1);
}

// A page form reaches the main window it lies in, however deep, and not the one installed program-wide; a form on
// its own has none.
TEST(SubFormHostTest, APageFormReachesTheMainWindowItLiesIn)
{
    StateGuard state;
    FakeMainWindow installed;
    // A fake main window is installed program-wide to show that it is not what a page form
    // reports.
    ScopedMainWindow scoped(&installed);
    MainWindowWidget window;
    // panel lies two levels under window, so the lookup must climb through an intermediate widget.
    auto* panel = new QWidget(new QWidget(&window));
    auto* inWindow = CreateTwoPhase<HostedPageForm>(panel);
    EXPECT_EQ(inWindow->Host(), static_cast<IVynMainWindow*>(&window));
    QWidget alone;
    // Under a plain widget with no main window above it, Host gives nullptr even though a main
    // window is installed.
    auto* onItsOwn = CreateTwoPhase<HostedPageForm>(&alone);
    EXPECT_EQ(onItsOwn->Host(), nullptr);
}

} // namespace
