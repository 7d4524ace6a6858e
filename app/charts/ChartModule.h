#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace chartapi {
class IFactory;
}

// The charts are drawn by a Qt plugin of their own beside the program (Qt Charts and the OpenGL libraries under it
// are loaded only with the first chart), loaded as the module built with the program (platform/CheckedPlugin.h) and
// called through its one interface (app/chartapi/ChartInterface.h), or are linked in as a static plugin, as in the
// tests and benchmarks. Tested in tests/app/chartmodule/ChartModule_test.cpp.

// The family the charts draw their texts in: the pages' "Arial", by the installed family that draws it.
[[nodiscard]] QString ChartFamily();

// The module's file name, next to the program, and that of the SHA-256 of its whole content the build writes next
// to it (as sha256sum writes it). The program carries the digest of the module built with it and loads no other
// (platform/CheckedPlugin.h); the file next to it only tells another build's module from a damaged one.
inline constexpr std::string_view kChartModuleFile = "Zorpa2022Charts.so";
inline constexpr std::string_view kChartModuleDigestFile = "Zorpa2022Charts.so.sha256";

// The module's factory: the linked-in static plugin, or else the module in the program's folder, loaded by the first
// call that finds it sound and kept for the run. Null when it cannot be loaded, with the reason in error. Waits for
// the module's check when it is still running.
[[nodiscard]] chartapi::IFactory* ChartModule(std::string& error);

// As ChartModule, from the given folder. Before any of it is loaded, the file must be a regular file whose content
// is the module built with the program; it is read once into memory, and those very bytes are checked and loaded.
// The plugin's metadata must name this program's interface, version included, and its object must serve it.
// Anything else is refused with the reason in Dutch; a module whose plugin object does not serve the interface is
// unloaded again. A refused file is checked again once it has changed.
[[nodiscard]] chartapi::IFactory* LoadChartModule(const QString& folder, std::string& error);

// Starts the check of the module ChartModule would load on a thread of its own, and returns at once.
void StartChartModuleCheck();
// ChartModule without waiting: null, saying nothing, when the module's check has not ended or it cannot be loaded.
[[nodiscard]] chartapi::IFactory* ChartModuleIfChecked();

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
