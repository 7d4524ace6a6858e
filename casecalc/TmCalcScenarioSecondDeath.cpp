// The years between the deaths, the second death and the totals of a scenario.

#include "casecalc/TmCalcScenario.h"

#include "casecalc/CalcContext.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcScenarioInternal.h"

#include <algorithm>

#include <cmath>
#include <cstdint>

using namespace scenario_detail;

namespace {

bool HasShareFraction(const TScenarioRecord& S) { return S.ErfdeelLLTeller >= 1 && S.ErfdeelLLNoemer >= 1; }

// a / b as an amount, 0 when b is 0: no children at the first death means no first-death part to divide.
std::int32_t AmountPer(std::int32_t a, std::int32_t b) { return b == 0 ? 0 : TruncAmount(static_cast<Ext>(a) / b); }

// The fast path's Trunc(running x growth / 100 + 0.001) of a year between the deaths. The growth is first worked
// out in double, within 1e-6 of the extended value below 1e9; when that is well clear of a whole number both
// truncate alike, otherwise (and for a value out of reach or not a number) the extended value decides, with its
// checks.
class YearGrowth
{
public:
    explicit YearGrowth(Ext growth) : m_growth(growth), m_perCent(static_cast<double>(growth / 100)) {}
    std::int32_t operator()(std::int32_t running) const
    {
        std::int32_t g;
        if (Clear(running, g))
            return g;
        return truncToI32(running * m_growth / 100 + 0.001L);
    }
    // The same without raising: false where Trunc would raise.
    bool TryAt(std::int32_t running, std::int32_t& g) const
    {
        if (Clear(running, g))
            return true;
        const Ext v = running * m_growth / 100 + 0.001L;
        if (!(v > -2147483649.0L && v < 2147483648.0L))
            return false;
        g = static_cast<std::int32_t>(v);
        return true;
    }

private:
    bool Clear(std::int32_t running, std::int32_t& g) const
    {
        const double a = running * m_perCent + 0.001;
        if (!(std::fabs(a) < 1e9))
            return false;
        g = static_cast<std::int32_t>(a);
        const double frac = std::fabs(a - g);
        return frac > 1e-5 && frac < 1 - 1e-5;
    }

    Ext m_growth;
    double m_perCent;
};

} // namespace

