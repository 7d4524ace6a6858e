// The survivor's estate at the second death where the children of the two deaths differ: what the children of
// the first death took leaves the estate, and without children at the first death the survivor has it all.

#include "casecalc/CaseFields.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/VormVelden.h"
#include "programcase/ProgramCase.h"
#include "tests/casecalc/casefixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

class SecondDeathEstate : public CalcTest
{
protected:
    // Parent 1 (72) dies first; joint assets 2 000 000, parent 1's own 1 000 000, parent 2's own 300 000, parent 2
    // a life insurance of 100 000; 15 years between the deaths.
    void couple()
    {
        data.Str40[str40::GebDatumOuder1] = "01071950";
        data.Str40[str40::GeslachtOuder1] = "m";
        data.Str40[str40::GebDatumOuder2] = "01031955";
        data.Str40[str40::GeslachtOuder2] = "v";
        data.Str40[str40::Berekeningsdatum] = "01072022";
        data.Str40[str40::Sterftetafel] = "b";
        data.Kar1[kar1::Huwelijksregime] = "g";
        data.Kar1[kar1::WieEerst] = "1";
        data.Kar1[kar1::AfvulOptimalisatie] = "n";
        data.Kar1[kar1::RenteSoort] = "e";
        data.Bezit[bgGezamenlijk][9].Waarde = 2000000;
        data.Bezit[bgOuder1][9].Waarde = 1000000;
        data.Bezit[bgOuder2][9].Waarde = 300000;
        data.OuderWaarden[ouder::Ouder2][ouderwaarde::LevensVerzekering] = 100000;
        data.Getallen[getal::JarenTussenIngevoerd] = 15;
    }
    void child(int i, int code)
    {
        data.Kinderen[i].ErftVan = code;
        data.Kinderen[i].GebDatum = "01011985";
    }
    static std::int32_t whole() { return 2000000 + 1000000 + 300000 + 100000; } // T + I
};

// Form 2 under the prenuptial agreement: two joint children and a child of parent 1 alone inherit at the first
// death (3 x field 8 leaves the estate), while only the two joint children inherit at the second.
TEST_F(SecondDeathEstate, WhatTheChildrenOfTheFirstDeathTookLeavesTheEstate)
{
    couple();
    child(1, 0);
    child(2, 0);
    child(3, 1);
    calc.RecalcCase();
    ASSERT_EQ(data.AantalKinderenOvl1, 3);
    ASSERT_EQ(data.AantalKinderenOvl2, 2);
    const TVormResultaat& v = data.VormResultaten[0][2];
    ASSERT_GT(v[vvPerKindOvl1], 0);
    EXPECT_EQ(v[vvBezitNaOvl1], whole() - 3 * v[vvPerKindOvl1]);
}

// Forms 5 to 7 with only children of parent 2: nobody but the survivor inherits at the first death, so the
// survivor's estate is the whole estate, parent 1's own assets included, under both regimes.
TEST_F(SecondDeathEstate, WithoutChildrenAtTheFirstDeathTheSurvivorHasTheWholeEstate)
{
    couple();
    child(1, 2);
    child(2, 2);
    calc.RecalcCase();
    ASSERT_EQ(data.AantalKinderenOvl1, 0);
    for (int r = 0; r < kRegimes; ++r)
        for (int f = 5; f <= 7; ++f) {
            SCOPED_TRACE(testing::Message() << "regime " << r << " form " << f);
            const TVormResultaat& v = data.VormResultaten[r][f];
            EXPECT_EQ(v[vvBezitNaOvl1], whole());
            EXPECT_EQ(v[vvBezitNaBelasting], v[vvBezitNaOvl1] - v[vvBelastingPartner]);
        }
}

} // namespace
