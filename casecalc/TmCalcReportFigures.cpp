// The report figures beyond the stored results; see TmCalcReportFigures.h.

#include "casecalc/TmCalcReportFigures.h"

#include "casecalc/CaseFields.h"
#include "casecalc/ChildHeirs.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/ZulCalc.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

using i64 = std::int64_t;

// Tariff group 1 over an amount less the year's child exemption, the amount held to 32 bits.
i64 FirstGroupTaxAfterChildExemption(const TJaarParameters& year, i64 amount)
{
    std::int32_t marginal = 0;
    const i64 taxable = amount - year.childExemption;
    return TaxInBracketsTotal(year, static_cast<std::int32_t>(std::clamp<i64>(taxable, INT32_MIN, INT32_MAX)), 1,
                              marginal);
}

i64 TruncPerHead(i64 amount, i64 heads)
{
    return static_cast<i64>(std::trunc(static_cast<Ext>(amount) / static_cast<Ext>(heads) + 0.001L));
}

} // namespace

SecondDeathChildFigures SecondDeathChildTax(const TMvarsData& data, const TJaarParameters& year, int s)
{
    const TScenarioRecord& S = data.Scenarios[s];
    const TScenarioHelft& first = data.ScenarioResultaten[s].Ovl1;
    const TScenarioHelft& second = data.ScenarioResultaten[s].Ovl2;
    const std::int32_t childrenFirst = data.Uitgangssituatie.KinderenOvl1;
    const std::int32_t childrenSecond = data.Uitgangssituatie.KinderenOvl2;
    SecondDeathChildFigures f;
    f.childExemption = second.VrijstellingKind;
    f.taxPerChild = second.ErfbelastingPerKind;
    f.taxChildren = second.BelastingKinderen;
    if (S.TestamentCode != stTweetraps || childrenSecond <= 0)
        return f;
    f.twoStage = true;
    std::int32_t marginal = 0;
    std::int32_t taxable = 0;
    // A child's tax at the second death, as the scenarios compute it (ChildTax of TmCalcScenario.h).
    const auto childTax = [&](i64 amount) -> i64 {
        f.childExemption = data.GeindexeerdeBedragen[giKindOvl2];
        taxable = std::max(0, sub32(static_cast<std::int32_t>(amount), f.childExemption));
        return TaxByTariffGroupTotal(year, tgGroep1, taxable, marginal);
    };
    // Only the survivor's children may inherit at the second death: without children at the first death
    // there is no expected first-death part.
    if (S.ErfdeelLLTeller > 0 && S.ErfdeelLLNoemer > 0) {
        f.survivorShare = true;
        f.expected = childrenFirst > 0 ? TruncAmount(static_cast<Ext>(first.VerkrijgingLL) / childrenFirst) : 0;
        const i64 sum = first.VerkrijgingPerKind + f.expected;
        const i64 sumTax = childTax(sum);
        f.expectedTax =
            sum != 0 ? TruncAmount(static_cast<Ext>(f.expected) / static_cast<Ext>(sum) * static_cast<Ext>(sumTax)) : 0;
        f.shareTax = childTax(second.VerkrijgingPerKind);
        // A joint child's; the total stays the calculation's, where the first to die's children pay the first
        // stage's part and the survivor's children the tax on their own shares.
        f.taxPerChild = static_cast<std::int32_t>(f.shareTax + f.expectedTax);
    } else {
        f.expected = childrenFirst > 0 ? TruncAmount(static_cast<Ext>(LeftAtFirstDeath(S)) / childrenFirst) : 0;
        f.expectedTax = childTax(f.expected);
    }
    return f;
}

GrandchildFigures GrandchildrenAtChildDeath(const TMvarsData& data, const TJaarParameters& year, int s, int child)
{
    GrandchildFigures f;
    const TKindRecord& k = data.Kinderen[child];
    // A child who died before its parents leaves nothing at a death of its own: its grandchildren took its place.
    if (k.Kleinkinderen <= 0 || !ChildExists(k) || IsDeceasedChild(k))
        return f;
    f.grandchildren = k.Kleinkinderen;
    f.gross = data.ScenarioResultaten[s].Ovl1.AandeelPerKind;
    if (data.Scenarios[s].TestamentCode == stIkOpa) {
        f.debt = i64{data.IkOpaRegels[s][child][ikopa::Vordering]} * f.grandchildren;
        f.net = f.gross - f.debt;
        f.share = TruncPerHead(f.net, f.grandchildren);
    } else {
        f.net = f.gross;
        f.share = TruncPerHead(f.gross, f.grandchildren);
    }
    f.taxPerGrandchild = FirstGroupTaxAfterChildExemption(year, f.share);
    f.tax = f.taxPerGrandchild * f.grandchildren;
    return f;
}

IkOpaChildDeathFigures IkOpaAtChildDeath(const TMvarsData& data, const TJaarParameters& year)
{
    const auto& numbers = data.Getallen;
    IkOpaChildDeathFigures f;
    f.grandchildren = numbers[getal::IkOpaAantalKleinkinderen] == 0 ? 1 : i64{numbers[getal::IkOpaAantalKleinkinderen]};
    f.claim = numbers[getal::IkOpaLegaatKleinkind];
    f.net = numbers[getal::IkOpaBezitGrootouder] - f.claim * f.grandchildren;
    f.share = TruncPerHead(f.net, f.grandchildren);
    f.taxCharge = FirstGroupTaxAfterChildExemption(year, f.claim + f.share);
    f.taxLegacy = FirstGroupTaxAfterChildExemption(year, f.share);
    return f;
}
