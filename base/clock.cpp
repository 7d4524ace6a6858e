/*
 * Keeps the clock in use as an atomic pointer that starts at the system clock; localNow reads
 * through it.
 */
#include "base/clock.h"

#include <atomic>
#include <sys/time.h>

namespace {

const SystemClock s_systemClock;
std::atomic<const Clock*> s_clock{&s_systemClock};

} // namespace

LocalDateTime SystemClock::now() const
{
    timeval tv{};
    gettimeofday(&tv, nullptr);
    const std::time_t seconds = tv.tv_sec;
    std::tm local{};
    // Milliseconds are truncated from microseconds: 999999 µs gives 999.
    localtime_r(&seconds, &local);
    return {local.tm_year + 1900,
            local.tm_mon + 1,
            local.tm_mday,
            local.tm_hour,
            local.tm_min,
            local.tm_sec,
            static_cast<int>(tv.tv_usec / 1000)};
}

const Clock& currentClock() { return *s_clock.load(); }

LocalDateTime localNow() { return currentClock().now(); }

// Null is replaced by the system clock, so currentClock never dereferences null.
const Clock* SetClock(const Clock* clock) { return s_clock.exchange(clock != nullptr ? clock : &s_systemClock); }
