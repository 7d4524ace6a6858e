/*
 * Builds the printed sections of a case report. Each Run*Section sets the fixed column layout,
 * points e.Run at a ReportRun (the computed case with its year parameters and life tables) for the
 * length of the run, builds the page header and hands a body to RunReport. Form sections print
 * personalia, asset groups, an asset summary and the form calculations; the summary, Ik-opa and
 * scenario sections have their own bodies. The afdruk helpers read the case only through e.Run, so
 * they work only inside such a run. ComputedCopy gives a section its own recomputed copy of the
 * case; a failure it captures is rethrown inside the run, and a CalcLimitError is printed where
 * the section's figures would be.
 */
#include "printing/core/TmAfdruk.h"

#include "base/StrTypes.h"
#include "base/errors.h"
#include "casecalc/CalcContext.h"
#include "casecalc/CalcError.h"
#include "casecalc/CaseFields.h"
#include "casecalc/CaseHeirs.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "casecalc/VormVelden.h"
#include "printing/core/TmAfdrukInternal.h"
#include "printing/core/WinPrIns.h"
#include "printing/core/WinPrInsSettings.h"

#include "base/ScopedOverride.h"
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Caption and short title of one report section.
struct SectionInfo
{
    const char* caption;
    const char* shortTitle;
};

// Indexed by section number minus one. SectionCaption and SectionShortTitle only read it for
// 1..kReportSections and give an empty string otherwise.
const SectionInfo kSections[] = {
    {"Wettelijke verdeling", "WetVerdel"},
    {"Gelijke erfdelen", "GelijkErf"},
    {"Ouderlijke boedelverd. (erfdeel)/Wettelijk (afw.perc)", "OudBvWV"},
    {"Ouderlijke boedelverdeling met % langstlevende", "OudBvP"},
    {"Vruchtgebruik", "Vruchtgebruik"},
    {"Vruchtgebruik met % langstlevende", "VruchtgebruikP"},
    {"Ik-vader-testament", "IkVader"},
    {"Samenvatting", "Samenvatting"},
    {"Ik-opa-testament", "IkOpa"},
    {"Scenarios", "Scenarios"},
    {"Conclusie scenarios", "Scenarios - conclusie"},
};

} // namespace

// Entry 0 is empty so that the asset group number g (1..kBezitGroups) indexes the array directly,
// as AddAssetGroups does with Bezit[g].
const std::array<const char*, kBezitGroups + 1> AssetGroupLabels = {
    "",
    "Gezamenlijk vermogen",
    "Vermogen van ouder 1, priv\xE9 onder huwelijkse voorwaarden",
    "Vermogen van ouder 2, priv\xE9 onder huwelijkse voorwaarden",
    "Priv\xE9-vermogen ouder 1",
    "Priv\xE9-vermogen ouder 2",
};

// Indexed by the bezitrij row constant, entry 0 empty. The three rows from LiquidatiewaardeOV to
// AandeelOV are the enterprise values that AddAssetGroups prints apart and leaves out of the
// total.
const std::array<const char*, bezitrij::OverigeSchulden + 1> AssetRowLabels = {
    "",
    "Liquidatiewaarde OV",
    "Goingconcernwaarde OV",
    "Aandeel OV",
    "Geconserveerde waarde OV",
    "Eigen woning a 100%",
    "Overige onroerende zaken",
    "Aanmerkelijk belangaandelen",
    "Overige effecten",
    "Liquide middelen",
    "Overige bezittingen",
    "Hypothecaire schulden",
    "Overige schulden",
};

std::string SectionCaption(int section)
{
    return section >= 1 && section <= kReportSections ? kSections[section - 1].caption : "";
}

// Ik-opa applies only when the grandparent's estate is above zero. Sections before
// aoWettelijkeVerdeling or after aoSamenvatting always apply; those from the first form up to the
// summary apply only when FormsApply holds.
bool SectionApplies(const TMvarsData& data, int section)
{
    // The Ik-opa testament works out a grandparent's estate: an empty Ik-opa page gives a page of zeros.
    if (section == aoIkOpa)
        return data.Getallen[getal::IkOpaBezitGrootouder] > 0;
    return section < aoWettelijkeVerdeling || section > aoSamenvatting || FormsApply(data);
}

