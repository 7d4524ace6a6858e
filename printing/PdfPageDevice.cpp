/*
 * Loads the PDF engine module lazily on the GUI thread and hands its engines to a Qt paint device.
 * g_module holds the loaded factory, or one put in place by ScopedPdfEngineFactory. Any thread
 * reads it, but only Module fills it, and alongside it records the failure reason and the objects
 * loaded. TPdfPageDevice asks Module for an engine once, in its constructor. Without one, drawing
 * calls do nothing, Ok and NewPage give false, and measuring falls back to the painter's font
 * metrics. metric answers from sizes worked out in the constructor.
 */
#include "printing/PdfPageDevice.h"

#include "platform/CheckedPlugin.h"
#include "platform/ColdCode.h"
#include "platform/QtText.h"
#include "printing/pdfapi/PdfEngineApi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QPainter>
#include <QThread>

#include <atomic>
#include <climits>
#include <vector>

namespace {

// Atomic so any thread can test whether the module is loaded without loading it; Module stores it,
// and ScopedPdfEngineFactory swaps it and swaps it back.
std::atomic<IPdfEngineFactory*> g_module{nullptr};
std::string g_missing; // why the module is not loaded (GUI thread)
std::vector<std::string> g_moduleObjects; // the module and the libraries it brought in (GUI thread)

// A function-local static exists on first use, so a PdfModuleFolder built during another file's
// static initialisation still finds it constructed.
QString& ModuleFolder()
{
    static QString folder; // empty: the program's folder
    return folder;
}

QString ModulePath()
{
    // With no folder set, the module is looked for beside the executable; after
    // PdfModuleFolder("build/out") it is looked for in build/out.
    const QString folder = ModuleFolder().isEmpty() ? QCoreApplication::applicationDirPath() : ModuleFolder();
    return QDir(folder).absoluteFilePath(QString::fromLatin1(kPdfModuleFile));
}

// The module, loaded on the GUI thread by the first that asks; null when it cannot be, the reason in g_missing.
IPdfEngineFactory* Module()
{
    // Once a module is stored, every later call on any thread returns it here without further
    // checks.
    if (IPdfEngineFactory* module = g_module.load())
        return module;
    // Off the GUI thread, or before the application object exists, nothing is loaded and g_missing
    // is left as it was.
    if (QCoreApplication::instance() == nullptr || QThread::currentThread() != QCoreApplication::instance()->thread())
        return nullptr;
    // By its full path in the program's own folder: no search path decides which code is loaded.
    const QString path = ModulePath();
    std::string error;
    QObject* plugin = nullptr;
    // The object list this returns is kept only on success, in g_moduleObjects, for
    // HandBackPdfModuleCode.
    std::vector<std::string> objects = ObjectsLoadedBy(
        [&] { plugin = LoadCheckedPlugin(path, CarriedModuleDigest(kPdfModuleFile), ZORPA_PDF_ENGINE_IID, error); });
    auto* module = qobject_cast<IPdfEngineFactory*>(plugin);
    // A failed load is not cached: g_module stays null, so the next call on the GUI thread tries
    // again and rewrites g_missing.
    if (module == nullptr) {
        g_missing = "het PDF-onderdeel " + Cp1252PathFromQt(path) + ": " + error;
        return nullptr;
    }
    g_missing.clear();
    g_moduleObjects = std::move(objects);
    g_module.store(module);
    return module;
}

} // namespace

// exchange returns the previous factory, which the destructor restores, so nested scopes unwind in
// reverse order.
ScopedPdfEngineFactory::ScopedPdfEngineFactory(IPdfEngineFactory& factory) : m_before(g_module.exchange(&factory)) {}

ScopedPdfEngineFactory::~ScopedPdfEngineFactory() { g_module.store(m_before); }

PdfModuleFolder::PdfModuleFolder(const char* folder) { ModuleFolder() = QString::fromUtf8(folder); }

std::string PdfOutputMissing()
{
    if (Module() != nullptr)
        return {};
    // The fixed message covers the case where g_missing is empty, for example a first call made
    // off the GUI thread.
    return g_missing.empty() ? std::string("het PDF-onderdeel is niet geladen.") : g_missing;
}

// Never loads: true only when the module is stored or its check has finished, otherwise the check
// is started and false returned.
bool PdfOutputReady()
{
    if (g_module.load() != nullptr)
        return true;
    const QString path = ModulePath();
    const std::string digest = CarriedModuleDigest(kPdfModuleFile);
    if (PluginCheckDone(path, digest))
        return true;
    StartPluginCheck(path, digest);
    return false;
}

void KeepPdfSharedWork()
{
    if (IPdfEngineFactory* module = Module())
        module->KeepSharedWork();
}

void LetPdfSharedWorkGo()
{
    // Reads g_module directly rather than calling Module, so letting go never triggers a load.
    if (IPdfEngineFactory* module = g_module.load())
        module->LetSharedWorkGo();
}

void HandBackPdfModuleCode() { (void)PageOutCode(g_moduleObjects); }

// Module is called twice; after the first succeeds, the second returns the stored pointer.
// Millimetres are rounded, so a paint rect 190.5 mm wide reports 191.
TPdfPageDevice::TPdfPageDevice(QIODevice& out, const QPageLayout& layout, int resolution)
    : m_resolution(resolution), m_paintPixels(layout.paintRectPixels(resolution)),
      m_paintMillimetres(qRound(layout.paintRect(QPageLayout::Millimeter).width()),
                         qRound(layout.paintRect(QPageLayout::Millimeter).height())),
      m_engine(Module() != nullptr ? Module()->MakeEngine(out, layout, resolution) : nullptr)
{}

TPdfPageDevice::~TPdfPageDevice() = default;

void TPdfPageDevice::SetTitle(const QString& title)
{
    if (m_engine)
        m_engine->SetTitle(title);
}

void TPdfPageDevice::SetCreator(const QString& creator)
{
    if (m_engine)
        m_engine->SetCreator(creator);
}

bool TPdfPageDevice::NewPage() { return m_engine && m_engine->NewPage(); }

bool TPdfPageDevice::Ok() const { return m_engine && m_engine->Ok(); }

void TPdfPageDevice::DrawText(QPainter& painter, const QPointF& baseline, const QString& text)
{
    if (m_engine)
        m_engine->DrawText(painter, baseline, text);
}

int TPdfPageDevice::TextWidth(QPainter& painter, const QString& text)
{
    // The fallback keeps layout measurable when no engine could be made.
    return m_engine ? m_engine->TextWidth(painter, text) : painter.fontMetrics().horizontalAdvance(text);
}

int TPdfPageDevice::Ascent(QPainter& painter)
{
    return m_engine ? m_engine->Ascent(painter) : painter.fontMetrics().ascent();
}

// Null without an engine, so a QPainter cannot begin on this device.
QPaintEngine* TPdfPageDevice::paintEngine() const { return m_engine.get(); }

// The painter queries these with every font change, so each answer is read from a member rather
// than recomputed from the layout.
int TPdfPageDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_paintPixels.width();
    case PdmHeight:
        return m_paintPixels.height();
    case PdmWidthMM:
        return m_paintMillimetres.width();
    case PdmHeightMM:
        return m_paintMillimetres.height();
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return m_resolution;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
    }
    // Any metric not listed above reports 0.
    return 0;
}
