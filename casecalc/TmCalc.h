#pragma once

#include "base/numeric.h"
#include "casecalc/ZulCalc.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct TMvarsData;

// The case calculation over the records of TMvars.h. Headless and deterministic: every result follows from the
// case records alone. Amount arithmetic is checked and throws IntOverflowError or RangeError; the caller's
// error routine reports it. Tested in tests/casecalc/tmcalc_person_test.cpp.

// --- Person data, estate and asset groups ---

// The calculation date as the calculation uses it: Str40[str40::Berekeningsdatum], or today's date ("ddmmyyyy") while
// it is empty, as a new case starts with today's.
[[nodiscard]] std::string CalculationDate(const TMvarsData& data);

// count times: amount += Trunc(amount x percentage / 100 + 0.5). Throws IntOverflowError when the amount
// exceeds 1073741823 (2^30 - 1). count <= 0 returns the amount.
[[nodiscard]] std::int32_t GrowAmount(std::int32_t amount, std::int32_t count, Ext percentage);

// GrowAmount over a rising number of years (YearlyGrowthRun of ZulCalc.h). Same results and errors as GrowAmount.
class GrowAmountRun : private YearlyGrowthRun
{
public:
    [[nodiscard]] std::int32_t Grow(std::int32_t amount, std::int32_t count, Ext percentage);
};

// The case has a partner: the birth date of parent 2 is not empty.
[[nodiscard]] bool HasSecondParent(const TMvarsData& data);

// Who dies first: Kar1[kar1::WieEerst] ("1" or "2"). Without a partner there is one death, that of parent 1, so "1"
// whatever Kar1[kar1::WieEerst] holds (a leftover "2", an empty value).
[[nodiscard]] std::string_view FirstToDie(const TMvarsData& data);

// The Testament page's figures per regime (0, 1) and form (1..7), element 0 unused: the total tax with oprenting as a
// percentage of the estate, and the children's acquisition at the first death (estate less the partner's share).
struct TestamentFormFigures
{
    std::array<std::array<Ext, 8>, 2> TotaalPerc{};
    std::array<std::array<std::int32_t, 8>, 2> KindVerkrijgingOvl1{};
};
[[nodiscard]] TestamentFormFigures TestamentFiguresOf(const TMvarsData& data);

// Some scenario has testament code 9 (Ik-opa).
[[nodiscard]] bool AnyScenarioIkOpa(const TMvarsData& data);

// --- Scenario helpers ---

// Trunc(x + 1e-6) as an amount; RangeError outside the 32-bit range.
[[nodiscard]] std::int32_t TruncAmount(Ext x);
