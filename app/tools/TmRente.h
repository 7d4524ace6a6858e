#pragma once

#include "app/charts/InterestChart.h"
#include "app/tools/ToolDialog.h"
#include "base/numeric.h"
#include "base/shortstr.h"

#include <cstdint>
#include <string>
#include <vector>

class QWidget;
class TCalcLabel;
class TKolomGrid;
class TVynHoofdForm;

// The interest tool's values; the tool keeps them for the run, so it opens with the last ones entered.
struct TRenteWaarden
{
    ShortStr<8> StartDatum;
    ShortStr<8> EindDatum;
    Ext Looptijd = 0;
    Ext Perc = 0;
    ShortStr<1> Soort; // "s"/"S": the rate entered is compound
    Ext Resultaat = 0;
};

// "Renteberekening: enkelvoudig naar en van samengesteld".
class TfRenteEnkelvSameng final : public TToolDialog
{
    Q_OBJECT

public:
    TfRenteEnkelvSameng(const TwoPhaseKey& key, QWidget* owner);

    void Initialiseer(std::intptr_t param) override;
    void InitVarList() override;
    void CalcPagina() override;
    void UpdateTekst() override;
    void SetHelpKeyword() override;

    // The values the tool shows and keeps for the run.
    [[nodiscard]] static TRenteWaarden& Waarden();

protected:
    void FormShown() override;

private:
    void spbGrafiekClick();

    TKolomGrid* m_start;
    TKolomGrid* m_eind;
    TKolomGrid* m_looptijd;
    TKolomGrid* m_perc;
    TKolomGrid* m_soort;
    TCalcLabel* m_result;
    QWidget* m_resultLabel;
    QWidget* m_grafiek;
    QWidget* m_panel;
};

// "Renteberekening" of the main window: the tool modally.
void RenteberekeningCommand(TVynHoofdForm& main);
