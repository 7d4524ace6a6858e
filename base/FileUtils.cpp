#include "base/FileUtils.h"

#include "base/MessageBox.h"
#include "base/Shell.h"
#include "base/StrTypesText.h"
#include "base/cp1252.h"

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <optional>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::mutex s_programMutex;
std::string s_programFileName;

char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowerText(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = lowerAscii(c);
    return out;
}

std::string upperText(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = upperAscii(c);
    return out;
}

std::string utf8(std::string_view cp1252Path) { return Cp1252PathToSystem(cp1252Path); }

// A random number 0 .. 2147483646 for the names of test files.
std::uint32_t randomNumber()
{
    static std::mutex mutex;
    static std::mt19937 generator{std::random_device{}()};
    std::lock_guard lock(mutex);
    return std::uniform_int_distribution<std::uint32_t>(0, 2147483646u)(generator);
}

// Six random letters or digits, the tail of a temporary's name.
std::string randomTail()
{
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string tail;
    for (int i = 0; i < 6; ++i)
        tail += kChars[randomNumber() % (sizeof kChars - 1)];
    return tail;
}

// --- Writes in progress ---
// A temporary with a name is noted while it has one: a link in the folder of writes in progress, named after the
// process, that leads to it. What a killed write left is found there by the next start, in whatever folder it is.

std::mutex s_notesMutex;
std::string s_notesFolder; // system bytes, ending in "/"; empty: nothing is noted

// An unnamed new file in `folder` (system bytes), to be written and then given its name (nameUnnamed): killed
// before, it leaves nothing anywhere. -1 where the file system makes none.
int openUnnamed(const std::string& folder)
{
    return ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
}

// Gives the unnamed file open at `fd` the name `name`, never through what is there (a name taken fails with
// EEXIST). False with errno set on failure.
bool nameUnnamed(int fd, const std::string& name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != ENOENT)
        return false;
    // Without /proc: by the descriptor itself, where the system lets us.
    return ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
}

