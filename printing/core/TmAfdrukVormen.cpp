// The testament-form sections, the summary and the Ik-opa section.
#include "printing/core/TmAfdruk.h"

#include "base/StrTypes.h"
#include "casecalc/CaseFields.h"
#include "casecalc/CaseHeirs.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcReportFigures.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "casecalc/VormVelden.h"
#include "casecalc/ZulCalc.h"
#include "printing/core/TmAfdrukInternal.h"
#include "printing/core/WinPrIns.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

using namespace afdruk;

namespace {

std::string ShareText() { return FormatFloatComma(Case().DeelLangstlevendePerc, 2, 3); }

std::string FormTitle(int form)
{
    switch (form) {
    case 1:
        return "Wettelijke verdeling";
    case 2:
        return "Gelijke erfdelen";
    case 3:
        return "Ouderlijke boedelverdeling & kindsdeel/aangepaste wettelijke verdeling";
    case 4:
        return "Ouderlijke boedelverdeling met " + ShareText() + "% van erfenis";
    case 5:
        return "Vruchtgebruik-testament";
    case 6:
        return "Vruchtgebruik met " + ShareText() + "% in volle eigendom";
    default:
        return "Ik-vader-testament";
    }
}

std::string PercentText(std::int32_t hundredths) { return FormatFloatComma(hundredths / 100.0L, 0, 2); }

void AddPerChildExtra(int form, const TVormResultaat& R)
{
    if (form == 2 || form == 7)
        return;
    const std::int64_t diff = static_cast<std::int64_t>(R[vvErfdeelPerErfgenaam]) - R[vvPerKindOvl1];
    AddReportLine("(incl. per kind: \x80 " + Trim(FormatThousands64(diff, 10)) + ")");
}

} // namespace

