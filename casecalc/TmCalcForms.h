#pragma once

#include "base/ScopedOverride.h"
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
// record in a given context; the functions below run it on the program-wide case in the current context
// (casecalc/TMvars.h), as the person data of TmCalc.h do. They are public for the scenario evaluation and the tests,
// and each may leave partial results when it throws. Arithmetic on amounts is checked: IntOverflowError, RangeError or CalcError
// propagate to the caller.

// Where the claim rates come from.
enum class ClaimRates {
    AsTheyStand, // RentePercEnkelvoudig and RentePercSamengesteld as the pages left them
    Derive, // derived from RentePercVordering with the survivor's life expectancy of this very recalculation
};

// How the top-up searches recompute the forms at each step. Both give the same records byte for byte.
enum class TopUpSearchPath {
    Literal, // every form under both regimes at every step, as written
    Fast, // only the form being searched at each step, then one full pass after the searches
};

// Recalculates the program-wide case: the testament forms (VormResultaten of both regimes and forms 1..7,
// Afvullegaten, Grafiekdata, GrafiekMidden, the gift and best-form figures of Getallen) and the Ik-opa
// figures. Loads the 2022 fiscal parameters first. All or nothing: when anything throws, every record is as
// it was before the call and the error propagates.
void RecalcCase(ClaimRates rates = ClaimRates::AsTheyStand, TopUpSearchPath path = TopUpSearchPath::Fast);

// The same on a given case record (a working copy, a test case) with a context of its own
// (casecalc/CalcContext.h): the loaded tax year, the capitalisation values, the search limits and the caches of this
// calculation are the context's, so records computed in turn or at the same time on two threads never share them.
// Computes the record in place; the program-wide case is not touched.
void RecalcCase(TMvarsData& data, CalcContext& context, ClaimRates rates = ClaimRates::AsTheyStand,
                TopUpSearchPath path = TopUpSearchPath::Fast);

// The claim rates of the Testament and Scenarios pages from RentePercVordering, with n = the survivor's life expectancy as
// it stands (below 0.005 counted as 1): compound ("s"/"S" in Kar1[kar1::RenteSoort]): RentePercSamengesteld =
// RentePercVordering and RentePercEnkelvoudig = ((1 + r / 100)^n - 1) / n x 100; otherwise RentePercEnkelvoudig =
// RentePercVordering and RentePercSamengesteld = the equal compound rate rounded to 0.001. RentePercAndereVorm gets the
// rate in the form not chosen. Changes nothing else.
void DeriveClaimRates();

// The distribution at the first death of every form under both regimes, with the top-up legacies as they
// stand; no taxes. Runs the four input clamps first.
void CalcFormsFirstDeath();

// CalcFormTotals for regime 0 then 1, forms 1..7.
void CalcAllFormTotals();

// The largest top-up legacy form f (1..6) under regime r can pay: field 2 + field 4 - L, at least 0, with L =
// field 4, for forms 4 and 6 Trunc(field 2 x DeelLangstlevendePerc / 100 + 0.01) + field 4.
[[nodiscard]] std::int32_t TopUpCap(int r, int f);

// Future value of a yearly amount: each year total = Trunc((total + amount) x (1 + percentage / 100) + 0.01).
// 0 for fewer than 1 year; CalcError above 1000 years.
[[nodiscard]] std::int32_t AccumulateYearly(std::int32_t amount, std::int32_t years, Ext percentage);

// Interest on the children's claim over the years, on max(0, share x children - less), simple or compound by
// Kar1[kar1::RenteSoort].
[[nodiscard]] std::int32_t ClaimInterest(std::int32_t share, std::int32_t children, std::int32_t less,
                                         std::int32_t years);

// The statutory interest above 6 % (OprentingVorderingenPerc), simple, on the same base as ClaimInterest.
[[nodiscard]] std::int32_t StatutoryInterestExcess(std::int32_t share, std::int32_t children, std::int32_t less,
                                                   std::int32_t years);

// Totaal of a chart point that could not be computed (its Percentage is 0); no real total is negative.
inline constexpr std::int32_t kChartPointTooLarge = std::numeric_limits<std::int32_t>::min();
[[nodiscard]] bool ChartPointTooLarge(const TGrafiekPunt& point);

// getal::BesteVormG .. BesteVormHOprenting: the form with the lowest total tax and the lowest total with
// oprenting, under community of property and under the prenuptial agreement. Ties keep the lower form number.
void MarkBestForms();

// The Ik-opa testament: a grandparent's estate split between a child (up to the first bracket) and the
// grandchildren (the getal::IkOpa* fields of Getallen, FactorUitvoeringsbesluit, IkOpaKleinkinderen).
void CalcIkOpa();

// The short name of testament form f (1..7) used for its report file; RangeError otherwise.
[[nodiscard]] std::string_view TestamentFormShortName(int f);

// The most steps one top-up search may take; the limit can be lowered for a test.
inline constexpr int kTopUpSearchLimit = 30000;

// Lowers the step limit of the top-up searches for the lifetime of the guard (tests).
class ScopedTopUpSearchLimit
{
public:
    explicit ScopedTopUpSearchLimit(int limit);

private:
    ScopedOverride<int> m_limit;
};
