#pragma once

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

// The dialogs in use; QtFileDialogs until others are installed.
[[nodiscard]] FileDialogs& CurrentFileDialogs();
// Installs dialogs and gives back the previous ones (null: back to the Qt dialogs).
std::unique_ptr<FileDialogs> SetFileDialogs(std::unique_ptr<FileDialogs> dialogs);
