/*
 * Computes the inheritance tax on one acquisition in a modal tool dialog from a year of death, a
 * relation and an acquired amount. It shows the tariff group, exemption, taxable amount and tax
 * per bracket. Inputs and results live in the global ErfbelastingTool, bound to cells and labels
 * in InitVarList. FormShown saves the document context's fiscal state and loads its current year,
 * CalcPagina loads the year of death into that same state, and hideEvent puts the saved state
 * back. The relation is the combo's index into kRelations, which supplies group, group text and
 * exemption.
 */
#include "app/tools/TmErfbelasting.h"

#include "app/tools/ToolLayout.h"
#include "base/StrTypes.h"
#include "casecalc/CalcContext.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "controls/KolSGrid32.h"
#include "controls/VynCombo.h"
#include "controls/VynLabel.h"
#include "framework/VynHoofdForm.h"
#include "framework/wtAlg32VarList.h"
#include "gui/ProgramState.h"
#include "platform/EventGuard.h"
#include "programcase/ProgramCaseDocument.h"

#include <QGridLayout>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <array>

// Kept across runs of the dialog; the bound cells and labels read and write these fields.
TErfbelastingTool ErfbelastingTool;

namespace {

// One choice of the relation list: its caption, tariff group, the group's shown text and the
// accessor that picks that relation's exemption out of a year's parameters.
struct Relation
{
    const char* text;
    int group;
    const char* groupText;
    std::int32_t (*exemption)(const TJaarParameters& parameters);
};

// Each index here equals the combo index, since FillRelations adds the captions in this order.
// Entry 0 has no accessor, but CalcPagina only calculates for index 1 and up, so it is never
// called.
const std::array<Relation, 8> kRelations{{
    {"(geen) ", 0, "", nullptr},
    {"partner", tgGroep1, "1", [](const TJaarParameters& p) { return p.partnerExemption; }},
    {"kind (ook pleeg-, stief-)", tgGroep1, "1", [](const TJaarParameters& p) { return p.childExemption; }},
    {"kind - gehandicapt", tgGroep1, "1", [](const TJaarParameters& p) { return p.disabledChildExemption; }},
    {"ex-/aanstaande partner", tgGroep1, "1", [](const TJaarParameters& p) { return p.otherExemption; }},
    {"(achter)kleinkind", tgGroep1a, "1a", [](const TJaarParameters& p) { return p.childExemption; }},
    {"ouder", tgGroep2, "2", [](const TJaarParameters& p) { return p.parentExemption; }},
    {"overig", tgGroep2, "2", [](const TJaarParameters& p) { return p.otherExemption; }},
}};

// Rate text for the bracket captions; group 1a and any other group give an empty text.
const char* rate(int group, int bracket)
{
    if (group == tgGroep1)
        return bracket == 1 ? "10%" : "20%";
    if (group == tgGroep2)
        return bracket == 1 ? "30%" : "40%";
    return "";
}

} // namespace

