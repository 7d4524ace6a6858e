// The tax and interest routines of the scenarios and the years before the first death.

#include "casecalc/TmCalcScenario.h"

#include "casecalc/CalcContext.h"
#include "casecalc/CalcError.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcScenarioInternal.h"
#include "casecalc/ZulCalc.h"

#include <cmath>
#include <string>

using namespace scenario_detail;

// The tariff on the fast path in whole numbers, on the literal one as it stands.
std::int32_t CaseCalc::TariffTax(int group, std::int32_t taxable, std::int32_t& marginal)
{
    return context.path == ScenarioPath::Fast ? TaxByTariffGroupWhole(group, taxable, marginal)
                                              : TaxByTariffGroupTotal(group, taxable, marginal);
}

std::int32_t CaseCalc::PartnerTaxIndexed(std::int32_t pension, std::int32_t amount, bool maximise,
                                         std::int32_t& taxable, std::int32_t& exemption, std::int32_t& marginal)
{
    taxable = 0;
    exemption = 0;
    marginal = 0;
    if (!HasSecondParent())
        return 0;
    std::int32_t half, reduction, imputed;
    exemption = IndexedExemptionByRelation(1, "p", pension, half, reduction, imputed, maximise);
    taxable = std::max(0, sub32(amount, exemption));
    return TariffTax(tgGroep1, taxable, marginal);
}

std::int32_t CaseCalc::TaxWithExemption(int death, std::string_view code, int group, std::int32_t amount,
                                        std::int32_t& exemption, std::int32_t& marginal, std::int32_t& taxable)
{
    std::int32_t half, reduction, imputed;
    exemption = IndexedExemptionByRelation(death, code, 0, half, reduction, imputed, false);
    taxable = std::max(0, sub32(amount, exemption));
    // The marginal rate comes with the tax (MarginalTaxRate computes the same tax again).
    return TariffTax(group, taxable, marginal);
}

std::int32_t CaseCalc::ChildTax(int death, std::int32_t amount, std::int32_t& exemption, std::int32_t& marginal,
                                std::int32_t& taxable)
{
    return TaxWithExemption(death, "b", tgGroep1, amount, exemption, marginal, taxable);
}

std::int32_t CaseCalc::ChildTax(int death, std::int32_t amount)
{
    std::int32_t exemption, marginal, taxable;
    return ChildTax(death, amount, exemption, marginal, taxable);
}

std::int32_t CaseCalc::GrandchildTax(int death, std::int32_t amount, std::int32_t& exemption, std::int32_t& marginal,
                                     std::int32_t& taxable)
{
    return TaxWithExemption(death, "f", tgGroep1a, amount, exemption, marginal, taxable);
}

std::int32_t CaseCalc::GrandchildTax(int death, std::int32_t amount)
{
    std::int32_t exemption, marginal, taxable;
    return GrandchildTax(death, amount, exemption, marginal, taxable);
}

std::int32_t CaseCalc::OtherTax(std::int32_t amount)
{
    std::int32_t exemption, marginal, taxable;
    return TaxWithExemption(2, "l", tgGroep2, amount, exemption, marginal, taxable);
}

std::int32_t InterestAmount(std::int32_t amount, std::string_view type, std::int32_t years, Ext rate)
{
    if (years <= 0)
        return 0;
    if (years > kScenarioMaxYears)
        throw CalcError("Fout bij de rente op de vorderingen: " + std::to_string(years) + " jaar is meer dan " +
                        std::to_string(kScenarioMaxYears) + ".");
    Ext interest;
    if (type == "e") {
        interest = rate / 100 * amount * years;
    } else {
        Ext c = amount;
        for (std::int32_t i = 0; i < years; ++i)
            c = c * (rate / 100 + 1);
        interest = c - amount;
    }
    // A claim whose interest does not fit is an overflow like any other, not an interest of 0.
    if (!std::isfinite(interest) || interest + 1e-6L >= 2147483648.0L || interest + 1e-6L <= -2147483649.0L)
        throw IntOverflowError("Integer overflow: rente over " + std::to_string(amount) + " gedurende " +
                               std::to_string(years) + " jaar past niet in een bedrag");
    return TruncAmount(interest);
}

