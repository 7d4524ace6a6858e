// The first death of a scenario: the distribution by testament code, the taxes and the survivor's estate.

#include "casecalc/TmCalcScenario.h"

#include "base/StrTypes.h"
#include "casecalc/CalcContext.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcScenarioInternal.h"
#include "casecalc/ZulCalc.h"
#include "casecalc/ZulKap.h"

#include <algorithm>

using namespace scenario_detail;

namespace {

// Who bears the taxes at the first death by the answer "Betaalt LL belasting kinderen".
enum class Payer {
    Both, // "j"/"J": the survivor pays the children's tax too
    None, // "B": neither tax is charged to the survivor here
    Own, // anything else: the survivor pays only the own tax
};

Payer PayerOf(const TScenarioRecord& S)
{
    if (S.LLBetaaltErfbelasting == "j" || S.LLBetaaltErfbelasting == "J")
        return Payer::Both;
    if (S.LLBetaaltErfbelasting == "B")
        return Payer::None;
    return Payer::Own;
}

std::int32_t TaxByPayer(const TScenarioRecord& S, const TScenarioHelft& H)
{
    switch (PayerOf(S)) {
    case Payer::Both:
        return H.Erfbelasting;
    case Payer::None:
        return 0;
    case Payer::Own:
        break;
    }
    return H.ErfbelastingLL;
}

} // namespace

std::int32_t LeftAtFirstDeath(const TScenarioRecord& S) { return std::max(0, S.ErfenisOvl1.get()); }

namespace {

// FirstDeathLegacyPerGrandchild with the legatees at the first death counted already (gc).
std::int32_t legacyPerGrandchild(const TScenarioRecord& S, std::int32_t gc)
{
    const std::int32_t legacy = S.LegaatKleinkinderenOvl1;
    if (legacy <= 0 || gc <= 0 || LegacyChargedToChildren(S))
        return legacy;
    // The estate pays the legacies out of what the first to die leaves, never more.
    return std::min(legacy, truncToI32(static_cast<Ext>(LeftAtFirstDeath(S)) / gc + 1e-6L));
}

} // namespace

std::int32_t FirstDeathLegacyPerGrandchild(const TMvarsData& data, const TScenarioRecord& S)
{
    return legacyPerGrandchild(S, LegateesAtFirstDeath(data));
}

namespace {

std::string CutText(std::int32_t entered, std::int32_t paid)
{
    if (paid >= entered)
        return {};
    return "(legaten beperkt tot de erfenis: \x80 " + Trim(FormatThousands64(paid, 10)) + " per kleinkind)";
}

} // namespace

std::string CutLegaciesText(const TMvarsData& data, int s)
{
    const TScenarioRecord& S = data.Scenarios[s];
    if (S.LegaatKleinkinderenOvl1 <= 0 || LegateesAtFirstDeath(data) <= 0)
        return {};
    if (LegacyChargedToChildren(S)) {
        const TScenarioHelft& H = data.ScenarioResultaten[s].Ovl1;
        if (H.LegaatTlvKinderen)
            return CutText(S.LegaatKleinkinderenOvl1, H.LegaatKleinkind);
        // Tweetraps without a share fraction leaves the children nothing at the first death, so nothing of the
        // legacies they bear reaches the grandchildren.
        const bool childrenAcquireNothing =
            S.TestamentCode == stTweetraps && HasSecondParent(data) && (S.ErfdeelLLTeller < 1 || S.ErfdeelLLNoemer < 1);
        return childrenAcquireNothing ? CutText(S.LegaatKleinkinderenOvl1, 0) : std::string{};
    }
    return CutText(S.LegaatKleinkinderenOvl1, FirstDeathLegacyPerGrandchild(data, S));
}

std::string SecondDeathCutLegaciesText(const TMvarsData& data, int s)
{
    const TScenarioRecord& S = data.Scenarios[s];
    const TScenarioHelft& H = data.ScenarioResultaten[s].Ovl2;
    if (S.LegaatKleinkinderenOvl2 <= 0 || LegateesAtSecondDeath(data) <= 0)
        return {};
    if (S.LegaatTlvOvl2 == "k")
        return H.LegaatTlvKinderen ? CutText(S.LegaatKleinkinderenOvl2, H.LegaatKleinkind) : std::string{};
    if (!(S.LegaatTlvOvl2 == "n"))
        return {};
    return CutText(S.LegaatKleinkinderenOvl2, H.LegaatKleinkind);
}

// The legacy of all grandchildren at the first death (GL x GC), as far as the estate that bears it reaches.
std::int32_t CaseCalc::GrandchildLegacyTotal(const TScenarioRecord& S)
{
    const std::int32_t gc = LegateesAtFirstDeath();
    return mul32(legacyPerGrandchild(S, gc), gc);
}

// The survivor's share fraction as the distribution uses it.
Ext CaseCalc::SurvivorFraction(const TScenarioRecord& S, std::int32_t n1)
{
    Ext f = HasSecondParent() ? Ext{1} / add32(n1, 1) : Ext{0};
    if (n1 >= 1) {
        if (S.ErfdeelLLNoemer >= 1) {
            f = static_cast<Ext>(S.ErfdeelLLTeller) / S.ErfdeelLLNoemer;
            if (f > 1)
                f = 1;
        } else if (S.ErfdeelKindNoemer >= 1) {
            Ext c = static_cast<Ext>(S.ErfdeelKindTeller) / S.ErfdeelKindNoemer;
            if (c > 1)
                c = 1;
            f = 1 - n1 * c;
            if (f < 0)
                f = 0;
        }
    }
    return f;
}

// The distributable estate: the inheritance, less the top-up and the grandchildren's legacy when the estate
// bears them. Without a partner there is no top-up, but the estate still pays the legacy before the children
// share it, so it is counted once.
std::int32_t CaseCalc::DistributableEstate(const TScenarioRecord& S, std::int32_t topUp)
{
    std::int32_t e = LeftAtFirstDeath(S);
    if (!LegacyChargedToChildren(S))
        e = sub32(HasSecondParent() ? sub32(e, topUp) : e, GrandchildLegacyTotal(S));
    return e;
}

// The survivor's full-ownership part the distribution gives beside the top-up legacy topUp.
std::int32_t CaseCalc::FullOwnershipWith(const TScenarioRecord& S, int code, std::int32_t n1, std::int32_t topUp)
{
    const bool computes = n1 >= 1 && ((code == stWettelijk && HasSecondParent()) || code == stOBV ||
                                      code == stVruchtgebruik || code == stNietStandaard || code == stIkVader);
    if (!computes)
        return 0;
    return TruncAmount(DistributableEstate(S, topUp) * static_cast<Ext>(S.PercVolEigendomLL) / 100);
}

