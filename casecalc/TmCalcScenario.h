#pragma once

#include "base/numeric.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

struct TTijdlijnPunt;
struct TMvarsData;
struct TScenarioRecord;
struct CalcContext;

// The eight death-order scenarios: the base situation, the years before the first death, the first death under
// the scenario's testament letter, the years between the deaths, the second death, the totals, the top-up and
// claim-interest searches and the two timeline sweeps. The routines are members of CaseCalc
// (casecalc/CaseCalc.h), which computes a given record in a given context. Amount arithmetic is checked:
// IntOverflowError, RangeError or CalcError propagate.
//
// CalcScenarios and the sweeps are all or nothing: when anything throws, every record is as it was before the
// call. The step routines below them work in place and may leave partial results; they are public for the
// tests. Tested in tests/casecalc/TmCalcScenario*_test.cpp.

// How the searches and sweeps evaluate a scenario. Both give the same records byte for byte.
enum class ScenarioPath {
    Literal, // every step of every evaluation, as written
    Fast, // steps that do not depend on what a search or sweep varies run once and are reused
};

// The functions below take the record they read, as the report does.

// The testament codes of a scenario letter (TScenarioTestament).
enum TScenarioTestament : std::uint8_t {
    stOnbekend = 0, // empty or unknown letter
    stWettelijk = 1, // W "Wettelijke verdeling"
    stGeenTestament = 2, // Z "Geen testament"
    stGelijkeErfdelen = 3, // G "Gelijke erfdelen"
    stOBV = 4, // O "OBV (Ouderlijke boedelverdeling)"
    stVruchtgebruik = 5, // V "Vruchtgebruik"
    stTweetraps = 6, // T "Tweetraps"
    stNietStandaard = 7, // A "Niet-standaard"
    stIkVader = 8, // I "Ik-vader"
    stIkOpa = 9, // P "Ik-opa"
};

// The code of a testament letter, in either case; 0 for an empty or unknown letter.
[[nodiscard]] TScenarioTestament TestamentCodeOf(std::string_view letter);

// --- Driver and base situation ---

// Evaluates all eight scenarios of a case record (CaseCalc::CalcScenarios) with a context of its own
// (casecalc/CalcContext.h), as RecalcCase of TmCalcForms.h: the scenario path, counters, search limit and tax year
// are the context's. No other record is touched.
void CalcScenarios(TMvarsData& data, CalcContext& context, ScenarioPath path = ScenarioPath::Fast);

// The total of asset group g (1..5) in the base situation, as CopyAssetsToScenarios left it.
[[nodiscard]] std::int32_t GroupTotal(const TMvarsData& data, int g);

// Child 1..8: its grandchildren, none for a row that is no child (ChildExists); 0: the sum of the positive counts;
// anything else 0.
[[nodiscard]] std::int32_t GrandchildCount(const TMvarsData& data, int child);
// What the first to die leaves (ErfenisOvl1), never below zero: debts above its assets stay with its estate and
// lower neither the survivor's own estate nor what anyone acquires.
[[nodiscard]] std::int32_t LeftAtFirstDeath(const TScenarioRecord& S);
// The legacy per grandchild at the first death as it is paid: one the estate bears is cut to what the first to die
// leaves (ErfenisOvl1) shared by all grandchildren; one the children bear is the scenario's own.
[[nodiscard]] std::int32_t FirstDeathLegacyPerGrandchild(const TMvarsData& data, const TScenarioRecord& S);
// "(legaten beperkt tot de erfenis: € … per kleinkind)" (cp1252) where scenario s pays a grandchild less than the
// entered legacy at the first death, whether the estate or an heir's share bears it; empty where it pays it all.
[[nodiscard]] std::string CutLegaciesText(const TMvarsData& data, int s);
// The same at the second death, from what scenario s paid each legatee there (TScenarioHelft::LegaatKleinkind).
[[nodiscard]] std::string SecondDeathCutLegaciesText(const TMvarsData& data, int s);
// The grandchildren the legacies at the first death go to: those of the first to die's heirs, whether the estate or
// the children bear them. A child of the survivor alone inherits nothing there, and neither do its children.
[[nodiscard]] std::int32_t LegateesAtFirstDeath(const TMvarsData& data);
// The grandchildren the legacies at the second death go to: those of the survivor's heirs, whether the estate or
// the children bear them. A child of the first to die alone inherits nothing there, and neither do its children.
[[nodiscard]] std::int32_t LegateesAtSecondDeath(const TMvarsData& data);
// The child exists and inherits at the first death: joint, or a child of the first to die (FirstToDie).
[[nodiscard]] bool IsHeirAtFirstDeath(const TMvarsData& data, int child);
// The child exists and is not a child of the first to die only.
[[nodiscard]] bool IsHeirAtSecondDeath(const TMvarsData& data, int child);
// Who acquires at a death, heirs and claimants and second stages alike: AcquiresAtDeath of TmCalcReportFigures.h.

