/*
 * A six-tab page form that sets three scenarios side by side, from FirstVisibleScenario onward,
 * against the case's starting situation and the two deaths, then sums them up on the results tab.
 * The constructor builds the tabs. Each InitVarList binds only the current tab's grids and labels
 * to case fields, scenario results and the sum rows held in Private. CalcPagina recalculates the
 * case with its scenarios and refills those sum rows. UpdateTekst then shows, hides or empties
 * figures where there is no second parent, no chosen order of deaths or no testament letter. The
 * arrow clicks move the three-column window and rebind, and the chart buttons go through one
 * process-wide handler.
 */
#include "app/pages/TmScenariosPrivate.h"

#include "app/TmMainLink.h"
#include "app/pages/CaseRecalc.h"
#include "app/pages/Pages.h"
#include "app/pages/ScenarioTaxRows.h"
#include "base/MessageBox.h"
#include "base/StrTypes.h"
#include "base/errors.h"
#include "casecalc/CalcContext.h"
#include "casecalc/CalcError.h"
#include "casecalc/CaseFields.h"
#include "casecalc/CaseHeirs.h"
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
#include "programcase/ProgramCaseDocument.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The tax as a share of the present assets has no meaning for an estate of nothing (debts as large as the assets or
// larger): the figure reads "n.v.t.".
std::optional<std::string> ShareOfNothing(const TMvarsData& data)
{
    // An empty optional means "no override": the grid shows its bound figure. Example: HuidigBezit
    // 0 or -5000 gives "n.v.t."; 1 or more gives nullopt.
    return data.Uitgangssituatie.HuidigBezit <= 0 ? std::optional<std::string>("n.v.t.") : std::nullopt;
}

// A function-local static holds the one handler for the whole program. It is made on first use and
// stays empty until SetScenarioChartHandler installs one, so every caller tests it before calling.
ScenarioChartHandler& chartHandler()
{
    static ScenarioChartHandler handler;
    return handler;
}

// The pages in their order: the tab captions.
constexpr std::array<const char*, 6> kPageNames = {"Start",           "Voor eerste ovl", "Eerste ovl",
                                                   "Voor tweede ovl", "Tweede ovl",      "Resultaten"};

// Gives the first character in lower case, or '\0' for empty text, so "Ja" and "ja" both give 'j'.
// The cast to unsigned char comes first because std::tolower on a negative char value (a byte
// above 127) is undefined.
char lowerFirst(std::string_view text)
{
    return text.empty() ? '\0' : static_cast<char>(std::tolower(static_cast<unsigned char>(text.front())));
}

// The grandchildren who take the place of child 1..8 at that death; 0 when the child is not represented then.
std::int32_t BranchAt(const TMvarsData& data, int death, int c)
{
    // Without a chosen order, neither death has heirs, so no branch is counted.
    if (!OrderOfDeathsKnown(data))
        return 0;
    const bool heir = death == 1 ? IsHeirAtFirstDeath(data, c) : IsHeirAtSecondDeath(data, c);
    // A negative count in Plaatsvervulling is clamped to 0, and a child who is no heir at that
    // death gives 0 whatever the count.
    return heir ? std::max<std::int32_t>(0, data.Plaatsvervulling[c]) : 0;
}

// The testament code of scenario s as the evaluation sets it. Read from the letter, so it holds also while
// the evaluation leaves the codes alone (a case without assets).
TScenarioTestament testamentCode(const TMvarsData& data, int s)
{
    return TestamentCodeOf(data.Scenarios[s].TestamentLetter.view());
}

// Child c in a row caption: the name, or "kind c" for a child entered without one, so its rows stay apart.
std::string ChildCaption(const TMvarsData& data, int c)
{
    // Trim makes a name of only spaces count as empty. Example: child 3 named "  " gives "kind 3".
    const std::string name = Trim(data.Kinderen[c].Naam.str());
    return name.empty() ? "kind " + std::to_string(c) : name;
}

} // namespace

// Entry 0 is the form's own heading, and entry p+1 belongs to page p. PageUnavailableReason relies
// on this offset: page 3 reads entry 4, "Voor tweede overlijden".
const std::array<TTocRec, 7> ScenarioTocRecs = {
    TocEntry("Scenarios", 1, -1),
    TocEntry("Uitgangssituatie", 2, 0),
    TocEntry("Voor eerste overlijden", 2, 1),
    TocEntry("Eerste overlijden", 2, 2),
    TocEntry("Voor tweede overlijden", 2, 3),
    TocEntry("Tweede overlijden", 2, 4),
    TocEntry("Resultaten", 2, 5),
};

// This swaps rather than sets, so a caller gets the old handler back and can reinstall it later.
// The handler is moved out before the new one is moved in.
ScenarioChartHandler SetScenarioChartHandler(ScenarioChartHandler handler)
{
    ScenarioChartHandler previous = std::move(chartHandler());
    chartHandler() = std::move(handler);
    return previous;
}

// The start page is built directly here. Pages 1 to 5 are handed to BuildPart as callables that
// capture this form and their own page widget, so they rely on the form being alive when they run.
TfScenarios::TfScenarios(const TwoPhaseKey& key, QWidget* parent, ProgramCaseDocument& document)
    : TVynSubForm(key, parent), m_document(document), d(new Private)
{
    // The hook captures this. It refreshes the sum rows in Private each time it is invoked through
    // CaseFigures.
    CaseFigures = [this] { FillSumRows(); };
    setObjectName(QStringLiteral("Scenarios"));
    auto* notebook = new TVynNb(this);
    notebook->setObjectName(QStringLiteral("NbSfScenarios"));
    auto* formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->addWidget(notebook);
    std::array<QWidget*, 6> pages{};
    // Page index p here is the PagNr the switches below test: 0 is the start page, 5 the results.
    for (std::size_t p = 0; p < pages.size(); ++p)
        pages[p] = notebook->AddPage(kPageNames[p]);
    buildStartPage(pages[0]);
    BuildPart(*pages[1], [this, page = pages[1]] { buildBeforeFirstDeathPage(page); });
    BuildPart(*pages[2], [this, page = pages[2]] { buildFirstDeathPage(page); });
    BuildPart(*pages[3], [this, page = pages[3]] { buildBeforeSecondDeathPage(page); });
    BuildPart(*pages[4], [this, page = pages[4]] { buildSecondDeathPage(page); });
    BuildPart(*pages[5], [this, page = pages[5]] { buildResultsPage(page); });
}

