#pragma once

#include <utility>

[[noreturn]] void ThrowRangeCheck(int value, int lo, int hi, const char* what);

// Throws RangeError "Range check error: <what> <value> outside <lo>..<hi>" unless lo <= value <= hi; returns
// the value, so a check reads as part of the index it guards.
inline int CheckRange(int value, int lo, int hi, const char* what)
{
    if (value < lo || value > hi) [[unlikely]]
        ThrowRangeCheck(value, lo, hi, what);
    return value;
}

// Gives a program-wide value another value for the lifetime of the guard and puts the old one back on every
// way out, also when an exception passes.
template <typename T>
class ScopedValue
{
public:
    // Only remembers the value; the caller may change it.
    explicit ScopedValue(T& target) : m_target(target), m_saved(target) {}
    ScopedValue(T& target, T value) : m_target(target), m_saved(target) { m_target = std::move(value); }
    ~ScopedValue() { m_target = std::move(m_saved); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& m_target;
    T m_saved;
};