// The entered top-up legacy, or the largest amount below it that fits in the inheritance beside the full-ownership
// part that amount itself leaves: a top-up lowers the estate the part is a percentage of, so an amount a search
// finds fits as well when it is entered. Children who bear it bear it in equal whole euros, each no more than its
// share holds beside its grandchildren's legacies. Limiting twice changes nothing; when not even nothing fits,
// nothing.
std::int32_t CaseCalc::TopUpThatFits(int s, int code, std::int32_t n1, std::int32_t amount)
{
    const TScenarioRecord& S = data.Scenarios[s];
    const bool borne = LegacyChargedToChildren(S) && HasSecondParent() && n1 >= 1;
    const auto fits = [&](std::int32_t a) {
        return a <= TopUpRoom(S, FullOwnershipWith(S, code, n1, a)) && (!borne || a <= 0 || ChildrenBearTopUp(s, a));
    };
    const std::int32_t unit = TopUpUnit(s);
    const auto whole = [unit](std::int32_t a) { return a > 0 ? a - a % unit : a; };
    if (fits(amount))
        return whole(amount);
    if (!fits(0))
        return 0;
    // The part shrinks by at most what the top-up grows, and the children's shares with it, so what fits is all up
    // to a limit.
    std::int32_t lo = 0, hi = amount;
    while (hi - lo > 1) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid;
    }
    return whole(lo);
}

std::int32_t CaseCalc::TopUpUnit(int s)
{
    const std::int32_t n1 = ChildrenFirstDeath();
    return LegacyChargedToChildren(data.Scenarios[s]) && HasSecondParent() && n1 >= 1 ? n1 : 1;
}

bool CaseCalc::ChildrenBearTopUp(int s, std::int32_t a)
{
    TScenarioRecord& S = data.Scenarios[s];
    TScenarioHelft& H = data.ScenarioResultaten[s].Ovl1;
    const TScenarioRecord keptRecord = S;
    const TScenarioHelft keptHalf = H;
    const auto keptLines = data.IkOpaRegels[s];
    S.AfvulGebruikt = a;
    DistributeFirstDeath(s);
    // The legacies come first: the share of a child with the most grandchildren holds all of theirs.
    std::int64_t legacies = 0;
    if (H.LegaatTlvKinderen) {
        const std::int64_t legacy = std::max(0, S.LegaatKleinkinderenOvl1.get());
        for (int i = 1; i <= kChildren; ++i)
            if (IsHeirAtFirstDeath(i) && BranchGrandchildren(1, i) == 0)
                legacies = std::max(legacies, legacy * std::max(0, GrandchildCount(i)));
    }
    // A division truncates a part of less than nothing to nothing: what the survivor and the children acquire
    // together shows it.
    const std::int64_t acquired =
        std::int64_t{H.VerkrijgingLL} + std::int64_t{ChildrenFirstDeath()} * H.VerkrijgingPerKind;
    const bool holds = H.AandeelPerKind >= 0 && H.VerkrijgingPerKind >= legacies && acquired <= LeftAtFirstDeath(S);
    S = keptRecord;
    H = keptHalf;
    data.IkOpaRegels[s] = keptLines;
    return holds;
}

namespace {

std::int32_t SumChildTaxes(const TScenarioHelft& H)
{
    std::int32_t sum = 0;
    for (int i = 1; i <= kChildren; ++i)
        sum = add32(sum, H.BelastingKind[i]);
    return sum;
}

} // namespace

void CaseCalc::IkOpaLines(int s)
{
    TScenarioHelft& H = data.ScenarioResultaten[s].Ovl1;
    auto& lines = data.IkOpaRegels[s];
    lines[0][ikopa::Totaal] = 0;
    for (int i = 1; i <= kChildren; ++i) {
        if (!IsHeirAtFirstDeath(i)) {
            // A child who does not exist or does not inherit here has no part and leaves no legacies.
            H.IkOpaDeelKind[i] = 0;
            for (int k = ikopa::Factor; k <= ikopa::Totaal; ++k)
                lines[i][k] = 0;
            continue;
        }
        const std::int32_t g = GrandchildCount(i);
        // A child who died first acquires nothing: its grandchildren take its whole share in its place, outright,
        // so there is no usufruct to reckon with; only at the death where the child would have inherited.
        const bool represented = data.Plaatsvervulling[i] > 0;
        if (represented && BranchGrandchildren(1, i) == 0) {
            H.IkOpaDeelKind[i] = 0;
            lines[i].fill(0);
            continue;
        }
        const std::int32_t share = H.VerkrijgingPerKind;
        const std::int32_t factor = represented ? 0 : CapFactorByAge(data.Kinderen[i].LeeftijdOvl1);
        auto& line = lines[i];
        line[ikopa::Factor] = factor;
        if (represented) {
            // A child who died first acquires nothing: its grandchildren take its whole share in its place,
            // outright, so there is no usufruct to reckon with. A legacy the estate leaves each of them comes from
            // the same grandparent: one acquisition with the part of the share.
            const std::int32_t l = truncToI32(static_cast<Ext>(share) / data.Plaatsvervulling[i] + 1e-4L);
            line[ikopa::Vordering] = l;
            line[ikopa::Verkrijging] = add32(l, EstateLegacyPerGrandchild(data.Scenarios[s]));
            H.IkOpaDeelKind[i] = 0;
        } else {
            std::int32_t legacy, acquired;
            IkOpaLegacies(share, g, factor, legacy, acquired);
            line[ikopa::Vordering] = legacy;
            // A legacy the estate leaves each grandchild comes from the same grandparent as its part: one
            // acquisition with one exemption.
            line[ikopa::Verkrijging] = add32(acquired, EstateLegacyPerGrandchild(data.Scenarios[s]));
            H.IkOpaDeelKind[i] = sub32(share, mul32(acquired, g));
        }
        std::int32_t exemption, marginal, taxable;
        const std::int32_t tax = GrandchildTax(1, line[ikopa::Verkrijging], exemption, marginal, taxable);
        line[ikopa::Vrijstelling] = exemption;
        line[ikopa::Belastbaar] = taxable;
        line[ikopa::Belasting] = tax;
        line[ikopa::Totaal] = truncToI32(static_cast<Ext>(g) * tax + 1e-6L);
        lines[0][ikopa::Totaal] = add32(lines[0][ikopa::Totaal], line[ikopa::Totaal]);
        if (represented) {
            // The branch's figures, as the other letters give them.
            H.TakKleinkinderen[i] = data.Plaatsvervulling[i];
            H.TakVerkrijgingKleinkind[i] = line[ikopa::Verkrijging];
            H.TakLegaatKleinkind[i] = sub32(line[ikopa::Verkrijging], line[ikopa::Vordering]);
            H.TakBelastingKleinkind[i] = tax;
            H.TakBelasting[i] = line[ikopa::Totaal];
        }
    }
}

