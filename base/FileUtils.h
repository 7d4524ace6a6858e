#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>

// Paths, folders and files. Path texts are cp1252 with "/" as separator; names on disk are UTF-8 and every routine
// converts at the file-system call. Folders are stored and shown as plain absolute paths: this system has no drive
// letters or mapped network drives, so the routines that translated between those forms keep a path as it is.

// --- Conversion at the file-system edge ---

[[nodiscard]] std::filesystem::path FsPath(std::string_view cp1252Path);
[[nodiscard]] std::string FromFsPath(const std::filesystem::path& path);
// The system's text of an errno value.
[[nodiscard]] std::string SysErrorMessage(int errorCode);

// How the file helpers report a failure they cannot hand back to their caller. The error log (base/wtAlg32.cpp)
// installs ShowErrorMessage, so the report is logged and shown; without it the report is an error box. Gives back
// the previous reporter. The file helpers never call the error log themselves: it builds on them.
using FileErrorReporter = std::function<void(std::string_view message)>;
FileErrorReporter SetFileErrorReporter(FileErrorReporter reporter);
// Reports through the installed reporter (an error box without one).
void ReportFileError(std::string_view message);

// --- The running program ---

// Full path of the program file (from /proc/self/exe unless set).
[[nodiscard]] std::string ProgramFileName();
// Replaces the program file name (the program's start-up, tests); "" restores the real one.
void SetProgramFileName(std::string_view fileName);
// The program's folder with trailing "/".
[[nodiscard]] std::string ProgramDir();

// --- Path texts (no file-system access) ---

// The path up to and including its last "/".
[[nodiscard]] std::string ExtractDirPart(std::string_view path);
// The part after the last "/", at most 255 characters (a path escape of base/cp1252.h counting as one).
[[nodiscard]] std::string ExtractNamePart(std::string_view path);
// The text after the last "." that follows every "/"; "" when there is none or the name ends in ".".
[[nodiscard]] std::string FileExtWithoutDot(std::string_view path);
// The name without its extension (from the last "." after the last "/").
[[nodiscard]] std::string RemoveExt(std::string_view path);
// The name without its extension, only when that extension begins with the given one (lower-case compare; a
// missing leading "." of the given one is added).
[[nodiscard]] std::string RemoveGivenExt(std::string_view name, std::string_view extension);
// "/" put before a path that does not start with "/", and "/" appended unless it ends in "/"; "" stays "".
[[nodiscard]] std::string NormalizeDirPath(std::string_view path);
// "/" appended unless the path is empty or already ends in "/".
[[nodiscard]] std::string IncludeTrailingSlash(std::string_view path);
// The path as it is: a path here is never a bare drive that lacks its root.
[[nodiscard]] std::string DriveRootPath(std::string_view path);
// One trailing "/" removed (the root "/" stays).
[[nodiscard]] std::string RemoveTrailingBackslash(std::string_view path);
// Whether a path can be valid: not empty; "//" only at its start; no control character and none of " * < > ? | \.
[[nodiscard]] bool IsValidPathChars(std::string_view path);

// --- Folders in settings and display ---

// The trimmed path in full (absolute, "." and ".." resolved) form when it is a valid path; else the trimmed text.
// A failure is reported with ShowErrorMessage and gives the trimmed text.
[[nodiscard]] std::string ToUNCPath(std::string_view path);
// ToUNCPath without a trailing "/".
[[nodiscard]] std::string UNCPathNoSlash(std::string_view path);
// The path as it is: there are no mapped drives to translate to.
[[nodiscard]] std::string UNCToDrivePath(std::string_view path);
// The folder as the user knows it: as it is.
[[nodiscard]] std::string DisplayPath(std::string_view folder);
// Whether both name the same folder: equal full forms (case matters, as on the file system), or the same
// existing folder reached by another path; false when either is empty.
[[nodiscard]] bool SamePath(std::string_view a, std::string_view b);
[[nodiscard]] bool PathsEqual(std::string_view a, std::string_view b);

