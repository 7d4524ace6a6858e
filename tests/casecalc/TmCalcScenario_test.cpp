// The scenario evaluation: driver, base situation, tax routines, first and second death, searches and sweeps.

#include "casecalc/CalcContext.h"
#include "casecalc/TmCalcScenario.h"

#include "base/ExtFunc.h"
#include "casecalc/CalcError.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcScenarioInternal.h"
#include "tests/casecalc/casefixture.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using ::testing::HasSubstr;

namespace {

// Two parents under community of property, three joint children with grandchildren, assets in every group,
// a calculation date ten years after today (12-12-2022) and 20 years between the deaths.
void LoadScenarioCase(int grandchildren = 2)
{
    Str40[str40::NaamOuder1] = "Jan";
    Str40[str40::GebDatumOuder1] = "01011955";
    Str40[str40::GeslachtOuder1] = "m";
    Str40[str40::NaamOuder2] = "Marie";
    Str40[str40::GebDatumOuder2] = "15031960";
    Str40[str40::GeslachtOuder2] = "v";
    Str40[str40::Berekeningsdatum] = "01072032";
    Str40[str40::Sterftetafel] = "b";
    Kar1[kar1::Huwelijksregime] = "g";
    Kar1[kar1::WieEerst] = "1";
    Kar1[kar1::PensioenMaximeren] = "n";
    Kar1[kar1::RenteSoort] = "e";
    const char* names[] = {"Anna", "Bert", "Carla"};
    const char* births[] = {"01011985", "01011988", "01011992"};
    for (int i = 1; i <= 3; ++i) {
        Kinderen[i].ErftVan = 0;
        Kinderen[i].Naam = names[i - 1];
        Kinderen[i].GebDatum = births[i - 1];
        Kinderen[i].Kleinkinderen = grandchildren;
    }
    const auto row = [](int g, int r, std::int32_t value, Ext growth) {
        Bezit[g][r].Waarde = value;
        Bezit[g][r].Groei = growth;
    };
    row(1, 1, 450000, 2.0L);
    row(1, 9, 120000, 0.5L);
    row(1, 11, 80000, 0.0L);
    row(2, 1, 150000, 3.0L);
    row(3, 2, 90000, 1.0L);
    row(4, 3, 60000, 0.0L);
    row(5, 4, 40000, 0.0L);
    OuderWaarden[ouder::Ouder1][ouderwaarde::PensioenLijfrente] = 12000;
    OuderWaarden[ouder::Ouder2][ouderwaarde::PensioenLijfrente] = 8000;
    Getallen[getal::JarenTussenIngevoerd] = 20;
    RentePercVordering = 6.0L;
    CalcTestamentFormsStart();
}

void SetScenario(int s, const char* letter)
{
    TScenarioRecord& S = Scenarios[s];
    S = TScenarioRecord{};
    S.Omschrijving = "Scenario";
    S.TestamentLetter = letter;
    S.JaarSchenkingVoorOvl1 = 5000;
    S.JaarInkomstenVoorOvl1 = 40000;
    S.JaarUitgavenVoorOvl1 = 35000;
    S.JaarSchenkingVoorOvl2 = 4000;
    S.JaarInkomstenVoorOvl2 = 20000;
    S.JaarUitgavenVoorOvl2 = 30000;
    S.RentePercVorderingKinderen = 4.0L;
    S.RenteSoort = "s";
    S.PercVolEigendomLL = 10.0L;
}

// The eight standard letters with a few options each.
void LoadEightScenarios()
{
    const char* letters[] = {"W", "Z", "G", "O", "V", "T", "A", "I"};
    for (int s = 1; s <= 8; ++s)
        SetScenario(s, letters[s - 1]);
    Scenarios[1].SchenkingOpPapierBedrag = 20000;
    Scenarios[1].SchenkingOpPapierMethode = 2;
    Scenarios[3].LegaatKleinkinderenOvl1 = 10000;
    Scenarios[3].LegaatTlvOvl1 = "k";
    Scenarios[4].LLBetaaltErfbelasting = "B";
    Scenarios[4].EenmaligeSchenking = 25000;
    Scenarios[4].EenmaligeSchenkingVrijstelling = "e";
    Scenarios[6].ErfdeelLLTeller = 1;
    Scenarios[6].ErfdeelLLNoemer = 2;
    Scenarios[7].ErfdeelLLTeller = 1;
    Scenarios[7].ErfdeelLLNoemer = 3;
    Scenarios[8].LegaatKleinkinderenOvl2 = 5000;
    Scenarios[8].LegaatTlvOvl2 = "n";
}

// The records a scenario evaluation writes, compared byte for byte; the first difference names its place.
struct Outcome
{
    std::unique_ptr<TMvarsData> data = std::make_unique<TMvarsData>(Mvars);
};

template <typename T>
::testing::AssertionResult SameBytes(const char* what, const T& a, const T& b)
{
    const auto* pa = reinterpret_cast<const unsigned char*>(&a);
    const auto* pb = reinterpret_cast<const unsigned char*>(&b);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        if (pa[i] != pb[i])
            return ::testing::AssertionFailure() << what << " differs at byte " << i << " of " << sizeof(T);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameScenarioRecords(const TMvarsData& a, const TMvarsData& b)
{
    for (int s = 1; s <= 8; ++s) {
        const std::string n = std::to_string(s);
        if (auto r = SameBytes(("ScenarioResultaten[" + n + "].Ovl1").c_str(), a.ScenarioResultaten[s].Ovl1,
                               b.ScenarioResultaten[s].Ovl1);
            !r)
            return r;
        if (auto r = SameBytes(("ScenarioResultaten[" + n + "].Ovl2").c_str(), a.ScenarioResultaten[s].Ovl2,
                               b.ScenarioResultaten[s].Ovl2);
            !r)
            return r;
        if (auto r = SameBytes(("Scenarios[" + n + "]").c_str(), a.Scenarios[s], b.Scenarios[s]); !r)
            return r;
        if (auto r = SameBytes(("IkOpaRegels[" + n + "]").c_str(), a.IkOpaRegels[s], b.IkOpaRegels[s]); !r)
            return r;
    }
    if (auto r = SameBytes("Uitgangssituatie", a.Uitgangssituatie, b.Uitgangssituatie); !r)
        return r;
    if (auto r = SameBytes("Tijdlijn", a.Tijdlijn, b.Tijdlijn); !r)
        return r;
    if (auto r = SameBytes("Plaatsvervulling", a.Plaatsvervulling, b.Plaatsvervulling); !r)
        return r;
    return SameBytes("GeindexeerdeBedragen", a.GeindexeerdeBedragen, b.GeindexeerdeBedragen);
}

class ScenarioTest : public CaseTest
{
protected:
    const TScenarioHelft& h1(int s) { return ScenarioResultaten[s].Ovl1; }
    const TScenarioHelft& h2(int s) { return ScenarioResultaten[s].Ovl2; }
};

} // namespace

// --- Routines with published or worked figures ---

TEST_F(ScenarioTest, LowInterestDiscountIsTheShortfallBelowSixTimesTheFactor)
{
    FactorKapitalisatie = 10;
    struct Case
    {
        const char* name;
        const char* type;
        Ext rate;
        Ext expected;
    };
    const Case cases[] = {
        {"compound 4 %", "s", 4.0L, 20.0L},
        {"exactly 6 %", "s", 6.0L, 0.0L},
        {"above 6 %", "s", 7.5L, 0.0L},
        {"zero rate", "s", 0.0L, 60.0L},
        {"negative rate counts as 0", "s", -3.0L, 60.0L},
        {"simple rate over one year is itself", "E", 4.0L, 20.0L},
    };
    JarenTotTweedeOverlijden = 1.0L;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(testsupport::isClose(LowInterestDiscount(c.type, c.rate), c.expected, 1e-15L));
    }
    // A simple 6 % over ten years is a compound rate below 6: a discount.
    JarenTotTweedeOverlijden = 10.0L;
    EXPECT_GT(LowInterestDiscount("e", 6.0L), 0);
    EXPECT_NO_THROW((void)LowInterestDiscount("e", -50.0L));
}

