/*
 * Turns the case record into what the chart windows draw: axis ranges, titles, line points and
 * bars. Every per-scenario and per-point array is read from index 1, so the loops run
 * 1..kScenarios, 1..kChartPoints or 1..kTimelinePoints, and slot 0 is never read. The timeline
 * functions all bound their points by TimelineCount, so the points drawn and the points marked too
 * large share one x scale. Ranges are returned as computed, and DrawnRange turns them into a span
 * an axis can draw.
 */
#include "app/charts/ChartData.h"

#include "casecalc/CaseFields.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/TmCalcScenarioNames.h"

#include <algorithm>

ShortStr<94> GrafiekTitel;

// Both charts mark a point that did not fit alike.
static_assert(kTimelinePointTooLarge == kChartPointTooLarge);

namespace {

// The first 20 characters of a name.
std::string First20(const ShortStr<40>& name) { return std::string(name.view().substr(0, 20)); }

// An empty name gives the whole fallback text. Any other name gives at most its first 20
// characters.
std::string NameOr(const ShortStr<40>& name, const char* fallback)
{
    return name.empty() ? std::string(fallback) : First20(name);
}

} // namespace

ChartRange DrawnRange(ChartRange range)
{
    // {0, 0} becomes {0, 1}. An inverted range such as {5, 3} becomes {5, 6}, so Top always ends
    // above Bottom.
    if (range.Top <= range.Bottom)
        range.Top = range.Bottom + 1;
    return range;
}

// --- Testament-forms chart ---

std::vector<ChartPoint> TestamentFormPoints(const TMvarsData& record, int regime, int form)
{
    std::vector<ChartPoint> points;
    points.reserve(kChartPoints);
    for (int k = 1; k <= kChartPoints; ++k) {
        // k = 1 gives GrafiekMidden - 10, and each step of k adds one year.
        Ext x = static_cast<Ext>(k) + record.GrafiekMidden - 11;
        if (form == 1)
            x += 0.01L;
        if (!ChartPointTooLarge(record.Grafiekdata[regime][form][k]))
            points.push_back({x, record.Grafiekdata[regime][form][k].Percentage.get()});
    }
    return points;
}

std::vector<Ext> TestamentFormPointsTooLarge(const TMvarsData& record, int regime, int form)
{
    std::vector<Ext> years;
    for (int k = 1; k <= kChartPoints; ++k)
        if (ChartPointTooLarge(record.Grafiekdata[regime][form][k]))
            years.push_back(static_cast<Ext>(k) + record.GrafiekMidden - 11);
    return years;
}

ChartRange TestamentFormRange(const TMvarsData& record, int regime)
{
    // Starting at 0 means negative percentages never lower the top.
    Ext largest = 0;
    for (int f = 1; f <= kForms; ++f)
        for (int k = 1; k <= kChartPoints; ++k)
            largest = std::max(largest, record.Grafiekdata[regime][f][k].Percentage.get());
    // For example, a largest percentage of 7.5 rounds to 8, which gives the range {0, 10}.
    return {0, roundToI64(largest) + 2};
}

std::string TestamentFormTitle(const TMvarsData& record, int regime)
{
    // Regime 0 is the marriage settlement, and any other regime is community of property.
    std::string title = regime == 0 ? "Totaal te betalen recht: bij huwelijksvoorwaarden"
                                    : "Totaal te betalen recht: bij gemeenschap van goederen";
    // Each parent's name is added only when set, the first after ": " and the second after "/".
    if (!record.Str40[str40::NaamOuder1].empty())
        title += ": " + First20(record.Str40[str40::NaamOuder1]);
    if (!record.Str40[str40::NaamOuder2].empty())
        title += "/" + First20(record.Str40[str40::NaamOuder2]);
    return title;
}

// --- Scenario bar charts ---

bool ScenarioInGebruik(const TMvarsData& record, int s) { return record.Scenarios[s].TestamentCode != 0; }

ScenarioFlags ScenariosInUse(const TMvarsData& record)
{
    // Slot 0 stays false, as no scenario 0 exists.
    ScenarioFlags flags{};
    for (int s = 1; s <= kScenarios; ++s)
        flags[static_cast<std::size_t>(s)] = ScenarioInGebruik(record, s);
    return flags;
}

std::int32_t BarMainValue(const TMvarsData& record, TBarChart chart, int s)
{
    const TScenarioResultaat& r = record.ScenarioResultaten[s];
    // Totaal breaks out of the switch to the final return, and so does any value outside the enum.
    switch (chart) {
    case TBarChart::EersteOverlijden:
        return r.Ovl1.Erfbelasting;
    case TBarChart::TweedeOverlijden:
        return r.Ovl2.ErfbelastingInclSchenk;
    case TBarChart::Totaal:
        break;
    }
    return r.Ovl2.TotaalBeideOverlijdens;
}