void AddFormCalculation(int regime, int form)
{
    if (regime < 0 || regime > 1 || form < 1 || form > 7)
        return;
    const TVormResultaat& R = Case().VormResultaten[regime][form];
    const int ac1 = AC1();
    const int ac2 = AC2();
    const int ac3 = AC3();
    const auto e = [&R](int n) -> std::int64_t { return R[n]; };

    AddSubHeading(FormTitle(form));
    if (form == 3)
        AddReportLine("(OBV: alleen zinvol bij reeds bestaande testamenten)");
    else if (form == 4)
        AddReportLine("(alleen zinvol bij reeds bestaande testamenten)");
    AddReportLine(std::string{rc::BoldOn, rc::FieldStart} +
                  (regime == 1 ? " In gemeenschap van goederen" : " Bij huwelijkse voorwaarden") + rc::FieldEnd +
                  rc::BoldOff);
    AddEmptyLine();
    AddLabelAmount("Erfenis bij eerste overlijden", ac1, e(vvNalatenschap));
    if (form == 7) {
        AddLabelAmount("Verkrijging langstlevende na verdeling", ac1, e(vvIkVaderDeelPartner));
        AddLabelAmount("Verkrijging per kind na verdeling", ac1, e(vvIkVaderDeel));
        AddLabelAmount("& na verhoging tot einde schijf", ac1, e(vvIkVaderDeel) + e(vvIkVaderExtra));
        AddLabelAmount("Verkrijging langstlevende na correctie", ac1, e(vvIkVaderRestPartner));
        AddReportLine("Als gehele vermogen in vruchtgebruik is,");
        AddLabelAmount("is blote eigendom per kind", ac1 - 12,
                       regime == 0 ? Case().Getallen[getal::BlootEigendomVorm7H]
                                   : Case().Getallen[getal::BlootEigendomVorm7G]);
        AddLabelAmount("Blote eigendom per kind", ac1, e(vvIkVaderBlootEigendom));
        AddLabelAmount("Volle eigendom per kind", ac1, e(vvIkVaderVolEigendom));
        AddPlusRule(ac1);
        AddLabelAmount("Waarde verkrijging per kind ", ac2, e(vvPerKindOvl1));
        AddLabelAmount("Vermogen belast met vruchtgebruik", ac1, e(vvIkVaderVruchtgebruik));
    }
    const bool perChildDiffers = R[vvErfdeelPerErfgenaam] != R[vvPerKindOvl1];
    if (R[vvFictiefPartner] != 0) {
        AddLabelAmount("Fictieve verkrijging langstlevende", ac1, e(vvFictiefPartner));
        AddEmptyLine();
        AddLabelAmount("Fictieve verkrijging langstlevende", ac1, e(vvFictiefPartner));
        AddLabelAmount("Erfdeel langstlevende", ac1, e(vvErfdeelPartner));
        if (perChildDiffers)
            AddPerChildExtra(form, R);
        AddPlusRule(ac1);
    }
    AddLabelAmount("Belastbare verkrijging langstlevende", ac2, e(vvVerkrijgingPartner));
    if (R[vvFictiefPartner] == 0 && perChildDiffers)
        AddPerChildExtra(form, R);

    const std::int32_t t = Case().Afvullegaten[regime][form];
    std::string suffix;
    if (t > 0) {
        AddLabelAmount(" _incl. afvullegaat van", ac1, t);
        const char* purpose = Case().Kar1[kar1::AfvulOptimalisatie] == "v"   ? "tbv vrijstellingsoptimalisatie"
                              : Case().Kar1[kar1::AfvulOptimalisatie] == "t" ? "tbv tariefsoptimalisatie"
                                                                             : "";
        AddReportLine(std::string(" _(legaat ") + purpose + " bij eerste overlijden)");
        suffix = " na legaat";
    }
    if (form == 4 || form == 6) {
        const Ext amount = std::trunc((e(vvNalatenschap) - t) * Case().DeelLangstlevendePerc / 100 + 0.001L);
        AddLabelAmount(" _incl. " + ShareText() + "% van erfenis" + suffix, ac1, static_cast<std::int64_t>(amount));
    }
    if (R[vvVrijstellingPartner] == YearParameters().partnerExemption)
        AddLabelAmount("Vrijstelling langstlevende", ac2, e(vvVrijstellingPartner));
    else
        AddLabelAmount("Vrijstelling langstlevende (na imputatie)", ac2, e(vvVrijstellingPartner));
    AddMinusRule(ac2);
    AddLabelTwoAmounts("Belastbaar bedrag en belasting langstlevende (" + IntToText(R[vvTariefPartner]) + "%)", ac2,
                       e(vvBelastbaarPartner), e(vvBelastingPartner));
    AddEmptyLine();

    if (Case().AantalKinderenOvl1 > 0 && Case().KindIndexOvl1 > 0 && Case().KindIndexOvl1 <= 8) {
        const int k = Case().KindIndexOvl1;
        AddLabelTwoAmounts("Verkrijging kind, nominaal en belastbaar", ac1, e(vvErfdeelPerErfgenaam), e(vvPerKindOvl1));
        AddLabelAmount("Vrijstelling kind", ac2, YearParameters().childExemption);
        AddMinusRule(ac2);
        AddLabelAmount("Belastbaar bedrag per kind", ac2, e(KindVeld(vvBelastbaarKindOvl1, k)));
        AddLabelTwoAmounts("Erfbelasting per kind (" + IntToText(R[KindVeld(vvTariefKindOvl1, k)]) +
                               "%) totaal kinderen (x" + IntToText(Case().AantalKinderenOvl1) + ")",
                           ac2, e(KindVeld(vvBelastingKindOvl1, k)), e(vvBelastingKinderenOvl1));
    }
    AddPlusRule(ac3);
    AddLabelAmount("Totaal belasting bij eerste overlijden", ac3, e(vvBelastingOvl1));
    AddEmptyLine();

    AddLabelAmount("Relevant bezit na eerste overlijden", ac1, e(vvBezitNaOvl1));
    if (R[vvBezitNaBelasting] != R[vvBezitNaOvl1])
        AddLabelAmount("Na verrekening erfbelasting", ac1, e(vvBezitNaBelasting));
    if (R[vvBezitNaGroei] != R[vvBezitNaBelasting])
        AddLabelAmount("Na waarde-ontwikkeling (" + FormatFloatComma(Case().GemWaardeOntwikkelingPerc, 0, 2) + "%)",
                       ac1, e(vvBezitNaGroei));
    const std::string ix = Case().GemWaardeOntwikkelingPerc != 0 ? "(geindexeerd)" : "";
    AddLabelAmountNonZero("Af: Nominale waarde vorderingen", ac1, e(vvVorderingNominaal));
    AddLabelAmountNonZero("Af: Rente op vorderingen", ac1, e(vvRenteVordering));
    AddLabelAmountNonZero("Bij: Fictie bovenmatige rente (art. 9 SW)", ac1, e(vvBovenmatigeRente));
    AddLabelAmountNonZero("Af: Schenkingen " + ix, ac1, Case().Getallen[getal::SchenkingenMetGroei]);
    AddLabelAmountNonZero("Af: Intering " + ix, ac1, Case().Getallen[getal::InteringMetGroei]);
    AddLabelAmount("Erfenis bij tweede overlijden (na " + IntToText(Case().Getallen[getal::JarenTussen]) + " jr)", ac1,
                   e(vvKinderenOvl2));

    if (R[vvKinderenOvl2] < 1) {
        AddLabelAmountOrNihil("Verschuldigde belasting bij tweede overlijden", ac3, 0);
    } else if (Case().AantalKinderenOvl2 > 0 && Case().KindIndexOvl2 >= 1 && Case().KindIndexOvl2 <= 8) {
        const int k = Case().KindIndexOvl2;
        AddLabelTwoAmounts("Verkrijging en erfbelasting kind (" + IntToText(R[KindVeld(vvTariefKindOvl2, k)]) + "%)",
                           ac1, e(vvPerKindOvl2), e(KindVeld(vvBelastingKindOvl2, k)));
        AddLabelTwoAmounts("Belasting per kind, totaal kinderen (x" + IntToText(Case().AantalKinderenOvl2) + ")", ac2,
                           e(KindVeld(vvBelastingKindOvl2, k)), e(vvBelastingKinderenOvl2));
    }
    if (Case().Getallen[getal::TotaalSchenkbelasting] != 0)
        AddLabelAmount("Schenkbelasting over (tussentijdse) schenkingen", ac3,
                       Case().Getallen[getal::TotaalSchenkbelasting]);
    AddPlusRule(ac3);
    AddLabelShadedAmount("Totaal verschuldigd (= " + PercentText(R[vvPercentageTotaal]) + "% van bezit)", ac3,
                         e(vvBelastingTotaal));
    if (R[vvOprenting] != 0 || Case().OprentingsPerc != 0) {
        AddLabelAmount("Oprenting erfbelasting bij tweede overlijden", ac3, e(vvOprenting));
        AddLabelAmountNonZero("Oprenting schenkbelasting", ac3, Case().Getallen[getal::OprentingSchenkbelasting]);
        AddPlusRule(ac3);
        AddLabelShadedAmount(Case().Getallen[getal::OprentingSchenkbelasting] != 0
                                 ? "Totaal inclusief oprenting erf-/schenkbelasting"
                                 : "Totaal inclusief oprenting erfbelasting",
                             ac3, e(vvTotaalMetOprenting));
        AddReportLine(" (" + PercentText(R[vvPercentageMetOprenting]) + "% van bezit)");
    }
    AddRuleLine(ac3);
    FlushPendingLines();
}

