#include "app/TmMainLink.h"
#include "framework/VynMainLink.h"
#include "platform/TwoPhase.h"
#include "tests/app/AppTestSupport.h"
#include "tests/framework/FrameworkTestSupport.h"

#include <gtest/gtest.h>

namespace {

// TmMain() is TheMainWindow seen as the program's window: one pointer, one guard.
TEST(TmMainLinkTest, TmMainIsTheInstalledMainWindowWhenItIsTheProgramsOnly)
{
    EXPECT_EQ(TmMain(), nullptr);
    apptest::RecordingTmMain program{"Jansen"};
    fwtest::FakeMainWindow frameworkOnly;
    {
        ScopedMainWindow installed(&program);
        ASSERT_NE(TmMain(), nullptr);
        EXPECT_EQ(TmMain(), static_cast<ITmMain*>(&program));
        EXPECT_EQ(TmMain()->CaseFileBaseName(), "Jansen");
        ScopedMainWindow inner(&frameworkOnly);
        EXPECT_EQ(TmMain(), nullptr);
    }
    EXPECT_EQ(TmMain(), nullptr);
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
        EXPECT_EQ(TmMain(), static_cast<ITmMain*>(window));
        DestroyTwoPhase(window);
        EXPECT_EQ(TmMain(), nullptr);
    }
}

} // namespace
