/*
 * Decides from a child row's birth date, its "(+)" name mark and its grandchild count whether the
 * child exists, is left out or inherits; each check builds on the ones before it.
 */
#include "casecalc/ChildHeirs.h"

#include "casecalc/TMvars.h"

#include <string_view>

bool ChildExists(const TKindRecord& child) { return !child.GebDatum.empty(); }

bool IsDeceasedChild(const TKindRecord& child) { return child.Naam.view().find("(+)") != std::string_view::npos; }

bool IsLeftOutChild(const TKindRecord& child)
{
    // A negative grandchild count also leaves the child out.
    return ChildExists(child) && IsDeceasedChild(child) && child.Kleinkinderen <= 0;
}

bool IsChildHeir(const TKindRecord& child) { return ChildExists(child) && !IsLeftOutChild(child); }

bool IsChildHeir(const TMvarsData& data, int child)
{
    // The range test runs first, so an index outside 1..8 returns false without reading Kinderen.
    return child >= 1 && child <= kChildren && IsChildHeir(data.Kinderen[child]);
}

int LeftOutChildCount(const TMvarsData& data)
{
    int count = 0;
    for (int i = 1; i <= kChildren; ++i)
        count += IsLeftOutChild(data.Kinderen[i]) ? 1 : 0;
    return count;
}
