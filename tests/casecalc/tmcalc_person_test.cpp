/*
 * Checks the calculator's person data, asset groups, the start of the testament forms and the
 * indexing of exemptions against 2022 tax figures. Each test fills fields of the shared case
 * record data, calls one calc method and compares the fields it writes. CalcPersonData yields
 * ages, life expectancies, pension capital and children counts. CalcTestamentFormsStart gives the
 * same ages and expectancies together with the order of deaths, the years between the deaths and
 * the estate totals. PensionImputation, PartnerExemption and IndexedExemptionByRelation read the
 * exemptions that IndexExemptions stores in GeindexeerdeBedragen. Each TEST_F gets a new fixture,
 * and the aliases only give the suites their names.
 */
#include "casecalc/TmCalc.h"

#include "casecalc/CaseFields.h"
#include "tests/casecalc/casefixture.h"

#include <algorithm>
#include <limits>
#include <string>

using ::testing::HasSubstr;

namespace {

// A couple: parent 1 a man born 15-03-1950, parent 2 a woman born 01-01-1955, calculation date 15-03-2022,
// tax office table.
class PersonData : public CalcTest
{
protected:
    // On 15-03-2022 parent 1's birthday falls on the calculation date, and parent 1 is expected to
    // be 71. Parent 2 is 67.
    PersonData()
    {
        ClearCaseRecord(data);
        data.Str40[str40::GebDatumOuder1] = "15031950";
        data.Str40[str40::GeslachtOuder1] = "m";
        data.Str40[str40::GebDatumOuder2] = "01011955";
        data.Str40[str40::GeslachtOuder2] = "v";
        data.Str40[str40::Berekeningsdatum] = "15032022";
        data.Str40[str40::Sterftetafel] = "b";
        data.Kar1[kar1::WieEerst] = "1";
    }

    // The code goes to ErftVan: 0 for a joint child, 1 for parent 1's own and 2 for parent 2's
    // own, as the child tests use it. An empty birth date means the child does not exist.
    void addChild(int i, std::int32_t code, const char* birth)
    {
        data.Kinderen[i].ErftVan = code;
        data.Kinderen[i].GebDatum = birth;
    }
};

using AssetGroups = PersonData;
using TestamentFormsStart = PersonData;
using Indexing = PersonData;

} // namespace

TEST_F(PersonData, AgesLifeExpectanciesAndPensions)
{
    data.OuderWaarden[ouder::Ouder1][ouderwaarde::PensioenLijfrente] = 10000; // yearly pension of parent 1
    data.OuderWaarden[ouder::Ouder1][ouderwaarde::LevensVerzekering] = 10001; // life insurance
    data.OuderWaarden[ouder::Ouder1][ouderwaarde::KapitaalLijfrente] = 1; // capital annuity insurance
    data.OuderWaarden[ouder::Ouder2][ouderwaarde::KapitaalLijfrente] = 100000;
    data.Kar1[kar1::PremiesBetaaldOuder2] = "j";
    calc.CalcPersonData();

    EXPECT_EQ(data.OuderWaarden[ouder::Ouder1][ouderwaarde::Leeftijd], 71) << "the anniversary counts one less";
    EXPECT_EQ(data.LeeftijdOuder1, 71);
    EXPECT_EQ(data.OuderWaarden[ouder::Ouder2][ouderwaarde::Leeftijd], 67);
    EXPECT_EQ(data.LevensverwachtingOuder1, 14.37L); // tax office 2022, man 71
    EXPECT_EQ(data.LevensverwachtingOuder2, 19.91L); // woman 67
    // Whole years are rounded to the nearest: 14.37 gives 14 and 19.91 gives 20.
    EXPECT_EQ(data.OuderWaarden[ouder::Ouder1][ouderwaarde::Levensverwachting], 14);
    EXPECT_EQ(data.OuderWaarden[ouder::Ouder2][ouderwaarde::Levensverwachting], 20);

    // The yearly pension of 10000 times factor 7 gives 70000.
    EXPECT_EQ(data.OuderWaarden[ouder::Ouder1][ouderwaarde::PensioenKapitaal], 70000); // factor 7 at 71
    EXPECT_EQ(data.OuderWaarden[ouder::Ouder1][ouderwaarde::PensioenFactor], 7);
    // half 35000; maximised (Kar1[kar1::PensioenMaximeren] empty): Trunc(10500 + 0.99999) = 10500
    EXPECT_EQ(data.OuderWaarden[ouder::Ouder1][ouderwaarde::Imputatie], 24500);
    EXPECT_EQ(data.PensioenMaximeren, 1);

    EXPECT_EQ(data.OuderWaarden[ouder::Ouder1][ouderwaarde::KapitaalLijfrenteDeel], 0) << "Trunc(0.71)";
    EXPECT_EQ(data.OuderWaarden[ouder::Ouder1][ouderwaarde::LevensVerzekeringKopie], 10001);
    EXPECT_EQ(data.OuderWaarden[ouder::Ouder1][ouderwaarde::FictieveVerkrijgingG], 5000) << "Trunc(5000.5 + 0.001)";
    EXPECT_EQ(data.OuderWaarden[ouder::Ouder1][ouderwaarde::FictieveVerkrijgingH], 0);
    EXPECT_EQ(data.OuderWaarden[ouder::Ouder2][ouderwaarde::KapitaalLijfrenteDeel], 70000);
    EXPECT_EQ(data.OuderWaarden[ouder::Ouder2][ouderwaarde::FictieveVerkrijgingG], 70000);
    EXPECT_EQ(data.OuderWaarden[ouder::Ouder2][ouderwaarde::FictieveVerkrijgingH], 70000);
}

