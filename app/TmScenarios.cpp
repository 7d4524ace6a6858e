/*
 * Builds and drives the Scenarios page form, a notebook of six tabs whose grids and labels are
 * bound to the case's scenario records and their results. Pages 1 to 4 show a window of three
 * scenarios starting at FirstVisibleScenario; the previous and next buttons move that window, and
 * InitVarList binds it again. The results page binds all eight scenarios. Each calculation pass
 * recalculates the case and its scenarios together and puts the record back whole on failure;
 * while UpdateDispatch has raised m_editRecalc, overflow and range failures go on to the control.
 * Chart buttons reach charts only through a handler installed with SetScenarioChartHandler, kept
 * here in one static slot.
 */
#include "app/TmScenariosPrivate.h"

#include "app/CaseRecalc.h"
#include "app/Pages.h"
#include "app/TmMainLink.h"
#include "base/MessageBox.h"
#include "base/StrTypes.h"
#include "base/errors.h"
#include "casecalc/CalcError.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "controls/GraphBtn.h"
#include "controls/KolSGrid32.h"
#include "controls/VynComps.h"
#include "controls/VynLabel.h"
#include "controls/VynRBgrp.h"
#include "framework/VynMainLink.h"
#include "framework/wtAlg32VarList.h"
#include "platform/PageBuilder.h"
#include "platform/QtText.h"

#include <QVBoxLayout>

#include <cctype>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// Fills one contents record from its caption, level and notebook page, so ScenarioTocRecs can be a
// constant table.
TTocRec tocRec(const char* caption, int level, int page)
{
    TTocRec rec;
    rec.Caption = caption;
    rec.Level = level;
    rec.Page = page;
    return rec;
}

// A function-local static, so the slot exists on first use from any caller. It stays empty until
// SetScenarioChartHandler installs a handler, and while it is empty the chart buttons are
// disabled.
ScenarioChartHandler& chartHandler()
{
    static ScenarioChartHandler handler;
    return handler;
}

// The pages in their order: the tab captions.
constexpr std::array<const char*, 6> kPageNames = {"Start",           "Voor eerste ovl", "Eerste ovl",
                                                   "Voor tweede ovl", "Tweede ovl",      "Resultaten"};

// Gives the first character in lower case, or '\0' for an empty text; the cast to unsigned char
// keeps std::tolower defined for bytes above 127.
char lowerFirst(std::string_view text)
{
    return text.empty() ? '\0' : static_cast<char>(std::tolower(static_cast<unsigned char>(text.front())));
}

// The testament code of scenario s as the evaluation sets it. Read from the letter, so it holds also while
// the evaluation leaves the codes alone (a case without assets).
TScenarioTestament testamentCode(int s) { return TestamentCodeOf(Scenarios[s].TestamentLetter.view()); }

// Shown for IntOverflowError and RangeError, both by CalcPagina and for a chart button; CalcPagina
// adds kNotRecalculated after a CRLF.
constexpr std::string_view kOverflowText = "Er is een rekenfout opgetreden doordat een eind- of tussenresultaat groter "
                                           "is dan toegestaan.";
constexpr std::string_view kNotRecalculated = "De scenario's zijn niet opnieuw berekend: de getoonde uitkomsten "
                                              "zijn die van de vorige berekening.";

} // namespace

// One level-1 heading with page -1, then one level-2 entry for each notebook tab, pages 0 to 5 in
// kPageNames order; RegisterTocEntries copies all seven.
const std::array<TTocRec, 7> ScenarioTocRecs = {
    tocRec("Scenarios", 1, -1),        tocRec("Uitgangssituatie", 2, 0),       tocRec("Voor eerste overlijden", 2, 1),
    tocRec("Eerste overlijden", 2, 2), tocRec("Voor tweede overlijden", 2, 3), tocRec("Tweede overlijden", 2, 4),
    tocRec("Resultaten", 2, 5),
};

// Swaps in `handler` and returns the one it replaces, so the caller can put the old one back
// later. An empty handler turns the chart buttons off at the next UpdateControlStates.
ScenarioChartHandler SetScenarioChartHandler(ScenarioChartHandler handler)
{
    ScenarioChartHandler previous = std::move(chartHandler());
    chartHandler() = std::move(handler);
    return previous;
}

