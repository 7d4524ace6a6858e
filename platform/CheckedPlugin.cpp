#include "platform/CheckedPlugin.h"

#include "base/FileUtils.h"
#include "base/ScopeGuard.h"
#include "platform/QtText.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QCursor>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QThread>
#include <QTimer>
#include <QVersionNumber>
#include <QtPlugin>

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

namespace {

#if defined(__x86_64__)
constexpr std::uint16_t kOwnMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr std::uint16_t kOwnMachine = EM_AARCH64;
#else
#error "the checked modules' messages know the processors x86-64 and AArch64"
#endif

// The module is read whole into memory before anything of it is loaded; one that large is not this program's.
constexpr std::uint64_t kLargestModule = std::uint64_t{256} << 20;

// MFD_EXEC (Linux 6.3): where the system makes memory files not executable by default, the module's must be. Older
// headers lack it and older systems refuse it; there every memory file is executable.
constexpr unsigned int kMemoryFileExec = 0x0010U;

constexpr std::size_t kDigestHexSize = 64;

bool isDigest(std::string_view text)
{
    return text.size() == kDigestHexSize && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c)) != 0;
           });
}

std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return lower;
}

// What a file is as far as the cache of checks goes: a file written, replaced, touched or given other rights is
// another state (the change time moves with every one of those, and cannot be set back).
struct FileState
{
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    off_t size = 0;
    std::int64_t modifiedS = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedS = 0;
    std::int64_t changedNs = 0;

    bool operator==(const FileState&) const = default;
};

FileState stateOf(const struct stat& st)
{
    return {st.st_dev,          st.st_ino,          st.st_mode,         st.st_size,
            st.st_mtim.tv_sec,  st.st_mtim.tv_nsec, st.st_ctim.tv_sec,  st.st_ctim.tv_nsec};
}

// One check of one state of a file. The checking thread writes the outcome and then sets `done`; the GUI thread
// reads it only after.
struct Check
{
    QString path;
    std::string sha256;
    FileState state;
    std::atomic<bool> done{false};
    std::string fault; // Dutch; "" when the bytes are the ones carried
    int sealed = -1;   // the memory file holding the checked bytes, while they may still be loaded
    QByteArray head;   // the first bytes, to say what kind of file a refused one is
    // On the GUI thread, once the check is done.
    bool loadTried = false;
    std::string loadFault;
    std::jthread worker; // last: destroyed first, so it has ended before the rest goes

    Check() = default;
    Check(const Check&) = delete;
    Check& operator=(const Check&) = delete;
    ~Check()
    {
        if (worker.joinable()) {
            worker.request_stop();
            worker.join();
        }
        if (sealed >= 0)
            ::close(sealed);
    }

    void Finish()
    {
        done.store(true, std::memory_order_release);
        done.notify_all();
    }
};

struct Registry
{
    std::mutex mutex;
    std::map<std::string, std::string> carried;        // digest by module file name
    std::map<QString, std::shared_ptr<Check>> latest; // the last check of each path
    std::map<QString, QObject*> loaded;               // the plugin object of each module loaded, for the run
    CheckedPluginHooks hooks;
};

Registry& registry()
{
    static Registry r;
    return r;
}

// A memory file the bytes can be sealed in; -1 with errno set when there is none.
int createMemoryFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path.section(QLatin1Char('/'), -1));
    const int fd = ::memfd_create(name.constData(), MFD_CLOEXEC | MFD_ALLOW_SEALING | kMemoryFileExec);
    if (fd >= 0 || errno != EINVAL)
        return fd;
    return ::memfd_create(name.constData(), MFD_CLOEXEC | MFD_ALLOW_SEALING);
}

