/*
 * Works out the person and asset figures the testament forms start from: ages, life expectancies,
 * capitalised pensions and their imputation, heir counts per parent and per death, grown asset
 * values with their totals, and which parent dies first and which survives.
 * CalcTestamentFormsStart drives it by running CalcPersonData first and then CalcAssetGroup for
 * each group. The rest are thin CaseCalc wrappers that hand the context's fiscal parameters,
 * capitalisation values and life tables to free functions. ScopedCaseTaxYear holds the loaded tax
 * year and a bitmask of heirs in the context for the span of a calculation.
 */
#include "casecalc/TmCalc.h"

#include "base/EditionTexts.h"
#include "base/ExtFunc.h"
#include "base/StrTypes.h"
#include "casecalc/CalcContext.h"
#include "casecalc/CaseFields.h"
#include "casecalc/ChildHeirs.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalcFormsInternal.h"
#include "casecalc/VormVelden.h"
#include "casecalc/ZulCalc.h"
#include "casecalc/ZulCalcLifeTables.h"
#include "casecalc/ZulKap.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace {

// GrowAmountRun throws once a grown amount passes this bound.
constexpr std::int32_t kGrowLimit = 1073741823; // 2^30 - 1

// Int(x x 100 + 0.01) / 100.
Ext cutToCents(Ext x) { return std::trunc(x * 100 + 0.01L) / 100; }

} // namespace

// The capitalisation factor is stored right after CapLifeLong, which works on context.kap, so it
// belongs to this parent's pension. PensionImputation reindexes the exemptions from the case as it
// stands before imputing.
void CaseCalc::personDataOf(int parent, const ShortStr<1>& premiumsPaid)
{
    auto& p = P(parent);
    p[ouderwaarde::PensioenKapitaal] = CapLifeLong(p[ouderwaarde::PensioenLijfrente], p[ouderwaarde::Leeftijd]);
    p[ouderwaarde::PensioenFactor] = context.kap.KapFactor;
    p[ouderwaarde::Imputatie] = PensionImputation(p[ouderwaarde::PensioenKapitaal]);
    // 70% of the annuity capital, cut to whole euros; the 0.01 keeps a product just under a whole
    // euro from losing it.
    p[ouderwaarde::KapitaalLijfrenteDeel] =
        truncToI32(static_cast<Ext>(p[ouderwaarde::KapitaalLijfrente].get()) * 0.7L + 0.01L);
    p[ouderwaarde::LevensVerzekeringKopie] = p[ouderwaarde::LevensVerzekering].get();
    // Half the life insurance plus the annuity share, floored at 0. For example, an insurance of
    // 50001 and an annuity capital of 10000 give 25000 + 7000 = 32000.
    p[ouderwaarde::FictieveVerkrijgingG] =
        std::max(0, add32(truncToI32(static_cast<Ext>(p[ouderwaarde::LevensVerzekeringKopie].get()) / 2 + 0.001L),
                          p[ouderwaarde::KapitaalLijfrenteDeel]));
    // Only a lower-case "j" counts as premiums paid. The full insurance then adds to the annuity
    // share; otherwise H is 0.
    p[ouderwaarde::FictieveVerkrijgingH] =
        premiumsPaid == "j" ? add32(p[ouderwaarde::KapitaalLijfrenteDeel], p[ouderwaarde::LevensVerzekeringKopie]) : 0;
}

// A case without a calculation date is computed as of today.
std::string CalculationDate(const TMvarsData& data)
{
    return data.Str40[str40::Berekeningsdatum].empty() ? TodayLong()
                                                       : std::string(data.Str40[str40::Berekeningsdatum].view());
}

std::string CaseCalc::CalculationDate() { return ::CalculationDate(data); }

void CaseCalc::LoadCaseTaxYear()
{
    // Inside a ScopedCaseTaxYear, the context already holds the year, so it is not loaded again.
    if (context.taxYearLoaded)
        return;
    LoadFiscalYear(context.fiscal, TaxYear);
    data.Rekenjaar = TaxYear; // only once the year is there: a failed load leaves the case as it was
}

