#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// Run-time errors of the checked arithmetic and conversions. The original ran with overflow and range checks
// on; these carry the same failures as exceptions whose message names the offending value.

// A figure does not fit where the calculation puts it: what a user causes by entering too large a number. The
// two kinds below are caught as one; any other exception out of a calculation is a fault of the program.
class CalcLimitError : public std::runtime_error
{
public:
    explicit CalcLimitError(const std::string& what) : std::runtime_error(what) {}
};

// What the pages and the reports tell the user of a CalcLimitError: a figure beyond the amounts the program can hold.
inline constexpr std::string_view kCalcLimitText =
    "Er is een rekenfout opgetreden doordat een eind- of tussenresultaat groter is dan toegestaan.";

// A 32-bit integer operation overflowed.
class IntOverflowError final : public CalcLimitError
{
public:
    explicit IntOverflowError(const std::string& what) : CalcLimitError(what) {}
};

// A value lies outside the range of its target (an index, a conversion to an integer, a non-finite value).
class RangeError final : public CalcLimitError
{
public:
    explicit RangeError(const std::string& what) : CalcLimitError(what) {}
};

[[noreturn, gnu::cold, gnu::noinline]] inline void ThrowRangeCheck(const char* what, long long value)
{
    throw RangeError(std::string("Range check error: ") + what + " " + std::to_string(value));
}

// RangeError "Range check error: index <i> outside <lo>..<hi>", built out of line so that the checked indexing of
// the fixed arrays stays a compare and a branch where it is inlined.
[[noreturn, gnu::cold, gnu::noinline]] inline void ThrowIndexOutside(int i, int lo, int hi)
{
    throw RangeError("Range check error: index " + std::to_string(i) + " outside " + std::to_string(lo) + ".." +
                     std::to_string(hi));
}

// Throws RangeError "Range check error: <what> <value>" unless lo <= value <= hi. The message is built out of
// line, so the check stays small enough to inline into the calculation's loops.
inline void CheckRange(const char* what, long long value, long long lo, long long hi)
{
    if (value < lo || value > hi) [[unlikely]]
        ThrowRangeCheck(what, value);
}

// A text is not a number or a date in the expected form.
class ConvertError final : public std::runtime_error
{
public:
    explicit ConvertError(const std::string& what) : std::runtime_error(what) {}
};
