// The program's print settings (printing/ProgramPrinting.h): what the main window reads at start.
#include "base/ScopedOverride.h"
#include "printing/core/WinPrInsSettings.h"
#include "tests/support/ProgramPrintingAccess.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// SetUp points the program's settings at a temporary folder. The override is declared first, so it
// is destroyed last, after the folder.
class PrintSettingsFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProgramPrintSettings().Folder = dir.path().string();
        ProgramPrintSettings().FileName = "Zorpa2022.prs";
    }
    // Binary mode keeps the \r\n line ends as written.
    void WriteFile(const std::string& text) { std::ofstream(dir.path() / "Zorpa2022.prs", std::ios::binary) << text; }

    ScopedOverride<StoredPrintSettings> program{ProgramPrintSettings()};
    testsupport::TempDir dir;
};

TEST_F(PrintSettingsFile, TheLinkForTheMainWindow)
{
    IMainPrintSettings& link = ProgramPrinting();
    // The folder is stored exactly as given, trailing slash included.
    link.SetPrintSettingsFile(dir.path().string() + "/", "Zorpa2022.prs");
    EXPECT_EQ(ProgramPrintSettings().Folder, dir.path().string() + "/");
    EXPECT_EQ(ProgramPrintSettings().FileName, "Zorpa2022.prs");
    // BovenM in the Printer section is read into Settings.BovenM.
    WriteFile("[Printer]\r\nBovenM=7\r\n");
    link.ReadPrintSettings();
    EXPECT_EQ(ProgramPrintSettings().Settings.BovenM, 7);
}

} // namespace