std::string SectionShortTitle(int section)
{
    return section >= 1 && section <= kReportSections ? kSections[section - 1].shortTitle : "";
}

// A line is 77 characters wide, and the three amount columns are at 43, 55 and 67. Each
// Run*Section calls this before RunPrepared, so the page header and the
// Left/Middle/RightAmountColumn helpers use these values.
void SetReportLayout(TPrintEngine& e)
{
    e.LineWidth = 77;
    e.AmountColumn1 = 43;
    e.AmountColumn2 = 55;
    e.AmountColumn3 = 67;
}

// Pairs the computed case with the context's fiscal parameters, current year and life tables, in
// the order that ReportRun's data, params, lifeTableYear and lifeTables are read by the afdruk
// accessors.
ReportRun ReportRunOf(const TMvarsData& computed, const CalcContext& context)
{
    return {computed, context.fiscal.params, context.fiscal.currentYear, context.lifeTables};
}

// Copies the case and the context into objects this copy owns, so recalculation never touches the
// originals. With scenarios, the case is first recalculated with derived claim rates and then its
// scenarios are computed.
ComputedCopy::ComputedCopy(const TMvarsData& original, const CalcContext& originalContext, bool scenarios,
                           std::exception_ptr& failed)
    : data(std::make_unique<TMvarsData>(original)), context(std::make_unique<CalcContext>(originalContext))
{
    try {
        if (scenarios) {
            RecalcCase(*data, *context, ClaimRates::Derive);
            CalcScenarios(*data, *context);
        }
        // A copy of a record whose chart points were left for later gets them as the record would.
        EnsureChartPoints(*data, *context);
    } catch (...) {
        // Any exception is stored, not thrown, so the copy still exists and the sections can run.
        // RunPrepared rethrows it inside the section's run. If nothing throws, failed keeps the
        // value the caller gave it. A throw also skips the steps after it, including
        // EnsureChartPoints.
        failed = std::current_exception();
    }
}

ComputedCopy::~ComputedCopy() = default;

namespace afdruk {

// These accessors dereference e.Run, which RunPrepared sets only for the length of a run. Call
// them only from a section body.
const TMvarsData& Case(TPrintEngine& e) { return e.Run->data; }
const TJaarParameters& YearParameters(TPrintEngine& e) { return e.Run->params; }
std::int32_t LifeTableYear(TPrintEngine& e) { return e.Run->lifeTableYear; }
const LifeTableOverrides& LifeTables(TPrintEngine& e) { return e.Run->lifeTables; }

std::string CaseText(std::string_view text) { return LiteralText(text); }

// Dates are printed with '-' between their parts.
std::string DateText(std::string_view date) { return FormatDateStr(date, '-'); }

// Any index that is not parent 2, an unknown one included, maps to parent 1. The result is always
// a valid parent slot for OuderWaarden.
int Survivor(TPrintEngine& e)
{
    return OuderNr(Case(e).LangstlevendeIndex) == ouder::Ouder2 ? ouder::Ouder2 : ouder::Ouder1;
}

int FirstDying(TPrintEngine& e)
{
    return OuderNr(Case(e).EersteStervendeIndex) == ouder::Ouder2 ? ouder::Ouder2 : ouder::Ouder1;
}

// True when either parent has a nonzero WaardeGroep value. This decides between the one-line and
// two-regime inheritance values in AddAssetSummary, and whether FormSectionBody adds the regime 0
// calculation.
bool HasPrivateUnderAgreement(TPrintEngine& e)
{
    return Case(e).OuderWaarden[FirstDying(e)][ouderwaarde::WaardeGroep] != 0 ||
           Case(e).OuderWaarden[Survivor(e)][ouderwaarde::WaardeGroep] != 0;
}

// A regime outside 0..kRegimes-1 or a form outside 1..kFormSlots gives 0 and reads nothing. For
// example, FormValue(e, 1, 1, vvNalatenschap) reads regime 1, form slot 1.
std::int32_t FormValue(TPrintEngine& e, int regime, int form, int element)
{
    if (regime < 0 || regime >= kRegimes || form < 1 || form > kFormSlots)
        return 0;
    return Case(e).VormResultaten[regime][form][element];
}

int LeftAmountColumn(TPrintEngine& e) { return e.AmountColumn1; }
int MiddleAmountColumn(TPrintEngine& e) { return e.AmountColumn2; }
int RightAmountColumn(TPrintEngine& e) { return e.AmountColumn3; }

} // namespace afdruk