// The six tabs are made in kPageNames order, and each builder fills its own tab, so tab p is the
// page that the PagNr switches below handle as case p.
TfScenarios::TfScenarios(const TwoPhaseKey& key, QWidget* parent) : TVynSubForm(key, parent), d(new Private)
{
    setObjectName(QStringLiteral("Scenarios"));
    auto* notebook = new TVynNb(this);
    notebook->setObjectName(QStringLiteral("NbSfScenarios"));
    // A layout without margins lets the notebook fill the whole form.
    auto* formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->addWidget(notebook);
    std::array<QWidget*, 6> pages{};
    for (std::size_t p = 0; p < pages.size(); ++p)
        pages[p] = notebook->AddPage(kPageNames[p]);
    buildStartPage(pages[0]);
    buildBeforeFirstDeathPage(pages[1]);
    buildFirstDeathPage(pages[2]);
    buildBeforeSecondDeathPage(pages[3]);
    buildSecondDeathPage(pages[4]);
    buildResultsPage(pages[5]);

    // Only the buttons numbered 1, 2, 3, 4, 6 and 8 get a click handler, and each passes its own
    // number on. They are dereferenced here, so the builders must have made them.
    for (int number : {1, 2, 3, 4, 6, 8})
        d->specBtn[static_cast<std::size_t>(number)]->OnClick = [this, number] { spbGrafiekClick(number); };
}

TfScenarios::~TfScenarios() = default;

void TfScenarios::SetPageTopicKey() { PageTopicKey = "Varianten"; }

// TocEntries is always refilled from ScenarioTocRecs. Without a main window the entries stay with
// the form; otherwise each is registered under the form's index, which is looked up by its display
// name.
void TfScenarios::RegisterTocEntries()
{
    TocEntries.Clear();
    for (const TTocRec& rec : ScenarioTocRecs)
        TocEntries.AddCopy(rec);
    if (TheMainWindow == nullptr)
        return;
    PageFormIndex = TheMainWindow->RegistryIndexOf(DisplayName());
    for (const TTocRec& entry : TocEntries)
        TheMainWindow->AddTocRec(entry, PageFormIndex);
}

// Pages 3 and 4 (before and at the second death) also need a second parent, on top of whatever the
// base refuses.
bool TfScenarios::PageAvailable(int page)
{
    if (!TVynSubForm::PageAvailable(page))
        return false;
    return !((page == 3 || page == 4) && !HasSecondParent());
}

// The base list comes first, then this form's grids and labels. Both bind only the current page's
// controls and, on pages 1 to 4, only the three visible scenarios, so a new FirstVisibleScenario
// needs this run again.
void TfScenarios::InitVarList()
{
    TVynSubForm::InitVarList();
    BindScenarioGrids();
    BindScenarioLabels();
}