TfScenarios::~TfScenarios() = default;

void TfScenarios::SetPageTopicKey() { WindowData().SetCurrentPageTopicKey("Varianten"); }

// The list is cleared first, so registering again does not double the entries. Without a host only
// the local list is filled, and nothing is added to any window.
void TfScenarios::RegisterTocEntries()
{
    TocEntries.Clear();
    for (const TTocRec& rec : ScenarioTocRecs)
        TocEntries.AddCopy(rec);
    IVynMainWindow* window = Host();
    if (window == nullptr)
        return;
    // The registry index ties every entry added below to this form, so the window can tell which
    // form an entry opens.
    PageFormIndex = window->RegistryIndexOf(DisplayName());
    for (const TTocRec& entry : TocEntries)
        window->AddTocRec(entry, PageFormIndex);
}

// Pages 3 and 4 (before and at the second death) need a second parent. Every other page, and the
// base's own refusals, follow TVynSubForm.
bool TfScenarios::PageAvailable(int page)
{
    if (!TVynSubForm::PageAvailable(page))
        return false;
    return !((page == 3 || page == 4) && !HasSecondParent(m_document.Record()));
}

std::string TfScenarios::PageUnavailableReason(int page)
{
    // The contents' caption: the tab's is short.
    return page == 3 || page == 4 ? PartnerPageReason(ScenarioTocRecs[static_cast<std::size_t>(page) + 1].Caption)
                                  : TVynSubForm::PageUnavailableReason(page);
}

// The caption is passed in whole. Pages 3 and 4 get the longer contents caption rather than the
// tab's abbreviation.
std::string PartnerPageReason(const std::string& page)
{
    return "De pagina \"" + page +
           "\" hoort alleen bij een dossier met twee ouders. Vul bij Personalia de geboortedatum van ouder 2 in om "
           "deze pagina te zien.";
}

// The order matters: base first, then grids, then labels. Bindings depend on PagNr and
// FirstVisibleScenario, so InitVarList must run again whenever either changes, as the arrow
// handlers do.
void TfScenarios::InitVarList()
{
    TVynSubForm::InitVarList();
    BindScenarioGrids();
    BindScenarioLabels();
}

