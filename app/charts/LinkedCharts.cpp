// Linked into the tests and benchmarks with the chart module's code (app/CMakeLists.txt, target app): the charts
// are there from the start instead of loaded with the first chart.
#include "app/chartapi/ChartInterface.h"
#include "app/charts/ChartModule.h"

namespace {

[[maybe_unused]] const bool kRegistered = (RegisterLinkedCharts(ZorpaChartFactory()), true);

} // namespace
