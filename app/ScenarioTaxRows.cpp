#include "app/ScenarioTaxRows.h"

#include "casecalc/CaseHeirs.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcScenario.h"

#include <algorithm>

namespace {

bool LivingHeir(const TMvarsData& data, int death, int c)
{
    const bool heir = death == 1 ? IsHeirAtFirstDeath(data, c) : IsHeirAtSecondDeath(data, c);
    return heir && !IsDeceasedChild(data, c) && data.Plaatsvervulling[c] <= 0;
}

} // namespace

DeathTaxRows TaxRowsOf(const TMvarsData& data, int s, int death)
{
    DeathTaxRows rows;
    const TScenarioRecord& S = data.Scenarios[s];
    const TScenarioHelft& H = death == 1 ? data.ScenarioResultaten[s].Ovl1 : data.ScenarioResultaten[s].Ovl2;
    const TScenarioTestament code = TestamentCodeOf(S.TestamentLetter.view());
    rows.applies = code != stOnbekend;
    if (!rows.applies)
        return rows;
    rows.total = H.Erfbelasting.get();
    rows.survivor = death == 1 ? H.ErfbelastingLL.get() : 0;
    rows.childrenTotal = H.BelastingKinderen.get();
    for (int c = 1; c <= 8; ++c)
        rows.branches += H.TakBelasting[c].get();
    rows.grandchildren = H.BelastingKleinkinderen.get() - rows.branches;

    // Who acquires at this death and what each pays as far as the record tells it child by child.
    const bool twoStage = death == 2 && code == stTweetraps;
    const bool ownChildren =
        death == 1 ? data.Uitgangssituatie.KinderenOvl1 > 0 : data.Uitgangssituatie.KinderenOvl2 > 0;
    std::int64_t sum = 0;
    for (int c = 1; c <= 8; ++c) {
        const bool here = ownChildren && LivingHeir(data, death, c);
        // Under Tweetraps the first to die's children acquire the first stage at the second death as well.
        const bool firstStage = twoStage && LivingHeir(data, 1, c);
        if (!here && !firstStage)
            continue;
        rows.childTaxed[static_cast<std::size_t>(c)] = true;
        ++rows.children;
        std::int32_t tax = 0;
        if (!here)
            tax = 0;
        else if (death == 1 && code == stIkOpa)
            tax = H.IkOpaBelastingKind[c].get();
        else if (H.LegaatTlvKinderen)
            tax = H.BelastingKind[c].get();
        else
            tax = H.ErfbelastingPerKind.get();
        rows.childTax[static_cast<std::size_t>(c)] = tax;
        sum += tax;
    }
    if (twoStage && sum != rows.childrenTotal) {
        // The first stage's tax per child is in the total only: with the children's own legacies every child of the
        // first to die pays it beside its own tax; otherwise the survivor's children's tax per child holds it and
        // the first to die's own children pay it alone.
        std::int32_t takers = 0;
        for (int c = 1; c <= 8; ++c)
            if (rows.childTaxed[static_cast<std::size_t>(c)] &&
                (H.LegaatTlvKinderen ? LivingHeir(data, 1, c) : !LivingHeir(data, 2, c) || !ownChildren))
                ++takers;
        const std::int64_t rest = rows.childrenTotal - sum;
        if (takers > 0 && rest % takers == 0)
            for (int c = 1; c <= 8; ++c)
                if (rows.childTaxed[static_cast<std::size_t>(c)] &&
                    (H.LegaatTlvKinderen ? LivingHeir(data, 1, c) : !LivingHeir(data, 2, c) || !ownChildren)) {
                    rows.childTax[static_cast<std::size_t>(c)] += static_cast<std::int32_t>(rest / takers);
                    sum += rest / takers;
                }
    }
    rows.perChildKnown = rows.children > 0 && sum == rows.childrenTotal;
    if (rows.perChildKnown) {
        rows.uniform = true;
        bool first = true;
        for (int c = 1; c <= 8; ++c) {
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
        rows.otherTax = static_cast<std::int32_t>(rest / others);
        const std::int64_t left =
            death == 1 ? std::max<std::int64_t>(0, std::int64_t{LeftAtFirstDeath(S)} -
                                                       std::int64_t{FirstDeathLegacyPerGrandchild(data, S)} *
                                                           GrandchildCount(data, 0))
                       : S.BezitOvl2.get();
        rows.otherAcquisition = static_cast<std::int32_t>(left / others);
    } else {
        rows.toState = static_cast<std::int32_t>(rest);
    }
    return rows;
}