// The folder of `path` (system bytes) as the system knows it, device and inode; false when it is not there.
bool folderOf(const std::string& path, dev_t& dev, ino_t& ino)
{
    const std::string::size_type slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    struct stat st
    {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    dev = st.st_dev;
    ino = st.st_ino;
    return true;
}

// Puts the unnamed file open at `fd` in the place of `target` in one step: a name beginning with `stem` and six
// letters or digits, noted while it lives, then renamed over the target. Only into the folder it was made in (device
// and inode): a folder moved away meanwhile takes it nowhere, as it would take a named temporary, and one made anew
// under its name does not get it. False with errno set on failure; the name is gone then.
bool putUnnamedInPlace(int fd, const std::string& stem, const std::string& target, dev_t folderDev, ino_t folderIno)
{
    dev_t dev = 0;
    ino_t ino = 0;
    if (!folderOf(target, dev, ino) || dev != folderDev || ino != folderIno) {
        errno = ENOENT;
        return false;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temp = stem + randomTail();
        const TempFileNote note(temp, true);
        if (!nameUnnamed(fd, temp)) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        if (::rename(temp.c_str(), target.c_str()) == 0)
            return true;
        const int code = errno;
        (void)::unlink(temp.c_str());
        errno = code;
        return false;
    }
    errno = EEXIST;
    return false;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// How old a temporary file of a save must be before a later save of the same file takes it for the leftover of
// a save that was killed (and not one that another copy of the program is writing right now).
constexpr auto kStaleTempAge = std::chrono::minutes(1);

// The program's own temporary files: ".<name>" + kTempMarker + six letters or digits.
constexpr std::string_view kTempMarker = ".~zorpa-";

bool isOwnTempName(std::string_view name)
{
    constexpr std::size_t tail = kTempMarker.size() + 6;
    if (name.size() < 2 + tail || name.front() != '.' ||
        name.substr(name.size() - tail, kTempMarker.size()) != kTempMarker)
        return false;
    return std::all_of(name.end() - 6, name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// A writer's temporary beside its target (FileReplacement where no unnamed file can be made): "<name>." and six
// letters or digits.
bool isWriterTempName(std::string_view name)
{
    return name.size() > 7 && name[name.size() - 7] == '.' && std::all_of(name.end() - 6, name.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

// The start of the name of a temporary file for `name` (system bytes): ".<name>" + kTempMarker, with the name cut
// (at a whole UTF-8 character) where the six letters or digits after it would pass the system's limit on a name,
// so that every name the system takes can be replaced.
std::string tempStem(std::string name)
{
    constexpr std::size_t kNameMax = 255;
    constexpr std::size_t room = kNameMax - 1 - kTempMarker.size() - 6;
    if (name.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return "." + name + std::string(kTempMarker);
}

// Removes `entry` when it is a regular file of this user older than kStaleTempAge.
void removeWhenStale(const fs::path& entry, std::chrono::system_clock::time_point now)
{
    struct stat st
    {};
    if (::lstat(entry.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return;
    if (now - std::chrono::system_clock::from_time_t(st.st_mtim.tv_sec) >= kStaleTempAge)
        (void)::unlink(entry.c_str());
}

// Removes what killed saves left in the target's folder: the program's own temporary files of any name there,
// and the target's ".<name>.XXXXXX" of earlier editions.
void removeStaleTempFiles(const fs::path& target)
{
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string prefix = "." + target.filename().string() + ".";
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return;
    const auto now = std::chrono::system_clock::now();
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        const bool earlier = name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0;
        if (earlier || isOwnTempName(name))
            removeWhenStale(entry.path(), now);
    }
}

// Removes the program's own temporary files of saves of `target`, of any age: regular files of this user only.
void removeTempFilesOf(const fs::path& target)
{
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string stem = tempStem(target.filename().string());
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return;
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        if (name.size() != stem.size() + 6 || name.compare(0, stem.size(), stem) != 0 || !isOwnTempName(name))
            continue;
        struct stat st
        {};
        if (::lstat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            (void)::unlink(entry.path().c_str());
    }
}

// The files written with FlushToDisk::InBackground whose flush still runs; the program's end waits for them.
class BackgroundFlushes
{
public:
    ~BackgroundFlushes() { Finish(); }

    // Takes the descriptor: the flush reaches the file that was written, whatever the name holds by then (a later
    // replacement, or a FIFO whose opening would wait for a writer).
    void Start(int fd)
    {
        const std::lock_guard lock(m_mutex);
        std::erase_if(m_running, [](const std::future<void>& f) {
            return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
        m_running.push_back(std::async(std::launch::async, [fd] {
            (void)::fsync(fd);
            ::close(fd);
        }));
    }

    void Finish()
    {
        std::vector<std::future<void>> running;
        {
            const std::lock_guard lock(m_mutex);
            running.swap(m_running);
        }
        for (std::future<void>& f : running)
            f.wait();
    }

private:
    std::mutex m_mutex;
    std::vector<std::future<void>> m_running;
};

BackgroundFlushes& backgroundFlushes()
{
    static BackgroundFlushes flushes;
    return flushes;
}

// Whether the system may follow this link for a write of ours: a link of the user's own, or one of root's in a
// folder no one else can write (where no one else can have put it), as the system itself protects shared folders.
bool ownLink(const std::string& link, const struct stat& linkStat)
{
    if (linkStat.st_uid == ::geteuid())
        return true;
    if (linkStat.st_uid != 0)
        return false;
    const fs::path folder = fs::path(link).parent_path().empty() ? fs::path(".") : fs::path(link).parent_path();
    struct stat st
    {};
    return ::stat(folder.c_str(), &st) == 0 && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 &&
           (st.st_uid == 0 || st.st_uid == ::geteuid());
}

struct ResolvedTarget
{
    std::string path; // system bytes
    std::string refused;
};

// Where a write of `name` lands, decided once: through the user's own symbolic links (links of links as the system
// follows them, at most 40) to a regular file; never through a link of someone else's, and never to create a file a
// link points at. A link to a device or folder, or a loop, is replaced itself.
ResolvedTarget resolveWriteTarget(const std::string& name)
{
    std::string path = name;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st
        {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT || hop == 0)
                return {name, {}};
            return {name, "Het bestand " + SystemPathToCp1252(name) + " is een koppeling naar " +
                              SystemPathToCp1252(path) + ", dat niet bestaat.\r\n" +
                              "Via een koppeling wordt geen nieuw bestand gemaakt."};
        }
        if (!S_ISLNK(st.st_mode))
            return {S_ISREG(st.st_mode) ? path : name, {}};
        std::error_code ec;
        const fs::path next = fs::read_symlink(path, ec);
        if (ec)
            return {name, {}};
        const std::string leads = (next.is_absolute() ? next : fs::path(path).parent_path() / next).string();
        if (!ownLink(path, st))
            return {name, "Het bestand " + SystemPathToCp1252(name) +
                              (path == name ? std::string(" is") : " leidt naar " + SystemPathToCp1252(path) + ",") +
                              " een koppeling van een andere gebruiker naar " + SystemPathToCp1252(leads) + ".\r\n" +
                              "Via een koppeling die niet van u is, wordt niets geschreven."};
        path = leads;
    }
    return {name, {}};
}

// The decisions of the DecidedWriteTarget guards living on this thread, the latest last.
thread_local std::vector<std::pair<std::string, ResolvedTarget>> t_decided;

// Where a write of `name` lands: as decided before a question about it, else looked up now.
ResolvedTarget writeTargetOf(const std::string& name)
{
    for (auto it = t_decided.rbegin(); it != t_decided.rend(); ++it)
        if (it->first == name)
            return it->second;
    return resolveWriteTarget(name);
}

// Writes a new file in the target's folder through `fill`, flushes it and renames it over the target.
template <class Fill>
bool replaceFile(const std::string& targetUtf8, mode_t mode, Fill fill, std::string* error,
                 FlushToDisk flush = FlushToDisk::BeforeReturn)
{
    const fs::path target(targetUtf8);
    removeStaleTempFiles(target);
    const std::string stem =
        (target.parent_path().empty() ? fs::path(tempStem(target.filename().string()))
                                      : target.parent_path() / tempStem(target.filename().string()))
            .string();
    // Unnamed while it is written; where the file system makes no unnamed file, a named one noted while it lives.
    dev_t folderDev = 0;
    ino_t folderIno = 0;
    int fd = folderOf(targetUtf8, folderDev, folderIno) ? openUnnamed(target.parent_path().string()) : -1;
    const bool unnamed = fd >= 0;
    std::string named;
    std::optional<TempFileNote> note;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        named = stem + randomTail();
        note.emplace(named, true);
        fd = ::open(named.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        if (error)
            *error = SysErrorMessage(errno);
        return false;
    }
    int failure = 0;
    if (!fill(fd, failure))
        failure = failure != 0 ? failure : errno;
    if (failure == 0 && ::fchmod(fd, mode) != 0)
        failure = errno;
    // A flush in the background keeps a descriptor of its own; without one it happens here.
    int flushFd = -1;
    if (failure == 0 && flush == FlushToDisk::InBackground)
        flushFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (failure == 0 && flushFd < 0 && ::fsync(fd) != 0)
        failure = errno;
    if (failure == 0 && unnamed && !putUnnamedInPlace(fd, stem, targetUtf8, folderDev, folderIno))
        failure = errno;
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && !unnamed && ::rename(named.c_str(), targetUtf8.c_str()) != 0)
        failure = errno;
    if (failure != 0) {
        if (flushFd >= 0)
            ::close(flushFd);
        if (!unnamed)
            ::unlink(named.c_str());
        if (error)
            *error = SysErrorMessage(failure);
        return false;
    }
    if (flushFd >= 0)
        backgroundFlushes().Start(flushFd);
    return true;
}

// "64 kB", "32 MB": a size limit as the user reads it.
std::string SizeText(std::size_t bytes)
{
    if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0)
        return std::to_string(bytes >> 20) + " MB";
    if (bytes >= 1024 && bytes % 1024 == 0)
        return std::to_string(bytes >> 10) + " kB";
    return std::to_string(bytes) + " bytes";
}

bool statOf(std::string_view path, struct stat& st) { return ::stat(utf8(path).c_str(), &st) == 0; }

} // namespace

// --- Conversion ---

fs::path FsPath(std::string_view cp1252Path) { return fs::path(Cp1252PathToSystem(cp1252Path)); }

std::string FromFsPath(const fs::path& path) { return SystemPathToCp1252(path.native()); }

namespace {

FileErrorReporter& fileErrorReporter()
{
    static FileErrorReporter reporter;
    return reporter;
}

void reportFileError(const std::string& message)
{
    if (const FileErrorReporter& reporter = fileErrorReporter())
        reporter(message);
    else
        ShowMessageBox(message, TMsgDlgType::mtError, mbOK, 0);
}

} // namespace

FileErrorReporter SetFileErrorReporter(FileErrorReporter reporter)
{
    return std::exchange(fileErrorReporter(), std::move(reporter));
}

void ReportFileError(std::string_view message) { reportFileError(std::string(message)); }

std::string SysErrorMessage(int errorCode)
{
    // The errors a user can meet with files, in the program's language; any other keeps the system's text.
    switch (errorCode) {
    case EACCES:
    case EPERM:
        return "Geen toegang: onvoldoende rechten";
    case ENOENT:
        return "Het bestand of de map bestaat niet";
    case ENOTDIR:
        return "Een deel van het pad is geen map";
    case EISDIR:
        return "Dit is een map, geen bestand";
    case ENOSPC:
        return "De schijf is vol";
    case EDQUOT:
        return "De schijfruimte die u mag gebruiken (quotum) is op";
    case EROFS:
        return "Het bestandssysteem is alleen-lezen";
    case ENAMETOOLONG:
        return "De naam is te lang";
    case EMFILE:
    case ENFILE:
        return "Er zijn te veel bestanden tegelijk geopend";
    case EIO:
        return "Lees- of schrijffout op het apparaat";
    case EEXIST:
        return "Het bestand bestaat al";
    case EBUSY:
    case ETXTBSY:
        return "Het bestand is in gebruik";
    case EFBIG:
        return "Het bestand is te groot";
    case ENOMEM:
        return "Onvoldoende geheugen";
    case ELOOP:
        return "Te veel verwijzingen (symbolische koppelingen) in het pad";
    case EXDEV:
        return "Verplaatsen naar een ander bestandssysteem is niet mogelijk";
    case ENXIO:
    case ENODEV:
        return "Het apparaat is niet beschikbaar";
    case EAGAIN:
        return "Het bestand is tijdelijk niet beschikbaar";
    case ENOTEMPTY:
        return "De map is niet leeg";
    case ESTALE:
        return "Het netwerkbestand is niet meer beschikbaar";
    case EINVAL:
        return "Ongeldige naam of bewerking";
    default:
        return "Systeemfout " + std::to_string(errorCode) + " (" +
               utf8ToCp1252(std::generic_category().message(errorCode)) + ")";
    }
}

// --- The running program ---

std::string ProgramFileName()
{
    {
        std::lock_guard lock(s_programMutex);
        if (!s_programFileName.empty())
            return s_programFileName;
    }
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : FromFsPath(exe);
}

void SetProgramFileName(std::string_view fileName)
{
    std::lock_guard lock(s_programMutex);
    s_programFileName = std::string(fileName);
}

std::string ProgramDir() { return ExtractDirPart(ProgramFileName()); }

// --- Path texts ---

std::string ExtractDirPart(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string ExtractNamePart(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // 255 characters as the name shows: the escape of a byte outside cp1252 is one, and is never cut apart.
    const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
    std::size_t end = 0;
    for (int count = 0; end < name.size() && count < 255; ++count) {
        const bool escape =
            name[end] == kPathEscapeByte && end + 2 < name.size() && hex(name[end + 1]) && hex(name[end + 2]);
        end += escape ? 3 : 1;
    }
    return std::string(name.substr(0, end));
}

std::string FileExtWithoutDot(std::string_view path)
{
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    const std::size_t slash = path.rfind('/');
    if (slash != std::string_view::npos && slash > dot)
        return {};
    return std::string(path.substr(dot + 1));
}

std::string RemoveExt(std::string_view path)
{
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && slash > dot))
        return std::string(path);
    return std::string(path.substr(0, dot));
}

std::string RemoveGivenExt(std::string_view name, std::string_view extension)
{
    std::string given(extension);
    if (given.empty() || given.front() != '.')
        given.insert(given.begin(), '.');
    for (char& c : given)
        c = lowerAscii(c);
    const std::size_t dot = name.rfind('.');
    const std::size_t slash = name.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && slash > dot))
        return std::string(name);
    std::string actual(name.substr(dot));
    for (char& c : actual)
        c = lowerAscii(c);
    if (actual.compare(0, given.size(), given) != 0)
        return std::string(name);
    return std::string(name.substr(0, dot));
}

std::string NormalizeDirPath(std::string_view path)
{
    if (path.empty())
        return {};
    std::string out(path);
    if (out.front() != '/')
        out.insert(out.begin(), '/');
    if (out.back() != '/')
        out.push_back('/');
    return out;
}

std::string IncludeTrailingSlash(std::string_view path)
{
    std::string out(path);
    if (!out.empty() && out.back() != '/')
        out.push_back('/');
    return out;
}

std::string DriveRootPath(std::string_view path) { return std::string(path); }

std::string RemoveTrailingBackslash(std::string_view path)
{
    if (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return std::string(path);
}

bool IsValidPathChars(std::string_view path)
{
    if (path.empty())
        return false;
    if (path.find("//", 1) != std::string_view::npos)
        return false;
    for (char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 128)
            continue;
        if (c < 32 || c == 127)
            return false;
        switch (c) {
        case '"':
        case '*':
        case '<':
        case '>':
        case '?':
        case '|':
        case '\\':
            return false;
        default:
            break;
        }
    }
    return true;
}

// --- Folders in settings and display ---

std::string ToUNCPath(std::string_view path)
{
    const std::string t = TrimSpaces(path);
    if (!IsValidPathChars(t) || !HasRootDir(t))
        return t;
    try {
        return FromFsPath(fs::absolute(FsPath(t)).lexically_normal());
    } catch (const std::exception& e) {
        reportFileError("Fout bij omzetten naar UNC-pad: \r\n" + t + "\r\n" + e.what());
        return t;
    }
}

std::string UNCPathNoSlash(std::string_view path) { return RemoveTrailingBackslash(ToUNCPath(path)); }

std::string UNCToDrivePath(std::string_view path) { return std::string(path); }

std::string DisplayPath(std::string_view folder) { return std::string(folder); }

bool SamePath(std::string_view a, std::string_view b)
{
    const std::string ua = UNCPathNoSlash(a);
    const std::string ub = UNCPathNoSlash(b);
    if (ua.empty() || ub.empty())
        return false;
    if (ua == ub)
        return true;
    std::error_code ec;
    return fs::equivalent(FsPath(ua), FsPath(ub), ec) && !ec;
}

bool PathsEqual(std::string_view a, std::string_view b) { return SamePath(a, b); }

bool HasRootDir(std::string_view path) { return !path.empty(); }

int DriveTypeOf(std::string_view path)
{
    if (path.empty())
        return DRIVE_NO_ROOT_DIR;
    std::error_code ec;
    fs::path p = fs::absolute(FsPath(path), ec);
    if (ec)
        return DRIVE_NO_ROOT_DIR;
    while (!fs::exists(p, ec)) {
        if (!p.has_relative_path())
            return DRIVE_NO_ROOT_DIR;
        p = p.parent_path();
    }
    struct statfs info
    {};
    if (::statfs(p.c_str(), &info) != 0)
        return DRIVE_NO_ROOT_DIR;
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969UL: // NFS
    case 0x517BUL: // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
        return DRIVE_REMOTE;
    default:
        return DRIVE_FIXED;
    }
}

bool IsFixedDrive(std::string_view path) { return DriveTypeOf(path) == DRIVE_FIXED; }

std::string LongPathName(std::string_view path) { return std::string(path); }

std::string KorteNaarLangeNaam(std::string_view path) { return std::string(path); }

std::string CurrentDirectory()
{
    std::error_code ec;
    const fs::path dir = fs::current_path(ec);
    return ec ? std::string() : FromFsPath(dir);
}

bool FileExists(std::string_view fileName)
{
    struct stat st
    {};
    return !fileName.empty() && statOf(fileName, st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(std::string_view folder)
{
    struct stat st
    {};
    return !folder.empty() && statOf(folder, st) && S_ISDIR(st.st_mode);
}

bool EnsureDir(std::string_view folder, std::string* message)
{
    std::string scratch;
    std::string& msg = message ? *message : scratch;
    msg.clear();
    if (folder.empty())
        return false;
    const std::string dir(folder);
    try {
        if (!DirectoryExists(dir)) {
            std::error_code ec;
            fs::create_directories(FsPath(dir), ec);
            if (!DirectoryExists(dir)) {
                const int code = ec ? ec.value() : ENOTDIR;
                msg = "Kon opslaggebied niet maken:\r\n" + dir + "\r\n" + SysErrorMessage(code);
                return false;
            }
        }
        // A name no file has yet: created exclusively, so nothing of the user's is replaced or deleted.
        std::string testFile;
        int fd = -1;
        int code = 0;
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            testFile = IncludeTrailingSlash(dir) + "test" + std::to_string(randomNumber()) + ".txt";
            fd = ::open(utf8(testFile).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            code = errno;
            if (fd < 0 && code != EEXIST)
                break;
        }
        if (fd < 0) {
            msg = SysErrorMessage(code) + "\r\n" + dir;
            return false;
        }
        ::close(fd);
        if (::unlink(utf8(testFile).c_str()) != 0 && FileExists(testFile))
            reportFileError("Geen verwijderrechten op:\r\n" + dir);
        return true;
    } catch (const std::exception& e) {
        msg = std::string("EnsureDir: ") + e.what() + "\r\n" + dir;
        return false;
    }
}

bool EnsureDirQuiet(std::string_view folder) { return EnsureDir(folder, nullptr); }

bool IsHiddenPath(std::string_view folder)
{
    if (folder.empty() || !DirectoryExists(folder))
        return false;
    std::error_code ec;
    fs::path p = fs::absolute(FsPath(RemoveTrailingBackslash(folder)), ec);
    if (ec)
        return false;
    while (p.has_relative_path()) {
        const std::string name = p.filename().string();
        if (!name.empty() && name.front() == '.' && name != "." && name != "..")
            return true;
        p = p.parent_path();
    }
    return false;
}

// --- Files ---

namespace {

FileSignature signatureOf(const struct stat& st)
{
    FileSignature signature;
    signature.exists = true;
    signature.dev = st.st_dev;
    signature.ino = st.st_ino;
    signature.size = st.st_size;
    signature.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    signature.ctimeNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return signature;
}

} // namespace

ReadFileResult ReadFileLimited(std::string_view fileName, std::size_t limit, std::string& bytes, std::string* error,
                               FileSignature* signature)
{
    bytes.clear();
    const auto fail = [error](ReadFileResult result, std::string text) {
        if (error)
            *error = std::move(text);
        return result;
    };
    // Without O_NONBLOCK opening a FIFO waits for a writer; the type is checked on the open file, so it cannot be
    // swapped between the check and the read.
    const int fd = ::open(utf8(fileName).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return fail(ReadFileResult::Failed, SysErrorMessage(errno));
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st
    {};
    if (::fstat(fd, &st) != 0)
        return fail(ReadFileResult::Failed, SysErrorMessage(errno));
    if (signature)
        *signature = signatureOf(st);
    if (S_ISDIR(st.st_mode))
        return fail(ReadFileResult::NotRegularFile, SysErrorMessage(EISDIR));
    if (!S_ISREG(st.st_mode))
        return fail(ReadFileResult::NotRegularFile,
                    "Dit is geen gewoon bestand (maar bijvoorbeeld een apparaat of pijp)");
    const auto tooLarge = [&] {
        bytes.clear();
        bytes.shrink_to_fit();
        return fail(ReadFileResult::TooLarge, "Het bestand is te groot (meer dan " + SizeText(limit) + ")");
    };
    if (static_cast<std::uint64_t>(st.st_size) > limit)
        return tooLarge();
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        // At most one byte beyond the limit, which tells a file that grew past it.
        const std::size_t room = limit - std::min(limit, bytes.size()) + 1;
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, room));
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(ReadFileResult::Failed, SysErrorMessage(errno));
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (bytes.size() > limit)
            return tooLarge();
    }
    return ReadFileResult::Ok;
}

bool ReadWholeFile(std::string_view fileName, std::string& bytes, std::string* error, std::size_t limit)
{
    return ReadFileLimited(fileName, limit, bytes, error) == ReadFileResult::Ok;
}

FileSignature FileSignatureOf(std::string_view fileName)
{
    struct stat st
    {};
    if (fileName.empty() || !statOf(fileName, st))
        return {};
    return signatureOf(st);
}

bool IsRegularFile(std::string_view fileName)
{
    struct stat st
    {};
    return !fileName.empty() && statOf(fileName, st) && S_ISREG(st.st_mode);
}

std::string TempFileBeside(std::string_view target)
{
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::string dir = ExtractDirPart(target);
    const std::string base = dir + FromFsPath(tempStem(FsPath(target.substr(dir.size())).native()));
    std::string candidate;
    for (int attempt = 0; attempt < 100; ++attempt) {
        candidate = base;
        for (int i = 0; i < 6; ++i)
            candidate += kChars[randomNumber() % (sizeof kChars - 1)];
        if (!FileExists(candidate))
            break;
    }
    return candidate;
}

WriteTarget ResolveWriteTarget(std::string_view fileName)
{
    ResolvedTarget resolved = resolveWriteTarget(utf8(fileName));
    return {SystemPathToCp1252(resolved.path), std::move(resolved.refused)};
}

std::string WriteTargetName(const WriteTarget& target, std::string_view fileName)
{
    if (!target.refused.empty() || target.path == fileName)
        return std::string(fileName);
    return target.path + " (via de koppeling " + std::string(fileName) + ")";
}

DecidedWriteTarget::DecidedWriteTarget(std::string_view fileName, WriteTarget target)
{
    t_decided.emplace_back(utf8(fileName), ResolvedTarget{utf8(target.path), std::move(target.refused)});
}

DecidedWriteTarget::~DecidedWriteTarget() { t_decided.pop_back(); }

bool FileReplacement::Open(std::string_view target, std::string* error)
{
    Cancel();
    m_target = utf8(target);
    const std::string::size_type slash = m_target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : m_target.substr(0, slash + 1);
    m_folderFd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // Unnamed while it is written; where the file system makes no unnamed file, a named one noted while it lives.
    m_fd = openUnnamed(folder);
    m_unnamed = m_fd >= 0;
    int code = EEXIST;
    for (int attempt = 0; attempt < 100 && m_fd < 0 && code == EEXIST; ++attempt) {
        m_temp = m_target + "." + randomTail();
        m_note = std::make_unique<TempFileNote>(m_temp, true);
        // Exclusive and without following: a name someone put there first is never written through.
        m_fd = ::open(m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        code = errno;
    }
    if (m_fd < 0) {
        m_temp.clear();
        removeTemp();
        if (error)
            *error = SysErrorMessage(code);
        return false;
    }
    return true;
}

bool FileReplacement::Commit(std::string* error)
{
    if (m_fd < 0) {
        if (error)
            *error = SysErrorMessage(EBADF);
        return false;
    }
    if (m_flushed < 0)
        Flush();
    int failure = m_flushed;
    m_flushed = -1;
    if (failure == 0 && m_unnamed) {
        // Into the folder it was made in: the one held open.
        struct stat folder
        {};
        if (m_folderFd < 0 || ::fstat(m_folderFd, &folder) != 0)
            failure = ENOENT;
        else if (!putUnnamedInPlace(m_fd, m_target + ".", m_target, folder.st_dev, folder.st_ino))
            failure = errno;
    }
    if (::close(m_fd) != 0 && failure == 0)
        failure = errno;
    m_fd = -1;
    if (failure == 0 && !m_unnamed && ::rename(m_temp.c_str(), m_target.c_str()) != 0)
        failure = errno;
    if (failure != 0) {
        removeTemp();
        if (error)
            *error = SysErrorMessage(failure);
        return false;
    }
    m_temp.clear();
    removeTemp();
    return true;
}

void FileReplacement::Flush()
{
    if (m_fd < 0 || m_flushed >= 0)
        return;
    struct stat st
    {};
    const mode_t mode =
        ::lstat(m_target.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? (st.st_mode & 07777) : mode_t{0644};
    m_flushed = ::fchmod(m_fd, mode) != 0 || ::fsync(m_fd) != 0 ? errno : 0;
}

void FileReplacement::Cancel()
{
    m_flushed = -1;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    removeTemp();
}

void FileReplacement::removeTemp()
{
    if (!m_temp.empty()) {
        const std::string::size_type slash = m_temp.rfind('/');
        const std::string name = slash == std::string::npos ? m_temp : m_temp.substr(slash + 1);
        if (m_folderFd >= 0)
            ::unlinkat(m_folderFd, name.c_str(), 0);
        else
            ::unlink(m_temp.c_str());
    }
    m_temp.clear();
    m_note.reset();
    m_unnamed = false;
    if (m_folderFd >= 0)
        ::close(m_folderFd);
    m_folderFd = -1;
}

TempFileNote::TempFileNote(std::string_view temp, bool systemBytes)
{
    std::string folder;
    {
        const std::lock_guard lock(s_notesMutex);
        folder = s_notesFolder;
    }
    if (folder.empty() || temp.empty())
        return;
    static std::atomic<unsigned> counter{0};
    std::error_code ec;
    const fs::path absolute = fs::absolute(fs::path(systemBytes ? std::string(temp) : utf8(temp)), ec);
    if (ec)
        return;
    const std::string entry =
        folder + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) + "-" + randomTail();
    if (::symlink(absolute.c_str(), entry.c_str()) == 0)
        m_entry = entry;
}

TempFileNote::~TempFileNote()
{
    if (!m_entry.empty())
        (void)::unlink(m_entry.c_str());
}

void SetWritesInProgressFolder(std::string_view folder)
{
    std::string path = folder.empty() ? std::string() : IncludeTrailingSlash(utf8(folder));
    struct stat st
    {};
    if (!path.empty() && ::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        path.clear();
    else if (!path.empty() && (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
        path.clear();
    const std::lock_guard lock(s_notesMutex);
    s_notesFolder = std::move(path);
}

void RemoveLeftNotedTempFiles()
{
    std::string folder;
    {
        const std::lock_guard lock(s_notesMutex);
        folder = s_notesFolder;
    }
    if (folder.empty())
        return;
    std::error_code ec;
    fs::directory_iterator it(fs::path(folder), ec);
    if (ec)
        return;
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        // "<process>-<count>-<six>": a note of a process that still runs is its own write in progress.
        const std::string::size_type dash = name.find('-');
        if (dash == std::string::npos || dash == 0 ||
            !std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(dash),
                         [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const long pid = std::strtol(name.substr(0, dash).c_str(), nullptr, 10);
        if (pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM))
            continue;
        struct stat st
        {};
        if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            continue;
        std::error_code readError;
        const fs::path temp = fs::read_symlink(entry.path(), readError);
        // Only a temporary of the program's own, a regular file of this user: a note never removes anything else.
        const std::string tempName = temp.filename().string();
        const bool ownName = isOwnTempName(tempName) || isWriterTempName(tempName);
        if (!readError && ownName && ::lstat(temp.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            (void)::unlink(temp.c_str());
        (void)::unlink(entry.path().c_str());
    }
}

void RemoveLeftTempFiles(std::string_view fileName)
{
    // Through the link, where the saves write.
    removeTempFilesOf(fs::path(resolveWriteTarget(utf8(fileName)).path));
}

void RemoveStaleTempFiles(std::string_view folder)
{
    if (folder.empty())
        return;
    std::error_code ec;
    fs::directory_iterator it(FsPath(folder), ec);
    if (ec)
        return;
    const auto now = std::chrono::system_clock::now();
    for (const fs::directory_entry& entry : it)
        if (isOwnTempName(entry.path().filename().string()))
            removeWhenStale(entry.path(), now);
}

void RemoveLeftReportTempFiles(std::string_view folder)
{
    if (folder.empty())
        return;
    constexpr std::size_t tail = kTempMarker.size() + 6;
    const auto ofReport = [](std::string_view name) {
        if (!isOwnTempName(name))
            return false;
        std::string target = lowerText(name.substr(1, name.size() - 1 - tail));
        return target.ends_with(".pdf") || target.ends_with(".rtf");
    };
    const auto alnum = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    std::error_code ec;
    fs::directory_iterator it(FsPath(folder), ec);
    if (ec)
        return;
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        const bool writers = name.size() > 7 && name[name.size() - 7] == '.' &&
                             std::all_of(name.end() - 6, name.end(), alnum) &&
                             ofReport(name.substr(0, name.size() - 7));
        if (!ofReport(name) && !writers)
            continue;
        struct stat st
        {};
        if (::lstat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            (void)::unlink(entry.path().c_str());
    }
}

void FinishBackgroundFlushes() { backgroundFlushes().Finish(); }

bool WriteFileAtomically(std::string_view fileName, std::string_view bytes, std::string* error, FlushToDisk flush)
{
    const ResolvedTarget resolved = writeTargetOf(utf8(fileName));
    if (!resolved.refused.empty()) {
        if (error)
            *error = resolved.refused;
        return false;
    }
    const std::string& target = resolved.path;
    // The name itself: whatever is there now is replaced by the rename, never followed.
    struct stat st
    {};
    const bool exists = ::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    // The rename would replace a file the user may not write.
    if (exists && ::access(target.c_str(), W_OK) != 0) {
        if (error)
            *error = SysErrorMessage(errno);
        return false;
    }
    const mode_t mode = exists ? (st.st_mode & 07777) : 0644;
    return replaceFile(
        target, mode, [&](int fd, int& /*failure*/) { return writeAll(fd, bytes); }, error, flush);
}

bool CopyFileKeepDate(std::string_view source, std::string_view target, bool failIfExists)
{
    if (!FileExists(source) || (failIfExists && FileExists(target)))
        return false;
    std::string error;
    bool ok = false;
    struct stat st
    {};
    const std::string src = utf8(source);
    const ResolvedTarget resolved = writeTargetOf(utf8(target));
    const int in = resolved.refused.empty() ? ::open(src.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (!resolved.refused.empty()) {
        error = resolved.refused;
    } else if (in < 0 || ::fstat(in, &st) != 0) {
        error = SysErrorMessage(errno);
    } else {
        ok = replaceFile(
            resolved.path, 0644,
            [&](int out, int& failure) {
                char buffer[65536];
                for (;;) {
                    const ssize_t n = ::read(in, buffer, sizeof buffer);
                    if (n == 0)
                        break;
                    if (n < 0) {
                        if (errno == EINTR)
                            continue;
                        failure = errno;
                        return false;
                    }
                    if (!writeAll(out, std::string_view(buffer, static_cast<std::size_t>(n))))
                        return false;
                }
                const timespec times[2] = {st.st_atim, st.st_mtim};
                return ::futimens(out, times) == 0;
            },
            &error);
    }
    if (in >= 0)
        ::close(in);
    if (!ok)
        reportFileError("Fout bij kopi\xEBren bestand:\r\n" + std::string(source) + "\r\n" + error);
    return ok;
}

bool IsNewerFile(std::string_view a, std::string_view b)
{
    struct stat sa
    {};
    struct stat sb
    {};
    if (!statOf(a, sa))
        return false;
    if (!statOf(b, sb))
        return true;
    if (sa.st_mtim.tv_sec != sb.st_mtim.tv_sec)
        return sa.st_mtim.tv_sec > sb.st_mtim.tv_sec;
    return sa.st_mtim.tv_nsec > sb.st_mtim.tv_nsec;
}

bool RemoveFile(std::string_view fileName, std::string* error)
{
    const std::string name = utf8(fileName);
    struct stat st
    {};
    if (fileName.empty() || ::lstat(name.c_str(), &st) != 0)
        return true;
    if (S_ISREG(st.st_mode))
        (void)::chmod(name.c_str(), (st.st_mode & 07777) | S_IWUSR);
    if (::unlink(name.c_str()) == 0)
        return true;
    if (error)
        *error = SysErrorMessage(errno);
    return ::lstat(name.c_str(), &st) != 0;
}

bool IsReadOnlyFile(std::string_view fileName)
{
    struct stat st
    {};
    if (!statOf(fileName, st) || S_ISDIR(st.st_mode))
        return false;
    // A file that cannot even be read is not called read-only: reading it reports what is wrong.
    const std::string name = utf8(fileName);
    if (::access(name.c_str(), R_OK) != 0)
        return false;
    return (st.st_mode & 0222) == 0 || ::access(name.c_str(), W_OK) != 0;
}

namespace {

// Reads the mode, lets `change` compute the new one and writes it; the system's error text on failure.
template <class Change>
bool changeMode(std::string_view fileName, Change change, std::string& error)
{
    struct stat st
    {};
    const std::string name = utf8(fileName);
    if (::stat(name.c_str(), &st) != 0 || ::chmod(name.c_str(), change(st.st_mode & 07777)) != 0) {
        error = SysErrorMessage(errno);
        return false;
    }
    return true;
}

} // namespace

bool PlaatsBestandsKenmerken(std::string_view fileName, std::uint32_t bits)
{
    std::string error;
    const bool ok = changeMode(
        fileName,
        [bits](mode_t mode) {
            return (bits & FILE_ATTRIBUTE_READONLY) != 0 ? static_cast<mode_t>(mode & ~mode_t{0222}) : mode;
        },
        error);
    if (!ok)
        reportFileError("PlaatsBestandsKenmerken(" + std::string(fileName) +
                        ")\r\nKon bestandseigenschappen niet plaatsen\r\n" + error);
    return ok;
}

bool VerwijderBestandsKenmerken(std::string_view fileName, std::uint32_t bits)
{
    std::string error;
    const bool ok = changeMode(
        fileName,
        [bits](mode_t mode) {
            return (bits & FILE_ATTRIBUTE_READONLY) != 0 ? static_cast<mode_t>(mode | S_IWUSR) : mode;
        },
        error);
    if (!ok)
        reportFileError("VerwijderBestandsKenmerken(" + std::string(fileName) +
                        ")\r\nKon bestandseigenschappen niet verwijderen:\r\n" + error);
    return ok;
}

// --- Version and shell ---

std::string FormatFileVersion(int major, int minor, int release)
{
    std::string text = std::to_string(major) + "." + std::to_string(minor);
    if (release != 0)
        text += "." + std::to_string(release);
    return text;
}

std::string GetFileVersion(std::string_view fileName)
{
    if (!fileName.empty() && !SamePath(fileName, ProgramFileName()))
        return "Geen versie-informatie in " + std::string(fileName);
    int parts[3] = {0, 0, 0};
    int index = 0;
    for (const char* p = ZORPA_VERSION; *p != '\0' && index < 3; ++p) {
        if (*p == '.')
            ++index;
        else if (*p >= '0' && *p <= '9')
            parts[index] = parts[index] * 10 + (*p - '0');
    }
    return FormatFileVersion(parts[0], parts[1], parts[2]);
}

bool RunProgram(std::string_view target)
{
    if (target.size() < 5)
        return false;
    struct stat st
    {};
    const std::string name = utf8(target);
    if (::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(name.c_str(), X_OK) == 0)
        return CurrentShell().StartProgram(target, {}) == 0;
    return CurrentShell().OpenDocument(target) == 0;
}

int ShellOpenNoUI(std::string_view target)
{
    if (target.size() > 255)
        return ENAMETOOLONG;
    return CurrentShell().OpenDocument(target);
}

std::string ChooseFile(std::string_view fixedName, std::string_view description, std::string_view extension,
                       int helpContext, std::string_view initialDir)
{
    std::string ext(extension);
    if (!ext.empty() && ext.front() == '.')
        ext.erase(ext.begin());
    OpenFileRequest request;
    request.description = std::string(description);
    request.pattern = fixedName.empty() ? "*." + ext : std::string(fixedName);
    request.defaultExt = ext;
    request.initialDir = std::string(initialDir);
    request.helpContext = helpContext;
    const std::string chosen = CurrentShell().ChooseOpenFile(request);
    if (chosen.empty() || fixedName.empty())
        return chosen;
    if (upperText(ExtractNamePart(chosen)) != upperText(fixedName)) {
        ShowMessageBox("U kunt hier alleen het bestand " + std::string(fixedName) + " selecteren.",
                       TMsgDlgType::mtInformation, mbOK, 0);
        return {};
    }
    return chosen;
}
