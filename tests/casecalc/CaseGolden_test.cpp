// Whole-case golden file: a realistic case saved, loaded and recalculated as the program does must dump to
// exactly the recorded text. Set ZORPA_UPDATE_GOLDEN=1 to record a deliberate change.
#include "base/FileUtils.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/ZulIO.h"
#include "tests/casecalc/casefixture.h"
#include "tests/tools/CaseDump.h"
#include "tests/tools/SampleCase.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

struct GoldenCase
{
    const char* name;
    const char* topUpMode;
    const char* calculationDate; // "" keeps the sample's date, this year
    bool interestSearch;
};

std::string dumpAfterRoundTrip(const GoldenCase& c)
{
    testsupport::TempDir dir;
    LoadRealisticCase(c.topUpMode);
    if (*c.calculationDate != '\0')
        Str40[10] = c.calculationDate;
    AddSampleScenarios(c.interestSearch);
    const std::string base = FromFsPath(dir.path() / "gouden");
    SaveCase(base, "");
    ClearCase();
    LoadCase(base, "", true);
    RecalcCase(ClaimRates::Derive);
    CalcScenarios();
    std::ostringstream out;
    DumpCase(Mvars, out);
    return out.str();
}

} // namespace

class CaseGoldenTest : public CaseTest
{
};

TEST_F(CaseGoldenTest, RealisticCaseMatchesItsRecordedDump)
{
    const GoldenCase cases[] = {
        {"t", "t", "", false},
        {"v", "v", "", false},
        {"n", "n", "", false},
        // The first death ten years on, with the claim-interest search in every scenario.
        {"future_t", "t", "01072032", true},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string actual = dumpAfterRoundTrip(c);
        const std::string file = std::string(ZORPA_TEST_DATA_DIR) + "/realistic_case_" + c.name + ".golden";
        if (std::getenv("ZORPA_UPDATE_GOLDEN") != nullptr) {
            std::ofstream(file, std::ios::binary) << actual;
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in.good()) << "missing " << file << " (record it with ZORPA_UPDATE_GOLDEN=1)";
        const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Compare line by line so a failure names the field.
        std::istringstream a(actual);
        std::istringstream e(expected);
        std::string la;
        std::string le;
        int line = 0;
        while (std::getline(e, le)) {
            ++line;
            ASSERT_TRUE(std::getline(a, la)) << "dump ends early at line " << line;
            ASSERT_EQ(la, le) << "line " << line;
        }
        EXPECT_FALSE(std::getline(a, la)) << "dump has more lines than recorded: " << la;
    }
}