// ErftVan 0 counts for both parents and as joint, 1 for parent 1 only, and 2 or more for parent 2
// only. A negative code counts for both parents but not as joint. For example, codes 0, 1 and 2
// give all 3, parent 1 2, parent 2 2 and joint 1. Only inheriting children count.
void CaseCalc::CountChildren()
{
    std::int32_t all = 0, ofParent1 = 0, ofParent2 = 0, joint = 0;
    for (int i = 1; i <= kChildren; ++i) {
        if (!ChildInherits(i))
            continue;
        const std::int32_t code = data.Kinderen[i].ErftVan;
        ++all;
        if (code < 2)
            ++ofParent1;
        if (code != 1)
            ++ofParent2;
        if (code == 0)
            ++joint;
    }
    data.AantalKinderen = all;
    data.Getallen[getal::KinderenOuder1] = ofParent1;
    data.Getallen[getal::KinderenOuder2] = ofParent2;
    data.GezamenlijkeKinderen = joint;
    data.Uitgangssituatie.Ouders[0].Kinderen = ofParent1;
    data.Uitgangssituatie.Ouders[1].Kinderen = ofParent2;
    data.Uitgangssituatie.Ouders[0].GezamenlijkeKinderen = joint;
    data.Uitgangssituatie.Ouders[1].GezamenlijkeKinderen = joint;
}

void CaseCalc::CalcPersonData()
{
    // The life tables follow the fiscal year, so the case's year is loaded before anything is looked up.
    LoadCaseTaxYear();

    // Only a lower-case "v" reads as a woman; anything else, empty included, takes the men's
    // table.
    const bool woman1 = data.Str40[str40::GeslachtOuder1] == "v";
    const bool woman2 = data.Str40[str40::GeslachtOuder2] == "v";

    const std::string date = CalculationDate();
    P(0)[ouderwaarde::Leeftijd] = WholeYearsBetween(data.Str40[str40::GebDatumOuder1].view(), date);
    data.LeeftijdOuder1 = P(0)[ouderwaarde::Leeftijd];
    P(1)[ouderwaarde::Leeftijd] = WholeYearsBetween(data.Str40[str40::GebDatumOuder2].view(), date);
    data.LeeftijdOuder2 = P(1)[ouderwaarde::Leeftijd];

    data.LevensverwachtingOuder1 = LifeExpectancy(woman1 ? lvVrouw : lvMan, data.Str40[str40::Sterftetafel].view(),
                                                  P(0)[ouderwaarde::Leeftijd].get());
    // Rounded to the nearest whole year: 12.5 gives 13.
    P(0)[ouderwaarde::Levensverwachting] = truncToI32(data.LevensverwachtingOuder1 + 0.5L);
    // A widow's or widower's partner does not exist: no life expectancy.
    data.LevensverwachtingOuder2 = 0.0L;
    // A second parent exists only when its birth date is filled in.
    if (HasSecondParent())
        data.LevensverwachtingOuder2 = LifeExpectancy(woman2 ? lvVrouw : lvMan, data.Str40[str40::Sterftetafel].view(),
                                                      P(1)[ouderwaarde::Leeftijd].get());
    P(1)[ouderwaarde::Levensverwachting] = truncToI32(data.LevensverwachtingOuder2 + 0.5L);

    // Anything but "n", empty included, turns maximising on.
    data.PensioenMaximeren = data.Kar1[kar1::PensioenMaximeren] != "n" ? 1 : 0;
    personDataOf(0, data.Kar1[kar1::PremiesBetaaldOuder1]);
    personDataOf(1, data.Kar1[kar1::PremiesBetaaldOuder2]);

    CountChildren();

    // Both indices stay 0 when no inheriting child belongs to that death.
    data.KindIndexOvl1 = 0;
    data.KindIndexOvl2 = 0;
    const bool parent1First = FirstToDie() == WhoDiesFirst::Parent1;
    data.AantalKinderenOvl1 =
        parent1First ? data.Getallen[getal::KinderenOuder1] : data.Getallen[getal::KinderenOuder2];
    data.AantalKinderenOvl2 =
        parent1First ? data.Getallen[getal::KinderenOuder2] : data.Getallen[getal::KinderenOuder1];
    // Walking down from the last child leaves each index at the lowest-numbered heir of that
    // death. For example, with children 2 and 5 heirs of parent 1 and parent 1 dying first,
    // KindIndexOvl1 ends at 2.
    for (int i = kChildren; i >= 1; --i) {
        if (!ChildInherits(i))
            continue;
        const std::int32_t code = data.Kinderen[i].ErftVan;
        const bool heirOfParent1 = code < 2;
        const bool heirOfParent2 = code != 1;
        if (parent1First ? heirOfParent2 : heirOfParent1)
            data.KindIndexOvl2 = i;
        if (parent1First ? heirOfParent1 : heirOfParent2)
            data.KindIndexOvl1 = i;
    }
    // The children of each death plus one.
    data.Getallen[getal::ErfgenamenOvl1] = add32(data.AantalKinderenOvl1, 1);
    data.Getallen[getal::ErfgenamenOvl2] = add32(data.AantalKinderenOvl2, 1);
}

