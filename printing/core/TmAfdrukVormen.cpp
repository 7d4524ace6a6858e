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

std::string ShareText(TPrintEngine& e) { return FormatFloatComma(Case(e).DeelLangstlevendePerc, 2, 3); }

// Maps a form number to the heading printed above its calculation. Forms 4 and 6 build the share
// percentage from ShareText into the heading, and any number other than 1 to 6 gets the default
// Ik-vader heading.
std::string FormTitle(TPrintEngine& e, int form)
{
    switch (form) {
    case 1:
        return "Wettelijke verdeling";
    case 2:
        return "Gelijke erfdelen";
    case 3:
        return "Ouderlijke boedelverdeling & kindsdeel/aangepaste wettelijke verdeling";
    case 4:
        return "Ouderlijke boedelverdeling met " + ShareText(e) + "% van erfenis";
    case 5:
        return "Vruchtgebruik-testament";
    case 6:
        return "Vruchtgebruik met " + ShareText(e) + "% in volle eigendom";
    default:
        return "Ik-vader-testament";
    }
}

// The argument holds a percentage in hundredths. It is divided by 100 as a long double and then
// formatted by FormatFloatComma with arguments 0 and 2; for example, 1234 becomes 12.34 before
// formatting.
std::string PercentText(std::int32_t hundredths) { return FormatFloatComma(hundredths / 100.0L, 0, 2); }

// Prints, as a bracketed note, how far the nominal share per heir exceeds the taxable per-child
// acquisition at the first death. Forms 2 and 7 never get the note, and callers only invoke it
// when the two fields differ.
void AddPerChildExtra(TPrintEngine& e, int form, const TVormResultaat& R)
{
    if (form == 2 || form == 7)
        return;
    // Both fields are widened to 64 bits before the subtraction. For example, 150000 minus 120000
    // prints 30000, formatted by FormatThousands64 at width 10 and then trimmed.
    const std::int64_t diff = static_cast<std::int64_t>(R[vvErfdeelPerErfgenaam]) - R[vvPerKindOvl1];
    AddReportLine(e, "(incl. per kind: \x80 " + Trim(FormatThousands64(diff, 10)) + ")");
}

} // namespace

