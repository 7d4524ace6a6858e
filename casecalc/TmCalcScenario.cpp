#include "casecalc/TmCalcScenario.h"

#include "base/ScopedOverride.h"
#include "base/StrTypes.h"
#include "base/clock.h"
#include "base/errors.h"
#include "casecalc/CalcContext.h"
#include "casecalc/CaseFields.h"
#include "casecalc/ChildHeirs.h"
#include "casecalc/ScenarioFieldsTransaction.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcScenarioInternal.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <type_traits>

using namespace scenario_detail;

std::int32_t GroupTotal(const TMvarsData& data, int g)
{
    return data.Uitgangssituatie.Bezit[g][bezitrij::Totaal].Waarde;
}

std::int32_t CaseCalc::GroupTotal(int g) { return ::GroupTotal(data, g); }

void CaseCalc::StoreTimelinePoint(int s, int j)
{
    TTijdlijnPunt& p = data.Tijdlijn[s][j];
    p.Gevuld = 1;
    p.Totaal = data.ScenarioResultaten[s].Ovl2.TotaalBeideOverlijdens;
    p.Percentage = data.ScenarioResultaten[s].Ovl2.PercentageHuidigBezit;
}

void CaseCalc::MarkTimelinePointsTooLarge(int s, int from, int to)
{
    for (int j = from; j <= to; ++j) {
        TTijdlijnPunt& p = data.Tijdlijn[s][j];
        p.Gevuld = 1;
        p.Totaal = kTimelinePointTooLarge;
        p.Percentage = 0.0L;
    }
}

namespace {

// Everything an evaluation of scenario s writes.
struct ScenarioState
{
    ScenarioState(const TMvarsData& data, int s)
        : scenario(data.Scenarios[s]), results(data.ScenarioResultaten[s]), ikOpa(data.IkOpaRegels[s]),
          base(data.Uitgangssituatie)
    {}
    void restore(TMvarsData& data, int s) const
    {
        data.Scenarios[s] = scenario;
        data.ScenarioResultaten[s] = results;
        data.IkOpaRegels[s] = ikOpa;
        data.Uitgangssituatie = base;
    }

    TScenarioRecord scenario;
    TScenarioResultaat results;
    std::remove_cvref_t<decltype(TMvarsData::IkOpaRegels[1])> ikOpa;
    TUitgangssituatie base;
};

// Runs `step` of scenario s for one sweep point. Amounts that do not fit give false and leave the scenario as the
// step found it, so the next point computes exactly as it would without this one.
template <typename Step>
bool PointFits(TMvarsData& data, int s, Step step)
{
    const ScenarioState before(data, s);
    try {
        step();
        return true;
    } catch (const CalcLimitError&) {
    }
    before.restore(data, s);
    return false;
}

} // namespace

void CaseCalc::ClearBaseSituation() { std::memset(&data.Uitgangssituatie, 0, sizeof data.Uitgangssituatie); }
void CaseCalc::ClearScenarios() { std::memset(&data.Scenarios, 0, sizeof data.Scenarios); }
void CaseCalc::ClearScenarioResults()
{
    std::memset(&data.ScenarioResultaten, 0, sizeof data.ScenarioResultaten);
    // Working lines of the Ik-opa testament: cleared too, so a scenario whose letter changed shows none.
    std::memset(&data.IkOpaRegels, 0, sizeof data.IkOpaRegels);
}
void CaseCalc::ClearTimeline() { std::memset(&data.Tijdlijn, 0, sizeof data.Tijdlijn); }