std::string FormShortName(std::int32_t form)
{
    static const char* const names[] = {
        "Wettelijke verdeling",
        "Gelijke erfdelen",
        "Ouderlijke boedelverdeling (kindsdeel)",
        "Ouderlijke boedelverdeling met % langstl.",
        "Vruchtgebruik-testament",
        "Vruchtgebruik met deel in volle eigendom",
        "Ik-vader-testament",
    };
    return form >= 1 && form <= 7 ? names[form - 1] : "";
}

void SummarySectionBody()
{
    SuppressCurrencyForLargeEstate();
    SetDeathOrderTexts(Case());
    AddPersonaliaSection();
    // Without forms that apply there is no most favourable one to name.
    if (!FormsApply(Case()))
        return;
    AddAssetSummary();
    AddSummaryTable(1);
    if (HasPrivateUnderAgreement())
        AddSummaryTable(0);
}

namespace {

std::string SummaryRowName(int form)
{
    switch (form) {
    case 1:
        return "Wettelijk";
    case 2:
        return "Gelijke erfdelen";
    case 3:
        return "OBV met kindsdeel *";
    case 4:
        return "OBV met " + ShareText() + "% *";
    case 5:
        return "Vruchtgebruik";
    case 6:
        return "Vruchtgebruik " + ShareText() + "%";
    default:
        return "Ik-vader";
    }
}

} // namespace

