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
#include <vector>

using namespace afdruk;
namespace {

using i64 = std::int64_t;

// Maps a scenario's TestamentCode to the name on its "Testamentvorm" line. Codes 1 to 9 have a
// name, and any other value prints "Testament onbekend". Printed skips scenarios with code 0, so a
// page never asks for that code.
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

// Index 0 names parent 1 and index 1 names parent 2; any other index prints "?". AddBaseSituation
// passes Uitgangssituatie.EersteStervende here, so this follows the same 0/1 reading as
// FirstToDieIndex, where 1 means parent 2.
std::string ParentName(TPrintEngine& e, int index)
{
    if (index == 0)
        return CaseText(Case(e).Str40[str40::NaamOuder1].view());
    if (index == 1)
        return CaseText(Case(e).Str40[str40::NaamOuder2].view());
    return "?";
}

// Only the regime code "h" counts as a prenuptial agreement. Any other value, including an empty
// one, prints community of property, the same test the page uses elsewhere for "h".
std::string RegimeName(TPrintEngine& e)
{
    return Case(e).Kar1[kar1::Huwelijksregime] == "h" ? "Huwelijksvoorwaarden" : "Gemeenschap van goederen";
}

// Only "e" is simple interest. Every other value prints as compound, the same split Header uses
// when it decides whether to add the compound equivalent.
std::string InterestTypeName(const ShortStr<1>& type) { return type == "e" ? "enkelvoudig" : "samengesteld"; }

Ext CompoundEquivalent(TPrintEngine& e, Ext rate)
{
    return std::trunc(SimpleToCompoundRate(rate, Case(e).JarenTotTweedeOverlijden) * 1000 + 0.5L) / 1000;
}

// Prints a percentage with the currency sign switched off. Style 'L' puts the label up to the
// column, then "_" and the number at its natural width. Any other style right-aligns the number in
// AmountWidth from one column earlier, so it lines up with the amounts in that column.
void AddPercentageLine(TPrintEngine& e, std::string_view label, int decimals, int column, char style, Ext value)
{
    // Keeps the caller's setting so that it can be put back after this one line.
    const bool currency = e.CurrencySigns;
    e.CurrencySigns = false;
    if (style == 'L')
        AddReportLine(e, LeftField(label, column) + "_" +
                             FormatRealField(e, 0, decimals, false, static_cast<double>(value)) + " %");
    else
        AddReportLine(e, LeftField(label, column - 1) +
                             FormatRealField(e, e.AmountWidth, decimals, false, static_cast<double>(value)) + " %");
    // The restore has to come after AddReportLine has composed the line. Without it, every later
    // amount line of the report would lose its currency sign.
    e.CurrencySigns = currency;
}

// The scenario header's percentage lines all go in the middle column, in the 'L' style.
void AddPercent(TPrintEngine& e, std::string_view label, int decimals, Ext value)
{
    AddPercentageLine(e, label, decimals, MiddleAmountColumn(e), 'L', value);
}

// A child passes on at its death what it received from the first death: only one with grandchildren and something
// received has lines there (no "Bruto nalatenschap opa" of nothing).
bool PassesOn(const GrandchildFigures& f) { return f.grandchildren > 0 && f.gross > 0; }

// Integer text without thousands grouping, for counts and fractions inside captions such as "1 /
// 4".
std::string Plain(i64 v) { return IntToText(v); }
// An inheritance as printed: debts above the assets leave nothing to inherit, not a negative amount.
i64 Inherited(i64 v) { return std::max<i64>(v, 0); }
// Formats with thousands grouping in a 10-character field, then trims it so the amount can sit
// inside a sentence such as "(incl. per kind: ...)" without padding.
std::string Thousands10(i64 v) { return Trim(FormatThousands64(v, 10)); }

// A plain substring search on the selection text. A selection "135" prints scenarios 1, 3 and 5,
// and "-" contains no digit, so it selects none.
bool Selected(TPrintEngine& e, int i)
{
    return e.Builder.ScenarioSelection.find(std::to_string(i)) != std::string::npos;
}

// The year of a "ddmmyyyy" date; empty for a shorter text.
std::string YearOf(std::string_view date) { return date.size() > 4 ? std::string(date.substr(4, 4)) : std::string(); }

// The year of the case's calculation date. It is empty when the date is too short, and then the
// first-death heading shows no year.
std::string Year(TPrintEngine& e) { return YearOf(Case(e).Uitgangssituatie.Berekeningsdatum.view()); }

// Child c in a line's caption: the name, or "kind c" for a child entered without one, as the pages name it.
std::string ChildCaption(TPrintEngine& e, int c)
{
    // The name is trimmed, so a name of only spaces also falls back to "kind c".
    const std::string name = CaseText(Trim(Case(e).Kinderen[c].Naam.view()));
    return name.empty() ? "kind " + std::to_string(c) : name;
}

// The calculation year as a number, so that SecondDeathAssets can add the years between the deaths
// to it.
int YearNumber(TPrintEngine& e) { return StrToIntOrZero(Year(e)); }

// The children of scenario s (1..8) who pay their own tax at death 1 or 2, as the pages and the warnings count them
// (a represented child is counted through its grandchildren, one who died without children not at all).
i64 TaxedChildren(TPrintEngine& e, int s, int death)
{
    // Counts over all kChildren rows, with PaysOwnTaxAtDeath deciding each one. This count is the
    // "(n)" in the children's total lines, and it is 0 when every child is represented.
    i64 n = 0;
    for (int c = 1; c <= kChildren; ++c)
        n += PaysOwnTaxAtDeath(Case(e), s, death, c) ? 1 : 0;
    return n;
}

// One scenario's page; it reads the scenario's results and adds the report figures that casecalc works out.
struct ScenarioPage
{
    // These members are references into the case that the engine prints. A ScenarioPage is valid
    // only inside the run that made it.
    TPrintEngine& e;
    // Also indexes IkOpaRegels and the casecalc helpers that take a scenario number.
    int number; // 1..8
    const TScenarioRecord& input;
    const TScenarioResultaat& results;
    // Aliases of results.Ovl1 and results.Ovl2, the figures of the first and the second death.
    const TScenarioHelft& firstHalf;
    const TScenarioHelft& secondHalf;
    // The scenario's TestamentCode. It chooses the header's branch, the Ik-opa lines (9), the
    // two-stage lines (6) and the usufruct lines (5, 8).
    int code;
    // The number of children at each death, from Uitgangssituatie. A value of 0 or less switches a
    // page to its lines without children.
    std::int32_t childrenFirst;
    std::int32_t childrenSecond;

    // The initializers read Case(e). This works only because e is declared first, and results is
    // declared before firstHalf and secondHalf, which bind to its halves. Reordering the members
    // would make these references read uninitialized members.
    ScenarioPage(TPrintEngine& engine, int scenario)
        : e(engine), number(scenario), input(Case(e).Scenarios[scenario]),
          results(Case(e).ScenarioResultaten[scenario]), firstHalf(results.Ovl1), secondHalf(results.Ovl2),
          code(Case(e).Scenarios[scenario].TestamentCode), childrenFirst(Case(e).Uitgangssituatie.KinderenOvl1),
          childrenSecond(Case(e).Uitgangssituatie.KinderenOvl2)
    {}

    // Index 1 when EersteStervende is 1, otherwise 0. It picks the Ouders entry and the offset
    // from bgOuder1 and bgOuder1Prive, so 0 gives parent 1's groups and 1 gives parent 2's.
    [[nodiscard]] int FirstToDieIndex() const { return Case(e).Uitgangssituatie.EersteStervende == 1 ? 1 : 0; }
    [[nodiscard]] int SurvivorIndex() const { return Case(e).Uitgangssituatie.Langstlevende == 1 ? 1 : 0; }

