// Golden plain-text renderings of the eleven report sections of the realistic sample cases: text in its columns,
// pages marked. Set ZORPA_UPDATE_GOLDEN=1 to record a deliberate change, then review the difference.
#include "casecalc/CaseCalc.h"
#include "casecalc/CaseFields.h"
#include "tests/printing/TmAfdrukFixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

struct GoldenCase
{
    const char* name;
    const char* topUpMode;
    bool partner;
};

std::string GoldenPath(const std::string& caseName, int section)
{
    const std::string nr = section < 10 ? "0" + std::to_string(section) : std::to_string(section);
    return std::string(ZORPA_REPORT_GOLDEN_DIR) + "/" + caseName + "_" + nr + ".txt";
}

} // namespace

class ReportGoldenTest : public ReportBuilderTest
{
protected:
    // Every section of the computed case against its recorded text (or recorded, with ZORPA_UPDATE_GOLDEN set).
    void MatchesGolden(const std::string& caseName)
    {
        for (int section = 1; section <= 11; ++section) {
            SCOPED_TRACE(caseName + " section " + std::to_string(section));
            const std::string actual = RunText(section);
            const std::string file = GoldenPath(caseName, section);
            if (std::getenv("ZORPA_UPDATE_GOLDEN") != nullptr) {
                std::ofstream(file, std::ios::binary) << actual;
                continue;
            }
            std::ifstream in(file, std::ios::binary);
            ASSERT_TRUE(in.good()) << "missing " << file << " (record it with ZORPA_UPDATE_GOLDEN=1)";
            const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            EXPECT_EQ(actual, expected);
        }
    }
};

TEST_F(ReportGoldenTest, EverySectionOfTheRealisticCasesMatchesItsRecordedText)
{
    const GoldenCase cases[] = {{"t", "t", true}, {"v", "v", true}, {"n", "n", true}, {"alone_t", "t", false}};
    for (const GoldenCase& c : cases) {
        LoadRealisticCase(c.topUpMode);
        if (!c.partner) {
            data.Str40[str40::NaamOuder2] = "";
            data.Str40[str40::GebDatumOuder2] = "";
            data.Str40[str40::GeslachtOuder2] = "";
        }
        AddSampleScenarios(false);
        NameSample();
        Calc().RecalcCase(ClaimRates::Derive);
        Calc().CalcScenarios();
        MatchesGolden(c.name);
    }
}

// The sample with an Ik-opa scenario (letter P) in the second place and a child without grandchildren, and the
// sample couple without children with one other acquirer.
TEST_F(ReportGoldenTest, TheIkOpaScenarioAndACoupleWithoutChildrenMatchTheirRecordedText)
{
    LoadRealisticCase("t");
    AddSampleScenarios(false);
    NameSample();
    data.Scenarios[2].TestamentLetter = "P";
    data.Kinderen[3].Kleinkinderen = 0;
    Calc().RecalcCase(ClaimRates::Derive);
    Calc().CalcScenarios();
    MatchesGolden("p");

    LoadRealisticCase("t");
    AddSampleScenarios(false);
    NameSample();
    for (int c = 1; c <= kChildren; ++c)
        data.Kinderen[c] = TKindRecord{};
    data.Uitgangssituatie.AantalVerkrijgers = 1;
    Calc().RecalcCase(ClaimRates::Derive);
    Calc().CalcScenarios();
    MatchesGolden("couple_nokids");
}