// LoadFiscalYear changes the shared fiscal context. CalcPersonData must still take its parameters
// from the calculation date's year, 2022, so the expectancy read from the table stays the same.
TEST_F(PersonData, TaxYearLeftByAnotherCallerDoesNotChangeTheResult)
{
    calc.CalcPersonData();
    const Ext expected = data.LevensverwachtingOuder1;
    LoadFiscalYear(context.fiscal,
                   2015); // the tax tool was last used for a death in 2015: no tax office table that year
    calc.CalcPersonData();
    EXPECT_EQ(data.LevensverwachtingOuder1, expected);
    EXPECT_EQ(calc.ParametersYear(), 2022);
    EXPECT_EQ(data.Rekenjaar, 2022);
}

TEST_F(PersonData, PensionImputationUsesTheCaseNotAnEarlierEvaluation)
{
    data.PensioenMaximeren = 1;
    data.GeindexeerdeBedragen[giPartnerOvl1] = 100; // left by an earlier scenario evaluation
    data.GeindexeerdeBedragen[giPartnerMinOvl1] = 50;
    // 2022: room 504808; half 35000 -> 24500
    EXPECT_EQ(calc.PensionImputation(70000), 24500);
    EXPECT_EQ(data.GeindexeerdeBedragen[giPartnerOvl1], 680645);
    // Maximised: the reduction is at most 30 % of the room between exemption and minimum.
    EXPECT_EQ(calc.PensionImputation(2000000), 1000000 - 151443);
    data.PensioenMaximeren = 0;
    // Without maximising, the full 30 % is taken: 1000000 - 300000.
    EXPECT_EQ(calc.PensionImputation(2000000), 700000);
    EXPECT_EQ(calc.PensionImputation(0), 0);

    // With oprenting the exemptions are indexed by the years the case gives, not by years left in the base
    // situation (from an earlier evaluation or a case file).
    data.OprentingsPerc = 2.0L;
    data.PensioenMaximeren = 1;
    // A calculation date in the first death's year gives 0 years to it. This overwrites the 30
    // years set on the next line, so the exemptions stay unindexed.
    data.Str40[str40::Berekeningsdatum] = "01072022"; // this year: no years to the first death
    data.Uitgangssituatie.JarenTotOvl1 = 30;
    const std::int32_t fromTheCase = calc.PensionImputation(2000000);
    EXPECT_EQ(data.Uitgangssituatie.JarenTotOvl1, 0);
    EXPECT_EQ(fromTheCase, 1000000 - 151443);
    // Ten years at 2 % raise the room between exemption and minimum. A larger reduction then
    // lowers the imputed amount.
    data.Str40[str40::Berekeningsdatum] = "01072032"; // ten years on: exemption and minimum indexed by 1.02^10
    EXPECT_LT(calc.PensionImputation(2000000), fromTheCase);
    EXPECT_EQ(data.Uitgangssituatie.JarenTotOvl1, 10);
}

