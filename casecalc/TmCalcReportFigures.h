#pragma once

#include <cstdint>

struct TMvarsData;
struct TJaarParameters;

// The figures the scenario and Ik-opa reports print beyond the stored results: the children's tax at the second
// death of a two-stage testament, the grandchildren's tax when the children die, and the Ik-opa testament at the
// child's death. Worked out from the results that CalcScenarios and RecalcCase leave, on demand, from a computed
// record and the year's fiscal parameters; they change nothing. Amount arithmetic raises as the calculation does (IntOverflowError,
// RangeError). Tested in tests/casecalc/TmCalcReportFigures_test.cpp.

// The per-child figures of the second death of scenario s (1..8). For a two-stage testament (code 6) the
// children's tax counts the part of the first death's acquisition that a child can still expect; every other
// code gives the stored figures of the second half with nothing expected.
struct SecondDeathChildFigures
{
    bool twoStage = false; // testament code 6 with children at the second death
    bool survivorShare = false; // two-stage with the survivor's share as a fraction
    std::int64_t expected = 0; // the expected part of the first death, per child
    std::int64_t expectedTax = 0; // the tax on it
    std::int64_t shareTax = 0; // survivorShare: the tax on the child's own share
    std::int32_t childExemption = 0; // the child exemption at the second death
    std::int32_t taxPerChild = 0; // the children's tax per child
    std::int32_t taxChildren = 0; // the children's tax of all children
};
[[nodiscard]] SecondDeathChildFigures SecondDeathChildTax(const TMvarsData& data, const TJaarParameters& year, int s);

// One child's grandchildren when the child dies after an Ik-opa scenario (code 9: the child owes its
// grandchildren the claim of the testament) or after another scenario while some scenario uses code 9.
struct GrandchildFigures
{
    std::int64_t grandchildren = 0; // 0: no grandchildren, no birth date or died first; nothing is printed
    std::int64_t gross = 0; // the child's nominal acquisition at the first death
    std::int64_t debt = 0; // code 9: the claims of the grandchildren
    std::int64_t net = 0; // gross - debt
    std::int64_t share = 0; // per grandchild, truncated (negative when the debt exceeds the estate)
    std::int64_t taxPerGrandchild = 0; // tariff group 1 over the share less the child exemption
    std::int64_t tax = 0; // taxPerGrandchild x grandchildren
};
[[nodiscard]] GrandchildFigures GrandchildrenAtChildDeath(const TMvarsData& data, const TJaarParameters& year, int s,
                                                          int child);

// The Ik-opa testament at the death of the child, as the Ik-opa section prints it.
struct IkOpaChildDeathFigures
{
    std::int64_t grandchildren = 0; // at least 1
    std::int64_t claim = 0; // nominal claim per grandchild
    std::int64_t net = 0; // the grandparent's estate less the claims
    std::int64_t share = 0; // per grandchild, truncated
    std::int64_t taxCharge = 0; // "opa legt last op": the share and the claim taxed per grandchild
    std::int64_t taxLegacy = 0; // "opa legateert": the share alone
};
[[nodiscard]] IkOpaChildDeathFigures IkOpaAtChildDeath(const TMvarsData& data, const TJaarParameters& year);
