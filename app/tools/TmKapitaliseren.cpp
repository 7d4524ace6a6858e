/*
 * Capitalises either a yearly benefit or a usufruct in a modal tool dialog bound directly to the
 * document context's capitalisation values, so the figures stay in that context after the dialog
 * closes. The "j/n" answer chooses which rows show, and the dependency code picks the age caption.
 * CalcPagina derives the age from the two dates when both are filled, then lets CapitaliseValues
 * fill the capitalisation, bare ownership and factor. UpdateTekst reapplies the visibility and the
 * factor text after each change.
 */
#include "app/tools/TmKapitaliseren.h"

#include "app/tools/ToolLayout.h"
#include "casecalc/CalcContext.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "casecalc/ZulCalc.h"
#include "casecalc/ZulKap.h"
#include "controls/KolSGrid32.h"
#include "controls/VynLabel.h"
#include "framework/VynHoofdForm.h"
#include "framework/wtAlg32VarList.h"
#include "programcase/ProgramCaseDocument.h"

#include <QPointer>
#include <QPushButton>

namespace {
// Space between the two date rows so that each lines up with its own caption.
constexpr int kDateRowGap = 6;
}

// Dates outside the context, from which CalcPagina derives the age.
ShortStr<8> KapDatumBerekening;
ShortStr<8> KapGeboortedatum;

TfKapitaliseren::TfKapitaliseren(const TwoPhaseKey& key, QWidget* owner, ProgramCaseDocument& document)
    : TToolDialog(key, owner), m_context(document.Context())
{
    setObjectName(QStringLiteral("fKapitaliseren"));
    setWindowTitle(QStringLiteral("Kapitalisatie (UBSW 1956, artt. 5-10)"));
    ToolLayout t(this);

    t.Caption("lVruchtgebruikJN", "Vruchtgebruikberekening?  (j/n)");
    m_vruchtgebruik = t.Cell("kgVruchtgebruikJN", valJN, 1);
    t.NextRow();
    auto* lWaardeUitk = t.Caption("lWaardeUitk", "Waarde van de uitkering per jaar");
    m_waardeUitk = t.Cell("kgWaardeUitk", valInt, 9);
    t.NextRow();
    auto* lWaardeVerm = t.Caption("lWaardeVerm", "Waarde vermogen belast met vruchtgebruik");
    m_waardeVerm = t.Cell("kgWaardeVerm", valInt, 9);
    t.NextRow();
    auto* lWaardeVr = t.Caption("lWaardeVr", "Waarde vruchtgebruik per jaar (6%)");
    m_waardeVr = t.Amount("clWaardeVr");
    t.NextRow();
    t.Caption("lAfhankelijk", "Afhankelijk van het leven van:  (leeg = niet afhankelijk)");
    m_afhankelijk = t.Cell("kgAfhankelijk", val1KarStr, 1);
    // The spec string holds the legend's three codes.
    m_afhankelijk->Column(0).SetSpecStr("123");
    t.NextRow();
    t.Note("lLegenda", "1 = 1 persoon\n2 = Langstlevende van meer personen\n3 = Vervalt bij overlijden van eerste");
    t.NextRow();
    t.Caption("lDatumBerekening", "Datum berekening");
    m_datums = t.Cell("kgDatums", valDatumEE, 8, 2);
    // The two dates are separate fields, each beside its own caption.
    m_datums->SetRowGap(kDateRowGap);
    m_datums->SetSizeGridGoed();
    // The birth-date caption sits one row down, beside the grid's second date, so the layout then
    // steps two rows.
    t.Caption("lGeboortedatum", "Geboortedatum LL", 1);
    t.NextRow(2);
    m_leeftijdLabel = t.Caption("Leeftijd", "Leeftijd");
    m_leeftijd = t.Cell("kgLeeftijd", valInt, 2);
    t.NextRow();
    t.Caption("lVervaltNa", "Vervalt na:  (leeg = vervalt niet)");
    // Years with up to three decimals and not below zero; the caption takes empty as no end.
    m_vervaltNa = t.Cell("kgVervaltNa", valExt, 5);
    m_vervaltNa->Column(0).SetDecs(3);
    m_vervaltNa->Column(0).SetMinValueStr("0");
    t.Unit("lJaar", "jaar");
    t.NextRow();
    auto* lKap = t.Caption("lKapitalisatie", "Kapitalisatie");
    m_kap = t.Amount("clKap");
    t.NextRow();
    auto* lWaardeVrucht = t.Caption("lWaardeVrucht", "Waarde vruchtgebruik : ");
    m_waardeVrucht = t.Amount("clWaardeVrucht");
    t.NextRow();
    auto* lWaardeBloot = t.Caption("lWaardeBloot", "Waarde bloot eigendom : ");
    m_waardeBloot = t.Amount("clWaardeBloot");
    t.NextRow();
    auto* lFactor = t.Caption("lFactor", "Factor = ");
    m_factor = t.Value("clFactor");
    t.NextRow();
    m_panel = t.ButtonPanel("pnlKnop");
    QPushButton* terug = t.Button("spbTerug", "Terug", "Deze dialoog sluiten");
    connect(terug, &QPushButton::clicked, this, &QDialog::accept);

    // Groups switched together by SetGroupVisibility: usufruct rows for "j", benefit rows for "n",
    // factor rows for a nonzero factor.
    m_usufruct = {lWaardeVerm,   m_waardeVerm,   lWaardeVr,    m_waardeVr,
                  lWaardeVrucht, m_waardeVrucht, lWaardeBloot, m_waardeBloot};
    m_benefit = {lWaardeUitk, m_waardeUitk, lKap, m_kap};
    m_factorGroup = {lFactor, m_factor};
    t.Finish();
}