void TfScenarios::BindScenarioGrids()
{
    Private& c = *d;
    // Column j (1 to 3) shows scenario FirstVisibleScenario + j - 1; with FirstVisibleScenario 3,
    // column 2 is scenario 4.
    const auto scenario = [](int j) -> TScenarioRecord& { return Scenarios[FirstVisibleScenario + j - 1]; };
    const auto result = [](int j) -> TScenarioResultaat& { return ScenarioResultaten[FirstVisibleScenario + j - 1]; };
    switch (PagNr) {
    case 0:
        // Page 0 binds case-wide values, not scenario fields.
        KoppelGridCelStr(0, 0, c.kgDatBerek, Str40[str40::Berekeningsdatum]);
        KoppelGridCelStr(0, 0, c.kgWieEerst, Kar1[kar1::WieEerst]);
        KoppelGridCelInt(0, 0, c.kgTweedeNa, Getallen[getal::JarenTussenIngevoerd]);
        KoppelGridCelExt(0, 0, c.KGwettelijkeRente, WettelijkeRentePerc);
        KoppelGridCelExt(0, 0, c.kgOprentP, OprentingsPerc);
        break;
    case 1:
        for (int j = 1; j <= 3; ++j) {
            const auto i = static_cast<std::size_t>(j - 1);
            TScenarioRecord& s = scenario(j);
            KoppelGridCelStr(0, 0, c.kgVoorOvl1_Oms[i], s.Omschrijving);
            KoppelGridCelStr(0, 0, c.kgVoorOvl1_Oms2_[i], s.OmschrijvingRapport);
            KoppelGridCelStr(0, 0, c.kgOvl1Testament[i], s.TestamentLetter);
            // One grid per column: its rows 0 to 2 are bound to that scenario's yearly gift,
            // income and spending before the first death.
            KoppelGridCelInt(0, 0, c.kgVoorOverlijden[i], JaarSchenkingVoorOvl1(s));
            KoppelGridCelInt(0, 1, c.kgVoorOverlijden[i], JaarInkomstenVoorOvl1(s));
            KoppelGridCelInt(0, 2, c.kgVoorOverlijden[i], JaarUitgavenVoorOvl1(s));
            KoppelGridCelInt(0, 0, c.kgSchenking1x[i], s.EenmaligeSchenking);
            KoppelGridCelStr(0, 0, c.kgSchenking1xVrijstelling[i], EenmaligeSchenkingVrijstelling(s));
            KoppelGridCelInt(0, 0, c.kgSchBedragOpPapier[i], SchenkingOpPapierBedrag(s));
            KoppelGridCelInt(0, 0, c.kgSchMethodeOpPapier[i], SchenkingOpPapierMethode(s));
        }
        break;
    case 2:
        for (int j = 1; j <= 3; ++j) {
            const auto i = static_cast<std::size_t>(j - 1);
            TScenarioRecord& s = scenario(j);
            TScenarioResultaat& r = result(j);
            // These controls bind one column each; UpdateControlStates enables or disables the
            // same columns on page 2.
            KoppelRadioGroupStr(c.ergOvl1AfvullegaatTv_[i], AfvullegaatOptimalisatie(s));
            KoppelGridCelInt(0, 0, c.kgOvl1BedragAfvulLegaat[i], AfvullegaatBedrag(s));
            KoppelGridCelInt(0, 0, c.kgOvl1BedragLegaatKk[i], LegaatKleinkinderenOvl1(s));
            KoppelGridCelStr(0, 0, c.kgOvl1LegaatTlv[i], LegaatTlvOvl1(s));
            KoppelGridCelExt(0, 0, c.kgOvl1PercVolEigLL[i], s.PercVolEigendomLL);
            KoppelGridCelStr(0, 0, c.kgOvl1OpheffenHuwV[i], OpheffenHuwVoorwaarden(s));
            KoppelGridCelInt(0, 0, c.kgOvl1TellerErfdeelLL[i], ErfdeelLLTeller(s));
            KoppelGridCelInt(0, 0, c.kgOvl1NoemerErfdeelLL[i], ErfdeelLLNoemer(s));
            KoppelGridCelInt(0, 0, c.kgOvl1TellerErfdeelKind[i], ErfdeelKindTeller(s));
            KoppelGridCelInt(0, 0, c.kgOvl1NoemerErfdeelKind[i], ErfdeelKindNoemer(s));
            KoppelGridCelStr(0, 0, c.kgOvl1RenteOptim[i], RenteOptimalisatie(s));
            KoppelGridCelExt(0, 0, c.kgOvl1PercVordKkopLL[i], RentePercVorderingKinderen(s));
            KoppelGridCelStr(0, 0, c.kgOvl1RenteSE[i], s.RenteSoort);
            KoppelGridCelStr(0, 0, c.kgOvl1LLbetaaltErfbel[i], LLBetaaltErfbelasting(s));
            // Rows 0 to 2 take ErfbelastingPerKind, ErfbelastingLL and Erfbelasting of the
            // scenario's Ovl1 result.
            KoppelGridCelInt(0, 0, c.kgOvl1Resultaten[i], ErfbelastingPerKind(Ovl1(r)));
            KoppelGridCelInt(0, 1, c.kgOvl1Resultaten[i], ErfbelastingLL(Ovl1(r)));
            KoppelGridCelInt(0, 2, c.kgOvl1Resultaten[i], Ovl1(r).Erfbelasting);
        }
        break;
    case 3:
        for (int j = 1; j <= 3; ++j) {
            const auto i = static_cast<std::size_t>(j - 1);
            TScenarioRecord& s = scenario(j);
            KoppelGridCelInt(0, 0, c.kgVoorOvl2_[i], JaarSchenkingVoorOvl2(s));
            KoppelGridCelInt(0, 1, c.kgVoorOvl2_[i], JaarInkomstenVoorOvl2(s));
            KoppelGridCelInt(0, 2, c.kgVoorOvl2_[i], JaarUitgavenVoorOvl2(s));
        }
        break;
    case 4:
        for (int j = 1; j <= 3; ++j) {
            const auto i = static_cast<std::size_t>(j - 1);
            TScenarioRecord& s = scenario(j);
            TScenarioResultaat& r = result(j);
            KoppelGridCelInt(0, 0, c.kgOvl2LegaatKleinkk_[i], s.LegaatKleinkinderenOvl2);
            KoppelGridCelStr(0, 0, c.kgOvl2LegaatTlv_[i], LegaatTlvOvl2(s));
            KoppelGridCelInt(0, 0, c.kgOvl2Resultaten[i], ErfbelastingPerKind(Ovl2(r)));
            KoppelGridCelInt(0, 1, c.kgOvl2Resultaten[i], Ovl2(r).Erfbelasting);
            // Row 2 holds the first death's Erfbelasting below the second death's in row 1, so row
            // 3's total of both deaths can be read against them.
            KoppelGridCelInt(0, 2, c.kgOvl2Resultaten[i], Ovl1(r).Erfbelasting);
            KoppelGridCelInt(0, 3, c.kgOvl2Resultaten[i], TotaalBeideOverlijdens(r));
            KoppelGridCelExt(0, 0, c.kgOvl2ResultaatPerc[i], PercentageHuidigBezit(r));
        }
        break;
    case 5:
        // Row by row, so the item numbers of the grid's horizontal numbering follow the binding list.
        for (int s = 1; s <= 8; ++s) {
            // All eight scenarios, whatever FirstVisibleScenario is; scenario s goes in row s - 1,
            // so scenario 1 is row 0.
            TScenarioResultaat& r = ScenarioResultaten[s];
            ShortStr<40>& name = c.resultNames[static_cast<std::size_t>(s)];
            // The name is kept in the form's Private, so the cell is bound to storage that lives
            // with the form. A description that is blank or only spaces gives "Scenario s", for
            // example "Scenario 5".
            name = Trim(Scenarios[s].Omschrijving.str()).empty() ? "Scenario " + std::to_string(s)
                                                                 : Scenarios[s].Omschrijving.str();
            // Column 0 holds the name; columns 1 to 4 hold ErfbelastingInclSchenk of Ovl1 and
            // Ovl2, TotaalBeideOverlijdens and PercentageHuidigBezit.
            KoppelGridCelStr(0, s - 1, c.kgResultaten, name);
            KoppelGridCelInt(1, s - 1, c.kgResultaten, ErfbelastingInclSchenk(Ovl1(r)));
            KoppelGridCelInt(2, s - 1, c.kgResultaten, ErfbelastingInclSchenk(Ovl2(r)));
            KoppelGridCelInt(3, s - 1, c.kgResultaten, TotaalBeideOverlijdens(r));
            KoppelGridCelExt(4, s - 1, c.kgResultaten, PercentageHuidigBezit(r));
        }
        break;
    default:
        break;
    }
}

