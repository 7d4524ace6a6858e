#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct TMvarsData;
struct TJaarParameters;

// The figures the scenario and Ik-opa reports print beyond the stored results: who acquires at a death and each
// child's tax there (the pages and the warnings read them too), the grandchildren's tax when the children die, and
// the Ik-opa testament at the child's death. Worked out from the results that CalcScenarios and RecalcCase leave, on
// demand, from a computed record and the year's fiscal parameters; they change nothing. Amount arithmetic raises as
// the calculation does (IntOverflowError, RangeError). Tested in tests/casecalc/TmCalcReportFigures_test.cpp.

// Who acquires at a death and what each child pays there: the one rule that the pages "Eerste ovl" and "Tweede ovl",
// the scenario report and the warnings follow, read from the computed record.

// Child 1..8 acquires at death 1 or 2 of scenario s (1..8): at the first death an heir of the first to die; at the
// second an heir of the survivor, and a child who inherited at the first death when it acquires here the interest of
// its claim above 6 % or, under the two-stage testament, its second stage.
[[nodiscard]] bool AcquiresAtDeath(const TMvarsData& data, int s, int death, int child);
// The child acquires there and pays its own tax: it lives (the grandchildren of a child who died first pay in its
// place, in their branch).
[[nodiscard]] bool PaysOwnTaxAtDeath(const TMvarsData& data, int s, int death, int child);

// The children's taxes of death 1 or 2 of scenario s (1..8), child by child as far as the record tells them apart.
// Under the two-stage testament at the second death the survivor's child pays on its share, the first to die's child
// on its second stage, a joint child on both: the stage and its tax are worked out as the scenarios do.
struct DeathChildFigures
{
    std::array<bool, 9> taxed{}; // child 1..8 pays its own tax here (PaysOwnTaxAtDeath)
    std::array<std::int32_t, 9> tax{}; // what each pays; valid when known
    std::int32_t children = 0; // the children taxed
    bool known = false; // the children's own taxes add up to the record's BelastingKinderen
    bool twoStage = false; // testament code 6 at the second death, with children of the first to die
    std::int32_t share = 0; // twoStage: the survivor's child's own share (VerkrijgingPerKind)
    std::int32_t stage = 0; // twoStage: the second stage per child of the first to die
    std::int32_t stageTax = 0; // twoStage: the part of a child's tax that falls on the stage
};
[[nodiscard]] DeathChildFigures ChildrenAtDeath(const TMvarsData& data, const TJaarParameters& year, int s, int death);

// What each other acquirer of a person alone without heirs acquires at its death in scenario s: what it leaves less
// the legacies the calculation pays the grandchildren (LegateesAtFirstDeath), shared; 0 without other acquirers.
[[nodiscard]] std::int32_t OtherAcquisitionAlone(const TMvarsData& data, int s);

// The Ik-opa testament of scenario s beside legacies per grandchild at the first death, as the warnings list it and
// the report prints it (cp1252, one line each); none without such legacies. The testament takes the children's
// shares, so the calculation leaves out legacies the children bear, which the second line says.
[[nodiscard]] std::vector<std::string> IkOpaLegacyLines(const TMvarsData& data, int s);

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
