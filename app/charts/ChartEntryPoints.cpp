#include "app/charts/ChartEntryPoints.h"

#include "app/charts/ChartData.h"
#include "app/charts/ScenarioCharts.h"
#include "app/charts/TfrmGrafiek.h"
#include "casecalc/CalcContext.h"
#include "casecalc/CaseCalc.h"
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

// Runs a timeline sweep on a copy of the case in a copy of the context in use and takes over only the timeline it
// fills: the sweep evaluates the scenarios for every point, and its results, caches and counters stay with the copy.
// When the sweep fails the case is untouched.
template <typename Sweep>
void SweepTimelineOnly(Sweep sweep)
{
    const auto copy = std::make_unique<TMvarsData>(Mvars);
    const auto context = std::make_unique<CalcContext>(CurrentCalc());
    sweep(CaseCalc{*copy, *context});
    Mvars.Tijdlijn = copy->Tijdlijn;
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
        SweepTimelineOnly([&horizon](CaseCalc calc) { calc.SweepDeathSplit(horizon); });
        GrafiekTitel = DeathSplitAxisTitle(horizon, HasSecondParent(Mvars));
        RunChart<TfrmGrafisch>(main);
    } else if (button == "SpecBtn1") {
        SweepTimelineOnly([](CaseCalc calc) { calc.SweepYearsBetweenDeaths(); });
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