void TfScenarios::BindScenarioLabels()
{
    Private& c = *d;
    const auto scenario = [](int j) -> TScenarioRecord& { return Scenarios[FirstVisibleScenario + j - 1]; };
    const auto result = [](int j) -> TScenarioResultaat& { return ScenarioResultaten[FirstVisibleScenario + j - 1]; };
    // perColumn calls bind(i, j) for j = 1 to 3 with i = j - 1, the control index beside the
    // column's scenario position.
    const auto perColumn = [](auto&& bind) {
        for (int j = 1; j <= 3; ++j)
            bind(static_cast<std::size_t>(j - 1), j);
    };
    switch (PagNr) {
    case 0:
        KoppelCalcLabelExt(c.clTweedeOverl, JarenTotTweedeOverlijden);
        break;
    case 1:
        KoppelCalcLabelInt(c.clAantalKinderen1, Uitgangssituatie.KinderenOvl1);
        // Every column's label is bound to the same HuidigBezit of Uitgangssituatie, which does
        // not depend on the scenario.
        perColumn([&](std::size_t i, int) {
            KoppelCalcLabelInt(c.clVoorOvl1_HuidigBezit[i], HuidigBezit(Uitgangssituatie));
        });
        perColumn([&](std::size_t i, int j) {
            KoppelCalcLabelInt(c.clVoorOvl1_TotSchenkingen[i], Schenkingen(Ovl1(result(j))));
        });
        perColumn([&](std::size_t i, int j) {
            KoppelCalcLabelInt(c.clVoorOvl1_TotSchbel[i], Schenkbelasting(Ovl1(result(j))));
        });
        perColumn(
            [&](std::size_t i, int j) { KoppelCalcLabelInt(c.clVoorOvl1_TotIntering[i], Intering(Ovl1(result(j)))); });
        perColumn([&](std::size_t i, int j) { KoppelCalcLabelInt(c.clOvl1_Erfenis[i], scenario(j).ErfenisOvl1); });
        break;
    case 2:
        // Page 2 shows KinderenOvl1 again; pages 3 and 4 show KinderenOvl2.
        KoppelCalcLabelInt(c.clAantalKinderen2, Uitgangssituatie.KinderenOvl1);
        perColumn([&](std::size_t i, int j) { KoppelCalcLabelStr(c.clOvl1Oms[i], scenario(j).Omschrijving); });
        break;
    case 3:
        KoppelCalcLabelInt(c.clAantalKinderen3, Uitgangssituatie.KinderenOvl2);
        perColumn([&](std::size_t i, int j) { KoppelCalcLabelStr(c.clVoorOvl2_Oms[i], scenario(j).Omschrijving); });
        perColumn([&](std::size_t i, int j) {
            KoppelCalcLabelInt(c.clVoorOvl2_TotSchenkingen[i], Schenkingen(Ovl2(result(j))));
        });
        perColumn([&](std::size_t i, int j) {
            KoppelCalcLabelInt(c.clVoorOvl2_TotSchbel[i], Schenkbelasting(Ovl2(result(j))));
        });
        perColumn(
            [&](std::size_t i, int j) { KoppelCalcLabelInt(c.clVoorOvl2_TotIntering[i], Intering(Ovl2(result(j)))); });
        break;
    case 4:
        KoppelCalcLabelInt(c.clAantalKinderen4Ovl2, Uitgangssituatie.KinderenOvl2);
        perColumn([&](std::size_t i, int j) { KoppelCalcLabelStr(c.clOvl2Oms[i], scenario(j).Omschrijving); });
        break;
    case 5:
        KoppelCalcLabelInt(c.clAantKkResultOvl1, Uitgangssituatie.KinderenOvl1);
        KoppelCalcLabelInt(c.clAantKkResultOvl2, Uitgangssituatie.KinderenOvl2);
        break;
    default:
        break;
    }
}