// Drive types as the system numbers them.
inline constexpr int DRIVE_NO_ROOT_DIR = 1;
inline constexpr int DRIVE_FIXED = 3;
inline constexpr int DRIVE_REMOTE = 4;
// Whether the path's "drive" exists: any non-empty path lies on the one file-system tree.
[[nodiscard]] bool HasRootDir(std::string_view path);
// 4 for a folder on a network file system (NFS, SMB/CIFS), 3 for other file systems, 1 when no part of the path
// exists.
[[nodiscard]] int DriveTypeOf(std::string_view path);
[[nodiscard]] bool IsFixedDrive(std::string_view path);
// The path unchanged: there are no short (8.3) names.
[[nodiscard]] std::string LongPathName(std::string_view path);
[[nodiscard]] std::string KorteNaarLangeNaam(std::string_view path);
[[nodiscard]] std::string CurrentDirectory();

[[nodiscard]] bool FileExists(std::string_view fileName);
[[nodiscard]] bool DirectoryExists(std::string_view folder);

// True when the folder exists (created with its parents when missing) and a new test file can be created in it.
// The test file gets a name no file has ("test" + random number + ".txt", created exclusively), so no file of
// the user's is ever touched, and is deleted again. Otherwise false and, when asked, the message.
[[nodiscard]] bool EnsureDir(std::string_view folder, std::string* message = nullptr);
[[nodiscard]] bool EnsureDirQuiet(std::string_view folder);
// Whether an existing folder or one of its parents (below "/") is hidden (its name begins with ".").
[[nodiscard]] bool IsHiddenPath(std::string_view folder);

// --- Files ---

// How a bounded read ended.
enum class ReadFileResult { Ok, Failed, NotRegularFile, TooLarge };
// What a file read without a limit of its own may hold.
inline constexpr std::size_t kDefaultReadLimit = std::size_t{64} << 20;
// The whole of a regular file of at most `limit` bytes into `bytes`. Never blocks and never reads more than
// limit + 1 bytes: a FIFO, device or folder is refused before anything is read, a file whose size exceeds the limit
// before it is read (and one that grows past it while being read). Otherwise the reason in Dutch in `error`.
// `signature` gets the state of the file read, taken from the descriptor read before reading (FileSignature).
struct FileSignature;
[[nodiscard]] ReadFileResult ReadFileLimited(std::string_view fileName, std::size_t limit, std::string& bytes,
                                             std::string* error = nullptr, FileSignature* signature = nullptr);
// ReadFileLimited as a yes or no.
[[nodiscard]] bool ReadWholeFile(std::string_view fileName, std::string& bytes, std::string* error = nullptr,
                                 std::size_t limit = kDefaultReadLimit);
// What tells one state of a file from another without reading it: the file itself (device and inode), its size
// and its modification and change times. A name that cannot be stat'ed gives the default, with exists false.
struct FileSignature
{
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    std::int64_t mtimeNs = 0;
    std::int64_t ctimeNs = 0;
    bool operator==(const FileSignature&) const = default;
};
[[nodiscard]] FileSignature FileSignatureOf(std::string_view fileName);
// Whether the name is a regular file (following links); false for a FIFO, device, socket or folder.
[[nodiscard]] bool IsRegularFile(std::string_view fileName);
// When a replaced file reaches the disk: before the write returns, or from a background thread right after it (for
// a write on the way to the first window, which must not wait for the disk; the file is whole either way for every
// reader and after a crash of the program).
enum class FlushToDisk { BeforeReturn, InBackground };

// Replaces the file's contents in one step: a file without a name in the same folder is written, flushed to disk,
// given a temporary name and at once renamed over the file; so a write killed half-way leaves nothing. Where the file
// system makes no unnamed file, a temporary with that name is written instead, noted while it lives (TempFileNote). On failure the old file is untouched, false and the reason. An existing file keeps its
// permissions; a name that is a symbolic link is written as ResolveWriteTarget decides, and the link stays.
[[nodiscard]] bool WriteFileAtomically(std::string_view fileName, std::string_view bytes, std::string* error = nullptr,
                                       FlushToDisk flush = FlushToDisk::BeforeReturn);