// A child's Ik-opa legacies: what each grandchild acquires, and the legacy it is left, grossed up for the child's
// usufruct. When those legacies do not fit in the child's share, they take the whole share and each grandchild
// acquires the bare ownership of its legacy; the child acquires the rest of the share, the usufruct included.
void CaseCalc::IkOpaLegacies(std::int32_t share, std::int32_t grandchildren, std::int32_t factor, std::int32_t& legacy,
                             std::int32_t& acquired)
{
    const TJaarParameters& p = Parameters();
    const std::int32_t l = IkOpaLegacyPerGrandchild(share, p.bracketLimit, p.childExemption, grandchildren);
    const std::int32_t gross = truncToI32(static_cast<Ext>(l) / (100 - 6 * std::clamp(factor, 0, 16)) * 100 + 0.01L);
    if (grandchildren <= 0 || share <= 0 || static_cast<std::int64_t>(gross) * grandchildren <= share) {
        legacy = gross;
        acquired = l;
        return;
    }
    legacy = truncToI32(static_cast<Ext>(share) / grandchildren + 1e-6L);
    acquired = BareOwnership(legacy, factor);
}

std::int32_t CaseCalc::IkVaderSurvivorAmount(std::int32_t amount, std::int32_t exemption, std::int32_t factor)
{
    const std::int32_t b = add32(Parameters().bracketLimit, exemption);
    if (b >= amount)
        return std::min(amount, exemption);
    if (factor == 0)
        return std::min(b, amount);
    return std::min(truncToI32(100 / (6 * static_cast<Ext>(factor)) * b), amount);
}

std::int32_t BareOwnership(std::int32_t amount, std::int32_t factor)
{
    const Ext kept = std::max(0, 100 - 6 * std::clamp(factor, 0, 16));
    return truncToI32(static_cast<Ext>(std::max(0, amount)) * kept / 100 + 0.01L);
}

std::int32_t IkOpaLegacyPerGrandchild(std::int32_t share, std::int32_t bracketLimit, std::int32_t childExemption,
                                      std::int32_t grandchildren)
{
    const std::int32_t n = grandchildren;
    const std::int32_t l = add32(bracketLimit, childExemption);
    if (l < share) {
        if (static_cast<std::int64_t>(share) - static_cast<std::int64_t>(n) * l >= l)
            return l;
        if (n <= 0)
            return 0;
        const std::int32_t v = truncToI32(static_cast<Ext>(sub32(share, l)) / n + 1e-5L);
        if (v >= childExemption)
            return v;
        // At least the exemption for each grandchild, as far as the share leaves the child its own exemption:
        // the legacies never exceed the share, and a larger share never leaves less.
    }
    if (childExemption >= share)
        return 0;
    if (static_cast<std::int64_t>(share) - static_cast<std::int64_t>(n) * childExemption >= childExemption)
        return childExemption;
    if (n <= 0)
        return 0;
    return truncToI32(static_cast<Ext>(sub32(share, childExemption)) / n + 1e-5L);
}

void CaseCalc::ChargeTopUpToChildren(int s)
{
    const TScenarioRecord& S = data.Scenarios[s];
    const std::int32_t a = S.AfvulGebruikt;
    const std::int32_t n1 = ChildrenFirstDeath();
    // Each child bears an equal part of the top-up (a multiple of the children, TopUpUnit); were it not, each part
    // would be rounded up, so that together they never bear less than the survivor takes.
    if (LegacyChargedToChildren(S) && a > 0 && n1 >= 1)
        data.ScenarioResultaten[s].Ovl1.AandeelPerKind -= add32(a / n1, a % n1 != 0 ? 1 : 0);
}

void CaseCalc::GrandchildLegacyAtChildren(int s, int death)
{
    const TScenarioRecord& S = data.Scenarios[s];
    TScenarioHelft& H = death == 1 ? data.ScenarioResultaten[s].Ovl1 : data.ScenarioResultaten[s].Ovl2;
    H.ErfbelastingPerKind = 0;
    H.BelastingKinderen = 0;
    H.BelastingKleinkinderen = 0;
    H.LegatenTlvKinderen = 0;
    H.LegaatKleinkind = 0;
    H.BelastingKleinkind = 0;
    const std::int32_t legacy =
        std::max(0, death == 1 ? S.LegaatKleinkinderenOvl1.get() : S.LegaatKleinkinderenOvl2.get());
    bool paid = false;
    bool shown = false;
    for (int i = 1; i <= kChildren; ++i) {
        if (!(death == 1 ? IsHeirAtFirstDeath(i) : IsHeirAtSecondDeath(i)))
            continue;
        if (BranchGrandchildren(death, i) > 0) {
            RepresentedBranchWithLegacy(s, death, i);
            continue;
        }
        const std::int32_t g = std::max(0, GrandchildCount(i));
        // A child leaves its grandchildren no more than its share holds; each is taxed on what it receives.
        const std::int32_t given =
            g > 0 ? std::min(legacy, truncToI32(static_cast<Ext>(std::max(0, H.VerkrijgingPerKind.get())) / g)) : 0;
        H.ErfenisPerKind[i] = sub32(H.VerkrijgingPerKind, mul32(given, g));
        std::int32_t exemption, marginal, taxable;
        H.BelastingKind[i] = ChildTax(death, H.ErfenisPerKind[i], exemption, marginal, taxable);
        // The child shown is the one who acquires least, whatever the order of the children: the top-up search
        // stops where that child's rate no longer exceeds the survivor's.
        if (!shown || marginal < H.TariefKind || (marginal == H.TariefKind && taxable < H.BelastbaarKind)) {
            H.VrijstellingKind = exemption;
            H.TariefKind = marginal;
            H.BelastbaarKind = taxable;
            shown = true;
        }
        H.BelastingKinderen += H.BelastingKind[i];
        if (g <= 0)
            continue;
        const std::int32_t tax = GrandchildTax(death, given);
        // The grandchild shown is the one whose legacy is cut most: the cut line names what it receives.
        if (!paid || given < H.LegaatKleinkind) {
            H.LegaatKleinkind = given;
            H.BelastingKleinkind = tax;
        }
        paid = true;
        H.BelastingKleinkinderen += mul32(tax, g);
        H.LegatenTlvKinderen += mul32(given, g);
    }
}