void TfScenarios::UpdateDispatch()
{
    // m_editRecalc is held at true while the base dispatch runs, so a CalcPagina reached from it
    // hands overflow and range failures to the control instead of showing them.
    const ScopedOverride<bool> edit(m_editRecalc, true);
    TVynSubForm::UpdateDispatch();
}

void TfScenarios::CalcPagina()
{
    TVynSubForm::CalcPagina();
    // The case and its scenarios change together or not at all: a failure puts back the figures of the run
    // before, so the page never shows testament figures of one input beside scenario figures of another.
    const auto before = std::make_unique<TMvarsData>(Mvars);
    // failure is set only in a catch; a pass that succeeds returns inside the try.
    std::string failure;
    try {
        // The case comes first, then the scenarios over the recalculated case; after any caught
        // failure the copy in `before` is put back.
        RecalcForPages();
        CalcScenarios();
        return;
    } catch (const IntOverflowError&) {
        // The record is restored before the rethrow, so the edit that catches the failure meets
        // the record as it was before this pass.
        Mvars = *before;
        if (m_editRecalc)
            throw; // the control rejects the value and says so
        failure = std::string(kOverflowText) + "\r\n" + std::string(kNotRecalculated);
    } catch (const RangeError&) {
        Mvars = *before;
        if (m_editRecalc)
            throw;
        failure = std::string(kOverflowText) + "\r\n" + std::string(kNotRecalculated);
    } catch (const CalcError& e) {
        Mvars = *before;
        failure = std::string(e.what()) + "\r\n" + std::string(kNotRecalculated);
    }
    // Reached only after a caught failure, with the record already put back.
    ShowMessageBox(failure, TMsgDlgType::mtError, mbOK, 0);
}

void TfScenarios::AfterPageChange()
{
    // Nothing is updated when no program side is reachable.
    if (ITmMain* main = TmMain())
        main->UpdatePageButtons();
    // CalcPagina of this same pass evaluated the scenarios of this very case; a second run gives the same bytes.
}

