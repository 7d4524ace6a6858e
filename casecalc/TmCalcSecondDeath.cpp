// The years between the deaths and the second death of the testament forms: gifts, consumption, the children's
// claim and its interest, the children's tax at the second death, the totals, the chart points and the best
// forms.

#include "casecalc/TmCalcForms.h"

#include "base/errors.h"

#include "base/ExtFunc.h"
#include "casecalc/CalcContext.h"
#include "casecalc/CalcError.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcFormsInternal.h"
#include "casecalc/VormVelden.h"
#include "casecalc/ZulCalc.h"

#include <algorithm>
#include <cstdint>
#include <string>

using namespace tmcalc_forms;

namespace {

// max(0, share x children - less)
std::int32_t claimBase(std::int32_t share, std::int32_t children, std::int32_t less)
{
    return std::max(0, sub32(mul32(share, children), less));
}

} // namespace

// The survivor's estate at the second death (field 10) and what is left of it after the first-death taxes the
// survivor pays (field 11).
void CaseCalc::survivorEstate(int r, int f)
{
    TVormResultaat& v = Form(r, f);
    const int first = data.EersteStervendeIndex;
    const int surv = data.LangstlevendeIndex;
    const std::int32_t T = add32(add32(P(first)[ouderwaarde::WaardeGroep], data.Getallen[getal::WaardeGezamenlijk]),
                                 P(surv)[ouderwaarde::WaardeGroep]); // the whole community
    const std::int32_t I = P(surv)[ouderwaarde::LevensVerzekering]; // survivor's life insurance
    const std::int32_t A = data.Afvullegaten[r][f];
    const std::int32_t C = data.AantalKinderenOvl1;
    const std::int32_t halfJ = truncToI32(X(data.Getallen[getal::WaardeGezamenlijk]) / 2 + 0.01L);
    const std::int32_t halfT = truncToI32(X(T) / 2 + 0.01L);
    // "j": the children pay their own tax.
    const std::int32_t childrensTax = data.Kar1[kar1::ErfbelDoorKinderen] == "j" ? 0 : v[vvBelastingKinderenOvl1].get();
    // The survivor's own part of the estate.
    const std::int32_t own = r == 0 ? add32(halfJ, P(surv)[ouderwaarde::WaardeGroep]) : halfT;

    switch (f) {
    case 1: // the survivor pays the children's tax under the legal distribution
        v[vvBezitNaOvl1] = add32(T, I);
        v[vvBezitNaBelasting] = sub32(sub32(v[vvBezitNaOvl1], v[vvBelastingPartner]), v[vvBelastingKinderenOvl1]);
        return;
    case 2:
        // Regime 0 takes off what the children at the first death received, as regime 1 does through field 3.
        v[vvBezitNaOvl1] =
            r == 0 ? sub32(add32(T, I), mul32(C, v[vvPerKindOvl1])) : add32(add32(div32(T, 2), I), v[vvErfdeelPartner]);
        v[vvBezitNaBelasting] = sub32(sub32(v[vvBezitNaOvl1], v[vvBelastingPartner]), childrensTax);
        return;
    case 3:
    case 4:
        v[vvBezitNaOvl1] = add32(T, I);
        v[vvBezitNaBelasting] = sub32(sub32(v[vvBezitNaOvl1], v[vvBelastingPartner]), childrensTax);
        return;
    default:
        break;
    }
    // Forms 5 to 7: the usufruct ends at the second death.
    if (C == 0) {
        // Without children at the first death the survivor inherits the whole estate (field 3) under both
        // regimes; the legacy is part of it.
        v[vvBezitNaOvl1] = add32(add32(own, I), v[vvErfdeelPartner]);
        v[vvBezitNaBelasting] = sub32(v[vvBezitNaOvl1], v[vvBelastingPartner]);
        return;
    }
    if (f == 6)
        v[vvBezitNaOvl1] = add32(add32(own, v[vvVolEigendomPartner]), I);
    else
        v[vvBezitNaOvl1] = add32(add32(own, I), A);
    v[vvBezitNaBelasting] = v[vvBezitNaOvl1].get();
}

std::int32_t AccumulateYearly(std::int32_t amount, std::int32_t years, Ext percentage)
{
    if (years > kMaxYears)
        throw CalcError("Rekenfout: " + std::to_string(years) + " jaar tussen de overlijdens is meer dan " +
                        std::to_string(kMaxYears));
    const Ext growth = 1 + percentage / 100;
    std::int32_t total = 0;
    for (std::int32_t y = 1; y <= years; ++y)
        total = truncToI32(X(add32(total, amount)) * growth + 0.01L);
    return total;
}

