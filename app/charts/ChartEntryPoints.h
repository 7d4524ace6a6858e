#pragma once

#include <Qt>

#include <functional>
#include <string_view>
#include <vector>

class ProgramCaseDocument;
class TVynDlgForm;
class TVynHoofdForm;
struct TReportBuilderState;

// The chart buttons of the pages and tools, for them to call. Each runs its chart modally through the main
// window's DoeModaleDialoog; the chart is created for the run and destroyed after it, and draws the case of the
// document it is handed. The first chart loads the
// chart code (app/charts/ChartModule.h); when that fails, a message says so and no chart is shown. Tested in
// tests/app/charts/ChartEntryPoints_test.cpp.

// The Testament page's "Grafiek" (spbGrafiek): the testament-forms chart.
void ShowTestamentChart(TVynHoofdForm& main, ProgramCaseDocument& document);

// The Scenarios page's chart buttons by name (spbGrafiekClick): "SpecBtn2" and "SpecBtn3" the first-death bars,
// "SpecBtn6" the second-death bars, "SpecBtn8" "Conclusie" (GrafiekTitel "Belastingen bij overlijdens", the
// bars of both deaths), "SpecBtn4" the timeline over the split of the horizon (SweepDeathSplit) and "SpecBtn1"
// the timeline over the years between the deaths (SweepYearsBetweenDeaths), each after setting GrafiekTitel.
// A sweep runs on a copy of the document's case and context: the case's scenario results stay as the page's
// evaluation left them. "Conclusie"
// records its export for the conclusions report in `report` (the program's printing's). False for another name
// (true as well when no chart could be shown).
bool ShowScenarioChart(TVynHoofdForm& main, ProgramCaseDocument& document, TReportBuilderState& report,
                       std::string_view button);

// The interest tool's "Grafiek": the interest chart of the values the tool put in TfrmGrafiekRente::Invoer(), over
// the tool.
void ShowInterestChart(TVynDlgForm& owner);

// Loads the chart code and has it draw a chart of the document's case off the screen once, so that the first chart a user asks for is as
// quick as the next, and has the window system load the cursors of a chart window. Says nothing when the code cannot
// be loaded: the first chart does. The code is checked on a thread of its own first, and loaded only once that
// check has ended: the window never waits for it here.
void PrepareCharts(ProgramCaseDocument& document);
// PrepareCharts in slices, run in turn, which the program runs while idle (platform/IdleWork.h): starting the
// module's check, loading the code with the chart drawn off the screen, the window's font, the cursors. Each says
// nothing when the code cannot be loaded, and the last three do nothing while the check runs.
[[nodiscard]] std::vector<std::function<void()>> ChartPreparationSlices(ProgramCaseDocument& document);

// The cursors a chart window's own widgets show (its size grip's, its fields'), which PrepareCharts has loaded.
std::vector<Qt::CursorShape> PreparedChartCursors();
