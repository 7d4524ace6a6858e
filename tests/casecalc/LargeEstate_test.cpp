// Large estates: the figures at the years between the deaths stand whenever they fit; a chart point whose growth
// passes the amount limit is marked instead of blocking the case.

#include "base/errors.h"
#include "casecalc/CalcContext.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/VormVelden.h"
#include "programcase/ProgramCase.h"
#include "tests/casecalc/casefixture.h"
#include "tests/tools/SampleCase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

namespace {

class LargeEstate : public CalcTest
{
protected:
    // A couple born 1950/1952, two joint children, 18 years between the deaths, a joint home of `home`
    // growing `growth` % a year.
    void couple(std::int32_t home, Ext growth) { LoadLargeEstateCouple(data, home, growth); }
};

int markedPoints(const TMvarsData& data, int r, int f)
{
    int marked = 0;
    for (int k = 1; k <= kChartPoints; ++k)
        marked += ChartPointTooLarge(data.Grafiekdata[r][f][k]) ? 1 : 0;
    return marked;
}

// Form 1 keeps 90 183 883 after the first death; at 10 % it stays within 2^30 - 1 for 25 years, not for 26.
// The chart runs over N - 10 .. N + 10 years.
TEST_F(LargeEstate, FiguresAtNStandAndChartPointsPastTheLimitAreMarked)
{
    struct Case
    {
        std::int32_t n;
        int markedForm1; // forms 1, 3 and 4 cross the limit together
        int markedForm5; // 50 000 000 crosses it after 33 years
    };
    for (const Case c : {Case{15, 0, 0}, Case{16, 1, 0}, Case{18, 3, 0}, Case{25, 10, 3}}) {
        SCOPED_TRACE(c.n);
        couple(100000000, 10.0L);
        data.Getallen[getal::JarenTussenIngevoerd] = c.n;
        calc.RecalcCase();
        ASSERT_EQ(data.Getallen[getal::JarenTussen], c.n);
        for (int r = 0; r < kRegimes; ++r) {
            const TVormResultaat& v = data.VormResultaten[r][1];
            EXPECT_EQ(v[vvBezitNaBelasting], 90183883);
            EXPECT_EQ(v[vvBezitNaGroei], GrowAmount(90183883, c.n, 10.0L));
            EXPECT_EQ(markedPoints(data, r, 1), c.markedForm1);
            EXPECT_EQ(markedPoints(data, r, 3), c.markedForm1);
            EXPECT_EQ(markedPoints(data, r, 4), c.markedForm1);
            EXPECT_EQ(markedPoints(data, r, 5), c.markedForm5);
            // The marked points are the last ones; the others hold the figures of their years.
            for (int k = 1; k <= 21 - c.markedForm1; ++k)
                EXPECT_FALSE(ChartPointTooLarge(data.Grafiekdata[r][1][k]));
            // The point at N is the figure the page shows.
            const int atN = c.n - data.GrafiekMidden + 11;
            EXPECT_EQ(data.Grafiekdata[r][1][atN].Totaal, v[vvTotaalMetOprenting]);
            EXPECT_EQ(data.Grafiekdata[r][5][atN].Totaal, data.VormResultaten[r][5][vvTotaalMetOprenting]);
        }
    }
}

TEST_F(LargeEstate, AFigureThePagesShowThatOverflowsIsStillRefused)
{
    couple(100000000, 10.0L);
    calc.RecalcCase();
    const std::int32_t before = data.VormResultaten[0][1][vvBezitNaGroei];
    data.Getallen[getal::JarenTussenIngevoerd] = 26;
    EXPECT_THROW(calc.RecalcCase(), IntOverflowError);
    EXPECT_EQ(data.VormResultaten[0][1][vvBezitNaGroei], before);
}

TEST_F(LargeEstate, AdvisersCasesCalculateWithTheirScenarios)
{
    for (const auto& [home, growth] : {std::pair{100000000, 10.0L}, std::pair{400000000, 5.0L}}) {
        SCOPED_TRACE(home);
        couple(home, growth);
        calc.RecalcCase();
        calc.CalcScenarios();
        EXPECT_EQ(data.Getallen[getal::JarenTussen], 18);
        EXPECT_GT(markedPoints(data, 0, 1), 0);
        EXPECT_GT(data.VormResultaten[0][1][vvBelastingTotaal], 0);
    }
}

} // namespace

// The chart points left for later: a recalculation with ChartPoints::WhenAsked computes the figures the pages show
// and the point at N; EnsureChartPoints then works out the others, and the record is byte for byte the one a
// recalculation with all the points leaves, marks of points past the limit included. Before it, only the chart data
// differ.
TEST_F(LargeEstate, ChartPointsLeftForLaterComeOutAsAllAtOnce)
{
    struct Case
    {
        const char* name;
        std::int32_t n; // years between the deaths entered
        bool large; // the large-estate couple, else the realistic case
        bool partner = true;
    };
    const Case kCases[] = {
        {"large estate, N 15", 15, true},
        {"large estate, N 18, points marked", 18, true},
        {"large estate, N 25", 25, true},
        {"realistic, N 20", 20, false},
        {"realistic, N 5 (chart from 1)", 5, false},
        {"realistic, N 0 (no point at N)", 0, false},
        {"realistic, N 40", 40, false},
        {"realistic without a partner", 20, false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        data = TMvarsData{};
        if (c.large)
            couple(100000000, 10.0L);
        else
            LoadRealisticCase(data, "t");
        if (!c.partner) {
            data.Str40[str40::NaamOuder2] = "";
            data.Str40[str40::GebDatumOuder2] = "";
        }
        data.Getallen[getal::JarenTussenIngevoerd] = c.n;
        const auto input = std::make_unique<TMvarsData>(data);
        calc.RecalcCase(ClaimRates::Derive);
        EXPECT_FALSE(ChartPointsPending(data));
        const auto all = std::make_unique<TMvarsData>(data);

        data = *input;
        calc.RecalcCase(ClaimRates::Derive, TopUpSearchPath::Fast, ChartPoints::WhenAsked);
        ASSERT_TRUE(ChartPointsPending(data));
        // Outside the chart data the record is the one the pages show.
        auto withAllPoints = std::make_unique<TMvarsData>(data);
        withAllPoints->Grafiekdata = all->Grafiekdata;
        EXPECT_EQ(std::memcmp(withAllPoints.get(), all.get(), sizeof data), 0);
        const std::int32_t n = data.Getallen[getal::JarenTussen];
        const int atN = n - data.GrafiekMidden + 11;
        for (int r = 0; r <= 1 && atN >= 1 && atN <= 21; ++r)
            for (int f = 1; f <= 7; ++f) {
                EXPECT_EQ(data.Grafiekdata[r][f][atN].Totaal, all->Grafiekdata[r][f][atN].Totaal);
            }

        // A copy carries what it lacks, and gets it as the record does.
        auto copy = std::make_unique<TMvarsData>(data);
        const auto other = std::make_unique<CalcContext>();
        EnsureChartPoints(*copy, *other);
        EnsureChartPoints(data, context);
        EXPECT_FALSE(ChartPointsPending(data));
        EXPECT_EQ(std::memcmp(&data, all.get(), sizeof data), 0);
        EXPECT_EQ(std::memcmp(copy.get(), all.get(), sizeof data), 0);
        // Once complete, nothing more happens.
        EnsureChartPoints(data, context);
        EXPECT_EQ(std::memcmp(&data, all.get(), sizeof data), 0);
    }
}
