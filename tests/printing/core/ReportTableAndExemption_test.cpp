// The report names where its life expectancies come from, and labels the survivor's exemption of a testament
// form "(na imputatie)" only where a pension was imputed on it.

#include "casecalc/CaseCalc.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "casecalc/VormVelden.h"
#include "tests/printing/TmAfdrukFixture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class ReportTableAndExemption : public ReportBuilderTest
{
protected:
    std::string TableLine()
    {
        for (const std::string& line : Run(10))
            if (line.find("Levensverwachtingen obv tabel") != std::string::npos)
                return line.substr(line.find("Levensverwachtingen"));
        return "(none)";
    }
};

TEST_F(ReportTableAndExemption, TheTableNameSaysApproximationOrTheUsersFile)
{
    struct Case
    {
        const char* letter;
        const char* line;
    };
    const Case cases[] = {
        {"b", "Levensverwachtingen obv tabel Belastingdienst 2022"},
        {"q", "Levensverwachtingen obv tabel AG prognosetafel 2020 cohortlevensverwachting, prognosejaar 2022"},
        {"a", "Levensverwachtingen obv tabel AG GBMV Periodetafel 2015-2020 (benadering)"},
        {"c", "Levensverwachtingen obv tabel CBS 2020 (benadering)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        LoadRealisticCase("n");
        data.Str40[str40::Sterftetafel] = c.letter;
        AddSampleScenarios(false);
        Calc().RecalcCase(ClaimRates::Derive);
        Calc().CalcScenarios();
        EXPECT_EQ(TableLine(), c.line);
    }

    // A table of the user's: its file name.
    const testsupport::TempDir dir;
    {
        std::ofstream out(dir.path() / "levenstafel_a2022.csv");
        for (int age = 0; age <= 120; ++age)
            out << age << ";10;11\n";
    }
    m_context.lifeTables = LifeTableOverrides(dir.path());
    LoadRealisticCase("n");
    data.Str40[str40::Sterftetafel] = "a";
    AddSampleScenarios(false);
    Calc().RecalcCase(ClaimRates::Derive);
    Calc().CalcScenarios();
    EXPECT_EQ(TableLine(), "Levensverwachtingen obv tabel AG GBMV Periodetafel 2015-2020 (levenstafel_a2022.csv)");
}

// The testament forms use the year's partner exemption; the indexing of a later first death belongs to the
// scenarios. Without a pension nothing is imputed, whatever the indexed exemption is.
TEST_F(ReportTableAndExemption, AFormsExemptionWithoutImputationHasNoImputationLabel)
{
    LoadRealisticCase("n");
    data.OuderWaarden[ouder::Ouder1][ouderwaarde::PensioenLijfrente] = 0;
    data.OuderWaarden[ouder::Ouder2][ouderwaarde::PensioenLijfrente] = 0;
    data.Str40[str40::Berekeningsdatum] = "01072030";
    data.OprentingsPerc = 2.0L;
    AddSampleScenarios(false);
    Calc().RecalcCase(ClaimRates::Derive);
    Calc().CalcScenarios();
    Calc().CalcScenarios(); // the indexing reads the years of the evaluation before
    ASSERT_GT(PartnerExemptionIndexed(), Calc().Parameters().partnerExemption);
    ASSERT_EQ(data.VormResultaten[0][1][vvVrijstellingPartner], Calc().Parameters().partnerExemption);
    const std::string text = RunText(1);
    EXPECT_THAT(text, HasSubstr("Vrijstelling langstlevende"));
    EXPECT_THAT(text, Not(HasSubstr("(na imputatie)")));

    // With a pension the imputation shows.
    data.OuderWaarden[ouder::Ouder2][ouderwaarde::PensioenLijfrente] = 9000;
    Calc().RecalcCase(ClaimRates::Derive);
    Calc().CalcScenarios();
    ASSERT_LT(data.VormResultaten[0][1][vvVrijstellingPartner], Calc().Parameters().partnerExemption);
    EXPECT_THAT(RunText(1), HasSubstr("Vrijstelling langstlevende (na imputatie)"));
}

// A pension that imputes more than the whole partner exemption leaves the minimum, the exemption the survivor's
// tax is computed with, never a negative remainder.
TEST_F(ReportTableAndExemption, TheExemptionAfterImputationKeepsTheMinimum)
{
    LoadRealisticCase("n");
    data.OuderWaarden[ouder::Ouder1][ouderwaarde::PensioenLijfrente] = 250000;
    data.OuderWaarden[ouder::Ouder2][ouderwaarde::PensioenLijfrente] = 250000;
    AddSampleScenarios(false);
    Calc().RecalcCase(ClaimRates::Derive);
    Calc().CalcScenarios();
    const std::int32_t minimum = data.GeindexeerdeBedragen[giPartnerMinOvl1];
    ASSERT_GT(minimum, 0);
    for (int p = ouder::Ouder1; p <= ouder::Ouder2; ++p)
        ASSERT_GT(data.OuderWaarden[p][ouderwaarde::Imputatie], data.GeindexeerdeBedragen[giPartnerOvl1]);
    std::string line;
    for (const std::string& l : Run(10))
        if (l.find("Vrijstelling na imputatie") != std::string::npos)
            line = l;
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.find('-'), std::string::npos) << line;
    std::string digits;
    for (const char c : line)
        if (c >= '0' && c <= '9')
            digits += c;
    EXPECT_EQ(digits, std::to_string(minimum)) << line;
}

} // namespace

namespace {

// An empty calculation date is today's, in the figures and in the report alike.
TEST_F(ReportTableAndExemption, AnEmptyCalculationDateIsReportedAsToday)
{
    LoadRealisticCase("n");
    data.Str40[str40::Berekeningsdatum] = "";
    AddSampleScenarios(false);
    Calc().RecalcCase(ClaimRates::Derive);
    Calc().CalcScenarios();
    EXPECT_THAT(RunText(1), HasSubstr("Datum berekening        12-12-2022"));
    EXPECT_THAT(RunText(10), HasSubstr("in 2022 (levensverwachting"));
}

} // namespace
