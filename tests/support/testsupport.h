#pragma once

#include "base/clock.h"
#include "base/numeric.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace testsupport {

// The one tolerance check for floats in the tests; exact rules are tested with EXPECT_EQ.
inline ::testing::AssertionResult isClose(Ext calculated, Ext expected, Ext tolerance = 1e-12L)
{
    const Ext diff = calculated > expected ? calculated - expected : expected - calculated;
    if (diff <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "calculated: " << static_cast<double>(calculated)
                                         << " expected: " << static_cast<double>(expected)
                                         << " tolerance: " << static_cast<double>(tolerance);
}

// A fresh temporary folder, removed with its contents when the object goes.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Sets environment variables for one test and restores them afterwards.
class ScopedEnv
{
public:
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv();
    void set(const std::string& name, const std::string& value);
    void unset(const std::string& name);

private:
    void remember(const std::string& name);
    std::map<std::string, std::optional<std::string>> m_saved;
};

// 12 December 2022, 10:30:00, local time: the "today" of tests that do not care which day it is.
inline LocalDateTime defaultTestMoment() { return {2022, 12, 12, 10, 30, 0, 0}; }

// Feeds every file of a fuzz corpus folder to a harness (no fuzzing) and expects 0 from each; returns how many
// files it fed, so a test can tell an empty or missing corpus from a replayed one.
int ReplayFuzzCorpus(const std::filesystem::path& corpus, int (*harness)(const std::uint8_t*, std::size_t));

} // namespace testsupport
