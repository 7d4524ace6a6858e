#pragma once

#include "base/errors.h"
#include "casecalc/CalcContext.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TMvars.h"
#include "casecalc/ZulCalc.h"
#include "casecalc/ZulKap.h"

#include <string>

// The names under which the Scenarios page, the charts, the warnings and the reports read the scenario
// results. Each is an accessor over the one storage of TMvars.h, never a copy. Tested in
// tests/casecalc/TmCalcScenarioNames_test.cpp, which pins every mapping.

// The half of the first death (and the years before it) and of the second death (and the years between).
inline TScenarioHelft& Ovl1(TScenarioResultaat& r) { return r.Helft[0]; }
inline const TScenarioHelft& Ovl1(const TScenarioResultaat& r) { return r.Helft[0]; }
inline TScenarioHelft& Ovl2(TScenarioResultaat& r) { return r.Helft[1]; }
inline const TScenarioHelft& Ovl2(const TScenarioResultaat& r) { return r.Helft[1]; }

#define ZORPA_SCENARIO_NAME(Type, Name, Field)                                                                         \
    inline auto& Name(Type& x) { return x.Field; }                                                                     \
    inline const auto& Name(const Type& x) { return x.Field; }

// Fields of a half.
ZORPA_SCENARIO_NAME(TScenarioHelft, Schenkingen, TotaalSchenkingen)
ZORPA_SCENARIO_NAME(TScenarioHelft, Schenkbelasting, TotaalSchenkbelasting)
ZORPA_SCENARIO_NAME(TScenarioHelft, Intering, TotaalSparen) // savings (+) or consumption (-)
ZORPA_SCENARIO_NAME(TScenarioHelft, ErfbelastingLL, BelastingLL)
ZORPA_SCENARIO_NAME(TScenarioHelft, ErfbelastingPerKind, BelastingPerKind)
ZORPA_SCENARIO_NAME(TScenarioHelft, ErfbelastingInclSchenk, TotaalBelasting)
// The heirs are listed one by one: the children's tax was computed child by child, which happens when the
// grandchildren's legacy is charged to the children.
ZORPA_SCENARIO_NAME(TScenarioHelft, LegaatTlvKinderen, PerKindBerekend)

// Totals of both deaths (kept in the second half).
ZORPA_SCENARIO_NAME(TScenarioResultaat, TotaalBeideOverlijdens, Helft[1].TotaalBeide)
ZORPA_SCENARIO_NAME(TScenarioResultaat, PercentageHuidigBezit, Helft[1].PercentageTotaal)

// Fields of the base situation.
ZORPA_SCENARIO_NAME(TUitgangssituatie, HuidigBezit, TotaalBezit)
ZORPA_SCENARIO_NAME(TUitgangssituatie, JarenTussenOvl, JarenTussen)
ZORPA_SCENARIO_NAME(TUitgangssituatie, AantalVerkrijgers, DerdeVerkrijgers)

// Inputs of a scenario as the Scenarios page binds them (the other inputs carry their own name already).
ZORPA_SCENARIO_NAME(TScenarioRecord, JaarSchenkingVoorOvl1, SchenkingVoor)
ZORPA_SCENARIO_NAME(TScenarioRecord, JaarInkomstenVoorOvl1, InkomenVoor)
ZORPA_SCENARIO_NAME(TScenarioRecord, JaarUitgavenVoorOvl1, UitgavenVoor)
ZORPA_SCENARIO_NAME(TScenarioRecord, AfvullegaatOptimalisatie, AfvulModus)
ZORPA_SCENARIO_NAME(TScenarioRecord, AfvullegaatBedrag, AfvulBedrag)
ZORPA_SCENARIO_NAME(TScenarioRecord, LegaatKleinkinderenOvl1, LegaatKleinkindOvl1)
ZORPA_SCENARIO_NAME(TScenarioRecord, ErfdeelLLTeller, ErfdeelTeller)
ZORPA_SCENARIO_NAME(TScenarioRecord, ErfdeelLLNoemer, ErfdeelNoemer)
ZORPA_SCENARIO_NAME(TScenarioRecord, ErfdeelKindTeller, KindDeelTeller)
ZORPA_SCENARIO_NAME(TScenarioRecord, ErfdeelKindNoemer, KindDeelNoemer)
ZORPA_SCENARIO_NAME(TScenarioRecord, LLBetaaltErfbelasting, BelastingKindBetaler)
ZORPA_SCENARIO_NAME(TScenarioRecord, JaarSchenkingVoorOvl2, SchenkingTussen)
ZORPA_SCENARIO_NAME(TScenarioRecord, JaarInkomstenVoorOvl2, InkomenTussen)
ZORPA_SCENARIO_NAME(TScenarioRecord, JaarUitgavenVoorOvl2, UitgavenTussen)
ZORPA_SCENARIO_NAME(TScenarioRecord, RentePercVorderingKinderen, RentePercVordering)
ZORPA_SCENARIO_NAME(TScenarioRecord, LegaatTlvOvl1, LastLegaatOvl1)
ZORPA_SCENARIO_NAME(TScenarioRecord, LegaatTlvOvl2, LastLegaatOvl2)
ZORPA_SCENARIO_NAME(TScenarioRecord, SchenkingOpPapierBedrag, PapierSchenking)
ZORPA_SCENARIO_NAME(TScenarioRecord, SchenkingOpPapierMethode, PapierMethode)
ZORPA_SCENARIO_NAME(TScenarioRecord, RenteOptimalisatie, OptimaliseerRente)
ZORPA_SCENARIO_NAME(TScenarioRecord, EenmaligeSchenkingVrijstelling, VrijstellingEenmalig)
ZORPA_SCENARIO_NAME(TScenarioRecord, OpheffenHuwVoorwaarden, HuwVoorwOpheffen)

