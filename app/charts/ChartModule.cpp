#include "app/charts/ChartModule.h"

#include "app/chartapi/ChartInterface.h"

#include "base/FileUtils.h"
#include "base/ScopeGuard.h"
#include "platform/Fonts.h"
#include "platform/QtText.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QPluginLoader>

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

chartapi::IFactory* g_module = nullptr;
QPluginLoader* g_loader = nullptr; // the module's, kept for the run: the charts' widgets are its code
QString g_folder; // empty: the program's folder

#if defined(__x86_64__)
constexpr std::uint16_t kOwnMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr std::uint16_t kOwnMachine = EM_AARCH64;
#else
#error "the chart module's messages know the processors x86-64 and AArch64"
#endif

// The module file is read whole before anything of it is loaded; one that large is not this program's.
constexpr std::uint64_t kLargestModule = std::uint64_t{256} << 20;

QString inFolder(const QString& folder, std::string_view name)
{
    return QDir(folder).filePath(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
}

// Reads a regular file whole, in pieces handed to `take`; the reason in Dutch when it cannot. Opened without
// waiting: a FIFO in its place would wait for a writer for good.
std::string readRegularFile(const QString& path, std::uint64_t largest,
                            const std::function<void(const char*, std::size_t)>& take)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return SysErrorMessage(errno);
    const ScopeExit close([fd] { ::close(fd); });
    struct stat st
    {};
    if (::fstat(fd, &st) != 0)
        return SysErrorMessage(errno);
    if (!S_ISREG(st.st_mode))
        return "het is geen gewoon bestand.";
    if (static_cast<std::uint64_t>(st.st_size) > largest)
        return "het bestand is te groot.";
    std::vector<char> buffer(std::size_t{1} << 16);
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return SysErrorMessage(errno);
        if (n == 0)
            return {};
        take(buffer.data(), static_cast<std::size_t>(n));
    }
}

// What kind of file a module is not, from its first bytes, in Dutch; "" for a shared object of this processor. Only
// to say why it was refused: the digest, or Qt's loader, has refused it already.
std::string foreignKind(const QByteArray& head)
{
    if (head.size() < SELFMAG || std::memcmp(head.constData(), ELFMAG, SELFMAG) != 0)
        return "het is geen programmaonderdeel (geen ELF-bestand).";
    std::uint16_t machine = 0;
    if (head.size() >= static_cast<qsizetype>(offsetof(Elf64_Ehdr, e_machine) + sizeof machine))
        std::memcpy(&machine, head.constData() + offsetof(Elf64_Ehdr, e_machine), sizeof machine);
    if (head[EI_CLASS] != ELFCLASS64 || head[EI_DATA] != ELFDATA2LSB || machine != kOwnMachine)
        return "het is gemaakt voor een ander soort processor.";
    return {};
}

// The digest recorded next to the module when it was built (lower-case hex), or the reason in Dutch there is none.
std::string recordedDigest(const QString& folder, QByteArray& digest)
{
    QByteArray text;
    const std::string fault =
        readRegularFile(inFolder(folder, kChartModuleDigestFile), 4096, [&text](const char* bytes, std::size_t size) {
            text.append(bytes, static_cast<qsizetype>(size));
        });
    const std::string name(kChartModuleDigestFile);
    if (!fault.empty())
        return "de controlesom " + name + " ernaast ontbreekt of is onleesbaar: " + fault;
    digest = text.left(64).toLower();
    const bool hex = digest.size() == 64 && std::all_of(digest.cbegin(), digest.cend(), [](char c) {
                         return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                     });
    if (!hex)
        return "de controlesom " + name + " ernaast is beschadigd.";
    return {};
}

// What keeps the module in `folder` from being loaded, in Dutch; "" when its content is the one built. Its first
// bytes go to `head`.
std::string moduleFault(const QString& folder, const QString& path, QByteArray& head)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const std::string fault = readRegularFile(path, kLargestModule, [&](const char* bytes, std::size_t size) {
        hash.addData(QByteArrayView(bytes, static_cast<qsizetype>(size)));
        if (head.size() < static_cast<qsizetype>(sizeof(Elf64_Ehdr)))
            head.append(bytes, std::min<qsizetype>(static_cast<qsizetype>(size),
                                                   static_cast<qsizetype>(sizeof(Elf64_Ehdr)) - head.size()));
    });
    if (!fault.empty())
        return fault;
    QByteArray digest;
    if (std::string missing = recordedDigest(folder, digest); !missing.empty())
        return missing;
    if (hash.result().toHex() == digest)
        return {};
    const std::string kind = foreignKind(head);
    return !kind.empty() ? kind
                         : "het bestand is onvolledig of beschadigd: het verschilt van het onderdeel dat met het "
                           "programma is gemaakt.";
}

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
    // By its full path in the program's own folder: no search path decides which code is loaded.
    const QString path = inFolder(folder, kChartModuleFile);
    const std::string shown = Cp1252PathFromQt(path);
    QByteArray head;
    if (const std::string fault = moduleFault(folder, path, head); !fault.empty()) {
        error = shown + ": " + fault;
        return nullptr;
    }
    // Every symbol is bound at the load, so a module that does not fit its Qt fails here, not halfway a chart; and
    // no hint keeps a refused module in memory.
    QPluginLoader* loader = new QPluginLoader(path);
    const ScopeExit drop([&loader] { delete loader; });
    loader->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    // The plugin's metadata is read from the file without loading it.
    const QString iid = loader->metaData().value(QStringLiteral("IID")).toString();
    if (iid.isEmpty()) {
        const std::string kind = foreignKind(head);
        error = shown + ": " +
                (!kind.empty()
                     ? kind
                     : "het is geen grafiekenonderdeel van dit programma: " + Cp1252FromQt(loader->errorString()));
        return nullptr;
    }
    if (iid != QString::fromLatin1(kChartFactoryInterface)) {
        error = shown + ": het is een andere versie van het grafiekenonderdeel (" + Cp1252FromQt(iid) +
                ", dit programma vraagt " + kChartFactoryInterface + ").";
        return nullptr;
    }
    if (!loader->load()) {
        error = shown + ": het kan niet worden geladen: " + Cp1252FromQt(loader->errorString());
        return nullptr;
    }
    g_module = qobject_cast<chartapi::IFactory*>(loader->instance());
    if (g_module == nullptr) {
        (void)loader->unload();
        error = shown + ": het onderdeel meldde zich niet aan.";
        return nullptr;
    }
    g_loader = std::exchange(loader, nullptr);
    return g_module;
}

chartapi::IFactory* ChartModule(std::string& error)
{
    return LoadChartModule(g_folder.isEmpty() ? QCoreApplication::applicationDirPath() : g_folder, error);
}

ScopedChartModuleFolder::ScopedChartModuleFolder(const QString& folder) : m_before(g_folder) { g_folder = folder; }

ScopedChartModuleFolder::~ScopedChartModuleFolder() { g_folder = m_before; }
