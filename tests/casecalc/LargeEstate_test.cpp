// Large estates: the figures at the years between the deaths stand whenever they fit; a chart point whose growth
// passes the amount limit is marked instead of blocking the case.

#include "base/errors.h"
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
