// The top-up legacy and claim-interest searches of a scenario, and the share fractions of the reports.

#include "casecalc/TmCalcScenario.h"

#include "base/ScopeGuard.h"
#include "casecalc/CalcError.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcScenarioInternal.h"
#include "casecalc/ZulCalc.h"

#include <algorithm>
#include <string>

using namespace scenario_detail;

namespace {

[[noreturn]] void SearchDoesNotEnd(int s, std::string_view what)
{
    throw CalcError("Fout in " + std::string(what) + ": de zoektocht van scenario " + std::to_string(s) +
                    " eindigt niet binnen " + std::to_string(ScenarioSearchLimit()) + " stappen.");
}

void CountStep(int s, int& steps)
{
    ++g_counters.topUpSteps;
    if (++steps > ScenarioSearchLimit())
        SearchDoesNotEnd(s, "OptimiseTopUpLegacy");
}

// What a top-up can still take before the children's part is used up: the inheritance less the survivor's
// full ownership and, when the estate bears it, the grandchildren's legacy.
std::int32_t TopUpRoom(const TScenarioRecord& S)
{
    std::int32_t room = sub32(S.ErfenisOvl1, S.VolEigendomLL);
    if (HasSecondParent() && !LegacyChargedToChildren(S))
        room = sub32(room, mul32(S.LegaatKleinkindOvl1, GrandchildCount(0)));
    return room;
}

std::int32_t NextStep(std::int32_t step) { return truncToI32(step / 10.0L + 1e-5L); }

void TariffSearch(int s)
{
    TScenarioRecord& S = Sc(s);
    std::int32_t step = 100000;
    int steps = 0;
    bool on = true;
    while (on) {
        CountStep(s, steps);
        S.AfvulGebruikt += step;
        ScenarioFirstDeath(s);
        const TScenarioHelft& H = H1(s);
        if (H.TariefLL >= H.TariefKind) {
            if (step > 1) {
                S.AfvulGebruikt -= step;
                step = NextStep(step);
            } else {
                on = false;
            }
        }
        if (S.AfvulGebruikt >= TopUpRoom(S))
            break;
    }
}

void ExemptionSearch(int s)
{
    TScenarioRecord& S = Sc(s);
    const TScenarioHelft& H = H1(s);
    std::int32_t step = 100000;
    bool retry = false;
    S.AfvulGebruikt = 0;
    const int survivor = Uitgangssituatie.Langstlevende;
    const std::int32_t t = sub32(GeindexeerdeBedragen[giPartnerOvl1], OuderWaarden[survivor + 1][18]);
    const std::int32_t childExemption = FiscalParameters().childExemption;
    ScenarioFirstDeath(s);
    int steps = 0;
    for (;;) {
        CountStep(s, steps);
        if (!retry && H.VerkrijgingLL >= sub32(t, S.VolEigendomLL))
            break;
        S.AfvulGebruikt += step;
        const std::int32_t tried = S.AfvulGebruikt;
        retry = false;
        S.AfvulGebruikt = std::min({tried, sub32(t, S.VolEigendomLL), TopUpRoom(S)});
        if (S.AfvulGebruikt < tried) {
            S.AfvulGebruikt = sub32(tried, step);
            step = NextStep(step);
            if (step <= 0)
                break;
            retry = true;
        }
        DistributeFirstDeath(s);
        if (H.VerkrijgingPerKind == childExemption)
            break;
        if (H.VerkrijgingPerKind >= childExemption && sub32(t, S.VolEigendomLL) >= H.VerkrijgingLL)
            continue;
        S.AfvulGebruikt -= step;
        step = NextStep(step);
        if (step <= 0)
            break;
        retry = true;
    }
    ScenarioFirstDeath(s);
}

} // namespace

void OptimiseTopUpLegacy(int s)
{
    TScenarioRecord& S = Sc(s);
    if (S.AfvulBedrag > 0)
        return;
    S.AfvulGebruikt = 0;
    if (IsLetter(S.OptimaliseerRente, 'j') || ChildrenFirstDeath() == 0 || !HasSecondParent())
        return;
    // "Geen testament" gives no top-up legacy: its first death sets it back to 0, so a search never ends.
    if (S.TestamentCode == stGeenTestament)
        return;
    if (S.AfvulModus == "t")
        TariffSearch(s);
    else if (S.AfvulModus == "v")
        ExemptionSearch(s);
}

void OptimisePercentage(int s) { OptimisePercentageWith(s, false); }