// Only the current page, PagNr, is bound. Column j (1 to 3) binds scenario
// FirstVisibleScenario+j-1. Example: with FirstVisibleScenario 4, the columns show scenarios 4, 5
// and 6.
void TfScenarios::BindScenarioGrids()
{
    // Which results the newly bound columns show, before their values go in.
    FillSumRows();
    Private& c = *d;
    // These lambdas read FirstVisibleScenario at the moment they are called, so each binding
    // follows the window as it stands during this pass.
    const auto scenario = [this](int j) -> TScenarioRecord& { return Case().Scenarios[FirstVisibleScenario + j - 1]; };
    const auto result = [this](int j) -> TScenarioResultaat& {
        return Case().ScenarioResultaten[FirstVisibleScenario + j - 1];
    };
    switch (PagNr) {
    case 0:
        // On the start page only case-wide fields are bound. The cell is always (0,0) of its own
        // one-cell grid.
        KoppelGridCelStr(0, 0, c.kgDatBerek, Case().Str40[str40::Berekeningsdatum]);
        KoppelGridCelStr(0, 0, c.kgWieEerst, Case().Kar1[kar1::WieEerst]);
        KoppelGridCelInt(0, 0, c.kgTweedeNa, Case().Getallen[getal::JarenTussenIngevoerd]);
        KoppelGridCelExt(0, 0, c.KGwettelijkeRente, Case().WettelijkeRentePerc);
        KoppelGridCelExt(0, 0, c.kgOprentP, Case().OprentingsPerc);
        break;
    case 1:
        for (int j = 1; j <= 3; ++j) {
            const auto i = static_cast<std::size_t>(j - 1);
            TScenarioRecord& s = scenario(j);
            KoppelGridCelStr(0, 0, c.kgVoorOvl1_Oms[i], s.Omschrijving);
            KoppelGridCelStr(0, 0, c.kgVoorOvl1_Oms2_[i], s.OmschrijvingRapport);
            KoppelGridCelStr(0, 0, c.kgOvl1Testament[i], s.TestamentLetter);
            KoppelGridCelInt(0, 0, c.kgVoorOverlijden[i], s.JaarSchenkingVoorOvl1);
            KoppelGridCelInt(0, 1, c.kgVoorOverlijden[i], s.JaarInkomstenVoorOvl1);
            KoppelGridCelInt(0, 2, c.kgVoorOverlijden[i], s.JaarUitgavenVoorOvl1);
            KoppelGridCelInt(0, 0, c.kgSchenking1x[i], s.EenmaligeSchenking);
            KoppelGridCelStr(0, 0, c.kgSchenking1xVrijstelling[i], s.EenmaligeSchenkingVrijstelling);
            KoppelGridCelInt(0, 0, c.kgSchBedragOpPapier[i], s.SchenkingOpPapierBedrag);
            KoppelGridCelInt(0, 0, c.kgSchMethodeOpPapier[i], s.SchenkingOpPapierMethode);
        }
        break;
    case 2:
        for (int j = 1; j <= 3; ++j) {
            const auto i = static_cast<std::size_t>(j - 1);
            TScenarioRecord& s = scenario(j);
            TScenarioResultaat& r = result(j);
            // A radio group, not a grid cell, holds the fill-up-legacy choice of each column.
            KoppelRadioGroupStr(c.ergOvl1AfvullegaatTv_[i], s.AfvullegaatOptimalisatie);
            KoppelGridCelInt(0, 0, c.kgOvl1BedragAfvulLegaat[i], s.AfvullegaatBedrag);
            KoppelGridCelInt(0, 0, c.kgOvl1BedragLegaatKk[i], s.LegaatKleinkinderenOvl1);
            KoppelGridCelStr(0, 0, c.kgOvl1LegaatTlv[i], s.LegaatTlvOvl1);
            KoppelGridCelExt(0, 0, c.kgOvl1PercVolEigLL[i], s.PercVolEigendomLL);
            KoppelGridCelStr(0, 0, c.kgOvl1OpheffenHuwV[i], s.OpheffenHuwVoorwaarden);
            KoppelGridCelInt(0, 0, c.kgOvl1TellerErfdeelLL[i], s.ErfdeelLLTeller);
            KoppelGridCelInt(0, 0, c.kgOvl1NoemerErfdeelLL[i], s.ErfdeelLLNoemer);
            KoppelGridCelInt(0, 0, c.kgOvl1TellerErfdeelKind[i], s.ErfdeelKindTeller);
            KoppelGridCelInt(0, 0, c.kgOvl1NoemerErfdeelKind[i], s.ErfdeelKindNoemer);
            KoppelGridCelStr(0, 0, c.kgOvl1RenteOptim[i], s.RenteOptimalisatie);
            KoppelGridCelExt(0, 0, c.kgOvl1PercVordKkopLL[i], s.RentePercVorderingKinderen);
            KoppelGridCelStr(0, 0, c.kgOvl1RenteSE[i], s.RenteSoort);
            KoppelGridCelStr(0, 0, c.kgOvl1LLbetaaltErfbel[i], s.LLBetaaltErfbelasting);
            // The tax every child pays, where they all pay the same (FillSumRows).
            KoppelGridCelInt(0, 0, c.kgOvl1Resultaten[i], c.sumRows[0].perChild[i]);
            KoppelGridCelInt(0, 1, c.kgOvl1Resultaten[i], r.Ovl1.ErfbelastingLL);
            KoppelGridCelInt(0, 2, c.kgOvl1Resultaten[i], r.Ovl1.Erfbelasting);
        }
        break;
    case 3:
        for (int j = 1; j <= 3; ++j) {
            const auto i = static_cast<std::size_t>(j - 1);
            TScenarioRecord& s = scenario(j);
            KoppelGridCelInt(0, 0, c.kgVoorOvl2_[i], s.JaarSchenkingVoorOvl2);
            KoppelGridCelInt(0, 1, c.kgVoorOvl2_[i], s.JaarInkomstenVoorOvl2);
            KoppelGridCelInt(0, 2, c.kgVoorOvl2_[i], s.JaarUitgavenVoorOvl2);
        }
        break;
    case 4:
        for (int j = 1; j <= 3; ++j) {
            const auto i = static_cast<std::size_t>(j - 1);
            TScenarioRecord& s = scenario(j);
            TScenarioResultaat& r = result(j);
            KoppelGridCelInt(0, 0, c.kgOvl2LegaatKleinkk_[i], s.LegaatKleinkinderenOvl2);
            KoppelGridCelStr(0, 0, c.kgOvl2LegaatTlv_[i], s.LegaatTlvOvl2);
            KoppelGridCelInt(0, 0, c.kgOvl2Resultaten[i], c.sumRows[1].perChild[i]);
            KoppelGridCelInt(0, 1, c.kgOvl2Resultaten[i], r.Ovl2.Erfbelasting);
            // Row 2 of the second-death results shows the first death's tax, so row 3's total
            // reads as the sum of the two rows above it.
            KoppelGridCelInt(0, 2, c.kgOvl2Resultaten[i], r.Ovl1.Erfbelasting);
            KoppelGridCelInt(0, 3, c.kgOvl2Resultaten[i], r.Ovl2.TotaalBeideOverlijdens);
            // The share column can later be overridden by "n.v.t." text in FillSumRows when the
            // present assets are 0 or less.
            KoppelGridCelExt(0, 0, c.kgOvl2ResultaatPerc[i], r.Ovl2.PercentageHuidigBezit);
        }
        break;
    case 5:
        // Row by row, so the item numbers of the grid's horizontal numbering follow the binding list.
        for (int s = 1; s <= kScenarios; ++s) {
            TScenarioResultaat& r = Case().ScenarioResultaten[s];
            ShortStr<40>& name = c.resultNames[static_cast<std::size_t>(s)];
            // The name is written into Private's resultNames, which outlives this call, because
            // the grid keeps a binding to it. A blank or all-space description shows as "Scenario
            // 3" for scenario 3.
            name = Trim(Case().Scenarios[s].Omschrijving.str()).empty() ? "Scenario " + std::to_string(s)
                                                                        : Case().Scenarios[s].Omschrijving.str();
            KoppelGridCelStr(0, s - 1, c.kgResultaten, name);
            KoppelGridCelInt(1, s - 1, c.kgResultaten, r.Ovl1.ErfbelastingInclSchenk);
            KoppelGridCelInt(2, s - 1, c.kgResultaten, r.Ovl2.ErfbelastingInclSchenk);
            KoppelGridCelInt(3, s - 1, c.kgResultaten, r.Ovl2.TotaalBeideOverlijdens);
            KoppelGridCelExt(4, s - 1, c.kgResultaten, r.Ovl2.PercentageHuidigBezit);
        }
        break;
    default:
        break;
    }
}