using namespace afdruk;

// The report-margin flag is set before WinPrinterCalc, so that calculation runs with it on.
void ApplyReportPrintSettings(TPrintEngine& e)
{
    e.UseReportMargins = true;
    WinPrinterCalc(e);
}

// Reads the case, so it works only after RunPrepared has pointed e.Run at the run. The header is:
// the program title, an empty line, parent 1's name (with "  /  " and parent 2's name when parent
// 2 has one), the address, postcode and place padded to the line width, and a full-width rule.
void BuildPageHeader(TPrintEngine& e)
{
    e.CurrencyKind = 1;
    ClearPageHeader(e);
    AddHeaderLine(e, "Quilvaart 2022");
    AddHeaderLine(e, "");
    std::string names = CaseText(Case(e).Str40[str40::NaamOuder1].view());
    if (!Case(e).Str40[str40::NaamOuder2].empty())
        names += "  /  " + CaseText(Case(e).Str40[str40::NaamOuder2].view());
    AddHeaderLine(e, names);
    AddHeaderLine(e, CaseText(Case(e).Str40[str40::Adres].view()));
    AddHeaderLine(e, LeftField(CaseText(Case(e).Str40[str40::PostcodePlaats].view()), e.LineWidth));
    AddHeaderLine(e, FullWidthRule(e));
}

// Takes the case explicitly because RunFormSection calls it before e.Run is set. A sex of "v"
// gives the female term and any other value the male one. For example, if parent 1 dies first and
// parent 2 is "v", the texts are "ouder 1 (...)" and "weduwe". If FirstToDie names neither parent,
// both texts become " ? ".
void SetDeathOrderTexts(TPrintEngine& e, const TMvarsData& data)
{
    TReportBuilderState& b = e.Builder;
    const WhoDiesFirst first = FirstToDie(data);
    if (first == WhoDiesFirst::Parent2) {
        b.FirstDyingText = data.Str40[str40::GeslachtOuder2] == "v" ? "ouder 2 (vrouw)" : "ouder 2 (man)";
        b.SurvivorTerm = data.Str40[str40::GeslachtOuder1] == "v" ? "weduwe" : "weduwnaar";
    } else if (first == WhoDiesFirst::Parent1) {
        b.FirstDyingText = data.Str40[str40::GeslachtOuder1] == "v" ? "ouder 1 (vrouw)" : "ouder 1 (man)";
        b.SurvivorTerm = data.Str40[str40::GeslachtOuder2] == "v" ? "weduwe" : "weduwnaar";
    } else {
        b.FirstDyingText = " ? ";
        b.SurvivorTerm = " ? ";
    }
}

// A joint estate above 9999999 turns currency signs off on the engine. Nothing here turns them
// back on.
void SuppressCurrencyForLargeEstate(TPrintEngine& e)
{
    if (Case(e).Getallen[getal::WaardeGezamenlijk] > 9999999)
        e.CurrencySigns = false;
}