void TfScenarios::UpdateTekst()
{
    // Base texts come first, then which controls are enabled or shown, then the captions, each for
    // the current page only.
    TVynSubForm::UpdateTekst();
    UpdateControlStates();
    UpdatePageTexts();
}

void TfScenarios::UpdateControlStates()
{
    Private& c = *d;
    switch (PagNr) {
    case 1: {
        // With at least one year before the first death, the grids are enabled, their column 0 is
        // made writable and the total labels are shown; with fewer years, the labels are hidden.
        const bool years = Uitgangssituatie.JarenTotOvl1.get() >= 1;
        if (years) {
            for (TKolomGrid* grid : c.kgVoorOverlijden) {
                grid->setEnabled(true);
                grid->SetColumnReadOnly(0, false);
            }
        }
        c.lbl_VoorOvl1Huidigbezit->setVisible(years);
        for (std::size_t i = 0; i < 3; ++i)
            for (QWidget* label :
                 {static_cast<QWidget*>(c.clVoorOvl1_HuidigBezit[i]),
                  static_cast<QWidget*>(c.clVoorOvl1_TotSchenkingen[i]),
                  static_cast<QWidget*>(c.clVoorOvl1_TotSchbel[i]), static_cast<QWidget*>(c.clVoorOvl1_TotIntering[i])})
                label->setVisible(years);
        break;
    }
    case 2: {
        // Without a second parent, every column's survivor fields are disabled; the first group
        // also needs a testament code other than stGeenTestament in that column's scenario.
        const bool partner = HasSecondParent();
        for (int j = 1; j <= 3; ++j) {
            const auto i = static_cast<std::size_t>(j - 1);
            // FirstVisibleScenario + j - 1 is the column's scenario, the same mapping the bindings
            // use.
            const bool survivorShare = partner && testamentCode(FirstVisibleScenario + j - 1) != stGeenTestament;
            for (QWidget* w :
                 {static_cast<QWidget*>(c.ergOvl1AfvullegaatTv_[i]),
                  static_cast<QWidget*>(c.kgOvl1BedragAfvulLegaat[i]),
                  static_cast<QWidget*>(c.kgOvl1TellerErfdeelLL[i]), static_cast<QWidget*>(c.kgOvl1NoemerErfdeelLL[i])})
                w->setEnabled(survivorShare);
            for (QWidget* w : {c.kgOvl1PercVolEigLL[i], c.kgOvl1OpheffenHuwV[i], c.kgOvl1PercVordKkopLL[i],
                               c.kgOvl1RenteSE[i], c.kgOvl1LLbetaaltErfbel[i]})
                w->setEnabled(partner);
        }
        break;
    }
    default:
        break;
    }
    // The charts open only through an installed handler.
    for (TSpecBtn* button : c.specBtn)
        if (button != nullptr)
            button->setEnabled(bool(chartHandler()));
}

