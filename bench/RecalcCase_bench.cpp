// The time of one recalculation of a realistic case: what every accepted edit on a page costs.

#include "casecalc/CaseCalc.h"
#include "casecalc/TmCalcForms.h"
#include "programcase/ProgramCase.h"
#include "tests/tools/SampleCase.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

void BM_RecalcCase(benchmark::State& state, const char* topUpMode)
{
    const auto saved = std::make_unique<TMvarsData>(Mvars);
    LoadRealisticCase(topUpMode);
    for (auto _ : state) {
        ProgramCase().RecalcCase(ClaimRates::Derive);
        benchmark::DoNotOptimize(VormResultaten[1][1][19]);
    }
    Mvars = *saved;
}

} // namespace

BENCHMARK_CAPTURE(BM_RecalcCase, tariff_search, "t")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RecalcCase, exemption_search, "v")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RecalcCase, no_search, "n")->Unit(benchmark::kMicrosecond);