void CaseCalc::ScenarioBetweenDeathsWith(int s, BetweenDeathsMemo* memo)
{
    TScenarioRecord& S = data.Scenarios[s];
    TScenarioHelft& H = data.ScenarioResultaten[s].Ovl2;
    TUitgangssituatie& b = data.Uitgangssituatie;
    S.BezitLLLopend = S.BezitLLNaBelasting;
    const std::int32_t n2 = b.Ouders[b.Langstlevende].Kinderen;
    b.KinderenOvl2 = n2;
    H.Groei = 0;
    H.Schenkingen = 0;
    H.Intering = 0;

    const std::int32_t years = YearsBetweenDeaths();
    const std::int32_t gift = S.JaarSchenkingVoorOvl2;
    if (memo && memo->valid && memo->start == S.BezitLLLopend) {
        S.BezitLLLopend = memo->end;
        H.Groei = memo->groei;
        H.Schenkingen = memo->schenkingen;
        H.Intering = memo->sparen;
        if (years >= 1)
            S.NettoSparenTussen = sub32(S.JaarInkomstenVoorOvl2, S.JaarUitgavenVoorOvl2);
    } else {
        const std::int32_t start = S.BezitLLLopend;
        std::int32_t running = start;
        std::int32_t groei = 0, schenkingen = 0, sparen = 0;
        // What does not change from year to year is computed once; the yearly steps stay as they were.
        const Ext growth = data.GemWaardeOntwikkelingPerc;
        const std::int32_t gifts = years >= 1 ? mul32(n2, gift) : 0;
        const std::int32_t giftsCounted = years >= 1 ? truncToI32(static_cast<Ext>(n2) * gift + 1e-6L) : 0;
        const std::int32_t netSavings = years >= 1 ? sub32(S.JaarInkomstenVoorOvl2, S.JaarUitgavenVoorOvl2) : 0;
        if (years >= 1)
            S.NettoSparenTussen = netSavings;
        const auto run = [&](auto yearGrowth) {
            for (std::int32_t y = 1; y <= years; ++y) {
                const std::int32_t g = yearGrowth(running);
                groei = add32(groei, g);
                running = add32(running, g);
                running = sub32(running, gifts);
                schenkingen = add32(schenkingen, giftsCounted);
                running = add32(running, netSavings);
                sparen = add32(sparen, netSavings);
            }
        };
        if (context.path == ScenarioPath::Fast)
            run(YearGrowth(growth));
        else
            run([growth](std::int32_t r) { return truncToI32(r * growth / 100 + 0.001L); });
        S.BezitLLLopend = running;
        H.Groei = groei;
        H.Schenkingen = schenkingen;
        H.Intering = sparen;
        if (memo)
            *memo =
                BetweenDeathsMemo{true, start, running, groei, schenkingen, sparen, memo->giftTaxKnown, memo->giftTax};
    }
    if (memo && memo->giftTaxKnown) {
        H.Schenkbelasting = memo->giftTax;
    } else {
        H.Schenkbelasting = YearlyGiftTax(years, n2, gift, 2);
        if (memo) {
            memo->giftTaxKnown = true;
            memo->giftTax = H.Schenkbelasting;
        }
    }

    // The claims and their interest are paid out of what the survivor leaves, nothing beyond it: the interest
    // kept in RenteVordering is the interest paid.
    const std::int32_t left = std::max(0, S.BezitLLLopend.get());
    const std::int32_t claimPaid = std::min(S.VorderingKinderen.get(), left);
    S.BezitLLLopend -= claimPaid;
    std::int32_t interest = 0;
    if (S.TestamentCode != stGeenTestament)
        interest =
            context.path == ScenarioPath::Fast
                ? InterestAmountFast(S.VorderingKinderen, S.RenteSoort.view(), years, S.RentePercVorderingKinderen)
                : InterestAmount(S.VorderingKinderen, S.RenteSoort.view(), years, S.RentePercVorderingKinderen);
    else if (data.OprentingVorderingenPerc > 0)
        interest = InterestAmount(S.VorderingKinderen, "e", years, data.OprentingVorderingenPerc);
    const std::int32_t payable = std::max(0, sub32(left, claimPaid));
    S.RenteVordering = std::min(interest, payable);
    S.BezitLLLopend -= S.RenteVordering;
    if (memo)
        memo->interestCoversEstate = S.TestamentCode != stGeenTestament && interest >= payable;
}