namespace afdruk {

// Prints three lines: the name shaded over 40 characters, the sex over 1, and the birth date over
// 10 followed by the age, with a leading space, over 3.
void AddParentLines(TPrintEngine& e, const char* caption, int nameIndex, int sexIndex, int birthIndex, int parent)
{
    AddReportLine(e, std::string(caption) + ShadedField(CaseText(Case(e).Str40[nameIndex].view()), 40));
    AddReportLine(e, "Geslacht               _" + ShadedField(CaseText(Case(e).Str40[sexIndex].view()), 1));
    AddReportLine(e, "Geboortedatum          _" + ShadedField(DateText(Case(e).Str40[birthIndex].view()), 10) +
                         " _Leeftijd " + "_" +
                         ShadedField(" " + IntToText(Case(e).OuderWaarden[parent][ouderwaarde::Leeftijd]), 3));
}

// For example, 3 grandchildren give " (heeft 3 kinderen)", 1 gives the singular form, and 0 or
// fewer give no remark.
std::string GrandchildRemark(TPrintEngine& e, int child)
{
    const std::int32_t n = Case(e).Kinderen[child].Kleinkinderen;
    if (n >= 2)
        return " (heeft " + IntToText(n) + " kinderen)";
    if (n == 1)
        return " (heeft 1 kind)";
    return {};
}

// Up to and including the children; the scenario section has its own parent-2 and child remarks.
void AddPersonaliaTop(TPrintEngine& e, bool scenarioForm)
{
    // The death-order texts are set again from the run's case, so the child remarks and later
    // lines use this case.
    SetDeathOrderTexts(e, Case(e));
    AddHeading(e, "Persoonlijke gegevens");
    AddReportLine(e, "Datum berekening       _" + ShadedField(DateText(CalculationDate(Case(e))), 10) +
                         "_ = datum eerste overlijden");
    AddEmptyLine(e);
    AddParentLines(e, "Ouder 1                _", str40::NaamOuder1, str40::GeslachtOuder1, str40::GebDatumOuder1,
                   ouder::Ouder1);
    AddEmptyLine(e);
    if (HasSecondParent(Case(e)))
        AddParentLines(e, "Ouder 2                _", str40::NaamOuder2, str40::GeslachtOuder2, str40::GebDatumOuder2,
                       ouder::Ouder2);
    else
        AddReportLine(e, "Geen tweede ouder opgegeven");
    AddEmptyLine(e);
    AddReportLine(e, "Aantal kinderen        _" + ShadedField(" " + IntToText(Case(e).AantalKinderen), 2));
    // When every child counts at both deaths, no child gets a remark about which parent it is
    // from.
    const bool allJoint =
        Case(e).AantalKinderen == Case(e).AantalKinderenOvl1 && Case(e).AantalKinderen == Case(e).AantalKinderenOvl2;
    for (int i = 1; i <= kChildren; ++i) {
        const TKindRecord& k = Case(e).Kinderen[i];
        if (!ChildExists(k))
            continue;
        std::string remark;
        if (IsLeftOutChild(Case(e).Kinderen[i])) {
            // Said in its own line below the children.
        } else if (scenarioForm && IsDeceasedChild(Case(e), i)) {
            remark = " (plaatsvervulling door " + IntToText(Case(e).Plaatsvervulling[i]) + " kleinkinderen)";
        } else if (!allJoint && HasSecondParent(Case(e))) {
            // Alone, every child is the client's own: no child is joint or of one parent.
            if (k.ErftVan == 1 || k.ErftVan == 2)
                remark = " (kind van alleen " +
                         CaseText(Trim(k.ErftVan == 1 ? Case(e).Str40[str40::NaamOuder1].view()
                                                      : Case(e).Str40[str40::NaamOuder2].view())) +
                         ")";
            else
                remark = " (gezamenlijk kind)";
        }
        // Appended after any remark above. A child of parent 1 alone with 2 grandchildren reads "
        // (kind van alleen <name>) (heeft 2 kinderen)". A left-out child gets only this part here.
        remark += GrandchildRemark(e, i);
        // The child's name is padded to 23 characters, followed by the birth date and the remarks.
        AddReportLine(e, LeftField(CaseText(k.Naam.view()), 23) + "_" + DateText(k.GebDatum.view()) + remark);
    }
    // Left-out children are listed after all the others, one line each.
    for (int i = 1; i <= kChildren; ++i)
        if (IsLeftOutChild(Case(e).Kinderen[i]))
            AddReportLine(e, CaseText(LeftOutChildLine(Case(e), i)));
}

} // namespace afdruk

