// The scenario evaluation: driver, base situation, tax routines, first and second death, searches and sweeps.

#include "casecalc/CalcContext.h"
#include "casecalc/TmCalcScenario.h"

#include "base/ExtFunc.h"
#include "base/ScopedOverride.h"
#include "casecalc/CalcError.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcScenarioInternal.h"
#include "casecalc/ZulIO.h"
#include "programcase/ProgramCase.h"
#include "tests/casecalc/casefixture.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using ::testing::HasSubstr;

namespace {

// Two parents under community of property, three joint children with grandchildren, assets in every group,
// a calculation date ten years after today (12-12-2022) and 20 years between the deaths.
void LoadScenarioCase(CaseCalc& calc, int grandchildren = 2)
{
    TMvarsData& data = calc.data;
    data.Str40[str40::NaamOuder1] = "Jan";
    data.Str40[str40::GebDatumOuder1] = "01011955";
    data.Str40[str40::GeslachtOuder1] = "m";
    data.Str40[str40::NaamOuder2] = "Marie";
    data.Str40[str40::GebDatumOuder2] = "15031960";
    data.Str40[str40::GeslachtOuder2] = "v";
    data.Str40[str40::Berekeningsdatum] = "01072032";
    data.Str40[str40::Sterftetafel] = "b";
    data.Kar1[kar1::Huwelijksregime] = "g";
    data.Kar1[kar1::WieEerst] = "1";
    data.Kar1[kar1::PensioenMaximeren] = "n";
    data.Kar1[kar1::RenteSoort] = "e";
    const char* names[] = {"Anna", "Bert", "Carla"};
    const char* births[] = {"01011985", "01011988", "01011992"};
    for (int i = 1; i <= 3; ++i) {
        data.Kinderen[i].ErftVan = 0;
        data.Kinderen[i].Naam = names[i - 1];
        data.Kinderen[i].GebDatum = births[i - 1];
        data.Kinderen[i].Kleinkinderen = grandchildren;
    }
    const auto row = [&data](int g, int r, std::int32_t value, Ext growth) {
        data.Bezit[g][r].Waarde = value;
        data.Bezit[g][r].Groei = growth;
    };
    row(1, 5, 450000, 2.0L);
    row(1, 9, 120000, 0.5L);
    row(1, 11, 80000, 0.0L);
    row(2, 6, 150000, 3.0L);
    row(3, 8, 90000, 1.0L);
    row(4, 10, 60000, 0.0L);
    row(5, 4, 40000, 0.0L);
    data.OuderWaarden[ouder::Ouder1][ouderwaarde::PensioenLijfrente] = 12000;
    data.OuderWaarden[ouder::Ouder2][ouderwaarde::PensioenLijfrente] = 8000;
    data.Getallen[getal::JarenTussenIngevoerd] = 20;
    data.RentePercVordering = 6.0L;
    calc.CalcTestamentFormsStart();
}

void SetScenario(TMvarsData& data, int s, const char* letter)
{
    TScenarioRecord& S = data.Scenarios[s];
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
void LoadEightScenarios(TMvarsData& data)
{
    const char* letters[] = {"W", "Z", "G", "O", "V", "T", "A", "I"};
    for (int s = 1; s <= kScenarios; ++s)
        SetScenario(data, s, letters[s - 1]);
    data.Scenarios[1].SchenkingOpPapierBedrag = 20000;
    data.Scenarios[1].SchenkingOpPapierMethode = 2;
    data.Scenarios[3].LegaatKleinkinderenOvl1 = 10000;
    data.Scenarios[3].LegaatTlvOvl1 = "k";
    data.Scenarios[4].LLBetaaltErfbelasting = "B";
    data.Scenarios[4].EenmaligeSchenking = 25000;
    data.Scenarios[4].EenmaligeSchenkingVrijstelling = "e";
    data.Scenarios[6].ErfdeelLLTeller = 1;
    data.Scenarios[6].ErfdeelLLNoemer = 2;
    data.Scenarios[7].ErfdeelLLTeller = 1;
    data.Scenarios[7].ErfdeelLLNoemer = 3;
    data.Scenarios[8].LegaatKleinkinderenOvl2 = 5000;
    data.Scenarios[8].LegaatTlvOvl2 = "n";
}

// The records a scenario evaluation writes, compared byte for byte; the first difference names its place.
struct Outcome
{
    explicit Outcome(const TMvarsData& of) : data(std::make_unique<TMvarsData>(of)) {}
    std::unique_ptr<TMvarsData> data;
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
    for (int s = 1; s <= kScenarios; ++s) {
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

class ScenarioTest : public CalcTest
{
protected:
    const TScenarioHelft& h1(int s) { return data.ScenarioResultaten[s].Ovl1; }
    const TScenarioHelft& h2(int s) { return data.ScenarioResultaten[s].Ovl2; }
};

} // namespace

// --- Routines with published or worked figures ---

TEST_F(ScenarioTest, LowInterestDiscountIsTheShortfallBelowSixTimesTheFactor)
{
    data.FactorKapitalisatie = 10;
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
    data.JarenTotTweedeOverlijden = 1.0L;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(testsupport::isClose(calc.LowInterestDiscount(c.type, c.rate), c.expected, 1e-15L));
    }
    // A simple 6 % over ten years is a compound rate below 6: a discount.
    data.JarenTotTweedeOverlijden = 10.0L;
    EXPECT_GT(calc.LowInterestDiscount("e", 6.0L), 0);
    EXPECT_NO_THROW((void)calc.LowInterestDiscount("e", -50.0L));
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
    const TJaarParameters& p = calc.Parameters();
    std::int32_t m;
    const std::int32_t yearly = calc.TaxInBracketsTotal(30000 - p.giftChildYearly, 1, m);
    EXPECT_EQ(calc.YearlyGiftTax(3, 2, 30000, 1), 3 * 2 * yearly);
    EXPECT_EQ(calc.YearlyGiftTax(0, 2, 30000, 1), 0);
    EXPECT_EQ(calc.GiftTaxByKind(2, 30000, "n"), 2 * yearly);
    EXPECT_EQ(calc.GiftTaxByKind(2, 30000, "w"),
              2 * calc.TaxInBracketsTotal(std::max(0, 30000 - p.giftHomeOnce), 1, m));
    EXPECT_EQ(calc.GiftTaxByKind(1, 60000, "e"), calc.TaxInBracketsTotal(std::max(0, 60000 - p.giftChildOnce), 1, m));
}

TEST_F(ScenarioTest, TestamentLetterInEitherCase)
{
    EXPECT_EQ(TestamentCodeOf("w"), stWettelijk);
    EXPECT_EQ(TestamentCodeOf("W"), stWettelijk);
    EXPECT_EQ(TestamentCodeOf("p"), stIkOpa);
    EXPECT_EQ(TestamentCodeOf("I"), stIkVader);
    EXPECT_EQ(TestamentCodeOf("x"), stOnbekend);
    EXPECT_EQ(TestamentCodeOf(""), stOnbekend);

    LoadScenarioCase(calc);
    LoadEightScenarios(data);
    data.Scenarios[2].TestamentLetter = "w";
    data.Scenarios[3].TestamentLetter = "x";
    calc.CalcScenarios();
    EXPECT_EQ(data.Scenarios[2].TestamentCode, stWettelijk);
    EXPECT_EQ(data.Scenarios[3].TestamentCode, stOnbekend);
    EXPECT_EQ(h1(3).Erfbelasting, 0);
    EXPECT_EQ(h1(3).ErfbelastingLL, 0);
    EXPECT_EQ(static_cast<Ext>(h1(3).PercentageBezit), 0.0L);
    // An unknown letter has no estate at the first death in this very evaluation.
    EXPECT_EQ(data.Scenarios[3].BezitOvl1, 0);
}

TEST_F(ScenarioTest, SubstitutionCountsRepresentedChildren)
{
    LoadScenarioCase(calc, 0);
    data.Kinderen[2].Naam = "Bert (+)";
    data.Kinderen[2].Kleinkinderen = 3;
    data.Kinderen[3].Naam = "Carla (+)"; // no grandchildren: not represented
    calc.CountSubstitutions();
    EXPECT_EQ(data.Plaatsvervulling[plaats::Kinderen], 1);
    EXPECT_EQ(data.Plaatsvervulling[1], 0);
    EXPECT_EQ(data.Plaatsvervulling[2], 3);
    EXPECT_EQ(data.Plaatsvervulling[3], 0);
    EXPECT_EQ(data.Plaatsvervulling[plaats::Kleinkinderen], 3);
    EXPECT_EQ(calc.GrandchildCount(0), 3);
    EXPECT_EQ(calc.GrandchildCount(2), 3);
    EXPECT_EQ(calc.GrandchildCount(9), 0);
}

TEST_F(ScenarioTest, BaseSituationFromTheCase)
{
    LoadScenarioCase(calc);
    LoadEightScenarios(data);
    data.Bezit[2][bezitrij::Totaal].Waarde = 999; // replaced by the group total
    calc.CalcScenarios();
    const TUitgangssituatie& b = data.Uitgangssituatie;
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
    EXPECT_EQ(h1(1).Bezitswaarden[1][5], row);
    EXPECT_EQ(h1(1).Bezitswaarden[4][10], 60000); // private groups do not grow by row

    // Without a partner only parent 1's groups count.
    data.Str40[str40::GebDatumOuder2] = "";
    calc.CalcScenarios();
    EXPECT_EQ(b.HuidigBezit, 150000 + 60000);
}

TEST_F(ScenarioTest, YearsComeFromTheCalculationDateAndAreClamped)
{
    LoadScenarioCase(calc);
    LoadEightScenarios(data);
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
        data.Str40[str40::Berekeningsdatum] = c.date;
        data.Getallen[getal::JarenTussenIngevoerd] = c.between;
        calc.CalcScenarios();
        EXPECT_EQ(data.Uitgangssituatie.JarenTotOvl1, c.y1);
        EXPECT_EQ(data.Uitgangssituatie.JarenTussenOvl, c.y2);
    }
}

TEST_F(ScenarioTest, IndexingUsesTheYearsOfThisEvaluation)
{
    LoadScenarioCase(calc);
    LoadEightScenarios(data);
    data.OprentingsPerc = 2.0L;
    data.Uitgangssituatie.JarenTotOvl1 = 0; // left by an earlier evaluation
    calc.CalcScenarios();
    const std::int32_t child = calc.Parameters().childExemption;
    EXPECT_EQ(data.GeindexeerdeBedragen[giKindOvl1], TruncAmount(Power(1.02L, 10) * child));
    EXPECT_EQ(data.GeindexeerdeBedragen[giKindOvl2], TruncAmount(Power(1.02L, 30) * child));
}

TEST_F(ScenarioTest, ZeroEstateLeavesEveryResultZero)
{
    LoadScenarioCase(calc);
    LoadEightScenarios(data);
    for (auto& group : data.Bezit)
        for (auto& r : group)
            r.Waarde = 0;
    calc.CalcScenarios();
    for (int s = 1; s <= kScenarios; ++s) {
        EXPECT_EQ(data.ScenarioResultaten[s].Ovl2.TotaalBeideOverlijdens, 0);
        EXPECT_EQ(static_cast<Ext>(data.ScenarioResultaten[s].Ovl2.PercentageHuidigBezit), 0.0L);
    }
}

// --- First death ---

TEST_F(ScenarioTest, FirstDeathTaxesAddUp)
{
    LoadScenarioCase(calc);
    LoadEightScenarios(data);
    calc.CalcScenarios();
    for (int s = 1; s <= kScenarios; ++s) {
        SCOPED_TRACE(s);
        const TScenarioHelft& h = h1(s);
        EXPECT_EQ(h.Erfbelasting, h.ErfbelastingLL + h.BelastingKinderen + h.BelastingKleinkinderen);
        EXPECT_EQ(h2(s).TotaalBeideOverlijdens,
                  h.Erfbelasting + h2(s).Erfbelasting + h.Schenkbelasting + h2(s).Schenkbelasting);
        EXPECT_TRUE(testsupport::isClose(h2(s).PercentageHuidigBezit, static_cast<Ext>(h2(s).TotaalBeideOverlijdens) /
                                                                          data.Uitgangssituatie.HuidigBezit * 100));
    }
    // Codes 1 and 2 make the survivor pay the children's tax, stored into the answer.
    EXPECT_EQ(data.Scenarios[1].LLBetaaltErfbelasting, "j");
    EXPECT_EQ(data.Scenarios[2].LLBetaaltErfbelasting, "j");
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
    LoadScenarioCase(calc);
    LoadEightScenarios(data);
    for (int i = 1; i <= 3; ++i)
        data.Kinderen[i].ErftVan = 2; // children of parent 2, who survives: N1 = 0, N2 = 3
    calc.CalcTestamentFormsStart();
    for (int s = 1; s <= kScenarios; ++s)
        data.Scenarios[s].RentePercVorderingKinderen = 8.0L;
    ASSERT_NO_THROW(calc.CalcScenarios());
    EXPECT_EQ(data.Uitgangssituatie.KinderenOvl1, 0);
    EXPECT_EQ(data.Uitgangssituatie.KinderenOvl2, 3);
    EXPECT_EQ(h2(6).RenteBovenmatigPerKind, 0);
    EXPECT_GT(h2(6).Erfbelasting, 0);
}

TEST_F(ScenarioTest, EnteredTopUpIsLimitedIntoTheInputOnlyByTheNormalRun)
{
    LoadScenarioCase(calc);
    LoadEightScenarios(data);
    data.Scenarios[3].AfvullegaatBedrag = 50000000;
    calc.CalcScenarios();
    const std::int32_t limited = data.Scenarios[3].AfvullegaatBedrag;
    // "Gelijke erfdelen" with the legacies borne by the children: each of the three children's quarter holds its
    // two legacies of 10.000 and its part of the top-up.
    EXPECT_EQ(limited, 3 * (TruncAmount(data.Scenarios[3].ErfenisOvl1 / 4.0L) - 2 * 10000));
    EXPECT_EQ(data.Scenarios[3].AfvulGebruikt, limited);

    data.Scenarios[3].AfvullegaatBedrag = 50000000;
    calc.SweepYearsBetweenDeaths();
    EXPECT_EQ(data.Scenarios[3].AfvullegaatBedrag, 50000000); // a sweep leaves the user's field alone
    EXPECT_EQ(data.Scenarios[3].AfvulGebruikt, limited);
}

// --- Searches ---

TEST_F(ScenarioTest, ClaimInterestSearchTriesExactlyOneThousandRatesAndKeepsTheLowerOnATie)
{
    LoadScenarioCase(calc);
    LoadEightScenarios(data);
    for (int s = 1; s <= kScenarios; ++s)
        data.Scenarios[s].TestamentLetter = "";
    // "Gelijke erfdelen" leaves no claim: every rate gives the same total, so the first (0.00) wins.
    data.Scenarios[1].TestamentLetter = "G";
    data.Scenarios[1].RenteOptimalisatie = "J";
    data.Scenarios[1].RentePercVorderingKinderen = 7.0L;
    calc.ResetScenarioCounters();
    calc.CalcScenarios(ScenarioPath::Literal);
    EXPECT_EQ(calc.ScenarioCountersNow().claimRatesTried, 1000);
    EXPECT_EQ(static_cast<Ext>(data.Scenarios[1].RentePercVorderingKinderen), 0.0L);

    // With a claim the search picks a rate and writes it into the scenario.
    data.Scenarios[1].TestamentLetter = "W";
    calc.ResetScenarioCounters();
    calc.CalcScenarios();
    EXPECT_EQ(calc.ScenarioCountersNow().claimRatesTried, 1000);
    const Ext best = data.Scenarios[1].RentePercVorderingKinderen;
    EXPECT_GE(best, 0.0L);
    EXPECT_LT(best, 10.0L);
}

TEST_F(ScenarioTest, TopUpSearchesEndAndAFixedAmountNeverSearches)
{
    LoadScenarioCase(calc);
    LoadEightScenarios(data);
    for (int s = 1; s <= kScenarios; ++s)
        data.Scenarios[s].AfvullegaatOptimalisatie = s % 2 ? "t" : "v";
    data.Scenarios[2].AfvullegaatOptimalisatie = "t"; // "Geen testament" with mode "t": no search at all
    calc.ResetScenarioCounters();
    ASSERT_NO_THROW(calc.CalcScenarios());
    EXPECT_EQ(data.Scenarios[2].AfvulGebruikt, 0);
    EXPECT_GT(calc.ScenarioCountersNow().topUpSteps, 0);

    for (int s = 1; s <= kScenarios; ++s)
        data.Scenarios[s].AfvullegaatBedrag = 1000;
    calc.ResetScenarioCounters();
    calc.CalcScenarios();
    EXPECT_EQ(calc.ScenarioCountersNow().topUpSteps, 0);
}

TEST_F(ScenarioTest, SearchLimitRaisesTheCalculationErrorAndKeepsTheRecords)
{
    LoadScenarioCase(calc);
    LoadEightScenarios(data);
    calc.CalcScenarios();
    data.Scenarios[1].AfvullegaatOptimalisatie = "t";
    const auto beforeInputs = std::make_unique<TMvarsData>(data);
    context.scenarioSearchLimit = 2;
    const std::string message = messageOf<CalcError>([this] { calc.CalcScenarios(); });
    EXPECT_EQ(message, "De berekening van het afvullegaat van scenario 1 komt niet binnen 2 stappen tot een uitkomst.");
    EXPECT_TRUE(SameScenarioRecords(data, *beforeInputs));
}

TEST_F(ScenarioTest, OverflowHalfwayPublishesNothing)
{
    LoadScenarioCase(calc);
    LoadEightScenarios(data);
    calc.CalcScenarios();
    data.Scenarios[6].JaarInkomstenVoorOvl1 = 2000000000; // scenarios 1..5 complete before scenario 6 overflows
    const auto beforeInputs = std::make_unique<TMvarsData>(data);
    EXPECT_THROW(calc.CalcScenarios(), IntOverflowError);
    EXPECT_TRUE(SameScenarioRecords(data, *beforeInputs));
}

// Found by the calculation's fuzz harness (its reproducer is in the corpus): an estate past what a whole euro amount
// holds fails the testament forms and the scenarios. A failed evaluation, on either path, leaves every byte of the
// record as it came in, the tax year it loaded included.
TEST_F(ScenarioTest, AFailedEvaluationLeavesEveryByteOfTheCase)
{
    const CaseFileRead read = ReadCaseFile(ZORPA_FUZZ_CORPUS_DIR "/calc/failed_scenarios_keep_the_year", true);
    data = *read.record;
    EXPECT_THROW(calc.RecalcCase(ClaimRates::Derive), IntOverflowError);
    for (const ScenarioPath path : {ScenarioPath::Fast, ScenarioPath::Literal}) {
        const auto before = std::make_unique<TMvarsData>(data);
        EXPECT_THROW(calc.CalcScenarios(path), IntOverflowError);
        EXPECT_TRUE(SameBytes("the case", data, *before));
    }
}

// --- Sweeps ---

TEST_F(ScenarioTest, SweepsFillTheirPointsAndAlwaysClearTheFlag)
{
    LoadScenarioCase(calc);
    LoadEightScenarios(data);
    data.Scenarios[8].TestamentLetter = ""; // no letter: still 40 points
    calc.CalcScenarios();
    calc.SweepYearsBetweenDeaths();
    EXPECT_EQ(context.sweepRunning, 0);
    for (int s = 1; s <= kScenarios; ++s)
        for (int j = 1; j <= kTimelinePoints; ++j)
            ASSERT_EQ(data.Tijdlijn[s][j].Gevuld, 1) << s << " " << j;
    EXPECT_EQ(data.Uitgangssituatie.JarenTussenOvl, 20); // restored

    std::int32_t horizon = -1;
    calc.SweepDeathSplit(horizon);
    EXPECT_EQ(horizon, 30); // max(life expectancy, 10 + 20)
    for (int j = 1; j <= kTimelinePoints; ++j)
        EXPECT_EQ(data.Tijdlijn[1][j].Gevuld, j <= 30 ? 1 : 0) << j;

    // Horizon 0: no life expectancy and no years fill no point.
    data.Str40[str40::Berekeningsdatum] = "01012022";
    data.Getallen[getal::JarenTussenIngevoerd] = 0;
    calc.CalcScenarios();
    data.JarenTotTweedeOverlijden = 0.0L;
    calc.SweepDeathSplit(horizon);
    EXPECT_EQ(horizon, 0);
    for (int s = 1; s <= kScenarios; ++s)
        for (int j = 1; j <= kTimelinePoints; ++j)
            ASSERT_EQ(data.Tijdlijn[s][j].Gevuld, 0);

    // An error inside a sweep leaves neither the flag set nor half a timeline (amounts that do not fit only mark
    // their points: TimelineTooLarge_test.cpp).
    data.Str40[str40::Berekeningsdatum] = "01072032";
    data.Getallen[getal::JarenTussenIngevoerd] = 20;
    data.Scenarios[1].AfvullegaatOptimalisatie = "t";
    calc.CalcScenarios();
    {
        const ScopedOverride<int> limit(context.scenarioSearchLimit, 2);
        EXPECT_THROW(calc.SweepYearsBetweenDeaths(), CalcError);
    }
    EXPECT_EQ(context.sweepRunning, 0);
    EXPECT_EQ(data.Tijdlijn[1][1].Gevuld, 0);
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

void LoadGenerated(CaseCalc& calc, const Generated& c)
{
    TMvarsData& data = calc.data;
    data = TMvarsData{};
    InitRecordDefaults(data);
    LoadScenarioCase(calc, c.grandchildren ? 2 : 0);
    for (int s = 1; s <= kScenarios; ++s) {
        SetScenario(data, s, c.letter.c_str());
        TScenarioRecord& S = data.Scenarios[s];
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
        data.Scenarios[4].RenteOptimalisatie = "j";
}

} // namespace

TEST_F(ScenarioTest, GeneratedCasesEndRepeatExactlyAndBothPathsAgree)
{
    for (const Generated& c : GeneratedCases()) {
        SCOPED_TRACE(Describe(c));
        LoadGenerated(calc, c);
        ASSERT_NO_THROW(calc.CalcScenarios());
        const Outcome once{data};
        calc.CalcScenarios();
        EXPECT_TRUE(SameScenarioRecords(data, *once.data));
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
        LoadGenerated(calc, c);
        const auto input = std::make_unique<TMvarsData>(data);
        calc.CalcScenarios(ScenarioPath::Literal);
        calc.SweepYearsBetweenDeaths(ScenarioPath::Literal);
        std::int32_t literalHorizon = 0;
        calc.SweepDeathSplit(literalHorizon, ScenarioPath::Literal);
        const Outcome literal{data};

        data = *input;
        calc.CalcScenarios(ScenarioPath::Fast);
        calc.SweepYearsBetweenDeaths(ScenarioPath::Fast);
        std::int32_t fastHorizon = 0;
        calc.SweepDeathSplit(fastHorizon, ScenarioPath::Fast);
        EXPECT_EQ(fastHorizon, literalHorizon);
        EXPECT_TRUE(SameScenarioRecords(data, *literal.data));
    }
}

// --- Between the deaths and the second death ---

TEST_F(ScenarioTest, SecondDeathWithoutChildrenGoesToOtherAcquirersOrIsLost)
{
    LoadScenarioCase(calc);
    LoadEightScenarios(data);
    calc.CalcScenarios();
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
    TScenarioRecord& S = data.Scenarios[3]; // "Gelijke erfdelen": no claim, no legacy
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.Uitgangssituatie.KinderenOvl2 = 0;
        data.Uitgangssituatie.AantalVerkrijgers = c.others;
        S.BezitLLLopend = c.estate;
        calc.ScenarioSecondDeath(3);
        EXPECT_EQ(h2(3).Erfbelasting, c.expected);
    }
}

TEST_F(ScenarioTest, ClaimInterestBetweenTheDeaths)
{
    LoadScenarioCase(calc);
    LoadEightScenarios(data);
    data.Getallen[getal::JarenTussenIngevoerd] = 10;
    data.Scenarios[1].RentePercVorderingKinderen = 8.0L; // "Wettelijke verdeling", compound
    data.OprentingVorderingenPerc = 0.0L; // statutory interest 2 %: code 2 pays none
    calc.CalcScenarios();

    const TScenarioRecord& W = data.Scenarios[1];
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
    EXPECT_EQ(h2(1).ErfbelastingPerKind, calc.ChildTax(2, h2(1).VerkrijgingPerKind + excessPerChild));

    const TScenarioRecord& Z = data.Scenarios[2];
    EXPECT_GT(Z.VorderingKinderen, 0);
    EXPECT_EQ(Z.RenteVordering, 0);

    // Zero years between the deaths: no growth, gifts or savings, no interest; the claim is still paid.
    data.Getallen[getal::JarenTussenIngevoerd] = 0;
    calc.CalcScenarios();
    for (int s = 1; s <= kScenarios; ++s) {
        SCOPED_TRACE(s);
        const TScenarioRecord& S = data.Scenarios[s];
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
    LoadScenarioCase(calc);
    LoadEightScenarios(data);
    data.Str40[str40::GebDatumOuder2] = "";
    calc.CalcTestamentFormsStart();
    calc.CalcScenarios();
    for (int s = 1; s <= kScenarios; ++s) {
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
    LoadScenarioCase(calc, 0);
    LoadEightScenarios(data);
    // Two children, survivor's share 3/2: the survivor takes the whole, the children's claims are 0.
    data.Kinderen[3] = TKindRecord{};
    calc.CalcTestamentFormsStart();
    data.Scenarios[1].ErfdeelLLTeller = 3;
    data.Scenarios[1].ErfdeelLLNoemer = 2;
    data.Scenarios[1].PercVolEigendomLL = 0.0L;
    data.Scenarios[1].SchenkingOpPapierBedrag = 0;
    calc.CalcScenarios();
    ASSERT_EQ(data.Uitgangssituatie.KinderenOvl1, 2);
    EXPECT_EQ(data.Scenarios[1].ErfdeelLL, data.Scenarios[1].ErfenisOvl1);
    EXPECT_EQ(h1(1).VorderingenKinderen, 0);
    EXPECT_EQ(data.Scenarios[1].VorderingKinderen, 0);

    // Three children with a share of 1/2 each: 1 - 3/2 is below 0, so the survivor's share is nothing.
    LoadScenarioCase(calc, 0);
    data.Scenarios[7].ErfdeelLLTeller = 0;
    data.Scenarios[7].ErfdeelLLNoemer = 0;
    data.Scenarios[7].ErfdeelKindTeller = 1;
    data.Scenarios[7].ErfdeelKindNoemer = 2;
    data.Scenarios[7].PercVolEigendomLL = 0.0L;
    calc.CalcScenarios();
    ASSERT_EQ(data.Uitgangssituatie.KinderenOvl1, 3);
    EXPECT_EQ(data.Scenarios[7].ErfdeelLL, 0);
    EXPECT_EQ(h1(7).VerkrijgingLL, 0);
    EXPECT_EQ(h1(7).AandeelPerKind, static_cast<std::int32_t>(data.Scenarios[7].ErfenisOvl1 / 3.0L + 1e-6L));
}

TEST_F(ScenarioTest, ExemptionSearchStopsAtOnceWhenTheEstateFillsTheExemption)
{
    LoadScenarioCase(calc, 0);
    LoadEightScenarios(data);
    data.Bezit[1][5].Waarde = 9000000;
    calc.CalcTestamentFormsStart();
    for (int s = 1; s <= kScenarios; ++s)
        data.Scenarios[s].TestamentLetter = "";
    data.Scenarios[3].TestamentLetter = "G";
    data.Scenarios[3].AfvullegaatOptimalisatie = "v";
    calc.ResetScenarioCounters();
    calc.CalcScenarios();
    ASSERT_GE(h1(3).VerkrijgingLL, data.GeindexeerdeBedragen[giPartnerOvl1]);
    EXPECT_EQ(data.Scenarios[3].AfvulGebruikt, 0);
    EXPECT_EQ(calc.ScenarioCountersNow().topUpSteps, 1);
}

TEST_F(ScenarioTest, RepresentedChildrenAndIkOpaGrandchildren)
{
    LoadScenarioCase(calc, 0);
    LoadEightScenarios(data);
    // Bert has died; his two children take his place. The tax of the other grandchildren's legacies stays beside
    // the branch's; Bert's children acquire their legacy and their part of his share as one acquisition.
    data.Kinderen[2].Naam = "Bert (+)";
    data.Kinderen[2].Kleinkinderen = 2;
    data.Scenarios[3].LegaatKleinkinderenOvl1 = 40000;
    data.Scenarios[3].LegaatTlvOvl1 = "n";
    calc.CalcScenarios();
    const TScenarioHelft& g = h1(3);
    const std::int32_t perGrandchild = static_cast<std::int32_t>(g.VerkrijgingPerKind / 2.0L + 1e-4L);
    const std::int32_t legatees = GrandchildCount(data, 0);
    EXPECT_EQ(g.BelastingKleinkind, calc.GrandchildTax(1, 40000));
    EXPECT_GT(g.BelastingKleinkind, 0);
    EXPECT_EQ(g.BelastingKleinkinderen,
              (legatees - 2) * calc.GrandchildTax(1, 40000) + 2 * calc.GrandchildTax(1, perGrandchild + 40000));
    EXPECT_EQ(g.BelastingKinderen, 2 * g.ErfbelastingPerKind);

    // Ik-opa: every child who inherits pays tax; one without grandchildren on its whole share.
    data.Kinderen[2].Naam = "Bert";
    data.Kinderen[1].Kleinkinderen = 3;
    data.Kinderen[2].Kleinkinderen = 0;
    data.Kinderen[3].Kleinkinderen = 0;
    data.Scenarios[5].TestamentLetter = "P";
    calc.CalcScenarios();
    const TScenarioHelft& p = h1(5);
    EXPECT_EQ(p.BelastingKinderen, p.IkOpaBelastingKind[1] + p.IkOpaBelastingKind[2] + p.IkOpaBelastingKind[3]);
    EXPECT_EQ(p.IkOpaBelastingKind[1], calc.ChildTax(1, p.IkOpaDeelKind[1]));
    EXPECT_EQ(p.IkOpaDeelKind[2], p.VerkrijgingPerKind);
    EXPECT_GT(p.IkOpaBelastingKind[2], 0);
    EXPECT_EQ(p.IkOpaBelastingKind[2], calc.ChildTax(1, p.VerkrijgingPerKind));
    EXPECT_EQ(p.BelastingKleinkinderen, data.IkOpaRegels[5][1][7]);
    EXPECT_EQ(data.IkOpaRegels[5][2][7], 0);
}

TEST_F(ScenarioTest, IkOpaGivesADeceasedChildNothingAndItsGrandchildrenItsShare)
{
    // Carla died before the testator; her three children take her place. With a partner and as a widower.
    for (const bool partner : {true, false}) {
        SCOPED_TRACE(partner);
        LoadScenarioCase(calc, 0);
        LoadEightScenarios(data);
        if (!partner) {
            data.Str40[str40::NaamOuder2] = "";
            data.Str40[str40::GebDatumOuder2] = "";
            data.Str40[str40::GeslachtOuder2] = "";
        }
        data.Kinderen[1].Kleinkinderen = 2;
        data.Kinderen[3].Naam = "Carla (+)";
        data.Kinderen[3].Kleinkinderen = 3;
        data.Scenarios[3].TestamentLetter = "P";
        data.Scenarios[3].LegaatKleinkinderenOvl1 = 0;
        calc.CalcScenarios();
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
        const auto& carla = data.IkOpaRegels[3][3];
        const std::int32_t each = static_cast<std::int32_t>(p.VerkrijgingPerKind / 3.0L + 1e-4L);
        EXPECT_EQ(carla[ikopa::Factor], 0);
        EXPECT_EQ(carla[ikopa::Verkrijging], each);
        EXPECT_EQ(carla[ikopa::Belasting], calc.GrandchildTax(1, each));
        EXPECT_EQ(carla[ikopa::Totaal], 3 * calc.GrandchildTax(1, each));
        EXPECT_EQ(p.BelastingKleinkinderen, data.IkOpaRegels[3][1][ikopa::Totaal] + carla[ikopa::Totaal]);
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
        EXPECT_EQ(calc.IkVaderSurvivorAmount(c.amount, 680645, c.factor), c.expected);
    }
}

TEST_F(ScenarioTest, GiftOnPaperClaimByMethod)
{
    data.Uitgangssituatie.JarenTotOvl1 = 10;
    data.ScenarioResultaten[1].Ovl1.SchenkbelastingPapier = 3000; // gift tax paid on one child's gift on paper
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
        data.Uitgangssituatie.KinderenOvl1 = c.children;
        data.Scenarios[1].SchenkingOpPapierBedrag = c.gift;
        data.Scenarios[1].SchenkingOpPapierMethode = c.method;
        calc.GiftOnPaper(1);
        EXPECT_EQ(h1(1).PapierVordering, c.expected);
    }
}

TEST_F(ScenarioTest, WithoutJointOrOwnAssetsTheFirstDyingBearsSavingsAndGifts)
{
    LoadScenarioCase(calc);
    LoadEightScenarios(data);
    for (auto& group : data.Bezit)
        for (auto& r : group)
            r = TBezitRegel{};
    data.Bezit[5][9].Waarde = 500000; // only the survivor's always-private assets
    calc.CalcTestamentFormsStart();
    data.GemWaardeOntwikkelingPerc = 0.0L;
    TScenarioRecord& S = data.Scenarios[5];
    S.JaarSchenkingVoorOvl1 = -100; // corrected to 0 in the input
    S.JaarInkomstenVoorOvl1 = 30000;
    S.JaarUitgavenVoorOvl1 = 40000;
    calc.CalcScenarios();
    EXPECT_EQ(S.JaarSchenkingVoorOvl1, 0);
    EXPECT_EQ(h1(5).Schenkingen, 0);
    EXPECT_EQ(h1(5).Intering, -100000);
    // Ten years of consumption fall on the first-dying's own part, which goes below 0. The yearly reduction
    // step truncates part + 0.005 toward zero, which lifts a negative part by 1 in each of years 2 to 10.
    EXPECT_EQ(S.ErfenisOvl1, -100000 + 9);
    EXPECT_EQ(S.BezitOvl1, 500000 - 100000 + 9);
}
