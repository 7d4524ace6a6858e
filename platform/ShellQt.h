#pragma once

#include "base/Shell.h"

// The desktop shell on Qt: documents and addresses through QDesktopServices, programs through QProcess with an
// argument list (never a command interpreter), and the open-file dialog through QFileDialog. Install it at
// start-up with SetShell(std::make_unique<ShellQt>()).
class ShellQt final : public Shell
{
public:
    [[nodiscard]] int OpenDocument(std::string_view target) override;
    [[nodiscard]] int StartProgram(std::string_view program, const std::vector<std::string>& arguments) override;
    [[nodiscard]] std::string ChooseOpenFile(const OpenFileRequest& request) override;
};
