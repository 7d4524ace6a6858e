// The report figures beyond the stored results; see TmCalcReportFigures.h.

#include "casecalc/TmCalcReportFigures.h"

#include "base/StrTypes.h"
#include "casecalc/CaseFields.h"
#include "casecalc/CaseHeirs.h"
#include "casecalc/ChildHeirs.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/ZulCalc.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace {

using i64 = std::int64_t;

// Tariff group 1 over an amount less the year's child exemption, the amount held to 32 bits.
i64 FirstGroupTaxAfterChildExemption(const TJaarParameters& year, i64 amount)
{
    std::int32_t marginal = 0;
    const i64 taxable = amount - year.childExemption;
    // The unused marginal out-value is required by TaxInBracketsTotal; the taxable amount is
    // clamped into the 32-bit range before tariff group 1 is applied, so a negative remainder is
    // passed through rather than floored.
    return TaxInBracketsTotal(year, static_cast<std::int32_t>(std::clamp<i64>(taxable, INT32_MIN, INT32_MAX)), 1,
                              marginal);
}

i64 TruncPerHead(i64 amount, i64 heads)
{
    // Adds 0.001 before truncating toward zero, so a quotient that lands just under a whole number
    // still reaches it: 1000/3 gives 333, and -1000/3 gives -333. Callers must pass nonzero heads.
    return static_cast<i64>(std::trunc(static_cast<Ext>(amount) / static_cast<Ext>(heads) + 0.001L));
}

} // namespace

bool AcquiresAtDeath(const TMvarsData& data, int s, int death, int child)
{
    if (death == 1)
        return IsHeirAtFirstDeath(data, child);
    // At the second death, a survivor's heir always acquires; a child of the first to die acquires
    // only when the second death carries excess interest per child or the testament is two-stage.
    if (IsHeirAtSecondDeath(data, child))
        return true;
    const bool laterPart =
        data.ScenarioResultaten[s].Ovl2.RenteBovenmatigPerKind > 0 || data.Scenarios[s].TestamentCode == stTweetraps;
    return laterPart && IsHeirAtFirstDeath(data, child);
}

bool PaysOwnTaxAtDeath(const TMvarsData& data, int s, int death, int child)
{
    // A child who died first is excluded even when it acquires, since its grandchildren pay in its
    // branch.
    return AcquiresAtDeath(data, s, death, child) && !IsDeceasedChild(data, child);
}

namespace {

// The two-stage testament's second stage per child of the first to die and the part of a child's tax that falls on
// it, as the scenarios work them out at the second death.
void SecondStage(const TMvarsData& data, const TJaarParameters& year, int s, DeathChildFigures& f)
{
    const TScenarioRecord& S = data.Scenarios[s];
    const TScenarioHelft& first = data.ScenarioResultaten[s].Ovl1;
    const std::int32_t n1 = data.Uitgangssituatie.KinderenOvl1;
    // A first-death fraction needs both numerator and denominator at least 1; only then does the
    // stage come from the first death's VerkrijgingLL instead of LeftAtFirstDeath.
    const bool fraction = S.ErfdeelLLTeller >= 1 && S.ErfdeelLLNoemer >= 1;
    const std::int32_t nominal = fraction ? first.VerkrijgingLL.get() : LeftAtFirstDeath(S);
    // What passed is held between 0 and the running estate, never below 0.
    const std::int32_t passed = std::clamp(nominal, 0, std::max(0, S.BezitLLLopend.get()));
    // Divides by the first to die's children and truncates, e.g. 90000 over 3 gives 30000; without
    // children the stage is 0.
    f.stage = n1 == 0 ? 0 : TruncAmount(static_cast<Ext>(passed) / n1);
    const auto childTax = [&](std::int32_t amount) {
        std::int32_t marginal = 0;
        // The indexed second-death child exemption is deducted, with the taxable amount floored at
        // 0.
        const std::int32_t taxable = std::max(0, sub32(amount, data.GeindexeerdeBedragen[giKindOvl2]));
        return TaxByTariffGroupTotal(year, tgGroep1, taxable, marginal);
    };
    if (!fraction) {
        f.stageTax = childTax(f.stage);
        return;
    }
    // The part of the tax on the first death's share and the stage together that falls on the stage.
    const std::int32_t whole = add32(first.VerkrijgingPerKind, f.stage);
    // The stage's part of the tax on share plus stage, e.g. share 60000 and stage 30000 put one
    // third of the tax on 90000 on the stage; a non-positive whole or stage gives 0 and avoids
    // dividing by zero.
    f.stageTax = whole <= 0 || f.stage <= 0 ? 0 : TruncAmount(static_cast<Ext>(f.stage) / whole * childTax(whole));
}

} // namespace