// The amounts below are the survivor's (p). When the forms do not apply, only the top part and an
// explanatory text are printed; FormSectionBody then also stops after the asset groups.
void AddPersonaliaSection(TPrintEngine& e)
{
    const TReportBuilderState& b = e.Builder;
    const int p = Survivor(e);
    AddPersonaliaTop(e, false);
    AddEmptyLine(e);
    if (!FormsApply(Case(e))) {
        // No survivor or no child to divide with: the forms' section has this line instead of their figures.
        const std::string_view line = HasSecondParent(Case(e)) ? kFormsWithoutChildren : kFormsWithoutPartner;
        // The text is split after "; ". The first line keeps the semicolon (split + 1) and the
        // second starts after the space (split + 2), so "A; B" prints as "A;" and "B".
        const std::size_t split = line.find("; ");
        AddReportLine(e, std::string(line.substr(0, split + 1)));
        AddReportLine(e, std::string(line.substr(split + 2)));
        FlushPendingLines(e);
        return;
    }
    AddReportLine(e, "Berekening bij verondersteld eerste overlijden van " + b.FirstDyingText);
    AddReportLine(e, "en tweede overlijden na_" +
                         ShadedField(" " + IntToText(Case(e).Getallen[getal::JarenTussen]), 4) + " jaar.");
    // The life expectancy is printed with three decimals.
    AddReportLine(e, "(levensverwachting  =  _" +
                         ShadedField(" " + FormatFloatComma(Case(e).JarenTotTweedeOverlijden, 6, 3), 6) + " jaar)");
    AddEmptyLine(e);
    AddLabelAmount(e, "Pensioen/lijfrente per jaar_" + b.SurvivorTerm, MiddleAmountColumn(e),
                   Case(e).OuderWaarden[p][ouderwaarde::PensioenLijfrente]);
    // The imputation line appears only when there is a pension or annuity.
    if (Case(e).OuderWaarden[p][ouderwaarde::PensioenLijfrente] != 0)
        AddLabelAmount(e, "Imputatie op vrijstelling", MiddleAmountColumn(e),
                       Case(e).OuderWaarden[p][ouderwaarde::Imputatie]);
    AddLabelAmountNonZero(e, "Levensverzekering", MiddleAmountColumn(e),
                          Case(e).OuderWaarden[p][ouderwaarde::LevensVerzekering]);
    AddLabelAmountNonZero(e, "Kapitaalverzekering met lijfrenteclausule", MiddleAmountColumn(e),
                          Case(e).OuderWaarden[p][ouderwaarde::KapitaalLijfrente]);
    AddReportLine(e, "Factor kapitalisatie              _:_" + FormatFloatComma(Case(e).FactorKapitalisatie, 5, 0) +
                         "  (" + IntToText(Case(e).OuderWaarden[p][ouderwaarde::Leeftijd]) + " jaar)");
    AddReportLine(e, "Oprenting erfbelasting            _:_" + FormatFloatComma(Case(e).OprentingsPerc, 5, 3) + "%");
    AddEmptyLine(e);
    AddReportLine(e, "Wettelijke verdeling");
    AddReportLine(e,
                  "Percentage wettelijke rente       _:_" + FormatFloatComma(Case(e).WettelijkeRentePerc, 5, 2) + "%");
    AddReportLine(e, "Oprenting vorderingen             _:_" +
                         FormatFloatComma(Case(e).OprentingVorderingenPerc, 5, 2) + "%");
    AddEmptyLine(e);
    AddReportLine(e, "Ouderlijke boedelverdeling/wettelijke verdeling en afwijkend percentage:");
    // A RenteSoort of "s" prints the rate as compound. Any other value prints it as simple and
    // adds the equivalent compound rate on the next line.
    AddReportLine(e, "Percentage rente op vordering     _:_" + FormatFloatComma(Case(e).RentePercVordering, 5, 2) +
                         "% " + (Case(e).Kar1[kar1::RenteSoort] == "s" ? "samengesteld" : "enkelvoudig"));
    if (!(Case(e).Kar1[kar1::RenteSoort] == "s"))
        AddReportLine(e, "Is als samengestelde rente        _:_" +
                             FormatFloatComma(Case(e).RentePercSamengesteldKopie, 5, 2) + "%");
    AddReportLine(e, "Percentage fictief vruchtgebr.    _:_" +
                         FormatFloatComma(Case(e).FictiefVruchtgebruikPerc, 5, 2) + "%");
    AddReportLine(e, "Deel vruchtgebruik                _:_" + FormatFloatComma(Case(e).DeelVruchtgebruikPerc, 5, 2) +
                         "%");
    AddReportLine(e, "Maximaal zonder fict. vruchtg.    _:_" + FormatFloatComma(Case(e).RentePercZonderFictief, 5, 3) +
                         "%");
    AddReportLine(e,
                  "Erfbelasting betaald door kinderen_:_" + YesNoText(Case(e).Kar1[kar1::ErfbelDoorKinderen] == "j"));
    // Lines are buffered until they are flushed. ReportCalculationOverflow's ClearPendingLines
    // drops only what has not been flushed yet, so the sections printed before a failure stay.
    FlushPendingLines(e);
}

