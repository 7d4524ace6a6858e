// The top-up legacy and claim-interest searches of a scenario, and the share fractions of the reports.

#include "casecalc/TmCalcScenario.h"

#include "base/ScopeGuard.h"
#include "base/ScopedOverride.h"
#include "base/errors.h"
#include "casecalc/CalcContext.h"
#include "casecalc/CalcError.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcScenarioInternal.h"
#include "casecalc/ZulCalc.h"

#include <algorithm>
#include <exception>
#include <string>

using namespace scenario_detail;

[[noreturn]] void CaseCalc::SearchDoesNotEnd(int s, std::string_view what)
{
    throw CalcError("De berekening van " + std::string(what) + " van scenario " + std::to_string(s) +
                    " komt niet binnen " + std::to_string(ScenarioSearchLimit()) + " stappen tot een uitkomst.");
}

void CaseCalc::CountStep(int s, int& steps)
{
    ++context.counters.topUpSteps;
    if (++steps > ScenarioSearchLimit())
        SearchDoesNotEnd(s, "het afvullegaat");
}

// What a top-up can still take before the children's part is used up: the inheritance less the survivor's
// full ownership and, when the estate bears it, the grandchildren's legacy.
std::int32_t CaseCalc::TopUpRoom(const TScenarioRecord& S) { return TopUpRoom(S, S.VolEigendomLL); }

std::int32_t CaseCalc::TopUpRoom(const TScenarioRecord& S, std::int32_t fullOwnership)
{
    std::int32_t room = sub32(LeftAtFirstDeath(S), fullOwnership);
    if (HasSecondParent() && !LegacyChargedToChildren(S))
        room = sub32(room, GrandchildLegacyTotal(S));
    return room;
}

namespace {

std::int32_t NextStep(std::int32_t step) { return truncToI32(step / 10.0L + 1e-5L); }

} // namespace

// The top-up the search tries after `before`: a step more, but never more than what is left beside the survivor's
// full-ownership part and the legacies the estate bears, and never below nothing.
std::int32_t CaseCalc::TopUpTried(int s, std::int32_t before, std::int32_t step)
{
    const std::int32_t wanted = std::max(0, add32(before, step));
    return TopUpThatFits(s, data.Scenarios[s].TestamentCode, ChildrenFirstDeath(), wanted);
}

void CaseCalc::TariffSearch(int s)
{
    TScenarioRecord& S = data.Scenarios[s];
    // Children who bear the top-up bear it in equal parts: the search steps a part at a time.
    const std::int32_t unit = TopUpUnit(s);
    std::int32_t step = mul32(100000, unit);
    int steps = 0;
    bool on = true;
    while (on) {
        CountStep(s, steps);
        const std::int32_t before = S.AfvulGebruikt;
        S.AfvulGebruikt = TopUpTried(s, before, step);
        const bool full = S.AfvulGebruikt < add32(before, step);
        ScenarioFirstDeath(s);
        const TScenarioHelft& H = data.ScenarioResultaten[s].Ovl1;
        if (H.TariefLL >= H.TariefKind) {
            if (step > unit) {
                S.AfvulGebruikt = before;
                step = NextStep(step);
                continue;
            }
            on = false;
        }
        // Nothing more fits: the search ends on the largest top-up there is room for.
        if (full)
            break;
    }
}

void CaseCalc::ExemptionSearch(int s)
{
    TScenarioRecord& S = data.Scenarios[s];
    const TScenarioHelft& H = data.ScenarioResultaten[s].Ovl1;
    std::int32_t step = mul32(100000, TopUpUnit(s));
    bool retry = false;
    S.AfvulGebruikt = 0;
    const int survivor = data.Uitgangssituatie.Langstlevende;
    const std::int32_t t = PartnerExemptionAfterImputation(data, OuderNr(survivor));
    const std::int32_t childExemption = Parameters().childExemption;
    ScenarioFirstDeath(s);
    int steps = 0;
    // The survivor's acquisition holds the full-ownership part: it is measured against the exemption itself. Only
    // the top-up is limited to what the part leaves of it.
    for (;;) {
        CountStep(s, steps);
        if (!retry && H.VerkrijgingLL >= t)
            break;
        const std::int32_t tried = add32(S.AfvulGebruikt, step);
        retry = false;
        S.AfvulGebruikt = std::max(0, std::min({tried, sub32(t, S.VolEigendomLL), TopUpTried(s, 0, tried)}));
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
        if (H.VerkrijgingPerKind >= childExemption && t >= H.VerkrijgingLL)
            continue;
        // A top-up is never below nothing: where the child's share is below its exemption without one, none.
        S.AfvulGebruikt = std::max(0, sub32(S.AfvulGebruikt, step));
        step = NextStep(step);
        if (step <= 0)
            break;
        retry = true;
    }
    ScenarioFirstDeath(s);
}

