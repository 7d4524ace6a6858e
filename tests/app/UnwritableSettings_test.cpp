// A settings file that cannot be written: a New in the real main window says so in one message, naming the file,
// and the case on disk and the fresh case are as they would be otherwise.
#include "base/FileUtils.h"
#include "base/StrTypes.h"
#include "base/wtAlg32Settings.h"
#include "programcase/ProgramCase.h"
#include "tests/app/MainWindowKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class UnwritableSettingsTest : public mainkit::MainWindowKit
{};

TEST_F(UnwritableSettingsTest, ANewSaysOnceWhichFileWasNotWrittenAndLosesNothing)
{
    Start();
    const std::string caseFile = CaseFile() + ".S22V";
    std::string before;
    ASSERT_TRUE(ReadWholeFile(caseFile, before));
    // The settings folder is a file now: every write into it fails, also for root (the log lives there too).
    const fs::path folder = fs::path(GetLokaalIniName()).parent_path();
    fs::rename(folder, folder.string() + ".weg");
    ASSERT_TRUE(WriteFileAtomically(folder.string(), "geen map"));

    Press(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 1) << [&] {
        std::string all;
        for (const std::string& text : boxes.Texts())
            all += text + "\n----\n";
        return all;
    }();
    const std::string text = boxes.Last().text;
    EXPECT_EQ(boxes.Last().type, TMsgDlgType::mtError);
    EXPECT_NE(text.find("instellingenbestand:\r\n" + GetLokaalIniName() + "\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("\"\""), std::string::npos) << text;
    // Nothing lost: the case on disk as it was, the new case empty.
    std::string after;
    ASSERT_TRUE(ReadWholeFile(caseFile, after));
    EXPECT_EQ(after, before);
    EXPECT_EQ(Str40[str40::NaamOuder1].str(), "");
    EXPECT_EQ(Main().CurrentDocument(), "");
    EXPECT_EQ(Shown(), "Personalia/Personen");

    // Told once: the next New of the session adds no box.
    Press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 1) << boxes.Last().text;
}

} // namespace