void AddAssetGroups(TPrintEngine& e)
{
    // Indexed by group number: 1 joint, 2 and 3 the parents' assets under the marriage agreement,
    // 4 and 5 their private assets. These are the same groups as AssetGroupLabels.
    const std::int32_t totals[6] = {0,
                                    Case(e).Getallen[getal::WaardeGezamenlijk],
                                    Case(e).OuderWaarden[ouder::Ouder1][ouderwaarde::WaardeGroep],
                                    Case(e).OuderWaarden[ouder::Ouder2][ouderwaarde::WaardeGroep],
                                    Case(e).OuderWaarden[ouder::Ouder1][ouderwaarde::WaardePrive],
                                    Case(e).OuderWaarden[ouder::Ouder2][ouderwaarde::WaardePrive]};
    const int leftColumn = LeftAmountColumn(e);
    for (int g = 1; g <= kBezitGroups; ++g) {
        // Without a second parent, groups 1, 3 and 5 (joint and parent 2's) are skipped, so only
        // parent 1's groups 2 and 4 can print.
        if ((g == 1 || g == 3 || g == 5) && !HasSecondParent(Case(e)))
            continue;
        // A group with a zero total is skipped as a whole, even if some of its rows are nonzero.
        if (totals[g] == 0)
            continue;
        // Alone, parent 1's assets are not private under a marriage contract.
        AddHeading(e, g == bgOuder1 && !HasSecondParent(Case(e)) ? "Vermogen ouder 1"
                                                                 : AssetGroupLabels[static_cast<std::size_t>(g)]);
        // The values of the enterprise that lead to its conserved value stand apart: the total adds only the
        // conserved value.
        bool enterpriseValues = false;
        for (int r = bezitrij::LiquidatiewaardeOV; r <= bezitrij::AandeelOV; ++r) {
            if (Case(e).Bezit[g][r].Waarde == 0)
                continue;
            // The "not added" caption is printed once, before the first nonzero enterprise value,
            // and not at all when all three are zero.
            if (!enterpriseValues)
                AddReportLine(e, "Ter informatie, niet opgeteld:");
            enterpriseValues = true;
            AddLabelAmount(e, AssetRowLabels[static_cast<std::size_t>(r)], leftColumn, Case(e).Bezit[g][r].Waarde);
        }
        if (enterpriseValues)
            AddEmptyLine(e);
        for (int r = bezitrij::GeconserveerdeWaardeOV; r <= bezitrij::OverigeSchulden; ++r) {
            const std::int32_t value = Case(e).Bezit[g][r].Waarde;
            if (value == 0)
                continue;
            const char* label = AssetRowLabels[static_cast<std::size_t>(r)];
            const Ext growth = Case(e).Bezit[g][r].Groei;
            // Debts are printed negated. They are widened to 64 bits first, so even the most
            // negative 32-bit value negates exactly.
            if (r >= bezitrij::HypothecaireSchulden)
                AddLabelAmount(e, label, leftColumn, -static_cast<std::int64_t>(value));
            else if (growth < 0.000001L)
                AddLabelAmount(e, label, leftColumn, value);
            else
                AddReportLine(e, LeftField(label, leftColumn - 1) + AmountField(e, value) + "  groei " +
                                     Trim(FormatFloatComma(growth, 5, 2)) + "%");
        }
        AddPlusRule(e, leftColumn);
        // The total printed is the group's stored total from totals, not a sum of the rows shown
        // above.
        AddAmountAt(e, leftColumn, totals[g]);
        FlushPendingLines(e);
    }
}

