/*
 * Builds and throws the RangeError that CheckRange raises for a value outside its bounds.
 */
#include "casecalc/CalcChecks.h"

#include "base/errors.h"

#include <string>

void ThrowRangeCheck(int value, int lo, int hi, const char* what)
{
    // Example: value 9, lo 1, hi 8, what "child" gives "Range check error: child 9 outside 1..8".
    throw RangeError("Range check error: " + std::string(what) + " " + std::to_string(value) + " outside " +
                     std::to_string(lo) + ".." + std::to_string(hi));
}
