#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

// Helpers shared by the harnesses. A failed property aborts, which both libFuzzer and the replay runner
// report with the input that caused it.

[[noreturn]] inline void FuzzFail(const char* harness, const std::string& what)
{
    std::fprintf(stderr, "%s: %s\n", harness, what.c_str());
    std::fflush(stderr);
    std::abort();
}

#define FUZZ_CHECK(harness, condition, what)                                                                           \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            FuzzFail(harness, std::string(#condition) + ": " + (what));                                                \
    } while (false)

// A private scratch folder for the run, created on first use and removed at exit.
const std::filesystem::path& FuzzScratchDir();

// Once per run: the program's special folders (settings, error log) inside the scratch folder, message boxes
// answered headless, and the clock fixed at 12 December 2022, so that an input gives the same run forever.
void FuzzSetUpOnce();

// Writes bytes to a file, replacing it; aborts when that fails (a full disk is no finding).
void FuzzWriteFile(const std::filesystem::path& file, std::string_view bytes);

// The processor time this process has used: a bound on it holds on a loaded machine too, where the wall clock
// (and libFuzzer's -timeout) also counts the time other programs had.
[[nodiscard]] std::chrono::milliseconds FuzzCpuTime();

// The processor time one input may take: ZORPA_FUZZ_TIME_LIMIT_MS, else `fallback`; 0 means no limit (the replay in
// ctest, where speed belongs to the benchmarks and a hang meets the test's timeout).
[[nodiscard]] std::chrono::milliseconds FuzzTimeLimit(std::chrono::milliseconds fallback);
