#pragma once

#include "casecalc/TMvars.h"

#include <array>
#include <cstdint>

struct TJaarParameters;

// How the tax of one death of one scenario is made up, row by row as the pages "Eerste ovl" and "Tweede ovl" show
// it: the survivor, every living child who acquires, the branches of grandchildren who take a child's place, the
// other grandchildren (their legacies, the Ik-opa claims), the other acquirers and what falls to the State. Worked
// out from the computed record alone; the parts always add up to the death's Erfbelasting. Tested in
// tests/app/PageSums_test.cpp, through the pages.
struct DeathTaxRows
{
    bool applies = false; // the scenario has a testament letter: without one no figure is shown
    // Child 1..8 lives and acquires at this death (a claimant of interest above 6 % and, under Tweetraps, a child of
    // the first to die acquire at the second death as well).
    std::array<bool, kChildren + 1> childTaxed{};
    std::array<std::int32_t, kChildren + 1> childTax{}; // what each such child pays; valid when perChildKnown
    std::int32_t children = 0; // the children taxed
    bool perChildKnown = false; // the children's own taxes add up to childrenTotal
    bool uniform = false; // every taxed child pays the same: perChild
    std::int32_t perChild = 0;
    std::int32_t childrenTotal = 0; // BelastingKinderen
    std::int32_t survivor = 0; // ErfbelastingLL at the first death; 0 at the second
    std::int32_t branches = 0; // the represented branches' taxes (TakBelasting)
    std::int32_t grandchildren = 0; // the other grandchildren's tax: legacies and Ik-opa claims
    std::int32_t others = 0; // the other acquirers; 0 when none acquires at this death
    std::int32_t otherAcquisition = 0; // what each of them acquires
    std::int32_t otherTax = 0; // what each pays
    std::int32_t othersTotal = 0; // what they pay together
    std::int32_t toState = 0; // without heirs and other acquirers the estate falls to the State
    std::int32_t total = 0; // Erfbelasting
};

// Scenario s (1..8), death 1 or 2, of a record computed with the year's parameters `year`. Who acquires and what each
// child pays come from ChildrenAtDeath (casecalc/TmCalcReportFigures.h), as the report and the warnings read them.
[[nodiscard]] DeathTaxRows TaxRowsOf(const TMvarsData& data, const TJaarParameters& year, int s, int death);