// --- Tax routines (amounts in whole euros; a taxable amount is never below 0) ---

// Interest on an amount over whole years: type exactly "e" simple, anything else compound. 0 for years <= 0.
// Throws IntOverflowError when the interest does not fit in an amount.
[[nodiscard]] std::int32_t InterestAmount(std::int32_t amount, std::string_view type, std::int32_t years, Ext rate);

// The percentage by which a claim bearing less than 6 % is worth less: (6 - r) x FactorKapitalisatie for a
// compound rate r below 6, else 0. Type "e" (either case) converts the simple rate over the survivor's life
// expectancy, rounded to 0.001. A negative rate counts as 0.
[[nodiscard]] Ext LowInterestDiscount(const TMvarsData& data, std::string_view type, Ext rate);

// --- Steps of one scenario ---

[[nodiscard]] std::int32_t IkOpaLegacyPerGrandchild(std::int32_t share, std::int32_t bracketLimit,
                                                    std::int32_t childExemption, std::int32_t grandchildren);
// The value of the bare ownership of an amount (at least 0) under a usufruct of capitalisation factor `factor`: the
// amount less factor x 6 % of it, never below 0. The Ik-opa legacies are valued so.
[[nodiscard]] std::int32_t BareOwnership(std::int32_t amount, std::int32_t factor);

// --- Searches, sweeps and share fractions ---

// A point of either sweep whose amounts do not fit (IntOverflowError or RangeError) is filled with the mark
// kTimelinePointTooLarge in Totaal and a Percentage of 0, and the scenario's records are put back as they were
// before that point, so the other points hold exactly the figures they have alone. Other errors still undo the
// whole sweep.

// Totaal of a timeline point that could not be computed: the testament chart's mark; no real total is negative.
inline constexpr std::int32_t kTimelinePointTooLarge = std::numeric_limits<std::int32_t>::min();
[[nodiscard]] bool TimelinePointTooLarge(const TTijdlijnPunt& point);

// Euclid; b = 0 gives a. The remainder takes the sign of a.
[[nodiscard]] std::int32_t Gcd(std::int32_t a, std::int32_t b);
void SurvivorShareFromChildShare(std::int32_t children, std::int32_t numerator, std::int32_t denominator,
                                 std::int32_t& outDenominator, std::int32_t& outNumerator);
void ChildShareFromSurvivorShare(std::int32_t children, std::int32_t numerator, std::int32_t denominator,
                                 std::int32_t& outDenominator, std::int32_t& outNumerator);

// --- Limits and counters (tests and benchmarks) ---

// The most years a scenario period can span.
inline constexpr std::int32_t kScenarioMaxYears = 120;
// The most steps one top-up search may take.
inline constexpr int kScenarioSearchLimit = 100000;

// What the evaluations did since the last reset.
struct ScenarioCounters
{
    std::int64_t claimRatesTried = 0; // rates the claim-interest search went over (evaluated or known alike)
    std::int64_t firstDeaths = 0; // first-death evaluations
    std::int64_t topUpSteps = 0; // passes of the top-up searches
    std::int64_t claimSearches = 0; // claim-interest searches started
    std::int64_t claimRatesSettled = 0; // of claimRatesTried: known to give the records of the rate before
};
