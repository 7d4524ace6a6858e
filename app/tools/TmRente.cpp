/*
 * Converts a simple interest rate to a compound one or back over a period, and passes both rates
 * to the interest chart. Every input and the result live in one static TRenteWaarden that
 * InitVarList binds to the grid cells, so the dialog reopens with the last values. CalcPagina
 * takes the period from the two dates when both are valid, computes the other rate, and shows the
 * chart button only for a positive finite result. The Soort letter picks the direction of the
 * conversion and the caption of the result. The chart button fills the chart's input from the
 * stored values, opens the chart and closes this dialog.
 */
#include "app/tools/TmRente.h"

#include "app/charts/ChartEntryPoints.h"
#include "app/tools/ToolLayout.h"
#include "base/StrTypes.h"
#include "base/StrTypesText.h"
#include "casecalc/CalcError.h"
#include "casecalc/ZulCalc.h"
#include "controls/GraphBtn.h"
#include "controls/KolSGrid32.h"
#include "controls/VynLabel.h"
#include "framework/VynHoofdForm.h"
#include "framework/wtAlg32VarList.h"
#include "platform/EventGuard.h"
#include "platform/QtText.h"

#include <QPushButton>

#include <cmath>

namespace {

// A period or rate below this counts as zero, and no result is computed.
constexpr Ext kSmallest = 1e-8L;

// Upper or lower case "s" means the entered rate is compound; any other letter, or none, means
// simple. It reads the stored value rather than the grid, so it follows the last edit copied into
// Waarden.
bool compoundEntered() { return LowerCaseAscii(TfRenteEnkelvSameng::Waarden().Soort.view()) == "s"; }

} // namespace

// --- The interest tool ---

TfRenteEnkelvSameng::TfRenteEnkelvSameng(const TwoPhaseKey& key, QWidget* owner) : TToolDialog(key, owner)
{
    setObjectName(QStringLiteral("fRenteEnkelvSameng"));
    setWindowTitle(QStringLiteral("Renteberekening: enkelvoudig naar en van samengesteld"));
    ToolLayout t(this);
    t.Caption("lStartDatum", "Startdatum");
    m_start = t.Cell("kgStartDatum", valDatumEE, 8);
    t.NextRow();
    t.Caption("lEinddatum", "Einddatum");
    m_eind = t.Cell("kgEinddatum", valDatumEE, 8);
    t.NextRow();
    t.Caption("lLooptijd", "Looptijd (in jaren)");
    m_looptijd = t.Cell("kgLooptijd", valPosExt, 6);
    m_looptijd->Column(0).SetDecs(4);
    t.NextRow();
    t.Caption("lRentePerc", "Rentepercentage");
    m_perc = t.Cell("kgRentePerc", valPercExt, 3);
    m_perc->Column(0).SetDecs(3);
    t.NextRow();
    t.Caption("lEnkelvSameng", "Enkelvoudig / samengesteld (e/s)");
    m_soort = t.Cell("kgEnkelvSameng", val1KarStr, 1);
    m_soort->Column(0).SetSpecStr("EeSs");
    t.NextRow();
    m_resultLabel = t.Caption("lblRenteResult", "Samengesteld rentepercentage");
    m_result = t.Amount("clRenteresult", valPosExt);
    m_result->SetDecimalen(3);
    m_result->SetMaxLength(7);
    t.NextRow();
    m_panel = t.ButtonPanel("pnlKnop");
    QPushButton* grafiek = t.Button("spbGrafiek", "Grafiek", "Deze dialoog sluiten");
    QPushButton* terug = t.Button("spbTerug", "Terug", "Deze dialoog sluiten");
    m_grafiek = grafiek;
    connect(grafiek, &QPushButton::clicked, this,
            Guarded("TfRenteEnkelvSameng.spbGrafiekClick", [this](auto&&...) { spbGrafiekClick(); }));
    connect(terug, &QPushButton::clicked, this, &QDialog::accept);
    t.Finish();
}

TRenteWaarden& TfRenteEnkelvSameng::Waarden()
{
    // A function-local static: one set of values for the whole run, shared by every opening of the
    // dialog and cleared by ResetToolValues.
    static TRenteWaarden values;
    return values;
}

void TfRenteEnkelvSameng::Initialiseer(std::intptr_t /*param*/) { UpdateTekst(); }

