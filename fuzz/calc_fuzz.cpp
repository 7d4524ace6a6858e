// The whole calculation on any loadable case: the testament forms (RecalcCase), the eight scenarios
// (CalcScenarios) and their timeline sweeps end within 2 s, only the program's own errors escape, an error leaves the case as it was,
// and the literal and fast scenario paths give the same records byte for byte.
//
// The input is a case file ("S22V", or "S21V" when it does not load as that).

#include "base/FileUtils.h"
#include "base/errors.h"
#include "casecalc/CalcError.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/ZulIO.h"
#include "fuzz/FuzzSupport.h"
#include "programcase/ProgramCase.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <typeinfo>

namespace {

constexpr const char* kHarness = "calc";

// 2 s of processor time while fuzzing (FuzzTimeLimit).
std::chrono::milliseconds timeLimit()
{
    static const std::chrono::milliseconds limit = FuzzTimeLimit(std::chrono::milliseconds(2000));
    return limit;
}

bool load(std::string_view bytes, bool current)
{
    const std::filesystem::path base = FuzzScratchDir() / "dossier";
    FuzzWriteFile(base.string() + (current ? ".S22V" : ".S21V"), bytes);
    try {
        LoadCase(FromFsPath(base), "", current);
        return true;
    } catch (const CaseFileError&) {
        return false;
    }
}

bool sameBytes(const TMvarsData& a, const TMvarsData& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The first differing byte of two case images, for the message.
std::string firstDifference(const TMvarsData& a, const TMvarsData& b)
{
    const auto* pa = reinterpret_cast<const unsigned char*>(&a);
    const auto* pb = reinterpret_cast<const unsigned char*>(&b);
    std::size_t i = 0;
    while (i < sizeof a && pa[i] == pb[i])
        ++i;
    return "byte " + std::to_string(i) + " of " + std::to_string(sizeof a);
}

// Runs a step; returns the message of the program's own error it raised ("" when none). Any other exception
// is a finding, and so is a changed case after an error.
template <typename Step>
std::string run(const char* name, Step step)
{
    const auto before = std::make_unique<TMvarsData>(Mvars);
    try {
        const auto t0 = std::chrono::steady_clock::now();
        step();
        if (std::getenv("ZORPA_FUZZ_VERBOSE")) {
            const auto ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0);
            std::fprintf(stderr, "%s: %lld ms\n", name, static_cast<long long>(ms.count()));
        }
        return {};
    } catch (const std::exception& e) {
        const std::type_info& t = typeid(e);
        FUZZ_CHECK(kHarness, t == typeid(CalcError) || t == typeid(IntOverflowError) || t == typeid(RangeError),
                   std::string(name) + " raised " + t.name() + ": " + e.what());
        FUZZ_CHECK(kHarness, sameBytes(Mvars, *before),
                   std::string(name) + " failed and changed the case at " + firstDifference(Mvars, *before) + ": " +
                       e.what());
        if (std::getenv("ZORPA_FUZZ_VERBOSE"))
            std::fprintf(stderr, "%s: %s\n", name, e.what());
        return std::string(t.name()) + ": " + e.what();
    }
}

// The scenarios and both timeline sweeps, as the scenario pages run them; each is all or nothing on its own.
std::string scenarios(ScenarioPath path, std::int32_t& horizon)
{
    std::string error = run("CalcScenarios", [path] { ProgramCase().CalcScenarios(path); });
    if (error.empty())
        error = run("SweepYearsBetweenDeaths", [path] { ProgramCase().SweepYearsBetweenDeaths(path); });
    if (error.empty())
        error = run("SweepDeathSplit", [path, &horizon] { ProgramCase().SweepDeathSplit(horizon, path); });
    return error;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSetUpOnce();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto start = FuzzCpuTime();
    if (!load(bytes, true) && !load(bytes, false))
        return 0;
    if (std::getenv("ZORPA_FUZZ_VERBOSE"))
        std::fprintf(stderr, "loaded; years between the deaths %d\n",
                     static_cast<int>(Getallen[getal::JarenTussenIngevoerd]));

    // As the testament page recalculates: the claim rates derived with this recalculation's life expectancy.
    (void)run("RecalcCase", [] { ProgramCase().RecalcCase(ClaimRates::Derive); });
    const auto input = std::make_unique<TMvarsData>(Mvars);
    std::int32_t fastHorizon = 0;
    const std::string fastError = scenarios(ScenarioPath::Fast, fastHorizon);
    const auto fast = std::make_unique<TMvarsData>(Mvars);
    // The program's own path has the time limit; the literal path below is the slow reference it is checked by.
    const auto elapsed = FuzzCpuTime() - start;
    FUZZ_CHECK(kHarness, elapsed < timeLimit(), "took " + std::to_string(elapsed.count()) + " ms of processor time");

    Mvars = *input;
    std::int32_t literalHorizon = 0;
    const std::string literalError = scenarios(ScenarioPath::Literal, literalHorizon);
    FUZZ_CHECK(kHarness, literalError == fastError,
               "literal path: \"" + literalError + "\", fast path: \"" + fastError + "\"");
    FUZZ_CHECK(kHarness, literalHorizon == fastHorizon, "the paths give other horizons");
    FUZZ_CHECK(kHarness, sameBytes(Mvars, *fast), "the paths differ at " + firstDifference(Mvars, *fast));

    return 0;
}