void CaseCalc::OptimiseTopUpLegacy(int s)
{
    TScenarioRecord& S = data.Scenarios[s];
    if (S.AfvullegaatBedrag > 0)
        return;
    S.AfvulGebruikt = 0;
    if (IsLetter(S.RenteOptimalisatie, 'j') || ChildrenFirstDeath() == 0 || !HasSecondParent())
        return;
    // "Geen testament" gives no top-up legacy: its first death sets it back to 0, so a search never ends.
    if (S.TestamentCode == stGeenTestament)
        return;
    if (S.AfvullegaatOptimalisatie == "t")
        TariffSearch(s);
    else if (S.AfvullegaatOptimalisatie == "v")
        ExemptionSearch(s);
}

void CaseCalc::OptimisePercentage(int s) { OptimisePercentageWith(s, false); }

namespace {

[[noreturn]] void TooManyRates(int s)
{
    throw CalcError("Fout bij het zoeken van het rentepercentage: scenario " + std::to_string(s) +
                    " probeert meer dan 1000 rentepercentages.");
}

// The rates a claim-rate search goes over, as it adds them up: how many, the last, and the last it evaluates
// (the last within kClaimRates).
struct SearchRates
{
    int count = 0;
    Ext last = 0;
    Ext lastEvaluated = 0;
};

const SearchRates& searchRates()
{
    static const SearchRates rates = [] {
        SearchRates r;
        Ext rate = 0;
        do {
            ++r.count;
            r.last = rate;
            if (r.count <= kClaimRates)
                r.lastEvaluated = rate;
            rate = rate + 0.01L;
        } while (rate <= 10);
        return r;
    }();
    return rates;
}

} // namespace

namespace scenario_detail {

// The fast path's claim-rate search of one scenario, a rate at a time in two halves, so that several scenarios
// can search side by side and run their growth loops between the deaths together.
class RateSearch
{
public:
    RateSearch() = default;
    RateSearch(CaseCalc& calc, int s)
        : m_calc(&calc), m_s(s),
          // The discount of a low claim rate is the only way the rate reaches the first death, and only codes 1
          // and 4 use it.
          m_rateReachesFirstDeath(m_calc->data.Scenarios[s].TestamentCode == stWettelijk ||
                                  m_calc->data.Scenarios[s].TestamentCode == stOBV)
    {}

    int Scenario() const { return m_s; }
    BetweenDeathsLane Lane() { return {m_s, &m_memo}; }

    // The rate's discount and, where it differs from the one the first death in the records was computed with,
    // the first death. A rate with the same discount gives the same first death; what the steps after it write
    // there, they write afresh for every rate.
    void Begin(int tried, Ext rate)
    {
        ++m_calc->context.counters.claimRatesTried;
        TScenarioRecord& S = m_calc->data.Scenarios[m_s];
        const Ext discount =
            m_rateReachesFirstDeath ? m_calc->TabulatedDiscount(S.RenteSoort.view(), tried - 1, rate) : Ext{0};
        S.RentePercVorderingKinderen = rate;
        if (!m_firstDeathKnown || m_firstDeathDiscount != discount) {
            m_calc->context.knownDiscount = m_rateReachesFirstDeath ? &discount : nullptr;
            const ScopeExit forget([this] { m_calc->context.knownDiscount = nullptr; });
            m_calc->ScenarioFirstDeath(m_s);
            m_firstDeathKnown = true;
            m_firstDeathDiscount = discount;
        }
    }

