#pragma once

#include "base/numeric.h"

#include <cstdint>

// Rounding, comparison and power shared by the calculation and the controls, each with its fixed epsilon.

// Halves rounded towards plus infinity (2.5 -> 3, -2.5 -> -2); 0 when |x| > 2147483647 or x is not finite.
[[nodiscard]] std::int32_t RoundToInt(Ext x);

// Truncation after moving x 1e-8 away from zero (2.99999999999 -> 3); 0 outside the 32-bit range.
[[nodiscard]] std::int32_t TruncToInt(Ext x);

// True when a and b differ by at most 1e-8.
[[nodiscard]] bool SameFloat(Ext a, Ext b);
[[nodiscard]] bool SameFloatTol(Ext tolerance, Ext a, Ext b);

// base^exponent as e^(exponent * ln base). A negative base with a fractional exponent gives 0. A base of 0
// gives 0 for a positive exponent and 1 for exponent 0; a negative base with a whole exponent is computed
// exactly by repeated multiplication (no caller passes either, but neither may produce NaN).
[[nodiscard]] Ext Power(Ext base, Ext exponent);

[[nodiscard]] inline std::int32_t IntMax(std::int32_t a, std::int32_t b) { return a > b ? a : b; }
[[nodiscard]] inline std::int32_t IntMin(std::int32_t a, std::int32_t b) { return a < b ? a : b; }
[[nodiscard]] inline std::int32_t NonNegative(std::int32_t a) { return a < 0 ? 0 : a; }
[[nodiscard]] inline Ext FloatMax(Ext a, Ext b) { return a > b ? a : b; }
[[nodiscard]] inline Ext FloatMin(Ext a, Ext b) { return a < b ? a : b; }
