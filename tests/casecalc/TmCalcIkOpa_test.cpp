#include "casecalc/TmCalcForms.h"

#include "casecalc/CaseFields.h"
#include "casecalc/ZulCalc.h"
#include "programcase/ProgramCase.h"
#include "tests/casecalc/casefixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

// 2022: bracket limit L = 130 425, child exemption Vk = 21 559, so L + Vk = 151 984.
constexpr std::int32_t kLimitPlusExemption = 151984;

class IkOpa : public ::testing::Test, protected OwnCase
{
protected:
    void SetUp() override { data.Str40[str40::Berekeningsdatum] = "01072022"; }
};

TEST_F(IkOpa, EstateBrackets)
{
    data.Getallen[getal::IkOpaAantalKleinkinderen] = 2; // threshold 52 = 151 984 x 3 = 455 952
    struct Case
    {
        const char* name;
        std::int32_t estate, bracket, child, perGrandchild;
    };
    const Case cases[] = {
        {"exactly L + Vk: the child takes all", kLimitPlusExemption, 51, kLimitPlusExemption, 0},
        {"one euro more: bracket 52, grandchildren share 0", kLimitPlusExemption + 1, 52, kLimitPlusExemption + 1, 0},
        // The legacies are whole euros: the one euro their division leaves stays with the child.
        {"exactly threshold 52", 455952, 52, kLimitPlusExemption + 2, 151983},
        {"one euro above threshold 52", 455953, 53, kLimitPlusExemption + 1, 151984},
        {"one million", 1000000, 53, kLimitPlusExemption + 544048, 151984},
        {"nothing", 0, 51, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.Getallen[getal::IkOpaBezitGrootouder] = c.estate;
        calc.CalcIkOpa();
        EXPECT_EQ(data.Getallen[getal::IkOpaSchijf], c.bracket);
        EXPECT_EQ(data.Getallen[getal::IkOpaVerkrijgingKind], c.child);
        EXPECT_EQ(data.Getallen[getal::IkOpaVerkrijgingKleinkind], c.perGrandchild);
        EXPECT_EQ(data.Getallen[getal::IkOpaDrempel1], kLimitPlusExemption);
        EXPECT_EQ(data.Getallen[getal::IkOpaDrempel2], 455952);
        EXPECT_EQ(data.Getallen[getal::IkOpaDrempel3], 2147483647);
    }
}

// The child's part and the grandchildren's legacies together are the whole estate, whatever the division leaves.
TEST_F(IkOpa, TheChildAndTheLegaciesTakeTheWholeEstate)
{
    for (const std::int32_t grandchildren : {1, 2, 3, 7, 20})
        for (const std::int32_t estate : {151985, 455952, 810000, 1000001}) {
            SCOPED_TRACE(std::to_string(estate) + " over " + std::to_string(grandchildren));
            data.Getallen[getal::IkOpaAantalKleinkinderen] = grandchildren;
            data.Getallen[getal::IkOpaBezitGrootouder] = estate;
            calc.CalcIkOpa();
            EXPECT_EQ(data.Getallen[getal::IkOpaVerkrijgingKind] + data.Getallen[getal::IkOpaLegatenKleinkinderen],
                      estate);
            EXPECT_EQ(data.Getallen[getal::IkOpaLegatenKleinkinderen],
                      data.Getallen[getal::IkOpaLegaatKleinkind] * grandchildren);
        }
    // Twenty grandchildren and 810 000: 658 000 in legacies of 32 900, and the 15 euros over go to the child.
    data.Getallen[getal::IkOpaAantalKleinkinderen] = 20;
    data.Getallen[getal::IkOpaBezitGrootouder] = 810000;
    calc.CalcIkOpa();
    EXPECT_EQ(data.Getallen[getal::IkOpaLegatenKleinkinderen], 658000);
    EXPECT_EQ(data.Getallen[getal::IkOpaVerkrijgingKind], 152000);
}

// Estate 1 000 000, two grandchildren, child 41 and partner 39 on 1 July 2022.
// Usufruct age 39 - 5 = 34: factor 14. Bracket 53: the child's part 151 984 + (1 000 000 - 455 952) = 696 032
// leaves each grandchild Trunc(303 968 / 2 + 0.01) = 151 984, a legacy grossed up for the usufruct of
// Trunc(151 984 / 16 x 100 + 0.01) = 949 900: two of them do not fit in the estate. So each legacy takes half the
// estate, 500 000, the grandchild acquires its bare ownership Trunc(500 000 x 16 / 100 + 0.01) = 80 000 and the
// child the usufruct of both: 1 000 000 - 160 000 = 840 000, so the child and the grandchildren acquire the estate.
// Child: 840 000 - 21 559 = 818 441 taxable, 13 042 + Trunc(688 016 x 0.2 = 137 603.2) = 150 645, marginal 20.
// Grandchild: 80 000 - 21 559 = 58 441 taxable, 5 844 in group 1, x 1.8: Trunc(10 519.2 + 0.01) = 10 519; both
// 21 038; marginal of 80 000 is 10, x 1.8 x 10 = 180. Total 150 645 + 21 038 = 171 683.
TEST_F(IkOpa, WorkedCase)
{
    data.Str40[str40::GebDatumKind] = "01071980";
    data.Str40[str40::GebDatumPartnerKind] = "15011983";
    data.Getallen[getal::IkOpaAantalKleinkinderen] = 2;
    data.Getallen[getal::IkOpaBezitGrootouder] = 1000000;
    calc.CalcIkOpa();
    EXPECT_EQ(data.Getallen[getal::IkOpaLeeftijdKind], 41); // on the birthday itself one year less
    EXPECT_EQ(data.Getallen[getal::IkOpaLeeftijdPartner], 39);
    EXPECT_EQ(data.FactorUitvoeringsbesluit, 14);
    EXPECT_EQ(data.IkOpaKleinkinderen, 2);
    EXPECT_EQ(data.Getallen[getal::IkOpaVerkrijgingKind], 840000);
    EXPECT_EQ(data.Getallen[getal::IkOpaVerkrijgingKleinkind], 80000);
    EXPECT_EQ(data.Getallen[getal::IkOpaBelastingKind], 150645);
    EXPECT_EQ(data.Getallen[getal::IkOpaTariefKind], 20);
    EXPECT_EQ(data.Getallen[getal::IkOpaBelastingKleinkind], 10519);
    EXPECT_EQ(data.Getallen[getal::IkOpaBelastingKleinkinderen], 21038);
    EXPECT_EQ(data.Getallen[getal::IkOpaTariefKleinkind], 180);
    EXPECT_EQ(data.Getallen[getal::IkOpaBelastingTotaal], 171683);
    EXPECT_EQ(data.Getallen[getal::IkOpaLegaatKleinkind], 500000);
    EXPECT_EQ(data.Getallen[getal::IkOpaLegatenKleinkinderen], 1000000);
}

TEST_F(IkOpa, UsufructAgeAndGrandchildCount)
{
    data.Getallen[getal::IkOpaBezitGrootouder] = 1000000;
    struct Case
    {
        const char* name;
        const char* childBirth;
        const char* partnerBirth;
        std::int32_t grandchildren, factor, count, divisorTimes100OfPerGrandchild;
    };
    const Case cases[] = {
        // Factor 16 below 20 years: divisor 100 - 96 = 4.
        {"young couple: 23 - 5 = 18", "01011999", "01011998", 1, 16, 1, 4},
        {"no partner date: the child's own age 41", "01071980", "", 1, 13, 1, 22},
        {"no child date: the partner's own age 39", "", "15011983", 1, 14, 1, 16},
        {"no dates: factor 0, divisor 100", "", "", 1, 0, 1, 100},
        {"no grandchildren entered count as one", "01071980", "", 0, 13, 1, 22},
        {"a negative count from a file counts as one", "01071980", "", -3, 13, 1, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.Str40[str40::GebDatumKind] = c.childBirth;
        data.Str40[str40::GebDatumPartnerKind] = c.partnerBirth;
        data.Getallen[getal::IkOpaAantalKleinkinderen] = c.grandchildren;
        calc.CalcIkOpa();
        EXPECT_EQ(data.FactorUitvoeringsbesluit, c.factor);
        EXPECT_EQ(data.IkOpaKleinkinderen, c.count);
        // The grandchild acquires the bare ownership of its legacy: the legacy x (100 - 6 x factor) / 100, within the
        // euro the legacy's gross-up truncates where it fits in the estate.
        const auto expected = static_cast<std::int32_t>(static_cast<Ext>(data.Getallen[getal::IkOpaLegaatKleinkind]) *
                                                            c.divisorTimes100OfPerGrandchild / 100 +
                                                        0.01L);
        EXPECT_NEAR(data.Getallen[getal::IkOpaVerkrijgingKleinkind], expected, 1);
    }
}

} // namespace
