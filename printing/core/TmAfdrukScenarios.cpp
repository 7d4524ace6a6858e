// The scenario sections: the general blocks, one page per scenario and the conclusions.
#include "printing/core/TmAfdruk.h"

#include "base/FileUtils.h"
#include "base/StrTypes.h"
#include "base/StrTypesText.h"
#include "casecalc/CaseFields.h"
#include "casecalc/CaseHeirs.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcReportFigures.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "casecalc/ZulCalc.h"
#include "casecalc/ZulCalcLifeTables.h"
#include "printing/core/ReportHost.h"
#include "printing/core/TmAfdrukInternal.h"
#include "printing/core/WinPrIns.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

using namespace afdruk;
namespace {

using i64 = std::int64_t;

std::string ScenarioTestamentName(int code)
{
    switch (code) {
    case 1:
        return "Wettelijke verdeling";
    case 2:
        return "Geen testament";
    case 3:
        return "Gelijke erfdelen";
    case 4:
        return "OBV (Ouderlijke boedelverdeling)";
    case 5:
        return "Vruchtgebruik";
    case 6:
        return "Tweetraps";
    case 7:
        return "Niet-standaard";
    case 8:
        return "Ik-vader";
    case 9:
        return "Ik-opa";
    default:
        return "Testament onbekend";
    }
}

std::string ParentName(int index)
{
    if (index == 0)
        return CaseText(Case().Str40[str40::NaamOuder1].view());
    if (index == 1)
        return CaseText(Case().Str40[str40::NaamOuder2].view());
    return "?";
}

std::string RegimeName()
{
    return Case().Kar1[kar1::Huwelijksregime] == "h" ? "Huwelijksvoorwaarden" : "Gemeenschap van goederen";
}

std::string InterestTypeName(const ShortStr<1>& type) { return type == "e" ? "enkelvoudig" : "samengesteld"; }

Ext CompoundEquivalent(Ext rate)
{
    return std::trunc(SimpleToCompoundRate(rate, Case().JarenTotTweedeOverlijden) * 1000 + 0.5L) / 1000;
}

void AddPercentageLine(std::string_view label, int decimals, int column, char style, Ext value)
{
    TPrintEngine& e = PrintEngine();
    const bool currency = e.CurrencySigns;
    e.CurrencySigns = false;
    if (style == 'L')
        AddReportLine(LeftField(label, column) + "_" + FormatRealField(0, decimals, false, static_cast<double>(value)) +
                      " %");
    else
        AddReportLine(LeftField(label, column - 1) +
                      FormatRealField(e.AmountWidth, decimals, false, static_cast<double>(value)) + " %");
    e.CurrencySigns = currency;
}

void AddPercent(std::string_view label, int decimals, Ext value)
{
    AddPercentageLine(label, decimals, AC2(), 'L', value);
}

std::string Plain(i64 v) { return IntToText(v); }
std::string Thousands10(i64 v) { return Trim(FormatThousands64(v, 10)); }

bool Selected(int i) { return ReportBuilder().ScenarioSelection.find(std::to_string(i)) != std::string::npos; }

// The year of a "ddmmyyyy" date; empty for a shorter text.
std::string YearOf(std::string_view date) { return date.size() > 4 ? std::string(date.substr(4, 4)) : std::string(); }

std::string Year() { return YearOf(Case().Uitgangssituatie.Berekeningsdatum.view()); }

int YearNumber() { return StrToIntOrZero(Year()); }

// Child 1..8 pays its own tax at death 1 or 2: it inherits then and lives (a represented child is counted through its
// grandchildren, one who died without children not at all).
bool TaxedChild(int death, int child)
{
    return (death == 1 ? IsHeirAtFirstDeath(Case(), child) : IsHeirAtSecondDeath(Case(), child)) &&
           !IsDeceasedChild(Case(), child);
}

i64 TaxedChildren(int death)
{
    i64 n = 0;
    for (int c = 1; c <= 8; ++c)
        n += TaxedChild(death, c) ? 1 : 0;
    return n;
}

// One scenario's page; it reads the scenario's results and adds the report figures that casecalc works out.
struct ScenarioPage
{
    int number; // 1..8
    const TScenarioRecord& input;
    const TScenarioResultaat& results;
    const TScenarioHelft& firstHalf;
    const TScenarioHelft& secondHalf;
    int code;
    std::int32_t childrenFirst;
    std::int32_t childrenSecond;

    explicit ScenarioPage(int scenario)
        : number(scenario), input(Case().Scenarios[scenario]), results(Case().ScenarioResultaten[scenario]),
          firstHalf(results.Ovl1), secondHalf(results.Ovl2), code(Case().Scenarios[scenario].TestamentCode),
          childrenFirst(Case().Uitgangssituatie.KinderenOvl1), childrenSecond(Case().Uitgangssituatie.KinderenOvl2)
    {}

    static int FirstToDieIndex() { return Case().Uitgangssituatie.EersteStervende == 1 ? 1 : 0; }
    static int SurvivorIndex() { return Case().Uitgangssituatie.Langstlevende == 1 ? 1 : 0; }