// The imputation the person data show and the exemption the taxes use are one computation: the same half, the
// same reduction, and a pension of nothing or less never raises the exemption.
TEST_F(PersonData, ImputationAndPartnerExemptionAreOneComputation)
{
    struct Case
    {
        std::int32_t pension;
        bool maximise;
        std::int32_t imputed;
    };
    // 2022: exemption 680645, minimum 175837, room 504808.
    const Case cases[] = {
        {0, true, 0},
        {1, true, 0},
        {70001, true, 35000 - 10500}, // half 35000, reduction Trunc(10500 + 0.99999)
        {70003, false, 35001 - 10501}, // Trunc(10500.3 + 0.99999)
        {2000000, true, 1000000 - 151443}, // reduction on the room: Trunc(151442.4 + 0.99999)
        {2000000, false, 700000},
        {-100001, true, 0},
        {-100001, false, 0},
    };
    // Each case checks that PensionImputation and PartnerExemption give the same imputed amount.
    // The exemption is the indexed exemption less the imputation, never below the minimum 175837
    // and never above 680645, so a negative pension, which imputes 0, cannot raise it.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pension) + (c.maximise ? " maximised" : ""));
        data.PensioenMaximeren = c.maximise ? 1 : 0;
        EXPECT_EQ(calc.PensionImputation(c.pension), c.imputed);
        // Out-parameters of PartnerExemption. Only imputed is compared.
        std::int32_t half, reduction, imputed;
        const std::int32_t exemption =
            PartnerExemption(c.pension, data.GeindexeerdeBedragen[giPartnerOvl1],
                             data.GeindexeerdeBedragen[giPartnerMinOvl1], half, reduction, imputed, c.maximise);
        EXPECT_EQ(imputed, c.imputed);
        EXPECT_EQ(exemption, std::max(680645 - c.imputed, 175837));
        EXPECT_LE(exemption, 680645);
    }
}

// Child 5 has only a code and no birth date, so it does not exist, like child 4. The existing
// children are 1, 2, 3 and 6: parent 1 has 2, 3 and 6 (codes 0 or 1), parent 2 has 1, 2 and 6
// (codes 0 or 2), and 2 and 6 are joint.
TEST_F(PersonData, ChildrenWhoInheritAtEachDeath)
{
    addChild(1, 2, "01011990"); // parent 2's own
    addChild(2, 0, "01011985"); // joint
    addChild(3, 1, "01011980"); // parent 1's own
    addChild(4, 0, ""); // no birth date: does not exist
    addChild(6, 0, "01012000");
    data.Kinderen[5].ErftVan = 1;

    calc.CalcPersonData();
    EXPECT_EQ(data.AantalKinderen, 4);
    EXPECT_EQ(data.Getallen[getal::KinderenOuder1], 3);
    EXPECT_EQ(data.Getallen[getal::KinderenOuder2], 3);
    EXPECT_EQ(data.GezamenlijkeKinderen, 2);
    EXPECT_EQ(data.Uitgangssituatie.Ouders[0].Kinderen, 3);
    EXPECT_EQ(data.Uitgangssituatie.Ouders[1].Kinderen, 3);
    EXPECT_EQ(data.Uitgangssituatie.Ouders[1].GezamenlijkeKinderen, 2);
    EXPECT_EQ(data.KindIndexOvl1, 2) << "parent 1 dies first: lowest child with code below 2";
    EXPECT_EQ(data.KindIndexOvl2, 1) << "lowest child with code other than 1";
    EXPECT_EQ(data.Getallen[getal::ErfgenamenOvl1], 4);
    EXPECT_EQ(data.Getallen[getal::ErfgenamenOvl2], 4);

    data.Kar1[kar1::WieEerst] = "2";
    // Child 2 becomes parent 1's own, so parent 2 now has children 1 and 6 and parent 1 has 2, 3
    // and 6.
    addChild(2, 1, "01011985");
    calc.CalcPersonData();
    EXPECT_EQ(data.AantalKinderenOvl1, 2); // Getallen[getal::KinderenOuder2]: children 1 and 6
    EXPECT_EQ(data.AantalKinderenOvl2, 3); // Getallen[getal::KinderenOuder1]: children 2, 3 and 6
    EXPECT_EQ(data.KindIndexOvl1, 1);
    EXPECT_EQ(data.KindIndexOvl2, 2);
    EXPECT_EQ(data.Getallen[getal::ErfgenamenOvl1], 3);
    EXPECT_EQ(data.Getallen[getal::ErfgenamenOvl2], 4);
}