TEST_F(ScenarioTest, ShareFractionsReduceToLowestTerms)
{
    std::int32_t d = 0, n = 0;
    SurvivorShareFromChildShare(3, 1, 4, d, n);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(d, 4);
    ChildShareFromSurvivorShare(2, 1, 4, d, n);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(d, 8);
    SurvivorShareFromChildShare(2, 1, 6, d, n); // 4/6 -> 2/3
    EXPECT_EQ(n, 2);
    EXPECT_EQ(d, 3);
    SurvivorShareFromChildShare(2, 5, 4, d, n); // the children's share exceeds the whole
    EXPECT_EQ(n, 0);
    EXPECT_EQ(d, 4);
    // 0 / 0 has nothing to reduce; no division by zero.
    EXPECT_EQ(Gcd(0, 0), 0);
    EXPECT_NO_THROW(ChildShareFromSurvivorShare(0, 0, 0, d, n));
    EXPECT_EQ(d, 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(Gcd(12, 18), 6);
    EXPECT_EQ(Gcd(-12, 18), 6); // the sign follows the remainders
}

TEST_F(ScenarioTest, InterestAmountSimpleCompoundAndOverflow)
{
    EXPECT_EQ(InterestAmount(100000, "e", 10, 5.0L), 50000);
    EXPECT_EQ(InterestAmount(100000, "s", 2, 10.0L), 21000);
    EXPECT_EQ(InterestAmount(100000, "E", 2, 10.0L), 21000); // only lower-case "e" is simple
    EXPECT_EQ(InterestAmount(100000, "e", 0, 5.0L), 0);
    EXPECT_EQ(InterestAmount(100000, "e", -3, 5.0L), 0);
    // An interest that no amount can hold is an overflow, not an interest of 0 that lowers the tax.
    const std::string message = messageOf<IntOverflowError>([] { (void)InterestAmount(2000000000, "s", 100, 10.0L); });
    EXPECT_THAT(message, HasSubstr("past niet in een bedrag"));
}

TEST_F(ScenarioTest, GiftTaxesUseTheExemptionOfTheKind)
{
    const TJaarParameters& p = FiscalParameters();
    std::int32_t m;
    const std::int32_t yearly = TaxInBracketsTotal(30000 - p.giftChildYearly, 1, m);
    EXPECT_EQ(YearlyGiftTax(3, 2, 30000), 3 * 2 * yearly);
    EXPECT_EQ(YearlyGiftTax(0, 2, 30000), 0);
    EXPECT_EQ(GiftTaxByKind(2, 30000, "n"), 2 * yearly);
    EXPECT_EQ(GiftTaxByKind(2, 30000, "w"), 2 * TaxInBracketsTotal(std::max(0, 30000 - p.giftHomeOnce), 1, m));
    EXPECT_EQ(GiftTaxByKind(1, 60000, "e"), TaxInBracketsTotal(std::max(0, 60000 - p.giftChildOnce), 1, m));
}

TEST_F(ScenarioTest, TestamentLetterInEitherCase)
{
    EXPECT_EQ(TestamentCodeOf("w"), stWettelijk);
    EXPECT_EQ(TestamentCodeOf("W"), stWettelijk);
    EXPECT_EQ(TestamentCodeOf("p"), stIkOpa);
    EXPECT_EQ(TestamentCodeOf("I"), stIkVader);
    EXPECT_EQ(TestamentCodeOf("x"), stOnbekend);
    EXPECT_EQ(TestamentCodeOf(""), stOnbekend);

    LoadScenarioCase();
    LoadEightScenarios();
    Scenarios[2].TestamentLetter = "w";
    Scenarios[3].TestamentLetter = "x";
    CalcScenarios();
    EXPECT_EQ(Scenarios[2].TestamentCode, stWettelijk);
    EXPECT_EQ(Scenarios[3].TestamentCode, stOnbekend);
    EXPECT_EQ(h1(3).Erfbelasting, 0);
    EXPECT_EQ(h1(3).ErfbelastingLL, 0);
    EXPECT_EQ(static_cast<Ext>(h1(3).PercentageBezit), 0.0L);
    // An unknown letter has no estate at the first death in this very evaluation.
    EXPECT_EQ(Scenarios[3].BezitOvl1, 0);
}

TEST_F(ScenarioTest, SubstitutionCountsRepresentedChildren)
{
    LoadScenarioCase(0);
    Kinderen[2].Naam = "Bert (+)";
    Kinderen[2].Kleinkinderen = 3;
    Kinderen[3].Naam = "Carla (+)"; // no grandchildren: not represented
    CountSubstitutions();
    EXPECT_EQ(Plaatsvervulling[plaats::Kinderen], 1);
    EXPECT_EQ(Plaatsvervulling[1], 0);
    EXPECT_EQ(Plaatsvervulling[2], 3);
    EXPECT_EQ(Plaatsvervulling[3], 0);
    EXPECT_EQ(Plaatsvervulling[plaats::Kleinkinderen], 3);
    EXPECT_EQ(GrandchildCount(0), 3);
    EXPECT_EQ(GrandchildCount(2), 3);
    EXPECT_EQ(GrandchildCount(9), 0);
}

TEST_F(ScenarioTest, BaseSituationFromTheCase)
{
    LoadScenarioCase();
    LoadEightScenarios();
    Bezit[2][bezitrij::Totaal].Waarde = 999; // replaced by the group total
    CalcScenarios();
    const TUitgangssituatie& b = Uitgangssituatie;
    EXPECT_EQ(b.Bezit[1][bezitrij::Totaal].Waarde, 450000 + 120000 - 80000);
    EXPECT_EQ(b.Bezit[2][bezitrij::Totaal].Waarde, 150000);
    EXPECT_EQ(b.HuidigBezit, 490000 + 150000 + 90000 + 60000 + 40000);
    EXPECT_EQ(b.Berekeningsdatum, "01072032");
    EXPECT_EQ(b.JarenTotOvl1, 10);
    EXPECT_EQ(b.JarenTussenOvl, 20);
    EXPECT_EQ(b.KinderenOvl1, 3);
    EXPECT_EQ(b.KinderenOvl2, 3);
    // Ten years of row growth at 2 %, each year truncated.
    std::int32_t row = 450000;
    for (int y = 0; y < 10; ++y)
        row += static_cast<std::int32_t>(row * 0.02L + 0.0005L);
    EXPECT_EQ(h1(1).Bezitswaarden[1][1], row);
    EXPECT_EQ(h1(1).Bezitswaarden[4][3], 60000); // private groups do not grow by row

    // Without a partner only parent 1's groups count.
    Str40[str40::GebDatumOuder2] = "";
    CalcScenarios();
    EXPECT_EQ(b.HuidigBezit, 150000 + 60000);
}

TEST_F(ScenarioTest, YearsComeFromTheCalculationDateAndAreClamped)
{
    LoadScenarioCase();
    LoadEightScenarios();
    struct Case
    {
        const char* name;
        const char* date;
        std::int32_t between;
        std::int32_t y1;
        std::int32_t y2;
    };
    const Case cases[] = {
        {"this year", "01012022", 5, 0, 5},        {"past date", "01011990", 5, -32, 5}, // a first death in the past
        {"far past", "01011800", 5, -120, 5},      {"empty date", "", 5, 0, 5},
        {"invalid date", "31022030", 5, 0, 5},     {"not a date", "abcdefgh", 5, 0, 5},
        {"far future", "01012522", 500, 120, 120}, {"negative years between", "01072032", -7, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Str40[str40::Berekeningsdatum] = c.date;
        Getallen[getal::JarenTussenIngevoerd] = c.between;
        CalcScenarios();
        EXPECT_EQ(Uitgangssituatie.JarenTotOvl1, c.y1);
        EXPECT_EQ(Uitgangssituatie.JarenTussenOvl, c.y2);
    }
}

TEST_F(ScenarioTest, IndexingUsesTheYearsOfThisEvaluation)
{
    LoadScenarioCase();
    LoadEightScenarios();
    OprentingsPerc = 2.0L;
    Uitgangssituatie.JarenTotOvl1 = 0; // left by an earlier evaluation
    CalcScenarios();
    const std::int32_t child = FiscalParameters().childExemption;
    EXPECT_EQ(GeindexeerdeBedragen[giKindOvl1], TruncAmount(Power(1.02L, 10) * child));
    EXPECT_EQ(GeindexeerdeBedragen[giKindOvl2], TruncAmount(Power(1.02L, 30) * child));
}

TEST_F(ScenarioTest, ZeroEstateLeavesEveryResultZero)
{
    LoadScenarioCase();
    LoadEightScenarios();
    for (auto& group : Bezit)
        for (auto& r : group)
            r.Waarde = 0;
    CalcScenarios();
    for (int s = 1; s <= 8; ++s) {
        EXPECT_EQ(ScenarioResultaten[s].Ovl2.TotaalBeideOverlijdens, 0);
        EXPECT_EQ(static_cast<Ext>(ScenarioResultaten[s].Ovl2.PercentageHuidigBezit), 0.0L);
    }
}

// --- First death ---

TEST_F(ScenarioTest, FirstDeathTaxesAddUp)
{
    LoadScenarioCase();
    LoadEightScenarios();
    CalcScenarios();
    for (int s = 1; s <= 8; ++s) {
        SCOPED_TRACE(s);
        const TScenarioHelft& h = h1(s);
        EXPECT_EQ(h.Erfbelasting, h.ErfbelastingLL + h.BelastingKinderen + h.BelastingKleinkinderen);
        EXPECT_EQ(h2(s).TotaalBeideOverlijdens,
                  h.Erfbelasting + h2(s).Erfbelasting + h.Schenkbelasting + h2(s).Schenkbelasting);
        EXPECT_TRUE(testsupport::isClose(h2(s).PercentageHuidigBezit, static_cast<Ext>(h2(s).TotaalBeideOverlijdens) /
                                                                          Uitgangssituatie.HuidigBezit * 100));
    }
    // Codes 1 and 2 make the survivor pay the children's tax, stored into the answer.
    EXPECT_EQ(Scenarios[1].LLBetaaltErfbelasting, "j");
    EXPECT_EQ(Scenarios[2].LLBetaaltErfbelasting, "j");
    // Ten years of yearly gifts of 5000 to three children before the first death.
    EXPECT_EQ(h1(5).Schenkingen, 10 * 15000);
    EXPECT_EQ(h1(5).Intering, 10 * 5000);
    // Method-2 gift on paper: the credit never makes a child's tax negative.
    EXPECT_GE(h1(1).BelastingKindNaPapier, 0);
    EXPECT_EQ(h1(1).ErfbelastingPerKind, h1(1).BelastingKindNaPapier);
    // Code 3's grandchildren's legacy borne by the children: computed child by child.
    EXPECT_EQ(h1(3).LegaatTlvKinderen, 1);
    EXPECT_EQ(h1(3).ErfenisPerKind[2], h1(3).VerkrijgingPerKind - 2 * 10000);
}

TEST_F(ScenarioTest, ChildrenOnlyOfTheSurvivorDivideNothingByZero)
{
    LoadScenarioCase();
    LoadEightScenarios();
    for (int i = 1; i <= 3; ++i)
        Kinderen[i].ErftVan = 2; // children of parent 2, who survives: N1 = 0, N2 = 3
    CalcTestamentFormsStart();
    for (int s = 1; s <= 8; ++s)
        Scenarios[s].RentePercVorderingKinderen = 8.0L;
    ASSERT_NO_THROW(CalcScenarios());
    EXPECT_EQ(Uitgangssituatie.KinderenOvl1, 0);
    EXPECT_EQ(Uitgangssituatie.KinderenOvl2, 3);
    EXPECT_EQ(h2(6).RenteBovenmatigPerKind, 0);
    EXPECT_GT(h2(6).Erfbelasting, 0);
}

TEST_F(ScenarioTest, EnteredTopUpIsLimitedIntoTheInputOnlyByTheNormalRun)
{
    LoadScenarioCase();
    LoadEightScenarios();
    Scenarios[3].AfvullegaatBedrag = 50000000;
    CalcScenarios();
    const std::int32_t limited = Scenarios[3].AfvullegaatBedrag;
    EXPECT_EQ(limited, Scenarios[3].ErfenisOvl1);
    EXPECT_EQ(Scenarios[3].AfvulGebruikt, limited);

    Scenarios[3].AfvullegaatBedrag = 50000000;
    SweepYearsBetweenDeaths();
    EXPECT_EQ(Scenarios[3].AfvullegaatBedrag, 50000000); // a sweep leaves the user's field alone
    EXPECT_EQ(Scenarios[3].AfvulGebruikt, limited);
}

// --- Searches ---

TEST_F(ScenarioTest, ClaimInterestSearchTriesExactlyOneThousandRatesAndKeepsTheLowerOnATie)
{
    LoadScenarioCase();
    LoadEightScenarios();
    for (int s = 1; s <= 8; ++s)
        Scenarios[s].TestamentLetter = "";
    // "Gelijke erfdelen" leaves no claim: every rate gives the same total, so the first (0.00) wins.
    Scenarios[1].TestamentLetter = "G";
    Scenarios[1].RenteOptimalisatie = "J";
    Scenarios[1].RentePercVorderingKinderen = 7.0L;
    ResetScenarioCounters();
    CalcScenarios(ScenarioPath::Literal);
    EXPECT_EQ(ScenarioCountersNow().claimRatesTried, 1000);
    EXPECT_EQ(static_cast<Ext>(Scenarios[1].RentePercVorderingKinderen), 0.0L);

    // With a claim the search picks a rate and writes it into the scenario.
    Scenarios[1].TestamentLetter = "W";
    ResetScenarioCounters();
    CalcScenarios();
    EXPECT_EQ(ScenarioCountersNow().claimRatesTried, 1000);
    const Ext best = Scenarios[1].RentePercVorderingKinderen;
    EXPECT_GE(best, 0.0L);
    EXPECT_LT(best, 10.0L);
}

TEST_F(ScenarioTest, TopUpSearchesEndAndAFixedAmountNeverSearches)
{
    LoadScenarioCase();
    LoadEightScenarios();
    for (int s = 1; s <= 8; ++s)
        Scenarios[s].AfvullegaatOptimalisatie = s % 2 ? "t" : "v";
    Scenarios[2].AfvullegaatOptimalisatie = "t"; // "Geen testament" with mode "t": no search at all
    ResetScenarioCounters();
    ASSERT_NO_THROW(CalcScenarios());
    EXPECT_EQ(Scenarios[2].AfvulGebruikt, 0);
    EXPECT_GT(ScenarioCountersNow().topUpSteps, 0);

    for (int s = 1; s <= 8; ++s)
        Scenarios[s].AfvullegaatBedrag = 1000;
    ResetScenarioCounters();
    CalcScenarios();
    EXPECT_EQ(ScenarioCountersNow().topUpSteps, 0);
}

TEST_F(ScenarioTest, SearchLimitRaisesTheCalculationErrorAndKeepsTheRecords)
{
    LoadScenarioCase();
    LoadEightScenarios();
    CalcScenarios();
    Scenarios[1].AfvullegaatOptimalisatie = "t";
    const auto beforeInputs = std::make_unique<TMvarsData>(Mvars);
    ScopedScenarioSearchLimit limit(2);
    const std::string message = messageOf<CalcError>([] { CalcScenarios(); });
    EXPECT_EQ(message, "De berekening van het afvullegaat van scenario 1 komt niet binnen 2 stappen tot een uitkomst.");
    EXPECT_TRUE(SameScenarioRecords(Mvars, *beforeInputs));
}

TEST_F(ScenarioTest, OverflowHalfwayPublishesNothing)
{
    LoadScenarioCase();
    LoadEightScenarios();
    CalcScenarios();
    Scenarios[6].JaarInkomstenVoorOvl1 = 2000000000; // scenarios 1..5 complete before scenario 6 overflows
    const auto beforeInputs = std::make_unique<TMvarsData>(Mvars);
    EXPECT_THROW(CalcScenarios(), IntOverflowError);
    EXPECT_TRUE(SameScenarioRecords(Mvars, *beforeInputs));
}

// --- Sweeps ---

TEST_F(ScenarioTest, SweepsFillTheirPointsAndAlwaysClearTheFlag)
{
    LoadScenarioCase();
    LoadEightScenarios();
    Scenarios[8].TestamentLetter = ""; // no letter: still 40 points
    CalcScenarios();
    SweepYearsBetweenDeaths();
    EXPECT_EQ(CurrentCalc().sweepRunning, 0);
    for (int s = 1; s <= 8; ++s)
        for (int j = 1; j <= 40; ++j)
            ASSERT_EQ(Tijdlijn[s][j].Gevuld, 1) << s << " " << j;
    EXPECT_EQ(Uitgangssituatie.JarenTussenOvl, 20); // restored

    std::int32_t horizon = -1;
    SweepDeathSplit(horizon);
    EXPECT_EQ(horizon, 30); // max(life expectancy, 10 + 20)
    for (int j = 1; j <= 40; ++j)
        EXPECT_EQ(Tijdlijn[1][j].Gevuld, j <= 30 ? 1 : 0) << j;

    // Horizon 0: no life expectancy and no years fill no point.
    Str40[str40::Berekeningsdatum] = "01012022";
    Getallen[getal::JarenTussenIngevoerd] = 0;
    CalcScenarios();
    JarenTotTweedeOverlijden = 0.0L;
    SweepDeathSplit(horizon);
    EXPECT_EQ(horizon, 0);
    for (int s = 1; s <= 8; ++s)
        for (int j = 1; j <= 40; ++j)
            ASSERT_EQ(Tijdlijn[s][j].Gevuld, 0);

    // An error inside a sweep leaves neither the flag set nor half a timeline (amounts that do not fit only mark
    // their points: TimelineTooLarge_test.cpp).
    Str40[str40::Berekeningsdatum] = "01072032";
    Getallen[getal::JarenTussenIngevoerd] = 20;
    Scenarios[1].AfvullegaatOptimalisatie = "t";
    CalcScenarios();
    {
        const ScopedScenarioSearchLimit limit(2);
        EXPECT_THROW(SweepYearsBetweenDeaths(), CalcError);
    }
    EXPECT_EQ(CurrentCalc().sweepRunning, 0);
    EXPECT_EQ(Tijdlijn[1][1].Gevuld, 0);
}

// --- Generated cases: every search ends, a second run changes nothing, both paths agree ---

namespace {

struct Generated
{
    std::string letter;
    std::string mode;
    Ext pve;
    bool grandchildren;
};

std::vector<Generated> GeneratedCases()
{
    std::vector<Generated> cases;
    for (const char* letter : {"W", "z", "G", "O", "v", "T", "A", "I", "P", ""})
        for (const char* mode : {"", "t", "v"})
            for (Ext pve : {0.0L, 50.0L, 100.0L})
                for (bool grandchildren : {false, true})
                    cases.push_back({letter, mode, pve, grandchildren});
    return cases;
}

std::string Describe(const Generated& c)
{
    return "letter '" + c.letter + "' mode '" + c.mode + "' pve " + std::to_string(static_cast<double>(c.pve)) +
           (c.grandchildren ? " with grandchildren" : " without grandchildren");
}

void LoadGenerated(const Generated& c)
{
    Mvars = TMvarsData{};
    InitCaseDefaults();
    LoadScenarioCase(c.grandchildren ? 2 : 0);
    for (int s = 1; s <= 8; ++s) {
        SetScenario(s, c.letter.c_str());
        TScenarioRecord& S = Scenarios[s];
        S.AfvullegaatOptimalisatie = c.mode;
        S.PercVolEigendomLL = c.pve;
        // Each scenario varies the options around the letter.
        S.LegaatKleinkinderenOvl1 = c.grandchildren && s % 2 ? 8000 : 0;
        S.LegaatTlvOvl1 = s % 4 == 1 ? "k" : "n";
        S.LegaatKleinkinderenOvl2 = c.grandchildren && s >= 5 ? 6000 : 0;
        S.LegaatTlvOvl2 = s == 5 ? "k" : "n";
        S.LLBetaaltErfbelasting = s % 3 == 0 ? "B" : (s % 3 == 1 ? "j" : "");
        S.ErfdeelLLTeller = s % 2;
        S.ErfdeelLLNoemer = s % 2 ? 3 : 0;
        S.SchenkingOpPapierBedrag = s == 2 ? 15000 : 0;
        S.SchenkingOpPapierMethode = s == 2 ? 1 + c.grandchildren : 0;
        S.RentePercVorderingKinderen = s == 6 ? 8.0L : 4.0L;
        S.RenteSoort = s == 7 ? "e" : "s";
        S.AfvullegaatBedrag = s == 8 ? 40000 : 0;
    }
    if (c.mode.empty())
        Scenarios[4].RenteOptimalisatie = "j";
}

} // namespace

TEST_F(ScenarioTest, GeneratedCasesEndRepeatExactlyAndBothPathsAgree)
{
    for (const Generated& c : GeneratedCases()) {
        SCOPED_TRACE(Describe(c));
        LoadGenerated(c);
        ASSERT_NO_THROW(CalcScenarios());
        const Outcome once;
        CalcScenarios();
        EXPECT_TRUE(SameScenarioRecords(Mvars, *once.data));
    }
}

TEST_F(ScenarioTest, LiteralAndFastPathsGiveTheSameRecords)
{
    int row = 0;
    for (const Generated& c : GeneratedCases()) {
        // The optimisation rows are the expensive ones; every letter keeps some.
        if (++row % 3 != 0 && !c.mode.empty())
            continue;
        SCOPED_TRACE(Describe(c));
        LoadGenerated(c);
        const auto input = std::make_unique<TMvarsData>(Mvars);
        CalcScenarios(ScenarioPath::Literal);
        SweepYearsBetweenDeaths(ScenarioPath::Literal);
        std::int32_t literalHorizon = 0;
        SweepDeathSplit(literalHorizon, ScenarioPath::Literal);
        const Outcome literal;

        Mvars = *input;
        CalcScenarios(ScenarioPath::Fast);
        SweepYearsBetweenDeaths(ScenarioPath::Fast);
        std::int32_t fastHorizon = 0;
        SweepDeathSplit(fastHorizon, ScenarioPath::Fast);
        EXPECT_EQ(fastHorizon, literalHorizon);
        EXPECT_TRUE(SameScenarioRecords(Mvars, *literal.data));
    }
}

// --- Between the deaths and the second death ---

TEST_F(ScenarioTest, SecondDeathWithoutChildrenGoesToOtherAcquirersOrIsLost)
{
    LoadScenarioCase();
    LoadEightScenarios();
    CalcScenarios();
    // Successiewet 1956 art. 24 and 32 (2022): other acquirers are exempt for 2274 and pay 30 % up to 138641.
    const std::int32_t otherTax50000 = static_cast<std::int32_t>((50000 - 2274) * 0.30L);
    struct Case
    {
        const char* name;
        std::int32_t estate;
        std::int32_t others;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"no other acquirers: the whole estate is lost", 100000, 0, 100000},
        {"no other acquirers, estate below 0: nothing", -5000, 0, 0},
        {"two other acquirers of 50000 each", 100000, 2, 2 * otherTax50000},
    };
    TScenarioRecord& S = Scenarios[3]; // "Gelijke erfdelen": no claim, no legacy
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Uitgangssituatie.KinderenOvl2 = 0;
        Uitgangssituatie.AantalVerkrijgers = c.others;
        S.BezitLLLopend = c.estate;
        ScenarioSecondDeath(3);
        EXPECT_EQ(h2(3).Erfbelasting, c.expected);
    }
}