bool writeAll(int fd, const char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Copies the regular file at the check's path into a sealed memory file (check.sealed); the reason in Dutch when it
// cannot. Opened without waiting: a FIFO in its place would wait for a writer for good.
std::string copySealed(Check& check, const std::stop_token& stop)
{
    const int fd = ::open(QFile::encodeName(check.path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return SysErrorMessage(errno);
    const ScopeExit closeFile([fd] { ::close(fd); });
    struct stat st
    {};
    if (::fstat(fd, &st) != 0)
        return SysErrorMessage(errno);
    if (!S_ISREG(st.st_mode))
        return "het is geen gewoon bestand.";
    if (static_cast<std::uint64_t>(st.st_size) > kLargestModule)
        return "het bestand is te groot.";
    check.sealed = createMemoryFile(check.path);
    if (check.sealed < 0)
        return "het kan niet in het geheugen worden gelezen: " + SysErrorMessage(errno);
    std::vector<char> buffer(std::size_t{1} << 16);
    std::uint64_t total = 0;
    for (;;) {
        if (stop.stop_requested())
            return "de controle is afgebroken.";
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return SysErrorMessage(errno);
        if (n == 0)
            break;
        total += static_cast<std::uint64_t>(n);
        if (total > kLargestModule)
            return "het bestand is te groot.";
        if (!writeAll(check.sealed, buffer.data(), static_cast<std::size_t>(n)))
            return "het kan niet in het geheugen worden gelezen: " + SysErrorMessage(errno);
    }
    if (::fcntl(check.sealed, F_ADD_SEALS, F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE) != 0)
        return "het kan niet in het geheugen worden vastgelegd: " + SysErrorMessage(errno);
    return {};
}

// The SHA-256 (lower-case hex) of the sealed bytes, read back from the memory file: what is hashed is what will be
// loaded. Its first bytes go to check.head.
std::string hashSealed(Check& check, const std::stop_token& stop, std::string& digest)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::vector<char> buffer(std::size_t{1} << 16);
    off_t at = 0;
    for (;;) {
        if (stop.stop_requested())
            return "de controle is afgebroken.";
        const ssize_t n = ::pread(check.sealed, buffer.data(), buffer.size(), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return SysErrorMessage(errno);
        if (n == 0)
            break;
        hash.addData(QByteArrayView(buffer.data(), static_cast<qsizetype>(n)));
        if (check.head.size() < static_cast<qsizetype>(sizeof(Elf64_Ehdr)))
            check.head.append(buffer.data(), std::min<qsizetype>(static_cast<qsizetype>(n),
                                                                 static_cast<qsizetype>(sizeof(Elf64_Ehdr)) -
                                                                     check.head.size()));
        at += n;
    }
    digest = hash.result().toHex().toStdString();
    return {};
}

// What kind of file a module is not, from its first bytes, in Dutch; "" for a shared object of this processor.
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

// The digest a build wrote next to its module ("<file>.sha256", as sha256sum writes it), lower-case; "" when there
// is none that reads as one. Only to tell another build's module from a damaged one.
std::string digestBeside(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path + QStringLiteral(".sha256")).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {};
    const ScopeExit closeFile([fd] { ::close(fd); });
    struct stat st
    {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    char text[kDigestHexSize] = {};
    if (::read(fd, text, sizeof text) != static_cast<ssize_t>(sizeof text))
        return {};
    const std::string_view digest(text, sizeof text);
    return isDigest(digest) ? lowerCase(digest) : std::string();
}

// Why bytes whose digest is `digest` are not the module built with the program, in Dutch.
std::string mismatch(const Check& check, const std::string& digest)
{
    if (std::string kind = foreignKind(check.head); !kind.empty())
        return kind;
    if (digestBeside(check.path) == digest)
        return "het hoort bij een andere build van het programma: het verschilt van het onderdeel dat met dit "
               "programma is gemaakt.";
    return "het bestand is onvolledig of beschadigd: het verschilt van het onderdeel dat met het programma is gemaakt.";
}

void runCheck(Check& check, const std::stop_token& stop, const std::function<void(const QString&)>& checked)
{
    check.fault = copySealed(check, stop);
    std::string digest;
    if (check.fault.empty())
        check.fault = hashSealed(check, stop, digest);
    if (check.fault.empty() && digest != check.sha256)
        check.fault = mismatch(check, digest);
    if (!check.fault.empty() && check.sealed >= 0)
        ::close(std::exchange(check.sealed, -1));
    if (checked)
        checked(check.path);
    check.Finish();
}

// The check of the file at `path` as it is now: the last one when the file has not changed since, else a new one
// started on a thread of its own. Under the registry's lock.
std::shared_ptr<Check> checkOf(Registry& r, const QString& path, std::string_view sha256Hex)
{
    auto check = std::make_shared<Check>();
    check->path = path;
    check->sha256 = lowerCase(sha256Hex);
    struct stat st
    {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        check->fault = SysErrorMessage(errno);
        r.latest.erase(path);
        check->Finish();
        return check;
    }
    check->state = stateOf(st);
    std::shared_ptr<Check>& last = r.latest[path];
    if (last != nullptr && last->sha256 == check->sha256 && last->state == check->state)
        return last;
    if (!isDigest(check->sha256)) {
        check->fault = "dit programma kent de controlesom van het onderdeel niet.";
        check->Finish();
    } else {
        check->worker = std::jthread([raw = check.get(), checked = r.hooks.checked](const std::stop_token& stop) {
            runCheck(*raw, stop, checked);
        });
    }
    last = check;
    return check;
}

// Waits for the check to end. On the GUI thread the window stays painted meanwhile and takes no input; the program's
// idle work does not run inside this loop.
void waitFor(const Check& check)
{
    // A check that ends at once (a small file, a missing one) shows no busy cursor and turns no event loop.
    for (int ms = 0; ms < 20 && !check.done.load(std::memory_order_acquire); ++ms)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (check.done.load(std::memory_order_acquire))
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (app != nullptr && QThread::currentThread() == app->thread()) {
        const bool cursor = qobject_cast<QGuiApplication*>(app) != nullptr;
        if (cursor)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&loop, &check] {
            if (check.done.load(std::memory_order_acquire))
                loop.quit();
        });
        poll.start(10);
        // Returns at once while the application is ending; the wait below then ends it.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (cursor)
            QGuiApplication::restoreOverrideCursor();
    }
    check.done.wait(false, std::memory_order_acquire);
}

// Loads the sealed bytes of a sound check through the memory file's descriptor and returns the plugin object that
// serves `iid`; null with the reason in `fault`, the module unloaded again.
QObject* loadSealed(Check& check, const std::string& iid, std::string& fault)
{
    // The descriptor stays open for the run: the system's loader knows a library by the name it was loaded by, and
    // that name must not come to stand for another file while anything of the library may be loaded.
    const int sealed = std::exchange(check.sealed, -1);
    const QByteArray name = "/proc/self/fd/" + QByteArray::number(sealed);
    // Every symbol is bound at the load, so a module that does not fit its Qt fails here, not halfway.
    void* handle = ::dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        fault = "het kan niet worden geladen: " + Cp1252FromQt(QString::fromLocal8Bit(why != nullptr ? why : ""));
        return nullptr;
    }
    bool keep = false;
    const ScopeExit unload([&keep, handle] {
        if (!keep)
            (void)::dlclose(handle);
    });
    // The two functions every Qt plugin exports (Q_PLUGIN_METADATA): its metadata, and its object.
    auto* const metaData = reinterpret_cast<QtPluginMetaDataFunction>(::dlsym(handle, "qt_plugin_query_metadata_v2"));
    auto* const instance = reinterpret_cast<QtPluginInstanceFunction>(::dlsym(handle, "qt_plugin_instance"));
    if (metaData == nullptr || instance == nullptr) {
        fault = "het is geen Qt-plugin.";
        return nullptr;
    }
    const QJsonObject meta = QStaticPlugin(instance, metaData).metaData();
    const int built = meta.value(QStringLiteral("version")).toInt();
    const QVersionNumber running = QLibraryInfo::version();
    if ((built >> 16) != running.majorVersion() || ((built >> 8) & 0xff) > running.minorVersion()) {
        fault = "het is gemaakt voor Qt " + std::to_string(built >> 16) + "." + std::to_string((built >> 8) & 0xff) +
                ", dit programma draait op Qt " + running.toString().toStdString() + ".";
        return nullptr;
    }
    const QString declared = meta.value(QStringLiteral("IID")).toString();
    if (declared != QString::fromStdString(iid)) {
        fault = "het is een andere versie van het onderdeel (" + Cp1252FromQt(declared) + ", dit programma vraagt " +
                iid + ").";
        return nullptr;
    }
    QObject* object = instance();
    if (object == nullptr || object->qt_metacast(iid.c_str()) == nullptr) {
        delete object;
        fault = "het onderdeel meldde zich niet aan.";
        return nullptr;
    }
    keep = true;
    return object;
}

} // namespace

