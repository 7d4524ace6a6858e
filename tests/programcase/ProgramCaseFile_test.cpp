// The program's open case and its case file: the load that takes over what the open's check read.
#include "base/FileUtils.h"
#include "casecalc/CaseFields.h"
#include "programcase/ProgramCase.h"
#include "tests/casecalc/CaseFileImage.h"
#include "tests/support/testsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

using namespace casefileimage;

namespace {

std::string mvarsImage() { return std::string(reinterpret_cast<const char*>(&Mvars), sizeof Mvars); }

// The program's case, cleared at a fixed today and put back after the test.
class ProgramCaseFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = std::make_unique<TMvarsData>(Mvars);
        ClearCase();
    }
    void TearDown() override { Mvars = *m_saved; }

    std::string base(const char* name = "dossier") const { return FromFsPath(m_dir.path() / name); }

    testsupport::TempDir m_dir;
    ScopedClock m_clock{testsupport::defaultTestMoment()};

private:
    std::unique_ptr<TMvarsData> m_saved;
};

} // namespace

// An open checks the file, then loads it: the load takes what the check read unless the file changed in between or
// the load is for another file; a load takes the check's record once.
TEST_F(ProgramCaseFile, LoadAfterACheckReadsTheFileOnlyWhenItChanged)
{
    const GoldenFile g = goldenFile();
    std::string otherName = g.bytes;
    otherName.replace(0, 5,
                      std::string("\x03\x03"
                                  "Ans",
                                  5));
    struct Step
    {
        const char* name;
        std::function<void()> between; // after the check, before the load
        const char* loaded; // the name the load gives
        int opens; // of dossier.S22V by the load
    };
    const Step steps[] = {
        {"unchanged", [] {}, "Jan", 0},
        {"saved over by another copy",
         [&] {
             writeFile(m_dir.path() / "nieuw.S22V", otherName);
             std::filesystem::rename(m_dir.path() / "nieuw.S22V", m_dir.path() / "dossier.S22V");
         },
         "Ans", 1},
        {"written over in place, longer", [&] { writeFile(m_dir.path() / "dossier.S22V", g.bytes + "x"); }, nullptr, 1},
        {"loaded before", [this] { LoadCase(base(), "", true); }, "Jan", 1},
        {"another file checked and found bad",
         [&] {
             writeFile(m_dir.path() / "kapot.S22V", "kapot");
             EXPECT_THROW(CheckCaseFile(base("kapot"), true), CaseFileError);
         },
         "Jan", 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        writeFile(m_dir.path() / "dossier.S22V", g.bytes);
        ClearCase();
        const std::string empty = mvarsImage();
        CheckCaseFile(base(), true);
        EXPECT_EQ(mvarsImage(), empty);
        step.between();
        ClearCase();
        OpenCounter counter(m_dir.path() / "dossier.S22V");
        if (step.loaded == nullptr) {
            EXPECT_THROW(LoadCase(base(), "", true), CaseFileError);
        } else {
            LoadCase(base(), "", true);
            EXPECT_EQ(Str40[str40::NaamOuder1].str(), step.loaded);
            EXPECT_EQ(Getallen[getal::VorderingsRente], 625);
        }
        EXPECT_EQ(counter.opens(), step.opens);
    }
    // The load of another file than the one checked reads that file.
    writeFile(m_dir.path() / "ander.S22V", otherName);
    CheckCaseFile(base(), true);
    LoadCase(base("ander"), "", true);
    EXPECT_EQ(Str40[str40::NaamOuder1].str(), "Ans");
}
