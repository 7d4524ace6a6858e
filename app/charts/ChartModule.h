#pragma once

#include <QString>

#include <string>
#include <string_view>

class TVynDlgForm;
class TVynHoofdForm;

// The charts live in a module of their own beside the program (Qt Charts and the OpenGL libraries under it are
// loaded only with the first chart), or are linked in, as in the tests. Either way the chart code registers its
// entry points here when it is loaded.
struct TChartModule
{
    void (*testament)(TVynHoofdForm& main) = nullptr;
    bool (*scenario)(TVynHoofdForm& main, std::string_view button) = nullptr;
    void (*interest)(TVynDlgForm& owner) = nullptr;
    void (*prepare)() = nullptr; // draws a chart off the screen once, while the program is idle
};

// Called by the chart code once, when it is loaded.
void RegisterChartModule(const TChartModule& module);

// The module's file name, next to the program.
inline constexpr std::string_view kChartModuleFile = "Zorpa2022Charts.so";

// The build identity (GNU build id, lower-case hex) of the module made with this program: a module of another
// build is refused before it is loaded. The program's own link sets it (app/CMakeLists.txt).
void ExpectChartModuleBuild(std::string_view buildId);

// The registered entry points; the first call loads the module from the program's folder when the charts are not
// linked in. Null when it cannot be loaded, with the reason in error.
[[nodiscard]] const TChartModule* ChartModule(std::string& error);

// As ChartModule, from the given folder. Before the system's loader sees it, the file must be a regular, complete
// shared object of this processor and of this build: anything else is refused with the reason in Dutch, and the
// next call tries again.
[[nodiscard]] const TChartModule* LoadChartModule(const QString& folder, std::string& error);