    // The rest of the rate; false when no later rate can change the records.
    bool Finish(Ext rate)
    {
        m_calc->ScenarioBetweenDeathsWith(m_s, &m_memo);
        m_calc->ScenarioSecondDeath(m_s);
        m_calc->ScenarioTotals(m_s);
        const Ext pct = m_calc->data.ScenarioResultaten[m_s].Ovl2.PercentageHuidigBezit;
        if (pct < m_best) {
            m_best = pct;
            m_bestRate = rate;
        }
        // A higher rate reaches the records only through the discount at the first death (nil from 6 % on),
        // whether the excess over 6 % is taxed (above 6 %) and the interest paid, which once it takes all the
        // survivor has left stays there: from here on every rate gives these records, and none is lower.
        m_settled =
            m_memo.interestCoversEstate && (!m_rateReachesFirstDeath || (m_firstDeathDiscount == 0 && rate > 6));
        // Outside codes 1 and 4 the rate reaches nothing: code 2's claim bears the statutory interest, the
        // others owe no claim. Every rate gives the records of the first, and the first stays the best.
        const TScenarioRecord& S = m_calc->data.Scenarios[m_s];
        return m_rateReachesFirstDeath || (S.TestamentCode != stGeenTestament && S.VorderingKinderen != 0);
    }

    // Every rate after `tried` gives the records of this one and raises nothing: the interest of the claim grows
    // with the rate, so it fits at every rate when it fits at the last, and the search ends within its count.
    [[nodiscard]] bool SettledAfter(int tried) const
    {
        if (!m_settled || searchRates().count > kClaimRates || tried >= searchRates().count)
            return false;
        const TScenarioRecord& S = m_calc->data.Scenarios[m_s];
        try {
            (void)InterestAmount(S.VorderingKinderen, S.RenteSoort.view(), m_calc->YearsBetweenDeaths(),
                                 searchRates().last);
        } catch (const std::exception&) {
            return false;
        }
        return true;
    }

    void End()
    {
        m_calc->data.Scenarios[m_s].RentePercVorderingKinderen = m_bestRate;
        m_calc->ScenarioFirstDeath(m_s);
    }

private:
    CaseCalc* m_calc = nullptr;
    int m_s = 0;
    bool m_rateReachesFirstDeath = false;
    bool m_firstDeathKnown = false;
    Ext m_firstDeathDiscount = 0;
    BetweenDeathsMemo m_memo;
    Ext m_best = 100;
    Ext m_bestRate = 0;
    bool m_settled = false;
};

} // namespace scenario_detail

// The searches side by side over the same rates; each ends as it would alone.
void CaseCalc::SearchTogether(RateSearch* searches, int count)
{
    bool on[kScenarios] = {};
    int active = 0;
    for (int i = 0; i < count; ++i, ++active)
        on[i] = true;
    context.counters.claimSearches += count;
    BetweenDeathsLane lanes[kScenarios];
    Ext rate = 0;
    int tried = 0;
    do {
        ++tried;
        int n = 0;
        for (int i = 0; i < count; ++i) {
            if (!on[i])
                continue;
            if (tried > kClaimRates)
                TooManyRates(searches[i].Scenario());
            searches[i].Begin(tried, rate);
            lanes[n++] = searches[i].Lane();
        }
        PrefillBetweenDeaths(lanes, n);
        for (int i = 0; i < count; ++i) {
            if (!on[i])
                continue;
            const bool more = searches[i].Finish(rate);
            const bool settled = more && searches[i].SettledAfter(tried);
            if (!more || settled) {
                // The rates left are gone over as known.
                if (settled) {
                    context.counters.claimRatesTried += searchRates().count - tried;
                    context.counters.claimRatesSettled += searchRates().count - tried;
                }
                on[i] = false;
                --active;
                searches[i].End();
            }
        }
        rate = rate + 0.01L;
    } while (active > 0 && rate <= 10);
    for (int i = 0; i < count; ++i)
        if (on[i])
            searches[i].End();
}

bool CaseCalc::SearchesClaimRate(int s)
{
    const TScenarioRecord& S = data.Scenarios[s];
    return !context.sweepRunning && HasSecondParent() && IsLetter(S.RenteOptimalisatie, 'j') &&
           S.AfvullegaatOptimalisatie.empty() && ChildrenFirstDeath() != 0;
}