std::int32_t CaseCalc::ClaimInterest(std::int32_t share, std::int32_t children, std::int32_t less, std::int32_t years)
{
    const std::int32_t base = claimBase(share, children, less);
    if (CompoundClaimInterest())
        return truncToI32(Power(1 + data.RentePercSamengesteld / 100, years) * base - base + 0.0001L);
    return truncToI32(data.RentePercEnkelvoudig / 100 * base * years + 0.0001L);
}

std::int32_t CaseCalc::StatutoryInterestExcess(std::int32_t share, std::int32_t children, std::int32_t less,
                                               std::int32_t years)
{
    const std::int32_t base = claimBase(share, children, less);
    return truncToI32(data.OprentingVorderingenPerc / 100 * base * years + 0.0001L);
}

// The gifts and the consumption between the deaths (data.Getallen 19, 21..27 and 81), shared by every form.
void CaseCalc::calcGiftsAndConsumption()
{
    const std::int32_t N = data.Getallen[getal::JarenTussen];
    if (N > kMaxYears)
        throw CalcError("Rekenfout: " + std::to_string(N) + " jaar tussen de overlijdens is meer dan " +
                        std::to_string(kMaxYears));
    const std::int32_t children = data.AantalKinderen;

    data.Getallen[getal::SchenkingenPerJaar] = mul32(children, data.Getallen[getal::SchenkingPerKind]);
    data.Getallen[getal::TotaalSchenkingen] = mul32(N, data.Getallen[getal::SchenkingenPerJaar]);
    data.Getallen[getal::SchenkingenMetGroei] =
        AccumulateYearly(data.Getallen[getal::SchenkingenPerJaar], N, data.GemWaardeOntwikkelingPerc);

    std::int32_t marginal = 0;
    const std::int32_t giftTaxable =
        std::max(0, sub32(data.Getallen[getal::SchenkingPerKind], Parameters().giftChildYearly));
    data.Getallen[getal::SchenkbelastingPerJaar] = YearlyGiftTaxForm(children, data.Getallen[getal::SchenkingPerKind],
                                                                     TaxInBracketsTotal(giftTaxable, 1, marginal));
    data.Getallen[getal::TotaalSchenkbelasting] = mul32(data.Getallen[getal::SchenkbelastingPerJaar], N);
    data.Getallen[getal::OprentingSchenkbelasting] =
        sub32(AccumulateYearly(data.Getallen[getal::SchenkbelastingPerJaar], N, data.OprentingsPerc),
              data.Getallen[getal::TotaalSchenkbelasting]);

    data.Getallen[getal::InteringPerJaar] = P(data.LangstlevendeIndex)[ouderwaarde::NodigVermogen].get();
    data.Getallen[getal::TotaalIntering] = mul32(data.Getallen[getal::InteringPerJaar], N);
    data.Getallen[getal::InteringMetGroei] =
        AccumulateYearly(data.Getallen[getal::InteringPerJaar], N, data.GemWaardeOntwikkelingPerc);
}

void CaseCalc::formOprenting(int r, int f)
{
    TVormResultaat& v = Form(r, f);
    // Without a partner there are no years between two deaths to grow the tax over.
    v[vvOprenting] = v[vvBelastingOvl1] > 0 && HasSecondParent()
                         ? context.caches.taxGrowth[r][f].Growth(data.Getallen[getal::JarenTussen], v[vvBelastingOvl1],
                                                                 data.OprentingsPerc)
                         : 0;
}