    void Header();
    void FirstDeathAssets();
    void FirstDeathTaxes();
    void ChildExtra();
    void HeirsList(int death);
    void BranchLines(const TScenarioHelft& h);
    void SecondDeathAssets();
    void SecondDeathTaxes();
    void TwoStageChildLines(const DeathChildFigures& children);
    void ChildrenComparison();
    void GrandparentChildrenDeath();
    void GrandchildrenAtChildrenDeath();
};

// The scenario's input block: the testament form, the interest or usufruct terms that apply to it,
// the gifts and savings, the legacies and the shares under the testament.
void ScenarioPage::Header()
{
    AddHeading(e, "S C E N A R I O    " + std::to_string(number) + "   " + CaseText(input.Omschrijving.view()) + "  " +
                      CaseText(input.OmschrijvingRapport.view()));
    AddLabelText(e, "Testamentvorm", ScenarioTestamentName(code), MiddleAmountColumn(e));
    // Without children at the first death the shares do not matter. The page says why: the
    // survivor inherits everything, or third acquirers take the estate, or there is no heir at
    // all. All of the interest branches below are then skipped.
    if (childrenFirst <= 0) {
        AddSpacingLine(e);
        if (HasSecondParent(Case(e)))
            AddReportLine(e, " ** Niet van invloed omdat er geen kinderen zijn; LL erft alles!");
        else if (Case(e).Uitgangssituatie.AantalVerkrijgers > 0)
            AddReportLine(e, " ** Geen partner en geen kinderen: de erfenis gaat naar " +
                                 Plain(Case(e).Uitgangssituatie.AantalVerkrijgers) + " derde verkrijgers");
        else
            AddReportLine(e, " ** " + std::string(kScenariosWithoutHeir));
    } else if (!HasSecondParent(Case(e))) {
        // Without a survivor there is no claim on one, no usufruct and no interest to print.
    } else if (code == 2) {
        // Code 2 (no testament) prints the fictitious usufruct, the statutory interest and the
        // interest on claims from the case's own fields, not from the scenario.
        AddPercent(e, "Fictief vruchtgebruik", 2, Case(e).FictiefVruchtgebruikScenarioPerc);
        AddPercent(e, "Percentage wettelijke rente", 2, Case(e).Uitgangssituatie.WettelijkeRente);
        AddPercent(e, "Oprenting vorderingen      ", 2, Case(e).OprentingVorderingenPerc);
    } else if (code == 1 || code == 4) {
        const Ext rate = input.RentePercVorderingKinderen;
        // A rate of 0.000001 or less counts as none, so float residue never prints as a tiny
        // percentage.
        if (rate <= 0.000001L) {
            AddReportLine(e, "Renteloze vorderingen");
        } else {
            AddPercent(e, "Rentepercentage", 2, rate);
            AddLabelText(e, "Enkelvoudig / samengesteld", InterestTypeName(input.RenteSoort), MiddleAmountColumn(e));
            // Only a simple rate gets its compound equivalent; a compound rate already is one.
            if (input.RenteSoort == "e")
                AddPercent(e, "_is samengesteld", 3, CompoundEquivalent(e, rate));
        }
        // The value of the over-allocation is printed for an interest-free claim too, with rate 0.
        AddPercent(e, "Waarde overbedeling", 2, LowInterestDiscount(Case(e), input.RenteSoort.view(), rate));
    } else if ((code == 5 || code == 8) && HasSecondParent(Case(e))) {
        // The capitalisation factor is shown with the survivor's age. The survivor is the parent
        // number that Survivor(e) gives, which indexes OuderWaarden.
        AddLabelText(e, "Factor kapitalisatie UBSW art. 5",
                     FormatFloatComma(Case(e).FactorKapitalisatie, 5, 0) + " (" +
                         IntToText(Case(e).OuderWaarden[Survivor(e)][ouderwaarde::Leeftijd]) + " jaar)",
                     MiddleAmountColumn(e));
        // The usufruct value as 6 times the factor, printed as a percentage. For example, a factor
        // of 8 prints 48.00 %.
        AddPercent(e, "Waarde vruchtgebruik", 2, 6.0L * Case(e).FactorKapitalisatie);
    }
    // Gifts and savings before the first death need at least one year before it. With JarenTotOvl1
    // below 1 these lines are left out.
    if (Case(e).Uitgangssituatie.JarenTotOvl1 >= 1) {
        AddLabelAmountNonZero(e, "Bedrag schenking per kind per jaar", MiddleAmountColumn(e),
                              input.JaarSchenkingVoorOvl1);
        // A negative NettoSparenVoor is spending from the assets, a positive one is saving, and 0
        // prints neither line.
        if (input.NettoSparenVoor < 0)
            AddLabelAmount(e, "Jaarlijks interen op vermogen", MiddleAmountColumn(e), input.NettoSparenVoor);
        else if (input.NettoSparenVoor > 0)
            AddLabelAmount(e, "Jaarlijks te sparen", MiddleAmountColumn(e), input.NettoSparenVoor);
        // The spacing line follows only when one of the gift or savings fields is non-zero, so an
        // empty block leaves no gap.
        if (input.JaarSchenkingVoorOvl1 != 0 || input.NettoSparenVoor != 0)
            AddSpacingLine(e);
    }
    if (childrenFirst > 0) {
        // Code 2 has no testament, so the legacy and share lines of a testament do not apply. Its
        // statutory child's share is printed in the else branch below.
        if (code != 2) {
            if (input.AfvulGebruikt > 0) {
                // "n" charges the top-up legacy to the estate and "k" to the children. Any other
                // value prints no charge.
                const std::string charge = input.LegaatTlvOvl1 == "n"   ? " (tlv nalatenschap)"
                                           : input.LegaatTlvOvl1 == "k" ? " (tlv kinderen)"
                                                                        : "";
                std::string kind;
                // "t" and "v" name the two optimisations. Any other value is a fixed amount, shown
                // with AfvulGebruikt.
                if (input.AfvullegaatOptimalisatie == "t")
                    kind = "tariefsoptimalisatie";
                else if (input.AfvullegaatOptimalisatie == "v")
                    kind = "vrijstellingsoptimalisatie";
                else
                    kind = "vast bedrag (\x80 " + Thousands10(input.AfvulGebruikt) + ")";
                AddLabelText(e, "Afvullegaat" + charge, kind, MiddleAmountColumn(e));
            }
            // When casecalc has Ik-opa legacy lines for this scenario and the legacies fall on the
            // children, those lines replace the grandchildren legacy line. Otherwise the legacy
            // line is printed when its amount is non-zero.
            if (const std::vector<std::string> ikOpa = IkOpaLegacyLines(Case(e), number);
                !ikOpa.empty() && input.LegaatTlvOvl1 == "k") {
                // The testament takes the children's shares: the legacies they would bear are left out, as the
                // warnings say.
                for (const std::string& line : ikOpa)
                    AddReportLine(e, " ** " + line);
            } else if (input.LegaatKleinkinderenOvl1 != 0)
                AddLabelAmount(e,
                               std::string("Legaat aan kleinkinderen tlv") + (input.LegaatTlvOvl1 == "n"   ? " erfenis"
                                                                              : input.LegaatTlvOvl1 == "k" ? " kinderen"
                                                                                                           : " ?"),
                               MiddleAmountColumn(e), input.LegaatKleinkinderenOvl1);
            if (HasSecondParent(Case(e)))
                AddPercent(e, "Percentage vol eigendom langstlevende", 3, input.PercVolEigendomLL);
            // Both are output parameters. Note that the helpers receive den before num.
            std::int32_t num = 0;
            std::int32_t den = 0;
            // The testament gives either the survivor's share or a child's share, and the other
            // share is derived from it. For the two-stage testament the survivor gets 1 / 1.
            // Without any entry, the survivor takes a child's share, for example "1 / 4" with 3
            // children. The usufruct codes 5 and 8 get no share line.
            if (HasSecondParent(Case(e)) && input.ErfdeelLLTeller > 0 && input.ErfdeelLLNoemer > 0) {
                ChildShareFromSurvivorShare(childrenFirst, input.ErfdeelLLTeller, input.ErfdeelLLNoemer, den, num);
                AddLabelText(e, "Deel erfenis LL onder testament",
                             Plain(input.ErfdeelLLTeller) + " / " + Plain(input.ErfdeelLLNoemer),
                             MiddleAmountColumn(e));
                AddLabelText(e, "Deel erfenis per kind onder testament", Plain(num) + " / " + Plain(den),
                             MiddleAmountColumn(e));
            } else if (input.ErfdeelKindTeller > 0 && input.ErfdeelKindNoemer > 0) {
                SurvivorShareFromChildShare(childrenFirst, input.ErfdeelKindTeller, input.ErfdeelKindNoemer, den, num);
                AddLabelText(e, "Deel erfenis LL onder testament", Plain(num) + " / " + Plain(den),
                             MiddleAmountColumn(e));
                AddLabelText(e, "Deel erfenis per kind onder testament",
                             Plain(input.ErfdeelKindTeller) + " / " + Plain(input.ErfdeelKindNoemer),
                             MiddleAmountColumn(e));
            } else if (HasSecondParent(Case(e)) && code == 6) {
                // The two-stage testament leaves the survivor the whole inheritance; the children take theirs at the
                // second death.
                AddLabelText(e, "Deel erfenis LL onder testament", "1 / 1", MiddleAmountColumn(e));
            } else if (HasSecondParent(Case(e)) && code != 5 && code != 8) {
                // The count is widened before the + 1, so a maximal int32 cannot overflow.
                AddLabelText(e, "LL verkrijgt kindsdeel onder testament", "1 / " + Plain(i64{childrenFirst} + 1),
                             MiddleAmountColumn(e));
            }
        } else if (HasSecondParent(Case(e))) {
            // Without a testament the survivor inherits a child's share, 1 / (children + 1), when
            // there is a survivor.
            AddLabelText(e, "LL verkrijgt kindsdeel", "1 / " + Plain(i64{childrenFirst} + 1), MiddleAmountColumn(e));
        }
        AddSpacingLine(e);
        if (HasSecondParent(Case(e)))
            AddLabelText(e, "LL betaalt erfbelasting kinderen", JaNeeText(input.LLBetaaltErfbelasting.view()),
                         MiddleAmountColumn(e));
        // Lifting the prenuptial agreement can only apply under regime "h".
        if (Case(e).Kar1[kar1::Huwelijksregime] == "h")
            AddLabelText(e, "Opheffen huwelijkse voorwaarden", JaNeeText(input.OpheffenHuwVoorwaarden.view()),
                         MiddleAmountColumn(e));
    }
    // Ends the header block before the asset block starts, as every block on the page does.
    FlushPendingLines(e);
}

// From the present assets to the estate at the first death: gifts, paper gifts and savings, then
// the regime's split into joint and private assets, the inheritance and the legacy to
// grandchildren.
void ScenarioPage::FirstDeathAssets()
{
    const int leftColumn = LeftAmountColumn(e);
    AddHeading(e, "Bezit bij eerste overlijden in " + Year(e));
    // The reconciliation lines appear only when the assets at the first death differ from the
    // present assets. When nothing changes, only the result lines below are printed.
    if (Case(e).Uitgangssituatie.HuidigBezit != input.BezitOvl1) {
        AddLabelAmount(e, "Huidig bezit", leftColumn, Case(e).Uitgangssituatie.HuidigBezit);
        if (input.JaarSchenkingVoorOvl1 != 0) {
            AddLabelAmount(e, "Af: Totaal schenkingen", leftColumn, firstHalf.Schenkingen);
            AddReportLine(e, "_(Schenkingsplan \x80 " + FormatPrefixedInt64("", input.JaarSchenkingVoorOvl1) +
                                 " per kind per jaar)");
        }
        if (input.SchenkingOpPapierBedrag != 0) {
            AddLabelAmount(e, "Af: Bedrag \"schenking op papier\" kinderen", leftColumn, firstHalf.TotaalPapier);
            // The yearly 6 % interest on a paper gift needs at least one year before the death.
            if (Case(e).Uitgangssituatie.JarenTotOvl1 >= 1)
                AddLabelAmount(e, "Af: Rente 6% jaarlijks betaald", leftColumn, firstHalf.RentePapier);
        }
        if (firstHalf.TotaalEenmalig > 0)
            AddLabelAmount(e, "Af: Bedrag eenmalige schenking kinderen", leftColumn, firstHalf.TotaalEenmalig);
        // A positive Intering is savings added; a negative one is spending, printed as a positive
        // "Af" amount. The value is widened before the negation, so negating the smallest int32
        // cannot overflow.
        if (firstHalf.Intering > 0) {
            AddLabelAmount(e, "Bij: Totaal gespaard", leftColumn, firstHalf.Intering);
            AddReportLine(e, "_(Jaarlijkse te sparen \x80 " + FormatPrefixedInt64("", input.NettoSparenVoor) + ")");
        } else if (firstHalf.Intering < 0) {
            AddLabelAmount(e, "Af: Totaal interen op vermogen", leftColumn, -i64{firstHalf.Intering});
            AddReportLine(e,
                          "_(Jaarlijkse intering \x80 " + FormatPrefixedInt64("", -i64{input.NettoSparenVoor}) + ")");
        }
        if (firstHalf.Groei > 0)
            AddLabelAmount(e, "Bij: vermogen door waarde-ontwikkeling ", leftColumn, firstHalf.Groei);
    }
    // Without a prenuptial agreement the whole estate is one amount.
    if (!(Case(e).Kar1[kar1::Huwelijksregime] == "h")) {
        AddLabelAmount(e, "Bezit bij eerste overlijden", leftColumn, input.BezitOvl1);
    } else {
        // Under an agreement, the estate splits into the joint group, the first-dying parent's
        // assets under the agreement and their private assets. The latter two are picked by the
        // FirstToDieIndex offset.
        const i64 joint = GroupTotal(Case(e), bgGezamenlijk);
        const i64 underAgreement = GroupTotal(Case(e), bgOuder1 + FirstToDieIndex());
        const i64 privateTotal = GroupTotal(Case(e), bgOuder1Prive + FirstToDieIndex());
        // If the agreement stays, the assets under it are shown together with the private ones. If
        // it is lifted, they move into the joint total, and only the private assets remain apart.
        if (!(input.OpheffenHuwVoorwaarden == "j")) {
            AddLabelAmount(e, "Gezamenlijk bezit bij eerste overlijden", leftColumn, joint);
            if (underAgreement != 0)
                AddLabelAmount(e, "_priv\xE9-bezit eerststervende", leftColumn, underAgreement + privateTotal);
        } else {
            AddReportLine(e, "Agv opheffen huwelijkse voorwaarden wordt priv\xE9-bezit onder HV gezamenlijk bezit");
            AddLabelAmount(e, "Gezamenlijk bezit bij eerste overlijden", leftColumn, joint + underAgreement);
            if (privateTotal != 0)
                AddLabelAmount(e, "_priv\xE9-bezit eerststervende", leftColumn, privateTotal);
        }
    }
    // Debts above the assets print as 0, not as a negative inheritance.
    AddLabelAmount(e, "Erfenis bij eerste overlijden", leftColumn, Inherited(input.ErfenisOvl1));
    // Legacies that the estate bears are shown here as count times amount, for example 4 × 10,000
    // = 40,000. Legacies charged to the children ("k") appear with the children's taxes instead.
    if (input.LegaatKleinkinderenOvl1 != 0 && !(input.LegaatTlvOvl1 == "k")) {
        const i64 n = LegateesAtFirstDeath(Case(e));
        const i64 paid = FirstDeathLegacyPerGrandchild(Case(e), input);
        AddLabelAmount(e, "Legaat aan kleinkinderen (" + Plain(n) + ")", leftColumn, n * paid);
        if (const std::string cut = CutLegaciesText(Case(e), number); !cut.empty())
            AddReportLine(e, "_" + cut);
    }
    FlushPendingLines(e);
}

// When a child's nominal share differs from its taxable acquisition, the difference is shown. For
// example, 120,000 and 100,000 print "(incl. per kind: 20.000)" in Thousands10's grouping.
// FirstDeathTaxes calls this only when there is no usufruct or fictitious usufruct to explain.
void ScenarioPage::ChildExtra()
{
    if (childrenFirst > 0 && firstHalf.AandeelPerKind != firstHalf.VerkrijgingPerKind)
        AddReportLine(e, "_(incl. per kind: \x80 " +
                             Thousands10(i64{firstHalf.AandeelPerKind} - firstHalf.VerkrijgingPerKind) + ")");
}

// The branches of the children who died before their parents, at the death of `h`: who takes whose place, what
// each grandchild acquires and pays, and the branch's tax in the column that adds up to the total.
void ScenarioPage::BranchLines(const TScenarioHelft& h)
{
    // Rows run from 1 to kChildren, as everywhere in the case's child arrays.
    for (int c = 1; c <= kChildren; ++c) {
        const i64 g = h.TakKleinkinderen[c];
        // A branch that takes nothing at this death (the two-stage will's first death) has nothing to show.
        if (g <= 0 || (h.TakVerkrijgingKleinkind[c] == 0 && h.TakBelasting[c] == 0))
            continue;
        // The branch is named by the represented child's trimmed name, with no "kind c" fallback.
        const std::string name = CaseText(Trim(Case(e).Kinderen[c].Naam.view()));
        AddReportLine(e,
                      name + ": " + Plain(g) + (g == 1 ? " kleinkind komt" : " kleinkinderen komen") + " in de plaats");
        // The per-grandchild acquisition and tax go in the left pair of columns, and only the
        // branch total goes in the right column.
        AddLabelTwoAmounts(e, "_Verkrijging en belasting per kleinkind", LeftAmountColumn(e),
                           h.TakVerkrijgingKleinkind[c], h.TakBelastingKleinkind[c]);
        if (h.TakLegaatKleinkind[c] > 0)
            AddReportLine(e, "_(w.o. legaat \x80 " + Thousands10(h.TakLegaatKleinkind[c]) + ")");
        // The right column is the one that the total line adds up, so this branch's tax counts
        // toward it.
        AddLabelAmount(e, "Erfbelasting kleinkinderen van " + name + " (" + Plain(g) + ")", RightAmountColumn(e),
                       h.TakBelasting[c]);
    }
}

namespace {

// The represented branches' tax of one death.
i64 BranchesTotal(const TScenarioHelft& h)
{
    // The tax of all represented branches, summed over every row. Callers subtract it from
    // BelastingKleinkinderen so the legacy line does not count the branches twice. For example,
    // 30,000 minus branches of 18,000 leaves 12,000.
    i64 total = 0;
    for (int c = 1; c <= kChildren; ++c)
        total += h.TakBelasting[c];
    return total;
}

// Of `legatees`, the grandchildren whose legacy is not in the lines of a branch represented at death 1 or 2 (`h`):
// a represented grandchild acquires its legacy with its part of the share.
i64 LegateesApart(const TMvarsData& data, const TScenarioHelft& h, int death, i64 legatees)
{
    // A branch counts only if its child is an heir at that death. The result is clamped at 0. For
    // example, 6 legatees with a represented branch of 2 leave 4.
    for (int c = 1; c <= kChildren; ++c)
        if (h.TakKleinkinderen[c] > 0 && (death == 1 ? IsHeirAtFirstDeath(data, c) : IsHeirAtSecondDeath(data, c)))
            legatees -= h.TakKleinkinderen[c];
    return std::max<i64>(legatees, 0);
}

} // namespace

// One line per child who acquires at the given death, with the child's own inheritance (clamped at
// 0) and tax. It is used where legacies or excess interest make the children's figures differ.
void ScenarioPage::HeirsList(int death)
{
    const TScenarioHelft& h = death == 1 ? firstHalf : secondHalf;
    for (int c = 1; c <= kChildren; ++c) {
        if (!AcquiresAtDeath(Case(e), number, death, c))
            continue;
        // A represented child's grandchildren have lines of their own.
        if (IsLeftOutChild(Case(e).Kinderen[c]) || h.TakKleinkinderen[c] > 0)
            continue;
        AddLabelTwoAmounts(e, "Verkrijging en erfbelasting " + ChildCaption(e, c), LeftAmountColumn(e),
                           Inherited(h.ErfenisPerKind[c]), h.BelastingKind[c]);
    }
}

// The taxes of the first death: gift tax, the survivor's acquisition and tax, the children in one
// of three layouts (Ik-opa, per child, uniform), the grandchildren's legacies, third acquirers,
// and the total with the gift tax.
void ScenarioPage::FirstDeathTaxes()
{
    const int leftColumn = LeftAmountColumn(e);
    const int middleColumn = MiddleAmountColumn(e);
    const int rightColumn = RightAmountColumn(e);
    // The gift tax is shown above the heading and is added into the total line at the end of the
    // method.
    const i64 giftTax = firstHalf.Schenkbelasting;
    if (giftTax > 0)
        AddLabelAmount(e, "Schenkbelasting over (tussentijdse) schenkingen", rightColumn, giftTax);
    AddHeading(e, "Verkrijging en erfbelasting bij eerste overlijden");
    // Alone, the child owns everything outright: there is no usufruct to print.
    const bool usufruct = code == 8 && HasSecondParent(Case(e));
    if (usufruct)
        AddLabelAmount(e, "Vermogen onder vruchtgebruik", leftColumn, firstHalf.IkVaderBedrag);
    if (HasSecondParent(Case(e))) {
        AddLabelAmount(e, "Belastbare verkrijging langstlevende", middleColumn, firstHalf.VerkrijgingLL);
        // At most one explanation follows the survivor's acquisition: the usufruct value, then the
        // fictitious usufruct, and otherwise the child's extra through ChildExtra.
        if (firstHalf.VruchtgebruikWaarde > 0)
            AddReportLine(e, "_(waaronder vruchtgebruik \x80 " + Thousands10(firstHalf.VruchtgebruikWaarde) + ")");
        else if (firstHalf.VorderingKorting > 0)
            AddReportLine(e, "_(waaronder fictief vruchtgebruik \x80 " + Thousands10(firstHalf.VorderingKorting) + ")");
        else
            ChildExtra();
        AddLabelAmountNonZero(e,
                              std::string(" _incl. afvullegaat ") +
                                  (input.LegaatTlvOvl1 == "k" ? "tlv. de kinderen" : "tlv. nalatenschap") + " van",
                              leftColumn, input.AfvulGebruikt);
        // The exemption is labelled "(na imputatie)" whenever it differs from the indexed partner
        // exemption, meaning that a pension reduced it.
        AddLabelAmount(e,
                       firstHalf.VrijstellingLL == Case(e).GeindexeerdeBedragen[giPartnerOvl1]
                           ? "Vrijstelling langstlevende"
                           : "Vrijstelling langstlevende (na imputatie)",
                       middleColumn, firstHalf.VrijstellingLL);
        AddMinusRule(e, middleColumn);
        AddLabelTwoAmounts(e, "Belastbaar bedrag en belasting langstlevende (" + Plain(firstHalf.TariefLL) + "%)",
                           middleColumn, firstHalf.BelastbaarLL, firstHalf.ErfbelastingLL);
        AddEmptyLine(e);
    }
    if (childrenFirst > 0) {
        // Code 9, the Ik-opa testament, prints each child with its grandchildren's claims and
        // their tax, and then the totals.
        if (code == 9) {
            // The child's own acquisition and tax, with or without grandchildren.
            const auto childTaxLines = [&](int c) {
                AddLabelTwoAmounts(e, "Verkrijging: nominaal en belastbaar", leftColumn, firstHalf.AandeelPerKind,
                                   firstHalf.IkOpaDeelKind[c]);
                // A child who acquires nothing has no exemption to use.
                if (firstHalf.IkOpaDeelKind[c] > 0) {
                    AddLabelAmount(e, "Vrijstelling kind", middleColumn, firstHalf.VrijstellingKind);
                    AddMinusRule(e, middleColumn);
                }
                AddLabelAmount(e, "Belastbaar bedrag", middleColumn, firstHalf.IkOpaBelastbaar[c]);
                AddLabelAmount(e, "Erfbelasting", rightColumn, firstHalf.IkOpaBelastingKind[c]);
            };
            for (int c = 1; c <= kChildren; ++c) {
                // As the calculation counts them: none for a row that is no child.
                const i64 g = GrandchildCount(Case(e), c);
                // A taxed child without grandchildren is taxed on its whole share and has no claim
                // lines, so it is handled before the branch checks and the loop continues.
                if (g <= 0 && PaysOwnTaxAtDeath(Case(e), number, 1, c)) {
                    // Without grandchildren the child is taxed on its whole share.
                    AddReportLine(e, CaseText(Case(e).Kinderen[c].Naam.view()) + " (geen kleinkinderen)");
                    childTaxLines(c);
                    AddEmptyLine(e);
                    FlushPendingLines(e);
                    continue;
                }
                // Only the branches of the one who dies count at this death.
                if (g <= 0 || !IsHeirAtFirstDeath(Case(e), c))
                    continue;
                // The row's figures, indexed by the ikopa element names. Row 0 of the same table
                // holds the totals used below.
                const auto& line = Case(e).IkOpaRegels[number][c];
                AddReportLine(e, CaseText(Case(e).Kinderen[c].Naam.view()));
                // A child who died first gets no own lines, only a note of how many grandchildren
                // take its place.
                if (Case(e).Plaatsvervulling[c] > 0) {
                    // A child who died first acquires nothing; its grandchildren take its share.
                    AddReportLine(
                        e, "_(vooroverleden: " +
                               (g == 1 ? std::string("1 kleinkind komt") : "de " + Plain(g) + " kleinkinderen komen") +
                               " in de plaats)");
                } else {
                    childTaxLines(c);
                    AddReportLine(e, "Factor UBSW = " + Plain(line[ikopa::Factor]));
                    AddLabelAmount(e, "Nominale waarde vordering per kleinkind", middleColumn, line[ikopa::Vordering]);
                }
                AddSpacingLine(e);
                AddLabelAmount(e, "Verkrijging kleinkind", middleColumn, line[ikopa::Verkrijging]);
                // The legacy the estate leaves each grandchild is one acquisition with its part.
                const i64 legacy =
                    Case(e).Plaatsvervulling[c] > 0 ? i64{line[ikopa::Verkrijging]} - line[ikopa::Vordering]
                    : input.LegaatTlvOvl1 == "k"    ? 0
                                                    : std::max<i64>(0, FirstDeathLegacyPerGrandchild(Case(e), input));
                if (legacy > 0)
                    AddReportLine(e, "_(w.o. legaat \x80 " + Thousands10(legacy) + ")");
                AddLabelAmount(e, "Vrijstelling kleinkind", middleColumn, line[ikopa::Vrijstelling]);
                AddMinusRule(e, middleColumn);
                AddLabelAmount(e, "Belastbaar bedrag per kleinkind", middleColumn, line[ikopa::Belastbaar]);
                AddLabelAmount(e, "Erfbelasting per kleinkind", middleColumn, line[ikopa::Belasting]);
                AddLabelAmount(e, "Erfbelasting totaal kleinkinderen (" + Plain(g) + ")", rightColumn,
                               line[ikopa::Totaal]);
                AddEmptyLine(e);
                FlushPendingLines(e);
            }
            AddSpacingLine(e);
            AddLabelAmount(e, "Erfbelasting alle kleinkinderen", rightColumn,
                           Case(e).IkOpaRegels[number][0][ikopa::Totaal]);
            // The legacies the estate bears, of the grandchildren whose legacy is not in a represented branch's line.
            const i64 legacyTax = i64{firstHalf.BelastingKleinkinderen} - Case(e).IkOpaRegels[number][0][ikopa::Totaal];
            if (input.LegaatKleinkinderenOvl1 != 0 && legacyTax != 0) {
                // The legatees outside the represented branches: the count at the first death
                // minus the grandchildren of each represented heir. It is clamped at 0 when
                // printed.
                i64 apart = LegateesAtFirstDeath(Case(e));
                for (int c = 1; c <= kChildren; ++c)
                    if (Case(e).Plaatsvervulling[c] > 0 && IsHeirAtFirstDeath(Case(e), c))
                        apart -= Case(e).Plaatsvervulling[c];
                AddLabelTwoAmounts(e, "Legaat en erfbelasting per kleinkind", leftColumn,
                                   FirstDeathLegacyPerGrandchild(Case(e), input), firstHalf.BelastingKleinkind);
                AddLabelAmount(e, "Erfbelasting totaal kleinkinderen (" + Plain(std::max<i64>(apart, 0)) + ")",
                               rightColumn, legacyTax);
            }
            AddLabelAmount(e, "Erfbelasting totaal kinderen (" + Plain(TaxedChildren(e, number, 1)) + ")", rightColumn,
                           firstHalf.BelastingKinderen);
        } else {
            // With no child paying its own tax, all of the children's lines are left out, and only
            // the branch lines below show the acquisitions.
            if (TaxedChildren(e, number, 1) == 0) {
                // Every child is represented: only the branches' lines below apply.
            } else if (firstHalf.LegaatTlvKinderen != 0) {
                HeirsList(1);
                if (input.LegaatTlvOvl1 == "k") {
                    AddLabelAmount(e, "Legaten aan kleinkinderen tlv kinderen", leftColumn,
                                   firstHalf.LegatenTlvKinderen);
                    if (const std::string cut = CutLegaciesText(Case(e), number); !cut.empty())
                        AddReportLine(e, "_" + cut);
                }
            } else {
                AddLabelTwoAmounts(e, "Verkrijging kind, nominaal en belastbaar", leftColumn, firstHalf.AandeelPerKind,
                                   firstHalf.VerkrijgingPerKind);
                if (usufruct)
                    AddReportLine(e, "_(waarvan in vol eigendom: \x80 " + Thousands10(firstHalf.IkVaderRest) + ")");
                // The paper-gift fiction is labelled "art. 7 lid 2" when a reduced tax exists
                // after it, and "art. 7 lid 1" otherwise. The same field decides below whether one
                // tax line or two are printed.
                if (firstHalf.PapierVordering > 0)
                    AddLabelAmount(e,
                                   std::string("Fictie schenking op papier per kind ") +
                                       (firstHalf.BelastingKindNaPapier > 0 ? "(art. 7 lid 2)" : "(art. 7 lid 1)"),
                                   middleColumn, firstHalf.PapierVordering);
                // The sum is widened before the addition. The exemption line appears only when the
                // child acquires something, counting the paper claim.
                if (i64{firstHalf.VerkrijgingPerKind} + firstHalf.PapierVordering > 0) {
                    AddLabelAmount(e, "Vrijstelling kind", middleColumn, firstHalf.VrijstellingKind);
                    AddMinusRule(e, middleColumn);
                }
                AddLabelAmount(e, "Belastbaar bedrag per kind", middleColumn, firstHalf.BelastbaarKind);
                if (firstHalf.BelastingKindNaPapier <= 0) {
                    AddLabelAmount(e, "Erfbelasting per kind (" + Plain(firstHalf.TariefKind) + "%)", middleColumn,
                                   firstHalf.ErfbelastingPerKind);
                } else {
                    AddLabelAmount(e, "Erfbelasting per kind (" + Plain(firstHalf.TariefKind) + "%)", middleColumn,
                                   firstHalf.BelastingKindVoorPapier);
                    AddLabelAmount(e, "Erfbelasting na vermindering (art. 7 lid 2)", middleColumn,
                                   firstHalf.BelastingKindNaPapier);
                }
            }
            AddLabelAmount(e, "Erfbelasting totaal kinderen (" + Plain(TaxedChildren(e, number, 1)) + ")", rightColumn,
                           firstHalf.BelastingKinderen);
            BranchLines(firstHalf);
            // Legatees outside the represented branches, whose legacy and tax get their own line.
            // Their tax is the grandchildren's total minus what the branch lines already showed.
            const i64 apart = LegateesApart(Case(e), firstHalf, 1, LegateesAtFirstDeath(Case(e)));
            if (input.LegaatKleinkinderenOvl1 != 0 && apart > 0) {
                AddLabelTwoAmounts(e, "Legaat en erfbelasting per kleinkind", leftColumn, firstHalf.LegaatKleinkind,
                                   firstHalf.BelastingKleinkind);
                AddLabelAmount(e, "Erfbelasting totaal kleinkinderen (" + Plain(apart) + ")", rightColumn,
                               i64{firstHalf.BelastingKleinkinderen} - BranchesTotal(firstHalf));
            }
        }
    }
    // A person alone without children leaves the estate to the other acquirers.
    const i64 othersAlone =
        !HasSecondParent(Case(e)) && childrenFirst <= 0 ? i64{Case(e).Uitgangssituatie.AantalVerkrijgers} : 0;
    if (othersAlone > 0) {
        // The others' tax is what remains of the total after the survivor, the children and the
        // grandchildren. Integer division gives each acquirer's part; for example, 90,001 over 3
        // prints 30,000.
        const i64 othersTax = i64{firstHalf.Erfbelasting} - firstHalf.ErfbelastingLL - firstHalf.BelastingKinderen -
                              firstHalf.BelastingKleinkinderen;
        AddLabelTwoAmounts(e, "Verkrijging en belasting per derde", leftColumn, OtherAcquisitionAlone(Case(e), number),
                           othersTax / othersAlone);
        AddLabelAmount(e, "Erfbelasting " + Plain(othersAlone) + " derde verkrijgers", rightColumn,
                       firstHalf.Erfbelasting);
    }
    // Without a survivor and without children nothing stands above the total to add.
    if (HasSecondParent(Case(e)) || childrenFirst > 0 || giftTax > 0 || othersAlone > 0)
        AddPlusRule(e, rightColumn);
    // The total adds the gift tax to the inheritance tax, and the label says so when there is gift
    // tax.
    AddLabelAmount(e,
                   std::string("Totaal ") +
                       (giftTax > 0 ? "verschuldigde erf- en schenkbelasting" : "erfbelasting bij eerste overlijden"),
                   rightColumn, i64{firstHalf.Erfbelasting} + giftTax);
    FlushPendingLines(e);
}

// From what the survivor holds after the first death to the estate at the second: claims, their
// interest, gifts and savings.
void ScenarioPage::SecondDeathAssets()
{
    const int leftColumn = LeftAmountColumn(e);
    const i64 between = Case(e).Uitgangssituatie.JarenTussenOvl;
    // The year of the second death is the calculation year plus the years between the deaths; for
    // example, 2024 + 7 prints 2031. It is 0 plus the years when the year is not numeric.
    AddHeading(e, "Bezit bij tweede overlijden na " + Plain(between) + " jaar; in " + Plain(YearNumber(e) + between));
    AddLabelAmount(e, "Relevant bezit bij tweede overlijden", leftColumn, input.BezitLLNaOvl1);
    AddLabelAmountNonZero(e, "Na verrekening erfbelasting", leftColumn, input.BezitLLNaBelasting);
    if (input.VorderingKinderen != 0) {
        AddLabelAmount(e, "Af: Nominale waarde vorderingen", leftColumn, input.VorderingKinderen);
        // Explains the claims as count times (share − tax), for example "3x (100.000 - 8.000)". It
        // appears only when the children's tax was taken out of the claim: codes 1 and 2, or the
        // survivor pays the tax, with per-child tax present and no legacies charged to the
        // children.
        if ((code == 1 || code == 2 || input.LLBetaaltErfbelasting == "j") && firstHalf.ErfbelastingPerKind != 0 &&
            firstHalf.LegaatTlvKinderen == 0)
            AddReportLine(e, "_(" + Plain(childrenFirst) + "x (\x80 " + Thousands10(firstHalf.AandeelPerKind) +
                                 " - \x80 " + Thousands10(firstHalf.ErfbelastingPerKind) + "))");
    }
    AddLabelAmountNonZero(e, "Af: Rente op vorderingen", leftColumn, input.RenteVordering);
    if (input.JaarSchenkingVoorOvl2 != 0) {
        AddLabelAmount(e, "Af: Totaal schenkingen", leftColumn, secondHalf.Schenkingen);
        AddReportLine(e, "_(Schenkingsplan \x80 " + Thousands10(input.JaarSchenkingVoorOvl2) + " per kind per jaar)");
    }
    if (secondHalf.Intering > 0) {
        AddLabelAmount(e, "Bij: Sparen", leftColumn, secondHalf.Intering);
        AddReportLine(e, "_(Jaarlijks gespaard \x80 " + Thousands10(input.NettoSparenTussen) + ")");
    } else if (secondHalf.Intering < 0) {
        AddLabelAmount(e, "Af: Interen op vermogen", leftColumn, -i64{secondHalf.Intering});
        AddReportLine(e, "_(Jaarlijkse intering \x80 " + Thousands10(-i64{input.NettoSparenTussen}) + ")");
    }
    if (secondHalf.Groei > 0)
        AddLabelAmount(e, "Bij: Waardeontwikkeling ", leftColumn, secondHalf.Groei);
    // The estate at the second death is clamped at 0, as at the first death.
    AddLabelAmount(e, "Erfenis bij tweede overlijden", leftColumn, Inherited(input.BezitOvl2));
    FlushPendingLines(e);
}

// The two-stage testament at the second death, child by child: the survivor's child acquires its share, the first to
// die's child its second stage, a joint child both; each child's tax is the calculation's, and together they are
// the children's total below.
void ScenarioPage::TwoStageChildLines(const DeathChildFigures& children)
{
    // Only when there are children at the second death do they have a share of their own to show.
    const int leftColumn = LeftAmountColumn(e);
    if (childrenSecond > 0)
        AddLabelAmount(e, "Erfdeel per kind", leftColumn, children.share);
    AddLabelTwoAmounts(e, "Tweede fase en erfbelasting per kind", leftColumn, children.stage, children.stageTax);
    // Without figures per child, the record's single per-child tax stands in for the per-child
    // lines, and the method returns.
    if (!children.known) {
        // Where the record does not tell the children apart, the tax of a child who acquires both.
        AddLabelAmount(e, "Erfbelasting per kind", MiddleAmountColumn(e), secondHalf.ErfbelastingPerKind);
        return;
    }
    for (int c = 1; c <= kChildren; ++c) {
        if (!children.taxed[static_cast<std::size_t>(c)])
            continue;
        // A child's own part is 0 unless it is an heir at the second death. With legacies charged
        // to the children it is that child's inheritance; otherwise it is the uniform share. The
        // second stage is added for a child of the first death. For example, a joint child gets
        // 80,000 + 50,000 = 130,000.
        const bool own = IsHeirAtSecondDeath(Case(e), c);
        const i64 ownPart = !own                                ? 0
                            : secondHalf.LegaatTlvKinderen != 0 ? i64{secondHalf.ErfenisPerKind[c]}
                                                                : i64{children.share};
        const i64 stagePart = IsHeirAtFirstDeath(Case(e), c) ? children.stage : 0;
        AddLabelTwoAmounts(e, "Verkrijging en erfbelasting " + ChildCaption(e, c), leftColumn,
                           Inherited(ownPart) + stagePart, children.tax[static_cast<std::size_t>(c)]);
    }
}

// The taxes of the second death. Without children at that death, only the first death's children's
// later acquisitions and the third acquirers or the State remain. Otherwise the children are shown
// in one of three layouts, then the legacies and the total.
void ScenarioPage::SecondDeathTaxes()
{
    const int leftColumn = LeftAmountColumn(e);
    const int middleColumn = MiddleAmountColumn(e);
    const int rightColumn = RightAmountColumn(e);
    if (childrenSecond <= 0) {
        const i64 others = Case(e).Uitgangssituatie.AantalVerkrijgers;
        // The first to die's children still acquire here: the second stage of the two-stage testament, or their
        // claims' interest above 6 %.
        const i64 stage = i64{secondHalf.BelastingKinderen} + secondHalf.BelastingKleinkinderen;
        const i64 rest = i64{secondHalf.Erfbelasting} - stage;
        if (stage > 0) {
            AddHeading(e, "Verkrijging en erfbelasting bij tweede overlijden");
            const DeathChildFigures children = ChildrenAtDeath(Case(e), YearParameters(e), number, 2);
            if (children.twoStage) {
                AddLabelTwoAmounts(e, "Tweede fase en erfbelasting per kind", leftColumn, children.stage,
                                   children.stageTax);
            } else {
                AddLabelAmount(e, "Fictie bovenmatige rente per kind", leftColumn, secondHalf.RenteBovenmatigPerKind);
                HeirsList(2);
            }
            if (secondHalf.BelastingKinderen > 0)
                AddLabelAmount(
                    e,
                    std::string(code == 6 ? "Erfbelasting tweede fase kinderen (" : "Erfbelasting kinderen (") +
                        Plain(children.children) + ")",
                    rightColumn, secondHalf.BelastingKinderen);
            BranchLines(secondHalf);
        }
        // The estate and the rest are divided over the third acquirers; for example, 60,000 over 4
        // prints 15,000 each, with the acquisition floored at 0. Without acquirers, the rest goes
        // to the State.
        if (others > 0) {
            AddLabelTwoAmounts(e, "Verkrijging en belasting per derde", leftColumn,
                               std::max<i64>(0, i64{input.BezitOvl2} / others), rest / others);
            AddLabelAmount(e, "Totaal verschuldigd door " + Plain(others) + " derde verkrijgers", rightColumn, rest);
        } else {
            AddLabelAmount(e, "Vervalt aan Staat", rightColumn, rest);
        }
        // When there is no stage, the rest already equals the total, so no plus rule or second
        // total is needed.
        if (stage > 0) {
            AddPlusRule(e, rightColumn);
            AddLabelAmount(e, "Totaal verschuldigd", rightColumn, secondHalf.Erfbelasting);
        }
        FlushPendingLines(e);
        return;
    }
    const i64 giftTax = secondHalf.Schenkbelasting;
    if (giftTax > 0)
        AddLabelAmount(e, "Schenkbelasting over tussentijdse schenkingen", rightColumn, giftTax);
    const i64 legacy = input.LegaatKleinkinderenOvl2;
    // The legacies as the calculation paid them: to the grandchildren of the survivor's heirs, cut to the estate.
    const i64 legatees = LegateesAtSecondDeath(Case(e));
    const i64 paid = secondHalf.LegaatKleinkind;
    // Legacies borne by the estate are shown per grandchild and in total; for example, 5 × 8,000 =
    // 40,000. Legacies charged to the children appear in the children's lines instead.
    if (legacy != 0 && input.LegaatTlvOvl2 == "n") {
        AddLabelTwoAmounts(e, "Legaten tlv erfenis aan kleinkinderen (" + Plain(legatees) + ")", leftColumn, paid,
                           legatees * paid);
        if (const std::string cut = SecondDeathCutLegaciesText(Case(e), number); !cut.empty())
            AddReportLine(e, "_" + cut);
    }
    AddHeading(e, "Verkrijging en erfbelasting bij tweede overlijden");
    const i64 share = secondHalf.VerkrijgingPerKind;
    const DeathChildFigures children = ChildrenAtDeath(Case(e), YearParameters(e), number, 2);
    // The two-stage testament shows per-child figures from ChildrenAtDeath. Legacies charged to
    // the children use the per-child list, and the rest use the uniform block.
    if (children.twoStage) {
        TwoStageChildLines(children);
        if (legacy != 0 && input.LegaatTlvOvl2 == "k")
            AddLabelAmount(e, "Legaten aan kleinkinderen tlv kinderen", leftColumn, secondHalf.LegatenTlvKinderen);
    } else if (secondHalf.LegaatTlvKinderen != 0) {
        if (secondHalf.RenteBovenmatigPerKind > 0) {
            AddLabelAmount(e, "Erfdeel per kind", leftColumn, share);
            AddLabelAmount(e, "Fictie bovenmatige rente per kind", leftColumn, secondHalf.RenteBovenmatigPerKind);
        }
        HeirsList(2);
        if (legacy != 0 && input.LegaatTlvOvl2 == "k")
            AddLabelAmount(e, "Legaten aan kleinkinderen tlv kinderen", leftColumn, secondHalf.LegatenTlvKinderen);
    } else {
        const i64 excess = secondHalf.RenteBovenmatigPerKind;
        // With excess interest or a paper claim, the share, the fiction and their sum are shown.
        // Otherwise the share alone is the acquisition.
        if (excess > 0 || secondHalf.PapierVordering > 0) {
            AddLabelAmount(e, "Erfdeel per kind", leftColumn, share);
            if (excess > 0)
                AddLabelAmount(e, "Fictie bovenmatige rente per kind", leftColumn, excess);
            AddLabelAmount(e, "Verkrijging per kind", middleColumn, share + excess);
        } else {
            AddLabelAmount(e, "Verkrijging per kind", middleColumn, share);
        }
        // The exemption line appears only for a positive acquisition.
        if (share + excess > 0) {
            AddLabelAmount(e, "Vrijstelling kind", middleColumn, secondHalf.VrijstellingKind);
            AddMinusRule(e, middleColumn);
        }
        AddLabelAmount(e, "Belastbaar bedrag per kind", middleColumn, secondHalf.BelastbaarKind);
        AddLabelAmount(e, "Erfbelasting per kind (" + Plain(secondHalf.TariefKind) + "%)", middleColumn,
                       secondHalf.ErfbelastingPerKind);
    }
    AddLabelAmount(e, "Erfbelasting totaal kinderen (" + Plain(children.children) + ")", rightColumn,
                   secondHalf.BelastingKinderen);
    BranchLines(secondHalf);
    const i64 apart = LegateesApart(Case(e), secondHalf, 2, legatees);
    // The legacy per grandchild, its tax and the total for the grandchildren outside the
    // represented branches. The total excludes the branches' tax, which BranchLines has already
    // shown.
    if (legacy != 0 && apart > 0)
        AddLabelThreeAmounts(e, "Erfbelasting totaal kleinkinderen (" + Plain(apart) + ")", leftColumn, paid,
                             secondHalf.BelastingKleinkind,
                             i64{secondHalf.BelastingKleinkinderen} - BranchesTotal(secondHalf));
    AddPlusRule(e, rightColumn);
    // "Totaal verschuldigd" + "e erf- en schenkbelasting " reads "Totaal verschuldigde erf- en
    // schenkbelasting" when there is gift tax, and the total then includes it.
    AddLabelAmount(e, std::string("Totaal verschuldigd") + (giftTax > 0 ? "e erf- en schenkbelasting " : ""),
                   rightColumn, i64{secondHalf.Erfbelasting} + giftTax);
    FlushPendingLines(e);
}

// The tax of both deaths as a share of the present assets; of an estate of nothing (debts as large as the assets
// or larger) there is no share.
void AddShareOfPresentAssets(TPrintEngine& e, int column, const TScenarioResultaat& results)
{
    // A present estate of 0 or less makes a percentage meaningless, so "n.v.t." is printed.
    // Otherwise casecalc's percentage is right-aligned with the amounts.
    if (Case(e).Uitgangssituatie.HuidigBezit <= 0)
        AddReportLine(e, LabelAndRightText(e, "Percentage van huidig bezit", "n.v.t.", column));
    else
        AddPercentageLine(e, "Percentage van huidig bezit", 3, column, 'R', results.Ovl2.PercentageHuidigBezit);
}

void AddScenarioConclusion(TPrintEngine& e, const TScenarioResultaat& results, const std::string& title)
{
    const int leftColumn = LeftAmountColumn(e);
    const int rightColumn = RightAmountColumn(e);
    const TScenarioHelft& firstHalf = results.Ovl1;
    const TScenarioHelft& secondHalf = results.Ovl2;
    // Each death's total includes its gift tax, the same sums the pages' total lines print.
    const i64 first = i64{firstHalf.Erfbelasting} + firstHalf.Schenkbelasting;
    const i64 second = i64{secondHalf.Erfbelasting} + secondHalf.Schenkbelasting;
    AddHeading(e, title);
    // The title decides the layout. "Eindconclusie" ends a scenario page with shaded totals. Any
    // other title is an overview entry: one amount without a survivor, or three amounts side by
    // side.
    if (title == "Eindconclusie") {
        AddLabelShadedAmount(e, "Totaal verschuldigd bij eerste overlijden", rightColumn, first);
        AddLabelShadedAmount(e, "Totaal verschuldigd bij tweede overlijden", rightColumn, second);
        AddPlusRule(e, rightColumn);
        // The grand total comes from casecalc's TotaalBeideOverlijdens, not from first + second as
        // computed here.
        AddLabelShadedAmount(e, "Totaal verschuldigd over de twee overlijdens", rightColumn,
                             results.Ovl2.TotaalBeideOverlijdens);
        AddSpacingLine(e);
        AddShareOfPresentAssets(e, rightColumn, results);
        AddRuleLine(e, rightColumn);
    } else if (!HasSecondParent(Case(e))) {
        // One death: no second-death column.
        AddLabelAmount(e, "Verschuldigde successiebelasting", rightColumn, first);
        AddShareOfPresentAssets(e, rightColumn, results);
    } else {
        AddLabelThreeAmounts(e, "Verschuldigde successiebelasting", leftColumn, first, second,
                             results.Ovl2.TotaalBeideOverlijdens);
        AddShareOfPresentAssets(e, rightColumn, results);
    }
    FlushPendingLines(e);
}

void ScenarioPage::ChildrenComparison()
{
    const int middleColumn = MiddleAmountColumn(e);
    const i64 joint = Case(e).Uitgangssituatie.Ouders[FirstToDieIndex()].GezamenlijkeKinderen;
    const i64 onlyFirst = Case(e).Uitgangssituatie.Ouders[FirstToDieIndex()].Kinderen - joint;
    const i64 onlySurvivor = Case(e).Uitgangssituatie.Ouders[SurvivorIndex()].Kinderen - joint;
    // The comparison appears only in mixed families: joint children beside children of one parent,
    // or no joint children and both parents with children of their own. For example, 2 joint
    // children and 1 of the first to die prints it; 3 joint children alone returns here.
    if (!((joint > 0 && (onlyFirst != 0 || onlySurvivor != 0)) || (joint <= 0 && onlyFirst != 0 && onlySurvivor != 0)))
        return;
    AddHeading(e, "Vergelijking verkrijgingen kinderen na eerste en tweede overlijden");
    AddLabelText(e, "Aantal kinderen bij eerste overlijden", Plain(childrenFirst), middleColumn);
    AddLabelAmount(e, "Verkrijging (nominaal) per kind", middleColumn, firstHalf.AandeelPerKind);
    AddEmptyLine(e);
    AddLabelText(e, "Aantal kinderen bij tweede overlijden", Plain(childrenSecond), middleColumn);
    // The two-stage testament (code 6) leaves out the second-death lines of this comparison.
    if (code != 6) {
        const i64 share2 = secondHalf.VerkrijgingPerKind;
        // The claim's interest is divided over the children of the first death and truncated; for
        // example, 10,000 over 3 gives 3,333. With no children it is 0, so there is no division by
        // zero.
        const i64 interest = childrenFirst > 0
                                 ? static_cast<i64>(std::trunc(static_cast<Ext>(input.RenteVordering) / childrenFirst))
                                 : 0;
        AddLabelAmount(e, "Verkrijging per kind", middleColumn, share2);
        AddLabelAmount(e, "Rente per kind uit vordering eerste overlijden", middleColumn, interest);
        // Each group's total before tax: a child of the first to die gets its share plus interest,
        // a joint child also gets the second-death share, and a child of the survivor only gets
        // the second-death share.
        if (onlyFirst > 0) {
            AddSpacingLine(e);
            AddReportLine(e, "Kinderen van alleen ES (" + Plain(onlyFirst) + ")");
            AddLabelAmount(e, "Totale verkrijging per kind (voor belasting)", middleColumn,
                           firstHalf.AandeelPerKind + interest);
        }
        if (joint > 0) {
            AddSpacingLine(e);
            AddReportLine(e, "Gezamenlijke kinderen van ES en LL (" + Plain(joint) + ")");
            AddLabelAmount(e, "Totale verkrijging per kind (voor belasting)", middleColumn,
                           firstHalf.AandeelPerKind + interest + share2);
        }
        if (onlySurvivor > 0) {
            AddSpacingLine(e);
            AddReportLine(e, "Kinderen van alleen LL (" + Plain(onlySurvivor) + ")");
            AddLabelAmount(e, "Totale verkrijging per kind (voor belasting)", middleColumn, share2);
        }
    }
    FlushPendingLines(e);
}

// The children's deaths under the Ik-opa testament, per child who passes on something: the
// grandparent's estate less the debt to the grandchildren, the grandchild's part and the tax. The
// grand total covers only the children printed.
void ScenarioPage::GrandparentChildrenDeath()
{
    const int middleColumn = MiddleAmountColumn(e);
    const int rightColumn = RightAmountColumn(e);
    i64 total = 0;
    AddHeading(e, "Verkrijging en erfbelasting bij overlijden van de kinderen");
    for (int c = 1; c <= kChildren; ++c) {
        const GrandchildFigures f = GrandchildrenAtChildDeath(Case(e), YearParameters(e), number, c);
        if (!PassesOn(f))
            continue;
        AddEmptyLine(e);
        AddReportLine(e, CaseText(Case(e).Kinderen[c].Naam.view()));
        AddLabelAmount(e, "Bruto nalatenschap opa", middleColumn, f.gross);
        AddLabelAmount(e, "Af: schuld aan kleinkinderen", middleColumn, f.debt);
        AddMinusRule(e, middleColumn);
        AddLabelAmount(e, "Netto nalatenschap", middleColumn, f.net);
        AddEmptyLine(e);
        AddReportLine(e, "Ik-opatestament \"opa legateert\" ");
        AddLabelAmount(e, "Aandeel nalatenschap kleinkind", middleColumn, f.share);
        // A negative share is printed as a fictitious acquisition of the same amount under art. 10
        // SW lid 9, and the acquisition below is then 0. Otherwise the fiction is 0.
        if (f.share < 0)
            AddLabelAmount(e, "Fictieve verkrijging (art. 10 SW, lid 9)", middleColumn, -f.share);
        else
            AddLabelAmount(e, "Fictieve verkrijging", middleColumn, 0);
        AddPlusRule(e, middleColumn);
        AddLabelAmount(e, "Verkrijging kleinkind", middleColumn, f.share <= 0 ? 0 : f.share);
        AddLabelAmount(e, "Erfbelasting per kleinkind", middleColumn, f.taxPerGrandchild);
        AddLabelAmount(e, "Erfbelasting kleinkinderen (" + Plain(f.grandchildren) + ")", rightColumn, f.tax);
        total += f.tax;
        FlushPendingLines(e);
    }
    AddPlusRule(e, rightColumn);
    AddLabelAmount(e, "Erfbelasting alle kleinkinderen", rightColumn, total);
}

// The shorter form for other testaments when some scenario uses Ik-opa: the estate, the
// grandchild's acquisition and the tax per child who passes on something, and then their total.
void ScenarioPage::GrandchildrenAtChildrenDeath()
{
    const int middleColumn = MiddleAmountColumn(e);
    const int rightColumn = RightAmountColumn(e);
    i64 total = 0;
    AddHeading(e, "Verkrijging en erfbelasting bij overlijden van de kinderen");
    for (int c = 1; c <= kChildren; ++c) {
        const GrandchildFigures f = GrandchildrenAtChildDeath(Case(e), YearParameters(e), number, c);
        if (!PassesOn(f))
            continue;
        AddReportLine(e, CaseText(Case(e).Kinderen[c].Naam.view()));
        AddLabelAmount(e, "Bruto nalatenschap opa", middleColumn, f.gross);
        AddLabelAmount(e, "Verkrijging kleinkind", middleColumn, f.share);
        AddLabelAmount(e, "Erfbelasting per kleinkind", middleColumn, f.taxPerGrandchild);
        AddLabelAmount(e, "Erfbelasting kleinkinderen (" + Plain(f.grandchildren) + ")", rightColumn, f.tax);
        total += f.tax;
    }
    AddPlusRule(e, rightColumn);
    AddLabelAmount(e, "Erfbelasting alle kleinkinderen", rightColumn, total);
}

void AddScenarioPersonalia(TPrintEngine& e)
{
    // The scenario form of the personal data, which lists parent 2 only when there is a partner.
    AddPersonaliaTop(e, true);
    AddEmptyLine(e);
    FlushPendingLines(e);
}

void AddOprentingBlock(TPrintEngine& e)
{
    // A percentage of 0.001 or less counts as none, and the block is left out entirely.
    if (Case(e).OprentingsPerc <= 0.001L)
        return;
    AddHeading(e, "Oprenting vrijstellingen en schijfgrenzen");
    AddPercentageLine(e, "Oprentingspercentage", 2, LeftAmountColumn(e), 'L', Case(e).OprentingsPerc);
    FlushPendingLines(e);
}

void AddGrowthBlock(TPrintEngine& e)
{
    // Value growth of 0.001 % or less prints no block, the same threshold as for oprenting.
    if (Case(e).GemWaardeOntwikkelingPerc <= 0.001L)
        return;
    AddHeading(e, "Waarde-ontwikkeling");
    AddPercentageLine(e, "Gemiddelde waarde-ontwikkeling", 2, LeftAmountColumn(e), 'L',
                      Case(e).GemWaardeOntwikkelingPerc);
    FlushPendingLines(e);
}

void AddPensionBlock(TPrintEngine& e)
{
    const int p = Survivor(e);
    const int leftColumn = LeftAmountColumn(e);
    // A survivor's pension and exemption need a survivor.
    if (!HasSecondParent(Case(e)))
        return;
    // A survivor without pension, life insurance or capital annuity gets no block.
    if (Case(e).OuderWaarden[p][ouderwaarde::PensioenLijfrente] == 0 &&
        Case(e).OuderWaarden[p][ouderwaarde::LevensVerzekering] == 0 &&
        Case(e).OuderWaarden[p][ouderwaarde::KapitaalLijfrente] == 0)
        return;
    AddHeading(e, "Pensioenen, lijfrente, levensverzekeringen");
    // The pension's imputation is shown once under the pension and again as the amount taken off
    // the partner exemption, leading to the exemption after imputation.
    if (Case(e).OuderWaarden[p][ouderwaarde::PensioenLijfrente] != 0) {
        AddEmptyLine(e);
        AddLabelAmount(e, "Pensioen/lijfrente per jaar_" + e.Builder.SurvivorTerm, leftColumn,
                       Case(e).OuderWaarden[p][ouderwaarde::PensioenLijfrente]);
        AddLabelAmount(e, "Imputatie op vrijstelling", leftColumn, Case(e).OuderWaarden[p][ouderwaarde::Imputatie]);
        AddSpacingLine(e);
        AddLabelAmount(e, "Vrijstelling echtgenoot", leftColumn, Case(e).GeindexeerdeBedragen[giPartnerOvl1]);
        AddLabelAmount(e, "Imputatie op vrijstelling", leftColumn, Case(e).OuderWaarden[p][ouderwaarde::Imputatie]);
        AddMinusRule(e, leftColumn);
        AddLabelAmount(e, "Vrijstelling na imputatie", leftColumn, PartnerExemptionAfterImputation(Case(e), p));
    }
    if (Case(e).OuderWaarden[p][ouderwaarde::LevensVerzekering] != 0 ||
        Case(e).OuderWaarden[p][ouderwaarde::KapitaalLijfrente] != 0) {
        AddSpacingLine(e);
        AddLabelAmountNonZero(e, "Levensverzekering", leftColumn,
                              Case(e).OuderWaarden[p][ouderwaarde::LevensVerzekering]);
        AddLabelAmountNonZero(e, "Kapitaalverzekering met lijfrenteclausule", leftColumn,
                              Case(e).OuderWaarden[p][ouderwaarde::KapitaalLijfrente]);
    }
}

// True when any child passes on something at its death. It decides whether a page gets the
// children's-death block.
bool AnyChildWithGrandchildren(TPrintEngine& e, int scenario)
{
    for (int c = 1; c <= kChildren; ++c)
        if (PassesOn(GrandchildrenAtChildDeath(Case(e), YearParameters(e), scenario, c)))
            return true;
    return false;
}

// A scenario is printed only when it has a testament and its number is in the selection.
bool Printed(TPrintEngine& e, int i) { return Case(e).Scenarios[i].TestamentCode != 0 && Selected(e, i); }

void AddScenarioList(TPrintEngine& e)
{
    AddEmptyLine(e);
    AddReportLine(e, "Hierna vindt u de volledige uitwerkingen van de volgende scenario's");
    for (int i = 1; i <= kScenarios; ++i)
        if (Printed(e, i))
            AddReportLine(e, std::to_string(i) + ": " +
                                 LeftField(CaseText(Case(e).Scenarios[i].Omschrijving.view()), 15) + " _" +
                                 CaseText(Case(e).Scenarios[i].OmschrijvingRapport.view()));
}

void AddBaseSituation(TPrintEngine& e)
{
    const TUitgangssituatie& U = Case(e).Uitgangssituatie;
    // The year text and its number, for the first-death line and for adding the years between the
    // deaths.
    const std::string yyyy = YearOf(CalculationDate(Case(e)));
    const i64 year = StrToIntOrZero(yyyy);
    AddHeading(e, "Uitgangssituatie");
    AddReportLine(e, "Berekening bij verondersteld eerste overlijden van " + ParentName(e, U.EersteStervende));
    const std::string expectancy = FormatFloatComma(Case(e).LevensverwachtingEersteStervende, 6, 3);
    // At least one year ahead prints the years from now, the expectancy and the year. Otherwise
    // the death is taken in the calculation year.
    if (U.JarenTotOvl1 >= 1)
        AddReportLine(e, Plain(U.JarenTotOvl1) + " jaar na nu," + " (levensverwachting nu " + expectancy +
                             " jaar) in " + yyyy);
    else
        AddReportLine(e, "in " + yyyy + " (levensverwachting " + expectancy + " jaar)");
    if (HasSecondParent(Case(e))) {
        AddReportLine(e, "en tweede overlijden na_" + ShadedField(" " + Plain(U.JarenTussenOvl), 4) + " jaar; in " +
                             Plain(year + U.JarenTussenOvl) + " (levensverwachting LL " +
                             FormatFloatComma(Case(e).JarenTotTweedeOverlijden, 6, 3) + " jaar)");
        const int es = U.EersteStervende == 1 ? 1 : 0;
        const i64 joint = U.Ouders[es].GezamenlijkeKinderen;
        // The children at each death are printed only when they differ from the joint children.
        // Third acquirers are printed only when no child remains at the second death.
        if (!(joint == U.KinderenOvl1 && joint == U.KinderenOvl2)) {
            AddEmptyLine(e);
            AddReportLine(e, "Aantal kinderen bij eerste overlijden " + Plain(U.KinderenOvl1));
            AddReportLine(e, "Aantal kinderen bij tweede overlijden " + Plain(U.KinderenOvl2));
            if (U.KinderenOvl2 == 0 && U.AantalVerkrijgers > 0)
                AddReportLine(e, "Aantal derde verkrijgers bij tweede overlijden " + Plain(U.AantalVerkrijgers));
        }
        AddEmptyLine(e);
    }
    // A life-table year of 0 is read as 2022.
    std::int32_t tableYear = LifeTableYear(e);
    if (tableYear == 0)
        tableYear = 2022;
    // The reader learns whether the figures come from the published table, the program's approximation of it or
    // a table file of the user's.
    std::string tableName = LifeTableName(Case(e).Str40[str40::Sterftetafel].view(), tableYear);
    // An override file takes precedence in the caption, then the program's approximation; a
    // published table gets no suffix.
    if (const LifeTableSource source =
            LifeTableSourceFor(LifeTables(e), Case(e).Str40[str40::Sterftetafel].view(), tableYear);
        source.fromOverride)
        tableName += " (" + source.usedFile + ")";
    else if (LifeTableIsApproximation(LifeTables(e), Case(e).Str40[str40::Sterftetafel].view(), tableYear))
        tableName += " (benadering)";
    AddReportLine(e, "Levensverwachtingen obv tabel " + CaseText(tableName));
    AddEmptyLine(e);
    AddPensionBlock(e);
    AddHeading(e, "Bezittingen");
    AddLabelAmount(e, "Huidig vermogen", MiddleAmountColumn(e), U.HuidigBezit);
    if (HasSecondParent(Case(e))) {
        AddEmptyLine(e);
        AddLabelText(e, "Vermogensrecht", RegimeName(e), MiddleAmountColumn(e));
    }
    // Only table years from 2010 to 2021 print which year's rates and exemptions were used.
    if (tableYear >= 2010 && tableYear <= 2021) {
        AddEmptyLine(e);
        AddReportLine(e, "Bij de berekeningen is uitgegaan van tarieven en vrijstellingen van " + Plain(tableYear));
    }
    FlushPendingLines(e);
    const TReportBuilderState& b = e.Builder;
    // The list of worked-out scenarios is skipped when only the conclusions print or when the
    // selection is "-".
    if (!b.ConclusionsOnly && b.ScenarioSelection != "-")
        AddScenarioList(e);
}

// An overview of every scenario that has a testament code, whether selected or not, optionally
// followed by the exported chart.
void AddScenarioConclusions(TPrintEngine& e)
{
    const TReportBuilderState& b = e.Builder;
    AddUnderlinedHeading(e, "Overzicht conclusie's scenario's");
    for (int i = 1; i <= kScenarios; ++i)
        if (Case(e).Scenarios[i].TestamentCode != 0) {
            // Named as on the results page when it has no description of its own.
            std::string name = CaseText(Case(e).Scenarios[i].Omschrijving.view());
            // A description of only spaces also gets the "Scenario i" name.
            if (Trim(name).empty())
                name = "Scenario " + std::to_string(i);
            AddScenarioConclusion(e, Case(e).ScenarioResultaten[i],
                                  name + " " + CaseText(Case(e).Scenarios[i].OmschrijvingRapport.view()));
        }
    FlushPendingLines(e);
    if (!b.ChartInConclusionsFlag)
        return;
    // The folder and file name are joined as they are, so TextsFolder has to end with its
    // separator.
    const std::string path = b.TextsFolder + b.ChartExportFileName;
    const ReportHost& host = e.Host;
    // A missing file, a host without a picture loader or a picture that fails to load all leave
    // the chart out without an error.
    if (!FileExists(path) || !host.LoadPicture)
        return;
    const std::shared_ptr<const ReportPicture> picture = host.LoadPicture(path);
    if (!picture)
        return;
    DrawGraphic(e, 10, -1, *picture, 1.0);
    FlushPendingLines(e);
}

} // namespace