void CaseCalc::CopyAssetsToScenarios()
{
    for (int g = 1; g <= kBezitGroups; ++g) {
        for (int r = 1; r <= kBezitRows; ++r) {
            data.Uitgangssituatie.Bezit[g][r].Waarde = data.Bezit[g][r].Waarde;
            data.Uitgangssituatie.Bezit[g][r].Groei = data.Bezit[g][r].Groei;
        }
        // Rows 1 to 3 value the business for information only; row 4 holds its value in the estate, as the
        // Bezit page totals it.
        std::int32_t total = 0;
        for (int r = bezitrij::GeconserveerdeWaardeOV; r <= bezitrij::OverigeBezittingen; ++r)
            total = add32(total, data.Bezit[g][r].Waarde);
        total = sub32(sub32(total, data.Bezit[g][bezitrij::HypothecaireSchulden].Waarde),
                      data.Bezit[g][bezitrij::OverigeSchulden].Waarde);
        data.Uitgangssituatie.Bezit[g][bezitrij::Totaal].Waarde = total;
    }
    for (int s = 1; s <= kScenarios; ++s)
        for (int g = 1; g <= kBezitGroups; ++g)
            for (int r = 1; r <= kBezitRows; ++r)
                data.ScenarioResultaten[s].Ovl1.Bezitswaarden[g][r] = data.Bezit[g][r].Waarde;
}

void CaseCalc::CountSubstitutions()
{
    data.Plaatsvervulling[plaats::Kinderen] = 0;
    data.Plaatsvervulling[plaats::Kleinkinderen] = 0;
    for (int i = 1; i <= kChildren; ++i) {
        data.Plaatsvervulling[i] = 0;
        const std::int32_t grandchildren = data.Kinderen[i].Kleinkinderen;
        if (ChildExists(data.Kinderen[i]) && IsDeceasedChild(data.Kinderen[i]) && grandchildren > 0) {
            data.Plaatsvervulling[plaats::Kinderen] = add32(data.Plaatsvervulling[plaats::Kinderen], 1);
            data.Plaatsvervulling[i] = grandchildren;
            data.Plaatsvervulling[plaats::Kleinkinderen] =
                add32(data.Plaatsvervulling[plaats::Kleinkinderen], grandchildren);
        }
    }
}

void CaseCalc::CalcScenarioToFirstDeath(int s)
{
    ScenarioBeforeFirstDeath(s);
    data.Scenarios[s].AfvulGebruikt = 0;
    ScenarioFirstDeath(s);
    OptimiseTopUpLegacy(s);
    // Neither the first death nor a top-up search (which does not run when the claim rate is searched)
    // changes what the years before the first death computed.
    OptimisePercentageWith(s, true);
}

void CaseCalc::CalcScenarioFromFirstDeath(int s)
{
    if (HasSecondParent()) {
        ScenarioBetweenDeaths(s);
        ScenarioSecondDeath(s);
    }
    ScenarioTotals(s);
}

void CaseCalc::CalcScenario(int s)
{
    CalcScenarioToFirstDeath(s);
    CalcScenarioFromFirstDeath(s);
}

struct ScenarioFieldsTransaction::Saved
{
    TUitgangssituatie base;
    decltype(TMvarsData::Plaatsvervulling) substitutions;
    decltype(TMvarsData::Scenarios) scenarios;
    decltype(TMvarsData::GeindexeerdeBedragen) indexed;
    struct Results
    {
        decltype(TMvarsData::ScenarioResultaten) results;
        decltype(TMvarsData::IkOpaRegels) ikOpa;
    };
    std::unique_ptr<Results> results;
};

ScenarioFieldsTransaction::ScenarioFieldsTransaction(TMvarsData& data)
    : m_data(data), m_saved(std::make_unique<Saved>(Saved{data.Uitgangssituatie, data.Plaatsvervulling, data.Scenarios,
                                                          data.GeindexeerdeBedragen, nullptr}))
{
    CountCaseRecordCopy(sizeof data.Uitgangssituatie + sizeof data.Plaatsvervulling + sizeof data.Scenarios +
                        sizeof data.GeindexeerdeBedragen);
    if (!CaseRecordEnclosure::Encloses(data)) {
        m_saved->results = std::make_unique<Saved::Results>(Saved::Results{data.ScenarioResultaten, data.IkOpaRegels});
        CountCaseRecordCopy(sizeof data.ScenarioResultaten + sizeof data.IkOpaRegels);
    }
}

ScenarioFieldsTransaction::~ScenarioFieldsTransaction()
{
    if (m_saved)
        restore();
}

void ScenarioFieldsTransaction::commit() { m_saved.reset(); }

