// The calculation on a record and a context of its own: two cases computed in turn each get the figures they get
// alone, and neither the program's case nor the program's context changes.
#include "base/errors.h"
#include "casecalc/CalcContext.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "tests/casecalc/TwoCases.h"

#include <exception>
#include <memory>

namespace {

bool SameCounters(const ScenarioCounters& a, const ScenarioCounters& b)
{
    return a.claimRatesTried == b.claimRatesTried && a.firstDeaths == b.firstDeaths && a.topUpSteps == b.topUpSteps;
}

class CalcContextTest : public TwoCasesTest
{};

} // namespace

TEST_F(CalcContextTest, TwoRecordsComputedInTurnEqualEachAlone)
{
    // The program's context holds another tax year and a capitalisation of the tool; neither may reach the records.
    SetFiscalYear(2015);
    KapWaarden().KapFactor = 99;
    const auto program = std::make_unique<TMvarsData>(Mvars);

    const auto firstAlone = std::make_unique<TMvarsData>(*m_first);
    CalcContext firstAloneContext;
    RecalcCase(*firstAlone, firstAloneContext, ClaimRates::Derive);
    CalcScenarios(*firstAlone, firstAloneContext);
    const auto secondAlone = std::make_unique<TMvarsData>(*m_second);
    CalcContext secondAloneContext;
    RecalcCase(*secondAlone, secondAloneContext, ClaimRates::Derive);
    CalcScenarios(*secondAlone, secondAloneContext);

    const auto first = std::make_unique<TMvarsData>(*m_first);
    const auto second = std::make_unique<TMvarsData>(*m_second);
    CalcContext firstContext;
    CalcContext secondContext;
    RecalcCase(*first, firstContext, ClaimRates::Derive);
    RecalcCase(*second, secondContext, ClaimRates::Derive);
    CalcScenarios(*first, firstContext);
    CalcScenarios(*second, secondContext);

    EXPECT_TRUE(SameBytes(*first, *firstAlone));
    EXPECT_TRUE(SameBytes(*second, *secondAlone));
    EXPECT_FALSE(SameBytes(*first, *second)) << "two different cases";
    EXPECT_TRUE(SameCounters(firstContext.counters, firstAloneContext.counters));
    EXPECT_TRUE(SameCounters(secondContext.counters, secondAloneContext.counters));
    EXPECT_GT(firstContext.counters.claimRatesTried, 0);
    EXPECT_EQ(secondContext.counters.claimRatesTried, 0);

    EXPECT_TRUE(SameBytes(Mvars, *program)) << "the program's case is left alone";
    EXPECT_EQ(CurrentFiscalYear(), 2015);
    EXPECT_EQ(KapWaarden().KapFactor, 99);
    EXPECT_EQ(&CurrentCalc(), &ProgramCalcContext());

    // The program's own case and context give the same records.
    SetFiscalYear(2022);
    Mvars = *m_first;
    ProgramCase().RecalcCase(ClaimRates::Derive);
    ProgramCase().CalcScenarios();
    EXPECT_TRUE(SameBytes(Mvars, *first));
}

// A calculation that fails leaves the record and the program's context as they were, and the next one on the same
// context runs normally.
TEST_F(CalcContextTest, AFailedCalculationLeavesTheRecordAndTheContext)
{
    CalcContext context;
    auto record = std::make_unique<TMvarsData>(*m_first);
    RecalcCase(*record, context, ClaimRates::Derive);
    const auto computed = std::make_unique<TMvarsData>(*record);
    for (int s = 1; s <= 8; ++s)
        record->Scenarios[s].JaarInkomstenVoorOvl2 = 2000000000; // a yearly income the scenarios' totals cannot hold
    const auto failing = std::make_unique<TMvarsData>(*record);
    EXPECT_THROW(CalcScenarios(*record, context), IntOverflowError);
    EXPECT_TRUE(SameBytes(*record, *failing));
    EXPECT_FALSE(context.taxYearLoaded);
    EXPECT_EQ(&CurrentCalc(), &ProgramCalcContext());
    *record = *computed;
    EXPECT_NO_THROW(CalcScenarios(*record, context));
    EXPECT_FALSE(SameBytes(*record, *computed)) << "the scenarios are computed";
}

// An evaluation that failed is not run again on the same record and context: the same failure comes at once, the
// counters move as the run moved them. A change of the record or of a search limit runs it again.
TEST_F(CalcContextTest, AFailedEvaluationIsNotRunAgainOnTheSameInputs)
{
    CalcContext context;
    auto record = std::make_unique<TMvarsData>(*m_first);
    RecalcCase(*record, context, ClaimRates::Derive);
    const auto computed = std::make_unique<TMvarsData>(*record);
    for (int s = 1; s <= 8; ++s)
        record->Scenarios[s].JaarInkomstenVoorOvl2 = 2000000000;
    const auto failing = std::make_unique<TMvarsData>(*record);
    const auto failure = [&] {
        try {
            CalcScenarios(*record, context);
        } catch (const IntOverflowError&) {
            return std::current_exception();
        }
        return std::exception_ptr();
    };
    const ScenarioCounters start = context.counters;
    const std::exception_ptr first = failure();
    ASSERT_TRUE(first);
    const ScenarioCounters once = context.counters;
    const std::exception_ptr again = failure();
    EXPECT_EQ(again, first) << "the failure raised again, not a new run";
    EXPECT_TRUE(SameBytes(*record, *failing));
    EXPECT_EQ(context.counters.firstDeaths - once.firstDeaths, once.firstDeaths - start.firstDeaths);

    record->Scenarios[1].JaarInkomstenVoorOvl2 = 1999999999;
    const std::exception_ptr otherRecord = failure();
    ASSERT_TRUE(otherRecord);
    EXPECT_NE(otherRecord, first);
    *record = *failing;
    context.scenarioSearchLimit = kScenarioSearchLimit - 1;
    const std::exception_ptr otherLimit = failure();
    ASSERT_TRUE(otherLimit);
    EXPECT_NE(otherLimit, first);
    context.scenarioSearchLimit = kScenarioSearchLimit;
    EXPECT_EQ(failure(), first) << "still remembered after two other failures";

    *record = *computed;
    EXPECT_NO_THROW(CalcScenarios(*record, context));
}
