/*
 * Tests the main-window framework through a small window with a tree, tab strip, page panel and
 * info bar. The window registers four page forms whose pages come from the application's contents
 * tables. The fixture creates the window, builds its page forms, shows it and starts the first
 * form, in that order. Each test then drives navigation, history, dialogs, page-form building,
 * warnings or the text search, and reads the outcome through Current(), the tree selection, the
 * tab strip and a fake message box. TearDown fails any test that raised a different number of
 * boxes than it declared. Two standalone tests cover the contents search and page forms built
 * after the first paint.
 */
#include "FrameworkTestSupport.h"
#include "TocTables.h"

#include "base/VynErrors.h"
#include "controls/InfoBar.h"
#include "controls/VynEtiket.h"
#include "controls/VynLabel.h"
#include "framework/NbTabset.h"
#include "framework/VynDlgForm.h"
#include "framework/VynHoofdForm.h"
#include "framework/VynTreeView.h"
#include "framework/VynZoek.h"
#include "platform/QtText.h"
#include "platform/ScreenInfo.h"
#include "platform/TwoPhase.h"
#include "platform/VynMessages.h"
#include "tests/doubles/FakeMessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <set>

using namespace fwtest;

namespace {

// Finds the contents table with this name and turns every record after the first into a page
// caption. A name with no table gives an empty list, so the notebook gets no pages.
std::vector<std::string> pagesOf(const std::string& form)
{
    for (const auto& [name, recs] : ApplicationTocTables())
        if (name == form) {
            std::vector<std::string> pages;
            for (std::size_t i = 1; i < recs.size(); ++i)
                pages.push_back(recs[i].Caption);
            return pages;
        }
    return {};
}

// A page form whose pages are the contents table of its name; availability and leaving are scripted.
class TocPageForm final : public TVynSubForm
{
public:
    // Builds a notebook as a child of the form and adds one page per caption from the table of the
    // same name, so page indices follow the table order from its second record.
    TocPageForm(const TwoPhaseKey& key, QWidget* parent, const std::string& name) : TVynSubForm(key, parent)
    {
        auto* notebook = new TVynNb(this);
        for (const std::string& page : pagesOf(name))
            notebook->AddPage(page);
    }
    // A page counts as available only if the base form allows it and its index is not in hidden,
    // so tests can withdraw pages by index.
    bool PageAvailable(int page) override { return TVynSubForm::PageAvailable(page) && !hidden.count(page); }
    // With refuseLeave set, every attempt to leave the page is refused; tests use this to block
    // navigation and dialogs.
    bool PageMayBeLeft() override { return !refuseLeave; }

    // Zero-based page indices to treat as unavailable; {2} withdraws the third page.
    std::set<int> hidden;
    bool refuseLeave = false;
};

// Counts the times a widget is hidden.
class HideCounter final : public QObject
{
public:
    // The counter has no parent and is installed as an event filter on the widget, so it must not
    // outlive the stack frame of its test.
    explicit HideCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            ++hides;
        // Returning false lets the hide event reach the widget as usual; the filter only counts.
        return false;
    }
    int hides = 0;
};

// The application's main window in small: tree, tab strip, page panel, status bar; four page forms.
class TestMainWindow final : public TVynHoofdForm
{
public:
    // Lays out the parts in fixed places: the tree along the left 120 pixels, the tabs and page
    // panel to its right, and the info bar along the bottom. The build test checks that the main
    // window finds each of them.
    explicit TestMainWindow(const TwoPhaseKey& key) : TVynHoofdForm(key)
    {
        auto* central = new QWidget(this);
        setCentralWidget(central);
        resize(800, 600);
        tree = new TVynTreeView(central);
        tree->setGeometry(0, 0, 120, 560);
        tree->SetVScrollBar(true);
        tree->SetTopVSBHeight(14);
        tree->SetBottomVSBHeight(14);
        tree->ItemHeight = 20;
        tree->Indent = 6;
        tabs = new TNbTabset(central);
        tabs->setGeometry(130, 0, 600, 24);
        panel = new QWidget(central);
        panel->setObjectName(QStringLiteral("PagePanel"));
        panel->setGeometry(130, 30, 660, 426);
        infoBar = new TInfoBar(central);
        infoBar->setGeometry(0, 570, 800, 20);
    }
    // Registers the four forms in a fixed order, which sets their registry indices 0 to 3; a later
    // registration gets index 4. Each builder makes a TocPageForm named after its own contents
    // table. The lambda captures a pointer to a string literal, which lives for the whole program.
    void RegisterSubForms() override
    {
        for (const char* name : {"Personalia", "Bezit", "Testament", "Scenarios"})
            RegisterSubForm(
                name, [name](QWidget* parent) -> TVynSubForm* { return CreateTwoPhase<TocPageForm>(parent, name); },
                panel);
        // Only when the static flag is set, adds a form with a single contents entry whose builder
        // counts its call and then throws. The late-build test relies on this to check that the
        // form is tried and reported only once.
        if (withBrokenLateForm) {
            TTocRec entry;
            entry.Caption = "Kapot";
            RegisterSubForm("Kapot",
                            [this](QWidget*) -> TVynSubForm* {
                                ++brokenBuilds;
                                throw EVynFouten("kan niet gebouwd worden");
                            },
                            panel, {entry});
        }
    }
    // Static and shared by every instance, so it must be set before BuildPageForms and reset right
    // after, or later windows would also get the broken form.
    static inline bool withBrokenLateForm = false;
    int brokenBuilds = 0;
    // Counts main-window recalculations; switching to another form must add exactly one.
    void Calchoofdform() override { ++calcs; }
    // What the settings and documents bring.
    void SaveCommand() override {}
    void SaveAsCommand() override {}
    void OpenCommand() override {}
    void CalculatorCommand() override {}
    void PrintMainWindowImage() override {}
    void PrintCurrentPageForm() override {}
    void ShowDebugWindow(QWidget*) override {}
    void NotesDialog() override {}
    // Both colour-scheme queries give the same fixed letter, so no scheme change is ever seen.
    [[nodiscard]] char ChosenColourScheme() const override { return 'A'; }
    [[nodiscard]] char ColourScheme() const override { return 'A'; }
    void ApplyColourScheme(char) override {}
    [[nodiscard]] bool KadersOmInvulVelden() const override { return false; }

