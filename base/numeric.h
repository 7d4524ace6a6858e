#pragma once

#include "base/errors.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

// The calculation's float type: the x87 80-bit extended of the original. Write literals with L (0.85L).
using Ext = long double;
static_assert(std::numeric_limits<Ext>::digits == 64, "Ext must be the 80-bit extended type");

// Whole euros in the case records.
using Amount = std::int32_t;

namespace numeric_detail {
[[noreturn]] void throwOverflow(const char* op, long long a, long long b);
[[noreturn]] void throwRange(const char* what, Ext value);
} // namespace numeric_detail

// Checked 32-bit arithmetic; each throws IntOverflowError where the result does not fit.
[[nodiscard]] inline std::int32_t add32(std::int32_t a, std::int32_t b)
{
    std::int32_t r;
    if (__builtin_add_overflow(a, b, &r))
        numeric_detail::throwOverflow("+", a, b);
    return r;
}

[[nodiscard]] inline std::int32_t sub32(std::int32_t a, std::int32_t b)
{
    std::int32_t r;
    if (__builtin_sub_overflow(a, b, &r))
        numeric_detail::throwOverflow("-", a, b);
    return r;
}

[[nodiscard]] inline std::int32_t mul32(std::int32_t a, std::int32_t b)
{
    std::int32_t r;
    if (__builtin_mul_overflow(a, b, &r))
        numeric_detail::throwOverflow("*", a, b);
    return r;
}

// Pascal div: truncates toward zero. Division by zero throws RangeError, INT32_MIN div -1 IntOverflowError.
[[nodiscard]] std::int32_t div32(std::int32_t a, std::int32_t b);
// Pascal mod: sign of the dividend. Division by zero throws RangeError.
[[nodiscard]] std::int32_t mod32(std::int32_t a, std::int32_t b);

[[nodiscard]] inline std::int32_t neg32(std::int32_t a) { return sub32(0, a); }

// Pascal Trunc into 32 bits: toward zero; RangeError for NaN, infinity or a value outside the 32-bit range.
// Hot in every search: one range check on the open interval (-2^31 - 1, 2^31), whose bounds are exact in Ext
// and which NaN fails, then one conversion (a single fisttp with SSE3, no rounding-mode switch).
[[nodiscard]] inline std::int32_t truncToI32(Ext value)
{
    if (!(value > -2147483649.0L && value < 2147483648.0L)) [[unlikely]]
        numeric_detail::throwRange("Trunc", value);
    return static_cast<std::int32_t>(value);
}

// Pascal Round into 32 bits: half to even; RangeError as truncToI32.
[[nodiscard]] std::int32_t roundToI32(Ext value);

// Pascal Trunc and Round into 64 bits, with the same checks.
[[nodiscard]] std::int64_t truncToI64(Ext value);
[[nodiscard]] std::int64_t roundToI64(Ext value);

// Pascal Int: the whole part as a float, toward zero.
[[nodiscard]] inline Ext intPart(Ext value) { return std::trunc(value); }

// Pascal Frac.
[[nodiscard]] inline Ext fracPart(Ext value) { return value - std::trunc(value); }

// Throws RangeError unless value is finite; returns it for use in expressions.
Ext requireFinite(Ext value, const char* what);