void TfScenarios::BindScenarioLabels()
{
    Private& c = *d;
    const auto scenario = [this](int j) -> TScenarioRecord& { return Case().Scenarios[FirstVisibleScenario + j - 1]; };
    const auto result = [this](int j) -> TScenarioResultaat& {
        return Case().ScenarioResultaten[FirstVisibleScenario + j - 1];
    };
    // perColumn passes both the zero-based column index i into the label arrays and the one-based
    // j that result() and scenario() expect.
    const auto perColumn = [](auto&& bind) {
        for (int j = 1; j <= 3; ++j)
            bind(static_cast<std::size_t>(j - 1), j);
    };
    // Each branch's three rows, row by row.
    const auto branches = [&](std::array<Private::BranchRows, kChildren>& rows, bool first) {
        for (int k = 1; k <= kChildren; ++k) {
            Private::BranchRows& b = rows[static_cast<std::size_t>(k - 1)];
            perColumn([&](std::size_t i, int j) {
                TScenarioHelft& h = first ? result(j).Ovl1 : result(j).Ovl2;
                KoppelCalcLabelInt(b.cells[0][i], h.TakVerkrijgingKleinkind[k]);
            });
            perColumn([&](std::size_t i, int j) {
                TScenarioHelft& h = first ? result(j).Ovl1 : result(j).Ovl2;
                KoppelCalcLabelInt(b.cells[1][i], h.TakBelastingKleinkind[k]);
            });
            perColumn([&](std::size_t i, int j) {
                TScenarioHelft& h = first ? result(j).Ovl1 : result(j).Ovl2;
                KoppelCalcLabelInt(b.cells[2][i], h.TakBelasting[k]);
            });
        }
    };
    // The sum-row labels bind to Private's own values, not to the case. They show only what
    // FillSumRows last wrote there.
    const auto sums = [&](Private::SumRows& rows) {
        for (std::size_t r = 0; r < rows.cells.size(); ++r)
            perColumn([&](std::size_t i, int) { KoppelCalcLabelInt(rows.cells[r][i], rows.values[r][i]); });
    };
    switch (PagNr) {
    case 0:
        KoppelCalcLabelExt(c.clTweedeOverl, Case().JarenTotTweedeOverlijden);
        break;
    case 1:
        KoppelCalcLabelInt(c.clAantalKinderen1, Case().Uitgangssituatie.KinderenOvl1);
        // The present assets are the same for every scenario, so all three columns bind the one
        // case field.
        perColumn([&](std::size_t i, int) {
            KoppelCalcLabelInt(c.clVoorOvl1_HuidigBezit[i], Case().Uitgangssituatie.HuidigBezit);
        });
        perColumn([&](std::size_t i, int j) {
            KoppelCalcLabelInt(c.clVoorOvl1_TotSchenkingen[i], result(j).Ovl1.Schenkingen);
        });
        perColumn([&](std::size_t i, int j) {
            KoppelCalcLabelInt(c.clVoorOvl1_TotSchbel[i], result(j).Ovl1.Schenkbelasting);
        });
        perColumn(
            [&](std::size_t i, int j) { KoppelCalcLabelInt(c.clVoorOvl1_TotIntering[i], result(j).Ovl1.Intering); });
        perColumn([&](std::size_t i, int j) { KoppelCalcLabelInt(c.clOvl1_Erfenis[i], scenario(j).ErfenisOvl1); });
        break;
    case 2:
        KoppelCalcLabelInt(c.clAantalKinderen2, Case().Uitgangssituatie.KinderenOvl1);
        perColumn([&](std::size_t i, int j) { KoppelCalcLabelStr(c.clOvl1Oms[i], scenario(j).Omschrijving); });
        branches(c.firstDeathBranches, true);
        sums(c.sumRows[0]);
        break;
    case 3:
        KoppelCalcLabelInt(c.clAantalKinderen3, Case().Uitgangssituatie.KinderenOvl2);
        perColumn([&](std::size_t i, int j) { KoppelCalcLabelStr(c.clVoorOvl2_Oms[i], scenario(j).Omschrijving); });
        perColumn([&](std::size_t i, int j) {
            KoppelCalcLabelInt(c.clVoorOvl2_TotSchenkingen[i], result(j).Ovl2.Schenkingen);
        });
        perColumn([&](std::size_t i, int j) {
            KoppelCalcLabelInt(c.clVoorOvl2_TotSchbel[i], result(j).Ovl2.Schenkbelasting);
        });
        perColumn(
            [&](std::size_t i, int j) { KoppelCalcLabelInt(c.clVoorOvl2_TotIntering[i], result(j).Ovl2.Intering); });
        break;
    case 4:
        KoppelCalcLabelInt(c.clAantalKinderen4Ovl2, Case().Uitgangssituatie.KinderenOvl2);
        perColumn([&](std::size_t i, int j) { KoppelCalcLabelStr(c.clOvl2Oms[i], scenario(j).Omschrijving); });
        branches(c.secondDeathBranches, false);
        sums(c.sumRows[1]);
        break;
    case 5:
        KoppelCalcLabelInt(c.clAantKkResultOvl1, Case().Uitgangssituatie.KinderenOvl1);
        KoppelCalcLabelInt(c.clAantKkResultOvl2, Case().Uitgangssituatie.KinderenOvl2);
        break;
    default:
        break;
    }
}

void TfScenarios::CalcPagina()
{
    // The case and its scenarios change together or not at all: the page never shows testament figures of one
    // input beside scenario figures of another.
    RecalcPageWithScenarios(m_document, {}, false);
    // The sum rows are refilled only after the recalculation, so they read the new results rather
    // than those of the previous input.
    FillSumRows();
}