    // Assumes every created page form is a TocPageForm, which holds for the four registered here;
    // a null result stays null.
    TocPageForm* Form(const char* name) { return static_cast<TocPageForm*>(FindCreatedPageForm(name)); }
    // Gives "-" when no form is on screen, otherwise form name and page name, such as
    // "Personalia/Personen".
    std::string Current()
    {
        TVynSubForm* f = CurrentPageForm();
        return f == nullptr ? std::string("-") : f->DisplayName() + "/" + f->CurrentPageName();
    }

    TVynTreeView* tree;
    TNbTabset* tabs;
    QWidget* panel;
    TInfoBar* infoBar;
    int calcs = 0;
};

// Counts constructions and destructions across all instances, so tests can tell whether a modal
// call built a dialog and whether it was destroyed afterwards.
class TestDialog final : public TVynDlgForm
{
public:
    TestDialog(const TwoPhaseKey& key, QWidget* owner) : TVynDlgForm(key, owner)
    {
        ++constructed;
        resize(300, 200);
    }
    ~TestDialog() override { ++destroyed; }
    // Counts initialisations; a reused dialog must still show 1, which proves it was not set up
    // again.
    void Initialiseer(std::intptr_t) override { ++initialised; }
    void Recalculate() override { ++recalcs; }
    int initialised = 0;
    int recalcs = 0;
    static inline int constructed = 0;
    static inline int destroyed = 0;
};

class HoofdFormTest : public ::testing::Test
{
protected:
    // The order matters: page forms are built before the window is shown, and only then is the
    // first form started and put on screen.
    void SetUp() override
    {
        main = CreateTwoPhase<TestMainWindow>();
        main->BuildPageForms();
        main->show();
        main->StartFirstSubForm();
    }
    // expectedBoxes defaults to 0, so any unexpected message box fails the test; the first box
    // text is printed to help find the cause. Posted events are flushed after destruction so
    // nothing queued carries over to the next test.
    void TearDown() override
    {
        EXPECT_EQ(boxes.Count(), expectedBoxes) << (boxes.Count() > 0 ? boxes.Texts().front() : "");
        DestroyTwoPhase(main);
        QCoreApplication::sendPostedEvents();
    }
    // Returns -1 when no contents entry has this caption.
    int entryOf(const std::string& caption)
    {
        for (int i = 0; i < main->TocCount(); ++i)
            if (main->TocEntry(i)->Caption == caption)
                return i;
        return -1;
    }
    // Gives "-" when nothing is selected in the tree.
    std::string selectedCaption()
    {
        TVynTreeNode* n = main->tree->Selected();
        return n == nullptr ? std::string("-") : n->Caption;
    }

    // Declared before main, so the state guard, screen metrics and fake message box exist before
    // SetUp runs and outlive TearDown.
    StateGuard state;
    ScopedScreenInfo screen{{1280, 1024, 96}};
    FakeMessageBox boxes;
    TestMainWindow* main = nullptr;
    int expectedBoxes = 0;
};

} // namespace

TEST_F(HoofdFormTest, BuildFindsItsPartsAndFillsTheContents)
{
    EXPECT_EQ(TheMainWindow, main);
    EXPECT_EQ(main->MainTreeView.data(), main->tree);
    EXPECT_EQ(main->MainTabSet.data(), main->tabs);
    EXPECT_EQ(main->MainInfoBar.data(), main->infoBar);
    // 25 contents entries in all; 21 of them have a page, as the text search test shows.
    EXPECT_EQ(main->TocCount(), 25);
    // The registry lookup ignores case: "bezit" finds Bezit at index 1.
    EXPECT_EQ(main->RegistryIndexOf("bezit"), 1);
    EXPECT_EQ(main->TocEntry(entryOf("Personen"))->TocPath, "\\Personalia\\Personen");
    TVynTreeNode* node = main->tree->Items().FindByPath("\\Testament\\Ik-opa-testament");
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(TVynTreeView::DataOf(node)->KeepVisible);
    // A heading node in the tree carries an empty key.
    EXPECT_EQ(main->tree->Items().FindByPath("\\Testament")->Key, "");
    // The first page form is on screen at its first page, selected in the tree and the tabs.
    EXPECT_EQ(main->Current(), "Personalia/Personen");
    EXPECT_EQ(selectedCaption(), "Personen");
    // The tab strip shows the pages of Personalia, three of them.
    EXPECT_EQ(main->tabs->TabCount(), 3);
    EXPECT_EQ(main->tabs->TabIndex(), 0);
}

