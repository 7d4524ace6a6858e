#pragma once

#include "base/numeric.h"
#include "casecalc/TMvars.h"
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

// The indexed partner exemption at the first death less parent's (1 or 2) imputation, never below the indexed
// minimum: what that parent as the survivor is exempt for.
[[nodiscard]] std::int32_t PartnerExemptionAfterImputation(const TMvarsData& data, int parent);

// Which parent dies first "on paper". The case keeps it as the choice Kar1[kar1::WieEerst] ("1" or "2", empty until
// chosen) and as a parent index (EersteStervendeIndex, Uitgangssituatie.EersteStervende: 0 parent 1, 1 parent 2), as
// its file stores them; the functions below convert where the case is read and written.
enum class WhoDiesFirst : std::uint8_t {
    NotChosen,
    Parent1,
    Parent2,
};

// Kar1[kar1::WieEerst] as entered: "1" or "2"; any other text is no choice.
[[nodiscard]] constexpr WhoDiesFirst WhoDiesFirstOf(std::string_view wieEerst)
{
    if (wieEerst == "1")
        return WhoDiesFirst::Parent1;
    if (wieEerst == "2")
        return WhoDiesFirst::Parent2;
    return WhoDiesFirst::NotChosen;
}

// The parent index the case stores: 1 when parent 2 dies first, else 0 (parent 1 also when there is no choice).
[[nodiscard]] constexpr int ParentIndexOf(WhoDiesFirst first) { return first == WhoDiesFirst::Parent2 ? 1 : 0; }

// The other parent (the survivor of the one who dies first); no choice stays no choice.
[[nodiscard]] constexpr WhoDiesFirst OtherParent(WhoDiesFirst parent)
{
    switch (parent) {
    case WhoDiesFirst::Parent1:
        return WhoDiesFirst::Parent2;
    case WhoDiesFirst::Parent2:
        return WhoDiesFirst::Parent1;
    case WhoDiesFirst::NotChosen:
        break;
    }
    return WhoDiesFirst::NotChosen;
}

// A child's TKindRecord::ErftVan (0 joint, 1 or 2 of that parent alone) makes it the child of this parent alone.
[[nodiscard]] constexpr bool IsChildOfOnly(std::int32_t erftVan, WhoDiesFirst parent)
{
    return (parent == WhoDiesFirst::Parent1 && erftVan == 1) || (parent == WhoDiesFirst::Parent2 && erftVan == 2);
}

// The choice of who dies first as the case stores it in Kar1[kar1::WieEerst]: "1" or "2"; anything else (empty, a
// damaged "3") is no choice. The one place that reads the stored letter; pages and warnings ask it whether a
// choice is still to be made.
[[nodiscard]] WhoDiesFirst ChosenFirstToDie(const TMvarsData& data);

// Who dies first: Kar1[kar1::WieEerst]. Without a partner there is one death, that of parent 1, whatever
// Kar1[kar1::WieEerst] holds (a leftover "2", an empty value).
[[nodiscard]] WhoDiesFirst FirstToDie(const TMvarsData& data);

// The Testament page's figures per regime (0, 1) and form (1..7), element 0 unused: the total tax with oprenting as a
// percentage of the estate, and the children's acquisition at the first death (estate less the partner's share).
struct TestamentFormFigures
{
    std::array<std::array<Ext, kForms + 1>, kRegimes> TotaalPerc{};
    std::array<std::array<std::int32_t, kForms + 1>, kRegimes> KindVerkrijgingOvl1{};
};
[[nodiscard]] TestamentFormFigures TestamentFiguresOf(const TMvarsData& data);

// Some scenario has testament code 9 (Ik-opa).
[[nodiscard]] bool AnyScenarioIkOpa(const TMvarsData& data);

// --- Scenario helpers ---

// Trunc(x + 1e-6) as an amount; RangeError outside the 32-bit range.
[[nodiscard]] std::int32_t TruncAmount(Ext x);
