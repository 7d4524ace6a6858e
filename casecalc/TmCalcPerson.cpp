#include "casecalc/TmCalc.h"

#include "base/EditionTexts.h"
#include "base/ExtFunc.h"
#include "base/StrTypes.h"
#include "casecalc/CalcContext.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalcFormsInternal.h"
#include "casecalc/ZulCalc.h"
#include "casecalc/ZulCalcLifeTables.h"
#include "casecalc/ZulKap.h"

#include <algorithm>
#include <cmath>
#include <string>

using tmcalc_forms::ChildExists;
using tmcalc_forms::P;

namespace {

constexpr std::int32_t kGrowLimit = 1073741823; // 2^30 - 1

// Int(x x 100 + 0.01) / 100.
Ext cutToCents(Ext x) { return std::trunc(x * 100 + 0.01L) / 100; }

void personDataOf(int parent, const ShortStr<1>& premiumsPaid)
{
    auto& p = P(parent);
    p[16] = CapLifeLong(p[4], p[3]);
    p[17] = KapWaarden().KapFactor;
    p[18] = PensionImputation(p[16]);
    p[13] = truncToI32(static_cast<Ext>(p[12].get()) * 0.7L + 0.01L);
    p[10] = p[5].get();
    p[14] = std::max(0, add32(truncToI32(static_cast<Ext>(p[10].get()) / 2 + 0.001L), p[13]));
    p[15] = premiumsPaid == "j" ? add32(p[13], p[10]) : 0;
}

} // namespace

std::string CalculationDate()
{
    return Str40[str40::Berekeningsdatum].empty() ? TodayLong() : std::string(Str40[str40::Berekeningsdatum].view());
}

void LoadCaseTaxYear()
{
    if (CurrentCalc().taxYearLoaded)
        return;
    Rekenjaar = TaxYear;
    SetFiscalYear(TaxYear);
}

void CountChildren()
{
    std::int32_t all = 0, ofParent1 = 0, ofParent2 = 0, joint = 0;
    for (int i = 1; i <= 8; ++i) {
        if (!ChildExists(i))
            continue;
        const std::int32_t code = Kinderen[i].ErftVan;
        ++all;
        if (code < 2)
            ++ofParent1;
        if (code != 1)
            ++ofParent2;
        if (code == 0)
            ++joint;
    }
    AantalKinderen = all;
    Getallen[getal::KinderenOuder1] = ofParent1;
    Getallen[getal::KinderenOuder2] = ofParent2;
    GezamenlijkeKinderen = joint;
    Uitgangssituatie.Ouders[0].Kinderen = ofParent1;
    Uitgangssituatie.Ouders[1].Kinderen = ofParent2;
    Uitgangssituatie.Ouders[0].GezamenlijkeKinderen = joint;
    Uitgangssituatie.Ouders[1].GezamenlijkeKinderen = joint;
}

void CalcPersonData()
{
    // The life tables follow the fiscal year, so the case's year is loaded before anything is looked up.
    LoadCaseTaxYear();

    const bool woman1 = Str40[str40::GeslachtOuder1] == "v";
    const bool woman2 = Str40[str40::GeslachtOuder2] == "v";

    const std::string date = CalculationDate();
    P(0)[ouderwaarde::Leeftijd] = WholeYearsBetween(Str40[str40::GebDatumOuder1].view(), date);
    LeeftijdOuder1 = P(0)[ouderwaarde::Leeftijd];
    P(1)[ouderwaarde::Leeftijd] = WholeYearsBetween(Str40[str40::GebDatumOuder2].view(), date);
    LeeftijdOuder2 = P(1)[ouderwaarde::Leeftijd];

    LevensverwachtingOuder1 =
        LifeExpectancy(woman1 ? lvVrouw : lvMan, Str40[str40::Sterftetafel].view(), P(0)[ouderwaarde::Leeftijd].get());
    P(0)[ouderwaarde::Levensverwachting] = truncToI32(LevensverwachtingOuder1 + 0.5L);
    LevensverwachtingOuder2 =
        LifeExpectancy(woman2 ? lvVrouw : lvMan, Str40[str40::Sterftetafel].view(), P(1)[ouderwaarde::Leeftijd].get());
    P(1)[ouderwaarde::Levensverwachting] = truncToI32(LevensverwachtingOuder2 + 0.5L);

    PensioenMaximeren = Kar1[kar1::PensioenMaximeren] != "n" ? 1 : 0;
    personDataOf(0, Kar1[kar1::PremiesBetaaldOuder1]);
    personDataOf(1, Kar1[kar1::PremiesBetaaldOuder2]);

    CountChildren();

    KindIndexOvl1 = 0;
    KindIndexOvl2 = 0;
    const bool parent1First = FirstToDie() == "1";
    AantalKinderenOvl1 = parent1First ? Getallen[getal::KinderenOuder1] : Getallen[getal::KinderenOuder2];
    AantalKinderenOvl2 = parent1First ? Getallen[getal::KinderenOuder2] : Getallen[getal::KinderenOuder1];
    for (int i = 8; i >= 1; --i) {
        if (!ChildExists(i))
            continue;
        const std::int32_t code = Kinderen[i].ErftVan;
        const bool heirOfParent1 = code < 2;
        const bool heirOfParent2 = code != 1;
        if (parent1First ? heirOfParent2 : heirOfParent1)
            KindIndexOvl2 = i;
        if (parent1First ? heirOfParent1 : heirOfParent2)
            KindIndexOvl1 = i;
    }
    Getallen[getal::ErfgenamenOvl1] = add32(AantalKinderenOvl1, 1);
    Getallen[getal::ErfgenamenOvl2] = add32(AantalKinderenOvl2, 1);
}