TEST_F(ScenarioTest, ClaimInterestBetweenTheDeaths)
{
    LoadScenarioCase();
    LoadEightScenarios();
    Getallen[getal::JarenTussenIngevoerd] = 10;
    Scenarios[1].RentePercVorderingKinderen = 8.0L; // "Wettelijke verdeling", compound
    OprentingVorderingenPerc = 0.0L; // statutory interest 2 %: code 2 pays none
    CalcScenarios();

    const TScenarioRecord& W = Scenarios[1];
    const std::int32_t claim = W.VorderingKinderen;
    ASSERT_GT(claim, 0);
    const auto compound = [&](Ext rate) {
        Ext c = claim;
        for (int y = 0; y < 10; ++y)
            c *= rate / 100 + 1;
        return static_cast<std::int32_t>(c - claim + 1e-6L);
    };
    EXPECT_EQ(W.RenteVordering, compound(8));
    // Each child is taxed at the second death on its part of the interest above 6 % compound.
    const std::int32_t excessPerChild = static_cast<std::int32_t>((compound(8) - compound(6)) / 3.0L + 1e-4L);
    EXPECT_EQ(h2(1).RenteBovenmatigPerKind, excessPerChild);
    EXPECT_EQ(h2(1).ErfbelastingPerKind, ChildTax(2, h2(1).VerkrijgingPerKind + excessPerChild));

    const TScenarioRecord& Z = Scenarios[2];
    EXPECT_GT(Z.VorderingKinderen, 0);
    EXPECT_EQ(Z.RenteVordering, 0);

    // Zero years between the deaths: no growth, gifts or savings, no interest; the claim is still paid.
    Getallen[getal::JarenTussenIngevoerd] = 0;
    CalcScenarios();
    for (int s = 1; s <= 8; ++s) {
        SCOPED_TRACE(s);
        const TScenarioRecord& S = Scenarios[s];
        EXPECT_EQ(h2(s).Groei, 0);
        EXPECT_EQ(h2(s).Schenkingen, 0);
        EXPECT_EQ(h2(s).Intering, 0);
        EXPECT_EQ(h2(s).Schenkbelasting, 0);
        EXPECT_EQ(S.RenteVordering, 0);
        EXPECT_EQ(S.BezitLLLopend, S.BezitLLNaBelasting - S.VorderingKinderen);
    }
}

