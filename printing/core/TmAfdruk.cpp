#include "printing/core/TmAfdruk.h"

#include "base/StrTypes.h"
#include "base/errors.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "casecalc/VormVelden.h"
#include "printing/core/TmAfdrukInternal.h"
#include "printing/core/WinPrIns.h"
#include "printing/core/WinPrInsSettings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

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

namespace afdruk {

std::string CaseText(std::string_view text) { return LiteralText(text); }

std::string DateText(std::string_view date) { return FormatDateStr(date, '-'); }

int Survivor() { return OuderNr(LangstlevendeIndex) == ouder::Ouder2 ? ouder::Ouder2 : ouder::Ouder1; }

int FirstDying() { return OuderNr(EersteStervendeIndex) == ouder::Ouder2 ? ouder::Ouder2 : ouder::Ouder1; }

bool HasPrivateUnderAgreement()
{
    return OuderWaarden[FirstDying()][ouderwaarde::WaardeGroep] != 0 ||
           OuderWaarden[Survivor()][ouderwaarde::WaardeGroep] != 0;
}

std::int32_t FormValue(int regime, int form, int element)
{
    if (regime < 0 || regime > 1 || form < 1 || form > 10)
        return 0;
    return VormResultaten[regime][form][element];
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
    std::string names = CaseText(Str40[str40::NaamOuder1].view());
    if (!Str40[str40::NaamOuder2].empty())
        names += "  /  " + CaseText(Str40[str40::NaamOuder2].view());
    AddHeaderLine(names);
    AddHeaderLine(CaseText(Str40[str40::Adres].view()));
    AddHeaderLine(LeftField(CaseText(Str40[str40::PostcodePlaats].view()), e.LineWidth));
    AddHeaderLine(FullWidthRule());
}

void SetDeathOrderTexts()
{
    TReportBuilderState& b = ReportBuilder();
    if (Kar1[kar1::WieEerst] == "2") {
        b.FirstDyingText = Str40[str40::GeslachtOuder2] == "v" ? "ouder 2 (vrouw)" : "ouder 2 (man)";
        b.SurvivorTerm = Str40[str40::GeslachtOuder1] == "v" ? "weduwe" : "weduwnaar";
    } else if (Kar1[kar1::WieEerst] == "1") {
        b.FirstDyingText = Str40[str40::GeslachtOuder1] == "v" ? "ouder 1 (vrouw)" : "ouder 1 (man)";
        b.SurvivorTerm = Str40[str40::GeslachtOuder2] == "v" ? "weduwe" : "weduwnaar";
    } else {
        b.FirstDyingText = " ? ";
        b.SurvivorTerm = " ? ";
    }
}

void SuppressCurrencyForLargeEstate()
{
    if (Getallen[getal::WaardeGezamenlijk] > 9999999)
        PrintEngine().CurrencySigns = false;
}

namespace afdruk {

void AddParentLines(const char* caption, int nameIndex, int sexIndex, int birthIndex, int parent)
{
    AddReportLine(std::string(caption) + ShadedField(CaseText(Str40[nameIndex].view()), 40));
    AddReportLine("Geslacht               _" + ShadedField(CaseText(Str40[sexIndex].view()), 1));
    AddReportLine("Geboortedatum          _" + ShadedField(DateText(Str40[birthIndex].view()), 10) + " _Leeftijd " +
                  "_" + ShadedField(" " + IntToText(OuderWaarden[parent][ouderwaarde::Leeftijd]), 3));
}

std::string GrandchildRemark(int child)
{
    const std::int32_t n = Kinderen[child].Kleinkinderen;
    if (n >= 2)
        return " (heeft " + IntToText(n) + " kinderen)";
    if (n == 1)
        return " (heeft 1 kind)";
    return {};
}

// Up to and including the children; the scenario section has its own parent-2 and child remarks.
void AddPersonaliaTop(bool scenarioForm)
{
    SetDeathOrderTexts();
    AddHeading("Persoonlijke gegevens");
    AddReportLine("Datum berekening       _" + ShadedField(DateText(CalculationDate()), 10) +
                  "_ = datum eerste overlijden");
    AddEmptyLine();
    AddParentLines("Ouder 1                _", str40::NaamOuder1, str40::GeslachtOuder1, str40::GebDatumOuder1,
                   ouder::Ouder1);
    AddEmptyLine();
    if (!scenarioForm || !Str40[str40::GebDatumOuder2].empty())
        AddParentLines("Ouder 2                _", str40::NaamOuder2, str40::GeslachtOuder2, str40::GebDatumOuder2,
                       ouder::Ouder2);
    else
        AddReportLine("Geen tweede ouder opgegeven");
    AddEmptyLine();
    AddReportLine("Aantal kinderen        _" + ShadedField(" " + IntToText(AantalKinderen), 2));
    const bool allJoint = AantalKinderen == AantalKinderenOvl1 && AantalKinderen == AantalKinderenOvl2;
    for (int i = 1; i <= 8; ++i) {
        const TKindRecord& k = Kinderen[i];
        if (k.GebDatum.empty())
            continue;
        std::string remark;
        if (scenarioForm && k.Naam.view().find("(+)") != std::string_view::npos) {
            remark = " (plaatsvervulling door " + IntToText(Plaatsvervulling[i]) + " kleinkinderen)";
        } else if (!allJoint) {
            if (k.ErftVan == 1 || k.ErftVan == 2)
                remark =
                    " (kind van alleen " +
                    CaseText(Trim(k.ErftVan == 1 ? Str40[str40::NaamOuder1].view() : Str40[str40::NaamOuder2].view())) +
                    ")";
            else
                remark = " (gezamenlijk kind)";
        }
        remark += GrandchildRemark(i);
        AddReportLine(LeftField(CaseText(k.Naam.view()), 23) + "_" + DateText(k.GebDatum.view()) + remark);
    }
}

} // namespace afdruk

void AddPersonaliaSection()
{
    const TReportBuilderState& b = ReportBuilder();
    const int p = Survivor();
    AddPersonaliaTop(false);
    AddEmptyLine();
    AddReportLine("Berekening bij verondersteld eerste overlijden van " + b.FirstDyingText);
    AddReportLine("en tweede overlijden na_" + ShadedField(" " + IntToText(Getallen[getal::JarenTussen]), 4) +
                  " jaar.");
    AddReportLine("(levensverwachting  =  _" + ShadedField(" " + FormatFloatComma(JarenTotTweedeOverlijden, 6, 3), 6) +
                  " jaar)");
    AddEmptyLine();
    AddLabelAmount("Pensioen/lijfrente per jaar_" + b.SurvivorTerm, AC2(),
                   OuderWaarden[p][ouderwaarde::PensioenLijfrente]);
    if (OuderWaarden[p][ouderwaarde::PensioenLijfrente] != 0)
        AddLabelAmount("Imputatie op vrijstelling", AC2(), OuderWaarden[p][ouderwaarde::Imputatie]);
    AddLabelAmountNonZero("Levensverzekering", AC2(), OuderWaarden[p][ouderwaarde::LevensVerzekering]);
    AddLabelAmountNonZero("Kapitaalverzekering met lijfrenteclausule", AC2(),
                          OuderWaarden[p][ouderwaarde::KapitaalLijfrente]);
    AddReportLine("Factor kapitalisatie              _:_" + FormatFloatComma(FactorKapitalisatie, 5, 0) + "  (" +
                  IntToText(OuderWaarden[p][ouderwaarde::Leeftijd]) + " jaar)");
    AddReportLine("Oprenting erfbelasting            _:_" + FormatFloatComma(OprentingsPerc, 5, 3) + "%");
    AddEmptyLine();
    AddReportLine("Wettelijke verdeling");
    AddReportLine("Percentage wettelijke rente       _:_" + FormatFloatComma(WettelijkeRentePerc, 5, 2) + "%");
    AddReportLine("Oprenting vorderingen             _:_" + FormatFloatComma(OprentingVorderingenPerc, 5, 2) + "%");
    AddEmptyLine();
    AddReportLine("Ouderlijke boedelverdeling/wettelijke verdeling en afwijkend percentage:");
    AddReportLine("Percentage rente op vordering     _:_" + FormatFloatComma(RentePercVordering, 5, 2) + "% " +
                  (Kar1[kar1::RenteSoort] == "s" ? "samengesteld" : "enkelvoudig"));
    if (!(Kar1[kar1::RenteSoort] == "s"))
        AddReportLine("Is als samengestelde rente        _:_" + FormatFloatComma(RentePercSamengesteldKopie, 5, 2) +
                      "%");
    AddReportLine("Percentage fictief vruchtgebr.    _:_" + FormatFloatComma(FictiefVruchtgebruikPerc, 5, 2) + "%");
    AddReportLine("Deel vruchtgebruik                _:_" + FormatFloatComma(DeelVruchtgebruikPerc, 5, 2) + "%");
    AddReportLine("Maximaal zonder fict. vruchtg.    _:_" + FormatFloatComma(RentePercZonderFictief, 5, 3) + "%");
    AddReportLine("Erfbelasting betaald door kinderen_:_" + YesNoText(Kar1[kar1::ErfbelDoorKinderen] == "j"));
    FlushPendingLines();
}

void AddAssetGroups()
{
    const std::int32_t totals[6] = {0,
                                    Getallen[getal::WaardeGezamenlijk],
                                    OuderWaarden[ouder::Ouder1][ouderwaarde::WaardeGroep],
                                    OuderWaarden[ouder::Ouder2][ouderwaarde::WaardeGroep],
                                    OuderWaarden[ouder::Ouder1][ouderwaarde::WaardePrive],
                                    OuderWaarden[ouder::Ouder2][ouderwaarde::WaardePrive]};
    const int ac1 = AC1();
    for (int g = 1; g <= 5; ++g) {
        if ((g == 1 || g == 3 || g == 5) && !HasSecondParent())
            continue;
        if (totals[g] == 0)
            continue;
        AddHeading(AssetGroupLabels[static_cast<std::size_t>(g)]);
        for (int r = 1; r <= 3; ++r)
            if (Bezit[g][r].Waarde != 0)
                AddLabelAmount(AssetRowLabels[static_cast<std::size_t>(r)], ac1, Bezit[g][r].Waarde);
        if (Bezit[g][4].Waarde != 0)
            AddEmptyLine();
        for (int r = 4; r <= 12; ++r) {
            const std::int32_t value = Bezit[g][r].Waarde;
            if (value == 0)
                continue;
            const char* label = AssetRowLabels[static_cast<std::size_t>(r)];
            const Ext growth = Bezit[g][r].Groei;
            if (r >= 11)
                AddLabelAmount(label, ac1, -static_cast<std::int64_t>(value));
            else if (growth < 0.000001L)
                AddLabelAmount(label, ac1, value);
            else
                AddReportLine(LeftField(label, ac1) + "_" + RightField(IntToText(value), 11) + "_ " +
                              FormatFloatComma(growth, 5, 2) + "%");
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
    AddLabelAmount("Gezamenlijk vermogen", ac2, Getallen[getal::WaardeGezamenlijk]);
    if (!HasPrivateUnderAgreement()) {
        AddLabelShadedAmount("Waarde erfenis bij eerste overlijden", ac2, FormValue(1, 1, vvNalatenschap));
    } else {
        AddLabelAmount("Bezittingen ouder 1", ac2, OuderWaarden[ouder::Ouder1][ouderwaarde::WaardeGroep]);
        AddLabelAmount("Bezittingen ouder 2", ac2, OuderWaarden[ouder::Ouder2][ouderwaarde::WaardeGroep]);
        AddReportLine("Waarde erfenis bij eerste overlijden van " + ReportBuilder().FirstDyingText);
        AddLabelShadedAmount(" _bij huwelijksvoorwaarden", ac2, FormValue(0, 1, vvNalatenschap));
        AddLabelShadedAmount(" _als huwelijksvoorwaarden worden opgeheven", ac2, FormValue(1, 1, vvNalatenschap));
    }
    if (GemWaardeOntwikkelingPerc != 0) {
        AddReportLine("Bij het tweede overlijden is rekening gehouden met");
        AddReportLine("een gemiddelde waarde-ontwikkeling per jaar van " +
                      FormatFloatComma(GemWaardeOntwikkelingPerc, 4, 2) + "%");
    }
    FlushPendingLines();
    if (Getallen[getal::TotaalSchenkingen] != 0) {
        AddHeading("Schenkingen");
        AddReportLine("Tussen de twee overlijdens is rekening gehouden met");
        AddLabelAmount("afname van het vermogen (wegens schenkingen) van", ac2, Getallen[getal::TotaalSchenkingen]);
        AddReportLine("(" + CurrencySymbol(1) + " " + FormatThousands(Getallen[getal::SchenkingPerKind], 5) +
                      " per kind per jaar)");
        if (Getallen[getal::SchenkingenMetGroei] != Getallen[getal::TotaalSchenkingen])
            AddLabelAmount("Rekening houdend met waarde-ontwikkeling is dit", ac2,
                           Getallen[getal::SchenkingenMetGroei]);
        AddLabelAmount("Hierover verschuldigde schenkbelasting", ac2, Getallen[getal::TotaalSchenkbelasting]);
        AddLabelAmountNonZero("Oprenting " + FormatFloatComma(OprentingsPerc, 5, 3) + "% hierover", ac2,
                              Getallen[getal::OprentingSchenkbelasting]);
        FlushPendingLines();
    }
    if (Getallen[getal::TotaalIntering] != 0) {
        AddHeading("Intering");
        AddReportLine("Tussen de twee overlijdens is rekening gehouden met");
        AddLabelAmount("afname van het vermogen (wegens intering) van", ac2, Getallen[getal::TotaalIntering]);
        AddReportLine("(" + CurrencySymbol(1) + " " + FormatThousands(Getallen[getal::InteringPerJaar], 5) +
                      " per jaar)");
        AddLabelAmount("Rekening houdend met waarde-ontwikkeling is dit", ac2, Getallen[getal::InteringMetGroei]);
        FlushPendingLines();
    }
}

void FormSectionBody()
{
    const int form = ReportBuilder().CurrentFormSection;
    SuppressCurrencyForLargeEstate();
    AddPersonaliaSection();
    AddAssetGroups();
    AddAssetSummary();
    if (!Str40[str40::GebDatumOuder2].empty() && !Str40[str40::GebDatumOuder1].empty())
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
    AddReportLine("Er is een rekenfout opgetreden doordat een eind- of tussenresultaat groter is dan toegestaan.");
    AddReportLine("Dit onderdeel kan daarom niet worden afgedrukt.");
    FlushPendingLines();
}

// A section prints from the case as its recalculation leaves it, and then puts every byte of the case back as it
// was: printing changes nothing that the pages show or the case file stores, also when it fails halfway.
bool RunPrepared(const std::function<void()>& body)
{
    ApplyReportPrintSettings();
    BuildPageHeader();
    CaseTransaction untouched; // never committed
    return RunReport([&body] {
        try {
            body();
        } catch (const CalcLimitError&) {
            ReportCalculationOverflow();
        }
    });
}

} // namespace

bool RunFormSection(int form)
{
    if (form < 1 || form > 7)
        return false;
    SetReportLayout();
    ReportBuilder().CurrentFormSection = static_cast<std::uint8_t>(form);
    SetDeathOrderTexts();
    return RunPrepared(FormSectionBody);
}

bool RunStoredFormSection() { return RunFormSection(ReportBuilder().StoredFormSection); }

bool RunSummarySection()
{
    SetReportLayout();
    return RunPrepared(SummarySectionBody);
}

bool RunIkOpaSection()
{
    SetReportLayout();
    return RunPrepared(AddIkOpaSection);
}

bool RunScenarioSection(bool conclusionsOnly)
{
    SetReportLayout();
    TReportBuilderState& b = ReportBuilder();
    if (b.ScenarioSelection.empty())
        b.ScenarioSelection = "1,2,3,4,5,6,7,8";
    b.ConclusionsOnly = conclusionsOnly;
    return RunPrepared(ScenarioSectionBody);
}

bool RunSection(int section)
{
    if (section >= 1 && section <= 7)
        return RunFormSection(section);
    switch (section) {
    case aoSamenvatting:
        return RunSummarySection();
    case aoIkOpa:
        return RunIkOpaSection();
    case aoScenarios:
        return RunScenarioSection(false);
    case aoScenarioConclusie:
        return RunScenarioSection(true);
    default:
        return false;
    }
}