TEST_F(AssetGroups, TotalsGrowthAndTheGrowthLimit)
{
    auto& g = data.Bezit[bgGezamenlijk];
    // Rows 4 to 12 count, and rows 11 and 12 are subtracted as debts, as the totals below show.
    g[1].Waarde = 1000000; // rows 1..3 do not count
    g[5].Waarde = 400000; // house
    g[5].Groei = 30.0L; // beyond 25 %: set to 0
    g[8].Waarde = 100000;
    g[8].Groei = -25.0L; // stays
    g[9].Waarde = 10001;
    g[9].Groei = 2.5L;
    g[11].Waarde = 50000; // mortgage
    g[11].Groei = 50.0L; // debts are not checked
    g[12].Waarde = 1000;
    // The third-party share of 10 % applies to a subtracted row, so it totals -100.
    g[12].DerdePerc = 10.0L;
    g[13].Waarde = 7; // rows 13..20 do not count
    calc.CalcAssetGroup(bgGezamenlijk);

    EXPECT_EQ(static_cast<Ext>(g[5].Groei), 0.0L);
    EXPECT_EQ(static_cast<Ext>(g[8].Groei), -25.0L);
    EXPECT_EQ(static_cast<Ext>(g[11].Groei), 50.0L);
    EXPECT_EQ(g[5].WaardeNaGroei, 400000);
    EXPECT_EQ(g[8].WaardeNaGroei, 75001) << "100000 + Trunc(-25000 + 0.5), toward zero";
    EXPECT_EQ(g[9].WaardeNaGroei, 10251) << "10001 + Trunc(250.025 + 0.5)";
    // The debt grows without a limit: 50000 x 1.5 = 75000.
    EXPECT_EQ(g[11].WaardeNaGroei, 75000);
    EXPECT_EQ(data.Getallen[getal::WaardeGezamenlijk], 400000 + 100000 + 10001 - 50000 - 1000);
    EXPECT_EQ(data.Getallen[getal::WaardeGezamenlijkNaGroei], 400000 + 75001 + 10251 - 75000 - 1000);
    EXPECT_EQ(data.Getallen[getal::DerdeTotaalGezamenlijk], -100);

    data.Bezit[bgOuder2][4].Waarde = 5;
    calc.CalcAssetGroup(bgOuder2);
    // A parent's own group writes its totals into that parent's OuderWaarden rather than into
    // Getallen.
    EXPECT_EQ(data.OuderWaarden[ouder::Ouder2][ouderwaarde::WaardeGroep], 5);
    EXPECT_EQ(data.OuderWaarden[ouder::Ouder2][ouderwaarde::WaardeGroepNaGroei], 5);
    data.Bezit[bgOuder1Prive][10].Waarde = 8;
    calc.CalcAssetGroup(bgOuder1Prive);
    // The private group fills WaardePrive and leaves WaardeGroep at 0.
    EXPECT_EQ(data.OuderWaarden[ouder::Ouder1][ouderwaarde::WaardePrive], 8);
    EXPECT_EQ(data.OuderWaarden[ouder::Ouder1][ouderwaarde::WaardeGroep], 0);
    // Group number 6 is out of range and throws RangeError.
    EXPECT_THROW(calc.CalcAssetGroup(6), RangeError);
}

TEST_F(AssetGroups, GrowAmount)
{
    // Growth compounds over the years: 1000 x 1.1 x 1.1 = 1210. Zero or negative years leave the
    // amount as it is.
    EXPECT_EQ(GrowAmount(1000, 2, 10), 1210);
    EXPECT_EQ(GrowAmount(1000, 0, 10), 1000);
    EXPECT_EQ(GrowAmount(1000, -1, 10), 1000);
    EXPECT_EQ(GrowAmount(15, 1, 10), 17) << "15 + Trunc(1.5 + 0.5)";
    // Exactly 2^30 - 1 is still allowed.
    EXPECT_EQ(GrowAmount(1073741823, 1, 0), 1073741823);
    // Beyond 2^30 - 1 the original silently gave 0, and so a tax of 0 on a very large estate.
    EXPECT_THAT(messageOf<IntOverflowError>([] { (void)GrowAmount(1000000000, 1, 10); }),
                HasSubstr("1100000000 after growth exceeds 1073741823"));
    // The limit also applies to the amount itself when there is no growth.
    EXPECT_THROW((void)GrowAmount(1073741824, 1, 0), IntOverflowError);
}

