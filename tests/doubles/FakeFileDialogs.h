#pragma once

#include "base/ScopedOverride.h"
#include "platform/FileDialogs.h"

#include <deque>
#include <string>
#include <vector>

// Records every request and answers from a script ("" = cancel when the script is empty).
class FakeFileDialogs final : public FileDialogs
{
public:
    [[nodiscard]] std::string ChooseOpenFile(const FileDialogRequest& request) override;
    [[nodiscard]] std::string ChooseSaveFile(const FileDialogRequest& request) override;

    std::deque<std::string> answers;
    std::vector<FileDialogRequest> openRequests;
    std::vector<FileDialogRequest> saveRequests;

private:
    std::string next();
};

// Installs a FakeFileDialogs for the lifetime of the guard.
using ScopedFakeFileDialogs = ScopedFake<FakeFileDialogs, SetFileDialogs>;
