// The names the pages and reports read the scenario results by: each must be the very field of the scenario
// evaluation, never a copy.

#include "casecalc/TmCalcScenarioNames.h"

#include "casecalc/CaseFields.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "tests/casecalc/casefixture.h"
#include "tests/tools/SampleCase.h"

#include <cstddef>

namespace {

const void* at(const void* base, std::size_t offset) { return static_cast<const unsigned char*>(base) + offset; }

} // namespace

TEST(ScenarioNames, ScenarioInputsLieAtTheirCaseFileOffsets)
{
    TScenarioRecord& S = Scenarios[2];
    // Offsets of the scenario record in the case file.
    struct Case
    {
        const char* name;
        const void* field;
        std::size_t offset;
    };
    const Case cases[] = {
        {"JaarSchenkingVoorOvl1", &S.JaarSchenkingVoorOvl1, 82},
        {"JaarInkomstenVoorOvl1", &S.JaarInkomstenVoorOvl1, 96},
        {"JaarUitgavenVoorOvl1", &S.JaarUitgavenVoorOvl1, 100},
        {"TestamentLetter", &S.TestamentLetter, 112},
        {"TestamentCode", &S.TestamentCode, 114},
        {"ErfenisOvl1", &S.ErfenisOvl1, 115},
        {"AfvullegaatOptimalisatie", &S.AfvullegaatOptimalisatie, 119},
        {"AfvullegaatBedrag", &S.AfvullegaatBedrag, 121},
        {"LegaatKleinkinderenOvl1", &S.LegaatKleinkinderenOvl1, 125},
        {"PercVolEigendomLL", &S.PercVolEigendomLL, 137},
        {"ErfdeelLLTeller", &S.ErfdeelLLTeller, 147},
        {"ErfdeelLLNoemer", &S.ErfdeelLLNoemer, 151},
        {"ErfdeelKindTeller", &S.ErfdeelKindTeller, 175},
        {"ErfdeelKindNoemer", &S.ErfdeelKindNoemer, 179},
        {"LLBetaaltErfbelasting", &S.LLBetaaltErfbelasting, 187},
        {"JaarSchenkingVoorOvl2", &S.JaarSchenkingVoorOvl2, 193},
        {"JaarInkomstenVoorOvl2", &S.JaarInkomstenVoorOvl2, 197},
        {"JaarUitgavenVoorOvl2", &S.JaarUitgavenVoorOvl2, 201},
        {"RentePercVorderingKinderen", &S.RentePercVorderingKinderen, 217},
        {"RenteSoort", &S.RenteSoort, 227},
        {"LegaatKleinkinderenOvl2", &S.LegaatKleinkinderenOvl2, 233},
        {"LegaatTlvOvl1", &S.LegaatTlvOvl1, 241},
        {"LegaatTlvOvl2", &S.LegaatTlvOvl2, 243},
        {"SchenkingOpPapierBedrag", &S.SchenkingOpPapierBedrag, 245},
        {"SchenkingOpPapierMethode", &S.SchenkingOpPapierMethode, 249},
        {"EenmaligeSchenking", &S.EenmaligeSchenking, 253},
        {"RenteOptimalisatie", &S.RenteOptimalisatie, 257},
        {"EenmaligeSchenkingVrijstelling", &S.EenmaligeSchenkingVrijstelling, 259},
        {"OpheffenHuwVoorwaarden", &S.OpheffenHuwVoorwaarden, 265},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.field, at(&S, c.offset));
    }
    const TScenarioRecord& r = S;
    EXPECT_EQ(&r.AfvullegaatBedrag, &S.AfvullegaatBedrag);
}

TEST_F(CaseTest, BaseSituationDeathOrderAndGroupTotalsForTheCharts)
{
    TUitgangssituatie& b = Uitgangssituatie;
    EXPECT_FALSE(Ouder2OverlijdtEerst(b));
    b.EersteStervende = 1;
    EXPECT_TRUE(Ouder2OverlijdtEerst(b));
    b.Bezit[1][bezitrij::Totaal].Waarde = 2'000'000'000;
    b.Bezit[2][bezitrij::Totaal].Waarde = 2'000'000'000;
    b.Bezit[3][bezitrij::Totaal].Waarde = -1;
    b.Bezit[4][bezitrij::Totaal].Waarde = 7; // groups 4 and 5 do not count
    b.Bezit[3][19].Waarde = 9; // nor do rows other than the total
    EXPECT_EQ(TotaalBezitGroep1tot3(b), 3'999'999'999LL);
}

// The case's present estate has two figures, each under one name: TotaalBezitNu, what the testament forms divide
// (the joint group and each parent's group), and the scenarios' HuidigBezit, which adds what is always private.
// The timeline chart's wide sum over the base situation is TotaalBezitNu's figure.
TEST_F(CalcTest, ThePresentEstateOfTheFormsAndOfTheScenarios)
{
    for (const bool partner : {true, false}) {
        SCOPED_TRACE(partner ? "a couple" : "without a partner");
        LoadRealisticCase(data, "t");
        if (!partner)
            data.Str40[str40::GebDatumOuder2] = "";
        calc.RecalcCase(ClaimRates::Derive);
        calc.CalcScenarios();
        const TUitgangssituatie& base = data.Uitgangssituatie;
        const auto group = [&base](int g) { return base.Bezit[g][bezitrij::Totaal].Waarde.get(); };
        ASSERT_NE(group(bgOuder1Prive), 0);
        EXPECT_EQ(TotaalBezitGroep1tot3(base), data.TotaalBezitNu);
        if (partner) {
            EXPECT_EQ(base.HuidigBezit, data.TotaalBezitNu + group(bgOuder1Prive) + group(bgOuder2Prive));
        } else {
            EXPECT_EQ(base.HuidigBezit, group(bgOuder1) + group(bgOuder1Prive));
        }
    }
}