void CaseCalc::formSecondDeath(int r, int f)
{
    const std::int32_t N = data.Getallen[getal::JarenTussen];
    // Every child of the first to die holds a claim on the survivor, its own children as well as the joint ones;
    // the survivor's own children inherit what is left after it.
    const std::int32_t claimants = data.AantalKinderenOvl1;
    const bool childrenPay = data.Kar1[kar1::ErfbelDoorKinderen] == "j";
    TVormResultaat& v = Form(r, f);
    if (!HasSecondParent()) {
        // One death only: no survivor's estate, no claim, nothing at a second death.
        for (int field = vvKinderenOvl2; field <= vvVorderingNominaal; ++field)
            v[field] = 0;
        v[vvRenteVordering] = 0;
        v[vvZesProcentRente] = 0;
        v[vvBovenmatigeRente] = 0;
        return;
    }
    survivorEstate(r, f);
    v[vvBezitNaGroei] =
        context.caches.estateGrowth[r][f].Grow(v[vvBezitNaBelasting], N, data.GemWaardeOntwikkelingPerc);
    v[vvRenteVordering] = 0;
    v[vvVorderingNominaal] = 0;
    v[vvBovenmatigeRente] = 0;
    if (f == 3 || f == 4) {
        const std::int32_t less = childrenPay ? 0 : v[vvBelastingKinderenOvl1].get();
        v[vvRenteVordering] = ClaimInterest(v[vvErfdeelPerErfgenaam], claimants, less, N);
        v[vvVorderingNominaal] = claimBase(v[vvErfdeelPerErfgenaam], claimants, less);
        // The part of the claim interest above 6 % compound.
        const std::int32_t claim = v[vvVorderingNominaal];
        v[vvZesProcentRente] = sub32(truncToI32(Power(1.06L, N) * X(claim) + 0.0001L), claim);
        v[vvBovenmatigeRente] = std::max(0, sub32(v[vvRenteVordering], v[vvZesProcentRente]));
    } else if (f == 1) {
        v[vvRenteVordering] =
            StatutoryInterestExcess(v[vvErfdeelPerErfgenaam], claimants, v[vvBelastingKinderenOvl1], N);
        v[vvVorderingNominaal] = claimBase(v[vvErfdeelPerErfgenaam], claimants, v[vvBelastingKinderenOvl1]);
    }
    std::int32_t received = sub32(sub32(v[vvBezitNaGroei], v[vvRenteVordering]), v[vvVorderingNominaal]);
    // The interest above 6 % is acquired by the children who hold the claim; when they are the survivor's heirs
    // too, it simply goes with the estate.
    if (!ClaimantsDifferFromHeirs())
        received = add32(received, v[vvBovenmatigeRente]);
    received =
        sub32(sub32(received, data.Getallen[getal::SchenkingenMetGroei]), data.Getallen[getal::InteringMetGroei]);
    // Claims and their interest above the survivor's estate leave the heirs nothing, not less than nothing.
    v[vvKinderenOvl2] = std::max(0, received);
}

void CaseCalc::storePoint(int r, int f, int k)
{
    TGrafiekPunt& point = data.Grafiekdata[r][f][k];
    point.Totaal = Form(r, f)[vvTotaalMetOprenting].get();
    point.Percentage = X(Form(r, f)[vvPercentageMetOprenting]) / 100;
}

void CaseCalc::markPointTooLarge(int r, int f, int k)
{
    TGrafiekPunt& point = data.Grafiekdata[r][f][k];
    point.Totaal = kChartPointTooLarge;
    point.Percentage = 0.0L;
}

void CaseCalc::CalcLifetimeGifts()
{
    calcGiftsAndConsumption();
    CalcFormOprenting();
    CalcFormsSecondDeath();
    CalcFormsSecondDeathTaxes();
}

void CaseCalc::CalcChartPoint(int k)
{
    // A point whose amounts pass the limit is marked and left out of the chart; the figures the pages show are
    // those of the final pass at N, which still refuses an overflow.
    try {
        calcGiftsAndConsumption();
    } catch (const CalcLimitError&) {
        for (int r = 0; r < kRegimes; ++r)
            for (int f = 1; f <= kForms; ++f)
                markPointTooLarge(r, f, k);
        return;
    }
    for (int r = 0; r < kRegimes; ++r)
        for (int f = 1; f <= kForms; ++f) {
            try {
                formOprenting(r, f);
                formSecondDeath(r, f);
                formSecondDeathTaxes(r, f);
                storePoint(r, f, k);
            } catch (const CalcLimitError&) {
                markPointTooLarge(r, f, k);
            }
        }
}

bool ChartPointTooLarge(const TGrafiekPunt& point) { return point.Totaal == kChartPointTooLarge; }

void CaseCalc::CalcFormOprenting()
{
    for (int r = 0; r < kRegimes; ++r)
        for (int f = 1; f <= kForms; ++f)
            formOprenting(r, f);
}

void CaseCalc::CalcFormsSecondDeath()
{
    for (int r = 0; r < kRegimes; ++r)
        for (int f = 1; f <= kForms; ++f)
            formSecondDeath(r, f);
}

bool CaseCalc::ClaimantsDifferFromHeirs() const
{
    for (int c = 1; c <= kChildren; ++c)
        if (ChildInherits(c) && data.Kinderen[c].ErftVan != 0)
            return true;
    return false;
}