// Prints the whole calculation for one regime and form from Case(e).VormResultaten[regime][form]:
// first death for the partner and the children, then assets carried to the second death, then
// second-death tax, totals and optional oprenting. An out-of-range regime or form returns before
// anything is printed, which also keeps the array indexing in bounds.
void AddFormCalculation(TPrintEngine& e, int regime, int form)
{
    if (regime < 0 || regime >= kRegimes || form < 1 || form > kForms)
        return;
    const TVormResultaat& R = Case(e).VormResultaten[regime][form];
    const int leftColumn = LeftAmountColumn(e);
    const int middleColumn = MiddleAmountColumn(e);
    const int rightColumn = RightAmountColumn(e);
    // Every field goes through this lambda as a 64-bit value, so sums such as vvIkVaderDeel plus
    // vvIkVaderExtra are added in 64 bits.
    const auto value = [&R](int n) -> std::int64_t { return R[n]; };

    AddSubHeading(e, FormTitle(e, form));
    if (form == 3)
        AddReportLine(e, "(OBV: alleen zinvol bij reeds bestaande testamenten)");
    else if (form == 4)
        AddReportLine(e, "(alleen zinvol bij reeds bestaande testamenten)");
    // Regime 1 prints the gemeenschap label and every other regime prints the huwelijkse
    // voorwaarden label. The rc codes wrap the label in bold and in a field.
    AddReportLine(e, std::string{rc::BoldOn, rc::FieldStart} +
                         (regime == 1 ? " In gemeenschap van goederen" : " Bij huwelijkse voorwaarden") + rc::FieldEnd +
                         rc::BoldOff);
    AddEmptyLine(e);
    AddLabelAmount(e, "Erfenis bij eerste overlijden", leftColumn, value(vvNalatenschap));
    // Form 7 inserts its own breakdown of the partner's and each child's acquisitions. The
    // bare-ownership line, indented 12 columns left of the amount column, reads
    // BlootEigendomVorm7H for regime 0 and BlootEigendomVorm7G otherwise.
    if (form == 7) {
        AddLabelAmount(e, "Verkrijging langstlevende na verdeling", leftColumn, value(vvIkVaderDeelPartner));
        AddLabelAmount(e, "Verkrijging per kind na verdeling", leftColumn, value(vvIkVaderDeel));
        AddLabelAmount(e, "& na verhoging tot einde schijf", leftColumn, value(vvIkVaderDeel) + value(vvIkVaderExtra));
        AddLabelAmount(e, "Verkrijging langstlevende na correctie", leftColumn, value(vvIkVaderRestPartner));
        AddReportLine(e, "Als gehele vermogen in vruchtgebruik is,");
        AddLabelAmount(e, "is blote eigendom per kind", leftColumn - 12,
                       regime == 0 ? Case(e).Getallen[getal::BlootEigendomVorm7H]
                                   : Case(e).Getallen[getal::BlootEigendomVorm7G]);
        AddLabelAmount(e, "Blote eigendom per kind", leftColumn, value(vvIkVaderBlootEigendom));
        AddLabelAmount(e, "Volle eigendom per kind", leftColumn, value(vvIkVaderVolEigendom));
        AddPlusRule(e, leftColumn);
        AddLabelAmount(e, "Waarde verkrijging per kind ", middleColumn, value(vvPerKindOvl1));
        AddLabelAmount(e, "Vermogen belast met vruchtgebruik", leftColumn, value(vvIkVaderVruchtgebruik));
    }
    // This flag decides whether the per-child note appears. It is placed either inside the
    // fictitious-acquisition block, above its plus rule, or directly after the taxable partner
    // line, never both.
    const bool perChildDiffers = R[vvErfdeelPerErfgenaam] != R[vvPerKindOvl1];
    // When there is a fictitious acquisition, it is printed once on its own and again as the first
    // term of a sum with the partner's share. The plus rule then closes that sum.
    if (R[vvFictiefPartner] != 0) {
        AddLabelAmount(e, "Fictieve verkrijging langstlevende", leftColumn, value(vvFictiefPartner));
        AddEmptyLine(e);
        AddLabelAmount(e, "Fictieve verkrijging langstlevende", leftColumn, value(vvFictiefPartner));
        AddLabelAmount(e, "Erfdeel langstlevende", leftColumn, value(vvErfdeelPartner));
        if (perChildDiffers)
            AddPerChildExtra(e, form, R);
        AddPlusRule(e, leftColumn);
    }
    AddLabelAmount(e, "Belastbare verkrijging langstlevende", middleColumn, value(vvVerkrijgingPartner));
    if (R[vvFictiefPartner] == 0 && perChildDiffers)
        AddPerChildExtra(e, form, R);

    // t is the top-up legacy for this regime and form. Only a positive t prints the legacy lines
    // and sets suffix, which then changes the label of the share line for forms 4 and 6. The
    // purpose text is chosen by Kar1 AfvulOptimalisatie being "v" or "t" and is empty otherwise.
    const std::int32_t t = Case(e).Afvullegaten[regime][form];
    std::string suffix;
    if (t > 0) {
        AddLabelAmount(e, " _incl. afvullegaat van", leftColumn, t);
        const char* purpose = Case(e).Kar1[kar1::AfvulOptimalisatie] == "v"   ? "tbv vrijstellingsoptimalisatie"
                              : Case(e).Kar1[kar1::AfvulOptimalisatie] == "t" ? "tbv tariefsoptimalisatie"
                                                                              : "";
        AddReportLine(e, std::string(" _(legaat ") + purpose + " bij eerste overlijden)");
        suffix = " na legaat";
    }
    if (form == 4 || form == 6) {
        // The share is (estate minus t) times the percentage divided by 100, plus 0.001 so that a
        // result landing just below a whole number is not truncated one lower. For example, an
        // estate of 200000 with t of 10000 at 25 percent gives 47500.
        const Ext amount = std::trunc((value(vvNalatenschap) - t) * Case(e).DeelLangstlevendePerc / 100 + 0.001L);
        AddLabelAmount(e, " _incl. " + ShareText(e) + "% van erfenis" + suffix, leftColumn,
                       static_cast<std::int64_t>(amount));
    }
    // The "(na imputatie)" label is used whenever the partner's exemption in the result differs
    // from the year's full partner exemption.
    if (R[vvVrijstellingPartner] == YearParameters(e).partnerExemption)
        AddLabelAmount(e, "Vrijstelling langstlevende", middleColumn, value(vvVrijstellingPartner));
    else
        AddLabelAmount(e, "Vrijstelling langstlevende (na imputatie)", middleColumn, value(vvVrijstellingPartner));
    AddMinusRule(e, middleColumn);
    // The partner's rate is printed as a whole-number percentage through IntToText, ahead of the
    // taxable amount and the tax.
    AddLabelTwoAmounts(e, "Belastbaar bedrag en belasting langstlevende (" + IntToText(R[vvTariefPartner]) + "%)",
                       middleColumn, value(vvBelastbaarPartner), value(vvBelastingPartner));
    AddEmptyLine(e);

    // Child lines print only when there are children at the first death and KindIndexOvl1 lies in
    // 1 to kChildren. KindVeld then selects that child's taxable amount, rate and tax, while the
    // total uses vvBelastingKinderenOvl1.
    if (Case(e).AantalKinderenOvl1 > 0 && Case(e).KindIndexOvl1 > 0 && Case(e).KindIndexOvl1 <= kChildren) {
        const int k = Case(e).KindIndexOvl1;
        AddLabelTwoAmounts(e, "Verkrijging kind, nominaal en belastbaar", leftColumn, value(vvErfdeelPerErfgenaam),
                           value(vvPerKindOvl1));
        AddLabelAmount(e, "Vrijstelling kind", middleColumn, YearParameters(e).childExemption);
        AddMinusRule(e, middleColumn);
        AddLabelAmount(e, "Belastbaar bedrag per kind", middleColumn, value(KindVeld(vvBelastbaarKindOvl1, k)));
        AddLabelTwoAmounts(e,
                           "Erfbelasting per kind (" + IntToText(R[KindVeld(vvTariefKindOvl1, k)]) +
                               "%) totaal kinderen (x" + IntToText(Case(e).AantalKinderenOvl1) + ")",
                           middleColumn, value(KindVeld(vvBelastingKindOvl1, k)), value(vvBelastingKinderenOvl1));
    }
    // The plus rule in the right column adds the partner's tax and the children's total into the
    // tax at the first death.
    AddPlusRule(e, rightColumn);
    AddLabelAmount(e, "Totaal belasting bij eerste overlijden", rightColumn, value(vvBelastingOvl1));
    AddEmptyLine(e);

    // Each intermediate asset line prints only when it changes the amount. The NonZero lines drop
    // out when their value is zero. ix appends "(geindexeerd)" to the gift and intering lines
    // whenever the growth percentage is non-zero.
    AddLabelAmount(e, "Relevant bezit na eerste overlijden", leftColumn, value(vvBezitNaOvl1));
    if (R[vvBezitNaBelasting] != R[vvBezitNaOvl1])
        AddLabelAmount(e, "Na verrekening erfbelasting", leftColumn, value(vvBezitNaBelasting));
    if (R[vvBezitNaGroei] != R[vvBezitNaBelasting])
        AddLabelAmount(e, "Na waarde-ontwikkeling (" + FormatFloatComma(Case(e).GemWaardeOntwikkelingPerc, 0, 2) + "%)",
                       leftColumn, value(vvBezitNaGroei));
    const std::string ix = Case(e).GemWaardeOntwikkelingPerc != 0 ? "(geindexeerd)" : "";
    AddLabelAmountNonZero(e, "Af: Nominale waarde vorderingen", leftColumn, value(vvVorderingNominaal));
    AddLabelAmountNonZero(e, "Af: Rente op vorderingen", leftColumn, value(vvRenteVordering));
    AddLabelAmountNonZero(e, "Bij: Fictie bovenmatige rente (art. 9 SW)", leftColumn, value(vvBovenmatigeRente));
    AddLabelAmountNonZero(e, "Af: Schenkingen " + ix, leftColumn, Case(e).Getallen[getal::SchenkingenMetGroei]);
    AddLabelAmountNonZero(e, "Af: Intering " + ix, leftColumn, Case(e).Getallen[getal::InteringMetGroei]);
    AddLabelAmount(e, "Erfenis bij tweede overlijden (na " + IntToText(Case(e).Getallen[getal::JarenTussen]) + " jr)",
                   leftColumn, value(vvKinderenOvl2));

    // An inheritance below 1 at the second death prints a nil tax line instead of the child
    // breakdown. Otherwise the breakdown also needs children and a valid KindIndexOvl2, or nothing
    // is printed for the second death.
    if (R[vvKinderenOvl2] < 1) {
        AddLabelAmountOrNihil(e, "Verschuldigde belasting bij tweede overlijden", rightColumn, 0);
    } else if (Case(e).AantalKinderenOvl2 > 0 && Case(e).KindIndexOvl2 >= 1 && Case(e).KindIndexOvl2 <= kChildren) {
        const int k = Case(e).KindIndexOvl2;
        AddLabelTwoAmounts(e, "Verkrijging en erfbelasting kind (" + IntToText(R[KindVeld(vvTariefKindOvl2, k)]) + "%)",
                           leftColumn, value(vvPerKindOvl2), value(KindVeld(vvBelastingKindOvl2, k)));
        AddLabelTwoAmounts(e, "Belasting per kind, totaal kinderen (x" + IntToText(Case(e).AantalKinderenOvl2) + ")",
                           middleColumn, value(KindVeld(vvBelastingKindOvl2, k)), value(vvBelastingKinderenOvl2));
    }
    // The total gift tax joins the right-column sum only when it is non-zero, before the plus rule
    // totals everything.
    if (Case(e).Getallen[getal::TotaalSchenkbelasting] != 0)
        AddLabelAmount(e, "Schenkbelasting over (tussentijdse) schenkingen", rightColumn,
                       Case(e).Getallen[getal::TotaalSchenkbelasting]);
    AddPlusRule(e, rightColumn);
    // The shaded total is labelled with its share of assets, taken from vvPercentageTotaal in
    // hundredths through PercentText.
    AddLabelShadedAmount(e, "Totaal verschuldigd (= " + PercentText(R[vvPercentageTotaal]) + "% van bezit)",
                         rightColumn, value(vvBelastingTotaal));
    // The oprenting block prints when this result has oprenting or the case has a non-zero
    // OprentingsPerc. The shaded label mentions gift tax only when OprentingSchenkbelasting is
    // non-zero.
    if (R[vvOprenting] != 0 || Case(e).OprentingsPerc != 0) {
        AddLabelAmount(e, "Oprenting erfbelasting bij tweede overlijden", rightColumn, value(vvOprenting));
        AddLabelAmountNonZero(e, "Oprenting schenkbelasting", rightColumn,
                              Case(e).Getallen[getal::OprentingSchenkbelasting]);
        AddPlusRule(e, rightColumn);
        AddLabelShadedAmount(e,
                             Case(e).Getallen[getal::OprentingSchenkbelasting] != 0
                                 ? "Totaal inclusief oprenting erf-/schenkbelasting"
                                 : "Totaal inclusief oprenting erfbelasting",
                             rightColumn, value(vvTotaalMetOprenting));
        AddReportLine(e, " (" + PercentText(R[vvPercentageMetOprenting]) + "% van bezit)");
    }
    AddRuleLine(e, rightColumn);
    // Flushing here emits the section's pending lines before the caller adds anything else.
    FlushPendingLines(e);
}

