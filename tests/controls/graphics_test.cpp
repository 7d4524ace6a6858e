/*
 * Tests the arrow, line and fill shapes: the arrow's geometry helpers and corrected sizes, the
 * line's strokes and its snap to a grid's bottom, and a fill taking the palette colour. All shapes
 * sit on one form, with StateGuard and PaletteSaver restoring shared state.
 */
#include "tests/framework/FrameworkTestSupport.h"

#include "controls/VynArr.h"
#include "controls/VynLijn.h"
#include "controls/VynVlak.h"
#include "framework/VynForms.h"
#include "framework/VynPalette.h"

#include <gtest/gtest.h>

using namespace fwtest;

namespace {

class GraphicsTest : public ::testing::Test
{
protected:
    StateGuard state;
    PaletteSaver palette;
    QWidget form;
};

TEST_F(GraphicsTest, ArrowRightOf24By8)
{
    // For 24 by 8 with head 4, the shaft runs along the middle row, y 4, from 0 to 16. The head
    // fills x 17 to 23 and y 1 to 7, with its point at the far end. Zero width gives no shaft, and
    // an unknown style gives no head.
    EXPECT_EQ(ArrowShaft(arRight, 24, 8, 4), QPolygon({QPoint(0, 4), QPoint(16, 4)}));
    int l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(ArrowHeadBox(arRight, 24, 8, 4, l, t, r, b));
    EXPECT_EQ(QRect(QPoint(l, t), QPoint(r, b)), QRect(QPoint(17, 1), QPoint(23, 7)));
    EXPECT_EQ(ArrowHead(arRight, 24, 8, 4), QPolygon({QPoint(17, 1), QPoint(23, 4), QPoint(17, 7)}));
    EXPECT_EQ(ArrowHead(arLeft, 24, 8, 4), QPolygon({QPoint(7, 1), QPoint(1, 4), QPoint(7, 7)}));
    EXPECT_EQ(ArrowHead(arDown, 8, 24, 4), QPolygon({QPoint(7, 17), QPoint(4, 23), QPoint(1, 17)}));
    EXPECT_TRUE(ArrowShaft(arRight, 0, 8, 4).isEmpty());
    EXPECT_TRUE(ArrowHead(static_cast<TArrowStyle>(12), 24, 8, 4).isEmpty());
}

TEST_F(GraphicsTest, ArrowSizesAreCorrectedAndFitted)
{
    TVynArrow arrow(&form);
    arrow.resize(24, 20);
    // Line sizes under 2 become 2; head sizes 3 and 0 both give 4.
    arrow.SetLineSize(0);
    EXPECT_EQ(arrow.LineSize(), 2);
    arrow.SetLineSize(1);
    EXPECT_EQ(arrow.LineSize(), 2);
    arrow.SetHeadSize(3);
    EXPECT_EQ(arrow.HeadSize(), 4);
    arrow.SetHeadSize(0);
    EXPECT_EQ(arrow.HeadSize(), 4);
    // Pointing right, the arrow is as high as its head, 8; pointing up, it becomes 8 by 8.
    EXPECT_EQ(arrow.size(), QSize(24, 8)); // arRight: as high as the head
    arrow.SetArrowStyle(arUp);
    EXPECT_EQ(arrow.size(), QSize(8, 8));
    arrow.move(10, 0);
    // SetEind sets the right edge: 40 minus the width of 8 puts x at 32.
    arrow.SetEind(40);
    EXPECT_EQ(arrow.x(), 32);
    ApplyFontToControls(&form, 9, "Arial");
    // ApplyFontToControls gives the arrow the palette's text colour.
    EXPECT_EQ(arrow.LineColor(), PaletteText);
}

TEST_F(GraphicsTest, LineStrokesAndHeight)
{
    TVynLijn line(&form);
    // Height 7, one row more when bold.
    EXPECT_EQ(line.height(), 7);
    line.SetVet(true);
    EXPECT_EQ(line.height(), 8);
    // Bold draws each stroke twice, one pixel apart. The rule runs from 13 to 50 on rows 3 and 4,
    // then the plus as strokes 0 to 8 on rows and columns 3 and 4.
    const std::vector<QLine> plusVet = LijnSegments(ssPlus, true, 50);
    EXPECT_EQ(plusVet, (std::vector<QLine>{QLine(13, 3, 50, 3), QLine(13, 4, 50, 4), QLine(0, 3, 8, 3),
                                           QLine(3, 0, 3, 8), QLine(0, 4, 8, 4), QLine(4, 0, 4, 8)}));
    const std::vector<QLine> maalVet = LijnSegments(ssMaal, true, 50);
    EXPECT_EQ(maalVet.size(), 4u); // two rules, and the cross drawn once
    // With no sign and not bold, there is one rule from x 12.
    EXPECT_EQ(LijnSegments(ssGeen, false, 50), std::vector<QLine>{QLine(12, 3, 50, 3)});
}

TEST_F(GraphicsTest, LineSnapsToTheGridBottomOnlyWhenClose)
{
    auto* grid = new TestGrid(&form, {valInt, valInt});
    grid->setGeometry(10, 10, 200, 100); // bottom 110
    struct Case
    {
        const char* name;
        int top;
        int expected;
    };
    const Case cases[] = {{"10 below snaps", 120, 110},
                          {"25 below stays", 135, 135},
                          {"4 above snaps", 106, 110},
                          {"5 above stays", 105, 105}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVynLijn line(&form);
        line.move(0, c.top);
        line.SetKolomGrid(grid);
        line.SetKolomNr(7);
        line.Adjust();
        EXPECT_EQ(line.y(), c.expected);
        // The grid has two columns, and column 7 ends as 1.
        EXPECT_EQ(line.KolomNr(), 1);
    }
    TVynLijn line(&form);
    line.SetKolomGrid(grid);
    // Deleting the grid clears the line's link to it and sets the column to -1; Adjust then has to
    // run without a grid.
    delete grid;
    EXPECT_EQ(line.KolomGrid(), nullptr);
    EXPECT_EQ(line.KolomNr(), -1);
    line.Adjust();
}

TEST_F(GraphicsTest, FillTakesTheFillColourOnlyWithAutoColor)
{
    auto* fill = new TVynVlak(&form);
    auto* own = new TVynVlak(&form);
    own->AutoColor = false;
    own->SetColor(0x123456);
    fill->SetColor(0x000000);
    ApplyFontToControls(&form, 9, "Arial");
    // With AutoColor on, the fill's own colour is replaced by PaletteFill when the font is
    // applied; with it off, the own colour stays.
    EXPECT_EQ(fill->Color(), PaletteFill);
    EXPECT_EQ(own->Color(), 0x123456u);
    EXPECT_EQ(fill->focusPolicy(), Qt::NoFocus);
}

} // namespace
