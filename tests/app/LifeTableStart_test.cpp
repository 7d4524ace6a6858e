// The user's life tables in the "Instellingen" folder, installed at start-up: a table there changes the figures,
// a broken one is reported once with its file and line.

#include "app/mainwindow/AppStart.h"
#include "base/wtAlg32Settings.h"
#include "casecalc/CalcContext.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalc.h"
#include "casecalc/ZulCalcLifeTables.h"
#include "framework/VynHoofdForm.h"
#include "printing/core/WinPrInsSettings.h"
#include "programcase/ProgramCase.h"
#include "tests/doubles/FakeMessageBox.h"
#include "tests/support/ProgramPrintingAccess.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Each test gets a temporary root named by ZORPA_ROOT and a settings folder created before the
// test body runs. The destructor drops the installed life tables and puts back the case data
// copied into `saved`, so later tests calculate as before.
class LifeTableStart : public ::testing::Test
{
protected:
    LifeTableStart()
    {
        env.set("ZORPA_ROOT", root.path().string());
        std::filesystem::create_directories(GetInstellingenDir());
    }
    ~LifeTableStart() override
    {
        // Emptying the installed tables first keeps a table from this test's folder out of the
        // next test's calculations.
        ProgramCalcContext().lifeTables = {};
        Mvars = *saved;
    }
    // A "b" 2022 table of 121 rows, every man and woman given `value` years.
    static void writeTable(const std::string& name, const std::string& value, int rows = 121)
    {
        // The folder path is joined to `name` as a plain string. Binary mode writes each "\n"
        // unchanged.
        std::ofstream out(GetInstellingenDir() + name, std::ios::binary);
        out << "leeftijd;man;vrouw\n";
        // With the default 121 rows the ages run 0 to 120. The broken-table test passes 50 to get
        // the "50 regels, verwacht 121" message.
        for (int age = 0; age < rows; ++age)
            out << age << ";" << value << ";" << value << "\n";
    }
    static void couple()
    {
        // Starting from a default-built TMvarsData and the case defaults makes each calculation
        // independent of what earlier tests left in the case.
        Mvars = TMvarsData{};
        InitCaseDefaults();
        Str40[str40::GebDatumOuder1] = "01071950";
        Str40[str40::GeslachtOuder1] = "m";
        Str40[str40::GebDatumOuder2] = "01031955";
        Str40[str40::GeslachtOuder2] = "v";
        Str40[str40::Berekeningsdatum] = "01072022";
        Str40[str40::Sterftetafel] = "b";
    }

    testsupport::TempDir root;
    testsupport::ScopedEnv env;
    // This member initialiser runs before the constructor body, so `saved` holds the case data
    // from before the test.
    std::unique_ptr<TMvarsData> saved = std::make_unique<TMvarsData>(Mvars);
};

TEST_F(LifeTableStart, ATableInTheSettingsFolderChangesTheNextCalculation)
{
    couple();
    ProgramCase().CalcPersonData();
    const Ext builtIn = LevensverwachtingOuder1;
    // The built-in figure must exceed 13, so the 12.5 read from the file can be told apart from
    // it.
    EXPECT_GT(builtIn, 13.0L) << "the built-in table";

    writeTable("levenstafel_b2022.csv", "12,5");
    // The feed reader factory is emptied only for the install call and restored right after it.
    const FeedReaderFactory previousFeed = SetFeedReaderFactory({});
    InstallProgramServices(ProgramPrinting());
    SetFeedReaderFactory(previousFeed);
    EXPECT_EQ(ProgramCalcContext().lifeTables.Dir(), std::filesystem::path(GetInstellingenDir()));
    ProgramCase().CalcPersonData();
    EXPECT_NEAR(static_cast<double>(LevensverwachtingOuder1), 12.5, 1e-9);
    EXPECT_NEAR(static_cast<double>(LevensverwachtingOuder2), 12.5, 1e-9);

    // A change to the file counts from the next calculation on.
    writeTable("levenstafel_b2022.csv", "11.25");
    // The second write may fall in the same timestamp tick as the first. Moving the file's time
    // five seconds ahead makes the change visible to the next calculation.
    std::filesystem::last_write_time(GetInstellingenDir() + "levenstafel_b2022.csv",
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
    ProgramCase().CalcPersonData();
    EXPECT_NEAR(static_cast<double>(LevensverwachtingOuder1), 11.25, 1e-9);
}

TEST_F(LifeTableStart, ABrokenTableIsReportedOnceWithFileAndLine)
{
    FakeMessageBox boxes;
    writeTable("levenstafel_b2022.csv", "12,5", 50); // too short
    writeTable("levenstafel_q2022.csv", "twaalf");
    InstallUserLifeTables();
    ASSERT_EQ(boxes.Count(), 2);
    std::string all;
    for (const std::string& text : boxes.Texts())
        all += text + "\n";
    EXPECT_NE(all.find("levenstafel_b2022.csv: de tabel heeft 50 regels, verwacht 121"), std::string::npos) << all;
    EXPECT_NE(all.find("levenstafel_q2022.csv, regel 2:"), std::string::npos) << all;

    // A good folder reports nothing.
    std::filesystem::remove(GetInstellingenDir() + "levenstafel_b2022.csv");
    std::filesystem::remove(GetInstellingenDir() + "levenstafel_q2022.csv");
    InstallUserLifeTables();
    // The count stays at 2 because a folder without broken files adds no box.
    EXPECT_EQ(boxes.Count(), 2);
}

} // namespace
