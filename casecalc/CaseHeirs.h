#pragma once

#include "casecalc/ChildHeirs.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalc.h"

#include <string>
#include <string_view>

// The children who inherit as the pages, the warnings and the reports name them (who is an heir: ChildHeirs.h).
// Tested in tests/casecalc/CaseHeirs_test.cpp.

// Child 1..8 is filled in (has a birth date) and is named with "(+)".
[[nodiscard]] inline bool IsDeceasedChild(const TMvarsData& data, int child)
{
    return ChildExists(data.Kinderen[child]) && IsDeceasedChild(data.Kinderen[child]);
}

// The children who inherit, itself or through their children.
[[nodiscard]] inline int HeirChildCount(const TMvarsData& data)
{
    int count = 0;
    for (int i = 1; i <= kChildren; ++i)
        count += IsChildHeir(data, i) ? 1 : 0;
    return count;
}

// The line the pages, the warnings and the report show for a child who died without children (cp1252, as the case
// keeps the name).
[[nodiscard]] inline std::string LeftOutChildLine(const TMvarsData& data, int child)
{
    std::string name(data.Kinderen[child].Naam.view());
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name + " is overleden zonder kinderen en erft niet.";
}

// The lines of all such children, one a line, in the order of the children.
[[nodiscard]] inline std::string LeftOutChildrenText(const TMvarsData& data)
{
    std::string text;
    for (int i = 1; i <= kChildren; ++i)
        if (IsLeftOutChild(data.Kinderen[i]))
            text += (text.empty() ? "" : "\n") + LeftOutChildLine(data, i);
    return text;
}

// The testament forms divide an estate between the survivor and the children: a couple without a child who
// inherits has nothing to divide, and the Testament page and the forms' report sections show this line instead.
inline constexpr const char* kFormsWithoutChildren =
    "Zonder kinderen zijn de testamentvormen niet van toepassing; de erfbelasting staat bij Scenarios.";

// A survivor and at least one child who inherits: the testament forms have something to divide.
[[nodiscard]] inline bool FormsApply(const TMvarsData& data)
{
    return HasSecondParent(data) && HeirChildCount(data) > 0;
}
