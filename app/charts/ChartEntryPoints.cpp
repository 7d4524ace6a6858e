#include "app/charts/ChartEntryPoints.h"

#include "app/charts/ChartData.h"
#include "app/charts/ScenarioCharts.h"
#include "app/charts/TfrmGrafiek.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcScenario.h"
#include "framework/VynHoofdForm.h"

#include <QPointer>

#include <memory>

namespace {

template <typename D>
void RunChart(TVynHoofdForm& main)
{
    QPointer<D> dialog;
    main.DoeModaleDialoog(dialog);
}

// Runs a timeline sweep and keeps only the timeline it fills: the sweep evaluates the scenarios for every point and
// would leave the last point's results where the bar charts and the page read theirs.
template <typename Sweep>
void SweepTimelineOnly(Sweep sweep)
{
    const auto timeline = std::make_unique<decltype(TMvarsData::Tijdlijn)>();
    {
        CaseTransaction transaction; // never committed: the case goes back, also when the sweep fails
        sweep();
        *timeline = Mvars.Tijdlijn;
    }
    Mvars.Tijdlijn = *timeline;
}

} // namespace

void ShowTestamentChart(TVynHoofdForm& main) { RunChart<TfrmGrafiek>(main); }

bool ShowScenarioChart(TVynHoofdForm& main, std::string_view button)
{
    if (button == "SpecBtn2" || button == "SpecBtn3") {
        RunChart<TfrmStaafDiagramOvl1>(main);
    } else if (button == "SpecBtn6") {
        RunChart<TfrmStaafDiagramOvl2>(main);
    } else if (button == "SpecBtn4") {
        std::int32_t horizon = 0;
        SweepTimelineOnly([&horizon] { SweepDeathSplit(horizon); });
        GrafiekTitel = DeathSplitAxisTitle(horizon, HasSecondParent());
        RunChart<TfrmGrafisch>(main);
    } else if (button == "SpecBtn1") {
        SweepTimelineOnly([] { SweepYearsBetweenDeaths(); });
        GrafiekTitel = kYearsBetweenAxisTitle;
        RunChart<TfrmGrafisch>(main);
    } else if (button == "SpecBtn8") {
        GrafiekTitel = kConclusionAxisTitle;
        RunChart<TfrmStaafDiagramOvl1Ovl2enOvl12>(main);
    } else {
        return false;
    }
    return true;
}