// A fresh run per call, so nothing carries over between amounts.
std::int32_t GrowAmount(std::int32_t amount, std::int32_t count, Ext percentage)
{
    GrowAmountRun run;
    return run.Grow(amount, count, percentage);
}

// Each step adds the percentage of the current value, rounded half up. For example, 1000 at 2.5%
// gives 1025, and a second step adds 26 (25.625 rounded) to give 1051. Passing kGrowLimit throws
// IntOverflowError.
std::int32_t GrowAmountRun::Grow(std::int32_t amount, std::int32_t count, Ext percentage)
{
    return advance(amount, count, percentage, [percentage](std::int32_t& v) {
        const std::int32_t step = truncToI32(static_cast<Ext>(v) * percentage / 100 + 0.5L);
        v = add32(v, step);
        if (v > kGrowLimit)
            throw IntOverflowError("Integer overflow: amount " + std::to_string(v) +
                                   " after growth exceeds 1073741823");
        return step != 0;
    });
}

// Asset rows add and debt rows subtract, for the present value, the value after one year's growth
// and the third-party share alike. An asset row whose growth rate lies beyond plus or minus 25 has
// that rate reset to 0 in the record.
void CaseCalc::CalcAssetGroup(std::int32_t g)
{
    auto& group = data.Bezit[g];
    std::int32_t present = 0, grown = 0, third = 0;
    // For example, a value of 10000 with DerdePerc 33.33 gives 3333.
    const auto thirdOf = [](const TBezitRegel& row) {
        return truncToI32(static_cast<Ext>(row.Waarde.get()) * row.DerdePerc.get() / 100 + 0.01L);
    };
    for (int i = bezitrij::GeconserveerdeWaardeOV; i <= bezitrij::OverigeBezittingen; ++i) {
        TBezitRegel& row = group[i];
        if (std::fabs(row.Groei.get()) > 25)
            row.Groei = 0.0L;
        row.WaardeNaGroei = GrowAmount(row.Waarde, 1, row.Groei);
        present = add32(present, row.Waarde);
        grown = add32(grown, row.WaardeNaGroei);
        third = add32(third, thirdOf(row));
    }
    for (int i = bezitrij::HypothecaireSchulden; i <= bezitrij::OverigeSchulden; ++i) {
        TBezitRegel& row = group[i];
        row.WaardeNaGroei = GrowAmount(row.Waarde, 1, row.Groei);
        present = sub32(present, row.Waarde);
        grown = sub32(grown, row.WaardeNaGroei);
        third = sub32(third, thirdOf(row));
    }
    // The group-to-parent mapping by offset relies on each pair of parent groups being
    // consecutive. The private groups keep only their present value.
    switch (g) {
    case bgGezamenlijk:
        data.Getallen[getal::WaardeGezamenlijk] = present;
        data.Getallen[getal::WaardeGezamenlijkNaGroei] = grown;
        data.Getallen[getal::DerdeTotaalGezamenlijk] = third;
        break;
    case bgOuder1:
    case bgOuder2:
        P(g - bgOuder1)[ouderwaarde::WaardeGroep] = present;
        P(g - bgOuder1)[ouderwaarde::WaardeGroepNaGroei] = grown;
        P(g - bgOuder1)[ouderwaarde::DerdeTotaalGroep] = third;
        break;
    default: // bgOuder1Prive, bgOuder2Prive
        P(g - bgOuder1Prive)[ouderwaarde::WaardePrive] = present;
        break;
    }
}

