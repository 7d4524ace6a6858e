#pragma once

#include "casecalc/CalcContext.h"

#include <vector>

// The bytes of a calculation context as they are now: equal before and after a run when nothing wrote to it, the
// capitalisation values, the caches, the counters and the loaded tax year included.
inline std::vector<unsigned char> ContextBytes(const CalcContext& context)
{
    const auto* first = reinterpret_cast<const unsigned char*>(&context);
    return {first, first + sizeof context};
}
