// The timeline sweeps of a large estate: a point whose amounts pass the limit is marked instead of stopping the
// sweep, and every other point, and the figures at the case's own years, are exactly those of a run without it.

#include "base/ScopedOverride.h"
#include "base/errors.h"
#include "casecalc/CalcContext.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/TmCalcScenarioInternal.h"
#include "programcase/ProgramCase.h"
#include "tests/casecalc/casefixture.h"
#include "tests/tools/SampleCase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

struct Row
{
    const char* name;
    std::int32_t home; // the joint home
    Ext growth; // its growth in % a year
    const char* born1;
    const char* born2;
    std::int32_t incomeBetween; // of scenario 1, a year between the deaths
    std::int32_t oneTimeGift; // of scenario 1, to each child before the first death
    // What should come of it: whether the case's own figures fit, and the marked points of scenario 1 in the
    // sweep over the years between the deaths and of scenario 3 in the sweep over the split.
    bool ownFits;
    int markedBetween1;
    int markedSplit3;
};

// A couple, calculation date 01-01-2022 (no years before the first death), 18 years between the deaths, two
// joint children, a joint home and some savings, and four scenarios; scenario 1's extra amounts come after the
// case's own evaluation `own`.
void LoadCase(CaseCalc& calc, const Row& row, std::unique_ptr<TMvarsData>& own)
{
    TMvarsData& data = calc.data;
    LoadLargeEstateCouple(data, row.home, row.growth, row.born1, row.born2);
    data.Bezit[bgGezamenlijk][1].Waarde = 250000;
    calc.RecalcCase();
    const char* letters[] = {"W", "Z", "V", "T"};
    for (int s = 1; s <= 4; ++s) {
        TScenarioRecord& S = data.Scenarios[s];
        S = TScenarioRecord{};
        S.TestamentLetter = letters[s - 1];
        S.RentePercVorderingKinderen = 4.0L;
        S.RenteSoort = "s";
        S.JaarInkomstenVoorOvl2 = 20000;
        S.JaarUitgavenVoorOvl2 = 30000;
    }
    data.Scenarios[2].JaarSchenkingVoorOvl2 = 4000;
    calc.CalcScenarios();
    own = std::make_unique<TMvarsData>(data);
    if (row.incomeBetween != 0)
        data.Scenarios[1].JaarInkomstenVoorOvl2 = row.incomeBetween;
    data.Scenarios[1].EenmaligeSchenking = row.oneTimeGift;
}

// Point j of scenario s evaluated on its own from the sweep's input `input`; nothing when its amounts do not fit.
std::optional<TTijdlijnPunt> PointAlone(CaseCalc& calc, const TMvarsData& input, int s,
                                        const std::function<void()>& years)
{
    TMvarsData& data = calc.data;
    CalcContext& context = calc.context;
    data = input;
    const ScopedOverride<std::uint8_t> sweep(context.sweepRunning, 1);
    const ScopedOverride<bool> keep(context.keepInputs, true);
    years();
    try {
        calc.CalcScenario(s);
    } catch (const IntOverflowError&) {
        return std::nullopt;
    } catch (const RangeError&) {
        return std::nullopt;
    }
    TTijdlijnPunt p{};
    p.Gevuld = 1;
    p.Totaal = data.ScenarioResultaten[s].Ovl2.TotaalBeideOverlijdens;
    p.Percentage = data.ScenarioResultaten[s].Ovl2.PercentageHuidigBezit;
    return p;
}

