/*
 * Rounding, comparison and power helpers on Ext, each with a fixed epsilon or limit.
 */
#include "base/ExtFunc.h"

#include <cmath>

namespace {

constexpr Ext kInt32Max = 2147483647.0L;

} // namespace

std::int32_t RoundToInt(Ext x)
{
    // A value that is not finite or is outside the 32-bit range gives 0.
    if (!std::isfinite(x) || std::fabs(x) > kInt32Max)
        return 0;
    const Ext t = std::trunc(x);
    // The fraction keeps the sign of x: for -2.5 it is -0.5, which is not below -0.5, so the
    // result is -2.
    const Ext f = x - t;
    auto result = static_cast<std::int32_t>(t);
    if (x >= 0) {
        if (f >= 0.5L)
            ++result;
    } else if (f < -0.5L) {
        --result;
    }
    return result;
}

std::int32_t TruncToInt(Ext x)
{
    if (!std::isfinite(x) || std::fabs(x) > kInt32Max)
        return 0;
    // Moving 1e-8 away from zero cannot leave the range: the nearest whole number beyond the limit is farther.
    return static_cast<std::int32_t>(std::trunc(x >= 0 ? x + 1e-8L : x - 1e-8L));
}

bool SameFloat(Ext a, Ext b) { return std::fabs(a - b) <= 1e-8L; }

bool SameFloatTol(Ext tolerance, Ext a, Ext b) { return std::fabs(a - b) <= tolerance; }

Ext Power(Ext base, Ext exponent)
{
    // Whether the exponent is whole is needed only for a negative base.
    const bool wholeExponent = std::trunc(exponent) == exponent;
    if (base > 0)
        return std::exp(exponent * std::log(base));
    if (base == 0) {
        if (exponent == 0)
            return 1;
        if (exponent > 0)
            return 0;
        throw RangeError("Power: 0 to a negative exponent");
    }
    // A negative base with a fractional exponent gives 0 rather than NaN.
    if (!wholeExponent)
        return 0;
    return std::pow(base, exponent);
}
