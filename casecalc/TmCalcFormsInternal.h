#pragma once

#include "casecalc/CalcContext.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/CaseFields.h"
#include "casecalc/ChildHeirs.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalc.h"

#include <cstdint>

// Small helpers shared by the testament-form files; not for use outside casecalc/TmCalc*.cpp.
namespace tmcalc_forms {

inline constexpr int kTopUpForms = 6; // forms that can carry a top-up legacy: 1..6
// More years between the deaths than any case can mean; it bounds the yearly loops.
inline constexpr std::int32_t kMaxYears = 1000;

inline Ext X(std::int32_t value) { return static_cast<Ext>(value); }

} // namespace tmcalc_forms

// OuderWaarden of parent index 0 or 1.
inline Arr1<I32, 100>& CaseCalc::P(int parentIndex) const { return data.OuderWaarden[OuderNr(parentIndex)]; }

inline TVormResultaat& CaseCalc::Form(int r, int f) const { return data.VormResultaten[r][f]; }

// Kar1[kar1::RenteSoort] "s" in either case: the claim bears compound interest.
inline bool CaseCalc::CompoundClaimInterest() const
{
    const auto v = data.Kar1[kar1::RenteSoort].view();
    return v == "s" || v == "S";
}

inline bool CaseCalc::ChildInherits(int c) const
{
    if (context.heirsOf == &data && c >= 1 && c <= kChildren)
        return (context.heirs >> c & 1U) != 0;
    return IsChildHeir(data.Kinderen[c]);
}