// For each death and each of the three shown columns, this takes the tax rows of that scenario and
// resets the column's values to kNoFigure. It then writes only the rows that have a figure and
// flags grid rows to show empty where no figure applies. ShowSumRows later hides a row that holds
// kNoFigure in all three columns.
void TfScenarios::FillSumRows()
{
    Private& c = *d;
    const bool partner = HasSecondParent(m_document.Record());
    // Before a couple chose who dies first no death has figures.
    const bool order = OrderOfDeathsKnown(m_document.Record());
    for (int death = 1; death <= 2; ++death) {
        Private::SumRows& rows = c.sumRows[static_cast<std::size_t>(death - 1)];
        const auto& grids = death == 1 ? c.kgOvl1Resultaten : c.kgOvl2Resultaten;
        for (int j = 1; j <= 3; ++j) {
            const auto i = static_cast<std::size_t>(j - 1);
            // Without an order of deaths no tax rows are computed: an empty DeathTaxRows value
            // stands in their place.
            const DeathTaxRows t = order ? TaxRowsOf(m_document.Record(), m_document.Context().fiscal.params,
                                                     FirstVisibleScenario + j - 1, death)
                                         : DeathTaxRows{};
            // Every row of this column is reset first, so figures of a scenario that was shown
            // before the window moved do not linger.
            for (auto& row : rows.values)
                row[i] = kNoFigure;
            // One figure every child pays; otherwise each child's own row.
            const bool perChild = t.perChildKnown && t.uniform;
            rows.perChild[i] = perChild ? t.perChild : 0;
            if (t.perChildKnown && !t.uniform)
                for (int k = 1; k <= kChildren; ++k)
                    if (t.childTaxed[static_cast<std::size_t>(k)])
                        rows.values[Private::srChild1 + static_cast<std::size_t>(k - 1)][i] =
                            t.childTax[static_cast<std::size_t>(k)];
            if (t.children > 0)
                rows.values[Private::srChildren][i] = t.childrenTotal;
            // Grandchildren and the state are tested for non-zero, children and others for a
            // positive count.
            if (t.grandchildren != 0)
                rows.values[Private::srGrandchildren][i] = t.grandchildren;
            if (t.others > 0) {
                rows.values[Private::srOtherAcquisition][i] = t.otherAcquisition;
                rows.values[Private::srOtherTax][i] = t.otherTax;
                rows.values[Private::srOthers][i] = t.othersTotal;
            }
            if (t.toState != 0)
                rows.values[Private::srState][i] = t.toState;
            TKolomGrid* grid = grids[i];
            if (grid == nullptr)
                continue;
            // A scenario without a letter has no figures; nor is there a survivor's tax without a partner.
            grid->SetRowShownEmpty(0, !perChild);
            // Row 1 is the survivor's tax. At the first death it also needs a second parent.
            grid->SetRowShownEmpty(1, !t.applies || (death == 1 && !partner));
            for (int r = 2; r < grid->RijCount(); ++r)
                grid->SetRowShownEmpty(r, !t.applies);
            // The rest holds only for the second death.
            if (death == 1)
                continue;
            // At the second death row 1 is the second death's own tax (see the binding). It
            // depends only on applies, so this overrides the partner test set just above.
            grid->SetRowShownEmpty(1, !t.applies);
            if (TKolomGrid* share = c.kgOvl2ResultaatPerc[i]) {
                // When figures apply, the share reads "n.v.t." for assets of 0 or less and shows
                // its figure otherwise. When they do not apply, the cell is empty.
                share->SetColumnShownText(0, t.applies ? ShareOfNothing(Case()) : std::nullopt);
                share->SetColumnShownEmpty(0, !t.applies);
            }
        }
    }
    if (TKolomGrid* results = c.kgResultaten) {
        // Without a partner there is no second death: its column stays empty.
        results->SetColumnShownEmpty(2, !partner);
        results->SetColumnShownText(4, ShareOfNothing(Case()));
        for (int s = 1; s <= kScenarios; ++s)
            for (int column = 1; column <= 4; ++column)
                results->SetCellShownEmpty(column, s - 1, testamentCode(Case(), s) == stOnbekend || !order);
    }
}

// The caption array's first entry being null means this page's rows are not built yet, and nothing
// can be shown.
void TfScenarios::ShowSumRows(int death)
{
    Private::SumRows& rows = d->sumRows[static_cast<std::size_t>(death - 1)];
    if (rows.captions[0] == nullptr)
        return;
    // The count of other acquirers in the captions is the largest over the three columns. Example:
    // counts 0, 2 and 1 give " (2)".
    std::int32_t others = 0;
    for (int j = 1; j <= 3; ++j) {
        const DeathTaxRows t =
            TaxRowsOf(m_document.Record(), m_document.Context().fiscal.params, FirstVisibleScenario + j - 1, death);
        others = std::max(others, t.others);
    }
    // Starting at -1 means "none seen". The first positive count sets it, and a different positive
    // count sets it to 0, which then stays 0. Example: 2, 0, 2 gives " (2)"; 2, 2, 3 gives no
    // count.
    std::int32_t children = -1; // the same count in every shown scenario, or 0
    for (int j = 1; j <= 3; ++j) {
        const DeathTaxRows t =
            TaxRowsOf(m_document.Record(), m_document.Context().fiscal.params, FirstVisibleScenario + j - 1, death);
        if (t.children > 0)
            children = children < 0 || children == t.children ? t.children : 0;
    }
    const std::string count = children > 0 ? " (" + std::to_string(children) + ")" : std::string();
    const std::string n = " (" + std::to_string(others) + ")";
    for (std::size_t r = 0; r < rows.captions.size(); ++r) {
        std::string caption;
        // The child rows come first: row r below srChildren is child r+1.
        if (r < Private::srChildren)
            caption = "Erfbelasting " + ChildCaption(Case(), static_cast<int>(r) + 1);
        else if (r == Private::srChildren)
            caption = "Erfbelasting totaal kinderen" + count;
        else if (r == Private::srGrandchildren)
            caption = "Erfbelasting kleinkinderen";
        else if (r == Private::srOtherAcquisition)
            caption = "Verkrijging per derde verkrijger" + n;
        else if (r == Private::srOtherTax)
            caption = "Erfbelasting per derde verkrijger" + n;
        else if (r == Private::srOthers)
            caption = "Erfbelasting derde verkrijgers" + n;
        else
            caption = "Vervalt aan de Staat";
        // A row is visible when at least one of the three columns has a figure. Its caption and
        // all its cells go together.
        bool shown = false;
        for (std::int32_t value : rows.values[r])
            shown = shown || value != kNoFigure;
        rows.captions[r]->SetCaption(caption);
        rows.captions[r]->setVisible(shown);
        for (TCalcLabel* cell : rows.cells[r])
            cell->setVisible(shown);
    }
}

