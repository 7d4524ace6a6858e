#pragma once

#include "app/charts/ChartShared.h"
#include "app/tools/ToolDialog.h"
#include "base/numeric.h"
#include "base/shortstr.h"

#include <cstdint>
#include <string>
#include <vector>

class QLineSeries;
class QWidget;
class TCalcLabel;
class TKolomGrid;
class TVynHoofdForm;

// The interest tool's values, kept for the run.
extern ShortStr<8> RenteStartDatum;
extern ShortStr<8> RenteEindDatum;
extern Ext RenteLooptijd;
extern Ext RentePerc;
extern ShortStr<1> RenteSoortTool; // "s"/"S": the rate entered is compound
extern Ext RenteResultaat;

// The interest chart's inputs, set by the tool before it opens the chart.
extern std::int32_t GrafiekJaren;
extern Ext GrafiekEnkelvoudig;
extern Ext GrafiekSamengesteld;

// The longest period the chart draws: 100 years gives 122 points.
inline constexpr std::int32_t kMaxGrafiekJaren = 100;

// The chart's points: k = 1..N with N = Trunc(1.2 x years) + 2, the simple line k x s / 100 and the compound line
// (1 + c / 100)^k - 1, and the axis top: the larger end factor of the two lines at N (value + 1) rounded up.
struct InterestChartData
{
    std::vector<Ext> Simple;
    std::vector<Ext> Compound;
    std::int32_t AxisTop = 0;
};
[[nodiscard]] InterestChartData InterestChartPoints(std::int32_t years, Ext simple, Ext compound);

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

// "Rente grafiek": the interest that accumulates year by year at the simple and the equivalent compound rate.
class TfrmGrafiekRente final : public TChartDlgForm
{
    Q_OBJECT

public:
    TfrmGrafiekRente(const TwoPhaseKey& key, QWidget* owner);

    void CalcPagina() override;
    void SetHelpKeyword() override;

    [[nodiscard]] QLineSeries* SimpleSeries() const { return Lines().empty() ? nullptr : Lines()[0]; }
    [[nodiscard]] QLineSeries* CompoundSeries() const { return Lines().size() < 2 ? nullptr : Lines()[1]; }

protected:
    void ShowSetUp() override;
    void PrintColours(bool on) override;

private:
    [[nodiscard]] std::vector<TLineLook> Looks() const;

    std::string m_simpleTitle;
    std::string m_compoundTitle;
};

// "Renteberekening" of the main window: the tool modally.
void RenteberekeningCommand(TVynHoofdForm& main);