void AddAssetSummary(TPrintEngine& e)
{
    const int middleColumn = MiddleAmountColumn(e);
    AddHeading(e, "Bezittingen");
    AddLabelAmount(e, "Gezamenlijk vermogen", middleColumn, Case(e).Getallen[getal::WaardeGezamenlijk]);
    // Without private assets under an agreement, one inheritance value is shown, from regime 1.
    // With them, both parents' assets are listed, with regime 0 (agreement kept) and regime 1
    // (agreement lifted) side by side.
    if (!HasPrivateUnderAgreement(e)) {
        AddLabelShadedAmount(e, "Waarde erfenis bij eerste overlijden", middleColumn,
                             FormValue(e, 1, 1, vvNalatenschap));
    } else {
        AddLabelAmount(e, "Bezittingen ouder 1", middleColumn,
                       Case(e).OuderWaarden[ouder::Ouder1][ouderwaarde::WaardeGroep]);
        AddLabelAmount(e, "Bezittingen ouder 2", middleColumn,
                       Case(e).OuderWaarden[ouder::Ouder2][ouderwaarde::WaardeGroep]);
        AddReportLine(e, "Waarde erfenis bij eerste overlijden van " + e.Builder.FirstDyingText);
        AddLabelShadedAmount(e, " _bij huwelijksvoorwaarden", middleColumn, FormValue(e, 0, 1, vvNalatenschap));
        AddLabelShadedAmount(e, " _als huwelijksvoorwaarden worden opgeheven", middleColumn,
                             FormValue(e, 1, 1, vvNalatenschap));
    }
    if (Case(e).GemWaardeOntwikkelingPerc != 0) {
        AddReportLine(e, "Bij het tweede overlijden is rekening gehouden met");
        AddReportLine(e, "een gemiddelde waarde-ontwikkeling per jaar van " +
                             FormatFloatComma(Case(e).GemWaardeOntwikkelingPerc, 4, 2) + "%");
    }
    FlushPendingLines(e);
    // The gifts block appears only when gifts reduce the estate. Its line with value growth
    // appears only when that amount differs from the plain total.
    if (Case(e).Getallen[getal::TotaalSchenkingen] != 0) {
        AddHeading(e, "Schenkingen");
        AddReportLine(e, "Tussen de twee overlijdens is rekening gehouden met");
        AddLabelAmount(e, "afname van het vermogen (wegens schenkingen) van", middleColumn,
                       Case(e).Getallen[getal::TotaalSchenkingen]);
        AddReportLine(e, "(" + CurrencySymbol(e, 1) + " " +
                             FormatPrefixedInt64("", Case(e).Getallen[getal::SchenkingPerKind]) +
                             " per kind per jaar)");
        if (Case(e).Getallen[getal::SchenkingenMetGroei] != Case(e).Getallen[getal::TotaalSchenkingen])
            AddLabelAmount(e, "Rekening houdend met waarde-ontwikkeling is dit", middleColumn,
                           Case(e).Getallen[getal::SchenkingenMetGroei]);
        AddLabelAmount(e, "Hierover verschuldigde schenkbelasting", middleColumn,
                       Case(e).Getallen[getal::TotaalSchenkbelasting]);
        AddLabelAmountNonZero(e, "Oprenting " + FormatFloatComma(Case(e).OprentingsPerc, 5, 3) + "% hierover",
                              middleColumn, Case(e).Getallen[getal::OprentingSchenkbelasting]);
        FlushPendingLines(e);
    }
    // Unlike the gifts block, the spending block always prints the amount with value growth.
    if (Case(e).Getallen[getal::TotaalIntering] != 0) {
        AddHeading(e, "Intering");
        AddReportLine(e, "Tussen de twee overlijdens is rekening gehouden met");
        AddLabelAmount(e, "afname van het vermogen (wegens intering) van", middleColumn,
                       Case(e).Getallen[getal::TotaalIntering]);
        AddReportLine(e, "(" + CurrencySymbol(e, 1) + " " +
                             FormatPrefixedInt64("", Case(e).Getallen[getal::InteringPerJaar]) + " per jaar)");
        AddLabelAmount(e, "Rekening houdend met waarde-ontwikkeling is dit", middleColumn,
                       Case(e).Getallen[getal::InteringMetGroei]);
        FlushPendingLines(e);
    }
}

void FormSectionBody(TPrintEngine& e)
{
    // Set by RunFormSection just before this run.
    const int form = e.Builder.CurrentFormSection;
    // Runs first, so the currency-sign choice holds for every amount in the section.
    SuppressCurrencyForLargeEstate(e);
    AddPersonaliaSection(e);
    AddAssetGroups(e);
    if (!FormsApply(Case(e)))
        return;
    AddAssetSummary(e);
    // The regime 1 calculation needs a second parent and a birth date for parent 1. The regime 0
    // calculation needs private assets under an agreement. A case may print both, one or neither.
    if (HasSecondParent(Case(e)) && !Case(e).Str40[str40::GebDatumOuder1].empty())
        AddFormCalculation(e, 1, form);
    if (HasPrivateUnderAgreement(e))
        AddFormCalculation(e, 0, form);
}

