#pragma once

#include <string>
#include <string_view>

// Special folders by the system's numbers, mapped onto the Linux desktop's folders:
//   5 the user's documents (XDG documents), 16 the desktop (XDG desktop), 26 $XDG_CONFIG_HOME,
//   28 $XDG_DATA_HOME, 35 the machine-wide folder /etc/xdg, 36 the system folder /etc.
// Every folder lies under one root, the environment variable ZORPA_ROOT ("" = the real "/"), so that tests and
// portable installs can move the whole tree. Texts are cp1252.

inline constexpr int CSIDL_PERSONAL = 5;
inline constexpr int CSIDL_DESKTOPDIRECTORY = 16;
inline constexpr int CSIDL_APPDATA = 26;
inline constexpr int CSIDL_LOCAL_APPDATA = 28;
inline constexpr int CSIDL_COMMON_APPDATA = 35;
inline constexpr int CSIDL_WINDOWS = 36;

// The value of ZORPA_ROOT without trailing "/", or "" when it is not set.
[[nodiscard]] std::string ZorpaRoot();

// An absolute path of the real system placed under ZORPA_ROOT.
[[nodiscard]] std::string RootedPath(std::string_view absolutePath);

// The folder of a special-folder number, without trailing "/", or "" for a number without a folder or when the
// user's home folder cannot be found. The folder need not exist.
[[nodiscard]] std::string GetFolderPath(int csidl);

[[nodiscard]] std::string GetMyDocumentsDir();
// The desktop folder, or "/Desktop" under the root when it cannot be found.
[[nodiscard]] std::string GetDesktopDir();

// The temporary folder ($TMPDIR or /tmp) without trailing "/", or "" when longer than 256 characters.
[[nodiscard]] std::string TempDir();
