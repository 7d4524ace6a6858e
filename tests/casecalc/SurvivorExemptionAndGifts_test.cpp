// The partner exemption after a pension's imputation keeps its minimum wherever it is read; a debt that grows never
// passes for growth of what the survivor owns.
#include "casecalc/CaseCalc.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalc.h"
#include "tests/casecalc/Household.h"
#include "tests/casecalc/casefixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

class SurvivorExemption : public CaseTest
{};

// Five joint children, 2 000 000 joint, equal shares with the top-up searched up to the partner's exemption, and a
// survivor whose pension of 250 000 a year imputes more than the whole exemption: the minimum is what is left.
Household& FiveChildrenAndAPension(Household& h)
{
    h.partner().joint(2000000).letters("G");
    for (const char* name : {"Anna", "Bert", "Carla", "Dirk", "Eva"})
        h.child(name);
    h.data().OuderWaarden[ouder::Ouder2][ouderwaarde::PensioenLijfrente] = 250000;
    h.data().Scenarios[1].AfvullegaatOptimalisatie = "v";
    return h;
}

TEST_F(SurvivorExemption, TheSearchThePageAndTheTaxShareTheMinimumAfterImputation)
{
    Household h;
    FiveChildrenAndAPension(h).calc();
    TMvarsData& d = h.data();
    CaseCalc(d, h.context()).PartnerExemptionsAfterImputation();
    const std::int32_t minimum = d.GeindexeerdeBedragen[giPartnerMinOvl1];
    ASSERT_EQ(minimum, 175837);
    ASSERT_GT(d.OuderWaarden[ouder::Ouder2][ouderwaarde::Imputatie], d.GeindexeerdeBedragen[giPartnerOvl1]);

    // The page, the function the report prints and the tax of the first death read one exemption.
    EXPECT_EQ(d.OuderWaarden[ouder::Ouder2][ouderwaarde::VrijstellingNaImputatie], minimum);
    EXPECT_EQ(PartnerExemptionAfterImputation(d, ouder::Ouder2), minimum);
    EXPECT_EQ(h.first(1).VrijstellingLL, minimum);
    // The search fills the survivor's acquisition up to it, as far as the children keep their own exemption.
    EXPECT_EQ(d.Scenarios[1].AfvulGebruikt, 11005);
    EXPECT_EQ(h.first(1).Erfbelasting, 78055);
    EXPECT_LE(h.first(1).VerkrijgingLL, minimum);
    EXPECT_GE(h.first(1).VerkrijgingPerKind, d.GeindexeerdeBedragen[giKindOvl1]);

    // The amount the search found, entered by hand, gives the same first death.
    Household entered;
    FiveChildrenAndAPension(entered);
    entered.data().Scenarios[1].AfvullegaatOptimalisatie = "";
    entered.data().Scenarios[1].AfvullegaatBedrag = 11005;
    entered.calc();
    EXPECT_EQ(entered.first(1).Erfbelasting, h.first(1).Erfbelasting);
    EXPECT_EQ(entered.first(1).VerkrijgingLL, h.first(1).VerkrijgingLL);
}

// Without a pension the exemption is whole; with one that imputes part of it the remainder lies between the minimum
// and the exemption, the same figure wherever it is read.
TEST_F(SurvivorExemption, ARemainderAboveTheMinimumIsTheExemptionLessTheImputation)
{
    for (const std::int32_t pension : {0, 20000, 60000}) {
        SCOPED_TRACE(pension);
        Household h;
        FiveChildrenAndAPension(h);
        h.data().OuderWaarden[ouder::Ouder2][ouderwaarde::PensioenLijfrente] = pension;
        h.calc();
        TMvarsData& d = h.data();
        CaseCalc(d, h.context()).PartnerExemptionsAfterImputation();
        const std::int32_t exemption = d.GeindexeerdeBedragen[giPartnerOvl1];
        const std::int32_t imputed = d.OuderWaarden[ouder::Ouder2][ouderwaarde::Imputatie];
        EXPECT_EQ(d.OuderWaarden[ouder::Ouder2][ouderwaarde::VrijstellingNaImputatie], exemption - imputed);
        EXPECT_EQ(h.first(1).VrijstellingLL, exemption - imputed);
        EXPECT_GT(exemption - imputed, d.GeindexeerdeBedragen[giPartnerMinOvl1]);
        EXPECT_EQ(pension == 0, imputed == 0);
    }
}

} // namespace