void CaseCalc::formSecondDeathTaxes(int r, int f)
{
    const std::int32_t N = data.Getallen[getal::JarenTussen];
    const std::int32_t heirs = data.AantalKinderenOvl2;
    const WhoDiesFirst survivor = OtherParent(FirstToDie());
    // Base of the percentages: the couple's whole estate at the first death, so fields 27 and 153 (and the
    // chart's percentage lines) are the tax as a share of the estate, in hundredths of a percent.
    const std::int32_t base = data.TotaalBezitNu;
    // The survivor's yearly gifts between the deaths; without a partner there is no survivor to give them.
    const std::int32_t giftTax = HasSecondParent() ? data.Getallen[getal::TotaalSchenkbelasting].get() : 0;
    const std::int32_t giftTaxOprenting = HasSecondParent() ? data.Getallen[getal::OprentingSchenkbelasting].get() : 0;
    TVormResultaat& v = Form(r, f);
    v[vvBelastingKinderenOvl2] = 0;
    v[vvPerKindOvl2] = heirs == 0 ? 0 : truncToI32(X(v[vvKinderenOvl2]) / heirs + 0.01L);
    v[vvHoogsteTariefKindOvl2] = 0;
    // Each claimant's part of the claim interest above 6 %, where it does not go with the estate.
    const std::int32_t claimants = data.AantalKinderenOvl1;
    const std::int32_t excessEach = ClaimantsDifferFromHeirs() && claimants > 0 && v[vvBovenmatigeRente] > 0
                                        ? truncToI32(X(v[vvBovenmatigeRente]) / claimants + 0.0001L)
                                        : 0;
    for (int c = 1; c <= kChildren; ++c) {
        v[KindVeld(vvBelastingKindOvl2, c)] = 0;
        v[KindVeld(vvTariefKindOvl2, c)] = 0;
        const TKindRecord& child = data.Kinderen[c];
        const std::int32_t code = child.ErftVan;
        const bool heir = ChildInherits(c) && (code == 0 || IsChildOfOnly(code, survivor));
        const bool claimant = ChildInherits(c) && !IsChildOfOnly(code, survivor) && excessEach > 0;
        if (heir || claimant) {
            std::int32_t marginal = 0, taxable = 0;
            const std::int32_t acquired = add32(heir ? v[vvPerKindOvl2].get() : 0, claimant ? excessEach : 0);
            v[KindVeld(vvBelastingKindOvl2, c)] =
                BranchGrandchildrenForm(c) > 0
                    ? BranchTaxForm(BranchGrandchildrenForm(c), acquired, marginal, taxable)
                    : ChildTaxForm(add32(child.LeeftijdOvl1, N), 0, acquired, data.PensioenMaximeren != 0, marginal);
            v[KindVeld(vvTariefKindOvl2, c)] = marginal;
            v[vvHoogsteTariefKindOvl2] = std::max(v[vvHoogsteTariefKindOvl2].get(), marginal);
        }
        v[vvBelastingKinderenOvl2] += v[KindVeld(vvBelastingKindOvl2, c)];
    }
    v[vvBelastingTotaal] = add32(add32(v[vvBelastingOvl1], v[vvBelastingKinderenOvl2]), giftTax);
    v[vvPercentageTotaal] = 0;
    v[vvPercentageMetOprenting] = 0;
    v[vvTotaalMetOprenting] = add32(add32(v[vvBelastingTotaal], v[vvOprenting]), giftTaxOprenting);
    if (base > 0) {
        v[vvPercentageTotaal] = truncToI32(X(v[vvBelastingTotaal]) / base * 10000 + 0.5L);
        v[vvPercentageMetOprenting] = truncToI32(X(v[vvTotaalMetOprenting]) / base * 10000 + 0.5L);
    }
}

void CaseCalc::CalcFormsSecondDeathTaxes()
{
    for (int r = 0; r < kRegimes; ++r)
        for (int f = 1; f <= kForms; ++f)
            formSecondDeathTaxes(r, f);
}

void CaseCalc::StoreChartPoint(int k)
{
    for (int r = 0; r < kRegimes; ++r)
        for (int f = 1; f <= kForms; ++f)
            storePoint(r, f, k);
}

void CaseCalc::MarkBestForms()
{
    // Regime 1 (community of property) first, then regime 0.
    for (int r = 1; r >= 0; --r) {
        const int totalIndex = r == 1 ? getal::BesteVormG : getal::BesteVormH;
        const int withOprentingIndex = r == 1 ? getal::BesteVormGOprenting : getal::BesteVormHOprenting;
        data.Getallen[totalIndex] = 1;
        data.Getallen[withOprentingIndex] = 1;
        std::int32_t bestTotal = Form(r, 1)[vvBelastingTotaal];
        std::int32_t bestWithOprenting = Form(r, 1)[vvTotaalMetOprenting];
        for (int f = 2; f <= kForms; ++f) {
            const TVormResultaat& v = Form(r, f);
            if (v[vvBelastingTotaal] < bestTotal) {
                bestTotal = v[vvBelastingTotaal];
                data.Getallen[totalIndex] = f;
            }
            if (v[vvTotaalMetOprenting] < bestWithOprenting) {
                bestWithOprenting = v[vvTotaalMetOprenting];
                data.Getallen[withOprentingIndex] = f;
            }
        }
    }
}
