#pragma once

#include "app/tools/ToolDialog.h"
#include "base/numeric.h"
#include "base/shortstr.h"

#include <cstdint>
#include <vector>

class QCheckBox;
class QChart;
class QChartView;
class QLineSeries;
class QSpinBox;
class QValueAxis;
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
// (1 + c / 100)^k - 1, and the axis top Trunc((1 + c / 100)^N - 1 + 0.9999): the largest value rounded up.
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
class TfrmGrafiekRente final : public TToolDialog
{
    Q_OBJECT

public:
    TfrmGrafiekRente(const TwoPhaseKey& key, QWidget* owner);

    void InitVarList() override;
    void CalcPagina() override;

    [[nodiscard]] QChartView* ChartView() const { return m_view; }
    [[nodiscard]] QLineSeries* SimpleSeries() const { return m_simple; }
    [[nodiscard]] QLineSeries* CompoundSeries() const { return m_compound; }
    [[nodiscard]] QValueAxis* LeftAxis() const { return m_left; }
    [[nodiscard]] int Depth() const { return m_depth; }
    [[nodiscard]] int LineWidth() const { return m_lineWidth; }

protected:
    void FormShown() override;

private:
    void SetUpChart();
    void BuildChart();
    void PrintChart();
    void PrintRough();
    void SetPrintColours(bool print);
    void Box3DClick();
    void DepthChanged();
    void LineWidthChanged();

    QChartView* m_view;
    QChart* m_chart;
    QLineSeries* m_simple = nullptr;
    QLineSeries* m_compound = nullptr;
    QValueAxis* m_bottom;
    QValueAxis* m_left;
    QValueAxis* m_right;
    QWidget* m_controls;
    QCheckBox* m_box3D;
    QSpinBox* m_depthEdit;
    QSpinBox* m_lineWidthEdit;
    int m_depth = 1;
    int m_lineWidth = 1;
};

// "Renteberekening" of the main window: the tool modally.
void RenteberekeningCommand(TVynHoofdForm& main);