TEST_F(TestamentFormsStart, OrderOfDeathsYearsBetweenAndTotals)
{
    data.OuderWaarden[ouder::Ouder2][ouderwaarde::PensioenLijfrente] = 12000; // parent 2's pension: factor 8 at 67
    data.Bezit[bgGezamenlijk][9].Waarde = 200000;
    data.Bezit[bgGezamenlijk][9].Groei = 3.0L;
    data.Bezit[bgOuder1][6].Waarde = 100000;
    addChild(1, 0, "20061990");
    calc.CalcTestamentFormsStart();

    // WieEerst "1" makes parent 1 die first, at index 0, and parent 2 survive.
    EXPECT_EQ(data.EersteStervendeIndex, 0);
    EXPECT_EQ(data.LangstlevendeIndex, 1);
    // The years to the second death are the survivor's exact expectancy, and JarenTussen is its
    // rounding to 20.
    EXPECT_EQ(data.JarenTotTweedeOverlijden, 19.91L);
    EXPECT_EQ(data.Getallen[getal::LevensverwachtingLangstlevende], 20);
    EXPECT_EQ(data.Getallen[getal::JarenTussen], 20);
    EXPECT_EQ(data.TotaalBezitNu, 300000);
    // Row 9 grows one year at 3 %: 200000 becomes 206000, plus 100000 from parent 1. The 6000
    // gained on 300000 gives the average of 2 %.
    EXPECT_EQ(data.TotaalBezitLater, 306000);
    EXPECT_EQ(data.GemWaardeOntwikkelingPerc, 2.0L);
    EXPECT_EQ(data.HuwVoorwaardenKolom, 1);
    // Born 20-06-1990, the child is 31 on 15-03-2022, and 31 + 20 = 51 at the second death. The
    // absent child 2 gets -1 at both deaths.
    EXPECT_EQ(data.Kinderen[1].LeeftijdOvl1, 31);
    EXPECT_EQ(data.Kinderen[1].LeeftijdOvl2, 51);
    EXPECT_EQ(data.Kinderen[2].LeeftijdOvl1, -1);
    EXPECT_EQ(data.Kinderen[2].LeeftijdOvl2, -1);
    // Parent 2's pension of 12000 times factor 8 gives 96000.
    EXPECT_EQ(data.PensioenLangstlevende, 96000);
    EXPECT_EQ(data.FactorKapitalisatie, 8);
    EXPECT_TRUE(data.Kar1[kar1::Gewist5].empty());

    // Years between the deaths as entered win; a correction in years is added to the survivor's expectancy.
    data.Getallen[getal::JarenTussenIngevoerd] = 12;
    data.OuderWaarden[ouder::Ouder2][ouderwaarde::Correctie] = 3;
    calc.CalcTestamentFormsStart();
    // 20 + 3 = 23, while the entered 12 years decide JarenTussen. The child is then 31 + 12 = 43.
    EXPECT_EQ(data.Getallen[getal::LevensverwachtingLangstlevende], 23);
    EXPECT_EQ(data.Getallen[getal::JarenTussen], 12);
    EXPECT_EQ(data.Kinderen[1].LeeftijdOvl2, 43);

    data.Kar1[kar1::WieEerst] = "2";
    data.Getallen[getal::JarenTussenIngevoerd] = 0;
    calc.CalcTestamentFormsStart();
    EXPECT_EQ(data.EersteStervendeIndex, 1);
    EXPECT_EQ(data.LangstlevendeIndex, 0);
    EXPECT_EQ(data.LevensverwachtingEersteStervende, 19.91L);
    // With parent 2 first, the survivor is parent 1, and 14.37 rounds to 14.
    EXPECT_EQ(data.Getallen[getal::JarenTussen], 14);
}