    void Header();
    void FirstDeathAssets();
    void FirstDeathTaxes();
    void ChildExtra();
    void HeirsList(int death);
    void SecondDeathAssets();
    void SecondDeathTaxes();
    void ChildrenComparison();
    void GrandparentChildrenDeath();
    void GrandchildrenAtChildrenDeath();
};

void ScenarioPage::Header()
{
    AddHeading("S C E N A R I O    " + std::to_string(number) + "   " + CaseText(input.Omschrijving.view()) + "  " +
               CaseText(input.OmschrijvingRapport.view()));
    AddLabelText("Testamentvorm", ScenarioTestamentName(code), AC2());
    if (childrenFirst <= 0) {
        AddSpacingLine();
        if (HasSecondParent(Case()))
            AddReportLine(" ** Niet van invloed omdat er geen kinderen zijn; LL erft alles!");
        else
            AddReportLine(" ** " + std::string(kScenariosWithoutHeir));
    } else if (code == 2) {
        AddPercent("Fictief vruchtgebruik", 2, Case().FictiefVruchtgebruikScenarioPerc);
        AddPercent("Percentage wettelijke rente", 2, Case().Uitgangssituatie.WettelijkeRente);
        AddPercent("Oprenting vorderingen      ", 2, Case().OprentingVorderingenPerc);
    } else if (code == 1 || code == 4) {
        const Ext rate = input.RentePercVorderingKinderen;
        if (rate <= 0.000001L) {
            AddReportLine("Renteloze vorderingen");
        } else {
            AddPercent("Rentepercentage", 2, rate);
            AddLabelText("Enkelvoudig / samengesteld", InterestTypeName(input.RenteSoort), AC2());
            if (input.RenteSoort == "e")
                AddPercent("_is samengesteld", 3, CompoundEquivalent(rate));
        }
        AddPercent("Waarde overbedeling", 2, LowInterestDiscount(Case(), input.RenteSoort.view(), rate));
    } else if ((code == 5 || code == 8) && HasSecondParent(Case())) {
        AddLabelText("Factor kapitalisatie UBSW art. 5",
                     FormatFloatComma(Case().FactorKapitalisatie, 5, 0) + " (" +
                         IntToText(Case().OuderWaarden[Survivor()][ouderwaarde::Leeftijd]) + " jaar)",
                     AC2());
        AddPercent("Waarde vruchtgebruik", 2, 6.0L * Case().FactorKapitalisatie);
    }
    if (Case().Uitgangssituatie.JarenTotOvl1 >= 1) {
        AddLabelAmountNonZero("Bedrag schenking per kind per jaar", AC2(), input.JaarSchenkingVoorOvl1);
        if (input.NettoSparenVoor < 0)
            AddLabelAmount("Jaarlijks interen op vermogen", AC2(), input.NettoSparenVoor);
        else if (input.NettoSparenVoor > 0)
            AddLabelAmount("Jaarlijks te sparen", AC2(), input.NettoSparenVoor);
        if (input.JaarSchenkingVoorOvl1 != 0 || input.NettoSparenVoor != 0)
            AddSpacingLine();
    }
    if (childrenFirst > 0) {
        if (code != 2) {
            if (input.AfvulGebruikt > 0) {
                const std::string charge = input.LegaatTlvOvl1 == "n"   ? " (tlv nalatenschap)"
                                           : input.LegaatTlvOvl1 == "k" ? " (tlv kinderen)"
                                                                        : "";
                std::string kind;
                if (input.AfvullegaatOptimalisatie == "t")
                    kind = "tariefsoptimalisatie";
                else if (input.AfvullegaatOptimalisatie == "v")
                    kind = "vrijstellingsoptimalisatie";
                else
                    kind = "vast bedrag (\x80 " + Thousands10(input.AfvulGebruikt) + ")";
                AddLabelText("Afvullegaat" + charge, kind, AC2());
            }
            if (input.LegaatKleinkinderenOvl1 != 0)
                AddLabelAmount(std::string("Legaat aan kleinkinderen tlv") + (input.LegaatTlvOvl1 == "n"   ? " erfenis"
                                                                              : input.LegaatTlvOvl1 == "k" ? " kinderen"
                                                                                                           : " ?"),
                               AC2(), input.LegaatKleinkinderenOvl1);
            if (HasSecondParent(Case()))
                AddPercent("Percentage vol eigendom langstlevende", 3, input.PercVolEigendomLL);
            std::int32_t num = 0;
            std::int32_t den = 0;
            if (HasSecondParent(Case()) && input.ErfdeelLLTeller > 0 && input.ErfdeelLLNoemer > 0) {
                ChildShareFromSurvivorShare(childrenFirst, input.ErfdeelLLTeller, input.ErfdeelLLNoemer, den, num);
                AddLabelText("Deel erfenis LL onder testament",
                             Plain(input.ErfdeelLLTeller) + " / " + Plain(input.ErfdeelLLNoemer), AC2());
                AddLabelText("Deel erfenis per kind onder testament", Plain(num) + " / " + Plain(den), AC2());
            } else if (input.ErfdeelKindTeller > 0 && input.ErfdeelKindNoemer > 0) {
                SurvivorShareFromChildShare(childrenFirst, input.ErfdeelKindTeller, input.ErfdeelKindNoemer, den, num);
                AddLabelText("Deel erfenis LL onder testament", Plain(num) + " / " + Plain(den), AC2());
                AddLabelText("Deel erfenis per kind onder testament",
                             Plain(input.ErfdeelKindTeller) + " / " + Plain(input.ErfdeelKindNoemer), AC2());
            } else if (HasSecondParent(Case()) && code != 5 && code != 8) {
                AddLabelText("LL verkrijgt kindsdeel onder testament", "1 / " + Plain(i64{childrenFirst} + 1), AC2());
            }
        } else if (HasSecondParent(Case())) {
            AddLabelText("LL verkrijgt kindsdeel", "1 / " + Plain(i64{childrenFirst} + 1), AC2());
        }
        AddSpacingLine();
        if (HasSecondParent(Case()))
            AddLabelText("LL betaalt erfbelasting kinderen", JaNeeText(input.LLBetaaltErfbelasting.view()), AC2());
        if (Case().Kar1[kar1::Huwelijksregime] == "h")
            AddLabelText("Opheffen huwelijkse voorwaarden", JaNeeText(input.OpheffenHuwVoorwaarden.view()), AC2());
    }
    FlushPendingLines();
}

void ScenarioPage::FirstDeathAssets()
{
    const int ac1 = AC1();
    AddHeading("Bezit bij eerste overlijden in " + Year());
    if (Case().Uitgangssituatie.HuidigBezit != input.BezitOvl1) {
        AddLabelAmount("Huidig bezit", ac1, Case().Uitgangssituatie.HuidigBezit);
        if (input.JaarSchenkingVoorOvl1 != 0) {
            AddLabelAmount("Af: Totaal schenkingen", ac1, firstHalf.Schenkingen);
            AddReportLine("_(Schenkingsplan \x80 " + FormatPrefixedInt64("", input.JaarSchenkingVoorOvl1) +
                          " per kind per jaar)");
        }
        if (input.SchenkingOpPapierBedrag != 0) {
            AddLabelAmount("Af: Bedrag \"schenking op papier\" kinderen", ac1, firstHalf.TotaalPapier);
            if (Case().Uitgangssituatie.JarenTotOvl1 >= 1)
                AddLabelAmount("Af: Rente 6% jaarlijks betaald", ac1, firstHalf.RentePapier);
        }
        if (firstHalf.TotaalEenmalig > 0)
            AddLabelAmount("Af: Bedrag eenmalige schenking kinderen", ac1, firstHalf.TotaalEenmalig);
        if (firstHalf.Intering > 0) {
            AddLabelAmount("Bij: Totaal gespaard", ac1, firstHalf.Intering);
            AddReportLine("_(Jaarlijkse te sparen \x80 " + FormatPrefixedInt64("", input.NettoSparenVoor) + ")");
        } else if (firstHalf.Intering < 0) {
            AddLabelAmount("Af: Totaal interen op vermogen", ac1, -i64{firstHalf.Intering});
            AddReportLine("_(Jaarlijkse intering \x80 " + FormatPrefixedInt64("", -i64{input.NettoSparenVoor}) + ")");
        }
        if (firstHalf.Groei > 0)
            AddLabelAmount("Bij: vermogen door waarde-ontwikkeling ", ac1, firstHalf.Groei);
    }
    if (!(Case().Kar1[kar1::Huwelijksregime] == "h")) {
        AddLabelAmount("Bezit bij eerste overlijden", ac1, input.BezitOvl1);
    } else {
        const i64 joint = GroupTotal(Case(), bgGezamenlijk);
        const i64 underAgreement = GroupTotal(Case(), bgOuder1 + FirstToDieIndex());
        const i64 privateTotal = GroupTotal(Case(), bgOuder1Prive + FirstToDieIndex());
        if (!(input.OpheffenHuwVoorwaarden == "j")) {
            AddLabelAmount("Gezamenlijk bezit bij eerste overlijden", ac1, joint);
            if (underAgreement != 0)
                AddLabelAmount("_priv\xE9-bezit eerststervende", ac1, underAgreement + privateTotal);
        } else {
            AddReportLine("Agv opheffen huwelijkse voorwaarden wordt priv\xE9-bezit onder HV gezamenlijk bezit");
            AddLabelAmount("Gezamenlijk bezit bij eerste overlijden", ac1, joint + underAgreement);
            if (privateTotal != 0)
                AddLabelAmount("_priv\xE9-bezit eerststervende", ac1, privateTotal);
        }
    }
    AddLabelAmount("Erfenis bij eerste overlijden", ac1, input.ErfenisOvl1);
    if (input.LegaatKleinkinderenOvl1 != 0 && !(input.LegaatTlvOvl1 == "k")) {
        const i64 n = GrandchildCount(Case(), 0);
        AddLabelAmount("Legaat aan kleinkinderen (" + Plain(n) + ")", ac1, n * input.LegaatKleinkinderenOvl1);
    }
    FlushPendingLines();
}

void ScenarioPage::ChildExtra()
{
    if (childrenFirst > 0 && firstHalf.AandeelPerKind != firstHalf.VerkrijgingPerKind)
        AddReportLine("_(incl. per kind: \x80 " +
                      Thousands10(i64{firstHalf.AandeelPerKind} - firstHalf.VerkrijgingPerKind) + ")");
}

void ScenarioPage::HeirsList(int death)
{
    const TScenarioHelft& h = death == 1 ? firstHalf : secondHalf;
    for (int c = 1; c <= 8; ++c) {
        if (death == 1 ? !IsHeirAtFirstDeath(Case(), c) : !IsHeirAtSecondDeath(Case(), c))
            continue;
        if (IsLeftOutChild(Case().Kinderen[c]))
            continue;
        AddLabelTwoAmounts("Verkrijging en erfbelasting " + CaseText(Case().Kinderen[c].Naam.view()), AC1(),
                           h.ErfenisPerKind[c], h.BelastingKind[c]);
    }
}

void ScenarioPage::FirstDeathTaxes()
{
    const int ac1 = AC1();
    const int ac2 = AC2();
    const int ac3 = AC3();
    const i64 giftTax = firstHalf.Schenkbelasting;
    if (giftTax > 0)
        AddLabelAmount("Schenkbelasting over (tussentijdse) schenkingen", ac3, giftTax);
    AddHeading("Verkrijging en erfbelasting bij eerste overlijden");
    if (code == 8)
        AddLabelAmount("Vermogen onder vruchtgebruik", ac1, firstHalf.IkVaderBedrag);
    if (HasSecondParent(Case())) {
        AddLabelAmount("Belastbare verkrijging langstlevende", ac2, firstHalf.VerkrijgingLL);
        if (firstHalf.VruchtgebruikWaarde > 0)
            AddReportLine("_(waaronder vruchtgebruik \x80 " + Thousands10(firstHalf.VruchtgebruikWaarde) + ")");
        else if (firstHalf.VorderingKorting > 0)
            AddReportLine("_(waaronder fictief vruchtgebruik \x80 " + Thousands10(firstHalf.VorderingKorting) + ")");
        else
            ChildExtra();
        AddLabelAmountNonZero(std::string(" _incl. afvullegaat ") +
                                  (input.LegaatTlvOvl1 == "k" ? "tlv. de kinderen" : "tlv. nalatenschap") + " van",
                              ac1, input.AfvulGebruikt);
        AddLabelAmount(firstHalf.VrijstellingLL == Case().GeindexeerdeBedragen[giPartnerOvl1]
                           ? "Vrijstelling langstlevende"
                           : "Vrijstelling langstlevende (na imputatie)",
                       ac2, firstHalf.VrijstellingLL);
        AddMinusRule(ac2);
        AddLabelTwoAmounts("Belastbaar bedrag en belasting langstlevende (" + Plain(firstHalf.TariefLL) + "%)", ac2,
                           firstHalf.BelastbaarLL, firstHalf.ErfbelastingLL);
        AddEmptyLine();
    }
    const i64 replaced = Case().Plaatsvervulling[plaats::Kinderen];
    const i64 replacing = Case().Plaatsvervulling[plaats::Kleinkinderen];
    const auto replacingLine = [&](const TScenarioHelft& h, i64 amount) {
        if (replaced > 0)
            AddLabelAmount("Erfbelasting " + Plain(replacing) + " plaatsvervullende kleinkinderen", ac3, amount);
        (void)h;
    };
    if (childrenFirst > 0) {
        if (code == 9) {
            // The child's own acquisition and tax, with or without grandchildren.
            const auto childTaxLines = [&](int c) {
                AddLabelTwoAmounts("Verkrijging: nominaal en belastbaar", ac1, firstHalf.AandeelPerKind,
                                   firstHalf.IkOpaDeelKind[c]);
                AddLabelAmount("Vrijstelling kind", ac2, firstHalf.VrijstellingKind);
                AddMinusRule(ac2);
                AddLabelAmount("Belastbaar bedrag", ac2, firstHalf.IkOpaBelastbaar[c]);
                AddLabelAmount("Erfbelasting", ac3, firstHalf.IkOpaBelastingKind[c]);
            };
            for (int c = 1; c <= 8; ++c) {
                const i64 g = Case().Kinderen[c].Kleinkinderen;
                if (g <= 0 && TaxedChild(1, c)) {
                    // Without grandchildren the child is taxed on its whole share.
                    AddReportLine(CaseText(Case().Kinderen[c].Naam.view()) + " (geen kleinkinderen)");
                    childTaxLines(c);
                    AddEmptyLine();
                    FlushPendingLines();
                    continue;
                }
                if (g <= 0 || Case().Kinderen[c].GebDatum.empty())
                    continue;
                const auto& line = Case().IkOpaRegels[number][c];
                AddReportLine(CaseText(Case().Kinderen[c].Naam.view()));
                if (Case().Plaatsvervulling[c] > 0) {
                    // A child who died first acquires nothing; its grandchildren take its share.
                    AddReportLine("_(vooroverleden: de " + Plain(g) + " kleinkinderen komen in de plaats)");
                } else {
                    childTaxLines(c);
                    replacingLine(firstHalf, i64{firstHalf.Erfbelasting} -
                                                 (i64{firstHalf.ErfbelastingLL} + firstHalf.BelastingKinderen));
                    AddReportLine("Factor UBSW = " + Plain(line[ikopa::Factor]));
                    AddLabelAmount("Nominale waarde vordering per kleinkind", ac2, line[ikopa::Vordering]);
                }
                AddSpacingLine();
                AddLabelAmount("Verkrijging kleinkind", ac2, line[ikopa::Verkrijging]);
                AddLabelAmount("Vrijstelling kleinkind", ac2, line[ikopa::Vrijstelling]);
                AddMinusRule(ac2);
                AddLabelAmount("Belastbaar bedrag per kleinkind", ac2, line[ikopa::Belastbaar]);
                AddLabelAmount("Erfbelasting per kleinkind", ac2, line[ikopa::Belasting]);
                AddLabelAmount("Erfbelasting totaal kleinkinderen (" + Plain(g) + ")", ac3, line[ikopa::Totaal]);
                AddEmptyLine();
                FlushPendingLines();
            }
            AddSpacingLine();
            AddLabelAmount("Erfbelasting alle kleinkinderen", ac3, Case().IkOpaRegels[number][0][ikopa::Totaal]);
            AddLabelAmount("Erfbelasting totaal kinderen (" + Plain(TaxedChildren(1)) + ")", ac3,
                           firstHalf.BelastingKinderen);
        } else {
            if (firstHalf.LegaatTlvKinderen != 0) {
                HeirsList(1);
                if (input.LegaatTlvOvl1 == "k")
                    AddLabelAmount("Legaten aan kleinkinderen tlv kinderen", ac1,
                                   i64{GrandchildCount(Case(), 0)} * input.LegaatKleinkinderenOvl1);
            } else {
                AddLabelTwoAmounts("Verkrijging kind, nominaal en belastbaar", ac1, firstHalf.AandeelPerKind,
                                   firstHalf.VerkrijgingPerKind);
                if (code == 8)
                    AddReportLine("_(waarvan in vol eigendom: \x80 " + Thousands10(firstHalf.IkVaderRest) + ")");
                if (firstHalf.PapierVordering > 0)
                    AddLabelAmount(std::string("Fictie schenking op papier per kind ") +
                                       (firstHalf.BelastingKindNaPapier > 0 ? "(art. 7 lid 2)" : "(art. 7 lid 1)"),
                                   ac2, firstHalf.PapierVordering);
                AddLabelAmount("Vrijstelling kind", ac2, firstHalf.VrijstellingKind);
                AddMinusRule(ac2);
                AddLabelAmount("Belastbaar bedrag per kind", ac2, firstHalf.BelastbaarKind);
                if (firstHalf.BelastingKindNaPapier <= 0) {
                    AddLabelAmount("Erfbelasting per kind (" + Plain(firstHalf.TariefKind) + "%)", ac2,
                                   firstHalf.ErfbelastingPerKind);
                } else {
                    AddLabelAmount("Erfbelasting per kind (" + Plain(firstHalf.TariefKind) + "%)", ac2,
                                   firstHalf.BelastingKindVoorPapier);
                    AddLabelAmount("Erfbelasting na vermindering (art. 7 lid 2)", ac2, firstHalf.BelastingKindNaPapier);
                }
            }
            AddLabelAmount("Erfbelasting totaal kinderen (" + Plain(TaxedChildren(1)) + ")", ac3,
                           firstHalf.BelastingKinderen);
            replacingLine(firstHalf,
                          i64{firstHalf.Erfbelasting} - (i64{firstHalf.ErfbelastingLL} + firstHalf.BelastingKinderen));
            if (input.LegaatKleinkinderenOvl1 != 0) {
                AddLabelTwoAmounts("Legaat en erfbelasting per kleinkind", ac1, input.LegaatKleinkinderenOvl1,
                                   firstHalf.BelastingKleinkind);
                AddLabelAmount("Erfbelasting totaal kleinkinderen (" + Plain(GrandchildCount(Case(), 0)) + ")", ac3,
                               firstHalf.BelastingKleinkinderen);
            }
        }
    }
    // Without a survivor and without children nothing stands above the total to add.
    if (HasSecondParent(Case()) || childrenFirst > 0 || giftTax > 0)
        AddPlusRule(ac3);
    AddLabelAmount(std::string("Totaal ") +
                       (giftTax > 0 ? "verschuldigde erf- en schenkbelasting" : "erfbelasting bij eerste overlijden"),
                   ac3, i64{firstHalf.Erfbelasting} + giftTax);
    FlushPendingLines();
}

void ScenarioPage::SecondDeathAssets()
{
    const int ac1 = AC1();
    const i64 between = Case().Uitgangssituatie.JarenTussenOvl;
    AddHeading("Bezit bij tweede overlijden na " + Plain(between) + " jaar; in " + Plain(YearNumber() + between));
    AddLabelAmount("Relevant bezit bij tweede overlijden", ac1, input.BezitLLNaOvl1);
    AddLabelAmountNonZero("Na verrekening erfbelasting", ac1, input.BezitLLNaBelasting);
    if (input.VorderingKinderen != 0) {
        AddLabelAmount("Af: Nominale waarde vorderingen", ac1, input.VorderingKinderen);
        if ((code == 1 || code == 2 || input.LLBetaaltErfbelasting == "j") && firstHalf.ErfbelastingPerKind != 0 &&
            firstHalf.LegaatTlvKinderen == 0)
            AddReportLine("_(" + Plain(childrenFirst) + "x (\x80 " + Thousands10(firstHalf.AandeelPerKind) +
                          " - \x80 " + Thousands10(firstHalf.ErfbelastingPerKind) + "))");
    }
    AddLabelAmountNonZero("Af: Rente op vorderingen", ac1, input.RenteVordering);
    if (input.JaarSchenkingVoorOvl2 != 0) {
        AddLabelAmount("Af: Totaal schenkingen", ac1, secondHalf.Schenkingen);
        AddReportLine("_(Schenkingsplan \x80 " + Thousands10(input.JaarSchenkingVoorOvl2) + " per kind per jaar)");
    }
    if (secondHalf.Intering > 0) {
        AddLabelAmount("Bij: Sparen", ac1, secondHalf.Intering);
        AddReportLine("_(Jaarlijks gespaard \x80 " + Thousands10(input.NettoSparenTussen) + ")");
    } else if (secondHalf.Intering < 0) {
        AddLabelAmount("Af: Interen op vermogen", ac1, -i64{secondHalf.Intering});
        AddReportLine("_(Jaarlijkse intering \x80 " + Thousands10(-i64{input.NettoSparenTussen}) + ")");
    }
    if (secondHalf.Groei > 0)
        AddLabelAmount("Bij: Waardeontwikkeling ", ac1, secondHalf.Groei);
    AddLabelAmount("Erfenis bij tweede overlijden", ac1, input.BezitOvl2);
    FlushPendingLines();
}

void ScenarioPage::SecondDeathTaxes()
{
    const int ac1 = AC1();
    const int ac2 = AC2();
    const int ac3 = AC3();
    if (childrenSecond <= 0) {
        const i64 others = Case().Uitgangssituatie.AantalVerkrijgers;
        if (others > 0)
            AddLabelAmount("Totaal verschuldigd door " + Plain(others) + " derde verkrijgers", ac3,
                           secondHalf.Erfbelasting);
        else
            AddReportLine("Vervalt aan Staat");
        FlushPendingLines();
        return;
    }
    const i64 giftTax = secondHalf.Schenkbelasting;
    if (giftTax > 0)
        AddLabelAmount("Schenkbelasting over tussentijdse schenkingen", ac3, giftTax);
    const i64 legacy = input.LegaatKleinkinderenOvl2;
    const i64 n = GrandchildCount(Case(), 0);
    if (legacy != 0 && input.LegaatTlvOvl2 == "n")
        AddLabelTwoAmounts("Legaten tlv erfenis aan kleinkinderen (" + Plain(n) + ")", ac1, legacy, n * legacy);
    AddHeading("Verkrijging en erfbelasting bij tweede overlijden");
    const i64 share = secondHalf.VerkrijgingPerKind;
    const SecondDeathChildFigures children = SecondDeathChildTax(Case(), YearParameters(), number);
    if (children.twoStage) {
        if (children.survivorShare) {
            AddLabelTwoAmounts("Erfdeel kind en erfbelasting", ac1, share, children.shareTax);
            AddLabelTwoAmounts("Verwachting eerste overlijden", ac1, children.expected, children.expectedTax);
            AddLabelTwoAmounts("Verkrijging en erfbelasting kind (" + Plain(secondHalf.TariefKind) + "%)", ac1,
                               share + children.expected, children.taxPerChild);
        } else {
            AddLabelTwoAmounts("Verkrijging en erfbelasting kind (" + Plain(secondHalf.TariefKind) + "%)", ac1,
                               share + children.expected, children.taxPerChild);
            AddLabelTwoAmounts(" _(w.o. verwachting eerste overlijden)", ac1, children.expected, children.expectedTax);
        }
    }
    if (secondHalf.LegaatTlvKinderen != 0) {
        HeirsList(2);
        if (legacy != 0 && input.LegaatTlvOvl2 == "k")
            AddLabelAmount("Legaten aan kleinkinderen tlv kinderen", ac1, n * legacy);
    } else {
        const i64 excess = secondHalf.RenteBovenmatigPerKind;
        if (excess > 0 || secondHalf.PapierVordering > 0) {
            AddLabelAmount("Erfdeel per kind", ac1, share);
            if (excess > 0)
                AddLabelAmount("Fictie bovenmatige rente per kind", ac1, excess);
            AddLabelAmount("Verkrijging per kind", ac2, share + excess);
        } else {
            AddLabelAmount("Verkrijging per kind", ac2, share);
        }
        AddLabelAmount("Vrijstelling kind", ac2, children.childExemption);
        AddMinusRule(ac2);
        AddLabelAmount("Belastbaar bedrag per kind", ac2, secondHalf.BelastbaarKind);
        AddLabelAmount("Erfbelasting per kind (" + Plain(secondHalf.TariefKind) + "%)", ac2, children.taxPerChild);
    }
    const i64 replaced = Case().Plaatsvervulling[plaats::Kinderen];
    AddLabelAmount("Erfbelasting totaal kinderen (" + Plain(TaxedChildren(2)) + ")", ac3, children.taxChildren);
    if (replaced > 0)
        AddLabelAmount("Erfbelasting " + Plain(Case().Plaatsvervulling[plaats::Kleinkinderen]) +
                           " plaatsvervullende kleinkinderen",
                       ac3, i64{secondHalf.Erfbelasting} - children.taxChildren);
    if (legacy != 0)
        AddLabelThreeAmounts("Erfbelasting totaal kleinkinderen (" + Plain(n) + ")", ac1, legacy,
                             secondHalf.BelastingKleinkind, secondHalf.BelastingKleinkinderen);
    else if (secondHalf.BelastingKleinkind > 0)
        AddLabelTwoAmounts("Erfbelasting totaal kleinkinderen (" + Plain(n) + ")", ac2, secondHalf.BelastingKleinkind,
                           secondHalf.BelastingKleinkinderen);
    AddPlusRule(ac3);
    AddLabelAmount(std::string("Totaal verschuldigd") + (giftTax > 0 ? "e erf- en schenkbelasting " : ""), ac3,
                   i64{secondHalf.Erfbelasting} + giftTax);
    FlushPendingLines();
}

void AddScenarioConclusion(const TScenarioResultaat& results, const std::string& title)
{
    const int ac1 = AC1();
    const int ac3 = AC3();
    const TScenarioHelft& firstHalf = results.Ovl1;
    const TScenarioHelft& secondHalf = results.Ovl2;
    const i64 first = i64{firstHalf.Erfbelasting} + firstHalf.Schenkbelasting;
    const i64 second = i64{secondHalf.Erfbelasting} + secondHalf.Schenkbelasting;
    AddHeading(title);
    if (title == "Eindconclusie") {
        AddLabelShadedAmount("Totaal verschuldigd bij eerste overlijden", ac3, first);
        AddLabelShadedAmount("Totaal verschuldigd bij tweede overlijden", ac3, second);
        AddPlusRule(ac3);
        AddLabelShadedAmount("Totaal verschuldigd over de twee overlijdens", ac3, results.Ovl2.TotaalBeideOverlijdens);
        AddSpacingLine();
        AddPercentageLine("Percentage van huidig bezit", 3, ac3, 'R', results.Ovl2.PercentageHuidigBezit);
        AddRuleLine(ac3);
    } else if (!HasSecondParent(Case())) {
        // One death: no second-death column.
        AddLabelAmount("Verschuldigde successiebelasting", ac3, first);
        AddPercentageLine("Percentage van huidig bezit", 3, ac3, 'R', results.Ovl2.PercentageHuidigBezit);
    } else {
        AddLabelThreeAmounts("Verschuldigde successiebelasting", ac1, first, second,
                             results.Ovl2.TotaalBeideOverlijdens);
        AddPercentageLine("Percentage van huidig bezit", 3, ac3, 'R', results.Ovl2.PercentageHuidigBezit);
    }
    FlushPendingLines();
}

void ScenarioPage::ChildrenComparison()
{
    const int ac2 = AC2();
    const i64 joint = Case().Uitgangssituatie.Ouders[FirstToDieIndex()].GezamenlijkeKinderen;
    const i64 onlyFirst = Case().Uitgangssituatie.Ouders[FirstToDieIndex()].Kinderen - joint;
    const i64 onlySurvivor = Case().Uitgangssituatie.Ouders[SurvivorIndex()].Kinderen - joint;
    if (!((joint > 0 && (onlyFirst != 0 || onlySurvivor != 0)) || (joint <= 0 && onlyFirst != 0 && onlySurvivor != 0)))
        return;
    AddHeading("Vergelijking verkrijgingen kinderen na eerste en tweede overlijden");
    AddLabelText("Aantal kinderen bij eerste overlijden", Plain(childrenFirst), ac2);
    AddLabelAmount("Verkrijging (nominaal) per kind", ac2, firstHalf.AandeelPerKind);
    AddEmptyLine();
    AddLabelText("Aantal kinderen bij tweede overlijden", Plain(childrenSecond), ac2);
    if (code != 6) {
        const i64 share2 = secondHalf.VerkrijgingPerKind;
        const i64 interest = childrenFirst > 0
                                 ? static_cast<i64>(std::trunc(static_cast<Ext>(input.RenteVordering) / childrenFirst))
                                 : 0;
        AddLabelAmount("Verkrijging per kind", ac2, share2);
        AddLabelAmount("Rente per kind uit vordering eerste overlijden", ac2, interest);
        if (onlyFirst > 0) {
            AddSpacingLine();
            AddReportLine("Kinderen van alleen ES (" + Plain(onlyFirst) + ")");
            AddLabelAmount("Totale verkrijging per kind (voor belasting)", ac2, firstHalf.AandeelPerKind + interest);
        }
        if (joint > 0) {
            AddSpacingLine();
            AddReportLine("Gezamenlijke kinderen van ES en LL (" + Plain(joint) + ")");
            AddLabelAmount("Totale verkrijging per kind (voor belasting)", ac2,
                           firstHalf.AandeelPerKind + interest + share2);
        }
        if (onlySurvivor > 0) {
            AddSpacingLine();
            AddReportLine("Kinderen van alleen LL (" + Plain(onlySurvivor) + ")");
            AddLabelAmount("Totale verkrijging per kind (voor belasting)", ac2, share2);
        }
    }
    FlushPendingLines();
}

void ScenarioPage::GrandparentChildrenDeath()
{
    const int ac2 = AC2();
    const int ac3 = AC3();
    i64 total = 0;
    AddHeading("Verkrijging en erfbelasting bij overlijden van de kinderen");
    for (int c = 1; c <= 8; ++c) {
        const GrandchildFigures f = GrandchildrenAtChildDeath(Case(), YearParameters(), number, c);
        if (f.grandchildren <= 0)
            continue;
        AddEmptyLine();
        AddReportLine(CaseText(Case().Kinderen[c].Naam.view()));
        AddLabelAmount("Bruto nalatenschap opa", ac2, f.gross);
        AddLabelAmount("Af: schuld aan kleinkinderen", ac2, f.debt);
        AddMinusRule(ac2);
        AddLabelAmount("Netto nalatenschap", ac2, f.net);
        AddEmptyLine();
        AddReportLine("Ik-opatestament \"opa legateert\" ");
        AddLabelAmount("Aandeel nalatenschap kleinkind", ac2, f.share);
        if (f.share < 0)
            AddLabelAmount("Fictieve verkrijging (art. 10 SW, lid 9)", ac2, -f.share);
        else
            AddLabelAmount("Fictieve verkrijging", ac2, 0);
        AddPlusRule(ac2);
        AddLabelAmount("Verkrijging kleinkind", ac2, f.share <= 0 ? 0 : f.share);
        AddLabelAmount("Erfbelasting per kleinkind", ac2, f.taxPerGrandchild);
        AddLabelAmount("Erfbelasting kleinkinderen (" + Plain(f.grandchildren) + ")", ac3, f.tax);
        total += f.tax;
        FlushPendingLines();
    }
    AddPlusRule(ac3);
    AddLabelAmount("Erfbelasting alle kleinkinderen", ac3, total);
}

void ScenarioPage::GrandchildrenAtChildrenDeath()
{
    const int ac2 = AC2();
    const int ac3 = AC3();
    i64 total = 0;
    AddHeading("Verkrijging en erfbelasting bij overlijden van de kinderen");
    for (int c = 1; c <= 8; ++c) {
        const GrandchildFigures f = GrandchildrenAtChildDeath(Case(), YearParameters(), number, c);
        if (f.grandchildren <= 0)
            continue;
        AddReportLine(CaseText(Case().Kinderen[c].Naam.view()));
        AddLabelAmount("Bruto nalatenschap opa", ac2, f.gross);
        AddLabelAmount("Verkrijging kleinkind", ac2, f.share);
        AddLabelAmount("Erfbelasting per kleinkind", ac2, f.taxPerGrandchild);
        AddLabelAmount("Erfbelasting kleinkinderen (" + Plain(f.grandchildren) + ")", ac3, f.tax);
        total += f.tax;
    }
    AddPlusRule(ac3);
    AddLabelAmount("Erfbelasting alle kleinkinderen", ac3, total);
}

void AddScenarioPersonalia()
{
    AddPersonaliaTop(true);
    AddEmptyLine();
    FlushPendingLines();
}

void AddOprentingBlock()
{
    if (Case().OprentingsPerc <= 0.001L)
        return;
    AddHeading("Oprenting vrijstellingen en schijfgrenzen");
    AddPercentageLine("Oprentingspercentage", 2, AC1(), 'L', Case().OprentingsPerc);
    FlushPendingLines();
}

void AddGrowthBlock()
{
    if (Case().GemWaardeOntwikkelingPerc <= 0.001L)
        return;
    AddHeading("Waarde-ontwikkeling");
    AddPercentageLine("Gemiddelde waarde-ontwikkeling", 2, AC1(), 'L', Case().GemWaardeOntwikkelingPerc);
    FlushPendingLines();
}

void AddPensionBlock()
{
    const int p = Survivor();
    const int ac1 = AC1();
    // A survivor's pension and exemption need a survivor.
    if (!HasSecondParent(Case()))
        return;
    if (Case().OuderWaarden[p][ouderwaarde::PensioenLijfrente] == 0 &&
        Case().OuderWaarden[p][ouderwaarde::LevensVerzekering] == 0 &&
        Case().OuderWaarden[p][ouderwaarde::KapitaalLijfrente] == 0)
        return;
    AddHeading("Pensioenen, lijfrente, levensverzekeringen");
    if (Case().OuderWaarden[p][ouderwaarde::PensioenLijfrente] != 0) {
        AddEmptyLine();
        AddLabelAmount("Pensioen/lijfrente per jaar_" + ReportBuilder().SurvivorTerm, ac1,
                       Case().OuderWaarden[p][ouderwaarde::PensioenLijfrente]);
        AddLabelAmount("Imputatie op vrijstelling", ac1, Case().OuderWaarden[p][ouderwaarde::Imputatie]);
        AddSpacingLine();
        AddLabelAmount("Vrijstelling echtgenoot", ac1, Case().GeindexeerdeBedragen[giPartnerOvl1]);
        AddLabelAmount("Imputatie op vrijstelling", ac1, Case().OuderWaarden[p][ouderwaarde::Imputatie]);
        AddMinusRule(ac1);
        AddLabelAmount("Vrijstelling na imputatie", ac1,
                       i64{Case().GeindexeerdeBedragen[giPartnerOvl1]} -
                           Case().OuderWaarden[p][ouderwaarde::Imputatie]);
    }
    if (Case().OuderWaarden[p][ouderwaarde::LevensVerzekering] != 0 ||
        Case().OuderWaarden[p][ouderwaarde::KapitaalLijfrente] != 0) {
        AddSpacingLine();
        AddLabelAmountNonZero("Levensverzekering", ac1, Case().OuderWaarden[p][ouderwaarde::LevensVerzekering]);
        AddLabelAmountNonZero("Kapitaalverzekering met lijfrenteclausule", ac1,
                              Case().OuderWaarden[p][ouderwaarde::KapitaalLijfrente]);
    }
}

bool Printed(int i) { return Case().Scenarios[i].TestamentCode != 0 && Selected(i); }

void AddScenarioList()
{
    AddEmptyLine();
    AddReportLine("Hierna vindt u de volledige uitwerkingen van de volgende scenario's");
    for (int i = 1; i <= 8; ++i)
        if (Printed(i))
            AddReportLine(std::to_string(i) + ": " + LeftField(CaseText(Case().Scenarios[i].Omschrijving.view()), 15) +
                          " _" + CaseText(Case().Scenarios[i].OmschrijvingRapport.view()));
}

void AddBaseSituation()
{
    const TUitgangssituatie& U = Case().Uitgangssituatie;
    const std::string yyyy = YearOf(CalculationDate(Case()));
    const i64 year = StrToIntOrZero(yyyy);
    AddHeading("Uitgangssituatie");
    AddReportLine("Berekening bij verondersteld eerste overlijden van " + ParentName(U.EersteStervende));
    const std::string expectancy = FormatFloatComma(Case().LevensverwachtingEersteStervende, 6, 3);
    if (U.JarenTotOvl1 >= 1)
        AddReportLine(Plain(U.JarenTotOvl1) + " jaar na nu," + " (levensverwachting nu " + expectancy + " jaar) in " +
                      yyyy);
    else
        AddReportLine("in " + yyyy + " (levensverwachting " + expectancy + " jaar)");
    if (HasSecondParent(Case())) {
        AddReportLine("en tweede overlijden na_" + ShadedField(" " + Plain(U.JarenTussenOvl), 4) + " jaar; in " +
                      Plain(year + U.JarenTussenOvl) + " (levensverwachting LL " +
                      FormatFloatComma(Case().JarenTotTweedeOverlijden, 6, 3) + " jaar)");
        const int es = U.EersteStervende == 1 ? 1 : 0;
        const i64 joint = U.Ouders[es].GezamenlijkeKinderen;
        if (!(joint == U.KinderenOvl1 && joint == U.KinderenOvl2)) {
            AddEmptyLine();
            AddReportLine("Aantal kinderen bij eerste overlijden " + Plain(U.KinderenOvl1));
            AddReportLine("Aantal kinderen bij tweede overlijden " + Plain(U.KinderenOvl2));
            if (U.KinderenOvl2 == 0 && U.AantalVerkrijgers > 0)
                AddReportLine("Aantal derde verkrijgers bij tweede overlijden " + Plain(U.AantalVerkrijgers));
        }
        AddEmptyLine();
    }
    std::int32_t tableYear = LifeTableYear();
    if (tableYear == 0)
        tableYear = 2022;
    // The reader learns whether the figures come from the published table, the program's approximation of it or
    // a table file of the user's.
    std::string tableName = LifeTableName(Case().Str40[str40::Sterftetafel].view(), tableYear);
    if (const LifeTableSource source = LifeTableSourceFor(Case().Str40[str40::Sterftetafel].view(), tableYear);
        source.fromOverride)
        tableName += " (" + source.usedFile + ")";
    else if (LifeTableIsApproximation(Case().Str40[str40::Sterftetafel].view(), tableYear))
        tableName += " (benadering)";
    AddReportLine("Levensverwachtingen obv tabel " + CaseText(tableName));
    AddEmptyLine();
    AddPensionBlock();
    AddHeading("Bezittingen");
    AddLabelAmount("Huidig vermogen", AC2(), U.HuidigBezit);
    if (HasSecondParent(Case())) {
        AddEmptyLine();
        AddLabelText("Vermogensrecht", RegimeName(), AC2());
    }
    if (tableYear >= 2010 && tableYear <= 2021) {
        AddEmptyLine();
        AddReportLine("Bij de berekeningen is uitgegaan van tarieven en vrijstellingen van " + Plain(tableYear));
    }
    FlushPendingLines();
    const TReportBuilderState& b = ReportBuilder();
    if (!b.ConclusionsOnly && b.ScenarioSelection != "-")
        AddScenarioList();
}

void AddScenarioConclusions()
{
    const TReportBuilderState& b = ReportBuilder();
    AddUnderlinedHeading("Overzicht conclusie's scenario's");
    for (int i = 1; i <= 8; ++i)
        if (Case().Scenarios[i].TestamentCode != 0) {
            // Named as on the results page when it has no description of its own.
            std::string name = CaseText(Case().Scenarios[i].Omschrijving.view());
            if (Trim(name).empty())
                name = "Scenario " + std::to_string(i);
            AddScenarioConclusion(Case().ScenarioResultaten[i],
                                  name + " " + CaseText(Case().Scenarios[i].OmschrijvingRapport.view()));
        }
    FlushPendingLines();
    if (!b.ChartInConclusionsFlag)
        return;
    const std::string path = b.TextsFolder + b.ChartExportFileName;
    const ReportHost& host = CurrentReportHost();
    if (!FileExists(path) || !host.LoadPicture)
        return;
    const std::shared_ptr<const QImage> picture = host.LoadPicture(path);
    if (!picture)
        return;
    DrawGraphic(10, -1, *picture, 1.0);
    FlushPendingLines();
}

} // namespace

