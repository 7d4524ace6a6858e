/*
 * Draws how simple and compound interest grow over the years, from the input the interest tool
 * puts in the static Invoer(). ShowSetUp writes the legend titles with both rates once per show;
 * CalcPagina computes the points with InterestChartPoints and draws them, and the legend reads the
 * titles through Looks().
 */
#include "app/charts/InterestChart.h"

#include "base/StrTypes.h"
#include "base/StrTypesText.h"
#include "controls/GraphBtn.h"
#include "framework/VynHoofdForm.h"

#include "platform/QtText.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace {

const QColor kRed(255, 0, 0);
const QColor kMaroon(128, 0, 0);

} // namespace

TfrmGrafiekRente::TfrmGrafiekRente(const TwoPhaseKey& key, QWidget* owner)
    : TChartDlgForm(key, owner, "Rente grafiek", false)
{
    setObjectName(QStringLiteral("frmGrafiekRente"));
    Add3DControls(1, 2, 1);
    AddLineWidthControl();
    AddPrintAndCloseButtons();
    spbSluiten->OnClick = [this] { close(); };
}

std::vector<TLineLook> TfrmGrafiekRente::Looks() const
{
    // The titles point into this window's members, which stay unchanged while LinesOf copies them.
    return {{m_simpleTitle.c_str(), kRed, chartapi::Marker::Rectangle},
            {m_compoundTitle.c_str(), kMaroon, chartapi::Marker::Circle}};
}

void TfrmGrafiekRente::ShowSetUp()
{
    m_simpleTitle = "Enkelvoudige rente " + TrimSpaces(FormatAmount(Invoer().Enkelvoudig, 5, 2)) + "%";
    m_compoundTitle = "Samengestelde rente " + TrimSpaces(FormatAmount(Invoer().Samengesteld, 5, 2)) + "%";
}

void TfrmGrafiekRente::CalcPagina()
{
    const TRenteGrafiek& input = Invoer();
    const InterestChartData points = InterestChartPoints(input.Jaren, input.Enkelvoudig, input.Samengesteld);
    const auto n = static_cast<int>(points.Simple.size());
    chartapi::Picture picture;
    picture.Lines = LinesOf(Looks());
    // Year k is drawn at x = k from point k-1; the bottom axis 0..n+1 leaves a year's margin at
    // each end.
    for (int k = 1; k <= n; ++k) {
        picture.Lines[0].Points.append(QPointF(k, static_cast<double>(points.Simple[static_cast<std::size_t>(k - 1)])));
        picture.Lines[1].Points.append(
            QPointF(k, static_cast<double>(points.Compound[static_cast<std::size_t>(k - 1)])));
    }
    picture.Bottom.Min = 0;
    picture.Bottom.Max = n + 1;
    picture.Bottom.TickInterval = NiceTickInterval(n + 1);
    picture.Vertical = ChartValueAxis(0, points.AxisTop);
    // The values are fractions: labels with decimals below a top of a few units.
    if (points.AxisTop <= 2) {
        // With a top of 2 or less the labels go in quarters, with two decimals.
        picture.Vertical.TickInterval = 0.25;
        picture.Vertical.LabelFormat = QStringLiteral("%.2f");
    }
    DrawChart(std::move(picture), "Verloop renteverschil enkelvoudig tov samengesteld", 11, "jaren", "Rente");
}

void TfrmGrafiekRente::SetHelpKeyword() { WindowData().SetCurrentHelpKeyword("Quilvaart__Grafieken#Rente"); }

InterestChartData InterestChartPoints(std::int32_t years, Ext simple, Ext compound)
{
    InterestChartData data;
    // Years are kept to 0..kMaxGrafiekJaren, so even 0 years draws two points.
    years = std::clamp<std::int32_t>(years, 0, kMaxGrafiekJaren);
    // A fifth more years than asked, plus two: 10 years gives 14 points.
    const auto n = static_cast<std::int32_t>(std::trunc(1.2L * years)) + 2;
    Ext simpleFactor = 1;
    Ext compoundFactor = 1;
    for (std::int32_t k = 1; k <= n; ++k) {
        // Simple interest adds the same rate each year: 5% gives 0,05, 0,10, ... ; compound
        // multiplies by 1,05 each year.
        simpleFactor += simple / 100;
        compoundFactor *= 1 + compound / 100;
        data.Simple.push_back(simpleFactor - 1);
        data.Compound.push_back(compoundFactor - 1);
    }
    // The top is the end factor rounded up (1,0414^14 = 1,77 gives 2), so it stays above the largest value the
    // lines draw (factor - 1); the larger end factor of either line counts, as a capped period can leave the
    // simple line above the compound one.
    const Ext last = std::max(std::pow(1 + compound / 100, static_cast<Ext>(n)), 1 + n * simple / 100);
    const Ext top = std::trunc(last + 0.9999L);
    // A non-finite or huge top, from an extreme rate, gives 0.
    data.AxisTop = std::isfinite(top) && top < 2e9L ? static_cast<std::int32_t>(std::max<Ext>(top, 0)) : 0;
    return data;
}

TRenteGrafiek& TfrmGrafiekRente::Invoer()
{
    // One input for every interest chart, kept for the run.
    static TRenteGrafiek input;
    return input;
}
