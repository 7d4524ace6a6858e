// What the scenario steps share below the driver: the claim-rate table, the testament codes and who inherits at
// each death.

#include "casecalc/TmCalcScenario.h"

#include "casecalc/CalcContext.h"
#include "casecalc/ChildHeirs.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcScenarioInternal.h"

#include <algorithm>
#include <string>

using namespace scenario_detail;

// Helpers that the scenario steps share: a cache of claim discounts per rate slot, the testament
// letters, grandchild and legatee counts, the heir tests for each death, and the tax figures of
// branches where grandchildren represent a child. The discount table belongs to the calculation
// context and is refilled slot by slot, but it is wiped whenever the years to the second death or
// the capitalisation factor change. BranchGrandchildren combines the represented-child count with
// the heir test of the given death. Every branch count and tax here goes through it, and
// NoBranches lets them return early when the context knows there are no substitutions. BranchesTax
// sums BranchTax over the children, and ClearBranches resets the branch fields of a death.
Ext CaseCalc::TabulatedDiscount(std::string_view type, int index, Ext rate)
{
    static_assert(CalcCaches::kClaimRates == kClaimRates);
    CalcCaches::DiscountTable& table = context.caches.discounts;
    // Row 1 is only for a type of exactly one character that Lower turns into 'e'. Any other type,
    // such as "s" or "es", shares row 0.
    const int simple = type.size() == 1 && Lower(type[0]) == 'e' ? 1 : 0;
    // An index outside the table is computed every time and never cached.
    if (index < 0 || index >= kClaimRates)
        return LowInterestDiscount(type, rate);
    const Ext life = data.JarenTotTweedeOverlijden;
    const std::int32_t factor = data.FactorKapitalisatie;
    // Every cached discount depends on the life and the factor. When either differs, all 2 ×
    // kClaimRates slots are marked unknown before any slot is read.
    if (table.life != life || table.factor != factor) {
        std::fill(&table.known[0][0], &table.known[0][0] + 2 * kClaimRates, false);
        table.life = life;
        table.factor = factor;
    }
    // A slot holds only the last rate asked for it. Asking again with another rate recomputes it
    // and overwrites it.
    if (!table.known[simple][index] || table.rate[simple][index] != rate) {
        table.discount[simple][index] = LowInterestDiscount(type, rate);
        table.rate[simple][index] = rate;
        table.known[simple][index] = true;
    }
    return table.discount[simple][index];
}

int CaseCalc::ScenarioSearchLimit() { return context.scenarioSearchLimit; }

const ScenarioCounters& CaseCalc::ScenarioCountersNow() { return context.counters; }
void CaseCalc::ResetScenarioCounters() { context.counters = ScenarioCounters{}; }

TScenarioTestament TestamentCodeOf(std::string_view letter)
{
    // An empty or longer string never matches a letter.
    if (letter.size() != 1)
        return stOnbekend;
    switch (Lower(letter[0])) {
    case 'w':
        return stWettelijk;
    case 'z':
        return stGeenTestament;
    case 'g':
        return stGelijkeErfdelen;
    case 'o':
        return stOBV;
    case 'v':
        return stVruchtgebruik;
    case 't':
        return stTweetraps;
    case 'a':
        return stNietStandaard;
    case 'i':
        return stIkVader;
    case 'p':
        return stIkOpa;
    default:
        return stOnbekend;
    }
}

std::int32_t CaseCalc::GrandchildCount(int child) { return ::GrandchildCount(data, child); }

std::int32_t LegateesAtFirstDeath(const TMvarsData& data)
{
    std::int32_t count = 0;
    for (int i = 1; i <= kChildren; ++i)
        if (IsHeirAtFirstDeath(data, i))
            count = add32(count, std::max(0, GrandchildCount(data, i)));
    return count;
}

std::int32_t CaseCalc::LegateesAtFirstDeath()
{
    // A non-negative count stored in the context is taken as known. Any negative value means that
    // the children are counted here.
    return context.knownFirstDeathLegatees >= 0 ? context.knownFirstDeathLegatees : ::LegateesAtFirstDeath(data);
}

std::int32_t GrandchildCount(const TMvarsData& data, int child)
{
    // Index 0 asks for the total over all children, with negative counts taken as zero. Any other
    // index outside 1..kChildren gives 0.
    if (child >= 1 && child <= kChildren)
        return ChildExists(data.Kinderen[child]) ? data.Kinderen[child].Kleinkinderen.get() : 0;
    if (child != 0)
        return 0;
    std::int32_t total = 0;
    for (int i = 1; i <= kChildren; ++i)
        total = add32(total, std::max(0, GrandchildCount(data, i)));
    return total;
}

bool CaseCalc::IsHeirAtFirstDeath(int child) { return ::IsHeirAtFirstDeath(data, child); }

bool IsHeirAtFirstDeath(const TMvarsData& data, int child)
{
    const TKindRecord& k = data.Kinderen[child];
    // A child with ErftVan 0 is an heir at the first death. Otherwise it is one only when
    // IsChildOfOnly holds for the first to die, the same test that IsHeirAtSecondDeath negates.
    return IsChildHeir(k) && (k.ErftVan == 0 || IsChildOfOnly(k.ErftVan, FirstToDie(data)));
}

bool CaseCalc::IsHeirAtSecondDeath(int child) { return ::IsHeirAtSecondDeath(data, child); }