namespace scenario_detail {

namespace {

// One growth loop of PrefillBetweenDeaths.
struct PrefillRun
{
    BetweenDeathsMemo* memo = nullptr;
    std::int32_t start = 0;
    std::int32_t gifts = 0, giftsCounted = 0, netSavings = 0;
};

// N loops side by side, in 64 bits with every step the year loop takes checked against the 32-bit range: a loop
// that would raise is left out.
template <int N>
void RunSideBySide(const PrefillRun* runs, std::int32_t years, const YearGrowth& yearGrowth)
{
    std::int64_t running[N], groei[N], schenkingen[N], sparen[N];
    bool ok[N];
    for (int i = 0; i < N; ++i) {
        running[i] = runs[i].start;
        groei[i] = schenkingen[i] = sparen[i] = 0;
        ok[i] = true;
    }
    const auto fits = [](std::int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
    for (std::int32_t y = 1; y <= years; ++y) {
        for (int i = 0; i < N; ++i) {
            std::int32_t g = 0;
            ok[i] = ok[i] && yearGrowth.TryAt(static_cast<std::int32_t>(running[i]), g);
            const std::int64_t grown = running[i] + g;
            const std::int64_t given = grown - runs[i].gifts;
            running[i] = given + runs[i].netSavings;
            groei[i] += g;
            schenkingen[i] += runs[i].giftsCounted;
            sparen[i] += runs[i].netSavings;
            ok[i] = ok[i] && fits(grown) && fits(given) && fits(running[i]) && fits(groei[i]) && fits(schenkingen[i]) &&
                    fits(sparen[i]);
        }
    }
    for (int i = 0; i < N; ++i) {
        BetweenDeathsMemo* memo = runs[i].memo;
        if (ok[i])
            *memo = BetweenDeathsMemo{true,
                                      runs[i].start,
                                      static_cast<std::int32_t>(running[i]),
                                      static_cast<std::int32_t>(groei[i]),
                                      static_cast<std::int32_t>(schenkingen[i]),
                                      static_cast<std::int32_t>(sparen[i]),
                                      memo->giftTaxKnown,
                                      memo->giftTax};
    }
}

} // namespace

} // namespace scenario_detail

void CaseCalc::PrefillBetweenDeaths(const BetweenDeathsLane* lanes, int count)
{
    const std::int32_t years = YearsBetweenDeaths();
    if (years < 1)
        return;
    const TUitgangssituatie& b = data.Uitgangssituatie;
    const std::int32_t n2 = b.Ouders[b.Langstlevende].Kinderen;
    const YearGrowth yearGrowth(data.GemWaardeOntwikkelingPerc);
    PrefillRun runs[kScenarios];
    int n = 0;
    for (int i = 0; i < count && n < kScenarios; ++i) {
        const TScenarioRecord& S = data.Scenarios[lanes[i].s];
        PrefillRun& r = runs[n];
        r.memo = lanes[i].memo;
        r.start = S.BezitLLNaBelasting;
        if (r.memo->valid && r.memo->start == r.start)
            continue;
        // The loop's constants as the year loop computes them; one that would raise leaves the loop to it.
        const Ext counted = static_cast<Ext>(n2) * S.JaarSchenkingVoorOvl2 + 1e-6L;
        if (__builtin_mul_overflow(n2, S.JaarSchenkingVoorOvl2.get(), &r.gifts) ||
            !(counted > -2147483649.0L && counted < 2147483648.0L) ||
            __builtin_sub_overflow(S.JaarInkomstenVoorOvl2.get(), S.JaarUitgavenVoorOvl2.get(), &r.netSavings))
            continue;
        r.giftsCounted = static_cast<std::int32_t>(counted);
        ++n;
    }
    // The loops are independent, so the years of one overlap those of the others.
    for (int i = 0; i < n;) {
        const int left = n - i;
        if (left >= 4) {
            RunSideBySide<4>(runs + i, years, yearGrowth);
            i += 4;
        } else if (left >= 2) {
            RunSideBySide<2>(runs + i, years, yearGrowth);
            i += 2;
        } else {
            RunSideBySide<1>(runs + i, years, yearGrowth);
            i += 1;
        }
    }
}

void CaseCalc::ScenarioBetweenDeaths(int s) { ScenarioBetweenDeathsWith(s, nullptr); }

void CaseCalc::EstateAtSecondDeath(int s)
{
    TScenarioRecord& S = data.Scenarios[s];
    S.BezitOvl2 = sub32(S.BezitLLLopend, FirstStageAtSecondDeath(s));
}

// The two-stage testament: what passes at the second death to the first to die's children as the second stage.
// Nothing without such children, and never more than the survivor's estate holds.
std::int32_t CaseCalc::FirstStageAtSecondDeath(int s)
{
    const TScenarioRecord& S = data.Scenarios[s];
    if (S.TestamentCode != stTweetraps || ChildrenFirstDeath() < 1)
        return 0;
    const std::int32_t nominal =
        HasShareFraction(S) ? data.ScenarioResultaten[s].Ovl1.VerkrijgingLL.get() : LeftAtFirstDeath(S);
    return std::clamp(nominal, 0, std::max(0, S.BezitLLLopend.get()));
}

// The part of the claim interest paid (RenteVordering, as the years between the deaths left it) above 6 %
// compound: what the survivor could not pay is acquired by nobody, and what it paid is the 6 % part first.
std::int32_t CaseCalc::ExcessClaimInterest(int s)
{
    const TScenarioRecord& S = data.Scenarios[s];
    const Ext rate = S.RentePercVorderingKinderen;
    if ((S.TestamentCode != stWettelijk && S.TestamentCode != stOBV) || rate <= 6)
        return 0;
    const std::int32_t years = YearsBetweenDeaths();
    const std::int32_t e = context.path == ScenarioPath::Fast
                               ? InterestAmountFast(S.VorderingKinderen, "s", years, 6.0L)
                               : InterestAmount(S.VorderingKinderen, "s", years, 6.0L);
    return e < S.RenteVordering ? sub32(S.RenteVordering, e) : 0;
}

std::int32_t LegateesAtSecondDeath(const TMvarsData& data)
{
    std::int32_t count = 0;
    for (int i = 1; i <= kChildren; ++i)
        if (IsHeirAtSecondDeath(data, i))
            count = add32(count, std::max(0, GrandchildCount(data, i)));
    return count;
}

std::int32_t CaseCalc::LegateesAtSecondDeath() { return ::LegateesAtSecondDeath(data); }

void CaseCalc::ScenarioSecondDeath(int s)
{
    TScenarioRecord& S = data.Scenarios[s];
    TScenarioHelft& H = data.ScenarioResultaten[s].Ovl2;
    const std::int32_t l2 = S.LegaatKleinkinderenOvl2;
    const std::int32_t n1 = ChildrenFirstDeath();
    const std::int32_t n2 = ChildrenSecondDeath();
    EstateAtSecondDeath(s);
    H.BelastingKinderen = 0;
    H.BelastingKleinkinderen = 0;
    H.LegaatTlvKinderen = 0;
    H.ErfbelastingPerKind = 0;
    H.RenteBovenmatigPerKind = 0;
    for (int i = 1; i <= kChildren; ++i) {
        H.ErfenisPerKind[i] = 0;
        H.BelastingKind[i] = 0;
    }
    ClearBranches(H);

    std::int32_t legacy = 0; // what the estate leaves each grandchild
    if (l2 > 0 && S.LegaatTlvOvl2 == "n") {
        const std::int32_t legatees = LegateesAtSecondDeath();
        // The estate pays no more than it holds; each legatee is taxed on what it receives.
        legacy = std::max(0, std::min(l2, AmountPer(std::max(0, S.BezitOvl2.get()), legatees)));
        S.BezitOvl2 -= mul32(legacy, legatees);
        H.LegaatKleinkind = legacy;
        H.BelastingKleinkind = GrandchildTax(2, legacy);
        H.BelastingKleinkinderen = mul32(H.BelastingKleinkind, legatees);
    }

    if (n2 > 0) {
        // An estate below zero leaves the children nothing.
        H.VerkrijgingPerKind = std::max(0, TruncAmount(static_cast<Ext>(S.BezitOvl2) / n2));
        const std::int32_t excess = ExcessClaimInterest(s);
        H.RenteBovenmatigPerKind = n1 == 0 ? 0 : truncToI32(static_cast<Ext>(excess) / n1 + 1e-4L);
        const bool childLegacies = l2 > 0 && S.LegaatTlvOvl2 == "k";
        if (childLegacies) {
            H.LegaatTlvKinderen = 1;
            GrandchildLegacyAtChildren(s, 2);
            // The legacies come out of the children's own shares; the first stage is taxed as without them.
            if (S.TestamentCode == stTweetraps) {
                std::int32_t each = 0;
                TwoStageSecondDeathTaxes(s, true, each, 0);
            }
        }
        // Where the claimants are not the survivor's heirs, each child acquires its own mix of share and excess
        // interest; the same where the children bear legacies of their own.
        if (childLegacies || (H.RenteBovenmatigPerKind > 0 && ClaimantsDifferFromHeirs())) {
            H.LegaatTlvKinderen = 1;
            SecondDeathChildByChild(s, childLegacies, legacy);
        } else {
            std::int32_t exemption, marginal, taxable;
            H.ErfbelastingPerKind =
                ChildTax(2, add32(H.VerkrijgingPerKind, H.RenteBovenmatigPerKind), exemption, marginal, taxable);
            H.VrijstellingKind = exemption;
            H.TariefKind = marginal;
            H.BelastbaarKind = taxable;
            H.BelastingKinderen = mul32(sub32(n2, RepresentedChildren(2)), H.ErfbelastingPerKind);
            // The legacy's tax (borne by the estate) stays beside the branches', except a represented grandchild's:
            // its legacy and its part of the share make one acquisition, in its branch's tax.
            std::int32_t legacyTax = H.BelastingKleinkinderen;
            if (legacy > 0)
                legacyTax = std::max(0, sub32(legacyTax, mul32(H.BelastingKleinkind, RepresentedGrandchildren(2))));
            std::int32_t each = 0;
            const std::int32_t branches =
                S.TestamentCode == stTweetraps
                    ? TwoStageSecondDeathTaxes(s, false, each, legacy)
                    : BranchesTax(2, add32(H.VerkrijgingPerKind, H.RenteBovenmatigPerKind), &each, &H, legacy);
            if (branches > 0 && l2 <= 0)
                H.BelastingKleinkind = each;
            H.BelastingKleinkinderen = add32(legacyTax, branches);
        }
        H.Erfbelasting = add32(H.BelastingKinderen, H.BelastingKleinkinderen);
        const std::int32_t total = data.Uitgangssituatie.HuidigBezit;
        H.PercentageBezit = total != 0 ? std::max(Ext{0}, static_cast<Ext>(H.Erfbelasting) / total * 100) : Ext{100};
    } else {
        const std::int32_t others = data.Uitgangssituatie.AantalVerkrijgers;
        if (others <= 0) {
            H.Erfbelasting = std::max(0, S.BezitOvl2.get());
        } else {
            const std::int32_t a = TruncAmount(static_cast<Ext>(S.BezitOvl2) / others);
            H.Erfbelasting = mul32(OtherTax(a), others);
        }
        if (S.TestamentCode == stTweetraps) {
            H.BelastingKinderen = SecondStageTaxWithoutOwnChildren(s);
            H.Erfbelasting = add32(add32(H.Erfbelasting, H.BelastingKinderen), H.BelastingKleinkinderen);
        } else if (n1 > 0) {
            // The first to die's children still acquire their claims' interest above 6 % here.
            H.RenteBovenmatigPerKind = truncToI32(static_cast<Ext>(ExcessClaimInterest(s)) / n1 + 1e-4L);
            if (H.RenteBovenmatigPerKind > 0) {
                H.LegaatTlvKinderen = 1;
                SecondDeathChildByChild(s, false, 0);
                H.Erfbelasting = add32(add32(H.Erfbelasting, H.BelastingKinderen), H.BelastingKleinkinderen);
            }
        }
    }
}

namespace {

// One grandchild's part of what a branch of `grandchildren` takes together.
std::int32_t GrandchildPart(std::int32_t amount, std::int32_t grandchildren)
{
    return truncToI32(static_cast<Ext>(std::max(0, amount)) / grandchildren + 1e-4L);
}

} // namespace

void CaseCalc::SecondDeathChildByChild(int s, bool childLegacies, std::int32_t legacy)
{
    TScenarioHelft& H = data.ScenarioResultaten[s].Ovl2;
    const std::int32_t excess = H.RenteBovenmatigPerKind;
    if (childLegacies && excess <= 0)
        return; // GrandchildLegacyAtChildren computed every heir already
    if (!childLegacies) {
        H.BelastingKinderen = 0;
        H.ErfbelastingPerKind = 0;
        // The estate's legacy to a represented grandchild is one acquisition with its part, in its branch's tax.
        if (legacy > 0)
            H.BelastingKleinkinderen =
                std::max(0, sub32(H.BelastingKleinkinderen, mul32(H.BelastingKleinkind, RepresentedGrandchildren(2))));
    }
    std::int32_t highest = 0;
    for (int i = 1; i <= kChildren; ++i) {
        const bool heir = IsHeirAtSecondDeath(i);
        const bool claimant = excess > 0 && IsHeirAtFirstDeath(i);
        if (!heir && !claimant)
            continue;
        const std::int32_t g = std::max(BranchGrandchildren(1, i), BranchGrandchildren(2, i));
        if (g > 0) {
            // With the children's legacies the branch already took the share; its tax is computed again here.
            if (childLegacies && heir)
                H.BelastingKleinkinderen = sub32(H.BelastingKleinkinderen, H.TakBelasting[i]);
            const std::int32_t ownLegacy = heir && !childLegacies ? std::max(0, legacy) : 0;
            const std::int32_t each = add32(
                add32(heir ? GrandchildPart(H.VerkrijgingPerKind, g) : 0, claimant ? GrandchildPart(excess, g) : 0),
                ownLegacy);
            const std::int32_t taxEach = GrandchildTax(2, each);
            H.TakKleinkinderen[i] = g;
            H.TakVerkrijgingKleinkind[i] = each;
            H.TakLegaatKleinkind[i] = ownLegacy;
            H.TakBelastingKleinkind[i] = taxEach;
            H.TakBelasting[i] = mul32(taxEach, g);
            H.BelastingKleinkinderen = add32(H.BelastingKleinkinderen, H.TakBelasting[i]);
            H.ErfenisPerKind[i] = 0;
            H.BelastingKind[i] = 0;
            continue;
        }
        if (childLegacies && heir)
            H.BelastingKinderen = sub32(H.BelastingKinderen, H.BelastingKind[i]);
        const std::int32_t own = heir ? (childLegacies ? H.ErfenisPerKind[i].get() : H.VerkrijgingPerKind.get()) : 0;
        H.ErfenisPerKind[i] = add32(own, claimant ? excess : 0);
        std::int32_t exemption, marginal, taxable;
        H.BelastingKind[i] = ChildTax(2, H.ErfenisPerKind[i], exemption, marginal, taxable);
        H.VrijstellingKind = exemption;
        highest = std::max(highest, marginal);
        H.TariefKind = highest;
        H.BelastbaarKind = taxable;
        H.BelastingKinderen = add32(H.BelastingKinderen, H.BelastingKind[i]);
    }
}

// The two-stage testament when the survivor leaves no children of its own: the first to die's children still
// acquire the second stage at this death, each its part.
std::int32_t CaseCalc::SecondStageTaxWithoutOwnChildren(int s)
{
    const TScenarioRecord& S = data.Scenarios[s];
    TScenarioHelft& H = data.ScenarioResultaten[s].Ovl2;
    const TScenarioHelft& first = data.ScenarioResultaten[s].Ovl1;
    const std::int32_t n1 = ChildrenFirstDeath();
    std::int32_t represented = 0;
    for (int i = 1; i <= kChildren; ++i)
        represented += data.Plaatsvervulling[i] > 0 && IsHeirAtFirstDeath(i) ? 1 : 0;
    const std::int32_t v = AmountPer(FirstStageAtSecondDeath(s), n1);
    if (v <= 0)
        return 0;
    // A represented child's grandchildren acquire its part of the second stage, each its own part at the
    // grandchild's rate, as a living child does.
    for (int i = 1; i <= kChildren; ++i) {
        const std::int32_t g = BranchGrandchildren(1, i);
        if (g <= 0)
            continue;
        const std::int32_t stage = SecondStageGrandchildTax(s, v, g);
        H.TakKleinkinderen[i] = g;
        H.TakVerkrijgingKleinkind[i] = GrandchildPart(v, g);
        H.TakBelastingKleinkind[i] = stage;
        H.TakBelasting[i] = mul32(stage, g);
        H.BelastingKleinkinderen = add32(H.BelastingKleinkinderen, H.TakBelasting[i]);
    }
    std::int32_t exemption, marginal, taxable;
    std::int32_t w = 0;
    if (!HasShareFraction(S)) {
        w = ChildTax(2, v, exemption, marginal, taxable);
    } else {
        // As with children of its own: the part of the tax on the first stage and the second together that falls
        // on the second.
        const std::int32_t whole = add32(first.VerkrijgingPerKind, v);
        w = TruncAmount(static_cast<Ext>(v) / whole * ChildTax(2, whole, exemption, marginal, taxable));
    }
    H.VrijstellingKind = exemption;
    H.ErfbelastingPerKind = w;
    return mul32(std::max(0, sub32(n1, represented)), w);
}

// The two-stage testament at the second death: each child of the first to die also acquires its part of the
// first stage. A represented child's grandchildren share its parts, each part an acquisition of its own as a
// living child's: the first stage as a branch of the first to die, the own part as a branch of the survivor.
// With childLegacies the children's taxes on their own shares, less the grandchildren's legacies, are already in
// BelastingKinderen, and only the first stage's tax is added. legacy: what the estate leaves each grandchild, one
// acquisition with a represented grandchild's own part. Returns the branches' tax; each: one grandchild's of the
// first branch.
std::int32_t CaseCalc::TwoStageSecondDeathTaxes(int s, bool childLegacies, std::int32_t& each, std::int32_t legacy)
{
    const TScenarioRecord& S = data.Scenarios[s];
    TScenarioHelft& H = data.ScenarioResultaten[s].Ovl2;
    const TScenarioHelft& first = data.ScenarioResultaten[s].Ovl1;
    const std::int32_t n1 = ChildrenFirstDeath();
    const std::int32_t n2 = ChildrenSecondDeath();
    const std::int32_t represented1 = RepresentedChildren(1), represented2 = RepresentedChildren(2);
    const std::int32_t v = AmountPer(FirstStageAtSecondDeath(s), n1);
    each = 0;
    std::int32_t exemption, marginal, taxable;
    if (!HasShareFraction(S)) {
        const std::int32_t w = ChildTax(2, v, exemption, marginal, taxable);
        H.VrijstellingKind = exemption;
        if (childLegacies) {
            H.BelastingKinderen = add32(H.BelastingKinderen, mul32(sub32(n1, represented1), w));
            return 0;
        }
        H.BelastingKinderen =
            add32(mul32(sub32(n1, represented1), w), mul32(sub32(n2, represented2), H.ErfbelastingPerKind));
        H.ErfbelastingPerKind += w;
    } else {
        const std::int32_t whole = add32(first.VerkrijgingPerKind, v);
        std::int32_t w = ChildTax(2, whole, exemption, marginal, taxable);
        // The part of the tax that falls on the first stage; nothing when nothing passed.
        w = whole <= 0 || v <= 0 ? 0 : TruncAmount(static_cast<Ext>(v) / whole * w);
        // The first stage is acquired by the first to die's children, each own share by the survivor's: in a
        // blended family these are not the same children.
        if (childLegacies) {
            H.BelastingKinderen = add32(H.BelastingKinderen, mul32(sub32(n1, represented1), w));
            return 0;
        }
        const std::int32_t own = ChildTax(2, H.VerkrijgingPerKind, exemption, marginal, taxable);
        H.VrijstellingKind = exemption;
        H.ErfbelastingPerKind = add32(own, w);
        H.BelastingKinderen = add32(mul32(sub32(n1, represented1), w), mul32(sub32(n2, represented2), own));
    }
    std::int32_t total = 0;
    for (int i = 1; i <= kChildren; ++i) {
        const std::int32_t g1 = BranchGrandchildren(1, i), g2 = BranchGrandchildren(2, i);
        const std::int32_t g = std::max(g1, g2);
        if (g <= 0)
            continue;
        const auto part = [g](std::int32_t amount) {
            return truncToI32(static_cast<Ext>(std::max(0, amount)) / g + 1e-4L);
        };
        const std::int32_t stage = g1 > 0 ? SecondStageGrandchildTax(s, v, g) : 0;
        const std::int32_t ownLegacy = g2 > 0 ? std::max(0, legacy) : 0;
        const std::int32_t own = g2 > 0 ? GrandchildTax(2, add32(part(H.VerkrijgingPerKind), ownLegacy)) : 0;
        const std::int32_t perGrandchild = add32(stage, own);
        if (total == 0 && each == 0)
            each = perGrandchild;
        H.TakKleinkinderen[i] = g;
        H.TakLegaatKleinkind[i] = ownLegacy;
        H.TakVerkrijgingKleinkind[i] =
            add32(add32(g1 > 0 ? part(v) : 0, g2 > 0 ? part(H.VerkrijgingPerKind) : 0), ownLegacy);
        H.TakBelastingKleinkind[i] = perGrandchild;
        H.TakBelasting[i] = mul32(perGrandchild, g);
        total = add32(total, mul32(perGrandchild, g));
    }
    return total;
}

std::int32_t CaseCalc::SecondStageGrandchildTax(int s, std::int32_t v, std::int32_t g)
{
    const std::int32_t stage = GrandchildPart(v, g);
    if (!HasShareFraction(data.Scenarios[s]))
        return GrandchildTax(2, stage);
    // The part of the tax on both stages together that falls on the second.
    const std::int32_t whole = add32(GrandchildPart(data.ScenarioResultaten[s].Ovl1.VerkrijgingPerKind, g), stage);
    const std::int32_t t = GrandchildTax(2, whole);
    return whole <= 0 || v <= 0 ? 0 : TruncAmount(static_cast<Ext>(stage) / whole * t);
}

void CaseCalc::ScenarioTotals(int s)
{
    TScenarioHelft& h1 = data.ScenarioResultaten[s].Ovl1;
    TScenarioHelft& h2 = data.ScenarioResultaten[s].Ovl2;
    h1.ErfbelastingInclSchenk = add32(h1.Erfbelasting, h1.Schenkbelasting);
    h2.ErfbelastingInclSchenk = add32(h2.Erfbelasting, h2.Schenkbelasting);
    h2.TotaalBeideOverlijdens =
        add32(add32(add32(h1.Erfbelasting, h2.Erfbelasting), h1.Schenkbelasting), h2.Schenkbelasting);
    const std::int32_t total = data.Uitgangssituatie.HuidigBezit;
    h2.PercentageHuidigBezit = total > 0 ? static_cast<Ext>(h2.TotaalBeideOverlijdens) / total * 100 : Ext{100};
}
