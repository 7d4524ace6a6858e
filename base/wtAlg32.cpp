/*
 * Writes the error log and routes error messages through it. ErrorMessage and ShowErrorMessageFrom
 * first call AppendToErrorLog, which builds a header with LogHeaderLine and then, under
 * s_logMutex, writes the header, the message and one empty line through a short-lived TLogFile;
 * only after that do they show a box. When the log fails, the ordinary box is replaced by one that
 * carries the reason, so the message still reaches the user. A TLogFile owns one descriptor, and
 * its first failure disables it and keeps that reason. The version text comes from a hook under
 * its own mutex, and the storage-area checks test a folder's path, existence and write access.
 */
#include "base/wtAlg32.h"

#include "base/FileUtils.h"
#include "base/StrTypesText.h"
#include "base/clock.h"
#include "base/cp1252.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>

namespace {

// Guards s_versionHook only. ProgramVersionText copies the hook under this lock and calls the copy
// after releasing it, so a hook that itself calls SetProgramVersionTextHook does not block on a
// lock its own thread holds.
std::mutex s_hookMutex;
VersionTextHook s_versionHook;

// One log entry at a time, from any thread.
std::mutex s_logMutex;

// Shows the message with the reason the log failed; never throws.
void showLogFailure(std::string_view message, std::string_view reason, int helpContext)
{
    // The box itself may throw. In that case the report goes to stderr, so no exception leaves
    // ErrorMessage through this path.
    try {
        ShowMessageBox(std::string(message) + "\r\nFout bij schrijven Logbestand\r\n" + std::string(reason),
                       TMsgDlgType::mtError, mbOK, helpContext);
    } catch (...) {
        std::fprintf(stderr, "wtAlg32 - ErrorMessage(): the message box failed\n");
    }
}

// The file helpers report through the error log once it is linked in.
[[maybe_unused]] const bool s_fileErrorsLogged =
    (SetFileErrorReporter([](std::string_view message) { ShowErrorMessage(message, false); }), true);

} // namespace

// --- Hooks ---

VersionTextHook SetProgramVersionTextHook(VersionTextHook hook)
{
    std::lock_guard lock(s_hookMutex);
    VersionTextHook previous = std::move(s_versionHook);
    s_versionHook = std::move(hook);
    return previous;
}

std::string ProgramVersionText()
{
    VersionTextHook hook;
    {
        std::lock_guard lock(s_hookMutex);
        hook = s_versionHook;
    }
    // An empty std::function tests false, so before any hook is set, or after an empty one is
    // installed, the program file's version is used.
    return hook ? hook() : GetFileVersion();
}

// --- TLogFile ---

TLogFile::TLogFile(std::string fileName, bool rewrite) : m_fileName(std::move(fileName)) { Open(rewrite); }

TLogFile::~TLogFile() { Close(); }

void TLogFile::fail(std::string reason)
{
    // Only the first reason is kept: a later failure of an already disabled object leaves m_error
    // as it was, so ErrorText names the first failure.
    if (!m_disabled)
        m_error = std::move(reason);
    m_disabled = true;
}

void TLogFile::Open(bool rewrite)
{
    // Returns at once when disabled or already open, which lets WriteText call it before every
    // write.
    if (m_disabled || m_fd >= 0)
        return;
    // The same rule as every write: through the user's own link only, and where it led when looked up, so a link
    // put at the name since is not followed. The user's own link to a device (a log sent nowhere) stays one.
    const WriteTarget target = ResolveWriteTarget(m_fileName);
    if (!target.refused.empty()) {
        fail(target.refused);
        return;
    }
    const std::string path = Cp1252PathToSystem(target.path);
    struct stat st
    {};
    // O_NOFOLLOW is left out only when the resolved path is the given name and that name is itself
    // a symbolic link. Any other path opens with O_NOFOLLOW, so a link placed at the resolved path
    // after the lookup makes open fail.
    const bool ownLinkKept = target.path == m_fileName && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    const int flags =
        O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (rewrite ? O_TRUNC : 0) | (ownLinkKept ? 0 : O_NOFOLLOW);
    m_fd = ::open(path.c_str(), flags, 0644);
    if (m_fd < 0)
        fail(SysErrorMessage(errno) + ": " + m_fileName);
}

void TLogFile::WriteText(std::string_view text)
{
    if (m_disabled)
        return;
    Open(false);
    if (m_disabled)
        return;
    // An empty text becomes a bare CR LF, the blank line AppendToErrorLog uses to end each entry.
    // A non-empty text whose characters are all dropped writes nothing.
    const std::string lines = text.empty() ? std::string("\r\n") : LogLinesOf(text);
    std::string_view rest = lines;
    // write may take fewer bytes than asked, so the loop continues from where it stopped; EINTR
    // retries the same bytes.
    while (!rest.empty()) {
        const ssize_t n = ::write(m_fd, rest.data(), rest.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(SysErrorMessage(errno) + ": " + m_fileName);
            return;
        }
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
}

bool TLogFile::Close()
{
    if (m_fd >= 0) {
        // The descriptor is forgotten even when close fails, so the destructor's Close does not
        // close it again. The result covers every failure since construction, not only this close.
        if (::close(m_fd) != 0)
            fail(SysErrorMessage(errno) + ": " + m_fileName);
        m_fd = -1;
    }
    return !m_disabled;
}

std::string LogLinesOf(std::string_view text)
{
    std::string out;
    std::size_t pos = 0;
    // The loop also runs at pos == size, so a text ending in LF yields a last empty part, which is
    // left out. Bytes above '~', such as cp1252 accented letters, are dropped as well. Example:
    // "a\tb\r\n  c " gives "ab" (tab and CR dropped) and "c" after trimming, so the result is
    // "ab\r\nc\r\n".
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string part;
        for (char ch : text.substr(pos, end - pos)) {
            const auto c = static_cast<unsigned char>(ch);
            if (c >= ' ' && c <= '~')
                part.push_back(ch);
        }
        part = TrimSpaces(part);
        if (!part.empty()) {
            out += part;
            out += "\r\n";
        }
        // When no LF remains, end is size and pos becomes size + 1, which ends the loop.
        pos = end + 1;
    }
    return out;
}

