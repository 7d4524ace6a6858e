/*
 * Test helpers for files, privileges, the environment and fuzz corpora: a temporary folder tied to
 * an object's life, a test body run through fork as an unprivileged user when the tests run as
 * root, environment changes undone on destruction, and every corpus file replayed through a fuzz
 * harness under gtest expectations.
 */
#include "tests/support/testsupport.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zorpa-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX inside the buffer itself, so m_path gets the name of
    // the folder it actually created.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ec);
}

::testing::AssertionResult RunWithoutRoot(const std::filesystem::path& folder, const std::function<void()>& body)
{
    if (::geteuid() != 0) {
        body();
        return ::testing::AssertionSuccess();
    }
    constexpr uid_t kNobody = 65534;
    std::error_code ec;
    if (::lchown(folder.c_str(), kNobody, kNobody) != 0)
        return ::testing::AssertionFailure() << "cannot hand " << folder << " to an unprivileged user";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec))
        (void)::lchown(entry.path().c_str(), kNobody, kNobody);
    // Buffered output is flushed before fork so that the child does not write the parent's pending
    // text a second time.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child < 0)
        return ::testing::AssertionFailure() << "cannot start a child process";
    if (child == 0) {
        // Groups and gid are dropped before uid, because once the uid is unprivileged it may no
        // longer change them. Exit code 3 tells the parent that this step failed.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0 || ::geteuid() == 0)
            ::_exit(3);
        body();
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    // waitpid is retried only when a signal interrupted it; any other result falls through to the
    // status checks.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return ::testing::AssertionSuccess();
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
        return ::testing::AssertionFailure() << "cannot become an unprivileged user";
    return ::testing::AssertionFailure() << "the part run as an unprivileged user failed (its output is above)";
}

ScopedEnv::~ScopedEnv()
{
    for (const auto& [name, value] : m_saved) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
}

void ScopedEnv::set(const std::string& name, const std::string& value)
{
    remember(name);
    setenv(name.c_str(), value.c_str(), 1);
}

void ScopedEnv::unset(const std::string& name)
{
    remember(name);
    unsetenv(name.c_str());
}

void ScopedEnv::remember(const std::string& name)
{
    // Only the first change of a name records it, so the destructor restores the value from before
    // the first set or unset, not an intermediate one.
    if (m_saved.count(name) != 0)
        return;
    const char* v = std::getenv(name.c_str());
    m_saved[name] = v ? std::optional<std::string>(v) : std::nullopt;
}

} // namespace testsupport

int testsupport::ReplayFuzzCorpus(const std::filesystem::path& corpus, int (*harness)(const std::uint8_t*, std::size_t))
{
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file())
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(harness(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
        ++files;
    }
    return files;
}
