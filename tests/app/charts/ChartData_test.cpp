// What the charts draw, as functions of the case records: ranges, titles, tax word, points and bars.

#include "app/charts/ChartData.h"

#include "casecalc/CaseFields.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "programcase/ProgramCase.h"
#include "tests/casecalc/casefixture.h"

#include <string>

namespace {

class ChartDataTest : public CaseTest
{
protected:
    static void Use(int s, std::uint8_t code = stWettelijk) { Scenarios[s].TestamentCode = code; }
    static void Point(int s, int j, std::int32_t total, Ext percentage)
    {
        Tijdlijn[s][j].Gevuld = 1;
        Tijdlijn[s][j].Totaal = total;
        Tijdlijn[s][j].Percentage = percentage;
    }
    static void Groups(std::int32_t g1, std::int32_t g2, std::int32_t g3)
    {
        Uitgangssituatie.Bezit[1][bezitrij::Totaal].Waarde = g1;
        Uitgangssituatie.Bezit[2][bezitrij::Totaal].Waarde = g2;
        Uitgangssituatie.Bezit[3][bezitrij::Totaal].Waarde = g3;
    }
};

ScenarioFlags Flags(std::initializer_list<int> on)
{
    ScenarioFlags f{};
    for (int s : on)
        f[static_cast<std::size_t>(s)] = true;
    return f;
}

} // namespace

// --- Testament-forms chart ---

TEST_F(ChartDataTest, FormPointsCoverTenYearsEitherSideOfTheMiddleAndFormOneStandsRight)
{
    struct Case
    {
        std::int32_t middle;
        Ext first;
        Ext last;
    };
    for (const Case& c : {Case{11, 1, 21}, Case{25, 15, 35}}) {
        SCOPED_TRACE(c.middle);
        GrafiekMidden = c.middle;
        Grafiekdata[1][3][21].Percentage = 12.5L;
        const auto points = TestamentFormPoints(Mvars, 1, 3);
        ASSERT_EQ(points.size(), 21u);
        EXPECT_EQ(points.front().X, c.first);
        EXPECT_EQ(points.back().X, c.last);
        EXPECT_EQ(points.back().Y, 12.5L);
        const auto form1 = TestamentFormPoints(Mvars, 1, 1);
        EXPECT_EQ(form1.front().X, c.first + 0.01L);
        EXPECT_EQ(form1.back().X, c.last + 0.01L);
    }
}

TEST_F(ChartDataTest, FormAxisTopIsTheLargestPercentageRoundedHalfToEvenPlusTwo)
{
    struct Case
    {
        Ext largest;
        std::int64_t top;
    };
    for (const Case& c : {Case{37.5L, 40}, Case{38.5L, 40}, Case{0, 2}, Case{39.5L, 42}, Case{-5, 2}}) {
        SCOPED_TRACE(static_cast<double>(c.largest));
        Grafiekdata = {};
        Grafiekdata[0][7][21].Percentage = c.largest; // a form shown or not counts alike
        Grafiekdata[0][8][1].Percentage = 90; // forms beyond 7 do not count
        Grafiekdata[1][1][1].Percentage = 90; // nor does the other regime
        EXPECT_EQ(TestamentFormRange(Mvars, 0), (ChartRange{0, c.top}));
    }
}

TEST_F(ChartDataTest, FormTitleNamesTheRegimeAndTheFirstTwentyCharactersOfEachName)
{
    EXPECT_EQ(TestamentFormTitle(Mvars, 0), "Totaal te betalen recht: bij huwelijksvoorwaarden");
    EXPECT_EQ(TestamentFormTitle(Mvars, 1), "Totaal te betalen recht: bij gemeenschap van goederen");
    Str40[str40::NaamOuder1] = "Jan";
    Str40[str40::NaamOuder2] = "Marie-Louise van den Berg-Zonneveld"; // 35 characters
    EXPECT_EQ(TestamentFormTitle(Mvars, 0),
              "Totaal te betalen recht: bij huwelijksvoorwaarden: Jan/Marie-Louise van den");
    Str40[str40::NaamOuder1] = "";
    EXPECT_EQ(TestamentFormTitle(Mvars, 1),
              "Totaal te betalen recht: bij gemeenschap van goederen/Marie-Louise van den");
}

// --- Scenario bar charts ---

