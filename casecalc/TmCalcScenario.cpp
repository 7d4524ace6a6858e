#include "casecalc/TmCalcScenario.h"

#include "base/ScopedOverride.h"
#include "base/StrTypes.h"
#include "base/clock.h"
#include "base/errors.h"
#include "casecalc/CalcContext.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcScenarioInternal.h"

#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <type_traits>

using namespace scenario_detail;

std::int32_t GroupTotal(int g) { return Uitgangssituatie.Bezit[g][bezitrij::Totaal].Waarde; }

namespace {

void StoreTimelinePoint(int s, int j)
{
    TTijdlijnPunt& p = Tijdlijn[s][j];
    p.Gevuld = 1;
    p.Totaal = ScenarioResultaten[s].Ovl2.TotaalBeideOverlijdens;
    p.Percentage = ScenarioResultaten[s].Ovl2.PercentageHuidigBezit;
}

void MarkTimelinePointsTooLarge(int s, int from, int to)
{
    for (int j = from; j <= to; ++j) {
        TTijdlijnPunt& p = Tijdlijn[s][j];
        p.Gevuld = 1;
        p.Totaal = kTimelinePointTooLarge;
        p.Percentage = 0.0L;
    }
}

// Everything an evaluation of scenario s writes.
struct ScenarioState
{
    explicit ScenarioState(int s)
        : scenario(Scenarios[s]), results(ScenarioResultaten[s]), ikOpa(IkOpaRegels[s]), base(Uitgangssituatie)
    {}
    void restore(int s) const
    {
        Scenarios[s] = scenario;
        ScenarioResultaten[s] = results;
        IkOpaRegels[s] = ikOpa;
        Uitgangssituatie = base;
    }

    TScenarioRecord scenario;
    TScenarioResultaat results;
    std::remove_cvref_t<decltype(IkOpaRegels[1])> ikOpa;
    TUitgangssituatie base;
};

// Runs `step` of scenario s for one sweep point. Amounts that do not fit give false and leave the scenario as the
// step found it, so the next point computes exactly as it would without this one.
template <typename Step>
bool PointFits(int s, Step step)
{
    const ScenarioState before(s);
    try {
        step();
        return true;
    } catch (const CalcLimitError&) {
    }
    before.restore(s);
    return false;
}

} // namespace

void ClearBaseSituation() { std::memset(&Uitgangssituatie, 0, sizeof Uitgangssituatie); }
void ClearScenarios() { std::memset(&Scenarios, 0, sizeof Scenarios); }
void ClearScenarioResults()
{
    std::memset(&ScenarioResultaten, 0, sizeof ScenarioResultaten);
    // Working lines of the Ik-opa testament: cleared too, so a scenario whose letter changed shows none.
    std::memset(&IkOpaRegels, 0, sizeof IkOpaRegels);
}
void ClearTimeline() { std::memset(&Tijdlijn, 0, sizeof Tijdlijn); }

void CopyAssetsToScenarios()
{
    for (int g = 1; g <= 5; ++g) {
        for (int r = 1; r <= 20; ++r) {
            Uitgangssituatie.Bezit[g][r].Waarde = Bezit[g][r].Waarde;
            Uitgangssituatie.Bezit[g][r].Groei = Bezit[g][r].Groei;
        }
        std::int32_t total = 0;
        for (int r = 1; r <= 10; ++r)
            total = add32(total, Bezit[g][r].Waarde);
        total = sub32(sub32(total, Bezit[g][11].Waarde), Bezit[g][12].Waarde);
        Uitgangssituatie.Bezit[g][bezitrij::Totaal].Waarde = total;
    }
    for (int s = 1; s <= 8; ++s)
        for (int g = 1; g <= 5; ++g)
            for (int r = 1; r <= 20; ++r)
                ScenarioResultaten[s].Ovl1.Bezitswaarden[g][r] = Bezit[g][r].Waarde;
}