TEST_F(TestamentFormsStart, NoOrderOfDeathsChosen)
{
    // Without an order, the indices keep parent 1 first, and both expectancies used for the deaths
    // are 1.0.
    data.Kar1[kar1::WieEerst] = "";
    calc.CalcTestamentFormsStart();
    EXPECT_EQ(data.EersteStervendeIndex, 0);
    EXPECT_EQ(data.LangstlevendeIndex, 1);
    EXPECT_EQ(data.LevensverwachtingEersteStervende, 1.0L);
    EXPECT_EQ(data.JarenTotTweedeOverlijden, 1.0L);
    EXPECT_EQ(data.Getallen[getal::JarenTussen], 20) << "N still from the survivor's whole-years expectancy";
    EXPECT_EQ(data.TotaalBezitNu, 0);
    EXPECT_EQ(data.GemWaardeOntwikkelingPerc, 0.0L);
}

// A widow's partner does not exist: no life expectancy, no years to a second death and no child's age at it; the
// widow's own figures stay.
TEST_F(TestamentFormsStart, WithoutAPartnerNoFigureOfASecondDeath)
{
    data.Str40[str40::GebDatumOuder2] = "";
    // An entered value must not bring back a second death.
    data.Getallen[getal::JarenTussenIngevoerd] = 12; // left from when there was a partner
    addChild(1, 0, "20061990");
    calc.CalcTestamentFormsStart();
    EXPECT_EQ(data.LevensverwachtingOuder2, 0.0L);
    EXPECT_EQ(data.OuderWaarden[ouder::Ouder2][ouderwaarde::Levensverwachting], 0);
    EXPECT_EQ(data.JarenTotTweedeOverlijden, 0.0L);
    EXPECT_EQ(data.Getallen[getal::LevensverwachtingLangstlevende], 0);
    EXPECT_EQ(data.Getallen[getal::JarenTussen], 0);
    EXPECT_EQ(data.Kinderen[1].LeeftijdOvl2, -1);
    EXPECT_EQ(data.Kinderen[1].LeeftijdOvl1, 31);
    EXPECT_GT(data.LevensverwachtingOuder1, 0.0L);
    EXPECT_EQ(data.LevensverwachtingEersteStervende, data.LevensverwachtingOuder1);
}

TEST_F(TestamentFormsStart, HelpersOfTheForms)
{
    std::int32_t marginal, exemption, taxable;
    EXPECT_EQ(calc.ChildTaxForm(30, 0, 100000, false, marginal), 7844); // (100000 - 21559) x 10 %
    EXPECT_EQ(marginal, 10);
    EXPECT_EQ(calc.ChildTaxForm(30, 0, 20000, false, marginal), 0);
    EXPECT_EQ(marginal, 0);
    // 700000 - 680645 = 19355 taxable, and 10 % of it, truncated, is 1935.
    EXPECT_EQ(calc.PartnerTaxForm(0, 700000, false, marginal, exemption, taxable), 1935);
    EXPECT_EQ(exemption, 680645);
    EXPECT_EQ(taxable, 19355);
    // The first bracket ends at 130424, one below the unindexed bracket amount 130425.
    EXPECT_EQ(calc.TariffBracketOf(130424), 1);
    EXPECT_EQ(calc.TariffBracketOf(130425), 2);
    EXPECT_TRUE(calc.HasSecondParent());
    data.Str40[str40::GebDatumOuder2] = "";
    EXPECT_FALSE(calc.HasSecondParent());
    EXPECT_FALSE(calc.AnyScenarioIkOpa());
    // Testament code 9 in scenario 8 alone makes the check true.
    data.Scenarios[8].TestamentCode = 9;
    EXPECT_TRUE(calc.AnyScenarioIkOpa());

    data.DeelLangstlevendePerc = 100.0L;
    // Each clamp returns true only when it changed a value. 100 % is allowed, and -0.5 becomes 0.
    EXPECT_FALSE(calc.ClampSharePercent());
    data.DeelLangstlevendePerc = -0.5L;
    EXPECT_TRUE(calc.ClampSharePercent());
    EXPECT_EQ(data.DeelLangstlevendePerc, 0.0L);
    data.RentePercVordering = 101.0L;
    data.RentePercEnkelvoudig = 5.0L;
    data.RentePercSamengesteld = 4.0L;
    // A claim rate over 100 % also zeroes the simple and compound rates.
    EXPECT_TRUE(calc.ClampClaimRate());
    EXPECT_EQ(data.RentePercEnkelvoudig, 0.0L);
    EXPECT_EQ(data.RentePercSamengesteld, 0.0L);
    data.WettelijkeRentePerc = 100.5L;
    EXPECT_TRUE(calc.ClampStatutoryRate());
    data.OprentingsPerc = 100.0L;
    EXPECT_FALSE(calc.ClampOprentRate());
}