// Waits until every file written with FlushToDisk::InBackground is on disk (also done when the program ends).
void FinishBackgroundFlushes();
// A name beside `target` that no file has yet, for a temporary file of the program's own that replaces the target
// once it is whole (".<name>.~zorpa-" and six letters or digits).
[[nodiscard]] std::string TempFileBeside(std::string_view target);
// Removes the program's own temporary files in `folder` that a killed save or report left behind: regular files
// of this user older than a minute (a younger one may belong to a save running right now). Every save of a file
// does this for its folder; the start does it for the program's folders.
void RemoveStaleTempFiles(std::string_view folder);
// Removes what PDF and RTF reports killed half-way left in `folder`, whatever its age: the program's own temporary
// files of a report (".<name>.pdf.~zorpa-" or ".rtf", six letters or digits), and a writer's temporary beside one
// (that name, "." and six more), regular files of this user only. For the start of the copy that holds the
// single-instance lock while no other copy runs: no report can be on its way there then.
void RemoveLeftReportTempFiles(std::string_view folder);
// Where a write of a file lands, decided once for every file the program writes. A symbolic link (links of links
// too) is followed only when it is the user's own: owned by the user, or by root in a folder no one else can
// write, as the system protects shared folders; it then leads to the regular file that is replaced, and the link
// stays. A link of someone else's, or one that leads to no file (no file is made through a link), is refused:
// `refused` says why in Dutch, naming both paths, and nothing may be written. A link to a device or folder, or a
// loop, is replaced itself.
struct WriteTarget
{
    std::string path;
    std::string refused;
};
[[nodiscard]] WriteTarget ResolveWriteTarget(std::string_view fileName);
// The file a question about replacing `fileName` names: where the link leads and the link itself ("<file> (via de
// koppeling <name>)") when a link was followed, else the name.
[[nodiscard]] std::string WriteTargetName(const WriteTarget& target, std::string_view fileName);
// What was decided and asked about `fileName`, kept for the write that follows on this thread: while it lives,
// WriteFileAtomically of that name writes at the decided file without looking the name up again, so a link put at
// the name after the question is replaced and not followed, and a refusal stays one.
class DecidedWriteTarget
{
public:
    DecidedWriteTarget(std::string_view fileName, WriteTarget target);
    ~DecidedWriteTarget();
    DecidedWriteTarget(const DecidedWriteTarget&) = delete;
    DecidedWriteTarget& operator=(const DecidedWriteTarget&) = delete;
};
// Notes a temporary file with a name (a save's, a report's) while it lives, in the folder of writes in progress, so
// that a start after the program was killed removes it wherever it was (RemoveLeftNotedTempFiles). Without that
// folder it notes nothing. `systemBytes`: the path is in the system's bytes, not cp1252.
class TempFileNote
{
public:
    explicit TempFileNote(std::string_view temp, bool systemBytes = false);
    ~TempFileNote();
    TempFileNote(const TempFileNote&) = delete;
    TempFileNote& operator=(const TempFileNote&) = delete;

private:
    std::string m_entry;
};
// The folder (made when missing) where the temporaries with a name of this program's writes are noted while they
// live; empty: none are noted. A write that can make its file unnamed until it is whole needs no note.
void SetWritesInProgressFolder(std::string_view folder);
// Removes the temporaries that the notes of processes no longer running name (the program's own temporary names,
// regular files of this user only), and those notes.
void RemoveLeftNotedTempFiles();
// A file written piece by piece and put in place in one step: the bytes go to a new file without a name in the
// target's folder, or where the file system makes none, to a temporary beside the target ("<name>." and six letters
// or digits, made exclusively and never through a link at its name, noted while it lives); Commit flushes it, names
// it so (never through what is there) and renames it over the name itself, so whatever is there by then, a link included, is replaced and
// never followed. A target that is a regular file keeps its permissions. Not committed, the temporary goes.
class FileReplacement
{
public:
    FileReplacement() = default;
    ~FileReplacement() { Cancel(); }
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // False with the reason in Dutch when no temporary could be made.
    bool Open(std::string_view target, std::string* error = nullptr);
    // The temporary's descriptor while open; -1 otherwise.
    [[nodiscard]] int Descriptor() const { return m_fd; }
    // Flushes what was written so far, from any thread, so Commit need not wait for the disk; its failure is
    // Commit's. Nothing may be written after it.
    void Flush();
    bool Commit(std::string* error = nullptr);
    void Cancel();

private:
    void removeTemp();