// A represented child's grandchildren are its heirs and the legatees its share bears alike: together they take
// its whole share, each its own part.
void CaseCalc::RepresentedBranchWithLegacy(int s, int death, int child)
{
    TScenarioHelft& H = death == 1 ? data.ScenarioResultaten[s].Ovl1 : data.ScenarioResultaten[s].Ovl2;
    H.ErfenisPerKind[child] = 0;
    H.BelastingKind[child] = 0;
    H.BelastingKleinkinderen += BranchTax(death, child, H.VerkrijgingPerKind, &H);
}

namespace {

// The distribution at the first death, one member per testament code; the members carry the names the
// calculation uses.
struct FirstDeathDistribution
{
    CaseCalc& c;
    int s;
    TScenarioRecord& S;
    TScenarioHelft& H;
    int code;
    std::int32_t n1;
    std::int32_t a;
    std::int32_t e1;
    bool second;
    bool charged;
    std::int32_t e;
    Ext f;
    Ext pve;

    void grandchildrenCheck() const
    {
        if (S.LegaatKleinkinderenOvl1 >= 1 && charged) {
            H.LegaatTlvKinderen = 1;
            c.GrandchildLegacyAtChildren(s, 1);
        }
    }
    [[nodiscard]] std::int32_t fullOwnership() const { return TruncAmount(e * pve / 100); }
    // The inheritance less the grandchildren's legacies the estate bears: what the partner and the children share,
    // the top-up included (the distributable estate plus the top-up when the estate bears the legacies; when the
    // children bear them, the top-up is charged to their shares and is not on top of the inheritance).
    [[nodiscard]] std::int32_t inheritanceLessLegacies() const
    {
        return charged ? e1 : sub32(e1, c.GrandchildLegacyTotal(S));
    }
    [[nodiscard]] Ext lowInterest() const
    {
        return c.context.knownDiscount ? *c.context.knownDiscount
                                       : c.LowInterestDiscount(S.RenteSoort.view(), S.RentePercVorderingKinderen);
    }

