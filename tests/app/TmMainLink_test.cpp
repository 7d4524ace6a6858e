#include "app/TmMainLink.h"
#include "framework/VynMainLink.h"
#include "platform/TwoPhase.h"
#include "tests/app/AppTestSupport.h"
#include "tests/framework/FrameworkTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The program's side of a main window: the window itself when it is the program's, nothing for the framework's alone.
TEST(TmMainLinkTest, TheProgramsSideIsTheWindowWhenItIsTheProgramsOnly)
{
    EXPECT_EQ(TmMainOf(TheMainWindow), nullptr);
    apptest::RecordingTmMain program{"Jansen"};
    fwtest::FakeMainWindow frameworkOnly;
    {
        ScopedMainWindow installed(&program);
        ASSERT_NE(TmMainOf(TheMainWindow), nullptr);
        EXPECT_EQ(TmMainOf(TheMainWindow), static_cast<ITmMain*>(&program));
        EXPECT_EQ(TmMainOf(TheMainWindow)->CaseFileBaseName(), "Jansen");
        ScopedMainWindow inner(&frameworkOnly);
        EXPECT_EQ(TmMainOf(TheMainWindow), nullptr);
    }
    EXPECT_EQ(TmMainOf(TheMainWindow), nullptr);
}

// Two windows in turn each find their own tree, tab strip and status bar.
TEST(TmMainLinkTest, EachWindowReachesItsOwnParts)
{
    fwtest::StateGuard state;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto* window = CreateTwoPhase<apptest::PageTestWindow>(apptest::PageWindowOptions{});
        window->BuildPageForms();
        EXPECT_EQ(window->MainTreeView.data(), window->tree);
        EXPECT_EQ(window->MainTabSet.data(), window->tabs);
        EXPECT_EQ(window->MainInfoBar.data(), window->infoBar);
        ASSERT_EQ(TheMainWindow, window);
        EXPECT_EQ(TheMainWindow->NavigationTree(), window->tree);
        EXPECT_EQ(TmMainOf(TheMainWindow), static_cast<ITmMain*>(window));
        DestroyTwoPhase(window);
        EXPECT_EQ(TmMainOf(TheMainWindow), nullptr);
    }
}

} // namespace
