#pragma once

#include <string>
#include <string_view>

// The computer and system names for the support mail, and where the program runs from.

// The host name, at most 15 characters; "" when it cannot be read.
[[nodiscard]] std::string ComputerName();
// The system's own name ("PRETTY_NAME" of os-release, else the kernel's name) + " build " + the kernel release.
[[nodiscard]] std::string WindowsVersionText();
// The system name from os-release text, or "" when it holds none (exposed for tests).
[[nodiscard]] std::string OsReleaseName(std::string_view osReleaseText);
// Whether the program's folder is the user's desktop folder.
[[nodiscard]] bool ProgramDirIsDesktop();