// Names are stored in form order and indexed by form minus 1. Any form outside 1 to kForms,
// including 0, returns an empty string, so a missing favourite prints with an empty name.
std::string FormShortName(std::int32_t form)
{
    static const char* const names[kForms] = {
        "Wettelijke verdeling",
        "Gelijke erfdelen",
        "Ouderlijke boedelverdeling (kindsdeel)",
        "Ouderlijke boedelverdeling met % langstl.",
        "Vruchtgebruik-testament",
        "Vruchtgebruik met deel in volle eigendom",
        "Ik-vader-testament",
    };
    return form >= 1 && form <= kForms ? names[form - 1] : "";
}

// The personalia are printed even when no forms apply, and the section stops there in that case.
// Otherwise the asset summary is followed by the regime 1 table, and the regime 0 table is added
// only when HasPrivateUnderAgreement holds.
void SummarySectionBody(TPrintEngine& e)
{
    SuppressCurrencyForLargeEstate(e);
    SetDeathOrderTexts(e, Case(e));
    AddPersonaliaSection(e);
    // Without forms that apply there is no most favourable one to name.
    if (!FormsApply(Case(e)))
        return;
    AddAssetSummary(e);
    AddSummaryTable(e, 1);
    if (HasPrivateUnderAgreement(e))
        AddSummaryTable(e, 0);
}