// The yearly growth of the estate the scenarios count, private groups included, as a percentage cut to cents. The
// debts of the first to die's own estate (its private group, and under a prenuptial agreement its own group) are
// settled at its death and never pass to the survivor, so their growth is left out. An estate of nothing or less
// has no rate: the ratio of two negative totals would read a growing debt as growth.
Ext CaseCalc::EstateGrowthPercent()
{
    const bool partner = HasSecondParent();
    const int first = data.EersteStervendeIndex == 1 ? 1 : 0;
    const bool prenuptial = data.Kar1[kar1::Huwelijksregime] == "h";
    Ext now = 0, later = 0;
    for (int g = 1; g <= kBezitGroups; ++g) {
        // Without a partner, only parent 1's own and private groups count.
        const bool counted = partner || g == bgOuder1 || g == bgOuder1Prive;
        if (!counted)
            continue;
        // Under a prenuptial agreement, bgOuder1 + first is the first to die's own group.
        const bool firstOwn = partner && (g == BezitGroepPrive(first + 1) || (prenuptial && g == bgOuder1 + first));
        for (int r = bezitrij::GeconserveerdeWaardeOV; r <= bezitrij::OverigeBezittingen; ++r) {
            now += data.Bezit[g][r].Waarde;
            later += data.Bezit[g][r].WaardeNaGroei;
        }
        if (firstOwn)
            continue;
        for (int r = bezitrij::HypothecaireSchulden; r <= bezitrij::OverigeSchulden; ++r) {
            now -= data.Bezit[g][r].Waarde;
            later -= data.Bezit[g][r].WaardeNaGroei;
        }
    }
    // For example, 100000 now and 103456 later give 3.456, cut to 3.45.
    return now > 0 ? cutToCents((later / now - 1) * 100) : Ext{0};
}

// CalcPersonData must come first: the life expectancies, pensions and child counts below read what
// it stores.
void CaseCalc::CalcTestamentFormsStart()
{
    CalcPersonData();
    data.Kar1[kar1::Gewist5] = "";

    const WhoDiesFirst firstToDie = FirstToDie();
    if (firstToDie == WhoDiesFirst::Parent2) {
        data.EersteStervendeIndex = 1;
        data.LangstlevendeIndex = 0;
        data.LevensverwachtingEersteStervende = data.LevensverwachtingOuder2;
        data.JarenTotTweedeOverlijden = data.LevensverwachtingOuder1;
    } else if (firstToDie == WhoDiesFirst::Parent1) {
        data.EersteStervendeIndex = 0;
        data.LangstlevendeIndex = 1;
        data.LevensverwachtingEersteStervende = data.LevensverwachtingOuder1;
        data.JarenTotTweedeOverlijden = data.LevensverwachtingOuder2;
    } else {
        data.EersteStervendeIndex = 0;
        data.LangstlevendeIndex = 1;
        data.LevensverwachtingEersteStervende = 1.0L;
        data.JarenTotTweedeOverlijden = 1.0L;
    }
    const int surv = data.LangstlevendeIndex;
    // Without a partner there is one death: no survivor's expectancy, no years to a second death.
    const bool partner = HasSecondParent();

    // The survivor's expectancy plus its correction, floored at 0.
    data.Getallen[getal::LevensverwachtingLangstlevende] =
        partner ? std::max(0, add32(P(surv)[ouderwaarde::Levensverwachting], P(surv)[ouderwaarde::Correctie])) : 0;
    // Years between the deaths entered as anything but 0 take precedence over the survivor's
    // expectancy.
    data.Getallen[getal::JarenTussen] = !partner ? 0
                                        : data.Getallen[getal::JarenTussenIngevoerd] != 0
                                            ? data.Getallen[getal::JarenTussenIngevoerd].get()
                                            : data.Getallen[getal::LevensverwachtingLangstlevende].get();
    const std::int32_t n = data.Getallen[getal::JarenTussen];

    for (std::int32_t g = 1; g <= kBezitGroups; ++g)
        CalcAssetGroup(g);

    data.TotaalBezitNu = add32(add32(data.Getallen[getal::WaardeGezamenlijk], P(0)[ouderwaarde::WaardeGroep]),
                               P(1)[ouderwaarde::WaardeGroep]);
    data.TotaalBezitLater =
        add32(add32(data.Getallen[getal::WaardeGezamenlijkNaGroei], P(0)[ouderwaarde::WaardeGroepNaGroei]),
              P(1)[ouderwaarde::WaardeGroepNaGroei]);
    data.TotaalBezitDerde =
        add32(add32(data.Getallen[getal::DerdeTotaalGezamenlijk], P(0)[ouderwaarde::DerdeTotaalGroep]),
              P(1)[ouderwaarde::DerdeTotaalGroep]);

    data.GemWaardeOntwikkelingPerc = EstateGrowthPercent();
    data.PercentageDerdeTotaal = 0.0L;
    // An estate worth exactly 0 now keeps the third-party percentage at 0, so it never divides by
    // zero.
    if (data.TotaalBezitNu != 0) {
        const Ext now = data.TotaalBezitNu;
        data.PercentageDerdeTotaal = cutToCents(data.TotaalBezitDerde / now * 100);
    }
    // 1 when either parent's own group holds a value.
    data.HuwVoorwaardenKolom = (P(0)[ouderwaarde::WaardeGroep] != 0 || P(1)[ouderwaarde::WaardeGroep] != 0) ? 1 : 0;

    for (int i = 1; i <= kChildren; ++i) {
        TKindRecord& child = data.Kinderen[i];
        // A child that does not exist gets -1 for both ages. Otherwise the second-death age is the
        // age now plus the years between the deaths, for example 30 + 12 = 42, or -1 without a
        // partner.
        if (!ChildExists(child)) {
            child.LeeftijdOvl1 = -1;
            child.LeeftijdOvl2 = -1;
        } else {
            child.LeeftijdOvl1 = WholeYearsBetween(child.GebDatum.view(), CalculationDate());
            child.LeeftijdOvl2 = partner ? add32(child.LeeftijdOvl1, n) : -1;
        }
    }

    // The survivor's capitalised pension and its factor, as personDataOf stored them.
    data.PensioenLangstlevende = P(surv)[ouderwaarde::PensioenKapitaal];
    data.FactorKapitalisatie = P(surv)[ouderwaarde::PensioenFactor];
}