TfErfbelasting::TfErfbelasting(const TwoPhaseKey& key, QWidget* owner, ProgramCaseDocument& document)
    : TToolDialog(key, owner), m_context(document.Context())
{
    setObjectName(QStringLiteral("fErfbelasting"));
    setWindowTitle(QStringLiteral("Berekening erfbelasting"));
    ToolLayout t(this);
    t.Caption("lJaarOverlijden", "Jaar van overlijden (2010-2022)");
    m_jaar = t.Cell("kgJaarOverlijden", valJaarInt, 4);
    m_jaar->Column(0).SetMinValueStr("2010");
    m_jaar->Column(0).SetMaxValueStr("2022");
    t.NextRow();
    t.Caption("lRelatie", "Relatie (verkrijger is .. van overledene)");
    m_relatie = new TVynComboBox(this);
    m_relatie->setObjectName(QStringLiteral("cbRelatie"));
    m_relatie->setMinimumWidth(200);
    // The combo is no layout cell, so it is placed straight into the input panel's grid at row 1,
    // columns 1 to 2, beside its caption.
    static_cast<QGridLayout*>(findChild<QWidget*>(QStringLiteral("pnlInvoer"))->layout())
        ->addWidget(m_relatie, 1, 1, 1, 2, Qt::AlignLeft);
    t.NextRow();
    t.Caption("lBelasteVerkrijging", "Belaste verkrijging");
    m_verkrijging = t.Cell("kgBelasteVerkrijging", valInt, 10);
    t.NextRow();
    t.Caption("lTariefgroep", "Tariefgroep (1, 1a of 2)");
    m_groep = t.Amount("clTariefgroep", valTekst);
    m_groep->SetMaxLength(2);
    t.NextRow();
    t.Caption("lVrijstelling", "Vrijstelling");
    m_vrijstelling = t.Amount("clVrijstelling", valPosInt);
    t.NextRow();
    t.Caption("lBelastbareVerkrijging", "Belastbare verkrijging");
    m_belastbaar = t.Amount("clBelastbareVerkrijging", valPosInt);
    t.NextRow();
    m_schijf1Label = t.Caption("lblBelastingSchijf1", "Belasting schijf 1:");
    m_schijf1 = t.Amount("clBelastingSchijf1");
    t.NextRow();
    m_schijf2Label = t.Caption("lblBelastingSchijf2", "Belasting schijf 2:");
    m_schijf2 = t.Amount("clBelastingSchijf2");
    t.NextRow();
    t.Caption("lBelastingTotaal", "Belasting totaal");
    m_totaal = t.Amount("clBelastingTotaal");
    t.NextRow();
    t.Note("lInfo1", "Niet voor bijzondere vrijstellingen als BOR, ANBI/SBBI");
    t.NextRow();
    t.Note("lInfo2", "Bij een partner wordt geen rekening met imputatie gehouden");
    t.NextRow();
    m_panel = t.ButtonPanel("pnlKnop");
    QPushButton* terug = t.Button("spbTerug", "Terug", "Deze dialoog sluiten");
    connect(terug, &QPushButton::clicked, this, &QDialog::accept);
    // Only a user's choice emits activated, and the relation is bound to no variable, so this
    // handler flags the change and runs the update itself.
    connect(m_relatie, &QComboBox::activated, this, Guarded("TfErfbelasting.cbRelatieClick", [this](auto&&...) {
                DocumentModified = true;
                UpdateDispatch();
            }));
    t.Finish();
    // The texts of the bracket lines change with the amounts: room for the longest.
    m_schijf1Label->setMinimumWidth(
        fontMetrics().horizontalAdvance(QStringLiteral("Belasting schijf 2: 20% over 999.999.999")));
}

TfErfbelasting::~TfErfbelasting() = default;

// Blocked so that clearing and resetting the list emit no index-change signals.
void TfErfbelasting::FillRelations()
{
    const QSignalBlocker block(m_relatie);
    m_relatie->clear();
    for (const Relation& r : kRelations)
        m_relatie->addItem(QString::fromUtf8(r.text));
    m_relatie->setCurrentIndex(0);
}

void TfErfbelasting::Initialiseer(std::intptr_t /*param*/)
{
    ErfbelastingTool.JaarOverlijden = 2022;
    ErfbelastingTool.Verkrijging = 0;
}

void TfErfbelasting::InitVarList()
{
    TToolDialog::InitVarList();
    KoppelGridCelInt(0, 0, m_jaar, ErfbelastingTool.JaarOverlijden);
    KoppelGridCelInt(0, 0, m_verkrijging, ErfbelastingTool.Verkrijging);
    KoppelCalcLabelStr(m_groep, ErfbelastingTool.TariefgroepTekst);
    KoppelCalcLabelInt(m_vrijstelling, ErfbelastingTool.Vrijstelling);
    KoppelCalcLabelInt(m_belastbaar, ErfbelastingTool.BelastbareVerkrijging);
    KoppelCalcLabelInt(m_schijf1, ErfbelastingTool.BelastingSchijf1);
    KoppelCalcLabelInt(m_schijf2, ErfbelastingTool.BelastingSchijf2);
    KoppelCalcLabelInt(m_totaal, ErfbelastingTool.BelastingTotaal);
}