namespace {

// Shorter row labels for the summary table. The asterisks point to the footnote printed under the
// table, and any form outside 1 to 6 gets the default label.
std::string SummaryRowName(TPrintEngine& e, int form)
{
    switch (form) {
    case 1:
        return "Wettelijk";
    case 2:
        return "Gelijke erfdelen";
    case 3:
        return "OBV met kindsdeel *";
    case 4:
        return "OBV met " + ShareText(e) + "% *";
    case 5:
        return "Vruchtgebruik";
    case 6:
        return "Vruchtgebruik " + ShareText(e) + "%";
    default:
        return "Ik-vader";
    }
}

} // namespace

// Prints one row per form: percentage of assets, first-death tax, second-death tax, total and,
// when oprenting applies, the total with oprenting. Only regime 1 prints the Samenvatting heading,
// and its underlined title depends on HasPrivateUnderAgreement.
void AddSummaryTable(TPrintEngine& e, int regime)
{
    if (regime < 0 || regime >= kRegimes)
        return;
    const int leftColumn = e.AmountColumn1;
    const int w = e.AmountWidth;
    if (regime == 1) {
        AddSubHeading(e, "Samenvatting");
        AddUnderlinedHeading(e, HasPrivateUnderAgreement(e)
                                    ? "Verschuldigde belasting bij opheffen van huwelijksvoorwaarden"
                                    : "Verschuldigde belasting");
    } else {
        AddUnderlinedHeading(e, "Verschuldigde belasting bij huwelijksvoorwaarden");
    }
    const std::string amountCols =
        ColumnSpecRight(e.AmountColumn1, w) + ColumnSpecRight(e.AmountColumn2, w) + ColumnSpecRight(e.AmountColumn3, w);
    for (int f = 1; f <= kForms; ++f) {
        const TVormResultaat& R = Case(e).VormResultaten[regime][f];
        const std::string pct = PercentText(R[vvPercentageTotaal]);
        // The second-death column is the children's second-death tax plus the case's total gift
        // tax, added in 64 bits.
        const std::int64_t secondDeath =
            static_cast<std::int64_t>(R[vvBelastingKinderenOvl2]) + Case(e).Getallen[getal::TotaalSchenkbelasting];
        // The layout is chosen per row. With non-zero oprenting, the row has four amounts starting
        // 12 columns further left and a percentage field of 5 instead of 6. The header is printed
        // only with form 1, so it follows form 1's layout.
        if (static_cast<std::int64_t>(Case(e).Getallen[getal::OprentingSchenkbelasting]) + R[vvOprenting] != 0) {
            if (f == 1)
                AddColumnsLine(e, "Testamentvorm~% bezit~1e overl.~2e overl.~totaal~+ oprenting",
                               ColumnSpecLeft(1, 21) + ColumnSpecRight(leftColumn - 20, 7) +
                                   ColumnSpecRight(leftColumn - 12, w) + amountCols);
            AddLabelFourAmounts(e, LeftField(SummaryRowName(e, f), 21) + "_" + RightField(pct, 5) + "%",
                                leftColumn - 12, R[vvBelastingOvl1], secondDeath, R[vvBelastingTotaal],
                                R[vvTotaalMetOprenting]);
        } else {
            if (f == 1)
                AddColumnsLine(e, "Testamentvorm~% bezit~1e overl.~2e overl.~totaal",
                               ColumnSpecLeft(1, 21) + ColumnSpecRight(leftColumn - 20, 7) + amountCols);
            AddLabelThreeAmounts(e, LeftField(SummaryRowName(e, f), 21) + "_" + RightField(pct, 6) + "%", leftColumn,
                                 R[vvBelastingOvl1], secondDeath, R[vvBelastingTotaal]);
        }
    }
    AddEmptyLine(e);
    AddReportLine(e, "* Alleen zinvol bij reeds bestaande testamenten");
    AddEmptyLine(e);
    // A form number of 0 (no most favourable form) or one out of range has no record: the oprenting line is left
    // out rather than read.
    const std::int32_t best = regime == 1 ? Case(e).Getallen[getal::BesteVormG] : Case(e).Getallen[getal::BesteVormH];
    const std::int32_t bestOprenting =
        regime == 1 ? Case(e).Getallen[getal::BesteVormGOprenting] : Case(e).Getallen[getal::BesteVormHOprenting];
    // For regime 1 the oprenting test reads the plain favourite's record, and otherwise the
    // oprenting favourite's record. The second line prints only when that form is in range, its
    // oprenting plus gift-tax oprenting is non-zero, and the two favourites differ. The range
    // check runs first, so no record is read out of range.
    const std::int32_t tested = regime == 1 ? best : bestOprenting;
    AddReportLine(e, "Gunstigste variant              _" + FormShortName(best));
    if (tested >= 1 && tested <= kForms &&
        static_cast<std::int64_t>(Case(e).VormResultaten[regime][tested][vvOprenting]) +
                Case(e).Getallen[getal::OprentingSchenkbelasting] !=
            0 &&
        bestOprenting != best)
        AddReportLine(e, "Gunstigste variant bij oprenting_" + FormShortName(bestOprenting));
    FlushPendingLines(e);
}

