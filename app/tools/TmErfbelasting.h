#pragma once

#include "app/tools/ToolDialog.h"
#include "base/ScopedOverride.h"
#include "base/shortstr.h"
#include "casecalc/ZulCalc.h"

#include <cstdint>
#include <memory>

class ProgramCaseDocument;
class QComboBox;
class QWidget;
class TCalcLabel;
class TKolomGrid;
class TVynComboBox;
class TVynHoofdForm;
struct CalcContext;

// The inheritance-tax tool's values, kept for the run.
struct TErfbelastingTool
{
    std::int32_t JaarOverlijden = 2022;
    std::int32_t Verkrijging = 0;
    std::int32_t Tariefgroep = 0; // 1, 2 or 3 (group "1a")
    ShortStr<2> TariefgroepTekst;
    std::int32_t Vrijstelling = 0;
    std::int32_t BelastbareVerkrijging = 0;
    std::int32_t BelastingSchijf1 = 0;
    std::int32_t BelastingSchijf2 = 0;
    std::int32_t BelastingTotaal = 0;
};
extern TErfbelastingTool ErfbelastingTool;

// "Berekening erfbelasting": the tax of one acquisition for a year of death and a relation. It loads the year's
// fiscal parameters into the document's context while it runs and puts the context's fiscal state back whenever it
// hides.
class TfErfbelasting final : public TToolDialog
{
    Q_OBJECT

public:
    TfErfbelasting(const TwoPhaseKey& key, QWidget* owner, ProgramCaseDocument& document);
    ~TfErfbelasting() override;

    void Initialiseer(std::intptr_t param) override;
    void InitVarList() override;
    void CalcPagina() override;
    void UpdateTekst() override;
    void SetHelpKeyword() override;

protected:
    void FormShown() override;
    void hideEvent(QHideEvent* event) override;

private:
    void FillRelations();

    CalcContext& m_context; // the document's
    std::unique_ptr<ScopedOverride<TFiscalState>> m_fiscal; // the fiscal state found when shown
    TKolomGrid* m_jaar;
    TVynComboBox* m_relatie;
    TKolomGrid* m_verkrijging;
    TCalcLabel* m_groep;
    TCalcLabel* m_vrijstelling;
    TCalcLabel* m_belastbaar;
    TCalcLabel* m_schijf1;
    TCalcLabel* m_schijf2;
    TCalcLabel* m_totaal;
    QWidget* m_schijf1Label;
    QWidget* m_schijf2Label;
    QWidget* m_panel;
};

// "Erfbelasting" of the main window: the tool modally.
void ErfbelastingCommand(TVynHoofdForm& main, ProgramCaseDocument& document);
