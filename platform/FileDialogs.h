#pragma once

#include "base/FileUtils.h"

#include <memory>
#include <string>
#include <vector>

// The open and save dialogs of the program. The program uses the Qt dialogs; tests install a recording fake
// (tests/doubles/FakeFileDialogs.h).
// Texts are cp1252.
struct FileDialogRequest
{
    std::string caption;
    std::string initialDir;
    std::string fileName; // proposed name (save)
    std::string description; // e.g. "Zorpa bestanden"
    std::string pattern; // e.g. "*.S22V"
    std::string defaultExt; // without dot; added to a chosen name without extension (save)
};

class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    // The chosen path, or "" when the user cancels.
    [[nodiscard]] virtual std::string ChooseOpenFile(const FileDialogRequest& request) = 0;
    // Asks nothing when the file exists: the caller asks, naming the file that is really replaced (AskReplaceFile).
    [[nodiscard]] virtual std::string ChooseSaveFile(const FileDialogRequest& request) = 0;
};

class QtFileDialogs final : public FileDialogs
{
public:
    [[nodiscard]] std::string ChooseOpenFile(const FileDialogRequest& request) override;
    [[nodiscard]] std::string ChooseSaveFile(const FileDialogRequest& request) override;
};

// The filter line of a dialog: the description, followed by the pattern in brackets unless the description
// already shows it ("Zorpa (*.S22V)" stays as it is); empty without a pattern.
[[nodiscard]] std::string FileDialogFilter(const std::string& description, const std::string& pattern);

// Whether a save dialog's choice may be written, asked as the program asks: a link that is refused gets its message,
// an existing file the question "Het bestand is al aanwezig:" naming the file that is really replaced (where the
// user's own link leads), No to it keeps the file. True with `target` the file to write, which the write takes
// without a second look-up (DecidedWriteTarget).
[[nodiscard]] bool AskReplaceFile(const std::string& file, WriteTarget& target);

// The dialogs in use; QtFileDialogs until others are installed.
[[nodiscard]] FileDialogs& CurrentFileDialogs();
// Installs dialogs and gives back the previous ones (null: back to the Qt dialogs).
std::unique_ptr<FileDialogs> SetFileDialogs(std::unique_ptr<FileDialogs> dialogs);
