// Two cases computed at the same time on two threads, each with a record and a context of its own, get the figures
// each gets alone: the calculation keeps nothing outside them. ./test runs this under ThreadSanitizer as well.
#include "casecalc/CalcContext.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "tests/casecalc/TwoCases.h"

#include <exception>
#include <memory>
#include <thread>

namespace {

// The forms, the scenarios and a timeline sweep of one case, as the pages compute them.
void ComputeCase(TMvarsData& data, CalcContext& context)
{
    RecalcCase(data, context, ClaimRates::Derive);
    CalcScenarios(data, context);
    CaseCalc{data, context}.SweepYearsBetweenDeaths();
}

struct Computed
{
    std::unique_ptr<TMvarsData> data;
    std::unique_ptr<CalcContext> context = std::make_unique<CalcContext>();
    std::exception_ptr error;
};

Computed Start(const TMvarsData& input)
{
    Computed c;
    c.data = std::make_unique<TMvarsData>(input);
    return c;
}

class CalcThreadsTest : public TwoCasesTest
{};

} // namespace

TEST_F(CalcThreadsTest, TwoCasesComputedAtTheSameTimeEqualEachAlone)
{
    Computed firstAlone = Start(*m_first);
    ComputeCase(*firstAlone.data, *firstAlone.context);
    Computed secondAlone = Start(*m_second);
    ComputeCase(*secondAlone.data, *secondAlone.context);
    const auto program = std::make_unique<TMvarsData>(Mvars);

    Computed first = Start(*m_first);
    Computed second = Start(*m_second);
    const auto run = [](Computed& c) {
        try {
            ComputeCase(*c.data, *c.context);
        } catch (...) {
            c.error = std::current_exception();
        }
    };
    std::thread one(run, std::ref(first));
    std::thread two(run, std::ref(second));
    one.join();
    two.join();

    ASSERT_FALSE(first.error);
    ASSERT_FALSE(second.error);
    EXPECT_TRUE(SameBytes(*first.data, *firstAlone.data));
    EXPECT_TRUE(SameBytes(*second.data, *secondAlone.data));
    EXPECT_FALSE(SameBytes(*first.data, *second.data)) << "two different cases";
    EXPECT_EQ(first.context->counters.claimRatesTried, firstAlone.context->counters.claimRatesTried);
    EXPECT_GT(first.context->counters.claimRatesTried, 0);
    EXPECT_EQ(second.context->counters.firstDeaths, secondAlone.context->counters.firstDeaths);
    EXPECT_TRUE(SameBytes(Mvars, *program)) << "the program's case is left alone";
}