ChartRange BarRange(const TMvarsData& record, TBarChart chart)
{
    std::int64_t largest = 0;
    for (int s = 1; s <= kScenarios; ++s)
        largest = std::max<std::int64_t>(largest, BarMainValue(record, chart, s));
    // For example, a largest value of 1000 gives trunc(1100.000001) = 1100. If every value is
    // negative, largest stays 0 and the top is 0.
    return {0, truncToI64(static_cast<Ext>(largest) * 1.1L + 0.000001L)};
}

std::string FirstDeathTitle(const TMvarsData& record)
{
    std::string title = "Totaal te betalen belasting bij eerste overlijden";
    const std::string_view date = record.Str40[str40::Berekeningsdatum].view();
    // The year is the four characters from offset 4 of the calculation date.
    const std::string year(date.size() > 4 ? date.substr(4, 4) : std::string_view());
    if (year != "2022")
        title += " in " + year;
    title += ", van ";
    // The first death belongs to parent 2 when the starting situation says parent 2 dies first,
    // and otherwise to parent 1.
    title += Ouder2OverlijdtEerst(record.Uitgangssituatie) ? NameOr(record.Str40[str40::NaamOuder2], "Ouder 2")
                                                           : NameOr(record.Str40[str40::NaamOuder1], "Ouder 1");
    return title;
}

std::string SecondDeathTitle(const TMvarsData& record)
{
    // The second death is the other parent's, the reverse of FirstDeathTitle.
    return "Te betalen belasting bij tweede overlijden, van " +
           (Ouder2OverlijdtEerst(record.Uitgangssituatie) ? NameOr(record.Str40[str40::NaamOuder1], "Ouder 1")
                                                          : NameOr(record.Str40[str40::NaamOuder2], "Ouder 2"));
}

namespace {

std::string ScenarioLabel(int s) { return "Scenario " + std::to_string(s); }

} // namespace

std::vector<BarPoint> FirstDeathBars(const TMvarsData& record, const ScenarioFlags& shown)
{
    std::vector<BarPoint> bars;
    for (int s = 1; s <= kScenarios; ++s) {
        if (!shown[static_cast<std::size_t>(s)])
            continue;
        // A scenario's bar and its "Erfbel LL" bar carry the same X and Scenario, so they stand at
        // one category.
        bars.push_back({s, s, record.ScenarioResultaten[s].Ovl1.Erfbelasting, ScenarioLabel(s), false});
        // Box 5 ticked removes the survivor bars of every scenario.
        if (s <= 4 && !shown[5])
            bars.push_back({s, s, record.ScenarioResultaten[s].Ovl1.ErfbelastingLL, "Erfbel LL", true});
    }
    return bars;
}

std::vector<BarPoint> SecondDeathBars(const TMvarsData& record, const ScenarioFlags& shown)
{
    std::vector<BarPoint> bars;
    for (int s = 1; s <= kScenarios; ++s)
        if (shown[static_cast<std::size_t>(s)])
            bars.push_back({s, s, record.ScenarioResultaten[s].Ovl2.ErfbelastingInclSchenk, ScenarioLabel(s), false});
    return bars;
}

std::vector<CombinedBar> CombinedBars(const TMvarsData& record, const ScenarioFlags& shown)
{
    std::vector<CombinedBar> bars;
    for (int s = 1; s <= kScenarios; ++s) {
        // A flagged scenario without a testament is still skipped, so a gap in use leaves no empty
        // entry.
        if (!shown[static_cast<std::size_t>(s)] || !ScenarioInGebruik(record, s))
            continue;
        const TScenarioResultaat& r = record.ScenarioResultaten[s];
        bars.push_back({s, r.Ovl1.ErfbelastingInclSchenk, r.Ovl2.ErfbelastingInclSchenk, r.Ovl2.TotaalBeideOverlijdens,
                        ScenarioLabel(s)});
    }
    return bars;
}

// --- Timeline chart ---

std::string TaxWord(const TMvarsData& record)
{
    // The first scenario in use with either gift year above 0 decides the word.
    for (int s = 1; s <= kScenarios; ++s)
        if (ScenarioInGebruik(record, s) &&
            (record.Scenarios[s].JaarSchenkingVoorOvl1 > 0 || record.Scenarios[s].JaarSchenkingVoorOvl2 > 0))
            return "erf-/schenkbelasting";
    return "erfbelasting";
}

