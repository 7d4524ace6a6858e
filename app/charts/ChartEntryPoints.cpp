#include "app/charts/ChartEntryPoints.h"

#include "app/charts/ChartModule.h"
#include "base/MessageBox.h"

#include <string>

namespace {

// The loaded chart code, or null after telling the user why there is none.
const TChartModule* chartsOrMessage()
{
    std::string error;
    const TChartModule* module = ChartModule(error);
    if (module == nullptr)
        (void)ShowMessageBox("De grafiek kan niet worden getoond: het onderdeel " + std::string(kChartModuleFile) +
                                 " naast het programma ontbreekt of kan niet worden geladen.\n\n" + error,
                             TMsgDlgType::mtError, mbOK, 0);
    return module;
}

} // namespace

void ShowTestamentChart(TVynHoofdForm& main)
{
    if (const TChartModule* charts = chartsOrMessage())
        charts->testament(main);
}

bool ShowScenarioChart(TVynHoofdForm& main, std::string_view button)
{
    const TChartModule* charts = chartsOrMessage();
    return charts == nullptr || charts->scenario(main, button);
}

void ShowInterestChart(TVynDlgForm& owner)
{
    if (const TChartModule* charts = chartsOrMessage())
        charts->interest(owner);
}

void PrepareCharts()
{
    std::string error;
    if (const TChartModule* charts = ChartModule(error); charts != nullptr && charts->prepare != nullptr)
        charts->prepare();
}