void ScenarioFieldsTransaction::restore()
{
    m_data.Uitgangssituatie = m_saved->base;
    m_data.Plaatsvervulling = m_saved->substitutions;
    m_data.Scenarios = m_saved->scenarios;
    m_data.GeindexeerdeBedragen = m_saved->indexed;
    if (m_saved->results) {
        m_data.ScenarioResultaten = m_saved->results->results;
        m_data.IkOpaRegels = m_saved->results->ikOpa;
    }
}

void ScenarioFieldsTransaction::TakeWritten(TMvarsData& to, const TMvarsData& from)
{
    to.Uitgangssituatie = from.Uitgangssituatie;
    to.Plaatsvervulling = from.Plaatsvervulling;
    to.Scenarios = from.Scenarios;
    to.GeindexeerdeBedragen = from.GeindexeerdeBedragen;
    to.ScenarioResultaten = from.ScenarioResultaten;
    to.IkOpaRegels = from.IkOpaRegels;
}

// What an evaluation of the scenarios that failed ran on (the record, today's date and the context's settings), what
// it raised, and what it added to the counters.
struct FailedScenarioRun
{
    TMvarsData data;
    ScenarioPath path;
    int year, month, day;
    TFiscalState fiscal;
    TKapWaarden kap;
    bool taxYearLoaded, keepInputs;
    std::uint8_t sweepRunning;
    const Ext* knownDiscount;
    std::int32_t knownFirstDeathLegatees;
    std::int32_t knownSubstitutions;
    int scenarioSearchLimit, topUpSearchLimit;
    ScenarioCounters added;
    std::exception_ptr failure;
};

namespace {

template <typename T>
bool sameBytes(const T& a, const T& b)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The two records hold the same bytes from `from` up to `to`, two addresses within `a`.
bool sameRange(const TMvarsData& a, const TMvarsData& b, const void* from, const void* to)
{
    const auto* base = reinterpret_cast<const unsigned char*>(&a);
    const std::size_t begin = static_cast<std::size_t>(static_cast<const unsigned char*>(from) - base);
    const std::size_t end = static_cast<std::size_t>(static_cast<const unsigned char*>(to) - base);
    return std::memcmp(base + begin, reinterpret_cast<const unsigned char*>(&b) + begin, end - begin) == 0;
}

// The records are the same as inputs of the evaluation: the results and the Ik-opa lines, which it clears before
// anything reads them, may differ.
bool sameInputs(const TMvarsData& a, const TMvarsData& b)
{
    static_assert(std::is_trivially_copyable_v<TMvarsData>);
    return sameRange(a, b, &a, &a.IkOpaRegels) && sameRange(a, b, &a.IkOpaRegels + 1, &a.ScenarioResultaten) &&
           sameRange(a, b, &a.ScenarioResultaten + 1, &a + 1);
}

bool ranOn(const FailedScenarioRun& run, const TMvarsData& data, const CalcContext& context, ScenarioPath path,
           const LocalDateTime& today)
{
    return run.path == path && run.year == today.year && run.month == today.month && run.day == today.day &&
           run.taxYearLoaded == context.taxYearLoaded && run.keepInputs == context.keepInputs &&
           run.sweepRunning == context.sweepRunning && run.knownDiscount == context.knownDiscount &&
           run.knownFirstDeathLegatees == context.knownFirstDeathLegatees &&
           run.knownSubstitutions == context.knownSubstitutions &&
           run.scenarioSearchLimit == context.scenarioSearchLimit && run.topUpSearchLimit == context.topUpSearchLimit &&
           sameBytes(run.kap, context.kap) && sameBytes(run.fiscal, context.fiscal) && sameInputs(run.data, data);
}

ScenarioCounters operator-(const ScenarioCounters& a, const ScenarioCounters& b)
{
    return {a.claimRatesTried - b.claimRatesTried, a.firstDeaths - b.firstDeaths, a.topUpSteps - b.topUpSteps,
            a.claimSearches - b.claimSearches, a.claimRatesSettled - b.claimRatesSettled};
}

void add(ScenarioCounters& to, const ScenarioCounters& d)
{
    to.claimRatesTried += d.claimRatesTried;
    to.firstDeaths += d.firstDeaths;
    to.topUpSteps += d.topUpSteps;
    to.claimSearches += d.claimSearches;
    to.claimRatesSettled += d.claimRatesSettled;
}

} // namespace