std::string TimelineTitle(const TMvarsData& record)
{
    std::string title = "Totaal te betalen " + TaxWord(record);
    if (!record.Str40[str40::NaamOuder1].empty())
        title += ": " + First20(record.Str40[str40::NaamOuder1]);
    if (!record.Str40[str40::NaamOuder2].empty())
        title += " / " + First20(record.Str40[str40::NaamOuder2]);
    return title;
}

std::string TimelineLeftTitle(const TMvarsData& record, bool amounts)
{
    if (!amounts)
        return "% van vermogen";
    std::string word = TaxWord(record);
    // Capitalises the first letter, for example "erfbelasting" becomes "Erfbelasting (in euro's)".
    word[0] = 'E';
    return word + " (in euro's)";
}

namespace {

Ext TimelineValue(const TMvarsData& swept, int s, int j, bool amounts)
{
    const TTijdlijnPunt& p = swept.Tijdlijn[s][j];
    return amounts ? static_cast<Ext>(p.Totaal.get()) : p.Percentage.get();
}

} // namespace

ChartRange TimelineRange(const TMvarsData& swept, bool amounts)
{
    Ext high = 0;
    // low starts at the estate total (euros) or at 100 (percentages), so it can only fall from
    // there.
    Ext low = amounts ? static_cast<Ext>(TotaalBezitGroep1tot3(swept.Uitgangssituatie)) : 100.0L;
    for (int s = 1; s <= kScenarios; ++s) {
        if (swept.Scenarios[s].TestamentCode == 0)
            continue;
        for (int j = 1; j <= kTimelinePoints; ++j) {
            if (swept.Tijdlijn[s][j].Gevuld == 0 || TimelinePointTooLarge(swept.Tijdlijn[s][j]))
                continue;
            const Ext v = TimelineValue(swept, s, j, amounts);
            high = std::max(high, v);
            low = std::min(low, v);
        }
    }
    // No point was counted, so high stayed 0 below low's start. Both then collapse to 0, which
    // gives {0, 1} in percentages and {0, 0} in euros.
    if (high < low)
        high = low = 0;
    // Adding 0.05 before truncating takes a value of 37.96 to 38, but 37.94 to 37.
    const std::int64_t h = truncToI64(high + 0.05L);
    const std::int64_t l = truncToI64(low + 0.000001L);
    // Percentages: high 37.96 and low 12.3 give h 38, l 12 and margin 1, so the range is {11, 39}.
    // Euros: h 200000 gives margin 10000.
    const std::int64_t margin = amounts ? truncToI64(static_cast<Ext>(h) * 0.05L) : 1;
    // A low of 0 with margin 1 would give -1, so the bottom is clamped to 0.
    return {std::max<std::int64_t>(l - margin, 0), h + margin};
}

int TimelineCount(const TMvarsData& swept)
{
    int count = 1;
    // Each scenario searches only beyond the highest filled point found so far. For example,
    // scenario 1 filled to 5 and scenario 2 filled to 9 gives 9.
    for (int s = 1; s <= kScenarios; ++s)
        for (int j = count + 1; j <= kTimelinePoints; ++j)
            if (swept.Tijdlijn[s][j].Gevuld != 0)
                count = j;
    return count;
}

std::vector<ChartPoint> TimelinePoints(const TMvarsData& swept, int s, bool amounts)
{
    const int count = TimelineCount(swept);
    std::vector<ChartPoint> points;
    points.reserve(static_cast<std::size_t>(count));
    // Unfilled points up to the count are included with whatever values they hold.
    for (int j = 1; j <= count; ++j)
        if (!TimelinePointTooLarge(swept.Tijdlijn[s][j]))
            points.push_back({static_cast<Ext>(j), TimelineValue(swept, s, j, amounts)});
    return points;
}

std::vector<Ext> TimelinePointsTooLarge(const TMvarsData& swept, int s)
{
    std::vector<Ext> xs;
    const int count = TimelineCount(swept);
    for (int j = 1; j <= count; ++j)
        if (TimelinePointTooLarge(swept.Tijdlijn[s][j]))
            xs.push_back(static_cast<Ext>(j));
    return xs;
}

// --- The Scenarios page's chart titles ---

std::string DeathSplitAxisTitle(std::int32_t horizon, bool partner)
{
    if (!partner)
        return "Aantal jaar na 2022 van eerste overlijden";
    const std::string title = "Aantal jaar na 2022 van eerste overlijden (bij tweede overlijden in " +
                              std::to_string(static_cast<std::int64_t>(horizon) + 2022) + ")";
    // Cut to 94 characters to fit GrafiekTitel. For example, horizon 10 ends the title with "(bij
    // tweede overlijden in 2032)".
    return title.substr(0, 94);
}
