#pragma once

#include "app/charts/ChartShared.h"
#include "base/numeric.h"

#include <cstdint>
#include <string>
#include <vector>

class QWidget;

// The interest chart's inputs, which the tool sets before it opens the chart.
struct TRenteGrafiek
{
    std::int32_t Jaren = 0;
    Ext Enkelvoudig = 0;
    Ext Samengesteld = 0;
};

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

// "Rente grafiek": the interest that accumulates year by year at the simple and the equivalent compound rate, opened
// by the interest tool (app/tools/TmRente.cpp). Tested in tests/app/tools/Tools_test.cpp.
class TfrmGrafiekRente final : public TChartDlgForm
{
    Q_OBJECT

public:
    TfrmGrafiekRente(const TwoPhaseKey& key, QWidget* owner);

    void CalcPagina() override;
    void SetHelpKeyword() override;

    // The period and the two rates the chart draws.
    [[nodiscard]] static TRenteGrafiek& Invoer();

protected:
    void ShowSetUp() override;

private:
    [[nodiscard]] std::vector<TLineLook> Looks() const;

    std::string m_simpleTitle;
    std::string m_compoundTitle;
};
