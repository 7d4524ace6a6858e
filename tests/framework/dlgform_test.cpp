/*
 * Tests dialog forms built by CreateTwoPhase. Showing a child dialog again reuses its object, and
 * a second child is refused while one is active. Escape is held back by an invalid grid cell, a
 * modal child is destroyed after its run, and a main-window host starts dialogs only when its gate
 * allows. Further tests check that recalculation goes to the last dialog of a chain, that dialogs
 * are scaled to the screen, and that a narrow screen warns once.
 */
#include "FrameworkTestSupport.h"

#include "framework/DialogHost.h"
#include "framework/FormMetrics.h"
#include "framework/VynDlgForm.h"
#include "platform/ScreenInfo.h"
#include "platform/TwoPhase.h"
#include "tests/doubles/FakeMessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

using namespace fwtest;

namespace {

// Counts Initialiseer calls and keeps their parameter, counts InitVarList registrations and
// UpdateTekst passes, and resizes itself to a base size in the constructor.
class TestDialog : public TVynDlgForm
{
public:
    TestDialog(const TwoPhaseKey& key, QWidget* owner, int width = 400, int height = 300) : TVynDlgForm(key, owner)
    {
        setObjectName(QStringLiteral("TestDialog"));
        resize(width, height);
    }
    void Initialiseer(std::intptr_t param) override
    {
        ++initialised;
        lastParam = param;
    }
    void InitVarList() override
    {
        ++registrations;
        // Calling the base keeps the normal binding registration after counting it.
        TVynDlgForm::InitVarList();
    }
    void UpdateTekst() override { ++passes; }
    using TVynDlgForm::SetStateForTest;
    int initialised = 0;
    int passes = 0;
    int registrations = 0;
    std::intptr_t lastParam = 0;
};

class TallDialog final : public TestDialog
{
public:
    // A 400 by 500 base size, taller than the small screen of ScaleDialogFitsTheScreen.
    TallDialog(const TwoPhaseKey& key, QWidget* owner) : TestDialog(key, owner, 400, 500) {}
};

class DlgFormTest : public ::testing::Test
{
protected:
    StateGuard state;
    // Each test runs on a 1280 by 1024 screen at 96 dpi unless it installs its own.
    ScopedScreenInfo screen{{1280, 1024, 96}};
};

TEST_F(DlgFormTest, DialogShownAgainIsTheSameObjectInitialisedOnce)
{
    TestDialog* parent = CreateTwoPhase<TestDialog>(nullptr);
    parent->show();
    QPointer<TestDialog> child;
    // 42 reaches Initialiseer as its parameter.
    ASSERT_TRUE(parent->Activeerdialoog(child, false, 42));
    ASSERT_FALSE(child.isNull());
    TestDialog* first = child.data();
    EXPECT_EQ(first->initialised, 1);
    EXPECT_EQ(first->lastParam, 42);
    EXPECT_EQ(first->OwnerForm.data(), parent);
    EXPECT_TRUE(first->StartedCorrectly);

    // A second child while one is active is refused.
    QPointer<TestDialog> other;
    EXPECT_FALSE(parent->Activeerdialoog(other, false));
    EXPECT_TRUE(other.isNull());

    // Back in the parent: the chain is released, the child hidden and kept.
    parent->ActivateDialog(true);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(parent->ChildDialog.isNull());
    // Showing it again returns the same object without a second Initialiseer, as initialised still
    // being 1 shows.
    ASSERT_TRUE(parent->Activeerdialoog(child, false, 7));
    EXPECT_EQ(child.data(), first);
    EXPECT_EQ(first->initialised, 1);
    DestroyTwoPhase(parent);
}

TEST_F(DlgFormTest, DialogOfItsOwnRunningChainIsNotStartedAgain)
{
    TestDialog* parent = CreateTwoPhase<TestDialog>(nullptr);
    parent->show();
    QPointer<TestDialog> self(parent);
    // The pointer already holds the parent itself, so the call is refused.
    EXPECT_FALSE(parent->Activeerdialoog(self, false));
    DestroyTwoPhase(parent);
}

TEST_F(DlgFormTest, EscapeWithAnInvalidCellDoesNotClose)
{
    TestDialog* dialog = CreateTwoPhase<TestDialog>(nullptr);
    auto* grid = new TestGrid(dialog);
    dialog->show();
    grid->setFocus();
    // A nonzero validateResult makes CommitCell fail, so the first Escape leaves the dialog open;
    // with 0 the second Escape closes it.
    grid->validateResult = 2;
    QWidget* focus = QApplication::focusWidget();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key goes to the focused widget when it lies inside the dialog, otherwise to the dialog
    // itself.
    QApplication::sendEvent(focus != nullptr && dialog->isAncestorOf(focus) ? focus : dialog, &esc);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_GE(grid->commitCalls, 1);
    grid->validateResult = 0;
    QApplication::sendEvent(focus != nullptr && dialog->isAncestorOf(focus) ? focus : dialog, &esc);
    EXPECT_FALSE(dialog->isVisible());
    DestroyTwoPhase(dialog);
}

TEST_F(DlgFormTest, ModalChildHandsTheActivationBackToItsOwner)
{
    TestDialog* parent = CreateTwoPhase<TestDialog>(nullptr);
    parent->show();
    const int before = parent->registrations;
    QPointer<TestDialog> child;
    // A zero-delay timer fires inside the modal loop and ends the child with Accepted.
    QTimer::singleShot(0, [&child] {
        if (child)
            child->done(QDialog::Accepted);
    });
    const int result = parent->DoeModaleDialoog(child, 3);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(child.isNull()) << "destroyed after the modal run";
    EXPECT_GT(parent->registrations, before) << "the owner registered its bindings again";
    EXPECT_TRUE(parent->ChildDialog.isNull());
    DestroyTwoPhase(parent);
}

TEST_F(DlgFormTest, MainWindowHostStartsDialogsOnlyWhenItsGateAllows)
{
    // The main window's host: its gate will be VerlaatPagOk of the page on screen.
    FakeMainWindow main;
    ScopedMainWindow scoped(&main);
    TDialogHost host(main.Window());
    bool pageMayBeLeft = false;
    // The gate answers from pageMayBeLeft, so the test opens it later without rebuilding the host.
    host.Gate = [&](const TVynDlgForm*) { return pageMayBeLeft; };

    QPointer<TestDialog> dialog;
    EXPECT_FALSE(host.Activeerdialoog(dialog, false, 5));
    EXPECT_TRUE(dialog.isNull()) << "nothing is made while the page may not be left";
    QPointer<TestDialog> modal;
    // A refused modal start returns 0 and creates nothing.
    EXPECT_EQ(host.DoeModaleDialoog(modal), 0);
    EXPECT_TRUE(modal.isNull());

    pageMayBeLeft = true;
    ASSERT_TRUE(host.Activeerdialoog(dialog, false, 5));
    ASSERT_FALSE(dialog.isNull());
    TestDialog* first = dialog.data();
    EXPECT_EQ(first->OwnerForm.data(), main.Window());
    EXPECT_EQ(first->parentWidget(), main.Window()) << "owned by the main window";
    EXPECT_TRUE(first->StartedCorrectly);
    EXPECT_FALSE(first->Modal);
    EXPECT_EQ(first->lastParam, 5);

    first->hide();
    ASSERT_TRUE(host.Activeerdialoog(dialog, false, 6));
    EXPECT_EQ(dialog.data(), first) << "the kept object is shown again";
    EXPECT_EQ(first->initialised, 1);
    first->hide(); // the main window's widget owns it and deletes it
}

TEST_F(DlgFormTest, RecalculationReachesTheEndOfTheChain)
{
    TestDialog* parent = CreateTwoPhase<TestDialog>(nullptr);
    parent->show();
    QPointer<TestDialog> child;
    ASSERT_TRUE(parent->Activeerdialoog(child, false));
    const int parentPasses = parent->passes;
    const int childPasses = child->passes;
    // In NotShown the child ignores Recalculate; in Idle it runs one UpdateTekst pass while the
    // parent runs none.
    child->SetStateForTest(TPageState::NotShown);
    parent->Recalculate();
    EXPECT_EQ(parent->passes, parentPasses) << "the request is the last dialog's";
    EXPECT_EQ(child->passes, childPasses) << "a dialog before its first pass ignores the request";
    child->SetStateForTest(TPageState::Idle);
    parent->Recalculate();
    EXPECT_EQ(parent->passes, parentPasses);
    EXPECT_EQ(child->passes, childPasses + 1);
    DestroyTwoPhase(parent);
}

TEST_F(DlgFormTest, ScaleDialogFitsTheScreen)
{
    {
        // A 400 by 300 dialog comes out at 448 by 337 at 120 dpi.
        ScopedScreenInfo wide{{1280, 1024, 120}};
        TestDialog* dialog = CreateTwoPhase<TestDialog>(nullptr);
        EXPECT_EQ(dialog->width(), 448);
        EXPECT_EQ(dialog->height(), 337);
        DestroyTwoPhase(dialog);
    }
    {
        ScopedScreenInfo small{{640, 480, 96}};
        ProgramStateSaver saver;
        ScreenClass = 0;
        TallDialog* dialog = CreateTwoPhase<TallDialog>(nullptr);
        // On a 640 by 480 screen the 400 by 500 dialog is held to the screen height of 480, and
        // its width becomes 336.
        EXPECT_EQ(dialog->height(), 480);
        EXPECT_EQ(dialog->width(), 336);
        DestroyTwoPhase(dialog);
    }
}

TEST_F(DlgFormTest, ResolutionWarningWhenTheScreenIsNarrowerThanTheWindow)
{
    FakeMessageBox boxes;
    TScreenMetrics at120;
    // At 120 dpi the minimum window of 865 by 660 is wider than the 800-pixel screen, so
    // SetScreenMetrics returns true and shows one warning box.
    EXPECT_TRUE(SetScreenMetrics(at120, ScreenClassFor(800, 600), 120, 800));
    EXPECT_EQ(at120.MinWindowWidth, 865);
    EXPECT_EQ(at120.MinWindowHeight, 660);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, kResolutionWarning);
    EXPECT_EQ(boxes.Last().type, TMsgDlgType::mtWarning);

    TScreenMetrics at96;
    // At 96 dpi the minimum width of 760 fits in 800, so the call returns false and no further box
    // appears.
    EXPECT_FALSE(SetScreenMetrics(at96, ScreenClassFor(800, 600), 96, 800));
    EXPECT_EQ(at96.MinWindowWidth, 760);
    EXPECT_EQ(boxes.Count(), 1);
}

} // namespace