void AddSummaryTable(int regime)
{
    if (regime < 0 || regime > 1)
        return;
    const TPrintEngine& eng = PrintEngine();
    const int ac1 = eng.AmountColumn1;
    const int w = eng.AmountWidth;
    if (regime == 1) {
        AddSubHeading("Samenvatting");
        AddUnderlinedHeading(HasPrivateUnderAgreement()
                                 ? "Verschuldigde belasting bij opheffen van huwelijksvoorwaarden"
                                 : "Verschuldigde belasting");
    } else {
        AddUnderlinedHeading("Verschuldigde belasting bij huwelijksvoorwaarden");
    }
    const std::string amountCols = ColumnSpecRight(eng.AmountColumn1, w) + ColumnSpecRight(eng.AmountColumn2, w) +
                                   ColumnSpecRight(eng.AmountColumn3, w);
    for (int f = 1; f <= 7; ++f) {
        const TVormResultaat& R = Case().VormResultaten[regime][f];
        const std::string pct = PercentText(R[vvPercentageTotaal]);
        const std::int64_t secondDeath =
            static_cast<std::int64_t>(R[vvBelastingKinderenOvl2]) + Case().Getallen[getal::TotaalSchenkbelasting];
        if (static_cast<std::int64_t>(Case().Getallen[getal::OprentingSchenkbelasting]) + R[vvOprenting] != 0) {
            if (f == 1)
                AddColumnsLine("Testamentvorm~% bezit~1e overl.~2e overl.~totaal~+ oprenting",
                               ColumnSpecLeft(1, 21) + ColumnSpecRight(ac1 - 20, 7) + ColumnSpecRight(ac1 - 12, w) +
                                   amountCols);
            AddLabelFourAmounts(LeftField(SummaryRowName(f), 21) + "_" + RightField(pct, 5) + "%", ac1 - 12,
                                R[vvBelastingOvl1], secondDeath, R[vvBelastingTotaal], R[vvTotaalMetOprenting]);
        } else {
            if (f == 1)
                AddColumnsLine("Testamentvorm~% bezit~1e overl.~2e overl.~totaal",
                               ColumnSpecLeft(1, 21) + ColumnSpecRight(ac1 - 20, 7) + amountCols);
            AddLabelThreeAmounts(LeftField(SummaryRowName(f), 21) + "_" + RightField(pct, 6) + "%", ac1,
                                 R[vvBelastingOvl1], secondDeath, R[vvBelastingTotaal]);
        }
    }
    AddEmptyLine();
    AddReportLine("* Alleen zinvol bij reeds bestaande testamenten");
    AddEmptyLine();
    // A form number of 0 (no most favourable form) or one out of range has no record: the oprenting line is left
    // out rather than read.
    const std::int32_t best = regime == 1 ? Case().Getallen[getal::BesteVormG] : Case().Getallen[getal::BesteVormH];
    const std::int32_t bestOprenting =
        regime == 1 ? Case().Getallen[getal::BesteVormGOprenting] : Case().Getallen[getal::BesteVormHOprenting];
    const std::int32_t tested = regime == 1 ? best : bestOprenting;
    AddReportLine("Gunstigste variant              _" + FormShortName(best));
    if (tested >= 1 && tested <= 7 &&
        static_cast<std::int64_t>(Case().VormResultaten[regime][tested][vvOprenting]) +
                Case().Getallen[getal::OprentingSchenkbelasting] !=
            0 &&
        bestOprenting != best)
        AddReportLine("Gunstigste variant bij oprenting_" + FormShortName(bestOprenting));
    FlushPendingLines();
}

