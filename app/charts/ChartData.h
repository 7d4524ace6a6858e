#pragma once

#include "base/numeric.h"
#include "base/shortstr.h"
#include "casecalc/TMvars.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct TMvarsData;

// What the chart windows draw, as plain functions of the case record they are handed: ranges, titles, the tax
// word, line points and bars. Texts are cp1252. Nothing here touches a widget, so the rules are tested by tables in
// tests/app/charts/ChartData_test.cpp.

// A vertical axis range. Wide, as a bar top of M x 1,1 can pass 2^31.
struct ChartRange
{
    std::int64_t Bottom = 0;
    std::int64_t Top = 0;
    friend bool operator==(const ChartRange&, const ChartRange&) = default;
};

// The range as drawn: a range of no height (0 to 0) is drawn one unit high, as an axis needs a span.
[[nodiscard]] ChartRange DrawnRange(ChartRange range);

struct ChartPoint
{
    Ext X = 0;
    Ext Y = 0;
};

// Flags per scenario 1..8 ([0] unused): shown means in use and ticked (or, in the combined window, flagged).
using ScenarioFlags = std::array<bool, kScenarios + 1>;

// --- Testament-forms chart ---

// The 21 points of form 1..7 under regime 0..1: x the years between the deaths (GrafiekMidden - 11 + k), y the
// percentage of the estate; form 1 stands 0,01 to the right so its markers show beside equal values. Points
// whose amounts did not fit are left out.
[[nodiscard]] std::vector<ChartPoint> TestamentFormPoints(const TMvarsData& record, int regime, int form);
// The years of the points of form 1..7 that were left out because their amounts did not fit.
[[nodiscard]] std::vector<Ext> TestamentFormPointsTooLarge(const TMvarsData& record, int regime, int form);
inline constexpr const char* kPointsTooLargeCaption = "Buiten rekenbereik (bedrag te groot)";
// Bottom 0, top the largest percentage of all seven forms (never below 0) rounded half to even, plus 2.
[[nodiscard]] ChartRange TestamentFormRange(const TMvarsData& record, int regime);
[[nodiscard]] std::string TestamentFormTitle(const TMvarsData& record, int regime);

// --- Scenario bar charts ---

enum class TBarChart : std::uint8_t {
    EersteOverlijden, // tax at the first death
    TweedeOverlijden, // tax at the second death
    Totaal, // both deaths
};

// A scenario is in use when it has a testament.
[[nodiscard]] bool ScenarioInGebruik(const TMvarsData& record, int s);
// The chart's main value of scenario s.
[[nodiscard]] std::int32_t BarMainValue(const TMvarsData& record, TBarChart chart, int s);
// Bottom 0, top Trunc(M x 1,1 + 0,000001), M the largest main value of all eight scenarios (from 0).
[[nodiscard]] ChartRange BarRange(const TMvarsData& record, TBarChart chart);
[[nodiscard]] std::string FirstDeathTitle(const TMvarsData& record);
[[nodiscard]] std::string SecondDeathTitle(const TMvarsData& record);

struct BarPoint
{
    int X = 0; // the scenario number
    int Scenario = 0;
    std::int32_t Value = 0;
    std::string Label;
    bool Survivor = false; // the "Erfbel LL" bar of the survivor's share
    friend bool operator==(const BarPoint&, const BarPoint&) = default;
};

// The bars of the first-death chart: a bar per shown scenario; while box 5 is not ticked also the survivor's
// share ("Erfbel LL") of shown scenarios 1..4.
[[nodiscard]] std::vector<BarPoint> FirstDeathBars(const TMvarsData& record, const ScenarioFlags& shown);
[[nodiscard]] std::vector<BarPoint> SecondDeathBars(const TMvarsData& record, const ScenarioFlags& shown);

struct CombinedBar
{
    int Scenario = 0;
    std::int32_t Ovl1 = 0;
    std::int32_t Ovl2 = 0;
    std::int32_t Beide = 0;
    std::string Label;
};
// One entry per shown scenario, in scenario order, without gaps.
[[nodiscard]] std::vector<CombinedBar> CombinedBars(const TMvarsData& record, const ScenarioFlags& shown);

// The flags of the scenarios in use.
[[nodiscard]] ScenarioFlags ScenariosInUse(const TMvarsData& record);

// --- Timeline chart ---

// "erf-/schenkbelasting" when a scenario in use has a yearly gift before or between the deaths, else
// "erfbelasting".
[[nodiscard]] std::string TaxWord(const TMvarsData& record);
[[nodiscard]] std::string TimelineTitle(const TMvarsData& record);
[[nodiscard]] std::string TimelineLeftTitle(const TMvarsData& record, bool amounts);
// The timeline figures below read the case whose timeline a sweep filled (a swept copy of the open case).
// The value range over the filled points of the scenarios in use (not those whose amounts did not fit), with a
// margin (1 in percentages, 5 % in euros); the bottom never below 0.
[[nodiscard]] ChartRange TimelineRange(const TMvarsData& swept, bool amounts);
// The highest point filled in any scenario (in use or not), at least 1.
[[nodiscard]] int TimelineCount(const TMvarsData& swept);
// Points 1..TimelineCount() of scenario s, filled or not; points whose amounts did not fit are left out.
[[nodiscard]] std::vector<ChartPoint> TimelinePoints(const TMvarsData& swept, int s, bool amounts);
// The x of the points 1..TimelineCount() of scenario s that were left out because their amounts did not fit.
[[nodiscard]] std::vector<Ext> TimelinePointsTooLarge(const TMvarsData& swept, int s);

// --- The Scenarios page's chart titles ---

// The bottom-axis title of the timeline, set by the Scenarios page before it opens the chart; not in the case.
extern ShortStr<94> GrafiekTitel;

// "Aantal jaar na 2022 van eerste overlijden", with the year of the second death over the horizon when there is
// a partner.
[[nodiscard]] std::string DeathSplitAxisTitle(std::int32_t horizon, bool partner);
inline constexpr const char* kYearsBetweenAxisTitle =
    "Aantal jaar na eerste overlijden dat tweede overlijden plaatsvindt";
inline constexpr const char* kConclusionAxisTitle = "Belastingen bij overlijdens";