TEST_F(Indexing, ExemptionsIndexedWithTheBaseSituationYears)
{
    std::int32_t half, reduction, imputed;
    // At 0.001 % or less nothing is indexed, whatever the years.
    data.OprentingsPerc = 0.001L;
    data.Uitgangssituatie.JarenTotOvl1 = 3;
    calc.IndexExemptions();
    EXPECT_EQ(data.GeindexeerdeBedragen[giPartnerOvl1], 680645) << "0.001 % or less: unindexed";
    EXPECT_EQ(data.GeindexeerdeBedragen[giSchijfOvl2], 130425);

    data.OprentingsPerc = 2.0L;
    data.Uitgangssituatie.JarenTussenOvl = 5;
    calc.IndexExemptions();
    // 1.02^3 = 1.061208; 1.02^8 = 1.171659381...
    EXPECT_EQ(data.GeindexeerdeBedragen[giPartnerOvl1], 722305);
    EXPECT_EQ(data.GeindexeerdeBedragen[giPartnerMinOvl1], 186599);
    EXPECT_EQ(data.GeindexeerdeBedragen[giKindOvl1], 22878);
    EXPECT_EQ(data.GeindexeerdeBedragen[giSchijfOvl1], 138408);
    EXPECT_EQ(data.GeindexeerdeBedragen[giKindOvl2], 25259);
    EXPECT_EQ(data.GeindexeerdeBedragen[giOverigOvl2], 2664);
    EXPECT_EQ(data.GeindexeerdeBedragen[giSchijfOvl2], 152813);

    // The relation code with the death number picks the indexed amount. With an empty code the
    // unindexed year's value 2274 is given, and a and c give 0.
    EXPECT_EQ(calc.IndexedExemptionByRelation(1, "b", 0, half, reduction, imputed, false), 22878);
    EXPECT_EQ(calc.IndexedExemptionByRelation(2, "e", 0, half, reduction, imputed, false), 25259);
    EXPECT_EQ(calc.IndexedExemptionByRelation(1, "", 0, half, reduction, imputed, false), 2274) << "year's value";
    EXPECT_EQ(calc.IndexedExemptionByRelation(2, "l", 0, half, reduction, imputed, false), 2664);
    EXPECT_EQ(calc.IndexedExemptionByRelation(2, "p", 0, half, reduction, imputed, false), 722305);
    // A pension of 100000 imputes half 50000 less 30 %, 35000, taken off the partner exemption.
    EXPECT_EQ(calc.IndexedExemptionByRelation(1, "p", 100000, half, reduction, imputed, false), 722305 - 35000);
    EXPECT_EQ(imputed, 35000);
    EXPECT_EQ(calc.IndexedExemptionByRelation(1, "a", 0, half, reduction, imputed, false), 0);
    EXPECT_EQ(calc.IndexedExemptionByRelation(1, "c", 0, half, reduction, imputed, false), 0);

    // A calculation date in the past: no first-death indexing, the second death with a negative exponent.
    data.Uitgangssituatie.JarenTotOvl1 = -2;
    data.Uitgangssituatie.JarenTussenOvl = 0;
    calc.IndexExemptions();
    EXPECT_EQ(data.GeindexeerdeBedragen[giKindOvl1], 21559);
    EXPECT_EQ(data.GeindexeerdeBedragen[giKindOvl2], 20721);
    EXPECT_EQ(data.GeindexeerdeBedragen[giSchijfOvl2], 125360);
}

TEST_F(Indexing, IndexingUsesTheCaseTaxYear)
{
    // The fiscal context is loaded for another year, but IndexExemptions still uses the 2022
    // amounts of the case.
    LoadFiscalYear(context.fiscal, 2013);
    calc.IndexExemptions();
    EXPECT_EQ(data.GeindexeerdeBedragen[giPartnerOvl1], 680645);
}