// A widow whose debts are above her assets (810.000 against 1.000.000), and the couple without children with an
// Ik-opa scenario (letter P) in the second place: each amount once, under its own label, the lines adding up.
TEST_F(ReportGoldenTest, TheWidowWithDebtsAndTheCoupleWithoutChildrenUnderPMatchTheirRecordedText)
{
    LoadRealisticCase("t");
    data.Str40[str40::NaamOuder1] = "Marie";
    data.Str40[str40::GeslachtOuder1] = "v";
    data.Str40[str40::NaamOuder2] = "";
    data.Str40[str40::GebDatumOuder2] = "";
    data.Str40[str40::GeslachtOuder2] = "";
    for (int group = 1; group <= kBezitGroups; ++group)
        for (int row = 1; row <= kBezitRows; ++row)
            data.Bezit[group][row] = TBezitRegel{};
    data.Bezit[bgOuder1][9].Waarde = 810000;
    data.Bezit[bgOuder1][12].Waarde = 1000000;
    AddSampleScenarios(false);
    NameSample();
    Calc().RecalcCase(ClaimRates::Derive);
    Calc().CalcScenarios();
    MatchesGolden("widow_debts");
    const std::vector<std::string> widow = Run(aoScenarios);
    EXPECT_FALSE(Has(widow, "huwelijkse voorwaarden")) << LineWith(widow, "huwelijkse voorwaarden");
    EXPECT_NE(LineWith(widow, "Overige schulden").find("\xE2\x82\xAC-1.000.000"), std::string::npos)
        << LineWith(widow, "Overige schulden");
    for (const std::string& line : widow) {
        if (line.find("Erfenis bij") != std::string::npos ||
            line.find("Verkrijging en erfbelasting Anna") != std::string::npos) {
            EXPECT_EQ(line.find('-'), std::string::npos) << line;
        }
    }
    const std::vector<std::string> conclusions = Run(aoScenarioConclusie);
    EXPECT_EQ(Count(conclusions, "Percentage van huidig bezit"), Count(conclusions, "n.v.t."));
    EXPECT_FALSE(Has(conclusions, "100,000")) << LineWith(conclusions, "100,000");

    LoadRealisticCase("t");
    AddSampleScenarios(false);
    NameSample();
    data.Scenarios[2].TestamentLetter = "P";
    for (int c = 1; c <= kChildren; ++c)
        data.Kinderen[c] = TKindRecord{};
    data.Uitgangssituatie.AantalVerkrijgers = 1;
    Calc().RecalcCase(ClaimRates::Derive);
    Calc().CalcScenarios();
    MatchesGolden("couple_nokids_p");
    const std::vector<std::string> childless = Run(aoScenarios);
    EXPECT_FALSE(Has(childless, "overlijden van de kinderen"));
    EXPECT_FALSE(Has(childless, "Totaal belasting na overlijden kinderen"));
}

// The sample with its second child died before the parents, its three grandchildren in its place, and the
// two-stage will in the second scenario: each branch's figures stand once in every section.
TEST_F(ReportGoldenTest, ARepresentedChildAndTheTwoStageWillMatchTheirRecordedText)
{
    LoadRealisticCase("t");
    AddSampleScenarios(false);
    NameSample();
    data.Kinderen[2].Naam = "Bart (+)";
    data.Scenarios[2].TestamentLetter = "T";
    Calc().RecalcCase(ClaimRates::Derive);
    Calc().CalcScenarios();
    MatchesGolden("t_represented");
}

// A client without a partner: the sections of the testament forms say in one line that they do not apply, and no
// section prints a survivor, a survivor's pension or a second death; the scenarios keep their figures.
TEST_F(ReportGoldenTest, WithoutAPartnerNoSectionPrintsAPartnerWhoDoesNotExist)
{
    LoadRealisticCase("t");
    data.Str40[str40::NaamOuder2] = "";
    data.Str40[str40::GebDatumOuder2] = "";
    data.Str40[str40::GeslachtOuder2] = "";
    AddSampleScenarios(false);
    NameSample();
    Calc().RecalcCase(ClaimRates::Derive);
    Calc().CalcScenarios();
    for (int section = 1; section <= 8; ++section) {
        SCOPED_TRACE(section);
        const std::vector<std::string> lines = Run(section);
        EXPECT_TRUE(Has(lines, "Zonder tweede ouder zijn de testamentvormen niet van toepassing;"));
        EXPECT_TRUE(Has(lines, "Geen tweede ouder opgegeven"));
        for (const char* partner : {"weduwnaar", "weduwe", "langstlevende", "tweede overlijden", "levensverwachting",
                                    "Ouder 2", "fict. vruchtg."})
            EXPECT_FALSE(Has(lines, partner)) << partner << ": " << LineWith(lines, partner);
    }
    const std::vector<std::string> scenarios = Run(10);
    EXPECT_FALSE(Has(scenarios, "weduwnaar")) << LineWith(scenarios, "weduwnaar");
    EXPECT_FALSE(Has(scenarios, "Vrijstelling echtgenoot")) << LineWith(scenarios, "Vrijstelling echtgenoot");
    EXPECT_TRUE(Has(scenarios, "Verkrijging kind, nominaal en belastbaar"));
}