    void WithoutPartner() const;
    void Wettelijk() const;
    void GeenTestament() const;
    void GelijkeErfdelen() const;
    void OBV() const;
    void Vruchtgebruik() const;
    void Tweetraps() const;
    void NietStandaard() const;
    void IkVader() const;
    void IkOpa() const;
};

void FirstDeathDistribution::WithoutPartner() const
{
    if (code == stOnbekend || code > stIkOpa)
        return;
    H.AandeelLL = 0;
    H.VerkrijgingLL = 0;
    S.ErfdeelLL = 0;
    H.VorderingenKinderen = 0;
    H.VruchtgebruikWaarde = 0;
    H.IkVaderBedrag = 0;
    H.IkVaderRest = 0;
    H.AandeelPerKind = n1 < 1 ? 0 : TruncAmount(static_cast<Ext>(e) / n1);
    H.VerkrijgingPerKind = H.AandeelPerKind;
    if (code == stIkOpa) {
        if (n1 >= 1)
            c.IkOpaLines(s);
    } else {
        grandchildrenCheck();
    }
}

void FirstDeathDistribution::Wettelijk() const
{
    if (n1 < 1) {
        // Without children the partner is the only heir.
        H.AandeelLL = inheritanceLessLegacies();
        H.VerkrijgingLL = H.AandeelLL;
        H.AandeelPerKind = 0;
        H.VerkrijgingPerKind = 0;
        H.VorderingenKinderen = 0;
    } else {
        const Ext lid = lowInterest();
        S.VolEigendomLL = fullOwnership();
        H.AandeelLL = add32(a, S.VolEigendomLL);
        S.ErfdeelLL = TruncAmount(sub32(e, S.VolEigendomLL) * f);
        std::int32_t claims = sub32(sub32(e, S.VolEigendomLL), S.ErfdeelLL);
        if (charged && a >= 1)
            claims = sub32(claims, a);
        H.VorderingenKinderen = claims;
        H.VorderingKorting = PercentOfAmount(claims, lid);
        H.AandeelPerKind = TruncAmount(static_cast<Ext>(claims) / n1);
        H.VerkrijgingPerKind = AmountLessPercent(H.AandeelPerKind, lid);
        H.VerkrijgingLL = add32(add32(add32(S.VolEigendomLL, S.ErfdeelLL), H.VorderingKorting), a);
        grandchildrenCheck();
    }
}

void FirstDeathDistribution::GeenTestament() const
{
    if (second) {
        const std::int32_t shared = inheritanceLessLegacies();
        H.AandeelLL = TruncAmount(static_cast<Ext>(shared) / add32(n1, 1));
        H.AandeelPerKind = n1 < 1 ? 0 : H.AandeelLL.get();
        H.VerkrijgingPerKind = AmountLessPercent(H.AandeelPerKind, c.data.FictiefVruchtgebruikScenarioPerc);
        H.VerkrijgingLL = sub32(shared, mul32(n1, H.VerkrijgingPerKind));
        if (n1 >= 1)
            grandchildrenCheck();
    } else {
        H.AandeelLL = 0;
        H.AandeelPerKind = n1 < 1 ? 0 : TruncAmount(static_cast<Ext>(e1) / n1);
        H.VerkrijgingPerKind = H.AandeelPerKind;
        H.VerkrijgingLL = 0;
    }
}

void FirstDeathDistribution::GelijkeErfdelen() const
{
    H.AandeelLL = TruncAmount(static_cast<Ext>(e) / add32(n1, 1));
    H.VerkrijgingLL = add32(H.AandeelLL, a);
    if (n1 < 1) {
        H.AandeelPerKind = 0;
    } else {
        H.AandeelPerKind = H.AandeelLL;
        c.ChargeTopUpToChildren(s);
    }
    H.VerkrijgingPerKind = H.AandeelPerKind;
    grandchildrenCheck();
}

void FirstDeathDistribution::OBV() const
{
    if (n1 < 1) {
        H.VerkrijgingLL = inheritanceLessLegacies();
        H.VerkrijgingPerKind = 0;
    } else {
        const Ext lid = lowInterest();
        S.VolEigendomLL = fullOwnership();
        H.AandeelLL = add32(a, S.VolEigendomLL);
        S.ErfdeelLL = TruncAmount(sub32(e, S.VolEigendomLL) * f);
        H.VorderingenKinderen = sub32(sub32(e, S.VolEigendomLL), S.ErfdeelLL);
        H.VorderingKorting = PercentOfAmount(H.VorderingenKinderen, lid);
        H.AandeelPerKind = TruncAmount(static_cast<Ext>(H.VorderingenKinderen) / n1);
        c.ChargeTopUpToChildren(s);
        H.VerkrijgingPerKind = AmountLessPercent(H.AandeelPerKind, lid);
        H.VerkrijgingLL = sub32(inheritanceLessLegacies(), mul32(n1, H.VerkrijgingPerKind));
        grandchildrenCheck();
    }
}

void FirstDeathDistribution::Vruchtgebruik() const
{
    if (n1 < 1) {
        H.VerkrijgingLL = inheritanceLessLegacies();
        H.AandeelPerKind = 0;
        H.VerkrijgingPerKind = 0;
    } else {
        H.AandeelLL = 0;
        S.VolEigendomLL = fullOwnership();
        std::int32_t r = sub32(e, S.VolEigendomLL);
        H.AandeelPerKind = TruncAmount(static_cast<Ext>(r) / n1);
        c.ChargeTopUpToChildren(s);
        if (a >= 1)
            r = mul32(n1, H.AandeelPerKind);
        H.VruchtgebruikWaarde = TruncAmount(r * (static_cast<Ext>(c.data.FactorKapitalisatie) * 6) / 100);
        H.VerkrijgingLL = add32(add32(S.VolEigendomLL, a), H.VruchtgebruikWaarde);
        H.VerkrijgingPerKind = TruncAmount(static_cast<Ext>(sub32(r, H.VruchtgebruikWaarde)) / n1);
    }
    grandchildrenCheck();
}

void FirstDeathDistribution::Tweetraps() const
{
    if (S.ErfdeelLLTeller < 1 || S.ErfdeelLLNoemer < 1 || n1 < 1) {
        H.VerkrijgingLL = inheritanceLessLegacies();
        H.VerkrijgingPerKind = 0;
    } else {
        const std::int32_t whole = inheritanceLessLegacies();
        H.VerkrijgingLL = TruncAmount(static_cast<Ext>(S.ErfdeelLLTeller) / S.ErfdeelLLNoemer * whole);
        H.AandeelPerKind = TruncAmount(static_cast<Ext>(sub32(whole, H.VerkrijgingLL)) / n1);
        H.VerkrijgingPerKind = H.AandeelPerKind;
        grandchildrenCheck();
    }
}

void FirstDeathDistribution::NietStandaard() const
{
    if (n1 < 1) {
        S.ErfdeelLL = TruncAmount(e * f);
        H.VerkrijgingLL = inheritanceLessLegacies();
        H.VerkrijgingPerKind = 0;
    } else {
        // The survivor's share is of what the full-ownership part leaves, as in the statutory distribution: of the
        // whole estate the two would overlap and the survivor would acquire more than the first to die leaves.
        S.VolEigendomLL = fullOwnership();
        S.ErfdeelLL = TruncAmount(sub32(e, S.VolEigendomLL) * f);
        const std::int32_t r = sub32(sub32(e, S.VolEigendomLL), S.ErfdeelLL);
        H.AandeelLL = add32(add32(S.ErfdeelLL, S.VolEigendomLL), a);
        H.VerkrijgingLL = H.AandeelLL;
        H.AandeelPerKind = TruncAmount(static_cast<Ext>(r) / n1);
        c.ChargeTopUpToChildren(s);
        H.VerkrijgingPerKind = H.AandeelPerKind;
        grandchildrenCheck();
    }
}

void FirstDeathDistribution::IkVader() const
{
    if (n1 < 1) {
        H.VerkrijgingLL = inheritanceLessLegacies();
        H.VerkrijgingPerKind = 0;
    } else {
        H.AandeelLL = 0;
        S.VolEigendomLL = fullOwnership();
        std::int32_t half, reduction, imputed;
        H.VrijstellingLL =
            c.IndexedExemptionByRelation(1, "p", c.data.PensioenLangstlevende, half, reduction, imputed, true);
        const std::int32_t rest = sub32(e, S.VolEigendomLL);
        const std::int32_t v = c.IkVaderSurvivorAmount(rest, H.VrijstellingLL, c.data.FactorKapitalisatie);
        H.IkVaderBedrag = v;
        H.VerkrijgingLL =
            add32(add32(TruncAmount(v * (static_cast<Ext>(c.data.FactorKapitalisatie) * 6) / 100), S.VolEigendomLL), a);
        H.AandeelPerKind = TruncAmount(static_cast<Ext>(rest) / n1);
        c.ChargeTopUpToChildren(s);
        H.VerkrijgingPerKind = TruncAmount(static_cast<Ext>(sub32(inheritanceLessLegacies(), H.VerkrijgingLL)) / n1);
        H.IkVaderRest = sub32(H.AandeelPerKind, TruncAmount(static_cast<Ext>(v) / n1));
        grandchildrenCheck();
    }
}

void FirstDeathDistribution::IkOpa() const
{
    if (n1 < 1) {
        // Without children there are no grandchildren's legacies to leave: the partner takes everything.
        H.AandeelLL = e;
        H.VerkrijgingLL = inheritanceLessLegacies();
        H.AandeelPerKind = 0;
        H.VerkrijgingPerKind = 0;
        c.data.IkOpaRegels[s][0][ikopa::Totaal] = 0;
        return;
    }
    if (second) {
        H.AandeelLL = TruncAmount(static_cast<Ext>(e) / add32(n1, 1));
        H.VerkrijgingLL = add32(H.AandeelLL, a);
        H.AandeelPerKind = H.AandeelLL;
        c.ChargeTopUpToChildren(s);
    } else {
        H.AandeelLL = 0;
        H.VerkrijgingLL = 0;
        H.AandeelPerKind = TruncAmount(static_cast<Ext>(e) / n1);
    }
    H.VerkrijgingPerKind = H.AandeelPerKind;
    c.IkOpaLines(s);
}

} // namespace

