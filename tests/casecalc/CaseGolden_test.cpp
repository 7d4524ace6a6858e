// Whole-case golden file: a realistic case saved, loaded and recalculated as the program does must dump to
// the recorded fields, a field missing on either side reading as zero. Set ZORPA_UPDATE_GOLDEN=1 to record a
// deliberate change.
#include "base/FileUtils.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/ZulIO.h"
#include "tests/casecalc/casefixture.h"
#include "tests/tools/CaseDump.h"
#include "tests/tools/SampleCase.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

struct GoldenCase
{
    const char* name;
    const char* topUpMode;
    const char* calculationDate; // "" keeps the sample's date, this year
    bool interestSearch;
    bool partner = true;
};

std::string dumpAfterRoundTrip(CaseCalc& calc, const GoldenCase& c)
{
    TMvarsData& data = calc.data;
    testsupport::TempDir dir;
    LoadRealisticCase(data, c.topUpMode);
    if (*c.calculationDate != '\0')
        data.Str40[str40::Berekeningsdatum] = c.calculationDate;
    if (!c.partner) {
        // Parent 1 alone: the partner's name, birth date and sex are gone, the rest of the case stays.
        data.Str40[str40::NaamOuder2] = "";
        data.Str40[str40::GebDatumOuder2] = "";
        data.Str40[str40::GeslachtOuder2] = "";
    }
    AddSampleScenarios(data, c.interestSearch);
    const std::string base = FromFsPath(dir.path() / "gouden");
    WriteCaseRecord(data, base);
    ClearCaseRecord(data);
    ReadCaseRecord(data, base, true);
    calc.RecalcCase(ClaimRates::Derive);
    calc.CalcScenarios();
    std::ostringstream out;
    DumpCase(data, out);
    return out.str();
}

} // namespace

class CaseGoldenTest : public CalcTest
{};

TEST_F(CaseGoldenTest, RealisticCaseMatchesItsRecordedDump)
{
    const GoldenCase cases[] = {
        {"t", "t", "", false},
        {"v", "v", "", false},
        {"n", "n", "", false},
        // The first death ten years on, with the claim-interest search in every scenario.
        {"future_t", "t", "01072032", true},
        // Parent 1 alone: one death, the children share the estate under every form and letter.
        {"alone_t", "t", "", false, false},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string actual = dumpAfterRoundTrip(calc, c);
        const std::string file = std::string(ZORPA_TEST_DATA_DIR) + "/realistic_case_" + c.name + ".golden";
        if (std::getenv("ZORPA_UPDATE_GOLDEN") != nullptr) {
            std::ofstream(file, std::ios::binary) << actual;
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in.good()) << "missing " << file << " (record it with ZORPA_UPDATE_GOLDEN=1)";
        const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Compare field by field so a failure names the field; a missing field reads as zero.
        const auto want = NonZeroDumpFields(expected);
        const auto got = NonZeroDumpFields(actual);
        std::set<std::string> names;
        for (const auto& [name, value] : want)
            names.insert(name);
        for (const auto& [name, value] : got)
            names.insert(name);
        const auto valueOf = [](const std::map<std::string, std::string>& fields, const std::string& name) {
            const auto it = fields.find(name);
            return it == fields.end() ? std::string("0") : it->second;
        };
        int differences = 0;
        for (const std::string& name : names) {
            const std::string w = valueOf(want, name);
            const std::string g = valueOf(got, name);
            if (w != g && ++differences <= 20)
                ADD_FAILURE() << name << ": recorded " << w << ", calculated " << g;
        }
        EXPECT_EQ(differences, 0);
    }
}

TEST_F(CaseGoldenTest, DumpLeavesOutZeroFieldsUnlessAskedForAll)
{
    LoadRealisticCase(data, "t");
    AddSampleScenarios(data, false);
    calc.RecalcCase(ClaimRates::Derive);
    calc.CalcScenarios();
    std::ostringstream brief;
    std::ostringstream all;
    DumpCase(data, brief);
    DumpCase(data, all, true);

    std::istringstream lines(brief.str());
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_FALSE(IsZeroDumpValue(line.substr(line.find('=') + 1))) << line;
    }
    EXPECT_GT(count, 100);
    EXPECT_NE(all.str().find("\nVormResultaten[0][8][1]=0\n"), std::string::npos);
    EXPECT_NE(all.str().find("\nStr40[" + std::to_string(str40::Reserve2) + "]=\"\"\n"), std::string::npos);
    EXPECT_EQ(NonZeroDumpFields(brief.str()), NonZeroDumpFields(all.str()));
}
