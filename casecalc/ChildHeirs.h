#pragma once

struct TKindRecord;
struct TMvarsData;

// Which children inherit. A child exists when it has a birth date. A child named with "(+)" died before its
// parents: its grandchildren (TKindRecord::Kleinkinderen) take its place. Without grandchildren nobody takes it,
// so it is no heir: it acquires nothing and counts in no division, in every testament form and scenario.
// Tested in tests/casecalc/FamilyShapes_test.cpp; tests/printing/core/TmAfdrukHeirs_test.cpp checks that the
// calculation and the report read every shape of a child row alike.

// The row holds a child: it has a birth date. A row without one is no child, whatever its name and grandchildren.
[[nodiscard]] bool ChildExists(const TKindRecord& child);
// The child is marked as having died before its parents ("(+)" in its name).
[[nodiscard]] bool IsDeceasedChild(const TKindRecord& child);
// The child exists, died before its parents and has no grandchildren: it is left out of every division.
[[nodiscard]] bool IsLeftOutChild(const TKindRecord& child);
// The child exists and inherits, itself or through its grandchildren.
[[nodiscard]] bool IsChildHeir(const TKindRecord& child);
// Child i (1..8) of the case inherits; false for another i.
[[nodiscard]] bool IsChildHeir(const TMvarsData& data, int child);
// How many children of the case are left out.
[[nodiscard]] int LeftOutChildCount(const TMvarsData& data);