TEST_F(ScenarioTest, WithoutAPartnerTheTotalsAreThoseOfTheFirstDeath)
{
    LoadScenarioCase();
    LoadEightScenarios();
    Str40[str40::GebDatumOuder2] = "";
    CalcTestamentFormsStart();
    CalcScenarios();
    for (int s = 1; s <= 8; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(h2(s).Erfbelasting, 0);
        EXPECT_EQ(h2(s).TotaalBeideOverlijdens, h1(s).Erfbelasting + h1(s).Schenkbelasting);
        EXPECT_TRUE(testsupport::isClose(h2(s).PercentageHuidigBezit,
                                         static_cast<Ext>(h2(s).TotaalBeideOverlijdens) / (150000 + 60000) * 100));
    }
}

// --- The survivor's share at the first death ---

TEST_F(ScenarioTest, ShareFractionsAreCappedAtTheWholeAndAtNothing)
{
    LoadScenarioCase(0);
    LoadEightScenarios();
    // Two children, survivor's share 3/2: the survivor takes the whole, the children's claims are 0.
    Kinderen[3] = TKindRecord{};
    CalcTestamentFormsStart();
    Scenarios[1].ErfdeelLLTeller = 3;
    Scenarios[1].ErfdeelLLNoemer = 2;
    Scenarios[1].PercVolEigendomLL = 0.0L;
    Scenarios[1].SchenkingOpPapierBedrag = 0;
    CalcScenarios();
    ASSERT_EQ(Uitgangssituatie.KinderenOvl1, 2);
    EXPECT_EQ(Scenarios[1].ErfdeelLL, Scenarios[1].ErfenisOvl1);
    EXPECT_EQ(h1(1).VorderingenKinderen, 0);
    EXPECT_EQ(Scenarios[1].VorderingKinderen, 0);

    // Three children with a share of 1/2 each: 1 - 3/2 is below 0, so the survivor's share is nothing.
    LoadScenarioCase(0);
    Scenarios[7].ErfdeelLLTeller = 0;
    Scenarios[7].ErfdeelLLNoemer = 0;
    Scenarios[7].ErfdeelKindTeller = 1;
    Scenarios[7].ErfdeelKindNoemer = 2;
    Scenarios[7].PercVolEigendomLL = 0.0L;
    CalcScenarios();
    ASSERT_EQ(Uitgangssituatie.KinderenOvl1, 3);
    EXPECT_EQ(Scenarios[7].ErfdeelLL, 0);
    EXPECT_EQ(h1(7).VerkrijgingLL, 0);
    EXPECT_EQ(h1(7).AandeelPerKind, static_cast<std::int32_t>(Scenarios[7].ErfenisOvl1 / 3.0L + 1e-6L));
}