#undef ZORPA_SCENARIO_NAME

// The years between the deaths that the calculation uses: the survivor's life expectancy.
inline constinit Ext& JarenTotTweedeOverlijden = Mvars.LevensverwachtingLangstlevende;

// The case values the reports print, by the names the reports use.
inline constinit std::int32_t& EersteStervendeIndex = Mvars.EersteStervende;
inline constinit std::int32_t& LangstlevendeIndex = Mvars.Langstlevende;
inline constinit std::int32_t& KindIndexOvl1 = Mvars.EersteKindOvl1;
inline constinit std::int32_t& KindIndexOvl2 = Mvars.EersteKindOvl2;
inline constinit Ext& LevensverwachtingEersteStervende = Mvars.LevensverwachtingEerste;
inline constinit std::int32_t& FactorKapitalisatie = Mvars.FactorLangstlevende;
// "Oprenting vorderingen": the statutory interest above 6 % that the claims of the statutory distribution accrue.
inline constinit Ext& OprentingVorderingenPerc = Mvars.WettelijkeRenteBoven6;
// The fictitious usufruct of a claim below 6 %: 6 less the compound claim rate used.
inline constinit Ext& FictiefVruchtgebruikPerc = Mvars.RenteTekort;
// The part of the claim counted as usufruct: the survivor's factor times that shortfall.
inline constinit Ext& DeelVruchtgebruikPerc = Mvars.LageRenteKorting;
// The claim rate as the compound rate the calculation uses.
inline constinit Ext& RentePercSamengesteldKopie = Mvars.VorderingsRenteGebruikt;
// Scenario code 2 discounts the child's share by the survivor's factor times 6.
inline constinit Ext& FictiefVruchtgebruikScenarioPerc = Mvars.FactorMaalZes;
// The child exemption of the fiscal year in force, as the testament forms and the Ik-opa testament use it.
[[nodiscard]] inline std::int32_t VrijstellingKind() { return FiscalParameters().childExemption; }
// The year whose life table (and fiscal parameters) the calculation uses.
[[nodiscard]] inline std::int32_t LevenstafelJaar() { return CurrentFiscalYear(); }

// The Ik-opa lines per scenario and child: factor, claim, acquisition, exemption, taxable amount, tax, total.
inline constinit auto& KleinkindResultaten = Mvars.IkOpaRegels;

namespace scenario_names_detail {

template <typename Half, typename Value>
Value& KindWaarde(Half& h, int i)
{
    CheckRange("index (0..59)", i, 0, 59);
    if (i == 0)
        return h.PapierVordering;
    if (i >= 1 && i <= 8)
        return h.IkOpaDeelKind[i];
    if (i >= 9 && i <= 16)
        return h.VerkrijgingKind[i - 8];
    if (i == 17)
        return h.VrijstellingKind;
    if (i == 18)
        return h.BelastbaarKind;
    if (i >= 19 && i <= 26)
        return h.IkOpaBelastbaar[i - 18];
    if (i >= 27 && i <= 35)
        return h.KindWaardenVrij[i - 26];
    switch (i) {
    case 36:
        return h.TariefKind;
    case 37:
        return h.BelastingPerKind;
    case 38:
        return h.BelastingKindVoorPapier;
    case 39:
        return h.BelastingKindNaPapier;
    default:
        break;
    }
    if (i >= 40 && i <= 47)
        return h.IkOpaBelastingKind[i - 39];
    if (i >= 48 && i <= 55)
        return h.BelastingKind[i - 47];
    switch (i) {
    case 56:
        return h.BelastingKinderen;
    case 57:
        return h.BelastingKleinkind;
    case 58:
        return h.BelastingKleinkinderen;
    default:
        return h.Erfbelasting; // 59
    }
}

} // namespace scenario_names_detail