namespace scenario_detail {

namespace {

// (rate / 100 + 1) ^ years in double, the factor of the compound interest; tabulated by the rate in hundredths,
// as the claim-rate search and the excess interest ask for the same rates over the same years again and again.
double CompoundFactor(CalcCaches::CompoundFactor (&table)[1001], Ext rate, std::int32_t years)
{
    const auto compute = [&] {
        const double m = static_cast<double>(rate / 100 + 1);
        double f = 1;
        for (std::int32_t i = 0; i < years; ++i)
            f *= m;
        return f;
    };
    const Ext slot = rate * 100 + 0.5L;
    if (!(slot >= 0 && slot < 1001))
        return compute();
    CalcCaches::CompoundFactor& e = table[static_cast<int>(slot)];
    if (e.years != years || e.rate != rate)
        e = CalcCaches::CompoundFactor{rate, years, compute()};
    return e.factor;
}

} // namespace

std::int32_t InterestAmountFast(CalcCaches& caches, std::int32_t amount, std::string_view type, std::int32_t years,
                                Ext rate)
{
    if (years <= 0 || years > kScenarioMaxYears || type == "e")
        return InterestAmount(amount, type, years, rate);
    // Below 2e9 the double is within 1e-4 of the extended value (at most 2 x 120 + 3 roundings of 2^-53): well
    // clear of a whole number both truncate alike.
    const double c = amount * CompoundFactor(caches.compoundFactors, rate, years);
    const double interest = c - amount + 1e-6;
    if (std::fabs(c) < 2e9 && std::fabs(interest) < 2e9) {
        const auto t = static_cast<std::int32_t>(interest);
        const double frac = std::fabs(interest - t);
        if (frac > 1e-3 && frac < 1 - 1e-3)
            return t;
    }
    return InterestAmount(amount, type, years, rate);
}

} // namespace scenario_detail

std::int32_t CaseCalc::GiftTaxByKind(std::int32_t children, std::int32_t amount, std::string_view kind)
{
    const TJaarParameters& p = Parameters();
    std::int32_t exemption = p.giftChildYearly;
    if (kind == "e")
        exemption = p.giftChildOnce;
    else if (kind == "w")
        exemption = p.giftHomeOnce;
    std::int32_t marginal;
    return mul32(TaxInBracketsTotal(std::max(0, sub32(amount, exemption)), tgGroep1, marginal), children);
}

// The raised exemption of a one-time gift, for a recipient of an age within the year's bounds: 18 to 40 from 2017,
// 18 to 35 before; the own-home exemption of 2013 and 2014 had no bounds (Successiewet 1956, art. 33).
bool CaseCalc::OnceGiftRaisedFor(std::string_view kind, std::int32_t age)
{
    const std::int32_t year = context.fiscal.year;
    if (kind == "w" && (year == 2013 || year == 2014))
        return true;
    return age >= 18 && age < (year >= 2017 ? 40 : 35);
}

// The one-time gift to each child of the first to die, made in the year of the first yearly gift. A child within
// the age bounds has the raised exemption of its kind in place of that year's yearly exemption; another child has
// the yearly exemption, for that year's yearly gift and the one-time gift together. A child represented by its
// grandchildren receives no yearly gift of its own.
std::int32_t CaseCalc::OnceGiftTax(const TScenarioRecord& S, std::int32_t years)
{
    const TJaarParameters& p = Parameters();
    const std::string_view kind = S.EenmaligeSchenkingVrijstelling.view();
    const std::int32_t raised = kind == "e" ? p.giftChildOnce : kind == "w" ? p.giftHomeOnce : 0;
    const std::int32_t yearly = years >= 1 ? std::max(0, S.JaarSchenkingVoorOvl1.get()) : 0;
    std::int32_t marginal;
    const auto tax = [&](std::int32_t amount, std::int32_t exemption) {
        return TaxInBracketsTotal(std::max(0, sub32(amount, exemption)), tgGroep1, marginal);
    };
    // What YearlyGiftTax already counts for that year of a child of its own.
    const std::int32_t yearlyTax = tax(yearly, p.giftChildYearly);
    std::int32_t total = 0;
    for (int i = 1; i <= kChildren; ++i) {
        if (!IsHeirAtFirstDeath(i))
            continue;
        const std::int32_t exemption =
            raised > p.giftChildYearly && OnceGiftRaisedFor(kind, data.Kinderen[i].LeeftijdOvl1) ? raised
                                                                                                 : p.giftChildYearly;
        if (BranchGrandchildren(1, i) > 0)
            total = add32(total, tax(S.EenmaligeSchenking, exemption));
        else
            total = add32(total, sub32(tax(add32(S.EenmaligeSchenking, yearly), exemption), yearlyTax));
    }
    return total;
}

