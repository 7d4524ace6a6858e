#pragma once

#include "base/ScopedOverride.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What the program asks of the desktop shell: open a document or address with its associated program, start a
// program, and let the user pick a file to open. The program installs the Qt implementation at start-up; tests
// install a fake. Texts are cp1252; nothing is ever passed through a command interpreter.

struct OpenFileRequest
{
    std::string description; // shown with the pattern, e.g. "Helpbestand"
    std::string pattern; // one pattern, e.g. "*.chm" or a fixed name "Zorpa2022.chm"
    std::string defaultExt; // without dot
    std::string initialDir;
    int helpContext = 0; // 0: no help button
};

class Shell
{
public:
    virtual ~Shell() = default;
    // Opens a file, folder or address (http:, https:, mailto:, file:) with the program the desktop associates with
    // it. 0 when the desktop accepted it, else an errno value.
    [[nodiscard]] virtual int OpenDocument(std::string_view target) = 0;
    // Starts a program with an argument list, detached. 0 when it started, else an errno value.
    [[nodiscard]] virtual int StartProgram(std::string_view program, const std::vector<std::string>& arguments) = 0;
    // Shows the open-file dialog: the chosen path, or "" when the user cancels.
    [[nodiscard]] virtual std::string ChooseOpenFile(const OpenFileRequest& request) = 0;
};

// Without a desktop: "xdg-open" and programs are spawned with argument lists (no shell), and no file can be chosen.
class SpawnShell final : public Shell
{
public:
    [[nodiscard]] int OpenDocument(std::string_view target) override;
    [[nodiscard]] int StartProgram(std::string_view program, const std::vector<std::string>& arguments) override;
    [[nodiscard]] std::string ChooseOpenFile(const OpenFileRequest& request) override;
};

// The shell in use; a SpawnShell until one is installed.
[[nodiscard]] Shell& CurrentShell();

// Installs a shell and returns the previous one (null: back to the SpawnShell).
std::unique_ptr<Shell> SetShell(std::unique_ptr<Shell> shell);

// Installs a shell for the lifetime of the guard (tests).
struct ScopedShell : ScopedOverride<std::unique_ptr<Shell>>
{
    explicit ScopedShell(std::unique_ptr<Shell> shell) : ScopedOverride(SetShell, std::move(shell)) {}
};