TEST_F(ScenarioTest, ExemptionSearchStopsAtOnceWhenTheEstateFillsTheExemption)
{
    LoadScenarioCase(0);
    LoadEightScenarios();
    Bezit[1][1].Waarde = 9000000;
    CalcTestamentFormsStart();
    for (int s = 1; s <= 8; ++s)
        Scenarios[s].TestamentLetter = "";
    Scenarios[3].TestamentLetter = "G";
    Scenarios[3].AfvullegaatOptimalisatie = "v";
    ResetScenarioCounters();
    CalcScenarios();
    ASSERT_GE(h1(3).VerkrijgingLL, GeindexeerdeBedragen[giPartnerOvl1]);
    EXPECT_EQ(Scenarios[3].AfvulGebruikt, 0);
    EXPECT_EQ(ScenarioCountersNow().topUpSteps, 1);
}

TEST_F(ScenarioTest, RepresentedChildrenAndIkOpaGrandchildren)
{
    LoadScenarioCase(0);
    LoadEightScenarios();
    // Bert has died; his two children take his place. The legacy's own grandchildren's tax is replaced by
    // the tax of the represented child's grandchildren.
    Kinderen[2].Naam = "Bert (+)";
    Kinderen[2].Kleinkinderen = 2;
    Scenarios[3].LegaatKleinkinderenOvl1 = 10000;
    Scenarios[3].LegaatTlvOvl1 = "n";
    CalcScenarios();
    const TScenarioHelft& g = h1(3);
    const std::int32_t perGrandchild = static_cast<std::int32_t>(g.VerkrijgingPerKind / 2.0L + 1e-4L);
    EXPECT_EQ(g.BelastingKleinkind, GrandchildTax(1, perGrandchild));
    EXPECT_EQ(g.BelastingKleinkinderen, 2 * GrandchildTax(1, perGrandchild));
    EXPECT_EQ(g.BelastingKinderen, 2 * g.ErfbelastingPerKind);

    // Ik-opa: every child who inherits pays tax; one without grandchildren on its whole share.
    Kinderen[2].Naam = "Bert";
    Kinderen[1].Kleinkinderen = 3;
    Kinderen[2].Kleinkinderen = 0;
    Kinderen[3].Kleinkinderen = 0;
    Scenarios[5].TestamentLetter = "P";
    CalcScenarios();
    const TScenarioHelft& p = h1(5);
    EXPECT_EQ(p.BelastingKinderen, p.IkOpaBelastingKind[1] + p.IkOpaBelastingKind[2] + p.IkOpaBelastingKind[3]);
    EXPECT_EQ(p.IkOpaBelastingKind[1], ChildTax(1, p.IkOpaDeelKind[1]));
    EXPECT_EQ(p.IkOpaDeelKind[2], p.VerkrijgingPerKind);
    EXPECT_GT(p.IkOpaBelastingKind[2], 0);
    EXPECT_EQ(p.IkOpaBelastingKind[2], ChildTax(1, p.VerkrijgingPerKind));
    EXPECT_EQ(p.BelastingKleinkinderen, IkOpaRegels[5][1][7]);
    EXPECT_EQ(IkOpaRegels[5][2][7], 0);
}

