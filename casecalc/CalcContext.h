#pragma once

#include "base/numeric.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/ZulCalc.h"
#include "casecalc/ZulKap.h"

#include <cstdint>

// What a calculation keeps besides the case record it works on: the loaded tax year, the capitalisation values,
// the scenario path and counters and the search limits. The program has one (ProgramCalcContext), which the pages
// and tools use; RecalcCase and CalcScenarios can be given another, so two cases computed in turn never see each
// other's state. Tested in tests/casecalc/CalcContext_test.cpp.
struct CalcContext
{
    TFiscalState fiscal = kFiscalState2022; // the fiscal parameters in force
    bool taxYearLoaded = false; // set for the length of one recalculation, which loads the case's tax year once
    TKapWaarden kap{}; // the capitalisation tool's values; the person data leave the last factor in kap.KapFactor
    ScenarioPath path = ScenarioPath::Fast; // the path of the scenario evaluation running now
    bool keepInputs = false; // while a sweep evaluates: the first death leaves the entered top-up amount as it is
    std::uint8_t sweepRunning = 0; // 1 while a timeline sweep runs; the claim-interest search does nothing then
    ScenarioCounters counters; // what the scenario evaluations did since the last reset
    const Ext* knownDiscount = nullptr; // the claim-rate search's discount of the rate it evaluates, when known
    std::int32_t knownGrandchildren = -1; // GrandchildCount(0) while the scenarios run side by side; -1 else
    int scenarioSearchLimit = kScenarioSearchLimit; // steps of one scenario top-up search
    int topUpSearchLimit = kTopUpSearchLimit; // steps of one testament-form top-up search
};

// The program's context: the one in use outside RecalcCase and CalcScenarios of a given context.
[[nodiscard]] CalcContext& ProgramCalcContext();

namespace calc_context_detail {
extern CalcContext g_program;
extern CalcContext* g_current;
} // namespace calc_context_detail

// The context of the calculation running now.
[[nodiscard]] inline CalcContext& CurrentCalc() { return *calc_context_detail::g_current; }

// Makes a context the current one for the lifetime of the guard.
class ScopedCalcContext
{
public:
    explicit ScopedCalcContext(CalcContext& context);
    ~ScopedCalcContext();
    ScopedCalcContext(const ScopedCalcContext&) = delete;
    ScopedCalcContext& operator=(const ScopedCalcContext&) = delete;

private:
    CalcContext* m_previous;
};

// Loads the case's tax year into the current context once for the lifetime of the guard: LoadCaseTaxYear does
// nothing more while it lasts. The outermost guard of a recalculation loads it.
class ScopedCaseTaxYear
{
public:
    ScopedCaseTaxYear();
    ~ScopedCaseTaxYear();
    ScopedCaseTaxYear(const ScopedCaseTaxYear&) = delete;
    ScopedCaseTaxYear& operator=(const ScopedCaseTaxYear&) = delete;

private:
    bool m_outer;
};