void CountSubstitutions()
{
    Plaatsvervulling[plaats::Kinderen] = 0;
    Plaatsvervulling[plaats::Kleinkinderen] = 0;
    for (int i = 1; i <= 8; ++i) {
        Plaatsvervulling[i] = 0;
        const std::int32_t grandchildren = Kinderen[i].Kleinkinderen;
        if (Kinderen[i].Naam.view().find("(+)") != std::string_view::npos && grandchildren > 0) {
            Plaatsvervulling[plaats::Kinderen] = add32(Plaatsvervulling[plaats::Kinderen], 1);
            Plaatsvervulling[i] = grandchildren;
            Plaatsvervulling[plaats::Kleinkinderen] = add32(Plaatsvervulling[plaats::Kleinkinderen], grandchildren);
        }
    }
}

namespace scenario_detail {

void CalcScenarioToFirstDeath(int s)
{
    ScenarioBeforeFirstDeath(s);
    Scenarios[s].AfvulGebruikt = 0;
    ScenarioFirstDeath(s);
    OptimiseTopUpLegacy(s);
    // Neither the first death nor a top-up search (which does not run when the claim rate is searched)
    // changes what the years before the first death computed.
    OptimisePercentageWith(s, true);
}

void CalcScenarioFromFirstDeath(int s)
{
    if (HasSecondParent()) {
        ScenarioBetweenDeaths(s);
        ScenarioSecondDeath(s);
    }
    ScenarioTotals(s);
}

} // namespace scenario_detail

void CalcScenario(int s)
{
    CalcScenarioToFirstDeath(s);
    CalcScenarioFromFirstDeath(s);
}

void CalcScenarios(ScenarioPath path) { CalcScenarios(Mvars, CurrentCalc(), path); }

void CalcScenarios(TMvarsData& data, CalcContext& context, ScenarioPath path)
{
    // As RecalcCase: a given record is computed in the program-wide records, which are put back afterwards.
    const ScopedCalcContext scopedContext(context);
    const bool programWide = &data == &Mvars;
    CaseTransaction transaction;
    if (!programWide)
        Mvars = data;
    const ScopedCaseTaxYear taxYear;
    const ScopedOverride<ScenarioPath> scopedPath(CurrentCalc().path, path);

    ClearScenarioResults();
    CopyAssetsToScenarios();

    TUitgangssituatie& b = Uitgangssituatie;
    std::int32_t total = 0;
    if (HasSecondParent()) {
        for (int g = 1; g <= 5; ++g)
            total = add32(total, GroupTotal(g));
    } else {
        total = add32(GroupTotal(bgOuder1), GroupTotal(bgOuder1Prive));
    }
    b.HuidigBezit = total;

    // The years and the order of the deaths come from the case before the exemptions are indexed with them,
    // so an evaluation never uses the years of the one before.
    SetBaseSituationYears();
    const bool secondFirst = FirstToDie() == "2";
    b.EersteStervende = secondFirst ? 1 : 0;
    b.Langstlevende = secondFirst ? 0 : 1;
    b.WettelijkeRente = WettelijkeRentePerc;
    IndexExemptions();

    if (total != 0) {
        CountSubstitutions();
        bool together = path == ScenarioPath::Fast;
        if (together) {
            // Side by side an error may come from another scenario first; then the scenarios run again one by
            // one from here, and raise what they raise alone.
            const auto before = std::make_unique<TMvarsData>(Mvars);
            const ScenarioCounters counters = CurrentCalc().counters;
            try {
                CalcScenariosTogether();
            } catch (const std::exception&) {
                Mvars = *before;
                CurrentCalc().counters = counters;
                together = false;
            }
        }
        if (!together)
            for (int s = 1; s <= 8; ++s)
                CalcScenario(s);
    }
    if (programWide)
        transaction.commit();
    else
        data = Mvars;
}

bool TimelinePointTooLarge(const TTijdlijnPunt& point)
{
    return point.Gevuld != 0 && point.Totaal == kTimelinePointTooLarge;
}