void ScenarioSectionBody()
{
    if (ReportBuilder().ConclusionsOnly) {
        AddScenarioConclusions();
        return;
    }
    SetDeathOrderTexts(Case());
    AddScenarioPersonalia();
    AddAssetGroups();
    AddOprentingBlock();
    AddGrowthBlock();
    AddBaseSituation();
    for (int i = 1; i <= 8; ++i) {
        if (!Printed(i))
            continue;
        EndPage();
        ScenarioPage page(i);
        page.Header();
        page.FirstDeathAssets();
        page.FirstDeathTaxes();
        if (HasSecondParent(Case())) {
            page.SecondDeathAssets();
            page.SecondDeathTaxes();
            AddScenarioConclusion(page.results, "Eindconclusie");
            page.ChildrenComparison();
        }
        if (page.code == 9) {
            page.GrandparentChildrenDeath();
            AddEmptyLine();
            AddLabelAmount("Totaal belasting na overlijden kinderen", AC3(), page.secondHalf.Erfbelasting);
        } else if (AnyScenarioIkOpa(Case())) {
            page.GrandchildrenAtChildrenDeath();
            AddEmptyLine();
            AddLabelAmount("Totaal belasting na overlijden kinderen", AC3(), page.secondHalf.Erfbelasting);
        }
        FlushPendingLines();
    }
    FlushPendingLines();
}