std::string CarriedModuleDigest(std::string_view fileName)
{
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    const auto it = r.carried.find(std::string(fileName));
    return it != r.carried.end() ? it->second : std::string();
}

ModuleDigestCarrier::ModuleDigestCarrier(std::string_view fileName, std::string_view sha256Hex)
{
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    r.carried[std::string(fileName)] = lowerCase(sha256Hex);
}

void StartPluginCheck(const QString& path, std::string_view sha256Hex)
{
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    if (!r.loaded.contains(path))
        (void)checkOf(r, path, sha256Hex);
}

bool PluginCheckDone(const QString& path, std::string_view sha256Hex)
{
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    return r.loaded.contains(path) || checkOf(r, path, sha256Hex)->done.load(std::memory_order_acquire);
}

QObject* LoadCheckedPlugin(const QString& path, std::string_view sha256Hex, std::string_view iid, std::string& error)
{
    Registry& r = registry();
    std::shared_ptr<Check> check;
    {
        const std::lock_guard lock(r.mutex);
        if (const auto it = r.loaded.find(path); it != r.loaded.end())
            return it->second;
        check = checkOf(r, path, sha256Hex);
    }
    waitFor(*check);
    if (!check->fault.empty()) {
        error = check->fault;
        return nullptr;
    }
    std::function<void(const QString&)> beforeLoad;
    {
        const std::lock_guard lock(r.mutex);
        if (const auto it = r.loaded.find(path); it != r.loaded.end())
            return it->second;
        beforeLoad = r.hooks.beforeLoad;
    }
    if (check->loadTried) {
        error = check->loadFault;
        return nullptr;
    }
    check->loadTried = true;
    if (beforeLoad)
        beforeLoad(path);
    QObject* object = loadSealed(*check, std::string(iid), check->loadFault);
    if (object == nullptr) {
        error = check->loadFault;
        return nullptr;
    }
    const std::lock_guard lock(r.mutex);
    r.loaded[path] = object;
    return object;
}

void SetCheckedPluginHooks(CheckedPluginHooks hooks)
{
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    r.hooks = std::move(hooks);
}