void TfScenarios::UpdatePageTexts()
{
    Private& c = *d;
    // a comes from JarenTotOvl1 and b from JarenTussenOvl, each read once per call.
    const std::int32_t a = Uitgangssituatie.JarenTotOvl1.get();
    const std::int32_t b = JarenTussenOvl(Uitgangssituatie).get();
    const auto captions = [](std::array<TNewLabel*, 3>& labels) {
        // With FirstVisibleScenario 2, the three captions read "Scenario 2", "Scenario 3" and
        // "Scenario 4".
        for (int j = 1; j <= 3; ++j)
            labels[static_cast<std::size_t>(j - 1)]->SetCaption("Scenario " +
                                                                std::to_string(FirstVisibleScenario + j - 1));
    };
    switch (PagNr) {
    case 0: {
        const bool partner = HasSecondParent();
        // The start page's second-death line is shown only with a second parent.
        for (QWidget* w : c.secondDeathLine)
            w->setVisible(partner);
        break;
    }
    case 1:
        // For example, a = 5 gives "Voor eerste overlijden (na 5 jaar)", and a of 0 or less gives
        // " (n.v.t.)".
        c.lblTitelVoorOvl1->SetCaption(std::string("Voor eerste overlijden") +
                                       (a > 0 ? " (na " + std::to_string(a) + " jaar)" : std::string(" (n.v.t.)")));
        captions(c.lblScenario);
        break;
    case 2:
        // Here an a of 0 or less adds nothing to the title.
        c.lblTitelOvl1->SetCaption("Eerste overlijden" +
                                   (a > 0 ? " (na " + std::to_string(a) + " jaar)" : std::string()));
        captions(c.lblOvl1Scenario);
        for (int j = 1; j <= 3; ++j) {
            const auto i = static_cast<std::size_t>(j - 1);
            // On every update the column is made writable first, then read-only again when the
            // scenario's RenteOptimalisatie starts with 'j' or 'J', so its state follows the
            // current value.
            c.kgOvl1PercVordKkopLL[i]->SetColumnReadOnly(0, false);
            if (lowerFirst(RenteOptimalisatie(Scenarios[FirstVisibleScenario + j - 1]).view()) == 'j')
                c.kgOvl1PercVordKkopLL[i]->SetColumnReadOnly(0, true);
        }
        break;
    case 3:
        // For example, b = 3 gives "Na eerste overlijden, voor tweede overlijden (3 jaar na eerste
        // overlijden)".
        c.lbTitelVoorOvl2->SetCaption("Na eerste overlijden, voor tweede overlijden (" + std::to_string(b) +
                                      " jaar na eerste overlijden)");
        captions(c.lblVoorOvl2_S);
        break;
    case 4:
        c.lblTitelOvl2->SetCaption("Tweede overlijden (na " + std::to_string(b) + " jaar na eerste overlijden)");
        captions(c.lblOvl2Scenario);
        break;
    case 5:
        // The headers of columns 1 to 3 are set and written out, then the viewport is asked to
        // repaint.
        c.kgResultaten->Column(1).SetKopRegel("Suc.bel Ovl1");
        c.kgResultaten->Column(2).SetKopRegel("Suc.bel Ovl2");
        c.kgResultaten->Column(3).SetKopRegel("Suc.bel Totaal");
        c.kgResultaten->WriteHeaders();
        c.kgResultaten->viewport()->update();
        // Chart button 1 is shown only with a second parent.
        c.specBtn[1]->setVisible(HasSecondParent());
        break;
    default:
        break;
    }
}

void TfScenarios::esbVOvl1VorigScenarioClick()
{
    // Runs before the window moves; the window stops at FirstVisibleScenario 1.
    VarsNaarControls();
    if (FirstVisibleScenario > 1) {
        --FirstVisibleScenario;
        // The bindings name their scenarios through FirstVisibleScenario, so they must be made
        // again; the tab order then follows the new bindings.
        InitVarList();
        Bindings().SetBoundTabOrder();
    }
    TVynSubForm::UpdateDispatch();
}

void TfScenarios::esbVOvl1VolgendScenarioClick()
{
    VarsNaarControls();
    // The window only moves past scenarios that have been given a testament.
    if (FirstVisibleScenario < 6 && testamentCode(FirstVisibleScenario + 2) != stOnbekend) {
        // For example, at 1 (scenarios 1 to 3) the window moves to 2 only when scenario 3 has a
        // code other than stOnbekend; 6 is the last start, showing scenarios 6 to 8.
        ++FirstVisibleScenario;
        InitVarList();
        Bindings().SetBoundTabOrder();
    }
    // The base UpdateDispatch, not this class's override, so m_editRecalc is not raised here and a
    // calculation failure is shown rather than passed on.
    TVynSubForm::UpdateDispatch();
}

void TfScenarios::spbGrafiekClick(int button)
{
    // Taken by value, so the handler in use stays alive even if the call installs another one.
    const ScenarioChartHandler handler = chartHandler();
    // Does nothing without a handler, for a number outside specBtn, or for a slot without a
    // button.
    if (!handler || button < 1 || button >= static_cast<int>(d->specBtn.size()) ||
        d->specBtn[static_cast<std::size_t>(button)] == nullptr)
        return;
    try {
        // The handler gets the button's name, for example "SpecBtn6" for button 6.
        handler("SpecBtn" + std::to_string(button));
    } catch (const CalcError& e) {
        // Calculation failures of a chart are shown here and go no further.
        ShowMessageBox(e.what(), TMsgDlgType::mtError, mbOK, 0);
    } catch (const IntOverflowError&) {
        ShowMessageBox(kOverflowText, TMsgDlgType::mtError, mbOK, 0);
    } catch (const RangeError&) {
        ShowMessageBox(kOverflowText, TMsgDlgType::mtError, mbOK, 0);
    }
}

TVynSubForm* CreateScenariosPage(QWidget* parent) { return CreateTwoPhase<TfScenarios>(parent); }