TEST_F(ScenarioTest, IkOpaGivesADeceasedChildNothingAndItsGrandchildrenItsShare)
{
    // Carla died before the testator; her three children take her place. With a partner and as a widower.
    for (const bool partner : {true, false}) {
        SCOPED_TRACE(partner);
        LoadScenarioCase(0);
        LoadEightScenarios();
        if (!partner) {
            Str40[str40::NaamOuder2] = "";
            Str40[str40::GebDatumOuder2] = "";
            Str40[str40::GeslachtOuder2] = "";
        }
        Kinderen[1].Kleinkinderen = 2;
        Kinderen[3].Naam = "Carla (+)";
        Kinderen[3].Kleinkinderen = 3;
        Scenarios[3].TestamentLetter = "P";
        Scenarios[3].LegaatKleinkinderenOvl1 = 0;
        CalcScenarios();
        const TScenarioHelft& p = h1(3);
        ASSERT_GT(p.VerkrijgingPerKind, 0);
        EXPECT_EQ(p.IkOpaDeelKind[3], 0);
        EXPECT_EQ(p.IkOpaBelastingKind[3], 0);
        EXPECT_EQ(p.IkOpaBelastbaar[3], 0);
        // The living children pay as before, Anna on what her grandchildren's legacies leave her.
        EXPECT_EQ(p.BelastingKinderen, p.IkOpaBelastingKind[1] + p.IkOpaBelastingKind[2]);
        EXPECT_GT(p.IkOpaBelastingKind[2], 0);
        EXPECT_LT(p.IkOpaDeelKind[1], p.VerkrijgingPerKind);
        // Carla's share goes outright to her children in equal parts, each taxed as a grandchild.
        const auto& carla = IkOpaRegels[3][3];
        const std::int32_t each = static_cast<std::int32_t>(p.VerkrijgingPerKind / 3.0L + 1e-4L);
        EXPECT_EQ(carla[ikopa::Factor], 0);
        EXPECT_EQ(carla[ikopa::Verkrijging], each);
        EXPECT_EQ(carla[ikopa::Belasting], GrandchildTax(1, each));
        EXPECT_EQ(carla[ikopa::Totaal], 3 * GrandchildTax(1, each));
        EXPECT_EQ(p.BelastingKleinkinderen, IkOpaRegels[3][1][ikopa::Totaal] + carla[ikopa::Totaal]);
        EXPECT_EQ(p.Erfbelasting, p.ErfbelastingLL + p.BelastingKinderen + p.BelastingKleinkinderen);
    }
}