void SweepYearsBetweenDeaths(ScenarioPath path)
{
    CaseTransaction transaction;
    const ScopedOverride<ScenarioPath> scopedPath(CurrentCalc().path, path);
    // CurrentCalc().sweepRunning and the sweep's input protection, reset on every way out.
    const ScopedOverride<std::uint8_t> sweepRunning(CurrentCalc().sweepRunning, 1);
    const ScopedOverride<bool> keepInputs(CurrentCalc().keepInputs, true);
    ClearTimeline();
    for (int s = 1; s <= 8; ++s) {
        const std::int32_t kept = Uitgangssituatie.JarenTussenOvl;
        // Nothing before the second part of a scenario depends on the years between the deaths.
        const bool once = path == ScenarioPath::Fast;
        for (int j = 1; j <= 40; ++j) {
            Uitgangssituatie.JarenTussenOvl = j;
            if (once && j == 1 && !PointFits(s, [s] { CalcScenarioToFirstDeath(s); })) {
                // It does not fit at any number of years.
                MarkTimelinePointsTooLarge(s, 1, 40);
                break;
            }
            const bool fits = PointFits(s, [s, once] {
                if (!once)
                    CalcScenarioToFirstDeath(s);
                CalcScenarioFromFirstDeath(s);
            });
            if (fits)
                StoreTimelinePoint(s, j);
            else
                MarkTimelinePointsTooLarge(s, j, j);
        }
        Uitgangssituatie.JarenTussenOvl = kept;
    }
    transaction.commit();
}

void SweepDeathSplit(std::int32_t& horizon, ScenarioPath path)
{
    CaseTransaction transaction;
    const ScopedOverride<ScenarioPath> scopedPath(CurrentCalc().path, path);
    // CurrentCalc().sweepRunning and the sweep's input protection, reset on every way out.
    const ScopedOverride<std::uint8_t> sweepRunning(CurrentCalc().sweepRunning, 1);
    const ScopedOverride<bool> keepInputs(CurrentCalc().keepInputs, true);
    ClearTimeline();
    const std::int32_t y1 = Uitgangssituatie.JarenTotOvl1;
    const std::int32_t y2 = Uitgangssituatie.JarenTussenOvl;
    const std::int32_t years = add32(ClampYears(y1), ClampYears(y2));
    std::int32_t h = std::min(std::max(roundToI32(JarenTotTweedeOverlijden), years), 40);
    for (int s = 1; s <= 8; ++s) {
        if (path == ScenarioPath::Literal) {
            for (int j = 1; j <= h; ++j) {
                Uitgangssituatie.JarenTotOvl1 = j;
                Uitgangssituatie.JarenTussenOvl = h - j;
                if (PointFits(s, [s] { CalcScenario(s); }))
                    StoreTimelinePoint(s, j);
                else
                    MarkTimelinePointsTooLarge(s, j, j);
            }
            continue;
        }
        // The years before the first death of point j are those of point j - 1 and one more.
        if (h < 1)
            continue;
        BeforeFirstDeathState st;
        if (!PointFits(s, [s, &st] { st = StartBeforeFirstDeath(s); })) {
            MarkTimelinePointsTooLarge(s, 1, h);
            continue;
        }
        for (int j = 1; j <= h; ++j) {
            Uitgangssituatie.JarenTotOvl1 = j;
            Uitgangssituatie.JarenTussenOvl = h - j;
            // A year that does not fit comes back in every later point, which runs through it again.
            if (!PointFits(s, [s, &st] { AdvanceBeforeFirstDeath(s, st); })) {
                MarkTimelinePointsTooLarge(s, j, h);
                break;
            }
            const bool fits = PointFits(s, [s, &st] {
                FinishBeforeFirstDeath(s, st);
                Scenarios[s].AfvulGebruikt = 0;
                ScenarioFirstDeath(s);
                OptimiseTopUpLegacy(s);
                OptimisePercentage(s);
                CalcScenarioFromFirstDeath(s);
            });
            if (fits)
                StoreTimelinePoint(s, j);
            else
                MarkTimelinePointsTooLarge(s, j, j);
        }
    }
    Uitgangssituatie.JarenTotOvl1 = y1;
    Uitgangssituatie.JarenTussenOvl = y2;
    horizon = h;
    transaction.commit();
}