TEST_F(HoofdFormTest, NamesWithUnderscores)
{
    main->RegisterSubForm(
        "Mijn_Form", [](QWidget* parent) -> TVynSubForm* { return CreateTwoPhase<TocPageForm>(parent, "Bezit"); },
        main->panel);
    // An underscore in a registered name reads back as a space, while the widget keeps the
    // underscore in its object name.
    EXPECT_EQ(main->RegistryName(4), "Mijn Form");
    main->CreateSubForm("Mijn Form");
    ASSERT_NE(main->FindCreatedPageForm("Mijn Form"), nullptr);
    EXPECT_EQ(main->FindCreatedPageForm("Mijn Form")->objectName(), QStringLiteral("Mijn_Form"));
    EXPECT_EQ(main->FindCreatedPageForm("Mijn Form")->PageFormIndex, 4);
}

TEST_F(HoofdFormTest, GotoTocPath)
{
    // A path that names only a form lands on that form's first page.
    EXPECT_TRUE(main->GotoTocPath("\\Bezit"));
    EXPECT_EQ(main->Current(), "Bezit/Gezamenlijk vermogen");
    EXPECT_EQ(main->TocNr(), entryOf("Gezamenlijk vermogen"));
    EXPECT_EQ(selectedCaption(), "Gezamenlijk vermogen");

    // A page now unavailable: the form starts at its first available page and the answer is false.
    main->Form("Testament")->hidden = {2};
    // Page index 2 of Testament is withdrawn, so the form opens at its first available page and
    // the call reports false.
    EXPECT_FALSE(main->GotoTocPath("\\Testament\\Gelijke erfdelen"));
    EXPECT_EQ(main->Current(), "Testament/Varianten en totaal");
    EXPECT_FALSE(main->GotoTocPath("\\Onbekend"));
    // An empty path and a bare backslash both succeed and go to the first form's first page.
    EXPECT_TRUE(main->GotoTocPath(""));
    EXPECT_TRUE(main->GotoTocPath("\\"));
    EXPECT_EQ(main->Current(), "Personalia/Personen");

    main->GotoTocSubstring("ouder 1");
    EXPECT_EQ(main->Current(), "Personalia/Verwachtingen ouder 1");
    // A search text of only spaces leaves the page where it was.
    main->GotoTocSubstring("   ");
    EXPECT_EQ(main->Current(), "Personalia/Verwachtingen ouder 1");
}

TEST_F(HoofdFormTest, HistoryLimits)
{
    std::vector<int> pages;
    // Collects the index of every entry that is not a heading, 21 in all, so i modulo 21 cycles
    // through them.
    for (int i = 0; i < main->TocCount(); ++i)
        if (!main->TocEntry(i)->IsHeading())
            pages.push_back(i);
    // 30 page changes (the first page is already on screen).
    for (int i = 1; i <= 30; ++i)
        ASSERT_TRUE(main->GotoTocIndex(pages[static_cast<std::size_t>(i) % pages.size()]));
    // Thirty changes, yet the back history stops at 25 entries.
    EXPECT_EQ(main->Toc().BackHistory().size(), 25U);
    for (int i = 0; i < 30; ++i)
        main->GoBack();
    // Going back 30 times stops when one entry is left, and the forward history stops at 20. The
    // remaining back entry is the page on screen, so the back history includes the current page.
    EXPECT_EQ(main->Toc().BackHistory().size(), 1U);
    EXPECT_EQ(main->Toc().ForwardHistory().size(), 20U);
    EXPECT_EQ(main->TocNr(), main->Toc().BackHistory().front());
}

TEST_F(HoofdFormTest, BackAndForward)
{
    // With nothing to go back to, the page stays put.
    main->GoBack(); // nothing to go back to
    EXPECT_EQ(main->Current(), "Personalia/Personen");
    ASSERT_TRUE(main->GotoTocPath("\\Bezit\\Vermogen ouder 2"));
    main->GoBack();
    EXPECT_EQ(main->Current(), "Personalia/Personen");
    main->GoBack();
    EXPECT_EQ(main->Current(), "Personalia/Personen");
    // Another page, then forward: the entry GoBack left.
    ASSERT_TRUE(main->GotoTocPath("\\Scenarios\\Resultaten"));
    // The forward entry left by GoBack survives the later page change, so going forward returns to
    // Vermogen ouder 2 and selects it in the tree.
    main->GoForward();
    EXPECT_EQ(main->Current(), "Bezit/Vermogen ouder 2");
    EXPECT_EQ(selectedCaption(), "Vermogen ouder 2");
}

