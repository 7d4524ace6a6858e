/*
 * Puts together the tax breakdown of one death of one scenario from figures already in the
 * computed record. It reads the death's result half (Ovl1 or Ovl2), checks the testament letter,
 * takes who acquires from ChildrenAtDeath, and gives what is left of the total either to the other
 * acquirers or to the State. Nothing is calculated anew; stored figures are only read and
 * subtracted.
 */
#include "app/pages/ScenarioTaxRows.h"

#include "casecalc/CaseHeirs.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcReportFigures.h"
#include "casecalc/TmCalcScenario.h"

#include <algorithm>

DeathTaxRows TaxRowsOf(const TMvarsData& data, const TJaarParameters& year, int s, int death)
{
    DeathTaxRows rows;
    const TScenarioRecord& S = data.Scenarios[s];
    const TScenarioHelft& H = death == 1 ? data.ScenarioResultaten[s].Ovl1 : data.ScenarioResultaten[s].Ovl2;
    const TScenarioTestament code = TestamentCodeOf(S.TestamentLetter.view());
    // A letter that gives no known testament code returns the rows with every figure left at zero.
    rows.applies = code != stOnbekend;
    if (!rows.applies)
        return rows;
    rows.total = H.Erfbelasting.get();
    rows.survivor = death == 1 ? H.ErfbelastingLL.get() : 0;
    rows.childrenTotal = H.BelastingKinderen.get();
    for (int c = 1; c <= kChildren; ++c)
        rows.branches += H.TakBelasting[c].get();
    // The branches' taxes are part of BelastingKleinkinderen, so they are taken out: 5000 for all
    // grandchildren with 3000 in branches leaves 2000.
    rows.grandchildren = H.BelastingKleinkinderen.get() - rows.branches;

    // Who acquires at this death and what each pays, as the report and the warnings name them.
    const DeathChildFigures children = ChildrenAtDeath(data, year, s, death);
    const bool ownChildren =
        death == 1 ? data.Uitgangssituatie.KinderenOvl1 > 0 : data.Uitgangssituatie.KinderenOvl2 > 0;
    rows.childTaxed = children.taxed;
    rows.childTax = children.tax;
    rows.children = children.children;
    rows.perChildKnown = children.known;
    // The first taxed child sets perChild and any later child that differs clears uniform. With
    // taxes 400, 400 and 350, perChild is 400 and uniform is false. With no taxed child, uniform
    // stays true and perChild stays 0.
    if (rows.perChildKnown) {
        rows.uniform = true;
        bool first = true;
        for (int c = 1; c <= kChildren; ++c) {
            if (!rows.childTaxed[static_cast<std::size_t>(c)])
                continue;
            if (first)
                rows.perChild = rows.childTax[static_cast<std::size_t>(c)];
            else if (rows.childTax[static_cast<std::size_t>(c)] != rows.perChild)
                rows.uniform = false;
            first = false;
        }
    }

    // What is left of the total the other acquirers pay; without them, where the estate falls to the State.
    const std::int64_t rest =
        std::int64_t{rows.total} - rows.survivor - rows.childrenTotal - rows.branches - rows.grandchildren;
    const std::int32_t others = data.Uitgangssituatie.AantalVerkrijgers.get();
    const bool noHeirs = death == 1 ? !HasSecondParent(data) && !ownChildren : !ownChildren;
    if (noHeirs && others > 0) {
        rows.others = others;
        rows.othersTotal = static_cast<std::int32_t>(rest);
        // Integer division: 1500 over 4 acquirers gives 375 each, with 1500 together.
        rows.otherTax = static_cast<std::int32_t>(rest / others);
        rows.otherAcquisition = death == 1 ? OtherAcquisitionAlone(data, s) : S.BezitOvl2.get() / others;
    } else {
        // In every other case the rest is shown as the State's row.
        rows.toState = static_cast<std::int32_t>(rest);
    }
    return rows;
}