std::int32_t CaseCalc::PensionImputation(std::int32_t pension)
{
    // Always from the case as it stands: the indexed amounts or the years left by an earlier scenario evaluation
    // (or stored in the case file) would make the person data depend on what ran before.
    SetBaseSituationYears();
    IndexExemptions();
    // Only the imputed amount is used; the half and the reduction are discarded.
    std::int32_t half, reduction, imputed;
    PartnerExemption(pension, data.GeindexeerdeBedragen[giPartnerOvl1], data.GeindexeerdeBedragen[giPartnerMinOvl1],
                     half, reduction, imputed, data.PensioenMaximeren != 0);
    return imputed;
}

// All three outputs are zeroed first, so only the partner case fills them. At the first death, the
// other-relation exemption is the tax year's own unindexed amount. The child exemption is indexed
// per death, and the partner exemption always uses the first-death indexed amounts. Parents,
// disabled children and unknown codes get 0.
std::int32_t CaseCalc::IndexedExemptionByRelation(std::int32_t death, std::string_view code, std::int32_t pension,
                                                  std::int32_t& half, std::int32_t& reduction, std::int32_t& imputed,
                                                  bool maximise)
{
    half = 0;
    reduction = 0;
    imputed = 0;
    switch (ExemptionKindOfRelation(code, RelationCodes::WithoutParentAndDisabledChild)) {
    case ExemptionKind::Other:
        return death == 1 ? Parameters().otherExemption : data.GeindexeerdeBedragen[giOverigOvl2];
    case ExemptionKind::Child:
        return death == 1 ? data.GeindexeerdeBedragen[giKindOvl1] : data.GeindexeerdeBedragen[giKindOvl2];
    case ExemptionKind::Partner:
        return PartnerExemption(pension, data.GeindexeerdeBedragen[giPartnerOvl1],
                                data.GeindexeerdeBedragen[giPartnerMinOvl1], half, reduction, imputed, maximise);
    case ExemptionKind::Parent:
    case ExemptionKind::DisabledChild:
    case ExemptionKind::None:
        break;
    }
    return 0;
}