void TfScenarios::AfterPageChange()
{
    // Without a host, or with a host TmMainOf does not resolve, the page buttons are left as they
    // are.
    if (ITmMain* main = TmMainOf(Host()))
        main->UpdatePageButtons();
    // The recalculation of this same pass or edit evaluated the scenarios of this very case; a second run gives the
    // same bytes.
}

TMvarsData& TfScenarios::Case() const { return m_document.Record(); }

// Base texts first, then which controls are enabled or visible, then the captions that depend on
// those.
void TfScenarios::UpdateTekst()
{
    TVynSubForm::UpdateTekst();
    UpdateControlStates();
    UpdatePageTexts();
}

void TfScenarios::UpdateControlStates()
{
    Private& c = *d;
    const bool order = OrderOfDeathsKnown(m_document.Record());
    // Column index 0 to 2 maps to scenario FirstVisibleScenario+column. A scenario whose letter
    // gives stOnbekend counts as no scenario.
    const auto hasLetter = [this](std::size_t column) {
        return testamentCode(Case(), FirstVisibleScenario + static_cast<int>(column)) != stOnbekend;
    };
    switch (PagNr) {
    case 1: {
        const bool years = Case().Uitgangssituatie.JarenTotOvl1.get() >= 1;
        // With at least one year before the first death, the year grids are made editable. With
        // none, this leaves their state as it was.
        if (years) {
            for (TKolomGrid* grid : c.kgVoorOverlijden) {
                grid->setEnabled(true);
                grid->SetColumnReadOnly(0, false);
            }
        }
        c.lbl_VoorOvl1Huidigbezit->setVisible(years);
        for (std::size_t i = 0; i < 3; ++i) {
            // A column without a letter is no scenario: it shows no figure.
            const bool letter = hasLetter(i);
            // The present assets need years; the totals also need an order of deaths, since they
            // come from the scenario results.
            c.clVoorOvl1_HuidigBezit[i]->setVisible(years && letter);
            for (QWidget* label :
                 {c.clVoorOvl1_TotSchenkingen[i], c.clVoorOvl1_TotSchbel[i], c.clVoorOvl1_TotIntering[i]})
                label->setVisible(years && order && letter);
            c.clOvl1_Erfenis[i]->setVisible(order && letter);
        }
        break;
    }
    case 2: {
        const bool partner = HasSecondParent(m_document.Record());
        for (int j = 1; j <= 3; ++j) {
            const auto i = static_cast<std::size_t>(j - 1);
            // The survivor's share controls apply only with a second parent, and not in a scenario
            // whose code is stGeenTestament.
            const bool survivorShare =
                partner && testamentCode(Case(), FirstVisibleScenario + j - 1) != stGeenTestament;
            for (QWidget* w :
                 {static_cast<QWidget*>(c.ergOvl1AfvullegaatTv_[i]),
                  static_cast<QWidget*>(c.kgOvl1BedragAfvulLegaat[i]),
                  static_cast<QWidget*>(c.kgOvl1TellerErfdeelLL[i]), static_cast<QWidget*>(c.kgOvl1NoemerErfdeelLL[i])})
                w->setEnabled(survivorShare);
            // These controls depend only on there being a second parent, whatever the testament.
            for (QWidget* w : {c.kgOvl1PercVolEigLL[i], c.kgOvl1OpheffenHuwV[i], c.kgOvl1PercVordKkopLL[i],
                               c.kgOvl1RenteSE[i], c.kgOvl1LLbetaaltErfbel[i]})
                w->setEnabled(partner);
        }
        // Without a partner the survivor's rows do not apply: they are not shown, nor is the survivor's tax.
        for (QWidget* w : c.survivorRows)
            w->setVisible(partner);
        c.survivorTaxCaption->setVisible(partner);
        for (TKolomGrid* grid : c.kgOvl1Resultaten)
            grid->SetRowHeight(1, partner ? grid->DefaultRowHeight() : 0);
        if (auto* layout = qobject_cast<QGridLayout*>(c.totalTaxCaption->parentWidget()->layout())) {
            // Moved only when its row changes: placing it again lays the whole page out anew.
            const int row = c.firstDeathResultsRow + (partner ? 2 : 1);
            const int index = layout->indexOf(c.totalTaxCaption);
            int at = -1;
            int column = 0;
            int rows = 0;
            int columns = 0;
            // A caption not found in the layout keeps at -1, so it is always added back.
            if (index >= 0)
                layout->getItemPosition(index, &at, &column, &rows, &columns);
            if (at != row || column != 0) {
                layout->removeWidget(c.totalTaxCaption);
                layout->addWidget(c.totalTaxCaption, row, 0);
            }
        }
        break;
    }
    case 3:
        for (std::size_t i = 0; i < 3; ++i)
            for (QWidget* label :
                 {c.clVoorOvl2_TotSchenkingen[i], c.clVoorOvl2_TotSchbel[i], c.clVoorOvl2_TotIntering[i]})
                label->setVisible(order && hasLetter(i));
        break;
    default:
        break;
    }
    // The charts open only through an installed handler, and draw a couple's figures only once the order of the
    // deaths is chosen.
    for (TSpecBtn* button : c.specBtn)
        if (button != nullptr) {
            button->setEnabled(bool(chartHandler()));
            button->setVisible(order);
        }
    // The figures that follow from who dies first, and in their place the line that says what to fill in.
    for (QWidget* line : c.lblKiesWieEerst)
        if (line != nullptr)
            line->setVisible(!order);
    for (TCalcLabel* count : {c.clAantalKinderen1, c.clAantalKinderen2, c.clAantalKinderen3, c.clAantalKinderen4Ovl2,
                              c.clAantKkResultOvl1, c.clAantKkResultOvl2})
        if (count != nullptr)
            count->setVisible(order);
}

