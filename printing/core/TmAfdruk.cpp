#include "printing/core/TmAfdruk.h"

#include "base/StrTypes.h"
#include "base/errors.h"
#include "casecalc/CalcContext.h"
#include "casecalc/CalcError.h"
#include "casecalc/CaseFields.h"
#include "casecalc/CaseHeirs.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalc.h"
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

struct SectionInfo
{
    const char* caption;
    const char* shortTitle;
};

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

const std::array<const char*, 6> AssetGroupLabels = {
    "",
    "Gezamenlijk vermogen",
    "Vermogen van ouder 1, priv\xE9 onder huwelijkse voorwaarden",
    "Vermogen van ouder 2, priv\xE9 onder huwelijkse voorwaarden",
    "Priv\xE9-vermogen ouder 1",
    "Priv\xE9-vermogen ouder 2",
};

const std::array<const char*, 13> AssetRowLabels = {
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

std::string SectionCaption(int section) { return section >= 1 && section <= 11 ? kSections[section - 1].caption : ""; }

bool SectionApplies(const TMvarsData& data, int section)
{
    return section < aoWettelijkeVerdeling || section > aoSamenvatting || FormsApply(data);
}

std::string SectionShortTitle(int section)
{
    return section >= 1 && section <= 11 ? kSections[section - 1].shortTitle : "";
}

TReportBuilderState& ReportBuilder()
{
    static TReportBuilderState state;
    return state;
}

void SetReportLayout()
{
    TPrintEngine& e = PrintEngine();
    e.LineWidth = 77;
    e.AmountColumn1 = 43;
    e.AmountColumn2 = 55;
    e.AmountColumn3 = 67;
}

ReportRun ReportRunOf(const TMvarsData& computed, const CalcContext& context)
{
    return {computed, context.fiscal.params, context.fiscal.currentYear};
}

namespace afdruk {

const TMvarsData& Case() { return PrintEngine().Run->data; }
const TJaarParameters& YearParameters() { return PrintEngine().Run->params; }
std::int32_t LifeTableYear() { return PrintEngine().Run->lifeTableYear; }

std::string CaseText(std::string_view text) { return LiteralText(text); }

std::string DateText(std::string_view date) { return FormatDateStr(date, '-'); }

int Survivor() { return OuderNr(Case().LangstlevendeIndex) == ouder::Ouder2 ? ouder::Ouder2 : ouder::Ouder1; }

int FirstDying() { return OuderNr(Case().EersteStervendeIndex) == ouder::Ouder2 ? ouder::Ouder2 : ouder::Ouder1; }

bool HasPrivateUnderAgreement()
{
    return Case().OuderWaarden[FirstDying()][ouderwaarde::WaardeGroep] != 0 ||
           Case().OuderWaarden[Survivor()][ouderwaarde::WaardeGroep] != 0;
}

std::int32_t FormValue(int regime, int form, int element)
{
    if (regime < 0 || regime > 1 || form < 1 || form > 10)
        return 0;
    return Case().VormResultaten[regime][form][element];
}

int AC1() { return PrintEngine().AmountColumn1; }
int AC2() { return PrintEngine().AmountColumn2; }
int AC3() { return PrintEngine().AmountColumn3; }

} // namespace afdruk

using namespace afdruk;

void ApplyReportPrintSettings()
{
    PrintEngine().UseReportMargins = true;
    WinPrinterCalc();
}

void BuildPageHeader()
{
    TPrintEngine& e = PrintEngine();
    e.CurrencyKind = 1;
    ClearPageHeader();
    AddHeaderLine("Quilvaart 2022");
    AddHeaderLine("");
    std::string names = CaseText(Case().Str40[str40::NaamOuder1].view());
    if (!Case().Str40[str40::NaamOuder2].empty())
        names += "  /  " + CaseText(Case().Str40[str40::NaamOuder2].view());
    AddHeaderLine(names);
    AddHeaderLine(CaseText(Case().Str40[str40::Adres].view()));
    AddHeaderLine(LeftField(CaseText(Case().Str40[str40::PostcodePlaats].view()), e.LineWidth));
    AddHeaderLine(FullWidthRule());
}

void SetDeathOrderTexts(const TMvarsData& data)
{
    TReportBuilderState& b = ReportBuilder();
    if (data.Kar1[kar1::WieEerst] == "2") {
        b.FirstDyingText = data.Str40[str40::GeslachtOuder2] == "v" ? "ouder 2 (vrouw)" : "ouder 2 (man)";
        b.SurvivorTerm = data.Str40[str40::GeslachtOuder1] == "v" ? "weduwe" : "weduwnaar";
    } else if (data.Kar1[kar1::WieEerst] == "1") {
        b.FirstDyingText = data.Str40[str40::GeslachtOuder1] == "v" ? "ouder 1 (vrouw)" : "ouder 1 (man)";
        b.SurvivorTerm = data.Str40[str40::GeslachtOuder2] == "v" ? "weduwe" : "weduwnaar";
    } else {
        b.FirstDyingText = " ? ";
        b.SurvivorTerm = " ? ";
    }
}

void SuppressCurrencyForLargeEstate()
{
    if (Case().Getallen[getal::WaardeGezamenlijk] > 9999999)
        PrintEngine().CurrencySigns = false;
}

namespace afdruk {

void AddParentLines(const char* caption, int nameIndex, int sexIndex, int birthIndex, int parent)
{
    AddReportLine(std::string(caption) + ShadedField(CaseText(Case().Str40[nameIndex].view()), 40));
    AddReportLine("Geslacht               _" + ShadedField(CaseText(Case().Str40[sexIndex].view()), 1));
    AddReportLine("Geboortedatum          _" + ShadedField(DateText(Case().Str40[birthIndex].view()), 10) +
                  " _Leeftijd " + "_" +
                  ShadedField(" " + IntToText(Case().OuderWaarden[parent][ouderwaarde::Leeftijd]), 3));
}

std::string GrandchildRemark(int child)
{
    const std::int32_t n = Case().Kinderen[child].Kleinkinderen;
    if (n >= 2)
        return " (heeft " + IntToText(n) + " kinderen)";
    if (n == 1)
        return " (heeft 1 kind)";
    return {};
}

// Up to and including the children; the scenario section has its own parent-2 and child remarks.
void AddPersonaliaTop(bool scenarioForm)
{
    SetDeathOrderTexts(Case());
    AddHeading("Persoonlijke gegevens");
    AddReportLine("Datum berekening       _" + ShadedField(DateText(CalculationDate(Case())), 10) +
                  "_ = datum eerste overlijden");
    AddEmptyLine();
    AddParentLines("Ouder 1                _", str40::NaamOuder1, str40::GeslachtOuder1, str40::GebDatumOuder1,
                   ouder::Ouder1);
    AddEmptyLine();
    if (!Case().Str40[str40::GebDatumOuder2].empty())
        AddParentLines("Ouder 2                _", str40::NaamOuder2, str40::GeslachtOuder2, str40::GebDatumOuder2,
                       ouder::Ouder2);
    else
        AddReportLine("Geen tweede ouder opgegeven");
    AddEmptyLine();
    AddReportLine("Aantal kinderen        _" + ShadedField(" " + IntToText(Case().AantalKinderen), 2));
    const bool allJoint =
        Case().AantalKinderen == Case().AantalKinderenOvl1 && Case().AantalKinderen == Case().AantalKinderenOvl2;
    for (int i = 1; i <= 8; ++i) {
        const TKindRecord& k = Case().Kinderen[i];
        if (k.GebDatum.empty())
            continue;
        std::string remark;
        if (IsLeftOutChild(Case().Kinderen[i])) {
            // Said in its own line below the children.
        } else if (scenarioForm && IsDeceasedChild(Case(), i)) {
            remark = " (plaatsvervulling door " + IntToText(Case().Plaatsvervulling[i]) + " kleinkinderen)";
        } else if (!allJoint) {
            if (k.ErftVan == 1 || k.ErftVan == 2)
                remark = " (kind van alleen " +
                         CaseText(Trim(k.ErftVan == 1 ? Case().Str40[str40::NaamOuder1].view()
                                                      : Case().Str40[str40::NaamOuder2].view())) +
                         ")";
            else
                remark = " (gezamenlijk kind)";
        }
        remark += GrandchildRemark(i);
        AddReportLine(LeftField(CaseText(k.Naam.view()), 23) + "_" + DateText(k.GebDatum.view()) + remark);
    }
    for (int i = 1; i <= 8; ++i)
        if (IsLeftOutChild(Case().Kinderen[i]))
            AddReportLine(CaseText(LeftOutChildLine(Case(), i)));
}

} // namespace afdruk

void AddPersonaliaSection()
{
    const TReportBuilderState& b = ReportBuilder();
    const int p = Survivor();
    AddPersonaliaTop(false);
    AddEmptyLine();
    if (!FormsApply(Case())) {
        // No survivor or no child to divide with: the forms' section has this line instead of their figures.
        const std::string_view line = HasSecondParent(Case()) ? kFormsWithoutChildren : kFormsWithoutPartner;
        const std::size_t split = line.find("; ");
        AddReportLine(std::string(line.substr(0, split + 1)));
        AddReportLine(std::string(line.substr(split + 2)));
        FlushPendingLines();
        return;
    }
    AddReportLine("Berekening bij verondersteld eerste overlijden van " + b.FirstDyingText);
    AddReportLine("en tweede overlijden na_" + ShadedField(" " + IntToText(Case().Getallen[getal::JarenTussen]), 4) +
                  " jaar.");
    AddReportLine("(levensverwachting  =  _" +
                  ShadedField(" " + FormatFloatComma(Case().JarenTotTweedeOverlijden, 6, 3), 6) + " jaar)");
    AddEmptyLine();
    AddLabelAmount("Pensioen/lijfrente per jaar_" + b.SurvivorTerm, AC2(),
                   Case().OuderWaarden[p][ouderwaarde::PensioenLijfrente]);
    if (Case().OuderWaarden[p][ouderwaarde::PensioenLijfrente] != 0)
        AddLabelAmount("Imputatie op vrijstelling", AC2(), Case().OuderWaarden[p][ouderwaarde::Imputatie]);
    AddLabelAmountNonZero("Levensverzekering", AC2(), Case().OuderWaarden[p][ouderwaarde::LevensVerzekering]);
    AddLabelAmountNonZero("Kapitaalverzekering met lijfrenteclausule", AC2(),
                          Case().OuderWaarden[p][ouderwaarde::KapitaalLijfrente]);
    AddReportLine("Factor kapitalisatie              _:_" + FormatFloatComma(Case().FactorKapitalisatie, 5, 0) + "  (" +
                  IntToText(Case().OuderWaarden[p][ouderwaarde::Leeftijd]) + " jaar)");
    AddReportLine("Oprenting erfbelasting            _:_" + FormatFloatComma(Case().OprentingsPerc, 5, 3) + "%");
    AddEmptyLine();
    AddReportLine("Wettelijke verdeling");
    AddReportLine("Percentage wettelijke rente       _:_" + FormatFloatComma(Case().WettelijkeRentePerc, 5, 2) + "%");
    AddReportLine("Oprenting vorderingen             _:_" + FormatFloatComma(Case().OprentingVorderingenPerc, 5, 2) +
                  "%");
    AddEmptyLine();
    AddReportLine("Ouderlijke boedelverdeling/wettelijke verdeling en afwijkend percentage:");
    AddReportLine("Percentage rente op vordering     _:_" + FormatFloatComma(Case().RentePercVordering, 5, 2) + "% " +
                  (Case().Kar1[kar1::RenteSoort] == "s" ? "samengesteld" : "enkelvoudig"));
    if (!(Case().Kar1[kar1::RenteSoort] == "s"))
        AddReportLine("Is als samengestelde rente        _:_" +
                      FormatFloatComma(Case().RentePercSamengesteldKopie, 5, 2) + "%");
    AddReportLine("Percentage fictief vruchtgebr.    _:_" + FormatFloatComma(Case().FictiefVruchtgebruikPerc, 5, 2) +
                  "%");
    AddReportLine("Deel vruchtgebruik                _:_" + FormatFloatComma(Case().DeelVruchtgebruikPerc, 5, 2) + "%");
    AddReportLine("Maximaal zonder fict. vruchtg.    _:_" + FormatFloatComma(Case().RentePercZonderFictief, 5, 3) +
                  "%");
    AddReportLine("Erfbelasting betaald door kinderen_:_" + YesNoText(Case().Kar1[kar1::ErfbelDoorKinderen] == "j"));
    FlushPendingLines();
}

void AddAssetGroups()
{
    const std::int32_t totals[6] = {0,
                                    Case().Getallen[getal::WaardeGezamenlijk],
                                    Case().OuderWaarden[ouder::Ouder1][ouderwaarde::WaardeGroep],
                                    Case().OuderWaarden[ouder::Ouder2][ouderwaarde::WaardeGroep],
                                    Case().OuderWaarden[ouder::Ouder1][ouderwaarde::WaardePrive],
                                    Case().OuderWaarden[ouder::Ouder2][ouderwaarde::WaardePrive]};
    const int ac1 = AC1();
    for (int g = 1; g <= 5; ++g) {
        if ((g == 1 || g == 3 || g == 5) && !HasSecondParent(Case()))
            continue;
        if (totals[g] == 0)
            continue;
        AddHeading(AssetGroupLabels[static_cast<std::size_t>(g)]);
        // The values of the enterprise that lead to its conserved value stand apart: the total adds only the
        // conserved value.
        bool enterpriseValues = false;
        for (int r = bezitrij::LiquidatiewaardeOV; r <= bezitrij::AandeelOV; ++r) {
            if (Case().Bezit[g][r].Waarde == 0)
                continue;
            if (!enterpriseValues)
                AddReportLine("Ter informatie, niet opgeteld:");
            enterpriseValues = true;
            AddLabelAmount(AssetRowLabels[static_cast<std::size_t>(r)], ac1, Case().Bezit[g][r].Waarde);
        }
        if (enterpriseValues)
            AddEmptyLine();
        for (int r = 4; r <= 12; ++r) {
            const std::int32_t value = Case().Bezit[g][r].Waarde;
            if (value == 0)
                continue;
            const char* label = AssetRowLabels[static_cast<std::size_t>(r)];
            const Ext growth = Case().Bezit[g][r].Groei;
            if (r >= 11)
                AddLabelAmount(label, ac1, -static_cast<std::int64_t>(value));
            else if (growth < 0.000001L)
                AddLabelAmount(label, ac1, value);
            else
                AddReportLine(LeftField(label, ac1 - 1) + AmountField(value) + "  groei " +
                              Trim(FormatFloatComma(growth, 5, 2)) + "%");
        }
        AddPlusRule(ac1);
        AddAmountAt(ac1, totals[g]);
        FlushPendingLines();
    }
}

void AddAssetSummary()
{
    const int ac2 = AC2();
    AddHeading("Bezittingen");
    AddLabelAmount("Gezamenlijk vermogen", ac2, Case().Getallen[getal::WaardeGezamenlijk]);
    if (!HasPrivateUnderAgreement()) {
        AddLabelShadedAmount("Waarde erfenis bij eerste overlijden", ac2, FormValue(1, 1, vvNalatenschap));
    } else {
        AddLabelAmount("Bezittingen ouder 1", ac2, Case().OuderWaarden[ouder::Ouder1][ouderwaarde::WaardeGroep]);
        AddLabelAmount("Bezittingen ouder 2", ac2, Case().OuderWaarden[ouder::Ouder2][ouderwaarde::WaardeGroep]);
        AddReportLine("Waarde erfenis bij eerste overlijden van " + ReportBuilder().FirstDyingText);
        AddLabelShadedAmount(" _bij huwelijksvoorwaarden", ac2, FormValue(0, 1, vvNalatenschap));
        AddLabelShadedAmount(" _als huwelijksvoorwaarden worden opgeheven", ac2, FormValue(1, 1, vvNalatenschap));
    }
    if (Case().GemWaardeOntwikkelingPerc != 0) {
        AddReportLine("Bij het tweede overlijden is rekening gehouden met");
        AddReportLine("een gemiddelde waarde-ontwikkeling per jaar van " +
                      FormatFloatComma(Case().GemWaardeOntwikkelingPerc, 4, 2) + "%");
    }
    FlushPendingLines();
    if (Case().Getallen[getal::TotaalSchenkingen] != 0) {
        AddHeading("Schenkingen");
        AddReportLine("Tussen de twee overlijdens is rekening gehouden met");
        AddLabelAmount("afname van het vermogen (wegens schenkingen) van", ac2,
                       Case().Getallen[getal::TotaalSchenkingen]);
        AddReportLine("(" + CurrencySymbol(1) + " " +
                      FormatPrefixedInt64("", Case().Getallen[getal::SchenkingPerKind]) + " per kind per jaar)");
        if (Case().Getallen[getal::SchenkingenMetGroei] != Case().Getallen[getal::TotaalSchenkingen])
            AddLabelAmount("Rekening houdend met waarde-ontwikkeling is dit", ac2,
                           Case().Getallen[getal::SchenkingenMetGroei]);
        AddLabelAmount("Hierover verschuldigde schenkbelasting", ac2, Case().Getallen[getal::TotaalSchenkbelasting]);
        AddLabelAmountNonZero("Oprenting " + FormatFloatComma(Case().OprentingsPerc, 5, 3) + "% hierover", ac2,
                              Case().Getallen[getal::OprentingSchenkbelasting]);
        FlushPendingLines();
    }
    if (Case().Getallen[getal::TotaalIntering] != 0) {
        AddHeading("Intering");
        AddReportLine("Tussen de twee overlijdens is rekening gehouden met");
        AddLabelAmount("afname van het vermogen (wegens intering) van", ac2, Case().Getallen[getal::TotaalIntering]);
        AddReportLine("(" + CurrencySymbol(1) + " " + FormatPrefixedInt64("", Case().Getallen[getal::InteringPerJaar]) +
                      " per jaar)");
        AddLabelAmount("Rekening houdend met waarde-ontwikkeling is dit", ac2,
                       Case().Getallen[getal::InteringMetGroei]);
        FlushPendingLines();
    }
}

void FormSectionBody()
{
    const int form = ReportBuilder().CurrentFormSection;
    SuppressCurrencyForLargeEstate();
    AddPersonaliaSection();
    AddAssetGroups();
    if (!FormsApply(Case()))
        return;
    AddAssetSummary();
    if (!Case().Str40[str40::GebDatumOuder2].empty() && !Case().Str40[str40::GebDatumOuder1].empty())
        AddFormCalculation(1, form);
    if (HasPrivateUnderAgreement())
        AddFormCalculation(0, form);
}

namespace {

// A section whose calculation goes beyond the amounts the program can hold says so in the report, where its figures
// would have been, and the sections after it still print.
void ReportCalculationOverflow()
{
    ClearPendingLines();
    AddEmptyLine();
    AddReportLine(std::string(kCalcLimitText));
    AddReportLine("Dit onderdeel kan daarom niet worden afgedrukt.");
    FlushPendingLines();
}

// A section prints from the computed case it is given and changes nothing; a calculation of it that went beyond the
// amounts the program can hold (failed) is reported where the section's figures would have been.
bool RunPrepared(const ReportRun& run, const std::exception_ptr& failed, const std::function<void()>& body)
{
    ApplyReportPrintSettings();
    const ScopedOverride<const ReportRun*> scopedRun(PrintEngine().Run, &run);
    BuildPageHeader();
    return RunReport([&body, &failed] {
        try {
            if (failed)
                std::rethrow_exception(failed);
            body();
        } catch (const CalcLimitError&) {
            ReportCalculationOverflow();
        }
    });
}

} // namespace

bool RunFormSection(const ReportRun& run, int form)
{
    if (form < 1 || form > 7)
        return false;
    SetReportLayout();
    ReportBuilder().CurrentFormSection = static_cast<std::uint8_t>(form);
    SetDeathOrderTexts(run.data);
    return RunPrepared(run, nullptr, FormSectionBody);
}

bool RunStoredFormSection(const ReportRun& run) { return RunFormSection(run, ReportBuilder().StoredFormSection); }

bool RunSummarySection(const ReportRun& run)
{
    SetReportLayout();
    return RunPrepared(run, nullptr, SummarySectionBody);
}

bool RunIkOpaSection(const ReportRun& run)
{
    SetReportLayout();
    return RunPrepared(run, nullptr, AddIkOpaSection);
}

bool RunScenarioSection(const ReportRun& run, bool conclusionsOnly, const std::exception_ptr& failed)
{
    SetReportLayout();
    TReportBuilderState& b = ReportBuilder();
    if (b.ScenarioSelection.empty())
        b.ScenarioSelection = "1,2,3,4,5,6,7,8";
    b.ConclusionsOnly = conclusionsOnly;
    return RunPrepared(run, failed, ScenarioSectionBody);
}

bool SectionComputesScenarios(int section) { return section == aoScenarios || section == aoScenarioConclusie; }

bool RunSection(const ReportRun& run, int section, const std::exception_ptr& failed)
{
    if (section >= 1 && section <= 7)
        return RunFormSection(run, section);
    switch (section) {
    case aoSamenvatting:
        return RunSummarySection(run);
    case aoIkOpa:
        return RunIkOpaSection(run);
    case aoScenarios:
        return RunScenarioSection(run, false, failed);
    case aoScenarioConclusie:
        return RunScenarioSection(run, true, failed);
    default:
        return false;
    }
}
