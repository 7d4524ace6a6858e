#pragma once

#include "base/ScopedOverride.h"

#include <ctime>
#include <memory>

// Local calendar date and wall-clock time.
struct LocalDateTime
{
    int year = 0;
    int month = 0; // 1 .. 12
    int day = 0; // 1 .. 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// Where "today" and "now" come from. The program uses the system clock; tests install a fixed one.
class Clock
{
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual LocalDateTime now() const = 0;
};

// The system's local time (localtime_r).
class SystemClock final : public Clock
{
public:
    [[nodiscard]] LocalDateTime now() const override;
};

// Always the same moment.
class FixedClock final : public Clock
{
public:
    explicit FixedClock(LocalDateTime moment) : m_moment(moment) {}
    [[nodiscard]] LocalDateTime now() const override { return m_moment; }

private:
    LocalDateTime m_moment;
};

// The clock in use. Never null.
[[nodiscard]] const Clock& currentClock();

// Local date and time now, from the clock in use.
[[nodiscard]] LocalDateTime localNow();

// Installs a clock (null: the system clock) and gives back the one in use before.
const Clock* SetClock(const Clock* clock);

// Installs a clock for the lifetime of the guard and restores the previous one after it (tests).
class ScopedClock
{
public:
    explicit ScopedClock(std::unique_ptr<Clock> clock) : m_clock(std::move(clock)), m_installed(SetClock, m_clock.get())
    {}
    explicit ScopedClock(LocalDateTime fixed) : ScopedClock(std::make_unique<FixedClock>(fixed)) {}

private:
    std::unique_ptr<Clock> m_clock;
    ScopedOverride<const Clock*> m_installed;
};