void CaseCalc::DistributeFirstDeath(int s)
{
    TScenarioRecord& S = data.Scenarios[s];
    TScenarioHelft& H = data.ScenarioResultaten[s].Ovl1;
    const int code = S.TestamentCode;
    const std::int32_t n1 = ChildrenFirstDeath();
    const std::int32_t a = S.AfvulGebruikt;
    const std::int32_t e1 = LeftAtFirstDeath(S);
    const bool second = HasSecondParent();
    const bool charged = LegacyChargedToChildren(S);
    const std::int32_t e = DistributableEstate(S, a);
    const Ext f = SurvivorFraction(S, n1);
    const Ext pve = S.PercVolEigendomLL;
    const FirstDeathDistribution d{*this, s, S, H, code, n1, a, e1, second, charged, e, f, pve};

    S.VolEigendomLL = 0;
    H.LegaatTlvKinderen = 0;
    H.VorderingKorting = 0;

    if (!second) {
        // Without a partner there is one death and no survivor: whatever the testament letter, the children who
        // inherit share the estate equally, with no partner share, claim or usufruct; the grandchildren's
        // legacies and the Ik-opa lines still come out of the children's shares.
        d.WithoutPartner();
        return;
    }

    switch (code) {
    case stWettelijk:
        d.Wettelijk();
        break;
    case stGeenTestament:
        d.GeenTestament();
        break;
    case stGelijkeErfdelen:
        d.GelijkeErfdelen();
        break;
    case stOBV:
        d.OBV();
        break;
    case stVruchtgebruik:
        d.Vruchtgebruik();
        break;
    case stTweetraps:
        d.Tweetraps();
        break;
    case stNietStandaard:
        d.NietStandaard();
        break;
    case stIkVader:
        d.IkVader();
        break;
    case stIkOpa:
        d.IkOpa();
        break;
    default:
        break;
    }
}

// Each branch of a child who died before its parents takes the child's part at the first death. The grandchildren's
// legacy the estate bears is taxed beside it, except a represented grandchild's: its legacy and its part of the
// share come from the same parent and make one acquisition, in the branch's tax.
void CaseCalc::RepresentedBranchesAtFirstDeath(int s)
{
    if (NoBranches())
        return;
    const TScenarioRecord& S = data.Scenarios[s];
    TScenarioHelft& H = data.ScenarioResultaten[s].Ovl1;
    const std::int32_t legacy = EstateLegacyPerGrandchild(S);
    std::int32_t each = 0;
    const std::int32_t branches = BranchesTax(1, H.VerkrijgingPerKind, &each, &H, legacy);
    if (branches <= 0 && RepresentedChildren(1) == 0)
        return;
    if (S.LegaatKleinkinderenOvl1 <= 0)
        H.BelastingKleinkind = each;
    if (legacy > 0)
        H.BelastingKleinkinderen =
            sub32(H.BelastingKleinkinderen, mul32(H.BelastingKleinkind, RepresentedGrandchildren(1)));
    H.BelastingKleinkinderen = add32(H.BelastingKleinkinderen, branches);
}

std::int32_t CaseCalc::EstateLegacyPerGrandchild(const TScenarioRecord& S)
{
    return LegacyChargedToChildren(S) ? 0 : std::max(0, legacyPerGrandchild(S, LegateesAtFirstDeath()));
}

// The children's claims on the survivor at the first death: their shares, less the legacies the survivor pays their
// grandchildren out of them and, when the survivor pays it (lessTaxes), each heir's tax.
std::int32_t CaseCalc::ClaimsAfterFirstDeath(const TScenarioRecord& S, const TScenarioHelft& H, std::int32_t n1,
                                             bool lessTaxes)
{
    std::int32_t claims = 0;
    if (!lessTaxes)
        claims = TruncAmount(static_cast<Ext>(n1) * H.AandeelPerKind);
    else if (H.LegaatTlvKinderen)
        claims = sub32(sub32(mul32(n1, H.AandeelPerKind), SumChildTaxes(H)), BranchesTax(1, H.VerkrijgingPerKind));
    else
        claims = ClaimLessTaxes(H, n1, EstateLegacyPerGrandchild(S));
    return LegacyChargedToChildren(S) ? sub32(claims, H.LegatenTlvKinderen) : claims;
}

std::int32_t CaseCalc::ClaimLessTaxes(const TScenarioHelft& H, std::int32_t n1, std::int32_t legacy)
{
    const std::int32_t represented = RepresentedChildren(1);
    const std::int32_t living = sub32(n1, represented);
    const std::int32_t claims = TruncAmount(static_cast<Ext>(sub32(H.AandeelPerKind, H.ErfbelastingPerKind)) * living);
    if (represented == 0)
        return claims;
    return sub32(add32(claims, mul32(represented, H.AandeelPerKind)),
                 BranchesTaxOnShare(1, H.VerkrijgingPerKind, legacy));
}

