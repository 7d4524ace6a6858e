#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace chartapi {
class IFactory;
}

// The charts are drawn by a Qt plugin of their own beside the program (Qt Charts and the OpenGL libraries under it
// are loaded only with the first chart), loaded by Qt's plugin loader through its one interface
// (app/chartapi/ChartInterface.h), or are linked in as a static plugin, as in the tests and benchmarks. Tested in
// tests/app/chartmodule/ChartModule_test.cpp.

// The family the charts draw their texts in: the pages' "Arial", by the installed family that draws it.
[[nodiscard]] QString ChartFamily();

// The module's file name, next to the program, and that of the SHA-256 of its whole content written next to it when
// it was built (cmake/ModuleDigest.cmake, as sha256sum writes it).
inline constexpr std::string_view kChartModuleFile = "Zorpa2022Charts.so";
inline constexpr std::string_view kChartModuleDigestFile = "Zorpa2022Charts.so.sha256";

// The module's factory: the linked-in static plugin, or else the module in the program's folder, loaded by the first
// call that finds it sound and kept for the run. Null when it cannot be loaded, with the reason in error.
[[nodiscard]] chartapi::IFactory* ChartModule(std::string& error);

// As ChartModule, from the given folder. Before any of it is loaded, the file must be a regular file whose content
// is the one its digest records; then Qt's plugin loader checks it (Qt version, build key) and the interface it
// declares must be this program's, version included. Anything else is refused with the reason in Dutch, a module
// whose plugin object does not serve the interface is unloaded again, and the next call tries again.
[[nodiscard]] chartapi::IFactory* LoadChartModule(const QString& folder, std::string& error);

// Has ChartModule look in `folder` in place of the program's folder for as long as it lives.
class ScopedChartModuleFolder
{
public:
    explicit ScopedChartModuleFolder(const QString& folder);
    ~ScopedChartModuleFolder();
    ScopedChartModuleFolder(const ScopedChartModuleFolder&) = delete;
    ScopedChartModuleFolder& operator=(const ScopedChartModuleFolder&) = delete;

private:
    QString m_before;
};