TEST_F(ChartDataTest, BarAxisTopIsTheLargestMainValueTimesOnePointOne)
{
    struct Case
    {
        std::int32_t largest;
        std::int64_t top;
    };
    for (const Case& c : {Case{100000, 110000}, Case{99999, 109998}, Case{0, 0}, Case{2147483647, 2362232011}}) {
        SCOPED_TRACE(c.largest);
        ScenarioResultaten = {};
        ScenarioResultaten[8].Ovl1.Erfbelasting = c.largest; // scenario 8 not in use counts too
        ScenarioResultaten[2].Ovl2.ErfbelastingInclSchenk = c.largest;
        ScenarioResultaten[5].Ovl2.TotaalBeideOverlijdens = c.largest;
        EXPECT_EQ(BarRange(Mvars, TBarChart::EersteOverlijden), (ChartRange{0, c.top}));
        EXPECT_EQ(BarRange(Mvars, TBarChart::TweedeOverlijden), (ChartRange{0, c.top}));
        EXPECT_EQ(BarRange(Mvars, TBarChart::Totaal), (ChartRange{0, c.top}));
    }
    EXPECT_EQ(DrawnRange({0, 0}), (ChartRange{0, 1}));
    EXPECT_EQ(DrawnRange({80000, 420000}), (ChartRange{80000, 420000}));
}

TEST_F(ChartDataTest, SurvivorBarsOnlyWhileScenarioFiveIsNotShown)
{
    for (int s = 1; s <= kScenarios; ++s) {
        ScenarioResultaten[s].Ovl1.Erfbelasting = 1000 * s;
        ScenarioResultaten[s].Ovl1.ErfbelastingLL = 100 * s;
    }
    // Scenario 5 ticked: no survivor's bars at all.
    auto bars = FirstDeathBars(Mvars, Flags({1, 2, 5, 6}));
    ASSERT_EQ(bars.size(), 4u);
    for (const BarPoint& b : bars)
        EXPECT_FALSE(b.Survivor);
    // Unticked (or not in use, which leaves its box unticked): beside each shown scenario 1..4.
    bars = FirstDeathBars(Mvars, Flags({1, 3, 6}));
    const std::vector<BarPoint> expected = {
        {1, 1, 1000, "Scenario 1", false}, {1, 1, 100, "Erfbel LL", true},    {3, 3, 3000, "Scenario 3", false},
        {3, 3, 300, "Erfbel LL", true},    {6, 6, 6000, "Scenario 6", false},
    };
    EXPECT_EQ(bars, expected);
    EXPECT_TRUE(FirstDeathBars(Mvars, ScenarioFlags{}).empty());
    bars = SecondDeathBars(Mvars, Flags({2, 7}));
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[1].Label, "Scenario 7");
}

TEST_F(ChartDataTest, DeathTitlesNameTheYearAndTheParentWhoDies)
{
    Str40[str40::NaamOuder1] = "Jan";
    Str40[str40::Berekeningsdatum] = "01012023";
    EXPECT_EQ(FirstDeathTitle(Mvars), "Totaal te betalen belasting bij eerste overlijden in 2023, van Jan");
    Str40[str40::Berekeningsdatum] = "";
    EXPECT_EQ(FirstDeathTitle(Mvars), "Totaal te betalen belasting bij eerste overlijden in , van Jan");
    Str40[str40::Berekeningsdatum] = "15062022";
    EXPECT_EQ(FirstDeathTitle(Mvars), "Totaal te betalen belasting bij eerste overlijden, van Jan");
    EXPECT_EQ(SecondDeathTitle(Mvars), "Te betalen belasting bij tweede overlijden, van Ouder 2");

    Str40[str40::NaamOuder1] = "";
    Str40[str40::NaamOuder2] = "Marie";
    Uitgangssituatie.EersteStervende = 1; // parent 2 dies first
    EXPECT_EQ(SecondDeathTitle(Mvars), "Te betalen belasting bij tweede overlijden, van Ouder 1");
    EXPECT_EQ(FirstDeathTitle(Mvars), "Totaal te betalen belasting bij eerste overlijden, van Marie");
}

TEST_F(ChartDataTest, CombinedBarsListTheScenariosInUseWithoutGaps)
{
    for (int s : {1, 3, 6})
        Use(s);
    for (int s = 1; s <= kScenarios; ++s) {
        ScenarioResultaten[s].Ovl1.ErfbelastingInclSchenk = 10 * s;
        ScenarioResultaten[s].Ovl2.ErfbelastingInclSchenk = 20 * s;
        ScenarioResultaten[s].Ovl2.TotaalBeideOverlijdens = 30 * s;
    }
    ScenarioFlags flags = ScenariosInUse(Mvars);
    flags[2] = true; // a flag without a scenario in use shows nothing
    const auto bars = CombinedBars(Mvars, flags);
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_EQ(bars[0].Label, "Scenario 1");
    EXPECT_EQ(bars[1].Label, "Scenario 3");
    EXPECT_EQ(bars[2].Label, "Scenario 6");
    EXPECT_EQ(bars[1].Ovl1, 30);
    EXPECT_EQ(bars[1].Ovl2, 60);
    EXPECT_EQ(bars[1].Beide, 90);
}

// --- Timeline chart ---

