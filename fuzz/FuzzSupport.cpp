/*
 * Shared setup for the harnesses. A per-run scratch folder is created by a function-local static
 * on first use and removed by its destructor at exit. FuzzSetUpOnce builds the program's root
 * folder inside it, answers message boxes headless and fixes the clock, all only once. File writes
 * abort on failure. Processor time is measured, and its limit is read from the environment.
 */
#include "fuzz/FuzzSupport.h"

#include "base/MessageBox.h"
#include "base/clock.h"

#include <cstdlib>
#include <fstream>
#include <system_error>
#include <time.h>
#include <unistd.h>

namespace {

struct ScratchDir
{
    std::filesystem::path path;

    ScratchDir()
    {
        // Memory-backed when there is such a folder: the settings writes flush every file to disk.
        std::error_code ec;
        const char* tmp = std::getenv("TMPDIR");
        // /dev/shm is chosen only when TMPDIR is unset and /dev/shm exists, so a TMPDIR that was
        // set explicitly always wins.
        const std::filesystem::path root = !tmp && std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (root / "zorpa-fuzz-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer itself, so the path is taken from the pattern
        // only after the call.
        if (!mkdtemp(pattern.data()))
            FuzzFail("fuzz", "cannot create a scratch folder");
        path = pattern;
    }
    ~ScratchDir()
    {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing when the folder is already
        // gone.
        std::filesystem::remove_all(path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
};

} // namespace

const std::filesystem::path& FuzzScratchDir()
{
    static const ScratchDir dir;
    return dir.path;
}

void FuzzWriteFile(const std::filesystem::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // The stream is checked after close, so a failed final flush also counts as a failed write.
    if (!out)
        FuzzFail("fuzz", "cannot write " + file.string());
}

void FuzzSetUpOnce()
{
    static const bool done = [] {
        const std::filesystem::path root = FuzzScratchDir() / "root";
        std::filesystem::create_directories(root);
        setenv("ZORPA_ROOT", root.c_str(), 1);
        SetMessageBoxHandler([](const MessageBoxRequest& r) { return DefaultModalResult(r.buttons); });
        // Static, so the fixed clock stays in force for the rest of the process.
        static ScopedClock clock(LocalDateTime{2022, 12, 12, 10, 0, 0, 0});
        return true;
    }();
    (void)done;
}

std::chrono::milliseconds FuzzCpuTime()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // For example, 1 s and 500000000 ns give 1500 ms.
    return std::chrono::milliseconds(static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000);
}

std::chrono::milliseconds FuzzTimeLimit(std::chrono::milliseconds fallback)
{
    const char* v = std::getenv("ZORPA_FUZZ_TIME_LIMIT_MS");
    const long ms = v ? std::strtol(v, nullptr, 10) : static_cast<long>(fallback.count());
    // A value of zero or below, including text that strtol reads as 0, gives 24 hours, which in
    // practice is no limit.
    return ms > 0 ? std::chrono::milliseconds(ms) : std::chrono::milliseconds(std::chrono::hours(24));
}
