#pragma once

#include "base/clock.h"
#include "base/numeric.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <csignal>
#include <sys/resource.h>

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

// Runs `body` where file permissions apply. As root (who may read and write anything) it runs in a child process
// that first hands `folder` and everything in it to an unprivileged user (uid and gid 65534) and becomes that user;
// the child's failures print there and fail the test here. Otherwise `body` runs in the test itself. A failure when
// the child cannot be had says why (the caller may skip with it).
::testing::AssertionResult RunWithoutRoot(const std::filesystem::path& folder, const std::function<void()>& body);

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

// While it lives, a write may make no file larger than `bytes`, as on a full disk: such a write fails with EFBIG
// instead of ending the process with SIGXFSZ.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        struct sigaction ignore
        {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &m_action);
        getrlimit(RLIMIT_FSIZE, &m_limit);
        rlimit small = m_limit;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~ScopedFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_limit);
        sigaction(SIGXFSZ, &m_action, nullptr);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit m_limit{};
    struct sigaction m_action
    {};
};

// 12 December 2022, 10:30:00, local time: the "today" of tests that do not care which day it is.
inline LocalDateTime defaultTestMoment() { return {2022, 12, 12, 10, 30, 0, 0}; }

// Feeds every file of a fuzz corpus folder to a harness (no fuzzing) and expects 0 from each; returns how many
// files it fed, so a test can tell an empty or missing corpus from a replayed one.
int ReplayFuzzCorpus(const std::filesystem::path& corpus, int (*harness)(const std::uint8_t*, std::size_t));

} // namespace testsupport