// Age, pension and maximise are ignored. The tax year's unindexed child exemption comes off, and
// the rest is taxed in tariff group 1.
std::int32_t CaseCalc::ChildTaxForm(std::int32_t /*age*/, std::int32_t /*pension*/, std::int32_t amount,
                                    bool /*maximise*/, std::int32_t& marginal)
{
    const std::int32_t exemption = Parameters().childExemption;
    const std::int32_t taxable = std::max(0, sub32(amount, exemption));
    return TaxInBracketsTotal(taxable, 1, marginal);
}

// Only an inheriting child that has died has a branch; a negative grandchild count gives 0.
std::int32_t CaseCalc::BranchGrandchildrenForm(int child)
{
    const TKindRecord& k = data.Kinderen[child];
    return ChildInherits(child) && IsDeceasedChild(k) ? std::max(0, k.Kleinkinderen.get()) : 0;
}

// The share is split equally, with each part cut to whole euros, and each grandchild's "f"
// exemption comes off its part. The tax on one part is then multiplied by the count. For example,
// 100000 over 3 grandchildren gives 33333 each. The marginal rate is that of one part.
std::int32_t CaseCalc::BranchTaxForm(std::int32_t grandchildren, std::int32_t share, std::int32_t& marginal,
                                     std::int32_t& taxable)
{
    marginal = 0;
    taxable = 0;
    if (grandchildren <= 0)
        return 0;
    const std::int32_t each = truncToI32(static_cast<Ext>(std::max(0, share)) / grandchildren + 1e-4L);
    const std::int32_t eachTaxable = std::max(0, sub32(each, ExemptionByRelation("f", 0, false)));
    taxable = mul32(eachTaxable, grandchildren);
    return mul32(TaxByTariffGroupTotal(tgGroep1a, eachTaxable, marginal), grandchildren);
}

// Each child with a branch leaves the child count, and its gift is split among its grandchildren,
// each less the yearly gift exemption for others. Every remaining child pays childTax. For
// example, 3 children with one branch of 2 grandchildren and a gift of 10000 give 5000 per
// grandchild and 2 x childTax. More branches than children cannot push the count below 0.
std::int32_t CaseCalc::YearlyGiftTaxForm(std::int32_t children, std::int32_t gift, std::int32_t childTax)
{
    std::int32_t total = 0, marginal = 0;
    for (int c = 1; c <= kChildren; ++c) {
        const std::int32_t g = BranchGrandchildrenForm(c);
        if (g <= 0)
            continue;
        children = sub32(children, 1);
        const std::int32_t each = truncToI32(static_cast<Ext>(std::max(0, gift)) / g + 1e-6L);
        const std::int32_t taxable = std::max(0, sub32(each, Parameters().giftOtherYearly));
        total = add32(total, mul32(TaxByTariffGroupTotal(tgGroep1a, taxable, marginal), g));
    }
    return add32(total, mul32(childTax, std::max(0, children)));
}

// The exemption is the "p" relation's unindexed amount for this pension.
std::int32_t CaseCalc::PartnerTaxForm(std::int32_t pension, std::int32_t amount, bool maximise, std::int32_t& marginal,
                                      std::int32_t& exemption, std::int32_t& taxable)
{
    exemption = ExemptionByRelation("p", pension, maximise);
    taxable = std::max(0, sub32(amount, exemption));
    return TaxInBracketsTotal(taxable, 1, marginal);
}

// An amount at or above the bracket limit falls in bracket 2.
std::int32_t CaseCalc::TariffBracketOf(std::int32_t amount) { return amount < Parameters().bracketLimit ? 1 : 2; }

bool HasSecondParent(const TMvarsData& data) { return !data.Str40[str40::GebDatumOuder2].empty(); }

bool CaseCalc::HasSecondParent() { return ::HasSecondParent(data); }

// Without a partner, parent 1 is recorded as the first to die.
void CaseCalc::DefaultFirstToDie()
{
    if (!HasSecondParent())
        data.Kar1[kar1::WieEerst] = "1";
}