void AddIkOpaSection()
{
    const int ac2 = AC2();
    const int ac3 = AC3();
    AddSubHeading("Ik-opa-testament");
    AddEmptyLine();
    AddLabelAmount("Waarde bezit grootouder", ac2, Case().Getallen[getal::IkOpaBezitGrootouder]);
    AddReportLine("Geboortedatum kind                        _" + DateText(Case().Str40[str40::GebDatumKind].view()));
    if (!Case().Str40[str40::GebDatumPartnerKind].empty())
        AddReportLine("Geboortedatum echtgenoot van kind         _" +
                      DateText(Case().Str40[str40::GebDatumPartnerKind].view()));
    AddReportLine("Factor uitvoeringsbesluit Successiewet    _" + IntToText(Case().FactorUitvoeringsbesluit));
    AddReportLine("Aantal kleinkinderen                      _" +
                  IntToText(Case().Getallen[getal::IkOpaAantalKleinkinderen]));
    AddEmptyLine();
    AddLabelTwoTexts("Bij optimale verdeling", "Verkrijging", ac2, "Belasting");
    AddLabelTwoAmounts("Verkrijging kind", ac2, Case().Getallen[getal::IkOpaVerkrijgingKind],
                       Case().Getallen[getal::IkOpaBelastingKind]);
    AddLabelTwoAmounts("Contante waarde verkrijging per kleinkind", ac2,
                       Case().Getallen[getal::IkOpaVerkrijgingKleinkind],
                       Case().Getallen[getal::IkOpaBelastingKleinkind]);
    AddLabelAmount("Nominale waarde vordering per kleinkind", ac2, Case().Getallen[getal::IkOpaLegaatKleinkind]);
    AddLabelAmount("Totaal verschuldigde belasting bij overlijden grootouder", ac3,
                   Case().Getallen[getal::IkOpaBelastingTotaal]);
    AddEmptyLine();
    AddReportLine("Marginale tarieven zijn resp. " + FormatFloatComma(Case().Getallen[getal::IkOpaTariefKind], 3, 1) +
                  "% en " + FormatFloatComma(Case().Getallen[getal::IkOpaTariefKleinkind] / 10.0L, 3, 1) + "%");
    AddEmptyLine();
    FlushPendingLines();

    const IkOpaChildDeathFigures f = IkOpaAtChildDeath(Case(), YearParameters());
    AddReportLine("OVERLIJDEN KIND");
    AddLabelAmount("Bruto nalatenschap opa aan kind", ac2, Case().Getallen[getal::IkOpaBezitGrootouder]);
    AddLabelAmount("Af: schuld aan kleinkinderen", ac2, f.claim * f.grandchildren);
    AddMinusRule(ac2);
    AddLabelAmount("Netto nalatenschap", ac2, f.net);
    AddEmptyLine();
    AddReportLine("Klassiek ik-opatestament \"opa legt last op\" (tarieven 2022)");
    AddReportLine(" (art. 10 SW lid 1)");
    AddLabelAmount("Aandeel nalatenschap kleinkind", ac2, f.share);
    AddLabelAmount("Fictieve verkrijging", ac2, f.claim);
    AddPlusRule(ac2);
    AddLabelAmount("Verkrijging kleinkind", ac2, f.claim + f.share);
    AddLabelAmount("Erfbelasting per kleinkind", ac3, f.taxCharge);
    FlushPendingLines();
    AddEmptyLine();
    AddReportLine("Alternatief ik-opatestament \"opa legateert\" (tarieven 2022)");
    AddLabelAmount("Aandeel nalatenschap kleinkind", ac2, f.share);
    if (f.share < 0)
        AddLabelAmount("Fictieve verkrijging (art. 10 SW, lid 9)", ac2, -f.share);
    else
        AddLabelAmount("Fictieve verkrijging", ac2, 0);
    AddPlusRule(ac2);
    AddLabelAmount("Verkrijging kleinkind", ac2, f.share <= 0 ? 0 : f.share);
    AddLabelAmount("Erfbelasting per kleinkind", ac3, f.taxLegacy);
    FlushPendingLines();
}