void TfRenteEnkelvSameng::InitVarList()
{
    TToolDialog::InitVarList();
    // Each input is a one-column, one-row grid, so its only cell (0,0) is bound to its field.
    KoppelGridCelStr(0, 0, m_start, Waarden().StartDatum);
    KoppelGridCelStr(0, 0, m_eind, Waarden().EindDatum);
    KoppelGridCelExt(0, 0, m_looptijd, Waarden().Looptijd);
    KoppelGridCelExt(0, 0, m_perc, Waarden().Perc);
    KoppelGridCelStr(0, 0, m_soort, Waarden().Soort);
    KoppelCalcLabelExt(m_result, Waarden().Resultaat);
}

void TfRenteEnkelvSameng::CalcPagina()
{
    TToolDialog::CalcPagina();
    TRenteWaarden& w = Waarden();
    // Two valid dates override a typed period; with either date missing or invalid, the typed
    // Looptijd stays.
    if (IsValidDateStr(w.StartDatum.view()) && IsValidDateStr(w.EindDatum.view()))
        w.Looptijd = ExactAgeBetween(w.StartDatum.view(), w.EindDatum.view());
    // The result is cleared and shown, and the chart button hidden, before any check, so no result
    // from earlier inputs survives an early return.
    w.Resultaat = 0;
    VarsNaarControls();
    m_grafiek->hide();
    // Example: a period of 0 years returns here, leaving the result at 0 and the chart button
    // hidden.
    if (w.Looptijd < kSmallest || w.Perc < kSmallest)
        return;
    Ext result = 0;
    try {
        // With a compound rate entered the simple rate is computed, otherwise the compound one.
        result =
            compoundEntered() ? CompoundToSimpleRate(w.Perc, w.Looptijd) : SimpleToCompoundRate(w.Perc, w.Looptijd);
    } catch (const CalcError&) {
        // A calculation error gives no result, like a zero period.
        result = 0;
    }
    // A period and rate too large for the arithmetic give no result, as a period of nothing does.
    if (!std::isfinite(result) || result <= 0)
        return;
    w.Resultaat = result;
    m_grafiek->show();
    // The caption is updated before the second VarsNaarControls, so the label names the rate that
    // was just computed.
    UpdateTekst();
    VarsNaarControls();
}

void TfRenteEnkelvSameng::UpdateTekst()
{
    TToolDialog::UpdateTekst();
    SetValueText(m_resultLabel, compoundEntered() ? "Enkelvoudig rentepercentage" : "Samengesteld rentepercentage");
}

void TfRenteEnkelvSameng::FormShown()
{
    TToolDialog::FormShown();
    FullRefresh();
    SetFontSize(m_result, 9);
    ColourByScheme(m_panel);
}

void TfRenteEnkelvSameng::spbGrafiekClick()
{
    const TRenteWaarden& w = Waarden();
    TRenteGrafiek& chartInput = TfrmGrafiekRente::Invoer();
    // Rounds half up to whole years: 7.5 gives trunc(8.0) = 8, while 7.49 gives 7. It is capped at
    // kMaxGrafiekJaren before the conversion to int.
    const Ext years = std::trunc(w.Looptijd + 0.5L);
    chartInput.Jaren = years > kMaxGrafiekJaren ? kMaxGrafiekJaren : static_cast<std::int32_t>(years);
    // Whatever was entered, the chart gets the simple rate in Enkelvoudig and the compound one in
    // Samengesteld. For example, with compound 5 entered, Samengesteld is 5 and Enkelvoudig is the
    // computed rate.
    if (compoundEntered()) {
        chartInput.Enkelvoudig = w.Resultaat;
        chartInput.Samengesteld = w.Perc;
    } else {
        chartInput.Enkelvoudig = w.Perc;
        chartInput.Samengesteld = w.Resultaat;
    }
    ShowInterestChart(*this);
    // The tool is accepted only after the chart has been shown.
    accept();
}

void RenteberekeningCommand(TVynHoofdForm& main)
{
    // An empty guarded pointer is passed, and the outcome of the modal run is ignored.
    QPointer<TfRenteEnkelvSameng> dialog;
    (void)main.DoeModaleDialoog(dialog);
}

void TfRenteEnkelvSameng::SetHelpKeyword() { WindowData().SetCurrentHelpKeyword("Quilvaart__Rente"); }