void CalcScenarios(TMvarsData& data, CalcContext& context, ScenarioPath path)
{
    CaseCalc{data, context}.CalcScenarios(path);
}

void CaseCalc::CalcScenarios(ScenarioPath path)
{
    auto& failed = context.caches.failedScenarios;
    if (failed[0] != nullptr) {
        const LocalDateTime today = localNow();
        for (const auto& run : failed)
            if (run != nullptr && ranOn(*run, data, context, path, today)) {
                add(context.counters, run->added);
                std::rethrow_exception(run->failure);
            }
    }
    const ScenarioCounters before = context.counters;
    try {
        CalcScenariosOnce(path);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // The record is as it came in but for the results and the Ik-opa lines, when an enclosing guard puts those
        // back.
        const LocalDateTime today = localNow();
        auto run = std::make_shared<FailedScenarioRun>(
            FailedScenarioRun{data, path, today.year, today.month, today.day, context.fiscal, context.kap,
                              context.taxYearLoaded, context.keepInputs, context.sweepRunning, context.knownDiscount,
                              context.knownFirstDeathLegatees, context.knownSubstitutions, context.scenarioSearchLimit,
                              context.topUpSearchLimit, context.counters - before, std::current_exception()});
        CountCaseRecordCopy(sizeof data);
        std::move_backward(std::begin(failed), std::end(failed) - 1, std::end(failed));
        failed[0] = std::move(run);
        throw;
    }
}

void CaseCalc::CalcScenariosOnce(ScenarioPath path)
{
    // What the evaluation writes is put back when anything throws.
    ScenarioFieldsTransaction transaction(data);
    const ScopedCaseTaxYear taxYear(*this);
    const ScopedOverride<ScenarioPath> scopedPath(context.path, path);
    const ScenarioCounters counters = context.counters;

    // What every scenario starts from; a function of the record as it came in.
    const auto prepare = [this] {
        ClearScenarioResults();
        CopyAssetsToScenarios();

        TUitgangssituatie& b = data.Uitgangssituatie;
        std::int32_t total = 0;
        if (HasSecondParent()) {
            for (int g = 1; g <= kBezitGroups; ++g)
                total = add32(total, GroupTotal(g));
        } else {
            total = add32(GroupTotal(bgOuder1), GroupTotal(bgOuder1Prive));
        }
        b.HuidigBezit = total;

        // The years and the order of the deaths come from the case before the exemptions are indexed with them,
        // so an evaluation never uses the years of the one before.
        SetBaseSituationYears();
        const WhoDiesFirst first = FirstToDie();
        b.EersteStervende = static_cast<std::uint8_t>(ParentIndexOf(first));
        b.Langstlevende = static_cast<std::uint8_t>(1 - ParentIndexOf(first));
        b.WettelijkeRente = data.WettelijkeRentePerc;
        IndexExemptions();
        if (total != 0)
            CountSubstitutions();
        return total;
    };

    if (prepare() != 0) {
        bool together = path == ScenarioPath::Fast;
        if (together) {
            // Side by side an error may come from another scenario first; then the scenarios run again one by
            // one from the same start, and raise what they raise alone. The start is made again from the fields
            // the transaction kept rather than from a copy of its own.
            std::exception_ptr refused;
            try {
                together = CalcScenariosTogether(refused);
            } catch (const std::exception&) {
                together = false;
            }
            // A search bound to fail refuses the case before any search runs.
            if (refused)
                std::rethrow_exception(refused);
            if (!together) {
                transaction.restore();
                context.counters = counters;
                prepare();
            }
        }
        if (!together)
            for (int s = 1; s <= kScenarios; ++s)
                CalcScenario(s);
    }
    transaction.commit();
}