std::int32_t CaseCalc::YearlyGiftTax(std::int32_t years, std::int32_t children, std::int32_t gift, int death)
{
    if (years <= 0)
        return 0;
    const TJaarParameters& p = Parameters();
    std::int32_t marginal;
    const std::int32_t t = TaxInBracketsTotal(std::max(0, sub32(gift, p.giftChildYearly)), tgGroep1, marginal);
    const std::int32_t represented = RepresentedChildren(death);
    if (represented <= 0)
        return mul32(mul32(years, children), t);
    std::int32_t total = mul32(mul32(years, sub32(children, represented)), t);
    for (int i = 1; i <= kChildren; ++i) {
        const std::int32_t grandchildren = BranchGrandchildren(death, i);
        if (grandchildren <= 0)
            continue;
        const std::int32_t g = truncToI32(static_cast<Ext>(gift) / grandchildren + 1e-6L);
        const std::int32_t tg = TaxByTariffGroupTotal(tgGroep1a, std::max(0, sub32(g, p.giftOtherYearly)), marginal);
        total = add32(total, mul32(mul32(years, tg), grandchildren));
    }
    return total;
}

Ext CaseCalc::LowInterestDiscount(std::string_view type, Ext rate) { return ::LowInterestDiscount(data, type, rate); }

Ext LowInterestDiscount(const TMvarsData& data, std::string_view type, Ext rate)
{
    // A claim does not bear negative interest here; the conversion below has no answer for one that loses all.
    Ext r = std::max(rate, Ext{0});
    if (type.size() == 1 && Lower(type[0]) == 'e') {
        r = SimpleToCompoundRate(r, data.JarenTotTweedeOverlijden);
        r = std::trunc(r * 1000 + 0.5L) / 1000;
    }
    return r < 6 ? (6 - r) * data.FactorKapitalisatie : Ext{0};
}

BeforeFirstDeathState CaseCalc::StartBeforeFirstDeath(int s)
{
    TScenarioRecord& S = data.Scenarios[s];
    TUitgangssituatie& b = data.Uitgangssituatie;
    BeforeFirstDeathState st;
    st.children = b.Ouders[b.EersteStervende].Kinderen;
    b.KinderenOvl1 = st.children;

    const auto t = [&](int g) { return b.Bezit[g][bezitrij::Totaal].Waarde.get(); };
    if (HasSecondParent()) {
        const int a = b.EersteStervende == 0 ? 2 : 3;
        const int o = 5 - a;
        if (data.Kar1[kar1::Huwelijksregime] == "h" && !(S.OpheffenHuwVoorwaarden == "j")) {
            st.joint = t(1);
            st.own = add32(t(a), t(a + 2));
            st.survivor = add32(t(o), t(o + 2));
        } else {
            st.joint = add32(add32(t(1), t(a)), t(o));
            st.own = t(a + 2);
            st.survivor = t(o + 2);
        }
    } else {
        st.own = add32(t(2), t(4));
    }
    st.viaJoint = st.joint != 0;
    if (S.JaarSchenkingVoorOvl1 < 0)
        S.JaarSchenkingVoorOvl1 = 0;
    return st;
}

void CaseCalc::AdvanceBeforeFirstDeath(int s, BeforeFirstDeathState& st)
{
    const TScenarioRecord& S = data.Scenarios[s];
    const TUitgangssituatie& b = data.Uitgangssituatie;
    if (st.years == 0) {
        for (int g = 1; g <= kBezitGroups; ++g)
            for (int r = 1; r <= kBezitRows; ++r)
                st.bezit[g][r] = data.Bezit[g][r].Waarde;
        for (int g = 1; g <= bgOuder2; ++g)
            for (int r = 1; r <= bezitrij::OverigeSchulden; ++r)
                st.groeiPerc[g - 1][r - 1] = b.Bezit[g][r].Groei / 100;
        st.keep = 1 - static_cast<Ext>(b.JaarlijkseKorting) / 100;
    }
    st.years = add32(st.years, 1);

    for (int g = 1; g <= bgOuder2; ++g)
        for (int r = 1; r <= bezitrij::OverigeSchulden; ++r) {
            const Ext growth = st.groeiPerc[g - 1][r - 1];
            const std::int32_t value = st.bezit[g][r];
            if (value == 0)
                continue; // a finite percentage of nothing stays nothing
            st.bezit[g][r] = add32(value, truncToI32(value * growth + 0.0005L));
        }

    const auto grow = [&](std::int32_t& part) {
        const std::int32_t g = truncToI32(part * data.GemWaardeOntwikkelingPerc / 100 + 0.0001L);
        part = add32(part, g);
        st.groei = add32(st.groei, g);
    };
    if (HasSecondParent()) {
        grow(st.joint);
        grow(st.survivor);
    }
    grow(st.own);

    const Ext keep = st.keep;
    st.joint = truncToI32(keep * st.joint + 0.005L);
    st.own = truncToI32(keep * st.own + 0.005L);
    st.survivor = truncToI32(keep * st.survivor + 0.005L);

    std::int32_t& bearer = st.viaJoint ? st.joint : st.own;
    st.nettoSparen = sub32(S.JaarInkomstenVoorOvl1, S.JaarUitgavenVoorOvl1);
    bearer = add32(bearer, st.nettoSparen);
    st.sparen = add32(st.sparen, st.nettoSparen);

    const std::int32_t gifts = truncToI32(static_cast<Ext>(S.JaarSchenkingVoorOvl1) * st.children + 1e-6L);
    bearer = sub32(bearer, gifts);
    st.schenkingen = add32(st.schenkingen, gifts);

    if (st.children > 0 && S.SchenkingOpPapierBedrag > 0) {
        const std::int32_t interest =
            mul32(truncToI32(static_cast<Ext>(S.SchenkingOpPapierBedrag) * 0.06L), st.children);
        st.rentePapier = add32(st.rentePapier, interest);
        bearer = sub32(bearer, interest);
    }
}