std::int32_t GrowAmount(std::int32_t amount, std::int32_t count, Ext percentage)
{
    GrowAmountRun run;
    return run.Grow(amount, count, percentage);
}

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

void CalcAssetGroup(std::int32_t g)
{
    auto& group = Bezit[g];
    std::int32_t present = 0, grown = 0, third = 0;
    const auto thirdOf = [](const TBezitRegel& row) {
        return truncToI32(static_cast<Ext>(row.Waarde.get()) * row.DerdePerc.get() / 100 + 0.01L);
    };
    for (int i = 4; i <= 10; ++i) {
        TBezitRegel& row = group[i];
        if (std::fabs(row.Groei.get()) > 25)
            row.Groei = 0.0L;
        row.WaardeNaGroei = GrowAmount(row.Waarde, 1, row.Groei);
        present = add32(present, row.Waarde);
        grown = add32(grown, row.WaardeNaGroei);
        third = add32(third, thirdOf(row));
    }
    for (int i = 11; i <= 12; ++i) {
        TBezitRegel& row = group[i];
        row.WaardeNaGroei = GrowAmount(row.Waarde, 1, row.Groei);
        present = sub32(present, row.Waarde);
        grown = sub32(grown, row.WaardeNaGroei);
        third = sub32(third, thirdOf(row));
    }
    switch (g) {
    case bgGezamenlijk:
        Getallen[getal::WaardeGezamenlijk] = present;
        Getallen[getal::WaardeGezamenlijkNaGroei] = grown;
        Getallen[getal::DerdeTotaalGezamenlijk] = third;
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

void CalcTestamentFormsStart()
{
    CalcPersonData();
    Kar1[kar1::Gewist5] = "";

    const std::string_view firstToDie = FirstToDie();
    if (firstToDie == "2") {
        EersteStervendeIndex = 1;
        LangstlevendeIndex = 0;
        LevensverwachtingEersteStervende = LevensverwachtingOuder2;
        JarenTotTweedeOverlijden = LevensverwachtingOuder1;
    } else if (firstToDie == "1") {
        EersteStervendeIndex = 0;
        LangstlevendeIndex = 1;
        LevensverwachtingEersteStervende = LevensverwachtingOuder1;
        JarenTotTweedeOverlijden = LevensverwachtingOuder2;
    } else {
        EersteStervendeIndex = 0;
        LangstlevendeIndex = 1;
        LevensverwachtingEersteStervende = 1.0L;
        JarenTotTweedeOverlijden = 1.0L;
    }
    const int surv = LangstlevendeIndex;

    Getallen[getal::LevensverwachtingLangstlevende] =
        std::max(0, add32(P(surv)[ouderwaarde::Levensverwachting], P(surv)[ouderwaarde::Correctie]));
    Getallen[getal::JarenTussen] = Getallen[getal::JarenTussenIngevoerd] != 0
                                       ? Getallen[getal::JarenTussenIngevoerd].get()
                                       : Getallen[getal::LevensverwachtingLangstlevende].get();
    const std::int32_t n = Getallen[getal::JarenTussen];

    for (std::int32_t g = 1; g <= 5; ++g)
        CalcAssetGroup(g);

    TotaalBezitNu = add32(add32(Getallen[getal::WaardeGezamenlijk], P(0)[ouderwaarde::WaardeGroep]),
                          P(1)[ouderwaarde::WaardeGroep]);
    TotaalBezitLater = add32(add32(Getallen[getal::WaardeGezamenlijkNaGroei], P(0)[ouderwaarde::WaardeGroepNaGroei]),
                             P(1)[ouderwaarde::WaardeGroepNaGroei]);
    TotaalBezitDerde = add32(add32(Getallen[getal::DerdeTotaalGezamenlijk], P(0)[ouderwaarde::DerdeTotaalGroep]),
                             P(1)[ouderwaarde::DerdeTotaalGroep]);

    GemWaardeOntwikkelingPerc = 0.0L;
    PercentageDerdeTotaal = 0.0L;
    if (TotaalBezitNu != 0) {
        const Ext now = TotaalBezitNu;
        GemWaardeOntwikkelingPerc = cutToCents((TotaalBezitLater / now - 1) * 100);
        PercentageDerdeTotaal = cutToCents(TotaalBezitDerde / now * 100);
    }
    HuwVoorwaardenKolom = (P(0)[ouderwaarde::WaardeGroep] != 0 || P(1)[ouderwaarde::WaardeGroep] != 0) ? 1 : 0;

    for (int i = 1; i <= 8; ++i) {
        TKindRecord& child = Kinderen[i];
        if (!ChildExists(i)) {
            child.LeeftijdOvl1 = -1;
            child.LeeftijdOvl2 = -1;
        } else {
            child.LeeftijdOvl1 = WholeYearsBetween(child.GebDatum.view(), CalculationDate());
            child.LeeftijdOvl2 = add32(child.LeeftijdOvl1, n);
        }
    }

    PensioenLangstlevende = P(surv)[ouderwaarde::PensioenKapitaal];
    FactorKapitalisatie = P(surv)[ouderwaarde::PensioenFactor];
}

std::int32_t PensionImputation(std::int32_t pension)
{
    // Always from the case as it stands: the indexed amounts or the years left by an earlier scenario evaluation
    // (or stored in the case file) would make the person data depend on what ran before.
    SetBaseSituationYears();
    IndexExemptions();
    const std::int32_t half = truncToI32((static_cast<Ext>(pension) + 1e-6L) / 2);
    std::int32_t latency;
    if (PensioenMaximeren) {
        const std::int32_t room = sub32(GeindexeerdeBedragen[giPartnerOvl1], GeindexeerdeBedragen[giPartnerMinOvl1]);
        latency = std::max(0, truncToI32(static_cast<Ext>(std::min(half, room)) * 0.3L + 0.99999L));
    } else {
        latency = truncToI32(static_cast<Ext>(half) * 0.3L + 0.99999L);
    }
    return std::max(0, sub32(half, latency));
}

std::int32_t IndexedExemptionByRelation(std::int32_t death, std::string_view code, std::int32_t pension,
                                        std::int32_t& half, std::int32_t& reduction, std::int32_t& imputed,
                                        bool maximise)
{
    half = 0;
    reduction = 0;
    imputed = 0;
    switch (ExemptionKindOfRelation(code, RelationCodes::WithoutParentAndDisabledChild)) {
    case ExemptionKind::Other:
        return death == 1 ? FiscalParameters().otherExemption : GeindexeerdeBedragen[giOverigOvl2];
    case ExemptionKind::Child:
        return death == 1 ? GeindexeerdeBedragen[giKindOvl1] : GeindexeerdeBedragen[giKindOvl2];
    case ExemptionKind::Partner:
        return PartnerExemption(pension, GeindexeerdeBedragen[giPartnerOvl1], GeindexeerdeBedragen[giPartnerMinOvl1],
                                half, reduction, imputed, maximise);
    case ExemptionKind::Parent:
    case ExemptionKind::DisabledChild:
    case ExemptionKind::None:
        break;
    }
    return 0;
}

std::int32_t ChildTaxForm(std::int32_t /*age*/, std::int32_t /*pension*/, std::int32_t amount, bool /*maximise*/,
                          std::int32_t& marginal)
{
    const std::int32_t exemption = FiscalParameters().childExemption;
    const std::int32_t taxable = std::max(0, sub32(amount, exemption));
    return TaxInBracketsTotal(taxable, 1, marginal);
}

std::int32_t PartnerTaxForm(std::int32_t pension, std::int32_t amount, bool maximise, std::int32_t& marginal,
                            std::int32_t& exemption, std::int32_t& taxable)
{
    exemption = ExemptionByRelation("p", pension, maximise);
    taxable = std::max(0, sub32(amount, exemption));
    return TaxInBracketsTotal(taxable, 1, marginal);
}

std::int32_t TariffBracketOf(std::int32_t amount) { return amount < FiscalParameters().bracketLimit ? 1 : 2; }

bool HasSecondParent() { return !Str40[str40::GebDatumOuder2].empty(); }

std::string_view FirstToDie() { return HasSecondParent() ? Kar1[kar1::WieEerst].view() : std::string_view("1"); }

bool AnyScenarioIkOpa()
{
    for (const TScenarioRecord& s : Scenarios)
        if (s.TestamentCode == 9)
            return true;
    return false;
}

bool ClampSharePercent()
{
    if (DeelLangstlevendePerc < 0 || DeelLangstlevendePerc > 100) {
        DeelLangstlevendePerc = 0.0L;
        return true;
    }
    return false;
}

bool ClampClaimRate()
{
    if (RentePercVordering > 100) {
        RentePercVordering = 0.0L;
        RentePercEnkelvoudig = 0.0L;
        RentePercSamengesteld = 0.0L;
        return true;
    }
    return false;
}

bool ClampStatutoryRate()
{
    if (WettelijkeRentePerc > 100) {
        WettelijkeRentePerc = 0.0L;
        return true;
    }
    return false;
}

bool ClampOprentRate()
{
    if (OprentingsPerc > 100) {
        OprentingsPerc = 0.0L;
        return true;
    }
    return false;
}
