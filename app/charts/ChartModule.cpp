#include "app/charts/ChartModule.h"

#include "platform/QtText.h"

#include <QCoreApplication>
#include <QDir>

#include <dlfcn.h>

namespace {

const TChartModule* g_module = nullptr;

} // namespace

void RegisterChartModule(const TChartModule& module) { g_module = &module; }

const TChartModule* LoadChartModule(const QString& folder, std::string& error)
{
    if (g_module != nullptr)
        return g_module;
    // By its full path in the program's own folder: no search path decides which code is loaded.
    const QString path = QDir(folder).filePath(
        QString::fromLatin1(kChartModuleFile.data(), static_cast<qsizetype>(kChartModuleFile.size())));
    // Every symbol bound at the load, so a module that does not fit the program fails here, not halfway a chart.
    // Never closed: its static initialisation registers it, and its code stays in use for the run.
    if (dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL) == nullptr) {
        const char* reason = dlerror();
        error = reason != nullptr ? Cp1252FromQt(QString::fromLocal8Bit(reason)) : Cp1252FromQt(path);
        return nullptr;
    }
    if (g_module == nullptr)
        error = "het onderdeel meldde zich niet aan";
    return g_module;
}

const TChartModule* ChartModule(std::string& error)
{
    return LoadChartModule(QCoreApplication::applicationDirPath(), error);
}
