// Linked into the tests and benchmarks with the chart module's code (app/CMakeLists.txt, target app): the charts are
// a static plugin, which ChartModule finds in place of the module file.
#include <QtPlugin>

Q_IMPORT_PLUGIN(ZorpaChartPlugin)