template <typename T>
bool SameBytes(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameScenarioRecords(const TMvarsData& a, const TMvarsData& b)
{
    return SameBytes(a.Scenarios, b.Scenarios) && SameBytes(a.ScenarioResultaten, b.ScenarioResultaten) &&
           SameBytes(a.IkOpaRegels, b.IkOpaRegels) && SameBytes(a.Uitgangssituatie, b.Uitgangssituatie);
}

int MarkedPoints(const TMvarsData& data, int s)
{
    int marked = 0;
    for (int j = 1; j <= kTimelinePoints; ++j)
        marked += TimelinePointTooLarge(data.Tijdlijn[s][j]) ? 1 : 0;
    return marked;
}

// The results of scenario s (its record also holds working fields a point without years between the deaths
// leaves as the point before wrote them).
bool SameResults(const TMvarsData& a, const TMvarsData& b, int s)
{
    return SameBytes(a.ScenarioResultaten[s], b.ScenarioResultaten[s]) && SameBytes(a.IkOpaRegels[s], b.IkOpaRegels[s]);
}

// Every point of the sweep against the same point on its own: a point that fits alone carries exactly its
// figures, one that does not is marked; points past the horizon stay empty. A point that did not fit leaves
// nothing behind: the sweep ends with the results of the last point that fitted.
void ExpectPointsAsAlone(CaseCalc& calc, const TMvarsData& input, std::int32_t horizon,
                         const std::function<void(int j)>& yearsOfPoint)
{
    TMvarsData& data = calc.data;
    const auto swept = std::make_unique<TMvarsData>(data);
    for (int s = 1; s <= kScenarios; ++s) {
        std::unique_ptr<TMvarsData> lastFitting;
        for (int j = 1; j <= kTimelinePoints; ++j) {
            SCOPED_TRACE(testing::Message() << "scenario " << s << " point " << j);
            const TTijdlijnPunt& p = swept->Tijdlijn[s][j];
            if (j > horizon) {
                EXPECT_EQ(p.Gevuld, 0);
                continue;
            }
            const std::optional<TTijdlijnPunt> alone = PointAlone(calc, input, s, [&] { yearsOfPoint(j); });
            ASSERT_EQ(p.Gevuld, 1);
            if (alone) {
                EXPECT_FALSE(TimelinePointTooLarge(p));
                EXPECT_EQ(p.Totaal, alone->Totaal);
                EXPECT_EQ(static_cast<Ext>(p.Percentage), static_cast<Ext>(alone->Percentage));
                lastFitting = std::make_unique<TMvarsData>(data);
            } else {
                EXPECT_TRUE(TimelinePointTooLarge(p));
                EXPECT_EQ(p.Totaal, kTimelinePointTooLarge);
                EXPECT_EQ(static_cast<Ext>(p.Percentage), 0.0L);
            }
        }
        if (lastFitting) {
            EXPECT_TRUE(SameResults(*swept, *lastFitting, s)) << "scenario " << s;
        }
    }
    data = *swept;
}

class TimelineTooLarge : public CalcTest
{};

// Around the limit: form 1 of the testament page keeps 90 183 883 of a 100 000 000 home growing 10 %, which fits
// over the case's 18 years; the scenarios pass 2^31 after 34 years. The younger couple's survivor has a life
// expectancy of 36 years, which sets the horizon of the split.
const Row kRows[] = {
    {"gewone zaak", 500000, 2.0L, "01011950", "01011952", 0, 0, true, 0, 0},
    {"groot vermogen", 100000000, 10.0L, "01011950", "01011952", 0, 0, true, 7, 0},
    {"groot vermogen, jong", 100000000, 10.0L, "01011970", "01011972", 0, 0, true, 7, 4},
    {"inkomen past een jaar", 500000, 2.0L, "01011950", "01011952", 2000000000, 0, false, 39, 0},
    {"schenking past nooit", 500000, 2.0L, "01011950", "01011952", 0, 1500000000, false, 40, 0},
};

TEST_F(TimelineTooLarge, PointsThatDoNotFitAreMarkedAndTheOthersKeepTheirFigures)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        data = TMvarsData{};
        InitRecordDefaults(data);
        std::unique_ptr<TMvarsData> own;
        LoadCase(calc, row, own);
        const auto input = std::make_unique<TMvarsData>(data);
        const std::int32_t n = input->Uitgangssituatie.JarenTussenOvl;
        ASSERT_EQ(n, 18);
        ASSERT_EQ(input->Uitgangssituatie.JarenTotOvl1, 0);

        ASSERT_NO_THROW(calc.SweepYearsBetweenDeaths());
        EXPECT_EQ(context.sweepRunning, 0);
        EXPECT_EQ(MarkedPoints(data, 1), row.markedBetween1);
        if (row.ownFits)
            // The point at the case's own years is the figure the page shows.
            for (int s = 1; s <= kScenarios; ++s) {
                EXPECT_EQ(data.Tijdlijn[s][n].Totaal, own->ScenarioResultaten[s].Ovl2.TotaalBeideOverlijdens) << s;
                EXPECT_FALSE(TimelinePointTooLarge(data.Tijdlijn[s][n])) << s;
            }
        ExpectPointsAsAlone(calc, *input, 40, [this](int j) { data.Uitgangssituatie.JarenTussenOvl = j; });
        const auto betweenFast = std::make_unique<TMvarsData>(data);

        std::int32_t horizon = 0;
        data = *input;
        ASSERT_NO_THROW(calc.SweepDeathSplit(horizon));
        EXPECT_EQ(MarkedPoints(data, 3), row.markedSplit3);
        ExpectPointsAsAlone(calc, *input, horizon, [this, horizon](int j) {
            data.Uitgangssituatie.JarenTotOvl1 = j;
            data.Uitgangssituatie.JarenTussenOvl = horizon - j;
        });
        EXPECT_EQ(data.Uitgangssituatie.JarenTotOvl1, 0);
        EXPECT_EQ(data.Uitgangssituatie.JarenTussenOvl, n);
        const auto splitFast = std::make_unique<TMvarsData>(data);

        // The literal evaluation leaves the same records byte for byte.
        data = *input;
        calc.SweepYearsBetweenDeaths(ScenarioPath::Literal);
        EXPECT_TRUE(SameBytes(data, *betweenFast));
        data = *input;
        std::int32_t literalHorizon = 0;
        calc.SweepDeathSplit(literalHorizon, ScenarioPath::Literal);
        EXPECT_EQ(literalHorizon, horizon);
        EXPECT_TRUE(SameBytes(data, *splitFast));

        // Afterwards the case's own evaluation is what it was; one that does not fit is still refused and
        // changes nothing.
        const auto before = std::make_unique<TMvarsData>(data);
        if (row.ownFits) {
            calc.CalcScenarios();
            EXPECT_TRUE(SameScenarioRecords(data, *own));
        } else {
            EXPECT_THROW(calc.CalcScenarios(), IntOverflowError);
            EXPECT_TRUE(SameBytes(data, *before));
        }
    }
}

} // namespace