DeathChildFigures ChildrenAtDeath(const TMvarsData& data, const TJaarParameters& year, int s, int death)
{
    DeathChildFigures f;
    const TScenarioHelft& H = death == 1 ? data.ScenarioResultaten[s].Ovl1 : data.ScenarioResultaten[s].Ovl2;
    const int code = data.Scenarios[s].TestamentCode;
    // The two-stage split applies only at the second death and only when the first to die had
    // children.
    f.twoStage = death == 2 && code == stTweetraps && data.Uitgangssituatie.KinderenOvl1 > 0;
    if (f.twoStage) {
        f.share = H.VerkrijgingPerKind;
        SecondStage(data, year, s, f);
    }
    i64 sum = 0;
    for (int c = 1; c <= kChildren; ++c) {
        if (!PaysOwnTaxAtDeath(data, s, death, c))
            continue;
        f.taxed[static_cast<std::size_t>(c)] = true;
        ++f.children;
        i64 tax = 0;
        // At the Ik-opa first death, the record holds a separate tax per child.
        if (death == 1 && code == stIkOpa) {
            tax = H.IkOpaBelastingKind[c];
        } else if (f.twoStage) {
            // A joint child pays on its share and its stage; the others on the one they acquire.
            const bool own = IsHeirAtSecondDeath(data, c);
            const bool stage = IsHeirAtFirstDeath(data, c);
            // With legacies charged to children, the record's per-child tax is used and the stage
            // tax is added for a child of the first to die.
            if (H.LegaatTlvKinderen != 0)
                tax = (own ? i64{H.BelastingKind[c]} : 0) + (stage ? f.stageTax : 0);
            else
                tax = own && stage ? i64{H.ErfbelastingPerKind}
                      : own        ? i64{H.ErfbelastingPerKind} - f.stageTax
                                   : f.stageTax;
        } else if (H.LegaatTlvKinderen != 0) {
            tax = H.BelastingKind[c];
        } else {
            tax = H.ErfbelastingPerKind;
        }
        f.tax[static_cast<std::size_t>(c)] = static_cast<std::int32_t>(tax);
        sum += tax;
    }
    // Figures count as known only if some child is taxed and the per-child taxes add up to the
    // record's total.
    f.known = f.children > 0 && sum == H.BelastingKinderen;
    return f;
}

std::int32_t OtherAcquisitionAlone(const TMvarsData& data, int s)
{
    const std::int32_t others = data.Uitgangssituatie.AantalVerkrijgers;
    if (others <= 0)
        return 0;
    const TScenarioRecord& S = data.Scenarios[s];
    // The legacies total is the per-grandchild legacy times the first-death legatees, computed in
    // 64 bits.
    const i64 legacies = i64{FirstDeathLegacyPerGrandchild(data, S)} * LegateesAtFirstDeath(data);
    // The remainder is floored at 0 and then divided by integer division, truncating, among the
    // other acquirers.
    return static_cast<std::int32_t>(std::max<i64>(0, i64{LeftAtFirstDeath(S)} - legacies) / others);
}

std::vector<std::string> IkOpaLegacyLines(const TMvarsData& data, int s)
{
    const TScenarioRecord& S = data.Scenarios[s];
    if (S.TestamentCode != stIkOpa || S.LegaatKleinkinderenOvl1 <= 0)
        return {};
    std::vector<std::string> lines{"Ik-opa testament \xE9n daarbij apart legaten aan kleinkinderen ??"};
    // The second line appears only when LegaatTlvOvl1 is "k"; the amount is formatted with
    // thousands separators at width 10 and then trimmed.
    if (S.LegaatTlvOvl1 == "k")
        lines.push_back("De legaten tlv kinderen (\x80 " + Trim(FormatThousands64(S.LegaatKleinkinderenOvl1, 10)) +
                        " per kleinkind) zijn niet meegerekend");
    return lines;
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
        // Under Ik-opa, the debt is the claim per grandchild times the grandchildren, e.g. 50000
        // by 2 is 100000, leaving 200000 net of 300000 and 100000 each.
        f.debt = i64{data.IkOpaRegels[s][child][ikopa::Vordering]} * f.grandchildren;
        f.net = f.gross - f.debt;
        f.share = TruncPerHead(f.net, f.grandchildren);
    } else {
        f.net = f.gross;
        f.share = TruncPerHead(f.gross, f.grandchildren);
    }
    f.taxPerGrandchild = FirstGroupTaxAfterChildExemption(year, f.share);
    // The total tax is the truncated per-head tax times the count, so it may differ from taxing
    // the net once.
    f.tax = f.taxPerGrandchild * f.grandchildren;
    return f;
}

IkOpaChildDeathFigures IkOpaAtChildDeath(const TMvarsData& data, const TJaarParameters& year)
{
    const auto& numbers = data.Getallen;
    IkOpaChildDeathFigures f;
    // A zero count is treated as one grandchild, which keeps TruncPerHead from dividing by zero.
    f.grandchildren = numbers[getal::IkOpaAantalKleinkinderen] == 0 ? 1 : i64{numbers[getal::IkOpaAantalKleinkinderen]};
    f.claim = numbers[getal::IkOpaLegaatKleinkind];
    f.net = numbers[getal::IkOpaBezitGrootouder] - f.claim * f.grandchildren;
    f.share = TruncPerHead(f.net, f.grandchildren);
    // Under "last", the grandchild is taxed on claim plus share; under "legaat", on the share
    // alone.
    f.taxCharge = FirstGroupTaxAfterChildExemption(year, f.claim + f.share);
    f.taxLegacy = FirstGroupTaxAfterChildExemption(year, f.share);
    return f;
}
