#pragma once

#include "app/tools/ToolDialog.h"
#include "base/shortstr.h"

#include <vector>

class ProgramCaseDocument;
class QWidget;
class TCalcLabel;
class TKolomGrid;
class TVynHoofdForm;
class TNewLabel;
struct CalcContext;

// The two dates of the capitalisation tool (8 digits, empty at initialisation); the age follows from them when
// both are filled.
extern ShortStr<8> KapDatumBerekening;
extern ShortStr<8> KapGeboortedatum;

// "Kapitalisatie (UBSW 1956, artt. 5-10)": capitalises a periodic benefit or a usufruct with the case model's
// capitalisation over the capitalisation values of the document's context.
class TfKapitaliseren final : public TToolDialog
{
    Q_OBJECT

public:
    TfKapitaliseren(const TwoPhaseKey& key, QWidget* owner, ProgramCaseDocument& document);

    void Initialiseer(std::intptr_t param) override;
    void InitVarList() override;
    void CalcPagina() override;
    void UpdateTekst() override;
    void SetHelpKeyword() override;

protected:
    void FormShown() override;

private:
    void SetGroupVisibility();

    CalcContext& m_context; // the document's: its capitalisation values are the tool's

    TKolomGrid* m_vruchtgebruik;
    TKolomGrid* m_waardeUitk;
    TKolomGrid* m_waardeVerm;
    TKolomGrid* m_afhankelijk;
    TKolomGrid* m_datums;
    TKolomGrid* m_leeftijd;
    TKolomGrid* m_vervaltNa;
    TCalcLabel* m_waardeVr;
    TCalcLabel* m_kap;
    TCalcLabel* m_waardeVrucht;
    TCalcLabel* m_waardeBloot;
    QWidget* m_factor;
    QWidget* m_leeftijdLabel;
    QWidget* m_panel;
    std::vector<QWidget*> m_usufruct; // shown for "j"
    std::vector<QWidget*> m_benefit; // shown for "n"
    std::vector<QWidget*> m_factorGroup;
};

// "&Kapitalisatie" of the main window: the tool modally, on the values of the document's context.
void KapitalisatieCommand(TVynHoofdForm& main, ProgramCaseDocument& document);
