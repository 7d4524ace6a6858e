/*
 * Plots simple against compound interest year by year, from the TRenteGrafiek input that the
 * interest tool fills before opening it. ShowSetUp names the two series after their rates and
 * builds the lines. CalcPagina rebuilds everything on each pass: it detaches and clears the
 * series, refills them from InterestChartPoints, sets the axes and attaches them again. Looks is
 * shared by setup and print styling, so colours and markers match.
 */
#include "app/tools/TmRenteGrafiek.h"

#include "base/StrTypes.h"
#include "base/StrTypesText.h"
#include "controls/GraphBtn.h"
#include "framework/VynHoofdForm.h"

#include <QLineSeries>
#include <QValueAxis>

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
    // The order is fixed: the first look is the simple line with red squares, the second the
    // compound line with maroon circles.
    return {{m_simpleTitle.c_str(), kRed, TMarker::Rectangle}, {m_compoundTitle.c_str(), kMaroon, TMarker::Circle}};
}

void TfrmGrafiekRente::ShowSetUp()
{
    // The titles carry the rates, so they are built before MakeLines uses them.
    m_simpleTitle = "Enkelvoudige rente " + TrimSpaces(FormatAmount(Invoer().Enkelvoudig, 5, 2)) + "%";
    m_compoundTitle = "Samengestelde rente " + TrimSpaces(FormatAmount(Invoer().Samengesteld, 5, 2)) + "%";
    MakeLines(Looks());
}

void TfrmGrafiekRente::PrintColours(bool on)
{
    TChartDlgForm::PrintColours(on);
    StyleLines(Looks(), on);
}

void TfrmGrafiekRente::CalcPagina()
{
    // CalcPagina can run before ShowSetUp has made the lines.
    if (Lines().empty())
        MakeLines(Looks());
    // The series are detached while they are cleared and refilled, then attached again at the end.
    DetachAll();
    for (QLineSeries* line : Lines())
        line->clear();
    SetTitles("Verloop renteverschil enkelvoudig tov samengesteld", 11, "jaren", "Rente");
    const TRenteGrafiek& input = Invoer();
    const InterestChartData points = InterestChartPoints(input.Jaren, input.Enkelvoudig, input.Samengesteld);
    const auto n = static_cast<int>(points.Simple.size());
    // Year k is plotted at x = k from element k-1. With n = 10, the points fall at 1..10 and the
    // axis spans 0..11, leaving a margin on each side.
    for (int k = 1; k <= n; ++k) {
        SimpleSeries()->append(k, static_cast<double>(points.Simple[static_cast<std::size_t>(k - 1)]));
        CompoundSeries()->append(k, static_cast<double>(points.Compound[static_cast<std::size_t>(k - 1)]));
    }
    AxisBottom->setRange(0, n + 1);
    AxisBottom->setTickType(QValueAxis::TicksDynamic);
    AxisBottom->setTickAnchor(0);
    AxisBottom->setTickInterval(NiceTickInterval(n + 1));
    AxisBottom->setLabelFormat(QStringLiteral("%.0f"));
    SetVerticalRange(0, points.AxisTop);
    // The values are fractions: labels with decimals below a top of a few units.
    for (QValueAxis* axis : {AxisLeft, AxisRight})
        if (points.AxisTop <= 2) {
            // Only for a top of at most 2 are there fixed 0.25 ticks with two decimals; a higher
            // top keeps the axis's own ticks.
            axis->setTickInterval(0.25);
            axis->setLabelFormat(QStringLiteral("%.2f"));
        }
    for (QLineSeries* line : Lines())
        AttachSeries(line);
}

void TfrmGrafiekRente::SetHelpKeyword() { WindowData().SetCurrentHelpKeyword("Quilvaart__Grafieken#Rente"); }