TEST_F(HoofdFormTest, RefusedLeaveDuringBackKeepsTheHistories)
{
    ASSERT_TRUE(main->GotoTocPath("\\Bezit\\Vermogen ouder 1"));
    ASSERT_TRUE(main->GotoTocPath("\\Testament\\Vruchtgebruik %"));
    const auto back = main->Toc().BackHistory();
    const auto forward = main->Toc().ForwardHistory();
    main->Form("Testament")->refuseLeave = true;
    // The page refuses to be left, so going back changes neither history, the page nor the tree
    // selection.
    main->GoBack();
    EXPECT_EQ(main->Toc().BackHistory(), back);
    EXPECT_EQ(main->Toc().ForwardHistory(), forward);
    EXPECT_EQ(main->Current(), "Testament/Vruchtgebruik %");
    EXPECT_EQ(selectedCaption(), "Vruchtgebruik %");
    main->Form("Testament")->refuseLeave = false;
    main->GoBack();
    EXPECT_EQ(main->Current(), "Bezit/Vermogen ouder 1");
}

TEST_F(HoofdFormTest, NextAndPreviousPageFormWrapAround)
{
    main->Form("Personalia")->hidden = {0};
    main->Form("Scenarios")->hidden = {5};
    // Personalia page 0 and Scenarios page 5 are withdrawn before Scenarios, the last registered
    // form, is started.
    ASSERT_TRUE(main->StartSubForm("Scenarios", {}, 0));
    // No next form is reported from the last one, yet NextPageForm wraps around to the first form
    // at its first available page.
    EXPECT_FALSE(main->NextPageFormExists());
    main->NextPageForm();
    EXPECT_EQ(main->Current(), "Personalia/Verwachtingen ouder 2");
    EXPECT_FALSE(main->PreviousPageFormExists());
    // Likewise, going to the previous form from the first one wraps around to the last.
    main->PreviousPageForm();
    EXPECT_EQ(main->Current(), "Scenarios/Tweede overlijden");
}

TEST_F(HoofdFormTest, StartingTheFormOnScreenOnlyChangesThePage)
{
    TocPageForm* personalia = main->Form("Personalia");
    HideCounter left(personalia);
    const int calcs = main->calcs;
    // The form is already on screen, so only its page changes: it is not hidden, the main window
    // does not recalculate and its default page stays 0.
    ASSERT_TRUE(main->StartSubForm("Personalia", "Verwachtingen ouder 1", 0));
    EXPECT_EQ(main->Current(), "Personalia/Verwachtingen ouder 1");
    EXPECT_EQ(left.hides, 0) << "the form on screen is not left";
    EXPECT_EQ(main->calcs, calcs);
    EXPECT_EQ(personalia->GetDefaultPage(), 0);
    // Another form: the one on screen is left (hidden) and the main window recalculates.
    ASSERT_TRUE(main->StartSubForm("Bezit", {}, -1));
    EXPECT_EQ(left.hides, 1);
    EXPECT_EQ(main->calcs, calcs + 1);
    EXPECT_FALSE(personalia->isVisible());
}

TEST_F(HoofdFormTest, KeptDialogIsReusedAndAClickInTheWindowClosesIt)
{
    TocPageForm* page = main->Form("Personalia");
    QPointer<TestDialog> dialog;
    // A kept dialog is created on first request, started, and owned by the main window.
    ASSERT_TRUE(main->Activeerdialoog(dialog, false, 5));
    ASSERT_FALSE(dialog.isNull());
    TestDialog* first = dialog.data();
    EXPECT_TRUE(first->StartedCorrectly);
    EXPECT_EQ(first->OwnerForm.data(), main);
    // Embedding the dialog disables the tab strip and puts the Esc hint in the info bar.
    first->ActivateDialog(true);
    EXPECT_EQ(main->ActieveDialoog(), first);
    EXPECT_FALSE(main->tabs->isEnabled());
    EXPECT_EQ(main->infoBar->Speciaal(), kEscHint);

    // Recalculation requests go to the dialog while it is embedded; the page runs no pass.
    const std::uint64_t passes = page->PassCount();
    main->Recalculate();
    EXPECT_EQ(first->recalcs, 1);
    EXPECT_EQ(page->PassCount(), passes);

    // A click on the page closes the embedded dialog once the posted events are handled. The
    // reference is cleared, the tabs are enabled again, the hint is cleared and the page runs a
    // pass.
    QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ProcessPosted();
    EXPECT_EQ(main->ActieveDialoog(), nullptr);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(main->tabs->isEnabled());
    EXPECT_EQ(main->infoBar->Speciaal(), "");
    EXPECT_GT(page->PassCount(), passes) << "the page is brought up to date once the dialog closed";

    // Again: the same object, its state kept.
    ASSERT_TRUE(main->Activeerdialoog(dialog, false));
    EXPECT_EQ(dialog.data(), first);
    // Asking again returns the same object without a second initialisation.
    EXPECT_EQ(first->initialised, 1);
    main->ActivateFromDialog();
}

TEST_F(HoofdFormTest, ADialogDestroyedAsItClosesLeavesNoHintBehind)
{
    QPointer<TestDialog> dialog;
    ASSERT_TRUE(main->Activeerdialoog(dialog, false));
    dialog->ActivateDialog(true);
    EXPECT_EQ(main->infoBar->Speciaal(), kEscHint);
    EXPECT_FALSE(main->tabs->isEnabled());
    // Closed (the closing is posted to the main window), then destroyed before the main window hears of it.
    dialog->reject();
    DestroyTwoPhase(dialog.data());
    ProcessPosted();
    EXPECT_EQ(main->ActieveDialoog(), nullptr);
    EXPECT_EQ(main->infoBar->Speciaal(), "");
    EXPECT_TRUE(main->tabs->isEnabled());
}

