#pragma once

#include "base/MessageBox.h"
#include "base/wtAlg32Settings.h"

#include <functional>
#include <string>
#include <string_view>

// The common error routine, the error log, and the storage-area checks.
//
// The error log is a plain cp1252 text file in the settings folder, named after the program file with ".log".
// Each entry is a header line ("dd-mm-yyyy hh:nn:ss", program name, version), the message's lines and one
// empty line; lines end in CR LF; the file is only appended to.

// --- Hooks that later layers fill in ---

// The version text of the log header: the main window installs one that answers its version text; without it the
// program file's version is used. Returns the previous hook.
using VersionTextHook = std::function<std::string()>;
VersionTextHook SetProgramVersionTextHook(VersionTextHook hook);
[[nodiscard]] std::string ProgramVersionText();

// --- The log file ---

// Appends lines to one log file. Never throws: a failure disables the object and keeps the reason.
class TLogFile
{
public:
    // Stores the name and opens the file (emptied when rewrite is set or it does not exist).
    TLogFile(std::string fileName, bool rewrite);
    ~TLogFile();
    TLogFile(const TLogFile&) = delete;
    TLogFile& operator=(const TLogFile&) = delete;

    void Open(bool rewrite);
    // Writes the text as message lines: split at LF, every character outside " ".."~" dropped, each part trimmed,
    // empty parts left out. An empty text writes one empty line.
    void WriteText(std::string_view text);
    // Closes the file; false when closing (or anything before it) failed.
    bool Close();

    [[nodiscard]] const std::string& FileName() const { return m_fileName; }
    [[nodiscard]] bool IsOpen() const { return m_fd >= 0; }
    [[nodiscard]] bool Disabled() const { return m_disabled; }
    // Why the object was disabled.
    [[nodiscard]] const std::string& ErrorText() const { return m_error; }

private:
    void fail(std::string reason);

    std::string m_fileName;
    int m_fd = -1;
    bool m_disabled = false;
    std::string m_error;
};

// The message lines the log holds for a text (see TLogFile::WriteText), each ended by CR LF.
[[nodiscard]] std::string LogLinesOf(std::string_view text);

// Settings folder + program file name without extension + ".log".
[[nodiscard]] std::string GetLogFileName();
// "dd-mm-yyyy hh:nn:ss", a blank, the program file's name without extension, a blank, ProgramVersionText().
[[nodiscard]] std::string LogHeaderLine();

// Appends the message to the error log, then shows it in a box unless logOnly. Returns the box's modal result,
// or 1 when no box was shown. When the log cannot be written the message is never lost: it is shown once, also
// when logOnly, with "Fout bij schrijven Logbestand" and the reason (error box, OK; result 1).
// Safe to call from any thread; log entries are written one at a time. Never throws.
// Appends the message to the error log; empty when that worked, else why it did not.
[[nodiscard]] std::string AppendToErrorLog(std::string_view message);
int ErrorMessage(std::string_view message, TMsgDlgType dlgType, TMsgDlgButtons buttons, bool logOnly, int helpContext);

// ErrorMessage with an error box, OK and help context 0.
int ShowErrorMessage(std::string_view message, bool logOnly);
// An error box with the message alone (the adviser's words); the error log also keeps where it happened ("<where>:
// <message>"), the routine's name a user has no use for.
int ShowErrorMessageFrom(std::string_view where, std::string_view message);

// The version text without its first character when that is "9" and the second is not ".".
[[nodiscard]] std::string NormalizeModuleVersion(std::string_view version);

// The start-and-end trace hook of long routines; does nothing.
void TraceMessage(std::string_view text);

// --- Storage areas ---

// Whether the folder is given, a valid path, and exists; with `writable`, write access is proved first (the
// folder is created when missing).
[[nodiscard]] bool IsUsableDir(std::string_view folder, bool writable);
// The folder with trailing "/" when IsUsableDir(folder, false), else "".
[[nodiscard]] std::string CheckedDir(std::string_view folder);
// Checks a storage folder: true, or false with the Dutch message. With mustExist a missing folder is refused;
// with testWrite the folder is created when missing and write access proved (EnsureDir), otherwise a missing
// folder is only created. Never throws.
[[nodiscard]] bool OKdir(std::string_view folder, std::string& message, bool mustExist, bool testWrite);
