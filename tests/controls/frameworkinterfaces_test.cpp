/*
 * Checks that the status bar and the labels are reached only through interfaces. A control is
 * found by the interface it implements, and a TStatusLineRef becomes null once its control is
 * deleted. Labels give their texts for placeholder expansion through IMacroTexts and their colour
 * through IFontColoured; a calc label offers no texts.
 */
#include "tests/framework/FrameworkTestSupport.h"

#include "controls/InfoBar.h"
#include "controls/VynEtiket.h"
#include "controls/VynLabel.h"
#include "framework/VynForms.h"
#include "framework/VynHoofdForm.h"
#include "gui/wtAlgAllForms.h"

#include <gtest/gtest.h>

// The framework reaches the status bar and the labels only through its own interfaces.

namespace {

class FrameworkInterfacesTest : public ::testing::Test
{
protected:
    fwtest::StateGuard state;
    QWidget window;
};

TEST_F(FrameworkInterfacesTest, StatusLineIsFoundByItsInterfaceAndForgottenWhenGone)
{
    auto* bar = new TInfoBar(&window);
    TStatusLineRef ref;
    EXPECT_TRUE(ref == nullptr);
    ref = FindControlOfClass<IStatusLine>(&window);
    ASSERT_EQ(ref.data(), bar);
    ref->SetSpeciaal(kEscHint);
    EXPECT_EQ(bar->Speciaal(), kEscHint);
    // Deleting the bar must null the reference, so it never points at a deleted widget.
    delete bar;
    EXPECT_TRUE(ref == nullptr);
}

TEST_F(FrameworkInterfacesTest, LabelsGiveTheirTextsAndColourThroughInterfaces)
{
    auto* caption = new TNewLabel("Waarde ###+", &window);
    auto* etiket = new TVynEtiket(&window);
    etiket->SetLines({"Eerste regel", "Tweede regel"});
    auto* calc = new TCalcLabel(&window);

    auto* captionTexts = dynamic_cast<IMacroTexts*>(caption);
    ASSERT_NE(captionTexts, nullptr);
    ASSERT_EQ(captionTexts->MacroTextCount(), 1U);
    EXPECT_EQ(captionTexts->MacroTextAt(0), "Waarde ###+");
    const QSize size = caption->size();
    // Setting the text through the interface changes Caption but keeps the size the label had.
    captionTexts->SetMacroTextAt(0, "Waarde 2022 en meer");
    EXPECT_EQ(caption->Caption(), "Waarde 2022 en meer");
    EXPECT_EQ(caption->size(), size); // as the placeholder walk always set it

    auto* etiketTexts = dynamic_cast<IMacroTexts*>(etiket);
    ASSERT_NE(etiketTexts, nullptr);
    EXPECT_EQ(etiketTexts->MacroTextAt(1), "Tweede regel");
    EXPECT_EQ(dynamic_cast<IMacroTexts*>(calc), nullptr); // computed values are not searched

    // Both label kinds take and return a font colour through IFontColoured.
    for (QWidget* label : {static_cast<QWidget*>(caption), static_cast<QWidget*>(etiket)}) {
        auto* coloured = dynamic_cast<IFontColoured*>(label);
        ASSERT_NE(coloured, nullptr);
        coloured->SetFontColour(0x0000FF);
        EXPECT_EQ(coloured->FontColour(), 0x0000FFU);
    }
}

} // namespace
