#pragma once

#include "base/ScopedOverride.h"
#include "base/Shell.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

// A recording shell for tests: remembers what the program opened and started, answers the open-file dialog
// from a script, and starts nothing.
class FakeShell final : public Shell
{
public:
    [[nodiscard]] int OpenDocument(std::string_view target) override;
    [[nodiscard]] int StartProgram(std::string_view program, const std::vector<std::string>& arguments) override;
    [[nodiscard]] std::string ChooseOpenFile(const OpenFileRequest& request) override;

    int result = 0; // answer of OpenDocument and StartProgram
    std::deque<std::string> chosenFiles;
    std::vector<std::string> opened;
    std::vector<std::pair<std::string, std::vector<std::string>>> started;
    std::vector<OpenFileRequest> openRequests;
};

// Installs a FakeShell for the lifetime of the guard.
using ScopedFakeShell = ScopedFake<FakeShell, SetShell>;