// Each parent's exemption after imputation uses the first-death indexed amounts and the imputation
// stored by personDataOf.
void CaseCalc::PartnerExemptionsAfterImputation()
{
    for (int p = 1; p <= kParents; ++p)
        data.OuderWaarden[p][ouderwaarde::VrijstellingNaImputatie] = ::PartnerExemptionAfterImputation(data, p);
}

std::int32_t PartnerExemptionAfterImputation(const TMvarsData& data, int parent)
{
    return PartnerExemptionAfterImputation(data.GeindexeerdeBedragen[giPartnerOvl1],
                                           data.GeindexeerdeBedragen[giPartnerMinOvl1],
                                           data.OuderWaarden[parent][ouderwaarde::Imputatie]);
}

// The percentage is held in hundredths, so 1234 reads as 12.34. The child's acquisition at the
// first death is the estate less the partner's share.
TestamentFormFigures TestamentFiguresOf(const TMvarsData& data)
{
    TestamentFormFigures figures;
    for (int r = 0; r < kRegimes; ++r)
        for (int f = 1; f <= kForms; ++f) {
            const TVormResultaat& v = data.VormResultaten[r][f];
            figures.TotaalPerc[static_cast<std::size_t>(r)][static_cast<std::size_t>(f)] =
                static_cast<Ext>(v[vvPercentageMetOprenting].get()) / 100;
            figures.KindVerkrijgingOvl1[static_cast<std::size_t>(r)][static_cast<std::size_t>(f)] =
                sub32(v[vvNalatenschap].get(), v[vvErfdeelPartner].get());
        }
    return figures;
}

WhoDiesFirst ChosenFirstToDie(const TMvarsData& data) { return WhoDiesFirstOf(data.Kar1[kar1::WieEerst].view()); }

// Without a second parent, parent 1 dies first, whatever WieEerst holds.
WhoDiesFirst FirstToDie(const TMvarsData& data)
{
    return HasSecondParent(data) ? ChosenFirstToDie(data) : WhoDiesFirst::Parent1;
}

WhoDiesFirst CaseCalc::FirstToDie() { return ::FirstToDie(data); }

bool CaseCalc::AnyScenarioIkOpa() { return ::AnyScenarioIkOpa(data); }

bool AnyScenarioIkOpa(const TMvarsData& data)
{
    // Testament code 9 marks an Ik-opa scenario.
    for (const TScenarioRecord& s : data.Scenarios)
        if (s.TestamentCode == 9)
            return true;
    return false;
}

bool CaseCalc::ClampSharePercent()
{
    // Each clamp resets an out-of-range rate to 0 and returns whether it did.
    if (data.DeelLangstlevendePerc < 0 || data.DeelLangstlevendePerc > 100) {
        data.DeelLangstlevendePerc = 0.0L;
        return true;
    }
    return false;
}

bool CaseCalc::ClampClaimRate()
{
    // A reset claim rate clears the simple and compound rates derived from it as well.
    if (data.RentePercVordering > 100) {
        data.RentePercVordering = 0.0L;
        data.RentePercEnkelvoudig = 0.0L;
        data.RentePercSamengesteld = 0.0L;
        return true;
    }
    return false;
}

bool CaseCalc::ClampStatutoryRate()
{
    // Only values above 100 are reset; a negative rate stays.
    if (data.WettelijkeRentePerc > 100) {
        data.WettelijkeRentePerc = 0.0L;
        return true;
    }
    return false;
}

bool CaseCalc::ClampOprentRate()
{
    if (data.OprentingsPerc > 100) {
        data.OprentingsPerc = 0.0L;
        return true;
    }
    return false;
}

// Only the outermost scope, the one that finds no year loaded, loads the year and clears the flag
// again. Only a scope that finds no heirs recorded fixes the bitmask, with bit c set for
// inheriting child c. A constructor that throws runs no destructor, so heirsOf is released by hand
// before the rethrow.
ScopedCaseTaxYear::ScopedCaseTaxYear(CaseCalc& calc)
    : m_context(calc.context), m_data(calc.data), m_year(calc.data.Rekenjaar), m_exceptions(std::uncaught_exceptions()),
      m_outer(!calc.context.taxYearLoaded), m_heirs(calc.context.heirsOf == nullptr)
{
    if (m_heirs) {
        std::uint16_t heirs = 0;
        for (int c = 1; c <= kChildren; ++c)
            if (IsChildHeir(calc.data.Kinderen[c]))
                heirs = static_cast<std::uint16_t>(heirs | 1U << c);
        m_context.heirs = heirs;
        m_context.heirsOf = &calc.data;
    }
    if (!m_outer)
        return;
    try {
        calc.LoadCaseTaxYear();
    } catch (...) {
        if (m_heirs)
            m_context.heirsOf = nullptr;
        throw;
    }
    m_context.taxYearLoaded = true;
}