TEST_F(ScenarioTest, IkOpaLegacyPerGrandchildFillsBracketThenExemption)
{
    // 2022: bracket limit 130425, child exemption 21559; their sum 151984.
    struct Case
    {
        const char* name;
        std::int32_t share;
        std::int32_t grandchildren;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"the child keeps a full bracket: each grandchild a full bracket", 1000000, 2, 151984},
        {"the rest above one bracket is shared", 400000, 2, 124008},
        {"the shared rest is raised to the exemption", 170000, 3, 21559},
        {"below one bracket, the child keeps an exemption: each grandchild one", 100000, 2, 21559},
        {"below one bracket, the rest above an exemption is shared", 50000, 2, 14220},
        {"no more than an exemption: nothing", 21559, 2, 0},
        {"no grandchildren", 100000, 0, 21559},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IkOpaLegacyPerGrandchild(c.share, 130425, 21559, c.grandchildren), c.expected);
    }
}

TEST_F(ScenarioTest, IkVaderSurvivorAmountByBracketAndFactor)
{
    // 2022 bracket limit 130425 and partner exemption 680645: B = 811070.
    struct Case
    {
        const char* name;
        std::int32_t amount;
        std::int32_t factor;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"within the exemption", 500000, 10, 500000},
        {"within bracket and exemption: the exemption", 800000, 10, 680645},
        {"exactly bracket and exemption", 811070, 10, 680645},
        {"above, factor 0: bracket and exemption", 2000000, 0, 811070},
        {"above, factor 10: grossed up by 100 / 60", 2000000, 10, 1351783},
        {"above, grossed-up value exceeds the amount", 1000000, 10, 1000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IkVaderSurvivorAmount(c.amount, 680645, c.factor), c.expected);
    }
}