bool IsHeirAtSecondDeath(const TMvarsData& data, int child)
{
    const TKindRecord& k = data.Kinderen[child];
    return IsChildHeir(k) && !IsChildOfOnly(k.ErftVan, FirstToDie(data));
}

std::int32_t CaseCalc::BranchGrandchildren(int death, int child)
{
    // Plaatsvervulling holds the branch's grandchild count. It counts only when positive and when
    // the child is an heir at the given death.
    if (child < 1 || child > kChildren || data.Plaatsvervulling[child] <= 0)
        return 0;
    const bool heir = death == 1 ? IsHeirAtFirstDeath(child) : IsHeirAtSecondDeath(child);
    return heir ? data.Plaatsvervulling[child] : 0;
}

// This counts every substituted child whether or not it is an heir, unlike RepresentedChildren.
std::int32_t CaseCalc::SubstitutedChildren()
{
    std::int32_t count = 0;
    for (int i = 1; i <= kChildren; ++i)
        count += data.Plaatsvervulling[i] > 0 ? 1 : 0;
    return count;
}

// The branch figures are asked at every rate of a claim-rate search, and most cases have no branch: side by side
// that is known once. Otherwise the loops over the children find it out.
bool CaseCalc::NoBranches() { return context.knownSubstitutions == 0; }

std::int32_t CaseCalc::RepresentedChildren(int death)
{
    if (NoBranches())
        return 0;
    std::int32_t count = 0;
    for (int i = 1; i <= kChildren; ++i)
        count += BranchGrandchildren(death, i) > 0 ? 1 : 0;
    return count;
}

std::int32_t CaseCalc::RepresentedGrandchildren(int death)
{
    if (NoBranches())
        return 0;
    std::int32_t count = 0;
    for (int i = 1; i <= kChildren; ++i)
        count = add32(count, BranchGrandchildren(death, i));
    return count;
}

namespace {

// One grandchild's part of a branch's share.
std::int32_t BranchPart(std::int32_t share, std::int32_t grandchildren)
{
    return truncToI32(static_cast<Ext>(std::max(0, share)) / grandchildren + 1e-4L);
}

} // namespace

std::int32_t CaseCalc::BranchTax(int death, int child, std::int32_t share, TScenarioHelft* record, std::int32_t legacy)
{
    const std::int32_t g = BranchGrandchildren(death, child);
    if (g <= 0)
        return 0;
    // Each grandchild's part is truncated and then gets the whole legacy. For example, share 1000
    // with 3 grandchildren gives 1000/3 + 0.0001, which is 333, and a legacy of 50 makes it 383;
    // the branch tax is the tax on 383 times 3.
    const std::int32_t each = add32(BranchPart(share, g), std::max(0, legacy));
    const std::int32_t taxEach = GrandchildTax(death, each);
    if (record) {
        record->TakKleinkinderen[child] = g;
        record->TakVerkrijgingKleinkind[child] = each;
        record->TakLegaatKleinkind[child] = std::max(0, legacy);
        record->TakBelastingKleinkind[child] = taxEach;
        record->TakBelasting[child] = mul32(taxEach, g);
    }
    return mul32(taxEach, g);
}

std::int32_t CaseCalc::BranchesTax(int death, std::int32_t share, std::int32_t* firstEach, TScenarioHelft* record,
                                   std::int32_t legacy)
{
    std::int32_t total = 0;
    bool first = true;
    // firstEach is zeroed before the no-branch return, so callers read 0 when there is no branch.
    if (firstEach)
        *firstEach = 0;
    if (NoBranches())
        return 0;
    for (int i = 1; i <= kChildren; ++i) {
        const std::int32_t g = BranchGrandchildren(death, i);
        if (g <= 0)
            continue;
        const std::int32_t tax = BranchTax(death, i, share, record, legacy);
        // The first branch's per-grandchild tax is recovered by dividing its total back by g.
        if (first && firstEach)
            *firstEach = tax / g;
        first = false;
        total = add32(total, tax);
    }
    return total;
}

std::int32_t CaseCalc::BranchesTaxOnShare(int death, std::int32_t share, std::int32_t legacy)
{
    if (NoBranches())
        return 0;
    // With a legacy, each grandchild's tax on its part plus the legacy is split in proportion, and
    // only the share's part is kept. For example, part 400, legacy 100 and tax 50 give 400/500 ×
    // 50 = 40 per grandchild.
    if (legacy <= 0)
        return BranchesTax(death, share);
    std::int32_t total = 0;
    for (int i = 1; i <= kChildren; ++i) {
        const std::int32_t g = BranchGrandchildren(death, i);
        if (g <= 0)
            continue;
        const std::int32_t part = BranchPart(share, g);
        const std::int32_t whole = add32(part, legacy);
        const std::int32_t tax = GrandchildTax(death, whole);
        total = add32(total, mul32(TruncAmount(static_cast<Ext>(part) / whole * tax), g));
    }
    return total;
}

void CaseCalc::ClearBranches(TScenarioHelft& H)
{
    // Only a represented child's branch writes its figures: without one they stay as the evaluation cleared them.
    if (!NoBranches()) {
        for (int i = 1; i <= kChildren; ++i) {
            H.TakKleinkinderen[i] = 0;
            H.TakVerkrijgingKleinkind[i] = 0;
            H.TakBelastingKleinkind[i] = 0;
            H.TakBelasting[i] = 0;
            H.TakLegaatKleinkind[i] = 0;
        }
    }
    // These two are reset whether or not branches exist.
    H.LegaatKleinkind = 0;
    H.LegatenTlvKinderen = 0;
}