    std::string m_target; // system bytes
    std::string m_temp; // the named temporary, where the file system makes no unnamed one
    std::unique_ptr<TempFileNote> m_note;
    bool m_unnamed = false;
    int m_fd = -1;
    int m_flushed = -1; // after Flush: 0, or the error it met
    // The temporary's folder, held open so the temporary is removed where it is even if the folder is moved.
    int m_folderFd = -1;
};
// Removes the program's own temporary files of saves of `fileName` (where a link leads), whatever their age: what a
// save killed with this copy left. Only for the copy that holds the single-instance lock, after an unclean end.
void RemoveLeftTempFiles(std::string_view fileName);

// Copies source to target (replaced in one step unless failIfExists and it exists, where ResolveWriteTarget
// decides) and gives the copy the source's modification time. A failed copy is shown ("Fout bij kopiëren bestand:") and gives false.
bool CopyFileKeepDate(std::string_view source, std::string_view target, bool failIfExists);
// True when a exists and b is missing or older.
[[nodiscard]] bool IsNewerFile(std::string_view a, std::string_view b);
// True when the file is gone afterwards (a missing file included); on failure the reason.
bool RemoveFile(std::string_view fileName, std::string* error = nullptr);
// Whether an existing file cannot be written.
[[nodiscard]] bool IsReadOnlyFile(std::string_view fileName);

// File attribute bits as the system numbers them. Only read-only has a counterpart here (the write permissions);
// the others are accepted and change nothing.
inline constexpr std::uint32_t FILE_ATTRIBUTE_READONLY = 0x01;
inline constexpr std::uint32_t FILE_ATTRIBUTE_HIDDEN = 0x02;
inline constexpr std::uint32_t FILE_ATTRIBUTE_SYSTEM = 0x04;
inline constexpr std::uint32_t FILE_ATTRIBUTE_ARCHIVE = 0x20;
// Sets the bits (read-only: every write permission removed). False, reported with ShowErrorMessage, when the
// file's attributes cannot be read or written.
bool PlaatsBestandsKenmerken(std::string_view fileName, std::uint32_t bits);
// Clears the bits (read-only: the owner may write again). False, reported with ShowErrorMessage, on failure.
bool VerwijderBestandsKenmerken(std::string_view fileName, std::uint32_t bits);

// --- Program version and the desktop shell ---

// "major.minor.release", or "major.minor" when the release is 0.
[[nodiscard]] std::string FormatFileVersion(int major, int minor, int release);
// The version of the program file ("" = the running program) from the build's version; for any other file,
// which carries no version resource on this system, a text saying so.
[[nodiscard]] std::string GetFileVersion(std::string_view fileName = {});

// Opens a document, program or address through the desktop shell; texts shorter than 5 characters are refused.
// True when the shell accepted it.
bool RunProgram(std::string_view target);
// Opens a document or address without any error dialog; 0 on success, else an errno value (ENAMETOOLONG for a
// text of more than 255 characters).
int ShellOpenNoUI(std::string_view target);
// The open-file dialog for one file: a fixed name (or "" for any file of the extension), the description, the
// extension (a leading "." is dropped), a help context (0 none) and the initial folder. The chosen path, or "".
// A file other than the fixed name is refused with a message.
[[nodiscard]] std::string ChooseFile(std::string_view fixedName, std::string_view description,
                                     std::string_view extension, int helpContext, std::string_view initialDir);