// The partner's, the children's and the grandchildren's tax at the first death, and its share of the estate.
void CaseCalc::FirstDeathTaxes(int s, int code, std::int32_t n1)
{
    TScenarioRecord& S = data.Scenarios[s];
    TScenarioHelft& H = data.ScenarioResultaten[s].Ovl1;
    // The tax on the legacies the estate bears, which the other grandchildren's figures below come on top of.
    const std::int32_t estateLegacyTax = LegacyChargedToChildren(S) ? 0 : H.BelastingKleinkinderen.get();
    {
        std::int32_t taxable, exemption, marginal;
        H.ErfbelastingLL =
            PartnerTaxIndexed(data.PensioenLangstlevende, H.VerkrijgingLL, true, taxable, exemption, marginal);
        H.BelastbaarLL = taxable;
        H.VrijstellingLL = exemption;
        H.TariefLL = marginal;
    }

    H.ErfbelastingPerKind = 0;
    H.BelastingKindNaPapier = 0;
    if (!H.LegaatTlvKinderen) {
        std::int32_t exemption, marginal, taxable;
        H.ErfbelastingPerKind =
            ChildTax(1, add32(H.VerkrijgingPerKind, H.PapierVordering), exemption, marginal, taxable);
        H.VrijstellingKind = exemption;
        H.TariefKind = marginal;
        H.BelastbaarKind = taxable;
    }
    if (n1 > 0 && S.SchenkingOpPapierBedrag > 0 && S.SchenkingOpPapierMethode == 2) {
        H.BelastingKindVoorPapier = H.ErfbelastingPerKind;
        const std::int32_t tax = H.SchenkbelastingPapier;
        const Ext interest = static_cast<Ext>(YearsToFirstDeath()) * tax * 0.06L;
        const std::int32_t credit = add32(truncToI32(interest + 0.49999L), tax);
        H.BelastingKindNaPapier = std::max(0, sub32(H.ErfbelastingPerKind, credit));
        H.ErfbelastingPerKind = H.BelastingKindNaPapier;
    }

    if (code == stIkOpa) {
        std::int32_t sum = 0;
        bool shown = false;
        std::int32_t leastTaxable = 0;
        // Every child who inherits pays tax on what the grandchildren leave it; without grandchildren that is
        // its whole share.
        for (int i = 1; i <= kChildren; ++i) {
            H.IkOpaBelastingKind[i] = 0;
            H.IkOpaBelastbaar[i] = 0;
            if (n1 < 1 || !IsHeirAtFirstDeath(i) || data.Plaatsvervulling[i] > 0)
                continue;
            std::int32_t exemption, marginal, taxable;
            H.IkOpaBelastingKind[i] = ChildTax(1, H.IkOpaDeelKind[i], exemption, marginal, taxable);
            // The rate shown is of the child who acquires least, whatever the order of the children.
            if (!shown || marginal < H.TariefKind || (marginal == H.TariefKind && taxable < leastTaxable)) {
                H.VrijstellingKind = exemption;
                H.TariefKind = marginal;
                leastTaxable = taxable;
                shown = true;
            }
            H.IkOpaBelastbaar[i] = taxable;
            sum = add32(sum, H.IkOpaBelastingKind[i]);
        }
        H.BelastingKinderen = sum;
        // A grandchild's legacy is in its line, a represented branch's and a living child's alike.
        std::int32_t inLines = RepresentedGrandchildren(1);
        for (int i = 1; i <= kChildren; ++i)
            if (IsHeirAtFirstDeath(i) && data.Plaatsvervulling[i] <= 0)
                inLines = add32(inLines, std::max(0, GrandchildCount(i)));
        const std::int32_t apart = EstateLegacyPerGrandchild(S) > 0 ? mul32(H.BelastingKleinkind, inLines) : 0;
        H.BelastingKleinkinderen =
            add32(data.IkOpaRegels[s][0][ikopa::Totaal], std::max(0, sub32(estateLegacyTax, apart)));
    } else if (H.LegaatTlvKinderen) {
        H.BelastingKinderen = SumChildTaxes(H);
    } else {
        RepresentedBranchesAtFirstDeath(s);
        H.BelastingKinderen = mul32(sub32(n1, RepresentedChildren(1)), H.ErfbelastingPerKind);
    }

    H.Erfbelasting = add32(add32(H.ErfbelastingLL, H.BelastingKinderen), H.BelastingKleinkinderen);
    const std::int32_t total = data.Uitgangssituatie.HuidigBezit;
    H.PercentageBezit = total != 0 ? std::max(Ext{0}, static_cast<Ext>(H.Erfbelasting) / total * 100) : Ext{100};
}

// The survivor's estate after the first death and its taxes, and what is owed to the children.
void CaseCalc::SurvivorEstateAfterFirstDeath(int s, int code, std::int32_t n1, std::int32_t gl, std::int32_t gc,
                                             std::int32_t e8, std::int32_t e1, std::int32_t a)
{
    TScenarioRecord& S = data.Scenarios[s];
    TScenarioHelft& H = data.ScenarioResultaten[s].Ovl1;
    // What the survivor pays the grandchildren: the legacies the estate bears, or those the children bear out of
    // the claims the survivor owes them. Where the children hold their shares themselves, they pay them.
    const std::int32_t legacyOut =
        LegacyChargedToChildren(S) ? H.LegatenTlvKinderen.get() : (gl > 0 ? mul32(gl, gc) : 0);
    // The part of the branches' tax that falls on the children's share, which the survivor pays or settles in the
    // claim; a represented grandchild pays the part on its legacy itself.
    const std::int32_t branchesOnShare = BranchesTaxOnShare(1, H.VerkrijgingPerKind, EstateLegacyPerGrandchild(S));
    if (!HasSecondParent() && code != stOnbekend && code <= stIkOpa) {
        // No survivor: nothing is held after the death and nothing is owed to the children.
        S.BezitLLNaOvl1 = 0;
        S.BezitLLTussenstand = 0;
        S.BezitLLNaBelasting = 0;
        S.VorderingKinderen = 0;
        return;
    }
    switch (code) {
    case stWettelijk:
    case stGeenTestament:
        S.BezitLLNaOvl1 = sub32(e8, legacyOut);
        S.BezitLLTussenstand = S.BezitLLNaOvl1;
        S.LLBetaaltErfbelasting = "j";
        S.BezitLLNaBelasting = sub32(S.BezitLLNaOvl1, H.Erfbelasting);
        // The grandchildren pay the tax on their legacy themselves; a represented branch's tax is paid as a
        // child's, out of its claim.
        if (gl > 0)
            S.BezitLLNaBelasting += sub32(H.BelastingKleinkinderen, branchesOnShare);
        S.VorderingKinderen = ClaimsAfterFirstDeath(S, H, n1, true);
        break;
    case stGelijkeErfdelen:
    case stIkOpa:
        // Ik-opa: the survivor takes an equal share as under "Gelijke erfdelen", so the years between the deaths
        // start from that estate rather than from an earlier evaluation's.
        // The legacy left the estate in the distribution (borne by the estate) or the children's shares
        // (charged to them); either way not the survivor's part again.
        S.BezitLLNaOvl1 = sub32(add32(H.VerkrijgingLL, e8), e1);
        S.BezitLLTussenstand = S.BezitLLNaOvl1;
        S.BezitLLNaBelasting = sub32(S.BezitLLNaOvl1, TaxByPayer(S, H));
        S.VorderingKinderen = 0;
        break;
    case stOBV: {
        S.BezitLLNaOvl1 = sub32(e8, legacyOut);
        const Payer payer = PayerOf(S);
        if (payer == Payer::Both) {
            S.BezitLLTussenstand = sub32(S.BezitLLNaOvl1, H.Erfbelasting);
        } else if (payer == Payer::None) {
            // The children keep their whole claim when the survivor pays none of their tax.
            S.BezitLLTussenstand = S.BezitLLNaOvl1;
        } else {
            S.BezitLLTussenstand = sub32(S.BezitLLNaOvl1, H.ErfbelastingLL);
        }
        S.VorderingKinderen = ClaimsAfterFirstDeath(S, H, n1, payer == Payer::Both);
        S.BezitLLNaBelasting = S.BezitLLTussenstand;
        break;
    }
    case stVruchtgebruik: {
        S.BezitLLNaOvl1 = n1 < 1 ? e8 : add32(add32(sub32(e8, e1), S.VolEigendomLL), a);
        S.BezitLLTussenstand = S.BezitLLNaOvl1;
        std::int32_t after = S.BezitLLNaOvl1;
        const Payer payer = PayerOf(S);
        if (payer != Payer::None)
            after = sub32(after, H.ErfbelastingLL);
        if (payer == Payer::Both)
            after = sub32(after, add32(H.BelastingKinderen, branchesOnShare));
        S.BezitLLNaBelasting = after;
        S.VorderingKinderen = 0;
        break;
    }
    case stTweetraps:
        if (S.ErfdeelLLTeller < 1 || S.ErfdeelLLNoemer < 1) {
            S.BezitLLNaOvl1 = sub32(e8, legacyOut);
            S.BezitLLTussenstand = e8;
            S.BezitLLNaBelasting = sub32(S.BezitLLNaOvl1, H.ErfbelastingLL);
        } else {
            S.BezitLLNaOvl1 = sub32(add32(H.VerkrijgingLL, e8), e1);
            S.BezitLLTussenstand = S.BezitLLNaOvl1;
            std::int32_t after = sub32(S.BezitLLNaOvl1, H.ErfbelastingLL);
            if (PayerOf(S) == Payer::Both)
                after = sub32(after, add32(H.BelastingKinderen, branchesOnShare));
            S.BezitLLNaBelasting = after;
        }
        S.VorderingKinderen = 0;
        break;
    case stNietStandaard:
        S.BezitLLNaOvl1 = add32(add32(add32(sub32(e8, e1), S.ErfdeelLL), S.VolEigendomLL), a);
        S.BezitLLTussenstand = S.BezitLLNaOvl1;
        S.BezitLLNaBelasting = sub32(S.BezitLLNaOvl1, TaxByPayer(S, H));
        S.VorderingKinderen = 0;
        break;
    case stIkVader: {
        // Without children the survivor keeps the whole estate.
        const std::int32_t base = n1 < 1 ? e8 : add32(add32(sub32(e8, e1), S.VolEigendomLL), a);
        // The children hold their shares themselves and pay their grandchildren's legacies out of them.
        S.BezitLLNaOvl1 = base;
        S.BezitLLTussenstand = base;
        S.BezitLLNaBelasting = sub32(S.BezitLLNaOvl1, TaxByPayer(S, H));
        S.VorderingKinderen = 0;
        break;
    }
    default:
        S.BezitLLNaOvl1 = 0;
        S.BezitLLTussenstand = 0;
        S.BezitLLNaBelasting = 0;
        S.VorderingKinderen = 0;
        H.ErfbelastingLL = 0;
        H.ErfbelastingPerKind = 0;
        H.BelastingKinderen = 0;
        H.Erfbelasting = 0;
        H.PercentageBezit = Ext{0};
        break;
    }
}

