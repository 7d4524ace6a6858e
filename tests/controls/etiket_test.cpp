/*
 * Tests the multi-line label: the gap between lines for a font size and spacing, sizing to its
 * lines, keeping the right edge when right-aligned, and placeholders in its lines. The fixture
 * fixes the screen at 1280 by 1024 and 96 dpi, so font metrics and sizes repeat from run to run.
 */
#include "tests/framework/FrameworkTestSupport.h"

#include "controls/VynEtiket.h"
#include "framework/VynPalette.h"
#include "gui/ControlWalk.h"
#include "gui/wtAlgAllDraw.h"
#include "platform/ScreenInfo.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

using namespace fwtest;

namespace {

class EtiketTest : public ::testing::Test
{
protected:
    StateGuard state;
    PaletteSaver palette;
    ScopedScreenInfo screen{ScreenInfo{1280, 1024, 96}};
    QWidget form;
};

TEST_F(EtiketTest, LineGapFollowsTheFontSize)
{
    struct Case
    {
        int size;
        int spacing;
        int gap;
    };
    // At 9 pt with spacing 2 the gap is 3, the value the sizing test below relies on.
    for (const Case& c : {Case{9, 2, 3}, Case{12, 2, 5}, Case{9, 1, 1}, Case{8, 2, 2}, Case{18, 2, 8}}) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(EtiketLineGap(c.size, c.spacing), c.gap);
    }
}

TEST_F(EtiketTest, SizesItselfToItsLines)
{
    auto* label = new TVynEtiket(&form);
    label->ApplyLabelStyle(loNormaal, 9, "Arial");
    // With no lines the label is 0 by 0.
    EXPECT_EQ(label->size(), QSize(0, 0));
    const std::vector<std::string> lines{"Een korte regel", "Een veel langere tweede regel", "Drie"};
    label->SetLines(lines);
    const QFontMetrics metrics(label->font());
    const int h = metrics.height() + metrics.leading();
    EXPECT_EQ(label->width(), MaxTextWidth(lines, label->font()));
    // Three lines of font height plus leading, with two gaps of 3 between them. Caption stays
    // empty for a label with lines, and SetTekstHoogte leaves the height at 0.
    EXPECT_EQ(label->height(), 3 * h + 2 * 3);
    EXPECT_EQ(label->Caption(), "");
    label->SetTekstHoogte(5);
    EXPECT_EQ(label->TekstHoogte(), 0);
}

TEST_F(EtiketTest, RightAlignedLabelKeepsItsRightEdgeAndFollowsItsPreset)
{
    auto* label = new TVynEtiket(&form);
    label->setAlignment(Qt::AlignRight);
    label->ApplyLabelStyle(loNormaal, 9, "Arial");
    label->SetLines({"kort"});
    label->move(200, 10);
    // Eind is the right edge; it stays put when a longer line widens the label and when loGroteKop
    // switches to 11 pt.
    const int eind = label->Eind();
    label->SetLines({"kort", "een stuk langer dan eerst"});
    EXPECT_EQ(label->Eind(), eind);
    const int height = label->height();
    label->SetLabelOpmaak(loGroteKop);
    EXPECT_EQ(label->font().pointSize(), 11);
    EXPECT_GT(label->height(), height);
    EXPECT_EQ(label->Eind(), eind);
}

TEST_F(EtiketTest, LinesHoldPlaceholders)
{
    auto* label = new TVynEtiket(&form);
    label->SetLines({"Aangifte ###+", "vast"});
    // ExpandControlMacros walks the form and replaces the placeholder in the label's lines; a line
    // without one stays as it is.
    ExpandControlMacros(&form);
    EXPECT_EQ(label->Lines(), (std::vector<std::string>{"Aangifte 2022", "vast"}));
}

} // namespace