TEST_F(ScenarioTest, GiftOnPaperClaimByMethod)
{
    Uitgangssituatie.JarenTotOvl1 = 10;
    ScenarioResultaten[1].Ovl1.SchenkbelastingPapier = 3000; // gift tax paid on one child's gift on paper
    struct Case
    {
        const char* name;
        std::int32_t children;
        std::int32_t gift;
        std::int32_t method;
        std::int32_t expected;
    };
    const Case cases[] = {
        // The claim less the tax paid on it and 6 % simple interest on that tax: 50000 - (1800 + 3000).
        {"method 1", 2, 50000, 1, 45200},
        // The claim with 6 % simple interest for ten years.
        {"method 2", 2, 50000, 2, 80000},
        {"method 0", 2, 50000, 0, 0},
        {"no children at the first death", 0, 50000, 2, 0},
        {"no gift", 2, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Uitgangssituatie.KinderenOvl1 = c.children;
        Scenarios[1].SchenkingOpPapierBedrag = c.gift;
        Scenarios[1].SchenkingOpPapierMethode = c.method;
        GiftOnPaper(1);
        EXPECT_EQ(h1(1).PapierVordering, c.expected);
    }
}

TEST_F(ScenarioTest, WithoutJointOrOwnAssetsTheFirstDyingBearsSavingsAndGifts)
{
    LoadScenarioCase();
    LoadEightScenarios();
    for (auto& group : Bezit)
        for (auto& r : group)
            r = TBezitRegel{};
    Bezit[5][1].Waarde = 500000; // only the survivor's always-private assets
    CalcTestamentFormsStart();
    GemWaardeOntwikkelingPerc = 0.0L;
    TScenarioRecord& S = Scenarios[5];
    S.JaarSchenkingVoorOvl1 = -100; // corrected to 0 in the input
    S.JaarInkomstenVoorOvl1 = 30000;
    S.JaarUitgavenVoorOvl1 = 40000;
    CalcScenarios();
    EXPECT_EQ(S.JaarSchenkingVoorOvl1, 0);
    EXPECT_EQ(h1(5).Schenkingen, 0);
    EXPECT_EQ(h1(5).Intering, -100000);
    // Ten years of consumption fall on the first-dying's own part, which goes below 0. The yearly reduction
    // step truncates part + 0.005 toward zero, which lifts a negative part by 1 in each of years 2 to 10.
    EXPECT_EQ(S.ErfenisOvl1, -100000 + 9);
    EXPECT_EQ(S.BezitOvl1, 500000 - 100000 + 9);
}