void ScenarioSectionBody(TPrintEngine& e)
{
    // The conclusions-only run prints just the overview, without the personal data or the scenario
    // pages.
    if (e.Builder.ConclusionsOnly) {
        AddScenarioConclusions(e);
        return;
    }
    // Sets the builder state's death-order texts from this case before any block is added, so the
    // blocks below work from this case's order.
    SetDeathOrderTexts(e, Case(e));
    AddScenarioPersonalia(e);
    AddAssetGroups(e);
    AddOprentingBlock(e);
    AddGrowthBlock(e);
    AddBaseSituation(e);
    for (int i = 1; i <= kScenarios; ++i) {
        if (!Printed(e, i))
            continue;
        // Each printed scenario starts on a new page.
        EndPage(e);
        ScenarioPage page(e, i);
        page.Header();
        page.FirstDeathAssets();
        page.FirstDeathTaxes();
        // The second death, its conclusion and the children's comparison need a survivor. Without
        // one, the page ends after the first death's taxes.
        if (HasSecondParent(Case(e))) {
            page.SecondDeathAssets();
            page.SecondDeathTaxes();
            AddScenarioConclusion(e, page.results, "Eindconclusie");
            page.ChildrenComparison();
        }
        // The children's deaths matter only for a child with grandchildren: without one (a couple without
        // children among them) the section would be an empty heading over a total of nothing.
        if ((page.code == 9 || AnyScenarioIkOpa(Case(e))) && AnyChildWithGrandchildren(e, i)) {
            if (page.code == 9)
                page.GrandparentChildrenDeath();
            else
                page.GrandchildrenAtChildrenDeath();
            // The tax of the second death beside the grandchildren's, named as what it is.
            if (HasSecondParent(Case(e))) {
                AddEmptyLine(e);
                AddLabelAmount(e, "Erfbelasting bij tweede overlijden", RightAmountColumn(e),
                               page.secondHalf.Erfbelasting);
            }
        }
        FlushPendingLines(e);
    }
    FlushPendingLines(e);
}