// Prints the grandparent inputs, the optimal split between the child and the grandchildren, and
// the marginal rates. It then shows the child's-death scenario from IkOpaAtChildDeath in two
// variants, flushing after each block.
void AddIkOpaSection(TPrintEngine& e)
{
    const int middleColumn = MiddleAmountColumn(e);
    const int rightColumn = RightAmountColumn(e);
    AddSubHeading(e, "Ik-opa-testament");
    AddEmptyLine(e);
    AddLabelAmount(e, "Waarde bezit grootouder", middleColumn, Case(e).Getallen[getal::IkOpaBezitGrootouder]);
    AddReportLine(e,
                  "Geboortedatum kind                        _" + DateText(Case(e).Str40[str40::GebDatumKind].view()));
    // The partner's birth date line appears only when that string is non-empty.
    if (!Case(e).Str40[str40::GebDatumPartnerKind].empty())
        AddReportLine(e, "Geboortedatum echtgenoot van kind         _" +
                             DateText(Case(e).Str40[str40::GebDatumPartnerKind].view()));
    AddReportLine(e, "Factor uitvoeringsbesluit Successiewet    _" + IntToText(Case(e).FactorUitvoeringsbesluit));
    AddReportLine(e, "Aantal kleinkinderen                      _" +
                         IntToText(Case(e).Getallen[getal::IkOpaAantalKleinkinderen]));
    AddEmptyLine(e);
    AddLabelTwoTexts(e, "Bij optimale verdeling", "Verkrijging", middleColumn, "Belasting");
    AddLabelTwoAmounts(e, "Verkrijging kind", middleColumn, Case(e).Getallen[getal::IkOpaVerkrijgingKind],
                       Case(e).Getallen[getal::IkOpaBelastingKind]);
    AddLabelTwoAmounts(e, "Contante waarde verkrijging per kleinkind", middleColumn,
                       Case(e).Getallen[getal::IkOpaVerkrijgingKleinkind],
                       Case(e).Getallen[getal::IkOpaBelastingKleinkind]);
    AddLabelAmount(e, "Nominale waarde vordering per kleinkind", middleColumn,
                   Case(e).Getallen[getal::IkOpaLegaatKleinkind]);
    AddLabelAmount(e, "Totaal verschuldigde belasting bij overlijden grootouder", rightColumn,
                   Case(e).Getallen[getal::IkOpaBelastingTotaal]);
    AddEmptyLine(e);
    // The child's rate is formatted as stored. The grandchild's rate is divided by 10 only when
    // the grandchild's tax is positive and is 0 otherwise; for example, a stored 180 becomes 18
    // before formatting with arguments 3 and 1.
    AddReportLine(e, "Marginale tarieven zijn resp. " +
                         FormatFloatComma(Case(e).Getallen[getal::IkOpaTariefKind], 3, 1) + "% en " +
                         FormatFloatComma(Case(e).Getallen[getal::IkOpaBelastingKleinkind] > 0
                                              ? Case(e).Getallen[getal::IkOpaTariefKleinkind] / 10.0L
                                              : 0.0L,
                                          3, 1) +
                         "%");
    AddEmptyLine(e);
    FlushPendingLines(e);

    // f holds the figures at the child's death, computed from the case and the year parameters.
    // The total debt to the grandchildren is the per-grandchild claim times the number of
    // grandchildren, subtracted from the grandparent's estate.
    const IkOpaChildDeathFigures f = IkOpaAtChildDeath(Case(e), YearParameters(e));
    AddReportLine(e, "OVERLIJDEN KIND");
    AddLabelAmount(e, "Bruto nalatenschap opa aan kind", middleColumn, Case(e).Getallen[getal::IkOpaBezitGrootouder]);
    AddLabelAmount(e, "Af: schuld aan kleinkinderen", middleColumn, f.claim * f.grandchildren);
    AddMinusRule(e, middleColumn);
    AddLabelAmount(e, "Netto nalatenschap", middleColumn, f.net);
    AddEmptyLine(e);
    AddReportLine(e, "Klassiek ik-opatestament \"opa legt last op\" (tarieven 2022)");
    AddReportLine(e, " (art. 10 SW lid 1)");
    // In the first variant, the grandchild's acquisition is the estate share plus the fictitious
    // claim, taxed at taxCharge.
    AddLabelAmount(e, "Aandeel nalatenschap kleinkind", middleColumn, f.share);
    AddLabelAmount(e, "Fictieve verkrijging", middleColumn, f.claim);
    AddPlusRule(e, middleColumn);
    AddLabelAmount(e, "Verkrijging kleinkind", middleColumn, f.claim + f.share);
    AddLabelAmount(e, "Erfbelasting per kleinkind", rightColumn, f.taxCharge);
    FlushPendingLines(e);
    AddEmptyLine(e);
    AddReportLine(e, "Alternatief ik-opatestament \"opa legateert\" (tarieven 2022)");
    AddLabelAmount(e, "Aandeel nalatenschap kleinkind", middleColumn, f.share);
    // In the second variant, a negative share is shown as a positive fictitious acquisition and
    // the acquisition line shows 0. For example, a share of -5000 prints a fictitious acquisition
    // of 5000 and an acquisition of 0, and a non-negative share prints a fictitious acquisition of
    // 0 and an acquisition equal to the share.
    if (f.share < 0)
        AddLabelAmount(e, "Fictieve verkrijging (art. 10 SW, lid 9)", middleColumn, -f.share);
    else
        AddLabelAmount(e, "Fictieve verkrijging", middleColumn, 0);
    AddPlusRule(e, middleColumn);
    AddLabelAmount(e, "Verkrijging kleinkind", middleColumn, f.share <= 0 ? 0 : f.share);
    AddLabelAmount(e, "Erfbelasting per kleinkind", rightColumn, f.taxLegacy);
    FlushPendingLines(e);
}