TEST_F(HoofdFormTest, DialogThatRefusesToCloseStays)
{
    QPointer<TestDialog> dialog;
    ASSERT_TRUE(main->Activeerdialoog(dialog, false));
    auto* grid = new TestGrid(dialog.data());
    grid->setGeometry(10, 10, 50, 20);
    grid->show();
    dialog->ActivateDialog(true);
    // Closing consults the focused grid, so the dialog is made the active window and the grid
    // takes the focus first.
    QApplication::setActiveWindow(dialog.data());
    grid->setFocus();
    // With validateResult 2 the grid refuses, and the dialog stays embedded with tabs disabled and
    // the hint shown; with 0 the close goes through.
    grid->validateResult = 2;
    main->CloseActiveDialog();
    EXPECT_EQ(main->ActieveDialoog(), dialog.data());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(main->tabs->isEnabled());
    EXPECT_EQ(main->infoBar->Speciaal(), kEscHint);
    grid->validateResult = 0;
    main->CloseActiveDialog();
    EXPECT_EQ(main->ActieveDialoog(), nullptr);
}

TEST_F(HoofdFormTest, SecondActiveDialogOnlyReplacesTheReference)
{
    QPointer<TestDialog> a;
    QPointer<TestDialog> b;
    ASSERT_TRUE(main->Activeerdialoog(a, false));
    main->SetActieveDialoog(a.data());
    // The tabs are enabled and the hint changed by hand, so any side effect of a second
    // SetActieveDialoog would show.
    main->tabs->setEnabled(true); // would be disabled again by a first dialog
    main->infoBar->SetSpeciaal("anders");
    // Replacing one active dialog with another only swaps the reference and leaves the tabs and
    // info bar as they were.
    main->SetActieveDialoog(b = CreateTwoPhase<TestDialog>(main));
    EXPECT_EQ(main->ActieveDialoog(), b.data());
    EXPECT_TRUE(main->tabs->isEnabled());
    EXPECT_EQ(main->infoBar->Speciaal(), "anders");
    main->SetActieveDialoog(nullptr);
    EXPECT_EQ(main->ActieveDialoog(), nullptr);
    DestroyTwoPhase(b.data());
}

TEST_F(HoofdFormTest, ModalDialogWhileThePageRefuses)
{
    main->Form("Personalia")->refuseLeave = true;
    const int constructed = TestDialog::constructed;
    QPointer<TestDialog> dialog;
    // The page refuses to be left, so the modal call returns 0 without building a dialog, and the
    // kept-dialog request fails with a null pointer.
    EXPECT_EQ(main->DoeModaleDialoog(dialog), 0);
    EXPECT_EQ(TestDialog::constructed, constructed);
    EXPECT_TRUE(dialog.isNull());
    QPointer<TestDialog> kept;
    EXPECT_FALSE(main->Activeerdialoog(kept, false));
    EXPECT_TRUE(kept.isNull());

    // Once the page may be left the dialog runs and is destroyed afterwards.
    main->Form("Personalia")->refuseLeave = false;
    // The modal call blocks, so the zero-delay timer fires inside its event loop and accepts the
    // dialog if it exists by then.
    QTimer::singleShot(0, [&dialog] {
        if (dialog)
            dialog->done(QDialog::Accepted);
    });
    const int destroyed = TestDialog::destroyed;
    // The modal result is passed back and the dialog is destroyed afterwards, leaving the QPointer
    // null and raising the destruction count by one.
    EXPECT_EQ(main->DoeModaleDialoog(dialog, 9), QDialog::Accepted);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(TestDialog::destroyed, destroyed + 1);
}

TEST_F(HoofdFormTest, CreatePageFormMessagesRunThroughTheRegistry)
{
    main->RegisterSubForm(
        "Extra", [](QWidget* parent) -> TVynSubForm* { return CreateTwoPhase<TocPageForm>(parent, "Bezit"); },
        main->panel);
    MessageCounter counter(main);
    // Posts a single create-page-form message for the fifth registration, Extra.
    PostVynMessage(main, UM_CREATEPAGEFORM, 0, 7);
    // Sends the posted events eight times, more rounds than the chain needs. Afterwards six create
    // messages and one completion message have reached the window, and five forms exist.
    for (int i = 0; i < 8; ++i)
        QCoreApplication::sendPostedEvents();
    EXPECT_NE(main->FindCreatedPageForm("Extra"), nullptr);
    EXPECT_EQ(main->CreatedPageForms().size(), 5U);
    EXPECT_EQ(counter.Count(UM_PAGEFORMSCREATED), 1);
    EXPECT_EQ(counter.Count(UM_CREATEPAGEFORM), 6);
}

