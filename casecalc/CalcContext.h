#pragma once

#include "base/numeric.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/ZulCalc.h"
#include "casecalc/ZulCalcLifeTables.h"
#include "casecalc/ZulKap.h"

#include <cstdint>
#include <memory>

// What the calculation remembers from one step to the next to go faster: the growth runs of the chart over the
// years between the deaths, the claim-rate search's discounts and the compound growth factors. Each depends only on
// what it is keyed by, so a context's caches never change a figure.
struct FailedScenarioRun;

struct CalcCaches
{
    static constexpr int kClaimRates = 1000;
    GrowAmountRun estateGrowth[kRegimes][kForms + 1];
    GrowthOverYearsRun taxGrowth[kRegimes][kForms + 1];
    struct DiscountTable
    {
        Ext life = -1;
        std::int32_t factor = -1;
        bool known[2][kClaimRates] = {};
        Ext rate[2][kClaimRates] = {};
        Ext discount[2][kClaimRates] = {};
    } discounts;
    struct CompoundFactor
    {
        Ext rate = 0;
        std::int32_t years = -1;
        double factor = 0;
    } compoundFactors[1001];
    // The last evaluations of the scenarios that failed, newest first: what they ran on and what they raised. The
    // same evaluation again raises the same at once: a failing search costs as much each time it runs, and the
    // pages ask for it after every edit and every refresh that cannot change it.
    static constexpr int kFailedRuns = 4;
    std::shared_ptr<const FailedScenarioRun> failedScenarios[kFailedRuns];
};

// What a calculation keeps besides the case record it works on: the loaded tax year, the capitalisation values,
// the life tables' override folder, the scenario path and counters and the search limits. The program has one (ProgramCalcContext of
// programcase/ProgramCase.h), which the pages and tools use; RecalcCase and CalcScenarios can be given another, so
// two cases computed in turn never see each other's state, and two threads with a context each can compute two
// cases at the same time. Tested in tests/casecalc/CalcContext_test.cpp.
struct CalcContext
{
    TFiscalState fiscal = kFiscalState2022; // the fiscal parameters in force
    bool taxYearLoaded = false; // set for the length of one recalculation, which loads the case's tax year once
    TKapWaarden kap{}; // the capitalisation tool's values; the person data leave the last factor in kap.KapFactor
    LifeTableOverrides lifeTables; // the folder whose tables replace the built-in ones; none by default
    ScenarioPath path = ScenarioPath::Fast; // the path of the scenario evaluation running now
    bool keepInputs = false; // while a sweep evaluates: the first death leaves the entered top-up amount as it is
    std::uint8_t sweepRunning = 0; // 1 while a timeline sweep runs; the claim-interest search does nothing then
    ScenarioCounters counters; // what the scenario evaluations did since the last reset
    const Ext* knownDiscount = nullptr; // the claim-rate search's discount of the rate it evaluates, when known
    std::int32_t knownFirstDeathLegatees = -1; // LegateesAtFirstDeath while the scenarios run side by side; -1 else
    std::int32_t knownSubstitutions = -1; // SubstitutedChildren while the scenarios run side by side; -1 else
    int scenarioSearchLimit = kScenarioSearchLimit; // steps of one scenario top-up search
    int topUpSearchLimit = kTopUpSearchLimit; // steps of one testament-form top-up search
    const TMvarsData* heirsOf = nullptr; // the record `heirs` was taken from, for the length of one recalculation
    std::uint16_t heirs = 0; // bit c: child c of heirsOf inherits (IsChildHeir), asked thousands of times a run
    CalcCaches caches;
};
