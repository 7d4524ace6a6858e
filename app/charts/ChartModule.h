#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace chartapi {
class IFactory;
}

// The charts are drawn by a module of their own beside the program (Qt Charts and the OpenGL libraries under it are
// loaded only with the first chart), found through its one entry point (app/chartapi/ChartInterface.h), or are
// linked in, as in the tests, which register the factory at their start.
void RegisterLinkedCharts(chartapi::IFactory* factory);

// The family the charts draw their texts in: the pages' "Arial", by the installed family that draws it.
[[nodiscard]] QString ChartFamily();

// The module's file name, next to the program.
inline constexpr std::string_view kChartModuleFile = "Zorpa2022Charts.so";

// The build identity (GNU build id, lower-case hex) of the module made with this program: a module of another
// build is refused before it is loaded. The program's own link sets it (app/CMakeLists.txt).
void ExpectChartModuleBuild(std::string_view buildId);

// The module's factory; the first call loads the module from the program's folder when the charts are not linked in.
// Null when it cannot be loaded, with the reason in error.
[[nodiscard]] chartapi::IFactory* ChartModule(std::string& error);

// As ChartModule, from the given folder. Before the system's loader sees it, the file must be a regular, complete
// shared object of this processor and of this build: anything else is refused with the reason in Dutch, and the
// next call tries again.
[[nodiscard]] chartapi::IFactory* LoadChartModule(const QString& folder, std::string& error);
