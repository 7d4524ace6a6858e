/*
 * Tests the GUI helpers against fake printer and screen services. Both print paths ask the printer
 * service and explain why when there is no printer. The screen-dependent helpers answer from a
 * fixed screen set for each test.
 */
#include "gui/PrintForm.h"
#include "gui/ProgramState.h"
#include "gui/StrTypesPrint.h"
#include "gui/wtAlgAllDraw.h"
#include "gui/wtAlgAllForms.h"
#include "platform/ScreenInfo.h"
#include "tests/doubles/FakeMessageBox.h"
#include "tests/doubles/FakePrinterService.h"
#include "tests/support/testsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>

#include <filesystem>

using ::testing::HasSubstr;

TEST(PrinterService, WithoutAPrinterBothPrintsSayWhyAndPrintNothing)
{
    FakeMessageBox boxes;
    ScopedFakePrinterService printers;
    QLabel form(QStringLiteral("Formulier"));
    EXPECT_FALSE(PrintForm(&form));
    EXPECT_FALSE(PrintStrings({"regel"}));
    // Each print asks the service once, and the two paths word their complaints differently.
    EXPECT_EQ(printers.Fake().requests, 2);
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Texts()[0], "Er is geen printer ge\xEFnstalleerd.");
    EXPECT_THAT(boxes.Texts()[1], HasSubstr("Er is geen standaardprinter ingesteld."));
}

TEST(PrinterService, TheDefaultPrinterOfTheServicePrints)
{
    testsupport::TempDir tmp;
    FakeMessageBox boxes;
    boxes.Answer(mrOk);
    ScopedFakePrinterService printers;
    const std::filesystem::path pdf = tmp.path() / "lijst.pdf";
    printers.Fake().pdfPath = pdf.string();
    QLabel form(QStringLiteral("Formulier"));
    form.resize(200, 100);
    EXPECT_TRUE(PrintForm(&form));
    EXPECT_THAT(boxes.Texts().at(0), HasSubstr("Afdruk scherm naar "));
    EXPECT_TRUE(std::filesystem::exists(pdf));
    // Removed so that the file found next can only have come from PrintStrings.
    std::filesystem::remove(pdf);
    EXPECT_TRUE(PrintStrings({"regel 1", "regel 2"}));
    EXPECT_GT(std::filesystem::file_size(pdf), 0u);
}

TEST(ScreenInfo, TheScreenQuestionsOfTheGuiHelpersAskTheFixedScreen)
{
    ProgramStateSaver saver;
    {
        ScopedScreenInfo small({640, 480, 120, 8});
        InitScreenClass();
        EXPECT_EQ(ScreenClass, 0);
        EXPECT_EQ(ScreenSizeText(), QStringLiteral("640x480"));
        EXPECT_TRUE(IsSameScreenSize(QStringLiteral("640x480")));
        EXPECT_FALSE(HasHighColour());
        // ScaledEightPoint gives 6 here and 8 on the screen below, whose third value is 96 instead
        // of 120.
        EXPECT_EQ(ScaledEightPoint(), 6);
    }
    // The small screen's scope has closed, so InitScreenClass now sees only this one.
    ScopedScreenInfo large({1600, 1200, 96, 32});
    InitScreenClass();
    EXPECT_EQ(ScreenClass, 5);
    EXPECT_TRUE(HasHighColour());
    EXPECT_EQ(ScaledEightPoint(), 8);
}