// A page form that cannot be built is tried once and reported once; the forms after it build, and navigation
// and the text search's builds pass it by.
TEST_F(HoofdFormTest, APageFormThatFailsToBuildIsReportedOnceAndDoesNotBlockTheNext)
{
    // Counts calls to the throwing builder; it must run once however often building is asked for.
    int attempts = 0;
    main->RegisterSubForm(
        "Kapot",
        [&attempts](QWidget*) -> TVynSubForm* {
            ++attempts;
            throw EVynFouten("onderdeel ontbreekt");
        },
        main->panel);
    main->RegisterSubForm(
        "Extra", [](QWidget* parent) -> TVynSubForm* { return CreateTwoPhase<TocPageForm>(parent, "Bezit"); },
        main->panel);
    main->EnsureAllPageForms();
    EXPECT_NE(main->FindCreatedPageForm("Extra"), nullptr);
    EXPECT_TRUE(main->AllPageFormsCreated());
    // A second request to build everything retries nothing, and starting the broken form later
    // fails without another attempt.
    main->EnsureAllPageForms();
    EXPECT_FALSE(main->StartSubForm("Kapot", {}, -1));
    EXPECT_TRUE(main->StartSubForm("Extra", {}, -1));
    EXPECT_EQ(attempts, 1);
    // Exactly one box is expected, and its text carries the exception message.
    expectedBoxes = 1;
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes.Texts().front().find("onderdeel ontbreekt"), std::string::npos) << boxes.Texts().front();
}

TEST_F(HoofdFormTest, FailedStartOffersTheFirstPageForm)
{
    ASSERT_TRUE(main->GotoTocPath("\\Bezit"));
    // The single box is answered with OK. Its text starts with the fixed prefix, checked by rfind
    // from position 0, and afterwards the first page form is on screen.
    boxes.Answer(mrOk);
    EXPECT_FALSE(main->StartSubForm("Onbekend", {}, -1));
    expectedBoxes = 1;
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Texts().front().rfind("De pagina kan niet worden getoond:\r\r", 0), 0U) << boxes.Texts().front();
    EXPECT_EQ(main->Current(), "Personalia/Personen");
}

TEST_F(HoofdFormTest, RecalculationAndShowReachThePageOnScreen)
{
    TocPageForm* page = main->Form("Personalia");
    // Without a dialog the page runs its pass.
    const std::uint64_t passes = page->PassCount();
    // With no dialog embedded, a recalculation runs exactly one pass on the page on screen.
    main->Recalculate();
    EXPECT_EQ(page->PassCount(), passes + 1);
    // Showing the window asks the page to place its focus.
    MessageCounter counter(page);
    // Hiding and showing the window sends the page one refocus message.
    main->hide();
    main->show();
    EXPECT_EQ(counter.Count(UM_REFOCUS), 1);
}

TEST_F(HoofdFormTest, WarningPassKeepsTheHighestCodePerEntryAndMarksUnavailablePages)
{
    TocPageForm* personalia = main->Form("Personalia");
    const int personen = entryOf("Personen");
    TWarningList& persistent = main->TocWarnings().PersistentWarnings;
    // Two warnings on the same entry: the entry keeps the higher code, 5. The warning with entry
    // -1 reaches no entry.
    persistent.AddWarning(3, "drie", personen);
    persistent.AddWarning(5, "vijf", personen);
    persistent.AddWarning(9, "geen ingang", -1);
    // The warning with the last argument 2 raises only PersistentWarningLevel, to 7, and leaves
    // WarningLevel at 5.
    persistent.AddWarning(7, "genummerd", personen, {}, 2);
    main->UpdatePageWarnings(*personalia);
    EXPECT_EQ(main->TocEntry(personen)->WarningLevel, 5);
    EXPECT_EQ(main->TocEntry(personen)->PersistentWarningLevel, 7);
    for (int i = 0; i < main->TocCount(); ++i)
        if (i != personen) {
            EXPECT_EQ(main->TocEntry(i)->WarningLevel, 0) << main->TocEntry(i)->Caption;
        }

    main->GotoTocIndex(personen);
    // The two texts on entry 0 are joined with CR LF, in the order they were added.
    EXPECT_EQ(main->WarningTextOfEntry(0), "drie\r\nvijf");
    EXPECT_EQ(main->WarningTextOfEntry(2), "genummerd");
    EXPECT_EQ(main->WarningTextOfEntry(4), "");

    // Pages 3 and 4 of the scenarios are unavailable: level 10 in that form's pass, 0 after another form's.
    persistent.ClearAll();
    TocPageForm* scenarios = main->Form("Scenarios");
    // Pages 3 and 4 of Scenarios are withdrawn, so that form's pass gives them level 10. A later
    // pass for another form brings every entry back to 0.
    scenarios->hidden = {3, 4};
    main->UpdatePageWarnings(*scenarios);
    const int index = main->RegistryIndexOf("Scenarios");
    std::vector<int> levels;
    for (int i = 0; i < main->TocCount(); ++i)
        if (main->TocEntry(i)->PageFormIndex == index && !main->TocEntry(i)->IsHeading())
            levels.push_back(main->TocEntry(i)->WarningLevel);
    std::vector<int> expected(levels.size(), 0);
    // at() throws rather than reading past the end if Scenarios has fewer than five pages.
    expected.at(3) = expected.at(4) = 10;
    EXPECT_EQ(levels, expected);
    main->UpdatePageWarnings(*personalia);
    for (int i = 0; i < main->TocCount(); ++i)
        EXPECT_EQ(main->TocEntry(i)->WarningLevel, 0) << main->TocEntry(i)->Caption;
}