namespace scenario_detail {

void OptimisePercentageWith(int s, bool beforeFirstDeathCurrent)
{
    TScenarioRecord& S = Sc(s);
    if (SweepRunning || !HasSecondParent() || !IsLetter(S.OptimaliseerRente, 'j') || !S.AfvulModus.empty() ||
        ChildrenFirstDeath() == 0)
        return;

    const bool fast = g_path == ScenarioPath::Fast;
    // The discount of a low claim rate is the only way the rate reaches the first death, and only codes 1 and
    // 4 use it.
    const bool rateReachesFirstDeath = S.TestamentCode == stWettelijk || S.TestamentCode == stOBV;
    // The discount the first death in the records was computed with. A rate with the same discount gives the
    // same first death, so it is not computed again; what the steps after it write there, they write afresh for
    // every rate.
    bool firstDeathKnown = false;
    Ext firstDeathDiscount = 0;
    BetweenDeathsMemo memo;
    // The years before the first death depend on no rate; the fast path computes them once, or not at all when
    // the caller has just done so.
    if (fast && !beforeFirstDeathCurrent)
        ScenarioBeforeFirstDeath(s);

    Ext best = 100;
    Ext bestRate = 0;
    Ext rate = 0;
    int tried = 0;
    do {
        if (++tried > kClaimRates)
            throw CalcError("Fout in OptimisePercentage: scenario " + std::to_string(s) +
                            " probeert meer dan 1000 rentepercentages.");
        ++g_counters.claimRatesTried;
        if (!fast) {
            ScenarioBeforeFirstDeath(s);
            S.RentePercVordering = rate;
            ScenarioFirstDeath(s);
            ScenarioBetweenDeaths(s);
        } else {
            const Ext discount =
                rateReachesFirstDeath ? TabulatedDiscount(S.RenteSoort.view(), tried - 1, rate) : Ext{0};
            S.RentePercVordering = rate;
            if (!firstDeathKnown || firstDeathDiscount != discount) {
                g_knownDiscount = rateReachesFirstDeath ? &discount : nullptr;
                const ScopeExit forget([] { g_knownDiscount = nullptr; });
                ScenarioFirstDeath(s);
                firstDeathKnown = true;
                firstDeathDiscount = discount;
            }
            ScenarioBetweenDeathsWith(s, &memo);
        }
        ScenarioSecondDeath(s);
        ScenarioTotals(s);
        const Ext pct = H2(s).PercentageTotaal;
        if (pct < best) {
            best = pct;
            bestRate = rate;
        }
        // Outside codes 1 and 4 the rate reaches nothing: code 2's claim bears the statutory interest, the
        // others owe no claim. Every rate gives the records of the first, and the first stays the best.
        if (fast && !rateReachesFirstDeath && (S.TestamentCode == stGeenTestament || S.VorderingKinderen == 0))
            break;
        rate = rate + 0.01L;
    } while (rate <= 10);

    S.RentePercVordering = bestRate;
    ScenarioFirstDeath(s);
}

} // namespace scenario_detail

std::int32_t Gcd(std::int32_t a, std::int32_t b)
{
    // Iterative, with the bound of Euclid's algorithm on 32-bit values.
    for (int i = 0; i < 64 && b != 0; ++i) {
        const std::int32_t r = b == -1 ? 0 : a % b;
        a = b;
        b = r;
    }
    return a;
}

namespace {

void Reduce(std::int32_t& denominator, std::int32_t& numerator)
{
    const std::int32_t g = Gcd(denominator, numerator);
    // 0 only for 0 / 0, where there is nothing to reduce.
    if (g == 1 || g == 0)
        return;
    denominator = truncToI32(static_cast<Ext>(denominator) / g + 5e-5L);
    numerator = truncToI32(static_cast<Ext>(numerator) / g + 5e-5L);
}

} // namespace

void SurvivorShareFromChildShare(std::int32_t children, std::int32_t numerator, std::int32_t denominator,
                                 std::int32_t& outDenominator, std::int32_t& outNumerator)
{
    outDenominator = denominator;
    if (denominator >= numerator) {
        outNumerator = sub32(denominator, mul32(children, numerator));
        Reduce(outDenominator, outNumerator);
    } else {
        outNumerator = 0;
    }
}

void ChildShareFromSurvivorShare(std::int32_t children, std::int32_t numerator, std::int32_t denominator,
                                 std::int32_t& outDenominator, std::int32_t& outNumerator)
{
    outDenominator = mul32(children, denominator);
    if (denominator < numerator) {
        outNumerator = 0;
        return;
    }
    outNumerator = sub32(denominator, numerator);
    Reduce(outDenominator, outNumerator);
}
