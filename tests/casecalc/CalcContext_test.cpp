// The calculation on a record and a context of its own: two cases computed in turn each get the figures they get
// alone, and neither the program's case nor the program's context changes.
#include "base/errors.h"
#include "casecalc/CalcContext.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/CaseFields.h"
#include "casecalc/ScenarioFieldsTransaction.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "tests/casecalc/TwoCases.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    for (int s = 1; s <= kScenarios; ++s)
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
    for (int s = 1; s <= kScenarios; ++s)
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

    // Inside a guard that puts the whole record back, a failure leaves the results as they fell: the same inputs are
    // still the same run.
    record->Scenarios[2].JaarInkomstenVoorOvl2 = 1999999998;
    const auto enclosedInput = std::make_unique<TMvarsData>(*record);
    std::exception_ptr enclosedFirst;
    {
        const CaseRecordEnclosure enclosure(*record);
        enclosedFirst = failure();
    }
    ASSERT_TRUE(enclosedFirst);
    EXPECT_NE(enclosedFirst, first);
    *record = *enclosedInput;
    {
        const CaseRecordEnclosure enclosure(*record);
        EXPECT_EQ(failure(), enclosedFirst);
    }

    *record = *computed;
    EXPECT_NO_THROW(CalcScenarios(*record, context));
}

// The scenario evaluation writes no field but those its transaction keeps, over the testament letters, the searches,
// a case without a partner and two that fail, on both paths. A failure puts the record back whole; inside an
// enclosing guard, which puts the whole record back itself, all but the results and Ik-opa lines it clears first.
TEST_F(CalcContextTest, TheScenarioEvaluationWritesOnlyTheFieldsItKeeps)
{
    struct Case
    {
        const char* name;
        const char* letters; // scenarios 1..8
        const char* topUpMode; // the case's: "t", "v" or "n"
        std::int32_t yearsBetween;
        bool claimRateSearch;
        bool partner;
        std::int32_t incomeBetween; // each scenario's yearly income between the deaths; 0: the sample's
        bool fails;
    };
    const Case kCases[] = {
        {"claim-rate searches, 40 years", "WOWOGVAI", "n", 40, true, true, 0, false},
        {"every other letter, top-up searches", "ZTPWGOVI", "t", 20, false, true, 0, false},
        {"without a partner", "WOWOGVAI", "v", 20, false, false, 0, false},
        {"a claim interest that cannot fit, 120 years", "WOWOGVAI", "n", 120, true, true, 0, true},
        {"a yearly income no total can hold", "ZTPWGOVI", "n", 20, false, true, 2000000000, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto input = std::make_unique<TMvarsData>();
        LoadRealisticCase(*input, c.topUpMode);
        input->Str40[str40::Berekeningsdatum] = "01072032";
        input->Getallen[getal::JarenTussenIngevoerd] = c.yearsBetween;
        if (!c.partner) {
            input->Str40[str40::NaamOuder2] = "";
            input->Str40[str40::GebDatumOuder2] = "";
            input->Str40[str40::GeslachtOuder2] = "";
        }
        AddSampleScenarios(*input, c.claimRateSearch);
        for (int s = 1; s <= kScenarios; ++s)
            input->Scenarios[s].TestamentLetter = std::string(1, c.letters[s - 1]);
        input->Scenarios[6].AfvullegaatOptimalisatie = "t";
        input->Scenarios[7].AfvullegaatOptimalisatie = "v";
        if (c.incomeBetween != 0)
            for (int s = 1; s <= kScenarios; ++s)
                input->Scenarios[s].JaarInkomstenVoorOvl2 = c.incomeBetween;
        {
            CalcContext context;
            RecalcCase(*input, context, ClaimRates::Derive);
        }
        // Fields the evaluation works out afresh, as a record read from a file may hold them.
        for (int i = 1; i <= kIndexedAmounts; ++i)
            input->GeindexeerdeBedragen[i] = 12345;
        for (int i = 0; i <= 9; ++i)
            input->Plaatsvervulling[i] = 3;
        std::vector<std::string> messages;
        for (const ScenarioPath path : {ScenarioPath::Literal, ScenarioPath::Fast})
            for (const bool enclosed : {false, true}) {
                SCOPED_TRACE(std::string(path == ScenarioPath::Fast ? "fast" : "literal") +
                             (enclosed ? ", enclosed" : ""));
                CalcContext context;
                auto record = std::make_unique<TMvarsData>(*input);
                std::string message;
                {
                    std::optional<CaseRecordEnclosure> enclosure;
                    if (enclosed)
                        enclosure.emplace(*record);
                    try {
                        CalcScenarios(*record, context, path);
                    } catch (const std::exception& e) {
                        message = e.what();
                    }
                }
                EXPECT_EQ(!message.empty(), c.fails) << message;
                messages.push_back(message);
                auto expected = std::make_unique<TMvarsData>(*input);
                if (message.empty()) {
                    ScenarioFieldsTransaction::TakeWritten(*expected, *record);
                } else if (enclosed) {
                    expected->ScenarioResultaten = record->ScenarioResultaten;
                    expected->IkOpaRegels = record->IkOpaRegels;
                }
                EXPECT_TRUE(SameBytes(*record, *expected));
            }
        for (const std::string& m : messages)
            EXPECT_EQ(m, messages.front());
    }
}