void CaseCalc::FinishBeforeFirstDeath(int s, const BeforeFirstDeathState& st)
{
    TScenarioRecord& S = data.Scenarios[s];
    TScenarioHelft& H = data.ScenarioResultaten[s].Ovl1;
    H.Groei = st.groei;
    H.Schenkingen = st.schenkingen;
    H.Intering = st.sparen;
    H.RentePapier = st.rentePapier;
    if (st.years >= 1) {
        H.Bezitswaarden = st.bezit;
        S.NettoSparenVoor = st.nettoSparen;
    }
    std::int32_t joint = st.joint, own = st.own;
    std::int32_t& bearer = st.viaJoint ? joint : own;
    const std::int32_t n1 = st.children;

    H.Schenkbelasting = YearlyGiftTax(st.years, n1, S.JaarSchenkingVoorOvl1, 1);
    if (n1 > 0 && S.SchenkingOpPapierBedrag > 0) {
        H.TotaalPapier = mul32(n1, S.SchenkingOpPapierBedrag);
        // The gift on paper is a child's own: the tax of one child's yearly gift.
        H.SchenkbelastingPapier = GiftTaxByKind(1, S.SchenkingOpPapierBedrag, "j");
        H.Schenkbelasting += mul32(H.SchenkbelastingPapier, n1);
        bearer = sub32(bearer, H.TotaalPapier);
    }
    if (S.EenmaligeSchenking > 0) {
        H.TotaalEenmalig = mul32(S.EenmaligeSchenking, n1);
        bearer = sub32(bearer, H.TotaalEenmalig);
        H.Schenkbelasting += OnceGiftTax(S, st.years);
    }
    if (HasSecondParent()) {
        S.BezitOvl1 = add32(add32(joint, own), st.survivor);
        S.ErfenisOvl1 = add32(own, joint / 2);
    } else {
        S.BezitOvl1 = own;
        S.ErfenisOvl1 = own;
    }
    // The code of the letter as it stands, not the one the previous first death stored.
    if (TestamentCodeOf(S.TestamentLetter.view()) == stOnbekend) {
        S.BezitOvl1 = 0;
        S.ErfenisOvl1 = 0;
    }
}

void CaseCalc::ScenarioBeforeFirstDeath(int s)
{
    BeforeFirstDeathState st = StartBeforeFirstDeath(s);
    const std::int32_t years = YearsToFirstDeath();
    for (std::int32_t y = 1; y <= years; ++y)
        AdvanceBeforeFirstDeath(s, st);
    FinishBeforeFirstDeath(s, st);
}

void CaseCalc::GiftOnPaper(int s)
{
    const TScenarioRecord& S = data.Scenarios[s];
    TScenarioHelft& H = data.ScenarioResultaten[s].Ovl1;
    H.PapierVordering = 0;
    const std::int32_t gift = S.SchenkingOpPapierBedrag;
    if (ChildrenFirstDeath() <= 0 || gift <= 0 || S.SchenkingOpPapierMethode == 0)
        return;
    const std::int32_t y1 = YearsToFirstDeath();
    if (S.SchenkingOpPapierMethode == 1) {
        const std::int32_t tax = H.SchenkbelastingPapier;
        const std::int32_t paid = add32(truncToI32(static_cast<Ext>(y1) * tax * 0.06L + 0.49999L), tax);
        H.PapierVordering = sub32(gift, paid);
    } else if (S.SchenkingOpPapierMethode == 2) {
        H.PapierVordering = truncToI32((y1 * 0.06L + 1) * gift + 0.49999L);
    }
}
