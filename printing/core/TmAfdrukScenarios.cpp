// The scenario sections: the general blocks, one page per scenario and the conclusions.
#include "printing/core/TmAfdruk.h"

#include "base/FileUtils.h"
#include "base/StrTypes.h"
#include "base/StrTypesText.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/TmCalcScenarioInternal.h"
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
using scenario_detail::GrandchildCount;
using scenario_detail::IsHeirAtFirstDeath;
using scenario_detail::IsHeirAtSecondDeath;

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
        return CaseText(Str40[str40::NaamOuder1].view());
    if (index == 1)
        return CaseText(Str40[str40::NaamOuder2].view());
    return "?";
}

std::string RegimeName()
{
    return Kar1[kar1::Huwelijksregime] == "h" ? "Huwelijksvoorwaarden" : "Gemeenschap van goederen";
}

std::string InterestTypeName(const ShortStr<1>& type) { return type == "e" ? "enkelvoudig" : "samengesteld"; }

Ext CompoundEquivalent(Ext rate)
{
    return std::trunc(SimpleToCompoundRate(rate, JarenTotTweedeOverlijden) * 1000 + 0.5L) / 1000;
}

// The partner exemption before imputation: the indexed one, or the year's when the indexing has not run.
std::int32_t VrijstellingEchtgenoot()
{
    const std::int32_t indexed = GeindexeerdeBedragen[giPartnerOvl1];
    return indexed != 0 ? indexed : FiscalParameters().partnerExemption;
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

std::string Year() { return YearOf(Uitgangssituatie.Berekeningsdatum.view()); }

int YearNumber() { return StrToIntOrZero(Year()); }

bool HasPartner() { return !Str40[str40::GebDatumOuder2].empty(); }

// One scenario's page, on a copy of its results: completing the two-stage figures never reaches the shared
// results that the Scenarios page and the charts show.
struct ScenarioPage
{
    int i;
    const TScenarioRecord& S;
    TScenarioResultaat SR;
    TScenarioHelft& R1;
    TScenarioHelft& R2;
    int code;
    std::int32_t N1;
    std::int32_t N2;

    explicit ScenarioPage(int index)
        : i(index), S(Scenarios[index]), SR(ScenarioResultaten[index]), R1(SR.Helft[0]), R2(SR.Helft[1]),
          code(Scenarios[index].TestamentCode), N1(Uitgangssituatie.KinderenOvl1), N2(Uitgangssituatie.KinderenOvl2)
    {}

    static i64 KW(const TScenarioHelft& h, int n) { return KindWaarden(h, n); }
    static int ES() { return Uitgangssituatie.EersteStervende == 1 ? 1 : 0; }
    static int LL() { return Uitgangssituatie.Langstlevende == 1 ? 1 : 0; }
    static i64 GroupTotal(int g) { return Uitgangssituatie.Bezit[g][20].Waarde; }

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
    AddHeading("S C E N A R I O    " + std::to_string(i) + "   " + CaseText(S.Omschrijving.view()) + "  " +
               CaseText(S.OmschrijvingRapport.view()));
    AddLabelText("Testamentvorm", ScenarioTestamentName(code), AC2());
    if (N1 <= 0) {
        AddSpacingLine();
        AddReportLine(" ** Niet van invloed omdat er geen kinderen zijn; LL erft alles!");
    } else if (code == 2) {
        AddPercent("Fictief vruchtgebruik", 2, FictiefVruchtgebruikScenarioPerc);
        AddPercent("Percentage wettelijke rente", 2, Uitgangssituatie.WettelijkeRente);
        AddPercent("Oprenting vorderingen      ", 2, OprentingVorderingenPerc);
    } else if (code == 1 || code == 4) {
        const Ext rate = S.RentePercVordering;
        if (rate <= 0.000001L) {
            AddReportLine("Renteloze vorderingen");
        } else {
            AddPercent("Rentepercentage", 2, rate);
            AddLabelText("Enkelvoudig / samengesteld", InterestTypeName(S.RenteSoort), AC2());
            if (S.RenteSoort == "e")
                AddPercent("_is samengesteld", 3, CompoundEquivalent(rate));
        }
        AddPercent("Waarde overbedeling", 2, LowInterestDiscount(S.RenteSoort.view(), rate));
    } else if (code == 5 || code == 8) {
        AddLabelText("Factor kapitalisatie UBSW art. 5",
                     FormatFloatComma(FactorKapitalisatie, 5, 0) + " (" +
                         IntToText(OuderWaarden[Survivor()][ouderwaarde::Leeftijd]) + " jaar)",
                     AC2());
        AddPercent("Waarde vruchtgebruik", 2, 6.0L * FactorKapitalisatie);
    }
    if (Uitgangssituatie.JarenTotOvl1 >= 1) {
        AddLabelAmountNonZero("Bedrag schenking per kind per jaar", AC2(), S.SchenkingVoor);
        if (S.NettoSparenVoor < 0)
            AddLabelAmount("Jaarlijks interen op vermogen", AC2(), S.NettoSparenVoor);
        else if (S.NettoSparenVoor > 0)
            AddLabelAmount("Jaarlijks te sparen", AC2(), S.NettoSparenVoor);
        if (S.SchenkingVoor != 0 || S.NettoSparenVoor != 0)
            AddSpacingLine();
    }
    if (N1 > 0) {
        if (code != 2) {
            if (S.AfvulGebruikt > 0) {
                const std::string charge = S.LastLegaatOvl1 == "n"   ? " (tlv nalatenschap)"
                                           : S.LastLegaatOvl1 == "k" ? " (tlv kinderen)"
                                                                     : "";
                std::string kind;
                if (S.AfvulModus == "t")
                    kind = "tariefsoptimalisatie";
                else if (S.AfvulModus == "v")
                    kind = "vrijstellingsoptimalisatie";
                else
                    kind = "vast bedrag (\x80 " + Plain(S.AfvulGebruikt) + ")";
                AddLabelText("Afvullegaat" + charge, kind, AC2());
            }
            if (S.LegaatKleinkindOvl1 != 0)
                AddLabelAmount(std::string("Legaat aan kleinkinderen tlv") + (S.LastLegaatOvl1 == "n"   ? " erfenis"
                                                                              : S.LastLegaatOvl1 == "k" ? " kinderen"
                                                                                                        : " ?"),
                               AC2(), S.LegaatKleinkindOvl1);
            if (HasPartner())
                AddPercent("Percentage vol eigendom langstlevende", 3, S.PercVolEigendomLL);
            std::int32_t num = 0;
            std::int32_t den = 0;
            if (HasSecondParent() && S.ErfdeelTeller > 0 && S.ErfdeelNoemer > 0) {
                ChildShareFromSurvivorShare(N1, S.ErfdeelTeller, S.ErfdeelNoemer, den, num);
                AddLabelText("Deel erfenis LL onder testament", Plain(S.ErfdeelTeller) + " / " + Plain(S.ErfdeelNoemer),
                             AC2());
                AddLabelText("Deel erfenis per kind onder testament", Plain(num) + " / " + Plain(den), AC2());
            } else if (S.KindDeelTeller > 0 && S.KindDeelNoemer > 0) {
                SurvivorShareFromChildShare(N1, S.KindDeelTeller, S.KindDeelNoemer, den, num);
                AddLabelText("Deel erfenis LL onder testament", Plain(num) + " / " + Plain(den), AC2());
                AddLabelText("Deel erfenis per kind onder testament",
                             Plain(S.KindDeelTeller) + " / " + Plain(S.KindDeelNoemer), AC2());
            } else if (HasSecondParent() && code != 5 && code != 8) {
                AddLabelText("LL verkrijgt kindsdeel onder testament", "1 / " + Plain(i64{N1} + 1), AC2());
            }
        } else if (HasPartner()) {
            AddLabelText("LL verkrijgt kindsdeel", "1 / " + Plain(i64{N1} + 1), AC2());
        }
        AddSpacingLine();
        if (HasPartner())
            AddLabelText("LL betaalt erfbelasting kinderen", JaNeeText(S.BelastingKindBetaler.view()), AC2());
        if (Kar1[kar1::Huwelijksregime] == "h")
            AddLabelText("Opheffen huwelijkse voorwaarden", JaNeeText(S.HuwVoorwOpheffen.view()), AC2());
    }
    FlushPendingLines();
}

void ScenarioPage::FirstDeathAssets()
{
    const int ac1 = AC1();
    AddHeading("Bezit bij eerste overlijden in " + Year());
    if (HuidigBezit(Uitgangssituatie) != S.BezitOvl1) {
        AddLabelAmount("Huidig bezit", ac1, HuidigBezit(Uitgangssituatie));
        if (S.SchenkingVoor != 0) {
            AddLabelAmount("Af: Totaal schenkingen", ac1, Schenkingen(R1));
            AddReportLine("_(Schenkingsplan \x80 " + FormatPrefixedInt64("", S.SchenkingVoor) + " per kind per jaar)");
        }
        if (S.PapierSchenking != 0) {
            AddLabelAmount("Af: Bedrag \"schenking op papier\" kinderen", ac1, R1.TotaalPapier);
            if (Uitgangssituatie.JarenTotOvl1 >= 1)
                AddLabelAmount("Af: Rente 6% jaarlijks betaald", ac1, R1.RentePapier);
        }
        if (R1.TotaalEenmalig > 0)
            AddLabelAmount("Af: Bedrag eenmalige schenking kinderen", ac1, R1.TotaalEenmalig);
        if (Intering(R1) > 0) {
            AddLabelAmount("Bij: Totaal gespaard", ac1, Intering(R1));
            AddReportLine("_(Jaarlijkse te sparen \x80 " + FormatPrefixedInt64("", S.NettoSparenVoor) + ")");
        } else if (Intering(R1) < 0) {
            AddLabelAmount("Af: Totaal interen op vermogen", ac1, -i64{Intering(R1)});
            AddReportLine("_(Jaarlijkse intering \x80 " + FormatPrefixedInt64("", -i64{S.NettoSparenVoor}) + ")");
        }
        if (R1.Groei > 0)
            AddLabelAmount("Bij: vermogen door waarde-ontwikkeling ", ac1, R1.Groei);
    }
    if (!(Kar1[kar1::Huwelijksregime] == "h")) {
        AddLabelAmount("Bezit bij eerste overlijden", ac1, S.BezitOvl1);
    } else {
        const i64 joint = GroupTotal(bgGezamenlijk);
        const i64 underAgreement = GroupTotal(bgOuder1 + ES());
        const i64 privateTotal = GroupTotal(bgOuder1Prive + ES());
        if (!(S.HuwVoorwOpheffen == "j")) {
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
    AddLabelAmount("Erfenis bij eerste overlijden", ac1, S.ErfenisOvl1);
    if (S.LegaatKleinkindOvl1 != 0 && !(S.LastLegaatOvl1 == "k")) {
        const i64 n = GrandchildCount(0);
        AddLabelAmount("Legaat aan kleinkinderen (" + Plain(n) + ")", ac1, n * S.LegaatKleinkindOvl1);
    }
    FlushPendingLines();
}

void ScenarioPage::ChildExtra()
{
    if (N1 > 0 && R1.AandeelPerKind != R1.VerkrijgingPerKind)
        AddReportLine("_(incl. per kind: \x80 " + Thousands10(i64{R1.AandeelPerKind} - R1.VerkrijgingPerKind) + ")");
}

void ScenarioPage::HeirsList(int death)
{
    const TScenarioHelft& h = death == 1 ? R1 : R2;
    for (int c = 1; c <= 8; ++c) {
        if (death == 1 ? !IsHeirAtFirstDeath(c) : !IsHeirAtSecondDeath(c))
            continue;
        AddLabelTwoAmounts("Verkrijging en erfbelasting " + CaseText(Kinderen[c].Naam.view()), AC1(), KW(h, c + 8),
                           KW(h, c + 47));
    }
}

void ScenarioPage::FirstDeathTaxes()
{
    const int ac1 = AC1();
    const int ac2 = AC2();
    const int ac3 = AC3();
    const i64 giftTax = Schenkbelasting(R1);
    if (giftTax > 0)
        AddLabelAmount("Schenkbelasting over (tussentijdse) schenkingen", ac3, giftTax);
    AddHeading("Verkrijging en erfbelasting bij eerste overlijden");
    if (code == 8)
        AddLabelAmount("Vermogen onder vruchtgebruik", ac1, R1.IkVaderBedrag);
    if (HasPartner()) {
        AddLabelAmount("Belastbare verkrijging langstlevende", ac2, R1.VerkrijgingLL);
        if (R1.VruchtgebruikWaarde > 0)
            AddReportLine("_(waaronder vruchtgebruik \x80 " + Thousands10(R1.VruchtgebruikWaarde) + ")");
        else if (R1.VorderingKorting > 0)
            AddReportLine("_(waaronder fictief vruchtgebruik \x80 " + Thousands10(R1.VorderingKorting) + ")");
        else
            ChildExtra();
        AddLabelAmountNonZero(std::string(" _incl. afvullegaat ") +
                                  (S.LastLegaatOvl1 == "k" ? "tlv. de kinderen" : "tlv. nalatenschap") + " van",
                              ac1, S.AfvulGebruikt);
        AddLabelAmount(R1.VrijstellingLL == VrijstellingEchtgenoot() ? "Vrijstelling langstlevende"
                                                                     : "Vrijstelling langstlevende (na imputatie)",
                       ac2, R1.VrijstellingLL);
        AddMinusRule(ac2);
        AddLabelTwoAmounts("Belastbaar bedrag en belasting langstlevende (" + Plain(R1.TariefLL) + "%)", ac2,
                           R1.BelastbaarLL, ErfbelastingLL(R1));
        AddEmptyLine();
    }
    const i64 replaced = Plaatsvervulling[0];
    const i64 replacing = Plaatsvervulling[9];
    const auto replacingLine = [&](const TScenarioHelft& h, i64 amount) {
        if (replaced > 0)
            AddLabelAmount("Erfbelasting " + Plain(replacing) + " plaatsvervullende kleinkinderen", ac3, amount);
        (void)h;
    };
    if (N1 > 0) {
        if (code == 9) {
            for (int c = 1; c <= 8; ++c) {
                const i64 g = Kinderen[c].Kleinkinderen;
                if (g <= 0 || Kinderen[c].GebDatum.empty())
                    continue;
                const auto& K = KleinkindResultaten[i][c];
                AddReportLine(CaseText(Kinderen[c].Naam.view()));
                AddLabelTwoAmounts("Verkrijging: nominaal en belastbaar", ac1, R1.AandeelPerKind, KW(R1, c));
                AddLabelAmount("Vrijstelling kind", ac2, KW(R1, 17));
                AddMinusRule(ac2);
                AddLabelAmount("Belastbaar bedrag", ac2, KW(R1, c + 18));
                AddLabelAmount("Erfbelasting", ac3, KW(R1, c + 39));
                replacingLine(R1, KW(R1, 59) - (ErfbelastingLL(R1) + KW(R1, 56)));
                AddReportLine("Factor UBSW = " + Plain(K[1]));
                AddLabelAmount("Nominale waarde vordering per kleinkind", ac2, K[2]);
                AddSpacingLine();
                AddLabelAmount("Verkrijging kleinkind", ac2, K[3]);
                AddLabelAmount("Vrijstelling kleinkind", ac2, K[4]);
                AddMinusRule(ac2);
                AddLabelAmount("Belastbaar bedrag per kleinkind", ac2, K[5]);
                AddLabelAmount("Erfbelasting per kleinkind", ac2, K[6]);
                AddLabelAmount("Erfbelasting totaal kleinkinderen (" + Plain(g) + ")", ac3, K[7]);
                AddEmptyLine();
                FlushPendingLines();
            }
            AddSpacingLine();
            AddLabelAmount("Erfbelasting alle kleinkinderen", ac3, KleinkindResultaten[i][0][7]);
            AddLabelAmount("Erfbelasting totaal kinderen (" + Plain(N1 - replaced) + ")", ac3, KW(R1, 56));
        } else {
            if (LegaatTlvKinderen(R1) != 0) {
                HeirsList(1);
                if (S.LastLegaatOvl1 == "k")
                    AddLabelAmount("Legaten aan kleinkinderen tlv kinderen", ac1,
                                   i64{GrandchildCount(0)} * S.LegaatKleinkindOvl1);
            } else {
                AddLabelTwoAmounts("Verkrijging kind, nominaal en belastbaar", ac1, R1.AandeelPerKind,
                                   R1.VerkrijgingPerKind);
                if (code == 8)
                    AddReportLine("_(waarvan in vol eigendom: \x80 " + Thousands10(R1.IkVaderRest) + ")");
                if (KW(R1, 0) > 0)
                    AddLabelAmount(std::string("Fictie schenking op papier per kind ") +
                                       (KW(R1, 39) > 0 ? "(art. 7 lid 2)" : "(art. 7 lid 1)"),
                                   ac2, KW(R1, 0));
                AddLabelAmount("Vrijstelling kind", ac2, KW(R1, 17));
                AddMinusRule(ac2);
                AddLabelAmount("Belastbaar bedrag per kind", ac2, KW(R1, 18));
                if (KW(R1, 39) <= 0) {
                    AddLabelAmount("Erfbelasting per kind (" + Plain(KW(R1, 36)) + "%)", ac2, KW(R1, 37));
                } else {
                    AddLabelAmount("Erfbelasting per kind (" + Plain(KW(R1, 36)) + "%)", ac2, KW(R1, 38));
                    AddLabelAmount("Erfbelasting na vermindering (art. 7 lid 2)", ac2, KW(R1, 39));
                }
            }
            AddLabelAmount("Erfbelasting totaal kinderen (" + Plain(N1 - replaced) + ")", ac3, KW(R1, 56));
            replacingLine(R1, KW(R1, 59) - (ErfbelastingLL(R1) + KW(R1, 56)));
            if (S.LegaatKleinkindOvl1 != 0) {
                AddLabelTwoAmounts("Legaat en erfbelasting per kleinkind", ac1, S.LegaatKleinkindOvl1, KW(R1, 57));
                AddLabelAmount("Erfbelasting totaal kleinkinderen (" + Plain(GrandchildCount(0)) + ")", ac3,
                               KW(R1, 58));
            }
        }
    }
    AddPlusRule(ac3);
    AddLabelAmount(std::string("Totaal ") +
                       (giftTax > 0 ? "verschuldigde erf- en schenkbelasting" : "erfbelasting bij eerste overlijden"),
                   ac3, KW(R1, 59) + giftTax);
    FlushPendingLines();
}

void ScenarioPage::SecondDeathAssets()
{
    const int ac1 = AC1();
    const i64 between = JarenTussenOvl(Uitgangssituatie);
    AddHeading("Bezit bij tweede overlijden na " + Plain(between) + " jaar; in " + Plain(YearNumber() + between));
    AddLabelAmount("Relevant bezit bij tweede overlijden", ac1, S.BezitLLNaOvl1);
    AddLabelAmountNonZero("Na verrekening erfbelasting", ac1, S.BezitLLNaBelasting);
    if (S.VorderingKinderen != 0) {
        AddLabelAmount("Af: Nominale waarde vorderingen", ac1, S.VorderingKinderen);
        if ((code == 1 || code == 2 || S.BelastingKindBetaler == "j") && KW(R1, 37) != 0 && LegaatTlvKinderen(R1) == 0)
            AddReportLine("_(" + Plain(N1) + "x (\x80 " + Plain(R1.AandeelPerKind) + " - \x80 " + Plain(KW(R1, 37)) +
                          "))");
    }
    AddLabelAmountNonZero("Af: Rente op vorderingen", ac1, S.RenteVordering);
    if (S.SchenkingTussen != 0) {
        AddLabelAmount("Af: Totaal schenkingen", ac1, Schenkingen(R2));
        AddReportLine("_(Schenkingsplan \x80 " + Plain(S.SchenkingTussen) + " per kind per jaar)");
    }
    if (Intering(R2) > 0) {
        AddLabelAmount("Bij: Sparen", ac1, Intering(R2));
        AddReportLine("_(Jaarlijks gespaard \x80 " + Plain(S.NettoSparenTussen) + ")");
    } else if (Intering(R2) < 0) {
        AddLabelAmount("Af: Interen op vermogen", ac1, -i64{Intering(R2)});
        AddReportLine("_(Jaarlijkse intering \x80 " + Plain(-i64{S.NettoSparenTussen}) + ")");
    }
    if (R2.Groei > 0)
        AddLabelAmount("Bij: Waardeontwikkeling ", ac1, R2.Groei);
    AddLabelAmount("Erfenis bij tweede overlijden", ac1, S.BezitOvl2);
    FlushPendingLines();
}

void ScenarioPage::SecondDeathTaxes()
{
    const int ac1 = AC1();
    const int ac2 = AC2();
    const int ac3 = AC3();
    if (N2 <= 0) {
        const i64 others = AantalVerkrijgers(Uitgangssituatie);
        if (others > 0)
            AddLabelAmount("Totaal verschuldigd door " + Plain(others) + " derde verkrijgers", ac3, KW(R2, 59));
        else
            AddReportLine("Vervalt aan Staat");
        FlushPendingLines();
        return;
    }
    const i64 giftTax = Schenkbelasting(R2);
    if (giftTax > 0)
        AddLabelAmount("Schenkbelasting over tussentijdse schenkingen", ac3, giftTax);
    const i64 legacy = S.LegaatKleinkinderenOvl2;
    const i64 n = GrandchildCount(0);
    if (legacy != 0 && S.LastLegaatOvl2 == "n")
        AddLabelTwoAmounts("Legaten tlv erfenis aan kleinkinderen (" + Plain(n) + ")", ac1, legacy, n * legacy);
    AddHeading("Verkrijging en erfbelasting bij tweede overlijden");
    const i64 share = R2.VerkrijgingPerKind;
    if (code == 6) {
        std::int32_t exemption = 0;
        std::int32_t marginal = 0;
        std::int32_t taxable = 0;
        const auto childTax = [&](i64 amount) -> i64 {
            const std::int32_t tax = ChildTax(2, static_cast<std::int32_t>(amount), exemption, marginal, taxable);
            KindWaarden(R2, 17) = exemption;
            return tax;
        };
        // Only the survivor's children may inherit at the second death: without children at the first death
        // there is no expected first-death part.
        if (S.ErfdeelTeller > 0 && S.ErfdeelNoemer > 0) {
            const i64 g = N1 > 0 ? TruncAmount(static_cast<Ext>(R1.VerkrijgingLL) / N1) : 0;
            const i64 sum = R1.VerkrijgingPerKind + g;
            const i64 t = childTax(sum);
            const i64 u = sum != 0 ? TruncAmount(static_cast<Ext>(g) / static_cast<Ext>(sum) * static_cast<Ext>(t)) : 0;
            const i64 tax = childTax(share);
            AddLabelTwoAmounts("Erfdeel kind en erfbelasting", ac1, share, tax);
            AddLabelTwoAmounts("Verwachting eerste overlijden", ac1, g, u);
            ErfbelastingPerKind(R2) = static_cast<std::int32_t>(tax + u);
            R2.BelastingKinderen = static_cast<std::int32_t>(i64{N2} * (tax + u));
            AddLabelTwoAmounts("Verkrijging en erfbelasting kind (" + Plain(KW(R2, 36)) + "%)", ac1, share + g,
                               tax + u);
        } else {
            const i64 g = N1 > 0 ? TruncAmount(static_cast<Ext>(S.ErfenisOvl1) / N1) : 0;
            const i64 u = childTax(g);
            AddLabelTwoAmounts("Verkrijging en erfbelasting kind (" + Plain(KW(R2, 36)) + "%)", ac1, share + g,
                               KW(R2, 37));
            AddLabelTwoAmounts(" _(w.o. verwachting eerste overlijden)", ac1, g, u);
        }
    }
    if (LegaatTlvKinderen(R2) != 0) {
        HeirsList(2);
        if (legacy != 0 && S.LastLegaatOvl2 == "k")
            AddLabelAmount("Legaten aan kleinkinderen tlv kinderen", ac1, n * legacy);
    } else {
        const i64 excess = R2.RenteBovenmatigPerKind;
        if (excess > 0 || KW(R2, 0) > 0) {
            AddLabelAmount("Erfdeel per kind", ac1, share);
            if (excess > 0)
                AddLabelAmount("Fictie bovenmatige rente per kind", ac1, excess);
            AddLabelAmount("Verkrijging per kind", ac2, share + excess);
        } else {
            AddLabelAmount("Verkrijging per kind", ac2, share);
        }
        AddLabelAmount("Vrijstelling kind", ac2, KW(R2, 17));
        AddMinusRule(ac2);
        AddLabelAmount("Belastbaar bedrag per kind", ac2, KW(R2, 18));
        AddLabelAmount("Erfbelasting per kind (" + Plain(KW(R2, 36)) + "%)", ac2, KW(R2, 37));
    }
    const i64 replaced = Plaatsvervulling[0];
    AddLabelAmount("Erfbelasting totaal kinderen (" + Plain(N2 - replaced) + ")", ac3, KW(R2, 56));
    if (replaced > 0)
        AddLabelAmount("Erfbelasting " + Plain(Plaatsvervulling[9]) + " plaatsvervullende kleinkinderen", ac3,
                       KW(R2, 59) - KW(R2, 56));
    if (legacy != 0)
        AddLabelThreeAmounts("Erfbelasting totaal kleinkinderen (" + Plain(n) + ")", ac1, legacy, KW(R2, 57),
                             KW(R2, 58));
    else if (KW(R2, 57) > 0)
        AddLabelTwoAmounts("Erfbelasting totaal kleinkinderen (" + Plain(n) + ")", ac2, KW(R2, 57), KW(R2, 58));
    AddPlusRule(ac3);
    AddLabelAmount(std::string("Totaal verschuldigd") + (giftTax > 0 ? "e erf- en schenkbelasting " : ""), ac3,
                   KW(R2, 59) + giftTax);
    FlushPendingLines();
}

void AddScenarioConclusion(const TScenarioResultaat& SR, const std::string& title)
{
    const int ac1 = AC1();
    const int ac3 = AC3();
    const TScenarioHelft& R1 = SR.Helft[0];
    const TScenarioHelft& R2 = SR.Helft[1];
    const i64 first = i64{KindWaarden(R1, 59)} + Schenkbelasting(R1);
    const i64 second = i64{KindWaarden(R2, 59)} + Schenkbelasting(R2);
    AddHeading(title);
    if (title == "Eindconclusie") {
        AddLabelShadedAmount("Totaal verschuldigd bij eerste overlijden", ac3, first);
        AddLabelShadedAmount("Totaal verschuldigd bij tweede overlijden", ac3, second);
        AddPlusRule(ac3);
        AddLabelShadedAmount("Totaal verschuldigd over de twee overlijdens", ac3, TotaalBeideOverlijdens(SR));
        AddSpacingLine();
        AddPercentageLine("Percentage van huidig bezit", 3, ac3, 'R', PercentageHuidigBezit(SR));
        AddRuleLine(ac3);
    } else {
        AddLabelThreeAmounts("Verschuldigde successiebelasting", ac1, first, second, TotaalBeideOverlijdens(SR));
        AddPercentageLine("Percentage van huidig bezit", 3, ac3, 'R', PercentageHuidigBezit(SR));
    }
    FlushPendingLines();
}

void ScenarioPage::ChildrenComparison()
{
    const int ac2 = AC2();
    const i64 J = Uitgangssituatie.Ouders[ES()].GezamenlijkeKinderen;
    const i64 A = Uitgangssituatie.Ouders[ES()].Kinderen - J;
    const i64 B = Uitgangssituatie.Ouders[LL()].Kinderen - J;
    if (!((J > 0 && (A != 0 || B != 0)) || (J <= 0 && A != 0 && B != 0)))
        return;
    AddHeading("Vergelijking verkrijgingen kinderen na eerste en tweede overlijden");
    AddLabelText("Aantal kinderen bij eerste overlijden", Plain(N1), ac2);
    AddLabelAmount("Verkrijging (nominaal) per kind", ac2, R1.AandeelPerKind);
    AddEmptyLine();
    AddLabelText("Aantal kinderen bij tweede overlijden", Plain(N2), ac2);
    if (code != 6) {
        const i64 share2 = R2.VerkrijgingPerKind;
        const i64 interest = N1 > 0 ? static_cast<i64>(std::trunc(static_cast<Ext>(S.RenteVordering) / N1)) : 0;
        AddLabelAmount("Verkrijging per kind", ac2, share2);
        AddLabelAmount("Rente per kind uit vordering eerste overlijden", ac2, interest);
        if (A > 0) {
            AddSpacingLine();
            AddReportLine("Kinderen van alleen ES (" + Plain(A) + ")");
            AddLabelAmount("Totale verkrijging per kind (voor belasting)", ac2, R1.AandeelPerKind + interest);
        }
        if (J > 0) {
            AddSpacingLine();
            AddReportLine("Gezamenlijke kinderen van ES en LL (" + Plain(J) + ")");
            AddLabelAmount("Totale verkrijging per kind (voor belasting)", ac2, R1.AandeelPerKind + interest + share2);
        }
        if (B > 0) {
            AddSpacingLine();
            AddReportLine("Kinderen van alleen LL (" + Plain(B) + ")");
            AddLabelAmount("Totale verkrijging per kind (voor belasting)", ac2, share2);
        }
    }
    FlushPendingLines();
}

void ScenarioPage::GrandparentChildrenDeath()
{
    const int ac2 = AC2();
    const int ac3 = AC3();
    std::int32_t marginal = 0;
    i64 total = 0;
    AddHeading("Verkrijging en erfbelasting bij overlijden van de kinderen");
    for (int c = 1; c <= 8; ++c) {
        const i64 g = Kinderen[c].Kleinkinderen;
        if (g <= 0 || Kinderen[c].GebDatum.empty())
            continue;
        const i64 gross = R1.AandeelPerKind;
        const i64 debt = i64{KleinkindResultaten[i][c][2]} * g;
        const i64 net = gross - debt;
        AddEmptyLine();
        AddReportLine(CaseText(Kinderen[c].Naam.view()));
        AddLabelAmount("Bruto nalatenschap opa", ac2, gross);
        AddLabelAmount("Af: schuld aan kleinkinderen", ac2, debt);
        AddMinusRule(ac2);
        AddLabelAmount("Netto nalatenschap", ac2, net);
        AddEmptyLine();
        const i64 share = static_cast<i64>(std::trunc(static_cast<Ext>(net) / static_cast<Ext>(g) + 0.001L));
        AddReportLine("Ik-opatestament \"opa legateert\" ");
        AddLabelAmount("Aandeel nalatenschap kleinkind", ac2, share);
        if (share < 0)
            AddLabelAmount("Fictieve verkrijging (art. 10 SW, lid 9)", ac2, -share);
        else
            AddLabelAmount("Fictieve verkrijging", ac2, 0);
        AddPlusRule(ac2);
        AddLabelAmount("Verkrijging kleinkind", ac2, share <= 0 ? 0 : share);
        const i64 t = TaxInBracketsTotal(
            static_cast<std::int32_t>(std::clamp<i64>(share - VrijstellingKind(), INT32_MIN, INT32_MAX)), 1, marginal);
        AddLabelAmount("Erfbelasting per kleinkind", ac2, t);
        AddLabelAmount("Erfbelasting kleinkinderen (" + Plain(g) + ")", ac3, t * g);
        total += t * g;
        FlushPendingLines();
    }
    AddPlusRule(ac3);
    AddLabelAmount("Erfbelasting alle kleinkinderen", ac3, total);
}

void ScenarioPage::GrandchildrenAtChildrenDeath()
{
    const int ac2 = AC2();
    const int ac3 = AC3();
    std::int32_t marginal = 0;
    i64 total = 0;
    AddHeading("Verkrijging en erfbelasting bij overlijden van de kinderen");
    for (int c = 1; c <= 8; ++c) {
        const i64 g = Kinderen[c].Kleinkinderen;
        if (g <= 0 || Kinderen[c].GebDatum.empty())
            continue;
        const i64 gross = R1.AandeelPerKind;
        AddReportLine(CaseText(Kinderen[c].Naam.view()));
        AddLabelAmount("Bruto nalatenschap opa", ac2, gross);
        const i64 a = static_cast<i64>(std::trunc(static_cast<Ext>(gross) / static_cast<Ext>(g) + 0.001L));
        AddLabelAmount("Verkrijging kleinkind", ac2, a);
        const i64 t = TaxInBracketsTotal(
            static_cast<std::int32_t>(std::clamp<i64>(a - VrijstellingKind(), INT32_MIN, INT32_MAX)), 1, marginal);
        AddLabelAmount("Erfbelasting per kleinkind", ac2, t);
        AddLabelAmount("Erfbelasting kleinkinderen (" + Plain(g) + ")", ac3, t * g);
        total += t * g;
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
    if (OprentPercentage <= 0.001L)
        return;
    IndexExemptions();
    AddHeading("Oprenting vrijstellingen en schijfgrenzen");
    AddPercentageLine("Oprentingspercentage", 2, AC1(), 'L', OprentPercentage);
    FlushPendingLines();
}

void AddGrowthBlock()
{
    if (WaardeOntwikkeling <= 0.001L)
        return;
    AddHeading("Waarde-ontwikkeling");
    AddPercentageLine("Gemiddelde waarde-ontwikkeling", 2, AC1(), 'L', WaardeOntwikkeling);
    FlushPendingLines();
}

void AddPensionBlock()
{
    const int p = Survivor();
    const int ac1 = AC1();
    if (OuderWaarden[p][ouderwaarde::PensioenLijfrente] == 0 && OuderWaarden[p][ouderwaarde::LevensVerzekering] == 0 &&
        OuderWaarden[p][ouderwaarde::KapitaalLijfrente] == 0)
        return;
    AddHeading("Pensioenen, lijfrente, levensverzekeringen");
    if (OuderWaarden[p][ouderwaarde::PensioenLijfrente] != 0) {
        AddEmptyLine();
        AddLabelAmount("Pensioen/lijfrente per jaar_" + ReportBuilder().SurvivorTerm, ac1,
                       OuderWaarden[p][ouderwaarde::PensioenLijfrente]);
        AddLabelAmount("Imputatie op vrijstelling", ac1, OuderWaarden[p][ouderwaarde::Imputatie]);
        AddSpacingLine();
        AddLabelAmount("Vrijstelling echtgenoot", ac1, VrijstellingEchtgenoot());
        AddLabelAmount("Imputatie op vrijstelling", ac1, OuderWaarden[p][ouderwaarde::Imputatie]);
        AddMinusRule(ac1);
        AddLabelAmount("Vrijstelling na imputatie", ac1,
                       i64{VrijstellingEchtgenoot()} - OuderWaarden[p][ouderwaarde::Imputatie]);
    }
    if (OuderWaarden[p][ouderwaarde::LevensVerzekering] != 0 || OuderWaarden[p][ouderwaarde::KapitaalLijfrente] != 0) {
        AddSpacingLine();
        AddLabelAmountNonZero("Levensverzekering", ac1, OuderWaarden[p][ouderwaarde::LevensVerzekering]);
        AddLabelAmountNonZero("Kapitaalverzekering met lijfrenteclausule", ac1,
                              OuderWaarden[p][ouderwaarde::KapitaalLijfrente]);
    }
}

bool Printed(int i) { return Scenarios[i].TestamentCode != 0 && Selected(i); }

void AddScenarioList()
{
    AddEmptyLine();
    AddReportLine("Hierna vindt u de volledige uitwerkingen van de volgende scenario's");
    for (int i = 1; i <= 8; ++i)
        if (Printed(i))
            AddReportLine(std::to_string(i) + ": " + LeftField(CaseText(Scenarios[i].Omschrijving.view()), 15) + " _" +
                          CaseText(Scenarios[i].OmschrijvingRapport.view()));
}

void AddBaseSituation()
{
    const TUitgangssituatie& U = Uitgangssituatie;
    const std::string yyyy = YearOf(CalculationDate());
    const i64 year = StrToIntOrZero(yyyy);
    AddHeading("Uitgangssituatie");
    AddReportLine("Berekening bij verondersteld eerste overlijden van " + ParentName(U.EersteStervende));
    const std::string expectancy = FormatFloatComma(LevensverwachtingEersteStervende, 6, 3);
    if (U.JarenTotOvl1 >= 1)
        AddReportLine(Plain(U.JarenTotOvl1) + " jaar na nu," + " (levensverwachting nu " + expectancy + " jaar) in " +
                      yyyy);
    else
        AddReportLine("in " + yyyy + " (levensverwachting " + expectancy + " jaar)");
    if (HasSecondParent()) {
        AddReportLine("en tweede overlijden na_" + ShadedField(" " + Plain(U.JarenTussen), 4) + " jaar; in " +
                      Plain(year + U.JarenTussen) + " (levensverwachting LL " +
                      FormatFloatComma(JarenTotTweedeOverlijden, 6, 3) + " jaar)");
        const int es = U.EersteStervende == 1 ? 1 : 0;
        const i64 joint = U.Ouders[es].GezamenlijkeKinderen;
        if (!(joint == U.KinderenOvl1 && joint == U.KinderenOvl2)) {
            AddEmptyLine();
            AddReportLine("Aantal kinderen bij eerste overlijden " + Plain(U.KinderenOvl1));
            AddReportLine("Aantal kinderen bij tweede overlijden " + Plain(U.KinderenOvl2));
            if (U.KinderenOvl2 == 0 && U.DerdeVerkrijgers > 0)
                AddReportLine("Aantal derde verkrijgers bij tweede overlijden " + Plain(U.DerdeVerkrijgers));
        }
        AddEmptyLine();
    }
    std::int32_t tableYear = LevenstafelJaar();
    if (tableYear == 0)
        tableYear = 2022;
    // The reader learns whether the figures come from the published table, the program's approximation of it or
    // a table file of the user's.
    std::string tableName = LifeTableName(Str40[str40::Sterftetafel].view(), tableYear);
    if (const LifeTableSource source = LifeTableSourceFor(Str40[str40::Sterftetafel].view(), tableYear);
        source.fromOverride)
        tableName += " (" + source.usedFile + ")";
    else if (LifeTableIsApproximation(Str40[str40::Sterftetafel].view(), tableYear))
        tableName += " (benadering)";
    AddReportLine("Levensverwachtingen obv tabel " + CaseText(tableName));
    AddEmptyLine();
    AddPensionBlock();
    AddHeading("Bezittingen");
    AddLabelAmount("Huidig vermogen", AC2(), HuidigBezit(U));
    if (HasPartner()) {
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
        if (Scenarios[i].TestamentCode != 0)
            AddScenarioConclusion(ScenarioResultaten[i], CaseText(Scenarios[i].Omschrijving.view()) + " " +
                                                             CaseText(Scenarios[i].OmschrijvingRapport.view()));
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
    // The pages' path: claim rates derived from the entered rate, forms, then the eight scenarios.
    RecalcCase(ClaimRates::Derive);
    CalcScenarios();
    if (ReportBuilder().ConclusionsOnly) {
        AddScenarioConclusions();
        return;
    }
    SetDeathOrderTexts();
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
        if (HasPartner()) {
            page.SecondDeathAssets();
            page.SecondDeathTaxes();
            AddScenarioConclusion(page.SR, "Eindconclusie");
            page.ChildrenComparison();
        }
        if (page.code == 9) {
            page.GrandparentChildrenDeath();
            AddEmptyLine();
            AddLabelAmount("Totaal belasting na overlijden kinderen", AC3(), KindWaarden(page.R2, 59));
        } else if (AnyScenarioIkOpa()) {
            page.GrandchildrenAtChildrenDeath();
            AddEmptyLine();
            AddLabelAmount("Totaal belasting na overlijden kinderen", AC3(), KindWaarden(page.R2, 59));
        }
        FlushPendingLines();
    }
    FlushPendingLines();
}
