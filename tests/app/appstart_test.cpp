#include "app/AppStart.h"
#include "framework/VynHoofdForm.h"
#include "printing/WinPrInsSettings.h"

#include <gtest/gtest.h>

#include <QMainWindow>

TEST(AppStart, TheMainWindowCarriesTheProgramTitle)
{
    const auto window = CreateMainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quilvaart 2022"));
    EXPECT_FALSE(window->isVisible());
}

TEST(AppStart, TheMainWindowReadsThePrintSettingsThroughThePrintingSubsystem)
{
    const MainPrintSettingsLink before = CurrentMainPrintSettingsLink();
    const PrintSettingsLink print = RealPrintSettingsLink();
    InstallProgramServices();
    EXPECT_EQ(CurrentMainPrintSettingsLink().winPrinterLees, print.winPrinterLees);
    EXPECT_EQ(CurrentMainPrintSettingsLink().folder, print.folder);
    EXPECT_EQ(CurrentMainPrintSettingsLink().fileName, print.fileName);
    InstallMainPrintSettingsLink(before);
}
