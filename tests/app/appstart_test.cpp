#include "app/mainwindow/AppStart.h"
#include "base/ScopedOverride.h"
#include "framework/VynHoofdForm.h"
#include "tests/support/ProgramPrintingAccess.h"

#include <gtest/gtest.h>

#include <string>

// CreateMainWindow is tested with the main window in tmMain_test.cpp.

TEST(AppStart, TheMainWindowReadsThePrintSettingsThroughThePrintingSubsystem)
{
    TProgramPrinting& printing = ProgramPrinting();
    ScopedOverride<std::string> folder{printing.Settings.Folder};
    ScopedOverride<std::string> fileName{printing.Settings.FileName};
    const ScopedOverride<ReportHost> host{printing.Host, ReportHost{}};
    const FeedReaderFactory previousFeed = SetFeedReaderFactory({});
    InstallProgramServices(printing);
    EXPECT_TRUE(static_cast<bool>(SetFeedReaderFactory(previousFeed)));
    EXPECT_TRUE(static_cast<bool>(printing.Host.MakeOutput));
    // Where the main-window base puts the settings file is where the program's printing reads it.
    IMainPrintSettings& link = printing;
    link.SetPrintSettingsFile("/kantoor/Afdrukinstellingen/", "Zorpa2022.prs");
    EXPECT_EQ(printing.Settings.Folder, "/kantoor/Afdrukinstellingen/");
    EXPECT_EQ(printing.Settings.FileName, "Zorpa2022.prs");
}
