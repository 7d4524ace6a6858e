#pragma once

#include "casecalc/TMvars.h"
#include "casecalc/TmCalcScenario.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

// Shared by the TmCalcScenario*.cpp files only.
namespace scenario_detail {

inline std::int32_t ClampYears(std::int32_t years) { return std::clamp(years, 0, kScenarioMaxYears); }
inline std::int32_t YearsToFirstDeath() { return ClampYears(Uitgangssituatie.JarenTotOvl1); }
inline std::int32_t YearsBetweenDeaths() { return ClampYears(Uitgangssituatie.JarenTussenOvl); }
inline std::int32_t ChildrenFirstDeath() { return Uitgangssituatie.KinderenOvl1; }
inline std::int32_t ChildrenSecondDeath() { return Uitgangssituatie.KinderenOvl2; }

inline char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
inline bool IsLetter(const ShortStr<1>& text, char lower)
{
    return text.length() == 1 && Lower(text.view()[0]) == lower;
}

// The claim-rate search tries at most this many rates.
inline constexpr int kClaimRates = 1000;

// LowInterestDiscount of the claim-rate search's rate number `index` (0.00, 0.01, ... as it adds them up),
// computed once per rate type, survivor's life expectancy and factor for all scenarios.
[[nodiscard]] Ext TabulatedDiscount(std::string_view type, int index, Ext rate);

// InterestAmount with the same answer and the same errors, for the fast path: a compound interest is first
// worked out in double from a tabulated growth factor, and only an answer near a whole euro the literal way.
[[nodiscard]] std::int32_t InterestAmountFast(std::int32_t amount, std::string_view type, std::int32_t years, Ext rate);

// The charge of the grandchildren's legacy at the first death: "k" the children bear it.
inline bool LegacyChargedToChildren(const TScenarioRecord& s) { return s.LegaatTlvOvl1 == "k"; }

// The state of the years before the first death, year by year (so a sweep can extend it one year at a time).
struct BeforeFirstDeathState
{
    std::int32_t children = 0;
    std::int32_t joint = 0;
    std::int32_t own = 0;
    std::int32_t survivor = 0;
    bool viaJoint = false;
    std::int32_t years = 0; // years run
    std::int32_t groei = 0;
    std::int32_t schenkingen = 0;
    std::int32_t sparen = 0;
    std::int32_t rentePapier = 0;
    std::int32_t nettoSparen = 0;
    Arr1<Arr1<I32, 20>, 5> bezit; // valid once years >= 1
    // The stored growth percentages of groups 1..3, rows 1..12, over 100, and the yearly reduction, decoded in
    // the first year.
    Ext groeiPerc[3][12] = {};
    Ext keep = 1;
};

BeforeFirstDeathState StartBeforeFirstDeath(int s);
void AdvanceBeforeFirstDeath(int s, BeforeFirstDeathState& st);
// Writes the state into the scenario and its first half and ends the step (gift taxes, estate at the first
// death) for st.years years.
void FinishBeforeFirstDeath(int s, const BeforeFirstDeathState& st);

// One-entry memo of the growth loop between the deaths, keyed by the survivor's estate at its start.
struct BetweenDeathsMemo
{
    bool valid = false;
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::int32_t groei = 0;
    std::int32_t schenkingen = 0;
    std::int32_t sparen = 0;
    bool giftTaxKnown = false; // the gift tax between the deaths, which no claim rate changes
    std::int32_t giftTax = 0;
};
void ScenarioBetweenDeathsWith(int s, BetweenDeathsMemo* memo);

// A scenario whose growth loop between the deaths is wanted next, and its memo.
struct BetweenDeathsLane
{
    int s = 0;
    BetweenDeathsMemo* memo = nullptr;
};
// Runs the growth loops between the deaths of up to eight scenarios side by side, from each one's estate after
// the first death, into their memos (those that already hold it are skipped). A loop that would raise is left
// out, so ScenarioBetweenDeathsWith runs it and raises where it always did.
void PrefillBetweenDeaths(const BetweenDeathsLane* lanes, int count);

// OptimisePercentage; beforeFirstDeathCurrent: the years before the first death were just computed and nothing
// has changed them since, so the fast path need not compute them again.
void OptimisePercentageWith(int s, bool beforeFirstDeathCurrent);

// The claim rate of scenario s is searched: a partner, children at the first death, "j" and no top-up mode.
[[nodiscard]] bool SearchesClaimRate(int s);

// CalcScenario of scenarios 1-8 on the fast path, their claim-rate searches side by side. Each scenario takes
// the steps it takes alone, on its own records; only the order between the scenarios differs, so an error may
// come from another scenario than it would alone.
void CalcScenariosTogether();

// Steps 1-4 and 5-6 of CalcScenario.
void CalcScenarioToFirstDeath(int s);
void CalcScenarioFromFirstDeath(int s);

} // namespace scenario_detail