namespace {

// The four page forms with a few labels on their pages, and the text search over them.
class TextSearchTest : public HoofdFormTest
{
protected:
    // Adds labels to the first Personalia page: eight plain labels, a two-line label, one label
    // named "hidden" and a calculated label. One more label goes on the second Bezit page.
    void SetUp() override
    {
        HoofdFormTest::SetUp();
        QWidget* personen = PageOf("Personalia", 0);
        for (const char* caption : {"abc", "abcd", "2021", "Jaar 2021 telt", "Dubbel woord", "xxx niet", "Dubbel woord",
                                    "Een heel lange tekst van precies eenenvijftig tekens"})
            new TNewLabel(caption, personen);
        auto* etiket = new TVynEtiket(personen);
        etiket->SetLines({"Eerste regel hier", "dubbel woord"});
        (new TNewLabel("Verborgen label", personen))->setObjectName(QStringLiteral("hidden"));
        (new TCalcLabel(personen))->setText(QStringLiteral("Berekend bedrag"));
        new TNewLabel("Dubbel woord", PageOf("Bezit", 1));
        // Made after the page was shown, so shown by hand.
        for (QWidget* label : personen->findChildren<QWidget*>())
            if (label->objectName() != QStringLiteral("hidden"))
                label->show();
        // Opens the search as a kept dialog through the shared pointer, which the tests then
        // reuse.
        main->Activeerdialoog(ZoekDlgExt1, false);
        dialog = ZoekDlgExt1.data();
    }
    // Returns the widget of the given page in the form's notebook.
    QWidget* PageOf(const char* form, int page) { return main->Form(form)->findChild<TVynNb*>()->widget(page); }
    std::vector<std::string> Search(const std::string& text)
    {
        // Setting the edit text updates the list at once, so the rows are read right after.
        dialog->findChild<QComboBox*>(QStringLiteral("Entry1"))->setEditText(QtFromCp1252(text));
        return Listed();
    }
    // The texts listed, without the place each row names after them ("   (Personalia / Personen)").
    std::vector<std::string> Listed(bool withPlace = false)
    {
        std::vector<std::string> out;
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lboxContents"));
        for (int i = 0; i < list->count(); ++i) {
            std::string row = Cp1252FromQt(list->item(i)->text());
            // Cuts each row at the three spaces and parenthesis that start its place, leaving only
            // the text.
            if (!withPlace && row.find("   (") != std::string::npos)
                row.erase(row.find("   ("));
            out.push_back(row);
        }
        return out;
    }
    // Counts the index items that come from labels, leaving out contents entries.
    std::size_t LabelItems()
    {
        return static_cast<std::size_t>(std::count_if(dialog->SearchIndex.begin(), dialog->SearchIndex.end(),
                                                      [](const auto& item) { return item.second->IsLabel(); }));
    }

    TZoekDlgExt1* dialog = nullptr;
};

} // namespace

TEST_F(TextSearchTest, IndexHoldsContentsAndUsableLabelTexts)
{
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Tekst Zoeken"));
    // abcd, Jaar 2021 telt, Dubbel woord (once on Personen, once on Vermogen ouder 1), the long text, the two lines
    // of the multi-line label ("dubbel woord" equals the other one on that page).
    EXPECT_EQ(LabelItems(), 6u);
    EXPECT_EQ(Search("abc"), std::vector<std::string>{"abcd"});
    EXPECT_EQ(Search("2021"), std::vector<std::string>{"Jaar 2021 telt"});
    // Extra spaces between the words do not change the hits.
    EXPECT_EQ(Search("dubbel  woord"), Search("dubbel woord"));
    EXPECT_EQ(Search("dubbel woord"), (std::vector<std::string>{"Dubbel woord", "Dubbel woord"}));
    // Each row names its page, so the two are told apart.
    const std::vector<std::string> placed = Listed(true);
    EXPECT_NE(placed[0], placed[1]);
    EXPECT_EQ(Search("abc"), std::vector<std::string>{"abcd"});
    EXPECT_EQ(Listed(true), std::vector<std::string>{"abcd   (Personalia / Personen)"});
    // The 51-character text is listed as its first 50 characters followed by "...".
    EXPECT_EQ(Search("eenenvijftig"),
              std::vector<std::string>{
                  std::string("Een heel lange tekst van precies eenenvijftig tekens").substr(0, 50) + "..."});
    EXPECT_TRUE(Search("verborgen").empty());
    EXPECT_TRUE(Search("berekend").empty());
    EXPECT_EQ(Search("").size(), dialog->SearchIndex.size());
    // The index holds the 21 entries that have a page plus the 6 label items; an empty search
    // lists all of them.
    EXPECT_EQ(dialog->SearchIndex.size(), 21u + 6u);

    // Contents only: exactly the 21 entries that have a page.
    auto* shortMode = dialog->findChild<QCheckBox*>(QStringLiteral("cbShortMode"));
    EXPECT_TRUE(shortMode->isVisible());
    // Space toggles the check box, which leaves only contents entries in the index.
    QTest::keyClick(shortMode, Qt::Key_Space);
    EXPECT_EQ(Search("").size(), 21u);
    EXPECT_EQ(LabelItems(), 0u);
}

