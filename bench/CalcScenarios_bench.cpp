// The time of the scenario evaluation: a realistic case, the worst case (all eight scenarios with the claim
// interest search over 40 + 40 years) in both evaluation paths with their ratio, the two sweeps, and one
// update pass of the Scenarios page.

#include "base/clock.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "programcase/ProgramCase.h"
#include "tests/tools/SampleCase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>

namespace {

// The realistic case with its eight scenarios, the first death at calculationDate and the given years between
// the deaths.
void LoadCase(const char* calculationDate, std::int32_t yearsBetween, bool interestSearch, const char* topUp = "n")
{
    LoadRealisticCase(topUp);
    Str40[str40::Berekeningsdatum] = calculationDate;
    Getallen[getal::JarenTussenIngevoerd] = yearsBetween;
    AddSampleScenarios(interestSearch);
    ProgramCase().CalcTestamentFormsStart();
}

// Today is fixed, so the calculation dates below give the years to the first death.
LocalDateTime Today() { return {2022, 12, 12, 10, 30, 0, 0}; }

class CaseScope
{
public:
    CaseScope() : m_saved(std::make_unique<TMvarsData>(Mvars)), m_clock(Today()) {}
    ~CaseScope() { Mvars = *m_saved; }
    CaseScope(const CaseScope&) = delete;
    CaseScope& operator=(const CaseScope&) = delete;

private:
    std::unique_ptr<TMvarsData> m_saved;
    ScopedClock m_clock;
};

void BM_CalcScenarios_Realistic(benchmark::State& state)
{
    CaseScope scope;
    LoadCase("01072032", 20, false);
    for (auto _ : state) {
        ProgramCase().CalcScenarios();
        benchmark::DoNotOptimize(ScenarioResultaten[1].Ovl2.TotaalBeideOverlijdens);
    }
}

void BM_CalcScenarios_WorstCase(benchmark::State& state, ScenarioPath path)
{
    CaseScope scope;
    LoadCase("01072062", 40, true);
    const auto input = std::make_unique<TMvarsData>(Mvars);
    for (auto _ : state) {
        Mvars = *input;
        ProgramCase().CalcScenarios(path);
        benchmark::DoNotOptimize(ScenarioResultaten[1].Ovl2.TotaalBeideOverlijdens);
    }
}

// Both paths in the same run, so the ratio compares like with like.
void BM_CalcScenarios_WorstCaseRatio(benchmark::State& state)
{
    CaseScope scope;
    LoadCase("01072062", 40, true);
    const auto input = std::make_unique<TMvarsData>(Mvars);
    using Clock = std::chrono::steady_clock;
    Clock::duration literal{}, fast{};
    for (auto _ : state) {
        Mvars = *input;
        auto t0 = Clock::now();
        ProgramCase().CalcScenarios(ScenarioPath::Literal);
        literal += Clock::now() - t0;
        Mvars = *input;
        t0 = Clock::now();
        ProgramCase().CalcScenarios(ScenarioPath::Fast);
        fast += Clock::now() - t0;
    }
    const double l = std::chrono::duration<double, std::milli>(literal).count();
    const double f = std::chrono::duration<double, std::milli>(fast).count();
    state.counters["literal_ms"] = benchmark::Counter(l, benchmark::Counter::kAvgIterations);
    state.counters["fast_ms"] = benchmark::Counter(f, benchmark::Counter::kAvgIterations);
    state.counters["literal/fast"] = f > 0 ? l / f : 0;
}

void BM_SweepYearsBetweenDeaths(benchmark::State& state, ScenarioPath path)
{
    CaseScope scope;
    LoadCase("01072032", 20, false);
    ProgramCase().CalcScenarios();
    for (auto _ : state) {
        ProgramCase().SweepYearsBetweenDeaths(path);
        benchmark::DoNotOptimize(Tijdlijn[1][40].Totaal);
    }
}

void BM_SweepDeathSplit(benchmark::State& state, ScenarioPath path)
{
    CaseScope scope;
    LoadCase("01072032", 20, false);
    ProgramCase().CalcScenarios();
    std::int32_t horizon = 0;
    for (auto _ : state) {
        ProgramCase().SweepDeathSplit(horizon, path);
        benchmark::DoNotOptimize(horizon);
    }
}

// The worst edit on the Scenarios page: the recalculation with the tariff top-up search, then all eight scenarios
// optimising the claim rate over 40 + 40 years; the fast paths against the literal ones in the same run.
void BM_WorstEdit(benchmark::State& state)
{
    CaseScope scope;
    LoadCase("01072062", 40, true, "t");
    const auto input = std::make_unique<TMvarsData>(Mvars);
    using Clock = std::chrono::steady_clock;
    Clock::duration literal{}, fast{};
    for (auto _ : state) {
        Mvars = *input;
        auto t0 = Clock::now();
        ProgramCase().RecalcCase(ClaimRates::Derive, TopUpSearchPath::Literal);
        ProgramCase().CalcScenarios(ScenarioPath::Literal);
        literal += Clock::now() - t0;
        Mvars = *input;
        t0 = Clock::now();
        // As the program's edits: the chart points away from N wait for a chart or a save.
        ProgramCase().RecalcCase(ClaimRates::Derive, TopUpSearchPath::Fast, ChartPoints::WhenAsked);
        ProgramCase().CalcScenarios(ScenarioPath::Fast);
        fast += Clock::now() - t0;
        benchmark::DoNotOptimize(ScenarioResultaten[1].Ovl2.TotaalBeideOverlijdens);
    }
    const double l = std::chrono::duration<double, std::milli>(literal).count();
    const double f = std::chrono::duration<double, std::milli>(fast).count();
    state.counters["literal_ms"] = benchmark::Counter(l, benchmark::Counter::kAvgIterations);
    state.counters["fast_ms"] = benchmark::Counter(f, benchmark::Counter::kAvgIterations);
    state.counters["literal_over_fast"] = f > 0 ? l / f : 0;
}

// What one accepted edit on the Scenarios page costs: the claim rates, the case and the eight scenarios.
void BM_ScenariosPageUpdate(benchmark::State& state)
{
    CaseScope scope;
    LoadCase("01072032", 20, false);
    for (auto _ : state) {
        ProgramCase().RecalcCase(ClaimRates::Derive);
        ProgramCase().CalcScenarios();
        benchmark::DoNotOptimize(ScenarioResultaten[1].Ovl2.TotaalBeideOverlijdens);
    }
}

// The cases BM_EditOfCase edits: the realistic case (20 years between the deaths, no search); the same with the
// claim-rate search in all eight scenarios over 80 years, which calculates; and over 120 years, which cannot be
// calculated (an interest that does not fit in an amount).
enum class EditedCase { Normal, Searching, Failing };

// An edit on the Bezit or Scenarios page, as the main window makes it (one transaction of the case, enclosing the
// calculation's steps): the case, then the scenarios, whose failure refuses the edit and puts the record back.
// `changed`: each edit gives a joint asset another value; otherwise the same inputs come again (the refused value
// typed again, or a page's pass). Counts the edits that failed.
void BM_EditOfCase(benchmark::State& state, EditedCase edited, bool changed)
{
    CaseScope scope;
    const bool search = edited != EditedCase::Normal;
    LoadCase("01072032", edited == EditedCase::Failing ? 120 : search ? 80 : 20, search);
    const auto input = std::make_unique<TMvarsData>(Mvars);
    std::int32_t step = 0;
    std::int64_t failed = 0;
    for (auto _ : state) {
        Mvars = *input;
        if (changed)
            Mvars.Bezit[1][1].Waarde = Mvars.Bezit[1][1].Waarde.get() + 1 + step++ % 7;
        CaseTransaction edit;
        try {
            const CaseRecordEnclosure enclosure(Mvars);
            ProgramCase().RecalcCase(ClaimRates::Derive, TopUpSearchPath::Fast, ChartPoints::WhenAsked);
            ProgramCase().CalcScenarios();
            edit.commit();
        } catch (const std::exception&) {
            ++failed;
        }
        benchmark::DoNotOptimize(ScenarioResultaten[1].Ovl2.TotaalBeideOverlijdens);
    }
    state.counters["failed"] = static_cast<double>(failed);
    // The figure the last edit left, to compare builds by.
    state.counters["total"] = static_cast<double>(ScenarioResultaten[1].Ovl2.TotaalBeideOverlijdens);
}

} // namespace

BENCHMARK_CAPTURE(BM_EditOfCase, normal_same, EditedCase::Normal, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EditOfCase, failing_same, EditedCase::Failing, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EditOfCase, normal_changed, EditedCase::Normal, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EditOfCase, searching_changed, EditedCase::Searching, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EditOfCase, failing_changed, EditedCase::Failing, true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcScenarios_Realistic)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CalcScenarios_WorstCase, literal, ScenarioPath::Literal)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CalcScenarios_WorstCase, fast, ScenarioPath::Fast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalcScenarios_WorstCaseRatio)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SweepYearsBetweenDeaths, literal, ScenarioPath::Literal)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SweepYearsBetweenDeaths, fast, ScenarioPath::Fast)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SweepDeathSplit, literal, ScenarioPath::Literal)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SweepDeathSplit, fast, ScenarioPath::Fast)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScenariosPageUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorstEdit)->Unit(benchmark::kMillisecond);
