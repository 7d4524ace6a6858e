// A settings file that cannot be written: a New in the real main window says so in one message, naming the file,
// and the case on disk and the fresh case are as they would be otherwise. The settings reach the file from a
// writer thread: what failed stays in memory, the message comes once the failure is known, and the end writes it.
#include "base/FileUtils.h"
#include "base/IniFile.h"
#include "base/StrTypes.h"
#include "base/wtAlg32Settings.h"
#include "programcase/ProgramCase.h"
#include "tests/app/MainWindowKit.h"

#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class UnwritableSettingsTest : public mainkit::MainWindowKit
{
protected:
    // The settings folder is a file now: every write into it fails, also for root (the log lives there too).
    static void SpoilSettingsFolder()
    {
        const fs::path folder = fs::path(GetLokaalIniName()).parent_path();
        fs::rename(folder, folder.string() + ".weg");
        ASSERT_TRUE(WriteFileAtomically(folder.string(), "geen map"));
    }
    static void RestoreSettingsFolder()
    {
        const fs::path folder = fs::path(GetLokaalIniName()).parent_path();
        fs::remove(folder);
        fs::rename(folder.string() + ".weg", folder);
    }
    // Waits until the message of a failed write has come (the writer thread tells the window).
    bool MessageCame(int count)
    {
        return QTest::qWaitFor([&] { return boxes.Count() >= count; }, 5000);
    }
    // The settings file as it is on disk once the window's writes are there.
    std::string SettingsOnDisk()
    {
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(GetLokaalIniName(), bytes));
        return bytes;
    }
};

TEST_F(UnwritableSettingsTest, ANewSaysOnceWhichFileWasNotWrittenAndLosesNothing)
{
    Start();
    const std::string caseFile = CaseFile() + ".S22V";
    std::string before;
    ASSERT_TRUE(ReadWholeFile(caseFile, before));
    SpoilSettingsFolder();

    Press(Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(MessageCame(1));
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
    Main().IniBestand().FinishWrites();
    apptest::settle();
    EXPECT_EQ(boxes.Count(), 1) << boxes.Last().text;
}

// A New whose record of the open case cannot be written: said once, in Dutch, when the writer knows it; the window
// reads the settings as written, and once the folder is back the end puts them in the file: the same bytes as a
// session in which every write landed.
TEST_F(UnwritableSettingsTest, AFailedWriteStaysInMemoryAndTheEndWritesIt)
{
    const auto session = [&](bool spoiled) {
        Start();
        const std::string section = Main().IniBestand().Toepassing;
        ASSERT_EQ(IniFile(GetLokaalIniName()).ReadString(section, "Huidige_Bestand", "<geen>"), CaseFile());
        boxes.Clear();
        if (spoiled)
            SpoilSettingsFolder();
        Press(Qt::Key_N, Qt::ControlModifier);
        if (spoiled) {
            ASSERT_TRUE(MessageCame(1));
            EXPECT_EQ(boxes.Last().type, TMsgDlgType::mtError);
            EXPECT_EQ(boxes.Last().text.rfind("Kon de instellingen niet schrijven naar instellingenbestand:\r\n" +
                                                  GetLokaalIniName() + "\r\n",
                                              0),
                      0u)
                << boxes.Last().text;
        }
        // The case just left heads the recent files after the new one (the settings read an empty value as absent).
        EXPECT_EQ(Main().IniBestand().ReadString(section, "Bestandsnaam1", "<geen>"), CaseFile());
        // A second write that fails is logged, not shown again.
        Press(Qt::Key_N, Qt::ControlModifier);
        Main().IniBestand().FinishWrites();
        apptest::settle();
        EXPECT_EQ(boxes.Count(), spoiled ? 1 : 0);
        EXPECT_EQ(Main().IniBestand().ReadString(section, "Bestandsnaam1", "<geen>"), CaseFile());
        if (spoiled)
            RestoreSettingsFolder();
        EXPECT_TRUE(Main().close());
        EXPECT_EQ(IniFile(GetLokaalIniName()).ReadString(section, "Huidige_Bestand", "<geen>"), "");
        EXPECT_EQ(IniFile(GetLokaalIniName()).ReadString(section, "Bestandsnaam1", "<geen>"), CaseFile());
        EXPECT_EQ(IniFile(GetLokaalIniName()).ReadString(section, "Correct_afgesloten", "<geen>"), "1");
    };
    session(false);
    const std::string landed = SettingsOnDisk();
    session(true);
    EXPECT_EQ(SettingsOnDisk(), landed);
}

} // namespace