// Sets, per child, the captions and visibility of the three grandchild rows. It stops at the first
// child whose captions are not built yet.
void TfScenarios::ShowBranchRows(int death)
{
    for (int k = 1; k <= kChildren; ++k) {
        Private::BranchRows& rows =
            (death == 1 ? d->firstDeathBranches : d->secondDeathBranches)[static_cast<std::size_t>(k - 1)];
        if (rows.captions[0] == nullptr)
            return;
        const std::int32_t g = BranchAt(m_document.Record(), death, k);
        // Example: child 2 entered without a name and represented by three grandchildren gives "
        // van kind 2 (3)". With 0 grandchildren the rows are hidden.
        const std::string of = " van " + ChildCaption(Case(), k) + " (" + std::to_string(g) + ")";
        const std::array<std::string, 3> captions = {
            "Verkrijging per kleinkind" + of, "Erfbelasting per kleinkind" + of, "Erfbelasting kleinkinderen" + of};
        for (std::size_t r = 0; r < 3; ++r) {
            rows.captions[r]->SetCaption(captions[r]);
            rows.captions[r]->setVisible(g > 0);
            // A column without a letter shows no figure.
            for (std::size_t i = 0; i < rows.cells[r].size(); ++i)
                rows.cells[r][i]->setVisible(
                    g > 0 && testamentCode(Case(), FirstVisibleScenario + static_cast<int>(i)) != stOnbekend);
        }
    }
}

void TfScenarios::UpdatePageTexts()
{
    Private& c = *d;
    const std::int32_t a = Case().Uitgangssituatie.JarenTotOvl1.get();
    const std::int32_t b = Case().Uitgangssituatie.JarenTussenOvl.get();
    // The titles name the years to the second death only when there are years and an order of the deaths.
    const bool secondDeathYears = b > 0 && OrderOfDeathsKnown(m_document.Record());
    const auto captions = [](std::array<TNewLabel*, 3>& labels) {
        for (int j = 1; j <= 3; ++j)
            labels[static_cast<std::size_t>(j - 1)]->SetCaption("Scenario " +
                                                                std::to_string(FirstVisibleScenario + j - 1));
    };
    if (PagNr >= 1 && PagNr <= 4) {
        // An arrow that can move the columns looks like a button; one that cannot is flat (a click on it still
        // refreshes the page).
        const std::array<QToolButton*, 2>& arrows = c.arrows[static_cast<std::size_t>(PagNr)];
        // Moving left needs a scenario before the first shown one. Moving right needs
        // FirstVisibleScenario below 6 and a letter in the last shown column,
        // FirstVisibleScenario+2. These are the same tests the click handlers make.
        const std::array<bool, 2> can = {FirstVisibleScenario > 1,
                                         FirstVisibleScenario < 6 &&
                                             testamentCode(Case(), FirstVisibleScenario + 2) != stOnbekend};
        // The flag is set only where it differs from what is wanted, so an arrow already in the
        // right state is not touched.
        for (std::size_t k = 0; k < 2; ++k)
            if (arrows[k] != nullptr && arrows[k]->autoRaise() == can[k])
                arrows[k]->setAutoRaise(!can[k]);
    }
    switch (PagNr) {
    case 0: {
        const bool partner = HasSecondParent(m_document.Record());
        for (QWidget* w : c.secondDeathLine)
            w->setVisible(partner);
        // The survivor's life expectancy follows from who dies first.
        c.clTweedeOverl->setVisible(partner && OrderOfDeathsKnown(m_document.Record()));
        break;
    }
    case 1:
        // Example: a = 5 gives "Voor eerste overlijden (na 5 jaar)"; a = 0 gives "(n.v.t.)".
        c.lblTitelVoorOvl1->SetCaption(std::string("Voor eerste overlijden") +
                                       (a > 0 ? " (na " + std::to_string(a) + " jaar)" : std::string(" (n.v.t.)")));
        captions(c.lblScenario);
        break;
    case 2:
        c.lblTitelOvl1->SetCaption("Eerste overlijden" +
                                   (a > 0 ? " (na " + std::to_string(a) + " jaar)" : std::string()));
        captions(c.lblOvl1Scenario);
        ShowBranchRows(1);
        ShowSumRows(1);
        // The line that no heir exists shows only with no second parent, no children and no other
        // acquirers.
        c.lblGeenErfgenaam[0]->setVisible(!HasSecondParent(m_document.Record()) && Case().AantalKinderen == 0 &&
                                          Case().Uitgangssituatie.AantalVerkrijgers <= 0);
        UpdateCutLegaciesLine(1);
        for (int j = 1; j <= 3; ++j) {
            const auto i = static_cast<std::size_t>(j - 1);
            // The column is first made writable for every scenario, then locked again where
            // RenteOptimalisatie begins with 'j' or 'J'. A column that moves to a scenario without
            // it thus becomes editable.
            c.kgOvl1PercVordKkopLL[i]->SetColumnReadOnly(0, false);
            if (lowerFirst((Case().Scenarios[FirstVisibleScenario + j - 1]).RenteOptimalisatie.view()) == 'j')
                c.kgOvl1PercVordKkopLL[i]->SetColumnReadOnly(0, true);
        }
        break;
    case 3:
        c.lbTitelVoorOvl2->SetCaption(
            "Na eerste overlijden, voor tweede overlijden" +
            (secondDeathYears ? " (" + std::to_string(b) + " jaar na eerste overlijden)" : std::string()));
        captions(c.lblVoorOvl2_S);
        break;
    case 4:
        c.lblTitelOvl2->SetCaption(
            "Tweede overlijden" +
            (secondDeathYears ? " (na " + std::to_string(b) + " jaar na eerste overlijden)" : std::string()));
        captions(c.lblOvl2Scenario);
        ShowBranchRows(2);
        ShowSumRows(2);
        UpdateCutLegaciesLine(2);
        break;
    case 5:
        // The title may be either label type. One that is neither keeps its caption.
        if (auto* title = dynamic_cast<TNewLabel*>(c.resultsTitle))
            title->SetCaption(HasSecondParent(m_document.Record()) ? kResultsTitle : kResultsTitleOneDeath);
        else if (auto* plain = qobject_cast<QLabel*>(c.resultsTitle))
            plain->setText(QtFromCp1252(HasSecondParent(m_document.Record()) ? kResultsTitle : kResultsTitleOneDeath));
        c.kgResultaten->Column(1).SetKopRegel("Suc.bel Ovl1");
        // Without a partner there is no second death: its column stays empty.
        c.kgResultaten->Column(2).SetKopRegel(HasSecondParent(m_document.Record()) ? "Suc.bel Ovl2" : "");
        c.kgResultaten->Column(3).SetKopRegel("Suc.bel Totaal");
        c.kgResultaten->WriteHeaders();
        c.kgResultaten->viewport()->update();
        // The conclusion adds the second death's tax.
        for (const std::size_t button : {1U, 6U, 8U})
            c.specBtn[button]->setVisible(HasSecondParent(m_document.Record()) &&
                                          OrderOfDeathsKnown(m_document.Record()));
        for (QWidget* w : c.resultsSecondDeath)
            w->setVisible(HasSecondParent(m_document.Record()) && OrderOfDeathsKnown(m_document.Record()));
        c.lblGeenErfgenaam[1]->setVisible(!HasSecondParent(m_document.Record()) && Case().AantalKinderen == 0 &&
                                          Case().Uitgangssituatie.AantalVerkrijgers <= 0);
        {
            // A child who died without children counts in no division: the page says so.
            const std::string leftOut = LeftOutChildrenText(m_document.Record());
            // The same text goes to either label type, converted from the code page for a plain
            // QLabel. The line is hidden when the text is empty.
            if (auto* custom = qobject_cast<TVynCustomLabel*>(c.lblNietErfgenaam))
                custom->SetCaption(leftOut);
            else if (auto* plain = qobject_cast<QLabel*>(c.lblNietErfgenaam))
                plain->setText(QtFromCp1252(leftOut));
            c.lblNietErfgenaam->setVisible(!leftOut.empty());
        }
        break;
    default:
        break;
    }
}