TEST_F(TextSearchTest, GoingToALabelShowsItsPageAndBlinksIt)
{
    main->GotoTocPath("\\Testament\\Gelijke erfdelen");
    ASSERT_EQ(main->Current(), "Testament/Gelijke erfdelen");
    auto* entry = dialog->findChild<QComboBox*>(QStringLiteral("Entry1"));
    auto* go = dialog->findChild<QPushButton*>(QStringLiteral("ZoekButton1"));
    Search("abcd");
    // "Zoeken" stands ready on the hits; a chosen hit shows its place; Enter on a single hit goes there at once.
    EXPECT_TRUE(go->isEnabled());
    dialog->findChild<QListWidget*>(QStringLiteral("lboxContents"))->setCurrentRow(0);
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("Desc"))->text(), QStringLiteral("\\Personalia\\Personen"));
    // Enter with a single hit goes to it at once: the dialog hides, Personen is shown and the
    // label is remembered as found.
    QTest::keyClick(entry->lineEdit(), Qt::Key_Return);

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(main->Current(), "Personalia/Personen");
    auto* label = qobject_cast<TNewLabel*>(dialog->FoundLabel.data());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption(), "abcd");
    ASSERT_TRUE(dialog->BlinkTimer()->isActive());
    EXPECT_EQ(dialog->BlinkTimer()->interval(), 300);
    const TColor normal = dialog->FoundLabelColor;
    int hiddenTicks = 0;
    // Eleven ticks at 300 ms: the colour differs on the six odd ticks and the timer keeps running.
    // The twelfth tick stops it and restores the normal colour.
    for (int tick = 1; tick <= 11; ++tick) {
        dialog->BlinkTick();
        hiddenTicks += label->FontColour() != normal ? 1 : 0;
        EXPECT_TRUE(dialog->BlinkTimer()->isActive());
    }
    EXPECT_EQ(hiddenTicks, 6); // gone on ticks 1, 3, ..., 11
    dialog->BlinkTick();
    EXPECT_FALSE(dialog->BlinkTimer()->isActive());
    EXPECT_EQ(label->FontColour(), normal);

    // The same text a second time: once in the history.
    main->Activeerdialoog(ZoekDlgExt1, false);
    EXPECT_EQ(entry->currentText(), QStringLiteral("abcd"));
    QTest::keyClick(entry->lineEdit(), Qt::Key_Return);
    QTest::mouseClick(go, Qt::LeftButton);
    EXPECT_EQ(dialog->History(), std::vector<std::string>{"abcd"});
}

TEST(ContentsSearch, EveryWordInCaptionDescriptionOrSearchText)
{
    TTocList toc;
    TTocRec a;
    a.Caption = "Personen";
    a.Description = "Gegevens van de personen";
    TTocRec b;
    b.Caption = "Bezit";
    b.SearchText = "vermogen woning";
    toc.AddCopy(a);
    toc.AddCopy(b);
    // Matching ignores case and outer spaces, and every word must occur in the caption,
    // description or search text of the entry.
    EXPECT_EQ(TdlgZoeken::Matches(toc, "  PERSONEN  gegevens "), std::vector<int>{0});
    EXPECT_EQ(TdlgZoeken::Matches(toc, "woning bezit"), std::vector<int>{1});
    EXPECT_EQ(TdlgZoeken::Matches(toc, "woning personen"), std::vector<int>{});
    // An empty search matches every entry.
    EXPECT_EQ(TdlgZoeken::Matches(toc, ""), (std::vector<int>{0, 1}));

    TzoekenRec rec;
    rec.Toc = &toc;
    rec.SearchText = "woning";
    TdlgZoeken dialog(rec);
    auto* key = dialog.findChild<QLineEdit*>(QStringLiteral("SearchKey1"));
    // With "woning" filled in, Down and accept choose entry 1.
    QTest::keyClick(key, Qt::Key_Down);
    dialog.accept();
    EXPECT_EQ(rec.Chosen, 1);
}

// A page form left for after the first paint whose build fails is tried once and reported once, however often
// the window is painted afterwards.
TEST(HoofdFormLateBuild, AFailingLateFormIsTriedAndReportedOnce)
{
    // Builds its own guard, screen metrics and message box, since this test has no fixture.
    StateGuard state;
    ScopedScreenInfo screen{{1280, 1024, 96}};
    FakeMessageBox boxes;
    // Set before BuildPageForms and cleared right after, so only this window registers the broken
    // form.
    TestMainWindow::withBrokenLateForm = true;
    TestMainWindow* main = CreateTwoPhase<TestMainWindow>();
    main->SetDeferredPageForms(true);
    main->BuildPageForms();
    TestMainWindow::withBrokenLateForm = false;
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    main->StartFirstSubForm();
    // Twenty rounds of repaint, a short wait and event handling give the deferred build many
    // chances to run again. The builder still ran once, one box appeared and Scenarios was built.
    for (int i = 0; i < 20; ++i) {
        main->update();
        QTest::qWait(1);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(main->brokenBuilds, 1);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes.Last().text.find("kan niet gebouwd worden"), std::string::npos);
    EXPECT_NE(main->FindCreatedPageForm("Scenarios"), nullptr);
    DestroyTwoPhase(main);
    QCoreApplication::sendPostedEvents();
}