void CaseCalc::ScenarioFirstDeath(int s)
{
    ++context.counters.firstDeaths;
    TScenarioRecord& S = data.Scenarios[s];
    TScenarioHelft& H = data.ScenarioResultaten[s].Ovl1;
    H.BelastingKleinkind = 0;
    H.BelastingKleinkinderen = 0;
    ClearBranches(H);
    S.TestamentCode = TestamentCodeOf(S.TestamentLetter.view());
    const int code = S.TestamentCode;
    const std::int32_t n1 = ChildrenFirstDeath();
    const std::int32_t gc = LegateesAtFirstDeath();
    const std::int32_t gl = legacyPerGrandchild(S, gc);
    // An estate with more debts than assets leaves nothing, and the survivor keeps its own part whatever the will.
    const std::int32_t e1 = LeftAtFirstDeath(S);
    const std::int32_t e8 = add32(sub32(S.BezitOvl1, S.ErfenisOvl1), e1);

    if (code == stGeenTestament || !HasSecondParent()) {
        S.AfvulGebruikt = 0; // no top-up legacy without a survivor to receive it
    } else if (S.AfvullegaatBedrag > 0) {
        const std::int32_t limited = TopUpThatFits(s, code, n1, S.AfvullegaatBedrag);
        if (!context.keepInputs)
            S.AfvullegaatBedrag = limited;
        S.AfvulGebruikt = limited;
    }
    const std::int32_t a = S.AfvulGebruikt;

    // A legacy the children bear is paid and taxed out of each heir's share, where the distribution leaves one.
    if (gl > 0 && gc > 0 && !LegacyChargedToChildren(S)) {
        H.LegaatKleinkind = gl;
        H.BelastingKleinkind = GrandchildTax(1, gl);
        H.BelastingKleinkinderen = mul32(H.BelastingKleinkind, gc);
    }
    DistributeFirstDeath(s);
    // Debts above the assets leave nothing to acquire: no acquisition, share or claim is below zero.
    for (I32* field :
         {&H.AandeelLL, &H.VerkrijgingLL, &H.AandeelPerKind, &H.VerkrijgingPerKind, &H.VorderingenKinderen})
        *field = std::max(0, field->get());
    GiftOnPaper(s);

    FirstDeathTaxes(s, code, n1);
    if (!HasSecondParent() && n1 < 1 && code != stOnbekend && code <= stIkOpa)
        OtherAcquirersAlone(s);
    SurvivorEstateAfterFirstDeath(s, code, n1, gl, gc, e8, e1, a);
    // An estate with more debts than assets leaves the survivor's share, the claims' discount, the Ik-vader amount
    // and the Ik-opa parts at nothing, not below it.
    for (I32* field : {&S.ErfdeelLL, &H.VorderingKorting, &H.IkVaderBedrag})
        *field = std::max(0, field->get());
    for (int i = 1; i <= kChildren; ++i)
        H.IkOpaDeelKind[i] = std::max(0, H.IkOpaDeelKind[i].get());
}

// A person alone without children leaves the estate, less the grandchildren's legacies, to the other acquirers,
// who are taxed as at the second death of a couple.
void CaseCalc::OtherAcquirersAlone(int s)
{
    const TScenarioRecord& S = data.Scenarios[s];
    TScenarioHelft& H = data.ScenarioResultaten[s].Ovl1;
    const std::int32_t others = data.Uitgangssituatie.AantalVerkrijgers;
    if (others <= 0)
        return;
    const std::int32_t left = std::max(0, sub32(LeftAtFirstDeath(S), GrandchildLegacyTotal(S)));
    std::int32_t exemption, marginal, taxable;
    const std::int32_t each = TruncAmount(static_cast<Ext>(left) / others);
    H.Erfbelasting =
        add32(H.Erfbelasting, mul32(TaxWithExemption(1, "l", tgGroep2, each, exemption, marginal, taxable), others));
    const std::int32_t total = data.Uitgangssituatie.HuidigBezit;
    H.PercentageBezit = total != 0 ? std::max(Ext{0}, static_cast<Ext>(H.Erfbelasting) / total * 100) : Ext{100};
}