// The pages "Eerste ovl" and "Tweede ovl" say, as the report does, where the legacies per grandchild of a shown
// scenario are more than the one who dies leaves.
void TfScenarios::UpdateCutLegaciesLine(int death)
{
    // Collects one line per shown scenario whose legacies are cut. Example: scenarios 2 and 4 give
    // "Scenario 2: …" and "Scenario 4: …" on separate lines. Without an order of deaths the loop
    // never runs and the line is hidden.
    std::string text;
    for (int j = 1; j <= 3 && OrderOfDeathsKnown(m_document.Record()); ++j) {
        const int s = FirstVisibleScenario + j - 1;
        const std::string cut =
            death == 1 ? CutLegaciesText(m_document.Record(), s) : SecondDeathCutLegaciesText(m_document.Record(), s);
        if (!cut.empty())
            text += (text.empty() ? "" : "\n") + std::string("Scenario ") + std::to_string(s) + ": " + cut;
    }
    QWidget* line = death == 1 ? d->lblLegatenBeperkt : d->lblLegatenBeperktOvl2;
    if (auto* custom = qobject_cast<TVynCustomLabel*>(line))
        custom->SetCaption(text);
    else if (auto* plain = qobject_cast<QLabel*>(line))
        plain->setText(QtFromCp1252(text));
    // A line for each such scenario: the caption's height is that of its text.
    line->setFixedHeight(line->sizeHint().height());
    line->setVisible(!text.empty());
}

void TfScenarios::esbVOvl1VorigScenarioClick()
{
    // The old bindings are still in place when VarsNaarControls runs. Only if a scenario lies to
    // the left does the window move by one, the page rebind and the tab order follow.
    // UpdateDispatch runs either way, so a click at the edge still refreshes the page.
    VarsNaarControls();
    if (FirstVisibleScenario > 1) {
        --FirstVisibleScenario;
        InitVarList();
        Bindings().SetBoundTabOrder();
    }
    TVynSubForm::UpdateDispatch();
}

void TfScenarios::esbVOvl1VolgendScenarioClick()
{
    // As on the left arrow, VarsNaarControls runs before any move, and UpdateDispatch runs even
    // when the window stays.
    VarsNaarControls();
    // The window only moves past scenarios that have been given a testament.
    if (FirstVisibleScenario < 6 && testamentCode(Case(), FirstVisibleScenario + 2) != stOnbekend) {
        ++FirstVisibleScenario;
        InitVarList();
        Bindings().SetBoundTabOrder();
    }
    TVynSubForm::UpdateDispatch();
}

void TfScenarios::spbGrafiekClick(int button)
{
    // The handler is copied before the call, so the call runs on the copy even if
    // SetScenarioChartHandler swaps in another meanwhile.
    const ScenarioChartHandler handler = chartHandler();
    // Only button numbers from 1 up to the array's size, and only buttons that were built, reach
    // the handler. Example: button 6 calls it with "SpecBtn6".
    if (!handler || button < 1 || button >= static_cast<int>(d->specBtn.size()) ||
        d->specBtn[static_cast<std::size_t>(button)] == nullptr)
        return;
    try {
        handler("SpecBtn" + std::to_string(button));
    } catch (const CalcError& e) {
        ShowMessageBox(e.what(), TMsgDlgType::mtError, mbOK, 0);
    } catch (const CalcLimitError&) {
        ShowMessageBox(kCalcLimitText, TMsgDlgType::mtError, mbOK, 0);
    }
}

TVynSubForm* CreateScenariosPage(QWidget* parent, ProgramCaseDocument& document)
{
    // The page is made through CreateTwoPhase, which supplies the TwoPhaseKey the constructor
    // requires.
    return CreateTwoPhase<TfScenarios>(parent, document);
}
