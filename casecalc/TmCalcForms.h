#pragma once

#include "base/numeric.h"

#include <cstdint>
#include <limits>
#include <string_view>

struct TMvarsData;
struct TGrafiekPunt;
struct CalcContext;

// The testament forms: the seven forms under both marriage regimes, the survivor's top-up legacy, the years
// between the deaths and the second death, the chart run over the years between the deaths, the best forms,
// and the Ik-opa testament. Headless; tested in tests/casecalc/TmCalcForms_test.cpp and
// tests/casecalc/TmCalcIkOpa_test.cpp.
//
// RecalcCase is the entry point. Each routine is a member of CaseCalc (casecalc/CaseCalc.h), which computes a given
// record in a given context. The members are public for the scenario evaluation and the tests, and each may leave
// partial results when it throws. Arithmetic on amounts is checked: IntOverflowError, RangeError or CalcError
// propagate to the caller.

// Where the claim rates come from.
enum class ClaimRates {
    AsTheyStand, // RentePercEnkelvoudig and RentePercSamengesteld as the pages left them
    Derive, // derived from RentePercVordering with the survivor's life expectancy of this very recalculation
};

// Which chart points a recalculation works out: all 21 (Grafiekdata), or only the one at the years between the deaths
// the pages show, the others when a reader asks for them (EnsureChartPoints). Both give the same record once the
// points are complete.
enum class ChartPoints {
    All,
    WhenAsked,
};

// How the top-up searches recompute the forms at each step. Both give the same records byte for byte.
enum class TopUpSearchPath {
    Literal, // every form under both regimes at every step, as written
    Fast, // only the form being searched at each step, then one full pass after the searches
};

// Recalculates a case record (the program's, a working copy, a test case): the testament forms (VormResultaten of
// both regimes and forms 1..7, Afvullegaten, Grafiekdata, GrafiekMidden, the gift and best-form figures of Getallen)
// and the Ik-opa figures. Loads the case's tax year first. All or nothing: when anything throws, every record is as
// it was before the call and the error propagates. The loaded tax year, the capitalisation values, the search
// limits and the caches of this calculation are those of `context` (casecalc/CalcContext.h), so records computed in
// turn or at the same time on two threads never share them. Computes the record in place; no other is touched.
void RecalcCase(TMvarsData& data, CalcContext& context, ClaimRates rates = ClaimRates::AsTheyStand,
                TopUpSearchPath path = TopUpSearchPath::Fast, ChartPoints points = ChartPoints::All);

// The record was recalculated with ChartPoints::WhenAsked and its chart points away from the years between the
// deaths are not yet worked out.
[[nodiscard]] bool ChartPointsPending(const TMvarsData& data);
// Works out the chart points a recalculation with ChartPoints::WhenAsked left for later, in `context` (the one the
// record was computed in); the rest of the record is left as it is. Every reader of Grafiekdata (the chart, a save,
// a report's copy) calls it first; nothing happens when the points are complete. Between the recalculation and this
// call the case's inputs must not have changed (every edit recalculates).
void EnsureChartPoints(TMvarsData& data, CalcContext& context);

// Future value of a yearly amount: each year total = Trunc((total + amount) x (1 + percentage / 100) + 0.01).
// 0 for fewer than 1 year; CalcError above 1000 years.
[[nodiscard]] std::int32_t AccumulateYearly(std::int32_t amount, std::int32_t years, Ext percentage);

// Totaal of a chart point that could not be computed (its Percentage is 0); no real total is negative.
inline constexpr std::int32_t kChartPointTooLarge = std::numeric_limits<std::int32_t>::min();
[[nodiscard]] bool ChartPointTooLarge(const TGrafiekPunt& point);

// The short name of testament form f (1..7) used for its report file; RangeError otherwise.
[[nodiscard]] std::string_view TestamentFormShortName(int f);

// The most steps one top-up search may take; the limit can be lowered for a test.
inline constexpr int kTopUpSearchLimit = 30000;