// The sixty per-child values of a half, 0..59 (PapierVordering .. Erfbelasting); RangeError outside.
inline I32& KindWaarden(TScenarioHelft& h, int i)
{
    return scenario_names_detail::KindWaarde<TScenarioHelft, I32>(h, i);
}
inline const I32& KindWaarden(const TScenarioHelft& h, int i)
{
    return scenario_names_detail::KindWaarde<const TScenarioHelft, const I32>(h, i);
}

// Heir j's (1..8) acquisition when the heirs are listed one by one.
inline I32& ErfenisPerKind(TScenarioHelft& h, int j) { return h.VerkrijgingKind[j]; }
inline const I32& ErfenisPerKind(const TScenarioHelft& h, int j) { return h.VerkrijgingKind[j]; }

// The case values by the names the pages bind them to.
inline constinit Ext& GemWaardeOntwikkelingPerc = Mvars.WaardeOntwikkeling;
inline constinit Ext& RentePercVordering = Mvars.VorderingsRente;
inline constinit Ext& RentePercEnkelvoudig = Mvars.VorderingsRenteEnkelv;
inline constinit Ext& RentePercSamengesteld = Mvars.VorderingsRenteSameng;
inline constinit Ext& RentePercAndereVorm = Mvars.VorderingsRenteTonen;
inline constinit Ext& RentePercZonderFictief = Mvars.VermijdRente;
inline constinit Ext& WettelijkeRentePerc = Mvars.WettelijkeRente;
inline constinit Ext& OprentingsPerc = Mvars.OprentPercentage;
inline constinit Ext& DeelLangstlevendePerc = Mvars.DeelLangstlevende;
inline constinit std::uint8_t& HuwVoorwaardenKolom = Mvars.VermogenGroeit;
inline constinit std::int32_t& FactorUitvoeringsbesluit = Mvars.IkOpaFactor;
inline constinit std::int32_t& AantalKinderenOvl1 = Mvars.KinderenEersteOverlijden;
inline constinit std::int32_t& AantalKinderenOvl2 = Mvars.KinderenTweedeOverlijden;
// The partner exemption at the first death, indexed to the fiscal year.
[[nodiscard]] inline std::int32_t& VrijstellingEchtgenoot() { return Mvars.GeindexeerdeBedragen[giPartnerOvl1]; }

// The base situation as the timeline chart reads it: parent 2 dies first (EersteStervende 1), and the totals of
// asset groups 1 to 3 (row 20 of each group), summed wide so three large totals cannot overflow.
[[nodiscard]] inline bool Ouder2OverlijdtEerst(const TUitgangssituatie& b) { return b.EersteStervende == 1; }
[[nodiscard]] inline std::int64_t TotaalBezitGroep1tot3(const TUitgangssituatie& b)
{
    std::int64_t total = 0;
    for (int g = 1; g <= 3; ++g)
        total += b.Bezit[g][bezitrij::Totaal].Waarde.get();
    return total;
}
// The fiscal parameters of the year in force, by the names the inheritance-tax tool uses.
[[nodiscard]] inline std::int32_t Schijfgrens() { return FiscalParameters().bracketLimit; }
[[nodiscard]] inline std::int32_t VrijstellingPartner() { return FiscalParameters().partnerExemption; }
[[nodiscard]] inline std::int32_t VrijstellingGehandicaptKind() { return FiscalParameters().disabledChildExemption; }
[[nodiscard]] inline std::int32_t VrijstellingOverig() { return FiscalParameters().otherExemption; }
[[nodiscard]] inline std::int32_t VrijstellingOuder() { return FiscalParameters().parentExemption; }

// The capitalisation tool's values, by the names its dialog binds them to.
inline constinit auto& KapVruchtgebruik = calc_context_detail::g_program.kap.usufruct;
inline constinit auto& KapWaarde = calc_context_detail::g_program.kap.amount;
inline constinit auto& KapAfhankelijk = calc_context_detail::g_program.kap.dependency;
inline constinit auto& KapLeeftijd = calc_context_detail::g_program.kap.age;
inline constinit auto& KapVervaltNa = calc_context_detail::g_program.kap.years;
inline constinit auto& KapJaarwaarde = calc_context_detail::g_program.kap.yearly;
inline constinit auto& KapKapitalisatie = calc_context_detail::g_program.kap.capital;
inline constinit auto& KapBlootEigendom = calc_context_detail::g_program.kap.bare;
inline constinit auto& KapFactor = calc_context_detail::g_program.kap.factor;
