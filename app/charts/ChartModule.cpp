#include "app/charts/ChartModule.h"

#include "app/chartapi/ChartInterface.h"

#include "platform/CheckedPlugin.h"
#include "platform/Fonts.h"
#include "platform/QtText.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonObject>
#include <QPluginLoader>

#include <string>

namespace {

chartapi::IFactory* g_module = nullptr; // kept for the run: the charts' widgets are its code
QString g_folder; // empty: the program's folder

// By its full path in the program's own folder: no search path decides which file is read.
QString modulePath(const QString& folder)
{
    return QDir(folder).filePath(
        QString::fromLatin1(kChartModuleFile.data(), static_cast<qsizetype>(kChartModuleFile.size())));
}

QString moduleFolder() { return g_folder.isEmpty() ? QCoreApplication::applicationDirPath() : g_folder; }

std::string carriedDigest() { return CarriedModuleDigest(kChartModuleFile); }

// The static plugin linked in, if any.
chartapi::IFactory* linkedCharts()
{
    const QString iid = QString::fromLatin1(kChartFactoryInterface);
    for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins())
        if (plugin.metaData().value(QStringLiteral("IID")).toString() == iid)
            return qobject_cast<chartapi::IFactory*>(plugin.instance());
    return nullptr;
}

} // namespace

QString ChartFamily() { return DrawingFamily(QStringLiteral("Arial")); }

chartapi::IFactory* LoadChartModule(const QString& folder, std::string& error)
{
    if (g_module != nullptr)
        return g_module;
    g_module = linkedCharts();
    if (g_module != nullptr)
        return g_module;
    const QString path = modulePath(folder);
    std::string fault;
    QObject* plugin = LoadCheckedPlugin(path, carriedDigest(), kChartFactoryInterface, fault);
    if (plugin == nullptr) {
        error = Cp1252PathFromQt(path) + ": " + fault;
        return nullptr;
    }
    // The object serves the interface: the loader has asked it.
    g_module = qobject_cast<chartapi::IFactory*>(plugin);
    return g_module;
}

chartapi::IFactory* ChartModule(std::string& error) { return LoadChartModule(moduleFolder(), error); }

void StartChartModuleCheck()
{
    if (g_module == nullptr && linkedCharts() == nullptr)
        StartPluginCheck(modulePath(moduleFolder()), carriedDigest());
}

chartapi::IFactory* ChartModuleIfChecked()
{
    if (g_module == nullptr && linkedCharts() == nullptr &&
        !PluginCheckDone(modulePath(moduleFolder()), carriedDigest()))
        return nullptr;
    std::string error;
    return ChartModule(error);
}

ScopedChartModuleFolder::ScopedChartModuleFolder(const QString& folder) : m_before(g_folder) { g_folder = folder; }

ScopedChartModuleFolder::~ScopedChartModuleFolder() { g_folder = m_before; }