std::string GetLogFileName()
{
    return IncludeTrailingSlash(GetInstellingenDir()) + RemoveExt(ExtractNamePart(ProgramFileName())) + ".log";
}

std::string LogHeaderLine()
{
    const LocalDateTime now = localNow();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d-%02d-%04d %02d:%02d:%02d", now.day, now.month, now.year, now.hour,
                  now.minute, now.second);
    return std::string(stamp) + " " + RemoveExt(ExtractNamePart(ProgramFileName())) + " " + ProgramVersionText();
}

std::string AppendToErrorLog(std::string_view message)
{
    std::string failure;
    try {
        // The name and the time-stamped header are built before the lock is taken, so the lock
        // covers only the file work.
        const std::string fileName = GetLogFileName();
        const std::string header = LogHeaderLine();
        std::lock_guard lock(s_logMutex);
        // A fresh TLogFile is used for each entry: it is opened for append, written and closed,
        // and any failure along the way shows up as Close returning false.
        TLogFile log(fileName, false);
        log.WriteText(header);
        log.WriteText(message);
        log.WriteText("");
        if (!log.Close())
            failure = log.ErrorText();
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "onbekende fout";
    }
    return failure;
}

int ErrorMessage(std::string_view message, TMsgDlgType dlgType, TMsgDlgButtons buttons, bool logOnly, int helpContext)
{
    // The log is written first, whatever logOnly says. When that fails, the message is shown once
    // with OK, and the result is 1 whatever dlgType and buttons asked for.
    const std::string failure = AppendToErrorLog(message);
    if (!failure.empty()) {
        showLogFailure(message, failure, helpContext);
        return 1;
    }
    if (logOnly)
        return 1;
    try {
        return ShowMessageBox(message, dlgType, buttons, helpContext);
    } catch (const std::exception& e) {
        showLogFailure(message, e.what(), helpContext);
    } catch (...) {
        showLogFailure(message, "onbekende fout", helpContext);
    }
    return 1;
}

int ShowErrorMessage(std::string_view message, bool logOnly)
{
    return ErrorMessage(message, TMsgDlgType::mtError, mbOK, logOnly, 0);
}

int ShowErrorMessageFrom(std::string_view where, std::string_view message)
{
    // Only the log entry carries the "where: " prefix; the box, including the box shown after a
    // failed log, has the bare message.
    const std::string failure = AppendToErrorLog(std::string(where) + ": " + std::string(message));
    if (!failure.empty()) {
        showLogFailure(message, failure, 0);
        return 1;
    }
    try {
        return ShowMessageBox(message, TMsgDlgType::mtError, mbOK, 0);
    } catch (const std::exception& e) {
        showLogFailure(message, e.what(), 0);
    } catch (...) {
        showLogFailure(message, "onbekende fout", 0);
    }
    return 1;
}

std::string NormalizeModuleVersion(std::string_view version)
{
    // Example: "9.1" stays, "95.2" becomes "5.2", and "9" and "" are returned unchanged by this
    // size check.
    if (version.size() <= 1)
        return std::string(version);
    if (version[0] == '9' && version[1] != '.')
        return std::string(version.substr(1));
    return std::string(version);
}

void TraceMessage(std::string_view /*text*/) {}

// --- Storage areas ---

bool IsUsableDir(std::string_view folder, bool writable)
{
    // With writable, EnsureDirQuiet may create the folder before DirectoryExists confirms that it
    // is there.
    if (folder.empty() || !IsValidPathChars(folder) || !HasRootDir(folder))
        return false;
    if (writable && !EnsureDirQuiet(folder))
        return false;
    return DirectoryExists(folder);
}

std::string CheckedDir(std::string_view folder)
{
    return IsUsableDir(folder, false) ? IncludeTrailingSlash(folder) : std::string();
}

bool OKdir(std::string_view folder, std::string& message, bool mustExist, bool testWrite)
{
    // Cleared first, so the message holds only this call's reason.
    message.clear();
    try {
        const std::string dir(folder);
        if (dir.empty()) {
            message = "Het opslaggebied is niet opgegeven";
            return false;
        }
        if (!IsValidPathChars(dir)) {
            message = "Het opslaggebied (" + dir + ") is ongeldig";
            return false;
        }
        if (!HasRootDir(dir)) {
            message = "Station " + DisplayPath(dir) + " kon niet worden benaderd: ";
            return false;
        }
        if (mustExist && !DirectoryExists(dir)) {
            message = "Het opslaggebied (" + dir + ") bestaat niet";
            return false;
        }
        // With testWrite, creating the folder and proving write access are left to EnsureDir,
        // which receives the message.
        if (testWrite)
            return EnsureDir(dir, &message);
        if (!DirectoryExists(dir)) {
            std::error_code ec;
            // Errors are not thrown here. Success is judged by DirectoryExists afterwards, and
            // when ec holds no error, ENOTDIR supplies the reason text.
            std::filesystem::create_directories(FsPath(dir), ec);
            if (!DirectoryExists(dir)) {
                message = "Het opslaggebied (" + dir +
                          ") kon niet worden aangemaakt: " + SysErrorMessage(ec ? ec.value() : ENOTDIR);
                return false;
            }
        }
        return true;
    } catch (const std::exception& e) {
        message = std::string("OKdir: ") + e.what();
        return false;
    }
}