bool TimelinePointTooLarge(const TTijdlijnPunt& point)
{
    return point.Gevuld != 0 && point.Totaal == kTimelinePointTooLarge;
}

void CaseCalc::SweepYearsBetweenDeaths(ScenarioPath path)
{
    CaseRecordTransaction transaction(data);
    const ScopedOverride<ScenarioPath> scopedPath(context.path, path);
    // context.sweepRunning and the sweep's input protection, reset on every way out.
    const ScopedOverride<std::uint8_t> sweepRunning(context.sweepRunning, 1);
    const ScopedOverride<bool> keepInputs(context.keepInputs, true);
    ClearTimeline();
    for (int s = 1; s <= kScenarios; ++s) {
        const std::int32_t kept = data.Uitgangssituatie.JarenTussenOvl;
        // Nothing before the second part of a scenario depends on the years between the deaths.
        const bool once = path == ScenarioPath::Fast;
        for (int j = 1; j <= kTimelinePoints; ++j) {
            data.Uitgangssituatie.JarenTussenOvl = j;
            if (once && j == 1 && !PointFits(data, s, [this, s] { CalcScenarioToFirstDeath(s); })) {
                // It does not fit at any number of years.
                MarkTimelinePointsTooLarge(s, 1, kTimelinePoints);
                break;
            }
            const bool fits = PointFits(data, s, [this, s, once] {
                if (!once)
                    CalcScenarioToFirstDeath(s);
                CalcScenarioFromFirstDeath(s);
            });
            if (fits)
                StoreTimelinePoint(s, j);
            else
                MarkTimelinePointsTooLarge(s, j, j);
        }
        data.Uitgangssituatie.JarenTussenOvl = kept;
    }
    transaction.commit();
}

void CaseCalc::SweepDeathSplit(std::int32_t& horizon, ScenarioPath path)
{
    CaseRecordTransaction transaction(data);
    const ScopedOverride<ScenarioPath> scopedPath(context.path, path);
    // context.sweepRunning and the sweep's input protection, reset on every way out.
    const ScopedOverride<std::uint8_t> sweepRunning(context.sweepRunning, 1);
    const ScopedOverride<bool> keepInputs(context.keepInputs, true);
    ClearTimeline();
    const std::int32_t y1 = data.Uitgangssituatie.JarenTotOvl1;
    const std::int32_t y2 = data.Uitgangssituatie.JarenTussenOvl;
    const std::int32_t years = add32(ClampYears(y1), ClampYears(y2));
    // Without a partner no survivor's expectancy bounds the timeline: it runs its 40 years.
    const std::int32_t life = HasSecondParent() ? roundToI32(data.JarenTotTweedeOverlijden) : kTimelinePoints;
    std::int32_t h = std::min(std::max(life, years), kTimelinePoints);
    for (int s = 1; s <= kScenarios; ++s) {
        if (path == ScenarioPath::Literal) {
            for (int j = 1; j <= h; ++j) {
                data.Uitgangssituatie.JarenTotOvl1 = j;
                data.Uitgangssituatie.JarenTussenOvl = h - j;
                if (PointFits(data, s, [this, s] { CalcScenario(s); }))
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
        if (!PointFits(data, s, [this, s, &st] { st = StartBeforeFirstDeath(s); })) {
            MarkTimelinePointsTooLarge(s, 1, h);
            continue;
        }
        for (int j = 1; j <= h; ++j) {
            data.Uitgangssituatie.JarenTotOvl1 = j;
            data.Uitgangssituatie.JarenTussenOvl = h - j;
            // A year that does not fit comes back in every later point, which runs through it again.
            if (!PointFits(data, s, [this, s, &st] { AdvanceBeforeFirstDeath(s, st); })) {
                MarkTimelinePointsTooLarge(s, j, h);
                break;
            }
            const bool fits = PointFits(data, s, [this, s, &st] {
                FinishBeforeFirstDeath(s, st);
                data.Scenarios[s].AfvulGebruikt = 0;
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
    data.Uitgangssituatie.JarenTotOvl1 = y1;
    data.Uitgangssituatie.JarenTussenOvl = y2;
    horizon = h;
    transaction.commit();
}