namespace {

// A section whose calculation goes beyond the amounts the program can hold says so in the report, where its figures
// would have been, and the sections after it still print.
void ReportCalculationOverflow(TPrintEngine& e)
{
    // The figures of the failed section that are still pending are dropped, so only the message
    // appears in their place.
    ClearPendingLines(e);
    AddEmptyLine(e);
    AddReportLine(e, std::string(kCalcLimitText));
    AddReportLine(e, "Dit onderdeel kan daarom niet worden afgedrukt.");
    FlushPendingLines(e);
}

// A section prints from the computed case it is given and changes nothing; a calculation of it that went beyond the
// amounts the program can hold (failed) is reported where the section's figures would have been.
bool RunPrepared(TPrintEngine& e, const ReportRun& run, const std::exception_ptr& failed,
                 const std::function<void(TPrintEngine&)>& body)
{
    // The order matters. Print settings come first. Then e.Run points at the run, and
    // ScopedOverride restores it when this function returns. BuildPageHeader needs e.Run set. Then
    // the body runs inside RunReport.
    ApplyReportPrintSettings(e);
    const ScopedOverride<const ReportRun*> scopedRun(e.Run, &run);
    BuildPageHeader(e);
    return RunReport(e, [&e, &body, &failed] {
        try {
            // A failure captured earlier is rethrown here, so it is handled exactly like one
            // raised by the body. Only CalcLimitError is caught; any other exception leaves the
            // lambda.
            if (failed)
                std::rethrow_exception(failed);
            body(e);
        } catch (const CalcLimitError&) {
            ReportCalculationOverflow(e);
        }
    });
}

} // namespace

bool RunFormSection(TPrintEngine& e, const ReportRun& run, int form)
{
    // A form outside 1..kForms prints nothing and gives false.
    if (form < 1 || form > kForms)
        return false;
    SetReportLayout(e);
    e.Builder.CurrentFormSection = static_cast<std::uint8_t>(form);
    // Uses run.data, because e.Run is not yet pointed at this run.
    SetDeathOrderTexts(e, run.data);
    // Form sections pass no failure, so a captured one is never reported here.
    return RunPrepared(e, run, nullptr, FormSectionBody);
}

bool RunStoredFormSection(TPrintEngine& e, const ReportRun& run)
{
    // A stored value outside the form range gives false, through RunFormSection's check.
    return RunFormSection(e, run, e.Builder.StoredFormSection);
}

bool RunSummarySection(TPrintEngine& e, const ReportRun& run)
{
    SetReportLayout(e);
    return RunPrepared(e, run, nullptr, SummarySectionBody);
}

bool RunIkOpaSection(TPrintEngine& e, const ReportRun& run)
{
    SetReportLayout(e);
    return RunPrepared(e, run, nullptr, AddIkOpaSection);
}

bool RunScenarioSection(TPrintEngine& e, const ReportRun& run, bool conclusionsOnly, const std::exception_ptr& failed)
{
    SetReportLayout(e);
    TReportBuilderState& b = e.Builder;
    // An empty selection defaults to scenarios 1 to 8. The default stays on the builder for later
    // runs.
    if (b.ScenarioSelection.empty())
        b.ScenarioSelection = "1,2,3,4,5,6,7,8";
    b.ConclusionsOnly = conclusionsOnly;
    return RunPrepared(e, run, failed, ScenarioSectionBody);
}

// True only for the two scenario sections. These are the only sections to which RunSection passes
// a captured failure.
bool SectionComputesScenarios(int section) { return section == aoScenarios || section == aoScenarioConclusie; }

bool RunSection(TPrintEngine& e, const ReportRun& run, int section, const std::exception_ptr& failed)
{
    // Sections 1 to 7 are the form sections, and the section number is passed on as the form
    // number.
    if (section >= 1 && section <= 7)
        return RunFormSection(e, run, section);
    switch (section) {
    case aoSamenvatting:
        return RunSummarySection(e, run);
    case aoIkOpa:
        return RunIkOpaSection(e, run);
    case aoScenarios:
        return RunScenarioSection(e, run, false, failed);
    case aoScenarioConclusie:
        return RunScenarioSection(e, run, true, failed);
    // An unknown section prints nothing and gives false.
    default:
        return false;
    }
}
