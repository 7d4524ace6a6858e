#include "app/charts/ChartData.h"
#include "app/charts/ChartModule.h"
#include "app/charts/ChartShared.h"
#include "app/charts/ScenarioCharts.h"
#include "app/charts/TfrmGrafiek.h"
#include "app/tools/TmRenteGrafiek.h"
#include "casecalc/CalcContext.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcScenario.h"
#include "framework/VynHoofdForm.h"
#include "programcase/ProgramCase.h"

#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>

namespace {

template <typename D>
void RunChart(TVynHoofdForm& main)
{
    QPointer<D> dialog;
    main.DoeModaleDialoog(dialog);
}

// Runs a timeline sweep on a copy of the case in a copy of the context in use and shows the timeline chart of the
// copy: the sweep evaluates the scenarios for every point, and its timeline, results, caches and counters stay with
// the copy, so the open case and the program's context are the same after the chart as before it.
template <typename Sweep>
void ShowSweptTimeline(TVynHoofdForm& main, Sweep sweep)
{
    const auto copy = std::make_unique<TMvarsData>(Mvars);
    const auto context = std::make_unique<CalcContext>(CurrentCalc());
    GrafiekTitel = sweep(CaseCalc{*copy, *context});
    QPointer<TfrmGrafisch> dialog;
    main.DoeModaleDialoog(dialog, reinterpret_cast<std::intptr_t>(copy.get()));
}

void showTestamentChart(TVynHoofdForm& main) { RunChart<TfrmGrafiek>(main); }

bool showScenarioChart(TVynHoofdForm& main, std::string_view button)
{
    if (button == "SpecBtn2" || button == "SpecBtn3") {
        RunChart<TfrmStaafDiagramOvl1>(main);
    } else if (button == "SpecBtn6") {
        RunChart<TfrmStaafDiagramOvl2>(main);
    } else if (button == "SpecBtn4") {
        ShowSweptTimeline(main, [](CaseCalc calc) {
            std::int32_t horizon = 0;
            calc.SweepDeathSplit(horizon);
            return DeathSplitAxisTitle(horizon, HasSecondParent(calc.data));
        });
    } else if (button == "SpecBtn1") {
        ShowSweptTimeline(main, [](CaseCalc calc) {
            calc.SweepYearsBetweenDeaths();
            return std::string(kYearsBetweenAxisTitle);
        });
    } else if (button == "SpecBtn8") {
        GrafiekTitel = kConclusionAxisTitle;
        RunChart<TfrmStaafDiagramOvl1Ovl2enOvl12>(main);
    } else {
        return false;
    }
    return true;
}

void showInterestChart(TVynDlgForm& owner)
{
    // Over the tool: the main window's host runs one modal dialog at a time.
    QPointer<TfrmGrafiekRente> chart;
    (void)owner.DoeModaleDialoog(chart);
}

// Registers the entry points when this code is loaded: at the program's start when linked in, at the first chart
// when loaded as the module.
[[maybe_unused]] const bool kRegistered = [] {
    static const TChartModule entryPoints{&showTestamentChart, &showScenarioChart, &showInterestChart,
                                          &PrepareChartDrawing};
    RegisterChartModule(entryPoints);
    return true;
}();

} // namespace
