#include "app/charts/ChartModule.h"

#include "app/chartapi/ChartInterface.h"

#include "base/FileUtils.h"
#include "platform/Fonts.h"
#include "platform/QtText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

chartapi::IFactory* g_module = nullptr;
// The build identity of the module built with this program (set by the program's own link, see
// app/CMakeLists.txt); empty where the program was linked without one.
std::string_view g_expectedBuild;

#if defined(__x86_64__)
constexpr std::uint16_t kOwnMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr std::uint16_t kOwnMachine = EM_AARCH64;
#else
#error "the chart module check knows the processors x86-64 and AArch64"
#endif

bool readAt(int fd, void* into, std::size_t size, std::uint64_t offset)
{
    auto* bytes = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t n = ::pread(fd, bytes, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

// Whether [offset, offset + size) lies within a file of `fileSize` bytes.
bool fits(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize)
{
    return offset <= fileSize && size <= fileSize - offset;
}

// The GNU build identity in the notes, as lower-case hex; "" when there is none.
std::string buildIdIn(int fd, const std::vector<Elf64_Phdr>& segments)
{
    static constexpr char kHex[] = "0123456789abcdef";
    for (const Elf64_Phdr& segment : segments) {
        if (segment.p_type != PT_NOTE || segment.p_filesz > 65536)
            continue;
        std::vector<unsigned char> notes(segment.p_filesz);
        if (!readAt(fd, notes.data(), notes.size(), segment.p_offset))
            return {};
        std::size_t at = 0;
        while (notes.size() - at >= sizeof(Elf64_Nhdr)) {
            Elf64_Nhdr note{};
            std::memcpy(&note, notes.data() + at, sizeof note);
            at += sizeof note;
            const std::size_t name = (std::size_t{note.n_namesz} + 3) & ~std::size_t{3};
            const std::size_t desc = (std::size_t{note.n_descsz} + 3) & ~std::size_t{3};
            if (name > notes.size() - at || desc > notes.size() - at - name)
                break;
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(notes.data() + at, "GNU", 4) == 0 &&
                note.n_descsz > 0) {
                std::string hex;
                for (std::size_t i = 0; i < note.n_descsz; ++i) {
                    const unsigned char byte = notes[at + name + i];
                    hex += kHex[byte >> 4];
                    hex += kHex[byte & 15];
                }
                return hex;
            }
            at += name + desc;
        }
    }
    return {};
}

// What is wrong with the open module file for the system's loader, in Dutch; "" when it is a complete shared
// object of this processor and of this build. The loader maps the file's segments: one that reaches past the end of
// a file cut short stops the program at its first use, so every segment must lie within the file.
std::string moduleFault(int fd)
{
    struct stat st
    {};
    if (::fstat(fd, &st) != 0)
        return SysErrorMessage(errno);
    if (!S_ISREG(st.st_mode))
        return "het is geen gewoon bestand.";
    const auto size = static_cast<std::uint64_t>(st.st_size);
    Elf64_Ehdr header{};
    if (size < sizeof header || !readAt(fd, &header, sizeof header, 0) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return "het is geen programmaonderdeel (geen ELF-bestand).";
    if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB ||
        header.e_machine != kOwnMachine)
        return "het is gemaakt voor een ander soort processor.";
    if (header.e_type != ET_DYN)
        return "het is geen gedeelde bibliotheek.";
    if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0 || header.e_phnum > 256 ||
        !fits(header.e_phoff, std::uint64_t{header.e_phnum} * sizeof(Elf64_Phdr), size))
        return "het bestand is onvolledig of beschadigd.";
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    if (!readAt(fd, segments.data(), segments.size() * sizeof(Elf64_Phdr), header.e_phoff))
        return "het bestand is onvolledig of beschadigd.";
    for (const Elf64_Phdr& segment : segments)
        if (!fits(segment.p_offset, segment.p_filesz, size) ||
            (segment.p_type == PT_LOAD && segment.p_filesz > segment.p_memsz))
            return "het bestand is onvolledig of beschadigd.";
    if (!g_expectedBuild.empty() && buildIdIn(fd, segments) != g_expectedBuild)
        return "het hoort bij een andere uitgave van het programma.";
    return {};
}

} // namespace

void RegisterLinkedCharts(chartapi::IFactory* factory) { g_module = factory; }

void ExpectChartModuleBuild(std::string_view buildId) { g_expectedBuild = buildId; }

QString ChartFamily() { return DrawingFamily(QStringLiteral("Arial")); }

chartapi::IFactory* LoadChartModule(const QString& folder, std::string& error)
{
    if (g_module != nullptr)
        return g_module;
    // By its full path in the program's own folder: no search path decides which code is loaded.
    const QString path = QDir(folder).filePath(
        QString::fromLatin1(kChartModuleFile.data(), static_cast<qsizetype>(kChartModuleFile.size())));
    const std::string shown = Cp1252PathFromQt(path);
    // Opened without waiting (a FIFO in its place would block for good) and checked before the loader sees it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = shown + ": " + SysErrorMessage(errno);
        return nullptr;
    }
    if (const std::string fault = moduleFault(fd); !fault.empty()) {
        ::close(fd);
        error = shown + ": " + fault;
        return nullptr;
    }
    // The loader opens the very file that was checked, whatever the name holds by now. Every symbol is bound at the
    // load, so a module that does not fit its Qt fails here, not halfway a chart. Never closed: its code stays in
    // use for the run.
    const std::string opened = "/proc/self/fd/" + std::to_string(fd);
    void* handle = dlopen(opened.c_str(), RTLD_NOW | RTLD_LOCAL);
    ::close(fd);
    if (handle == nullptr) {
        const char* reason = dlerror();
        error = shown + (reason != nullptr ? ": " + Cp1252FromQt(QString::fromLocal8Bit(reason)) : std::string());
        return nullptr;
    }
    using Factory = chartapi::IFactory* (*)();
    const auto factory = reinterpret_cast<Factory>(dlsym(handle, kChartFactorySymbol));
    g_module = factory != nullptr ? factory() : nullptr;
    if (g_module == nullptr)
        error = shown + ": het onderdeel meldde zich niet aan";
    return g_module;
}

chartapi::IFactory* ChartModule(std::string& error)
{
    return LoadChartModule(QCoreApplication::applicationDirPath(), error);
}
