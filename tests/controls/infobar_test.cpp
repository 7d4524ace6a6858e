/*
 * Checks the info bar's label row and its panels. Labels are placed at equal steps across the
 * bar's width and placed again when the count or the width changes, and the special panel takes
 * the full width only while it has text.
 */
#include "tests/framework/FrameworkTestSupport.h"

#include "controls/InfoBar.h"
#include "gui/ControlWalk.h"

#include <gtest/gtest.h>

namespace {

class InfoBarTest : public ::testing::Test
{
protected:
    fwtest::StateGuard state;
    QWidget window;
};

TEST_F(InfoBarTest, LabelsStandEvenlySpaced)
{
    auto* bar = new TInfoBar(&window);
    bar->resize(605, 16);
    // With width 605 and three labels the step is (605 - 5) / 3 = 200, giving x 5, 205 and 405;
    // two labels give a step of 300, and a width of 405 brings it back to 200.
    bar->SetAantal(3);
    EXPECT_EQ(bar->Label(0)->x(), 5);
    EXPECT_EQ(bar->Label(1)->x(), 205);
    EXPECT_EQ(bar->Label(2)->x(), 405);
    EXPECT_EQ(bar->Label(2)->objectName(), QStringLiteral("List2"));
    EXPECT_EQ(bar->Label(0)->y(), -2);

    bar->SetAantal(2); // the earlier row goes
    EXPECT_EQ(bar->findChildren<TInfoLabel*>().size(), 2);
    EXPECT_EQ(bar->Label(1)->x(), 305);
    window.show();
    bar->resize(405, 16);
    EXPECT_EQ(bar->Label(1)->x(), 205);
    bar->SetLabelTop(1);
    EXPECT_EQ(bar->Label(1)->y(), 1);
}

TEST_F(InfoBarTest, PanelsShowOnlyWhileTheyHaveText)
{
    auto* bar = new TInfoBar(&window);
    bar->resize(600, 16);
    EXPECT_EQ(bar->objectName(), QStringLiteral("InfoPanel"));
    EXPECT_EQ(bar->SpeciaalPanel()->width(), 0);
    EXPECT_TRUE(bar->MeldingPanel()->font().bold());
    // Setting the same text a second time keeps the full width, and an empty text collapses the
    // panel to zero width again.
    bar->SetSpeciaal("Esc - sluit venster");
    EXPECT_EQ(bar->SpeciaalPanel()->width(), 600);
    EXPECT_EQ(bar->SpeciaalPanel()->text(), QStringLiteral("Esc - sluit venster"));
    bar->SetSpeciaal("Esc - sluit venster");
    EXPECT_EQ(bar->SpeciaalPanel()->width(), 600);
    bar->SetSpeciaal("");
    EXPECT_EQ(bar->SpeciaalPanel()->width(), 0);
    EXPECT_EQ(WalkKindOf(bar), WalkKind::Panel);
}

} // namespace