// An exception count above the one at construction means the scope is unwinding from a failure, so
// Rekenjaar goes back to the year the case came in with.
ScopedCaseTaxYear::~ScopedCaseTaxYear()
{
    if (m_outer) {
        m_context.taxYearLoaded = false;
        // A calculation that fails leaves every byte of the case as it came in, the year it loaded too.
        if (std::uncaught_exceptions() > m_exceptions)
            m_data.Rekenjaar = m_year;
    }
    if (m_heirs)
        m_context.heirsOf = nullptr;
}

// The fiscal state, capitalisation values and tariffs of the calculation's context.
const TJaarParameters& CaseCalc::Parameters() const { return context.fiscal.params; }
std::int32_t CaseCalc::ParametersYear() const { return context.fiscal.currentYear; }
TKapWaarden& CaseCalc::CapValues() const { return context.kap; }
std::int32_t CaseCalc::ExemptionByRelation(std::string_view code, std::int32_t pension, std::int32_t& half,
                                           std::int32_t& reduction, std::int32_t& imputed, bool maximise) const
{
    return ::ExemptionByRelation(context.fiscal.params, code, pension, half, reduction, imputed, maximise);
}
std::int32_t CaseCalc::ExemptionByRelation(std::string_view code, std::int32_t pension, bool maximise) const
{
    return ::ExemptionByRelation(context.fiscal.params, code, pension, maximise);
}
std::int32_t CaseCalc::TaxInBrackets(std::int32_t amount, std::int32_t group, std::int32_t& marginal,
                                     std::int32_t& upperPart, std::int32_t& lowerPart) const
{
    return ::TaxInBrackets(context.fiscal.params, amount, group, marginal, upperPart, lowerPart);
}
std::int32_t CaseCalc::TaxInBracketsTotal(std::int32_t amount, std::int32_t group, std::int32_t& marginal) const
{
    return ::TaxInBracketsTotal(context.fiscal.params, amount, group, marginal);
}
std::int32_t CaseCalc::TaxByTariffGroup(std::int32_t group, std::int32_t amount, std::int32_t& marginal,
                                        std::int32_t& upperPart, std::int32_t& lowerPart) const
{
    return ::TaxByTariffGroup(context.fiscal.params, group, amount, marginal, upperPart, lowerPart);
}
std::int32_t CaseCalc::TaxByTariffGroupTotal(std::int32_t group, std::int32_t amount, std::int32_t& marginal) const
{
    return ::TaxByTariffGroupTotal(context.fiscal.params, group, amount, marginal);
}
std::int32_t CaseCalc::TaxByTariffGroupWhole(std::int32_t group, std::int32_t amount, std::int32_t& marginal) const
{
    return ::TaxByTariffGroupWhole(context.fiscal.params, group, amount, marginal);
}
std::int32_t CaseCalc::MarginalTaxRate(std::int32_t amount, std::int32_t group) const
{
    return ::MarginalTaxRate(context.fiscal.params, amount, group);
}
// The table is chosen by the context's loaded fiscal year, which is why CalcPersonData loads the
// case's year before any lookup.
Ext CaseCalc::LifeExpectancy(int sex, std::string_view letter, Ext age) const
{
    return LifeExpectancyForYear(context.lifeTables, sex, letter, context.fiscal.currentYear, age);
}
std::int32_t CaseCalc::CapLifeLong(std::int32_t yearly, std::int32_t age) const
{
    return ::CapLifeLong(context.kap, yearly, age);
}
std::int32_t CaseCalc::CapTemporary(std::int32_t yearly, std::int32_t age, std::string_view lifeDependent,
                                    std::int32_t& column, Ext years) const
{
    return ::CapTemporary(context.kap, yearly, age, lifeDependent, column, years);
}