TEST_F(ChartDataTest, TimelineCountIsTheHighestFilledPointOfAnyScenario)
{
    EXPECT_EQ(TimelineCount(Mvars), 1);
    for (int s = 1; s <= kScenarios; ++s)
        for (int j = 1; j <= 25; ++j)
            Point(s, j, 1000 * j, j);
    EXPECT_EQ(TimelineCount(Mvars), 25);
    const auto points = TimelinePoints(Mvars, 4, true);
    ASSERT_EQ(points.size(), 25u);
    EXPECT_EQ(points.front().X, 1);
    EXPECT_EQ(points.back().X, 25);
    EXPECT_EQ(points.back().Y, 25000);

    // Scenario 1 with 40 points, scenario 2 with 12: both lines get 40, scenario 2's later points as they hold.
    Tijdlijn = {};
    Use(1);
    Use(2);
    for (int j = 1; j <= kTimelinePoints; ++j)
        Point(1, j, 1, 1);
    for (int j = 1; j <= 12; ++j)
        Point(2, j, 2, 2);
    Tijdlijn[2][30].Totaal = 77; // not filled, drawn all the same
    EXPECT_EQ(TimelinePoints(Mvars, 2, true).size(), 40u);
    EXPECT_EQ(TimelinePoints(Mvars, 2, true)[29].Y, 77);
    // A scenario not in use still counts.
    Tijdlijn = {};
    Point(8, 33, 0, 0);
    EXPECT_EQ(TimelineCount(Mvars), 33);
}

TEST_F(ChartDataTest, TimelineRangeFromTheFilledPointsOfScenariosInUse)
{
    struct Case
    {
        const char* name;
        bool amounts;
        std::int32_t low;
        std::int32_t high;
        Ext lowPerc;
        Ext highPerc;
        std::int32_t groups;
        ChartRange expected;
    };
    const Case cases[] = {
        {"percentages", false, 0, 0, 12.3L, 45.6L, 0, {11, 46}},
        {"euros, groups above the values", true, 150000, 400000, 0, 0, 1000000, {130000, 420000}},
        {"euros, groups below the values", true, 150000, 400000, 0, 0, 100000, {80000, 420000}},
        {"percentage bottom not below 0", false, 0, 0, 0.4L, 5, 0, {0, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tijdlijn = {};
        Use(3);
        Groups(c.groups, 0, 0);
        Point(3, 1, c.low, c.lowPerc);
        Point(3, 2, c.high, c.highPerc);
        Point(4, 3, 5, 0.1L); // scenario 4 not in use does not count
        Tijdlijn[3][4].Totaal = 9999999; // nor does a point not filled
        EXPECT_EQ(TimelineRange(Mvars, c.amounts), c.expected);
    }
    // Nothing filled: 0..1 in percentages, 0..0 in euros (drawn 0..1).
    Tijdlijn = {};
    Groups(600000, 300000, 100000);
    EXPECT_EQ(TimelineRange(Mvars, false), (ChartRange{0, 1}));
    EXPECT_EQ(TimelineRange(Mvars, true), (ChartRange{0, 0}));
}

TEST_F(ChartDataTest, TaxWordTurnsToGiftTaxWithAYearlyGiftOfAScenarioInUse)
{
    Use(2);
    Str40[str40::NaamOuder1] = "Jan";
    Str40[str40::NaamOuder2] = "Marie";
    Scenarios[5].JaarSchenkingVoorOvl1 = 5000; // scenario 5 not in use
    EXPECT_EQ(TaxWord(Mvars), "erfbelasting");
    EXPECT_EQ(TimelineTitle(Mvars), "Totaal te betalen erfbelasting: Jan / Marie");
    EXPECT_EQ(TimelineLeftTitle(Mvars, true), "Erfbelasting (in euro's)");
    Scenarios[2].JaarSchenkingVoorOvl2 = 1;
    EXPECT_EQ(TaxWord(Mvars), "erf-/schenkbelasting");
    EXPECT_EQ(TimelineTitle(Mvars), "Totaal te betalen erf-/schenkbelasting: Jan / Marie");
    EXPECT_EQ(TimelineLeftTitle(Mvars, true), "Erf-/schenkbelasting (in euro's)");
    EXPECT_EQ(TimelineLeftTitle(Mvars, false), "% van vermogen");
}

TEST_F(ChartDataTest, DeathSplitTitleNamesTheYearOfTheSecondDeathWithAPartner)
{
    EXPECT_EQ(DeathSplitAxisTitle(30, true),
              "Aantal jaar na 2022 van eerste overlijden (bij tweede overlijden in 2052)");
    EXPECT_EQ(DeathSplitAxisTitle(30, false), "Aantal jaar na 2022 van eerste overlijden");
    GrafiekTitel = std::string(120, 'x');
    EXPECT_EQ(GrafiekTitel.length(), 94);
}
