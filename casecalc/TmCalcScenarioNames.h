#pragma once

#include "base/errors.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TMvars.h"
#include "casecalc/ZulCalc.h"
#include "casecalc/ZulKap.h"

#include <string>

// Figures the pages, the charts, the warnings and the reports read that are no case field of their own: the year's
// fiscal parameters, the indexed partner exemption and the totals of the base situation. Each reads the one
// storage, never a copy. Tested in tests/casecalc/TmCalcScenarioNames_test.cpp.

// The year's fiscal parameters by the names the inheritance-tax tool uses are those of the program's context
// (programcase/ProgramCase.h).

// The base situation as the timeline chart reads it: parent 2 dies first (EersteStervende 1), and the totals of
// asset groups 1 to 3 (row bezitrij::Totaal of each group), summed wide so three large totals cannot overflow:
// after a calculation the figure of TotaalBezitNu, read from the base situation the chart draws.
[[nodiscard]] inline bool Ouder2OverlijdtEerst(const TUitgangssituatie& b) { return b.EersteStervende == 1; }
[[nodiscard]] inline std::int64_t TotaalBezitGroep1tot3(const TUitgangssituatie& b)
{
    std::int64_t total = 0;
    for (int g = 1; g <= bgOuder2; ++g)
        total += b.Bezit[g][bezitrij::Totaal].Waarde.get();
    return total;
}

// The testament forms divide an estate between the survivor and the children: without a second parent they do not
// apply, and the Testament page and the forms' report sections show this line in place of their figures.
inline constexpr const char* kFormsWithoutPartner =
    "Zonder tweede ouder zijn de testamentvormen niet van toepassing; de erfbelasting van de kinderen staat bij "
    "Scenarios.";
// Without a partner and without children the scenarios have no heir: their taxes are 0, and they say why.
inline constexpr const char* kScenariosWithoutHeir =
    "Er is geen partner en geen kind ingevuld: de scenario's hebben geen erfgenaam en dus geen erfbelasting.";