void TfErfbelasting::CalcPagina()
{
    TToolDialog::CalcPagina();
    TErfbelastingTool& v = ErfbelastingTool;
    // Every figure beside the input is of this input: without a calculation none is left from an earlier one.
    v.TariefgroepTekst.clear();
    v.Tariefgroep = 0;
    v.Vrijstelling = 0;
    v.BelastbareVerkrijging = 0;
    v.BelastingSchijf1 = 0;
    v.BelastingSchijf2 = 0;
    v.BelastingTotaal = 0;
    const int relation = m_relatie->currentIndex();
    // A calculation needs a year, a nonzero amount and a real relation; index 0 "(geen) " or no
    // selection (-1) leaves every result at zero.
    if (v.JaarOverlijden != 0 && v.Verkrijging != 0 && relation >= 1 &&
        relation < static_cast<int>(kRelations.size())) {
        // Loads the year of death into the document context's fiscal state; the state saved at
        // show time comes back on hide.
        LoadFiscalYear(m_context.fiscal, v.JaarOverlijden);
        const Relation& r = kRelations[static_cast<std::size_t>(relation)];
        v.Tariefgroep = r.group;
        v.TariefgroepTekst = r.groupText;
        v.Vrijstelling = r.exemption(m_context.fiscal.params);
        // Clamped at zero: an acquisition of 20,000 against an exemption of 25,000 is taxed on 0,
        // not on -5,000.
        v.BelastbareVerkrijging = std::max(v.Verkrijging - v.Vrijstelling, 0);
        std::int32_t marginal = 0;
        // Returns the total and fills the bracket amounts through its output arguments; the
        // marginal figure is not kept.
        v.BelastingTotaal = TaxByTariffGroup(m_context.fiscal.params, v.Tariefgroep, v.BelastbareVerkrijging, marginal,
                                             v.BelastingSchijf2, v.BelastingSchijf1);
    }
    VarsNaarControls();
}

void TfErfbelasting::UpdateTekst()
{
    TToolDialog::UpdateTekst();
    const TErfbelastingTool& v = ErfbelastingTool;
    // Splits the taxable amount at the bracket limit: with a limit of 100,000 and 150,000 taxable,
    // bracket 1 reads over 100,000 and bracket 2 over 50,000; at or under the limit bracket 2
    // reads "n.v.t.".
    const std::int32_t limit = m_context.fiscal.params.bracketLimit;
    const std::int32_t part1 = std::min(limit, v.BelastbareVerkrijging);
    const std::int32_t part2 = std::max(0, v.BelastbareVerkrijging - limit);
    SetValueText(m_schijf1Label,
                 std::string("Belasting schijf 1: ") + rate(v.Tariefgroep, 1) + " over " + FormatThousands(part1, 10));
    SetValueText(m_schijf2Label, part2 <= 0 ? std::string("Belasting schijf 2: n.v.t.")
                                            : std::string("Belasting schijf 2: ") + rate(v.Tariefgroep, 2) + " over " +
                                                  FormatThousands(part2, 10));
    // Group 1a has no rates in rate(), so its bracket lines are hidden while group, exemption and
    // total stay.
    const bool lines = v.Tariefgroep != tgGroep1a;
    for (QWidget* w : std::initializer_list<QWidget*>{m_schijf1Label, m_schijf1, m_schijf2Label, m_schijf2})
        w->setVisible(lines);
}

void TfErfbelasting::FormShown()
{
    TToolDialog::FormShown();
    // Whatever closes the tool, the context's fiscal state is the one it had; its year loaded again, as a start of
    // the tool always did.
    m_fiscal = std::make_unique<ScopedOverride<TFiscalState>>(m_context.fiscal);
    LoadFiscalYear(m_context.fiscal, m_context.fiscal.currentYear);
    // The list first: a recalculation before it would show the last relation's figures under "(geen) ".
    FillRelations();
    FullRefresh();
    for (QWidget* w : std::initializer_list<QWidget*>{m_schijf1, m_schijf2, m_totaal})
        SetFontSize(w, 9);
    ColourByScheme(m_panel);
}

void TfErfbelasting::hideEvent(QHideEvent* event)
{
    // Resetting the override restores the fiscal state saved in FormShown, however the dialog was
    // hidden.
    m_fiscal.reset();
    TToolDialog::hideEvent(event);
}

void ErfbelastingCommand(TVynHoofdForm& main, ProgramCaseDocument& document)
{
    QPointer<TfErfbelasting> dialog;
    (void)main.DoeModaleDialoog(dialog, 0, document);
}

void TfErfbelasting::SetHelpKeyword() { WindowData().SetCurrentHelpKeyword("Quilvaart__Erfbelasting"); }
