#pragma once

#include "casecalc/CalcContext.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalcScenario.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

// Shared by the TmCalcScenario*.cpp files only.
namespace scenario_detail {

inline std::int32_t ClampYears(std::int32_t years) { return std::clamp(years, 0, kScenarioMaxYears); }

inline char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
inline bool IsLetter(const ShortStr<1>& text, char lower)
{
    return text.length() == 1 && Lower(text.view()[0]) == lower;
}

// The claim-rate search tries at most this many rates.
inline constexpr int kClaimRates = 1000;

// InterestAmount with the same answer and the same errors, for the fast path: a compound interest is first
// worked out in double from a tabulated growth factor, and only an answer near a whole euro the literal way.
[[nodiscard]] std::int32_t InterestAmountFast(CalcCaches& caches, std::int32_t amount, std::string_view type,
                                              std::int32_t years, Ext rate);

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
    Arr1<Arr1<I32, kBezitRows>, kBezitGroups> bezit; // valid once years >= 1
    // The stored growth percentages of groups 1..3, rows 1..12, over 100, and the yearly reduction, decoded in
    // the first year.
    Ext groeiPerc[bgOuder2][bezitrij::OverigeSchulden] = {};
    Ext keep = 1;
};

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
    // The claim's interest at the rate just computed reached all the survivor had left to pay it from: a higher
    // rate pays the same.
    bool interestCoversEstate = false;
};

// A scenario whose growth loop between the deaths is wanted next, and its memo.
struct BetweenDeathsLane
{
    int s = 0;
    BetweenDeathsMemo* memo = nullptr;
};
} // namespace scenario_detail

inline std::int32_t CaseCalc::YearsToFirstDeath() const
{
    return scenario_detail::ClampYears(data.Uitgangssituatie.JarenTotOvl1);
}
inline std::int32_t CaseCalc::YearsBetweenDeaths() const
{
    return scenario_detail::ClampYears(data.Uitgangssituatie.JarenTussenOvl);
}
inline std::int32_t CaseCalc::InterestAmountFast(std::int32_t amount, std::string_view type, std::int32_t years,
                                                 Ext rate) const
{
    return scenario_detail::InterestAmountFast(context.caches, amount, type, years, rate);
}