void CaseCalc::OptimisePercentageWith(int s, bool beforeFirstDeathCurrent)
{
    if (!SearchesClaimRate(s))
        return;
    if (context.path == ScenarioPath::Fast) {
        // The years before the first death depend on no rate; the fast path computes them once, or not at all
        // when the caller has just done so.
        if (!beforeFirstDeathCurrent)
            ScenarioBeforeFirstDeath(s);
        RateSearch search(*this, s);
        SearchTogether(&search, 1);
        return;
    }

    ++context.counters.claimSearches;
    TScenarioRecord& S = data.Scenarios[s];
    Ext best = 100;
    Ext bestRate = 0;
    Ext rate = 0;
    int tried = 0;
    do {
        if (++tried > kClaimRates)
            TooManyRates(s);
        ++context.counters.claimRatesTried;
        ScenarioBeforeFirstDeath(s);
        S.RentePercVorderingKinderen = rate;
        ScenarioFirstDeath(s);
        ScenarioBetweenDeaths(s);
        ScenarioSecondDeath(s);
        ScenarioTotals(s);
        const Ext pct = data.ScenarioResultaten[s].Ovl2.PercentageHuidigBezit;
        if (pct < best) {
            best = pct;
            bestRate = rate;
        }
        rate = rate + 0.01L;
    } while (rate <= 10);

    S.RentePercVorderingKinderen = bestRate;
    ScenarioFirstDeath(s);
}

bool CaseCalc::ClaimInterestCannotFit(int s)
{
    const TScenarioRecord& S = data.Scenarios[s];
    // Without a claim, or with the statutory interest of "Geen testament", the searched rate bears no interest.
    if (S.TestamentCode == stGeenTestament || S.VorderingKinderen <= 0)
        return false;
    try {
        (void)InterestAmount(S.VorderingKinderen, S.RenteSoort.view(), YearsBetweenDeaths(), 9.99L);
    } catch (const CalcLimitError&) {
        return true;
    } catch (const CalcError&) {
        return true;
    }
    return false;
}

std::exception_ptr CaseCalc::SearchOverflowsAtLastRate(int s)
{
    const TScenarioRecord scenario = data.Scenarios[s];
    const TScenarioResultaat results = data.ScenarioResultaten[s];
    const auto ikOpa = data.IkOpaRegels[s];
    const TUitgangssituatie base = data.Uitgangssituatie;
    std::exception_ptr overflow;
    {
        RateSearch search(*this, s);
        const int last = std::min(searchRates().count, kClaimRates);
        const Ext rate = searchRates().lastEvaluated;
        try {
            search.Begin(last, rate);
            (void)search.Finish(rate);
        } catch (const CalcLimitError&) {
            overflow = std::current_exception();
        } catch (const std::exception&) {
        }
    }
    data.Scenarios[s] = scenario;
    data.ScenarioResultaten[s] = results;
    data.IkOpaRegels[s] = ikOpa;
    data.Uitgangssituatie = base;
    return overflow;
}

bool CaseCalc::CalcScenariosTogether(std::exception_ptr& refused)
{
    const ScopedOverride<std::int32_t> legatees(context.knownFirstDeathLegatees, LegateesAtFirstDeath());
    const ScopedOverride<std::int32_t> substitutions(context.knownSubstitutions, SubstitutedChildren());
    RateSearch searches[kScenarios];
    int count = 0;
    for (int s = 1; s <= kScenarios; ++s) {
        ScenarioBeforeFirstDeath(s);
        data.Scenarios[s].AfvulGebruikt = 0;
        ScenarioFirstDeath(s);
        OptimiseTopUpLegacy(s);
        // Neither the first death nor a top-up search (which does not run when the claim rate is searched)
        // changes what the years before the first death computed.
        if (SearchesClaimRate(s)) {
            // Side by side every search would run up to the failing one's overflow, and then all again alone.
            // When the last rate overflows, this search fails whatever comes before it, and whatever does (a
            // search or a scenario before it) can only overflow too: the case is refused as it would be then.
            if (ClaimInterestCannotFit(s)) {
                refused = SearchOverflowsAtLastRate(s);
                return false;
            }
            searches[count++] = RateSearch(*this, s);
        }
    }
    SearchTogether(searches, count);
    for (int s = 1; s <= kScenarios; ++s)
        CalcScenarioFromFirstDeath(s);
    return true;
}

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
