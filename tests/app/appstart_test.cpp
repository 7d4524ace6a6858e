#include "app/AppStart.h"
#include "app/ProgramPrinting.h"
#include "framework/VynHoofdForm.h"

#include <gtest/gtest.h>

// CreateMainWindow is tested with the main window in tmMain_test.cpp.

TEST(AppStart, TheMainWindowReadsThePrintSettingsThroughThePrintingSubsystem)
{
    const MainPrintSettingsLink before = CurrentMainPrintSettingsLink();
    const PrintSettingsLink print = RealPrintSettingsLink();
    const FeedReaderFactory previousFeed = SetFeedReaderFactory({});
    InstallProgramServices();
    EXPECT_TRUE(static_cast<bool>(SetFeedReaderFactory(previousFeed)));
    EXPECT_EQ(CurrentMainPrintSettingsLink().winPrinterLees, print.winPrinterLees);
    EXPECT_EQ(CurrentMainPrintSettingsLink().folder, print.folder);
    EXPECT_EQ(CurrentMainPrintSettingsLink().fileName, print.fileName);
    InstallMainPrintSettingsLink(before);
}
