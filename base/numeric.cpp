/*
 * Checked integer division and Pascal-style rounding and truncation of Ext values. Every failure
 * ends in one of the two throw helpers, which raise IntOverflowError or RangeError with a message
 * that names the operation and its operands.
 */
#include "base/numeric.h"

#include <sstream>

namespace numeric_detail {

void throwOverflow(const char* op, long long a, long long b)
{
    std::ostringstream msg;
    msg << "Integer overflow: " << a << ' ' << op << ' ' << b;
    throw IntOverflowError(msg.str());
}

void throwRange(const char* what, Ext value)
{
    std::ostringstream msg;
    // Twenty-one significant digits are enough to show an 80-bit value without losing digits.
    msg.precision(21);
    msg << "Range check error: " << what << " of " << value;
    throw RangeError(msg.str());
}

} // namespace numeric_detail

std::int32_t div32(std::int32_t a, std::int32_t b)
{
    if (b == 0)
        throw RangeError("Division by zero: " + std::to_string(a) + " div 0");
    // INT32_MIN / -1 does not fit in 32 bits.
    if (a == std::numeric_limits<std::int32_t>::min() && b == -1)
        numeric_detail::throwOverflow("div", a, b);
    return a / b;
}

std::int32_t mod32(std::int32_t a, std::int32_t b)
{
    if (b == 0)
        throw RangeError("Division by zero: " + std::to_string(a) + " mod 0");
    // Any value mod -1 is 0, and answering directly avoids the overflowing INT32_MIN % -1.
    if (b == -1)
        return 0;
    // C++ % takes the sign of the dividend, as Pascal mod does: -7 mod 2 gives -1.
    return a % b;
}

namespace {

// Both bounds are exactly representable in Ext, so the comparisons below are exact.
template <typename I>
bool fitsAfterTrunc(Ext t)
{
    // The rounded value is checked, not the input, so 2147483647.4 passes and 2147483647.5 rounds
    // to 2147483648 and fails.
    return t >= static_cast<Ext>(std::numeric_limits<I>::min()) && t <= static_cast<Ext>(std::numeric_limits<I>::max());
}

Ext roundHalfEven(Ext value)
{
    // nearbyint follows the current rounding mode; the program never changes it from to-nearest-even.
    return std::nearbyint(value);
}

} // namespace

std::int32_t roundToI32(Ext value)
{
    if (!std::isfinite(value))
        numeric_detail::throwRange("Round", value);
    const Ext r = roundHalfEven(value);
    if (!fitsAfterTrunc<std::int32_t>(r))
        numeric_detail::throwRange("Round", value);
    return static_cast<std::int32_t>(r);
}

std::int64_t truncToI64(Ext value)
{
    if (!std::isfinite(value))
        numeric_detail::throwRange("Trunc", value);
    const Ext t = std::trunc(value);
    // 2^63 is exact in Ext; the upper bound must exclude it.
    if (t < -9223372036854775808.0L || t >= 9223372036854775808.0L)
        numeric_detail::throwRange("Trunc", value);
    return static_cast<std::int64_t>(t);
}

std::int64_t roundToI64(Ext value)
{
    if (!std::isfinite(value))
        numeric_detail::throwRange("Round", value);
    const Ext r = roundHalfEven(value);
    // The same bounds as truncToI64, applied after rounding.
    if (r < -9223372036854775808.0L || r >= 9223372036854775808.0L)
        numeric_detail::throwRange("Round", value);
    return static_cast<std::int64_t>(r);
}

Ext requireFinite(Ext value, const char* what)
{
    if (!std::isfinite(value))
        numeric_detail::throwRange(what, value);
    return value;
}
