/*
 * Tests TSpecBtn, a button painted from a strip of five frames. It covers grouped buttons
 * releasing each other, an ungrouped one never staying down, the down rules of a group, and
 * painting. Buttons are created on one window with AllowAllUp on. Each click records its caption,
 * so a test checks which clicks arrived.
 */
#include "tests/framework/FrameworkTestSupport.h"

#include "controls/GraphBtn.h"
#include "framework/VynPalette.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

class GraphBtnTest : public ::testing::Test
{
protected:
    TSpecBtn* button(const char* caption, int group)
    {
        auto* b = new TSpecBtn(&window);
        // Each button is 80 by 21 pixels, so one frame of the strip is 21 rows high.
        b->resize(80, 21);
        b->SetCaption(caption);
        b->SetGroupIndex(group);
        b->SetAllowAllUp(true);
        // Every caller passes a string literal, so capturing the pointer by value keeps it valid
        // for the whole test.
        b->OnClick = [this, caption] { clicks.push_back(caption); };
        return b;
    }
    // A button in a scheme of green, red when pressed, with round corners, at 9 pt.
    TSpecBtn* schemeButton(const char* caption, int group)
    {
        TSpecBtn* b = button(caption, group);
        // The palette is set before ApplyFontToControls, so the strip is drawn in these colours;
        // PaletteSaver restores the palette after the test.
        PaletteButton = 0x00FF00;
        PaletteSelected = 0x0000FF;
        b->SetRoundNess(10);
        ApplyFontToControls(&window, 9, "Arial");
        return b;
    }
    fwtest::StateGuard state;
    PaletteSaver palette;
    QWidget window;
    std::vector<std::string> clicks;
};

TEST_F(GraphBtnTest, GroupedButtonsSwap)
{
    TSpecBtn* first = button("Personalia", 25);
    TSpecBtn* second = button("Bezit", 25);
    second->move(100, 0);
    window.show();
    // Clicking a button already down in its group sends no OnClick and keeps it down. Clicking the
    // other button sends a click, puts that button down and releases the first.
    first->SetDown(true);
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(first->Down());

    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_EQ(clicks, std::vector<std::string>{"Bezit"});
    EXPECT_TRUE(second->Down());
    EXPECT_FALSE(first->Down());
    EXPECT_EQ(first->ButtonState(), bsUp);
    EXPECT_EQ(second->ButtonState(), bsDown);
}

TEST_F(GraphBtnTest, UngroupedButtonNeverStaysDown)
{
    TSpecBtn* b = button("Grafiek", 0);
    window.show();
    // With group 0, SetDown has no effect. After a click the pointer is still over the button, so
    // its state is bsHot.
    b->SetDown(true);
    EXPECT_FALSE(b->Down());
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_FALSE(b->Down());
    EXPECT_EQ(b->ButtonState(), bsHot);

    // Released outside: no click.
    QTest::mousePress(b, Qt::LeftButton);
    // Released at x 200, outside the 80-pixel button: no click, and the state returns to bsUp.
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(200, 5));
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(b->ButtonState(), bsUp);
}

TEST_F(GraphBtnTest, DownRulesOfAGroup)
{
    TSpecBtn* b = button("Testament", 1);
    b->SetAllowAllUp(false);
    b->setEnabled(false);
    // SetDown(true) leaves the disabled button enabled and down; without AllowAllUp it cannot be
    // raised again.
    b->SetDown(true);
    EXPECT_TRUE(b->isEnabled());
    EXPECT_TRUE(b->Down());
    b->SetDown(false); // without AllowAllUp a down button stays down
    EXPECT_TRUE(b->Down());
    EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
}

TEST_F(GraphBtnTest, StripHasFiveFramesInTheSchemeColours)
{
    TSpecBtn* b = schemeButton("Bezit", 0);
    // Five frames of 21 rows give 105; the button itself stays 80 by 21.
    EXPECT_EQ(b->Strip().size(), QSize(80, 105));
    EXPECT_EQ(b->size(), QSize(80, 21));
    // The middle of the up frame is the button colour, of the down frame the pressed colour.
    EXPECT_EQ(b->Strip().pixelColor(40, 3).rgb() & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(b->Strip().pixelColor(40, 3 * 21 + 3).rgb() & 0xFFFFFF, 0xFF0000u);
}

// A paint draws its state's frame as the strip holds it, pixel for pixel.
TEST_F(GraphBtnTest, PaintShowsTheStripFrameOfItsState)
{
    TSpecBtn* b = schemeButton("Bezit", 1);
    window.show();
    const auto painted = [b] { return b->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    // Both images are converted to RGB32 so they compare pixel for pixel; k is a button state used
    // as the frame index.
    const auto frame = [b](int k) { return b->Strip().copy(0, k * 21, 80, 21).convertToFormat(QImage::Format_RGB32); };
    EXPECT_EQ(painted().pixelColor(40, 3).rgb() & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(painted(), frame(bsUp));
    b->SetDown(true);
    EXPECT_EQ(painted().pixelColor(40, 3).rgb() & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(painted(), frame(bsDown));
    b->setEnabled(false);
    EXPECT_EQ(painted(), frame(bsDisabled));
}

} // namespace