// Only the dates are cleared; the context's capitalisation values remain from an earlier run.
void TfKapitaliseren::Initialiseer(std::intptr_t /*param*/)
{
    KapDatumBerekening.clear();
    KapGeboortedatum.clear();
    SetGroupVisibility();
}

void TfKapitaliseren::InitVarList()
{
    TToolDialog::InitVarList();
    KoppelGridCelStr(0, 0, m_vruchtgebruik, m_context.kap.KapVruchtgebruik);
    // Both amount fields share KapWaarde: only one of the two rows shows, so the same value serves
    // as yearly benefit or as usufruct capital.
    KoppelGridCelInt(0, 0, m_waardeUitk, m_context.kap.KapWaarde);
    KoppelGridCelInt(0, 0, m_waardeVerm, m_context.kap.KapWaarde);
    KoppelCalcLabelInt(m_waardeVr, m_context.kap.KapJaarwaarde);
    KoppelGridCelStr(0, 0, m_afhankelijk, m_context.kap.KapAfhankelijk);
    KoppelGridCelStr(0, 0, m_datums, KapDatumBerekening);
    KoppelGridCelStr(0, 1, m_datums, KapGeboortedatum);
    KoppelGridCelInt(0, 0, m_leeftijd, m_context.kap.KapLeeftijd);
    KoppelGridCelExt(0, 0, m_vervaltNa, m_context.kap.KapVervaltNa);
    // The capitalisation appears under both captions, one per mode.
    KoppelCalcLabelInt(m_kap, m_context.kap.KapKapitalisatie);
    KoppelCalcLabelInt(m_waardeVrucht, m_context.kap.KapKapitalisatie);
    KoppelCalcLabelInt(m_waardeBloot, m_context.kap.KapBlootEigendom);
}

void TfKapitaliseren::CalcPagina()
{
    TToolDialog::CalcPagina();
    // With both dates, the derived age replaces whatever was typed in the age field and is shown
    // at once.
    if (!KapDatumBerekening.empty() && !KapGeboortedatum.empty()) {
        m_context.kap.KapLeeftijd = WholeYearsBetween(KapGeboortedatum.view(), KapDatumBerekening.view());
        VarsNaarControls();
    }
    // Capitalised on every recalculation, with or without dates.
    CapitaliseValues(m_context.kap);
    VarsNaarControls();
}

void TfKapitaliseren::SetGroupVisibility()
{
    const std::string_view usufruct = m_context.kap.KapVruchtgebruik.view();
    // Any answer other than "j" or "n", empty included, hides both groups.
    for (QWidget* w : m_usufruct)
        w->setVisible(usufruct == "j");
    for (QWidget* w : m_benefit)
        w->setVisible(usufruct == "n");
    for (QWidget* w : m_factorGroup)
        w->setVisible(m_context.kap.KapFactor != 0);
    const std::string_view dependency = m_context.kap.KapAfhankelijk.view();
    // Without a custom label the caption stays, as it does for an empty or other code, which keeps
    // the caption last set.
    auto* label = dynamic_cast<TVynCustomLabel*>(m_leeftijdLabel);
    if (label == nullptr)
        return;
    if (dependency == "1")
        label->SetCaption("Leeftijd");
    else if (dependency == "2")
        label->SetCaption("Leeftijd van de jongste");
    else if (dependency == "3")
        label->SetCaption("Leeftijd van de oudste");
}

void TfKapitaliseren::UpdateTekst()
{
    TToolDialog::UpdateTekst();
    SetGroupVisibility();
    SetValueText(m_factor, std::to_string(m_context.kap.KapFactor));
}

void TfKapitaliseren::FormShown()
{
    TToolDialog::FormShown();
    FullRefresh();
    for (QWidget* w : std::initializer_list<QWidget*>{m_waardeVr, m_kap, m_waardeVrucht, m_factor})
        SetFontSize(w, 9);
    ColourByScheme(m_panel);
}

void KapitalisatieCommand(TVynHoofdForm& main, ProgramCaseDocument& document)
{
    QPointer<TfKapitaliseren> dialog;
    (void)main.DoeModaleDialoog(dialog, 0, document);
}

void TfKapitaliseren::SetHelpKeyword() { WindowData().SetCurrentHelpKeyword("Quilvaart__Kapitaliseren"); }
