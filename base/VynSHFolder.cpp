/*
 * Resolves the program's special folders on a Linux desktop. Each lookup starts from environment
 * variables (HOME, the XDG variables, ZORPA_ROOT) and the password database, and for the documents
 * and desktop folders it also reads user-dirs.dirs. The result is a cp1252 path text placed under
 * the ZORPA_ROOT prefix. System paths are joined as raw bytes and turned into cp1252 only at the
 * end. An empty string means "not found" at every step, and each caller checks for it before
 * adding the root.
 */
#include "base/VynSHFolder.h"

#include "base/FileUtils.h"
#include "base/cp1252.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

namespace {

std::string envText(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// The user's home folder (UTF-8, real system path), or "".
std::string homeDir()
{
    // A non-empty HOME is taken as it stands; the password entry of the real user id is read only
    // when HOME is unset or empty.
    std::string home = envText("HOME");
    if (!home.empty())
        return home;
    // The buffer holds the entry's strings; if it is too small, getpwuid_r fails and the result is
    // "".
    std::vector<char> buffer(16384);
    passwd pwd{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &pwd, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
        result->pw_dir != nullptr)
        return result->pw_dir;
    return {};
}

std::string withoutTrailingSlash(std::string path)
{
    // A lone "/" is kept so the root survives: "/home/a//" gives "/home/a", "/" stays "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// An XDG base folder: the variable when it holds an absolute path, else home + fallback.
std::string xdgBase(const char* variable, const char* fallback)
{
    std::string value = envText(variable);
    // An empty or relative value is ignored: XDG_CONFIG_HOME="cfg" with HOME=/home/a gives
    // "/home/a/.config".
    if (!value.empty() && value.front() == '/')
        return withoutTrailingSlash(value);
    const std::string home = homeDir();
    if (home.empty())
        return {};
    return withoutTrailingSlash(home) + fallback;
}

// A user folder from user-dirs.dirs (XDG_DOCUMENTS_DIR="$HOME/Documents"), else home + fallback.
std::string xdgUserDir(const char* key, const char* fallback)
{
    const std::string home = homeDir();
    const std::string config = xdgBase("XDG_CONFIG_HOME", "/.config");
    if (!config.empty()) {
        // Read whole and bounded: a FIFO or device there must not hold up the start.
        std::string bytes;
        // The read is capped at 1 MiB; a failed or refused read leaves the text empty, so the home
        // fallback applies.
        if (!ReadWholeFile(RootedPath(SystemPathToCp1252(config)) + "/user-dirs.dirs", bytes, nullptr,
                           std::size_t{1} << 20))
            bytes.clear();
        std::istringstream in(bytes);
        std::string line;
        const std::string prefix = std::string(key) + "=";
        while (std::getline(in, line)) {
            // The key must start the line exactly, so comment lines and indented entries never
            // match.
            if (line.compare(0, prefix.size(), prefix) != 0)
                continue;
            std::string value = line.substr(prefix.size());
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            if (value.compare(0, 5, "$HOME") == 0) {
                if (home.empty())
                    return {};
                // With HOME="/home/a/", "$HOME/Documents" becomes "/home/a" + "/Documents" =
                // "/home/a/Documents".
                value = withoutTrailingSlash(home) + value.substr(5);
            }
            // A value still relative after expansion is skipped and the search goes on; the first
            // absolute match wins.
            if (!value.empty() && value.front() == '/')
                return withoutTrailingSlash(value);
        }
    }
    if (home.empty())
        return {};
    return withoutTrailingSlash(home) + fallback;
}

} // namespace

std::string ZorpaRoot()
{
    std::string root = envText("ZORPA_ROOT");
    // Every trailing "/" is stripped, so "/" becomes "", which stands for the real root, and
    // "/opt/z/" becomes "/opt/z".
    while (!root.empty() && root.back() == '/')
        root.pop_back();
    return SystemPathToCp1252(root);
}

// Plain concatenation, so absolutePath must begin with "/": root "/opt/z" and "/etc" give
// "/opt/z/etc".
std::string RootedPath(std::string_view absolutePath) { return ZorpaRoot() + std::string(absolutePath); }

std::string GetFolderPath(int csidl)
{
    std::string folder;
    switch (csidl) {
    case CSIDL_PERSONAL:
        folder = xdgUserDir("XDG_DOCUMENTS_DIR", "/Documents");
        break;
    case CSIDL_DESKTOPDIRECTORY:
        folder = xdgUserDir("XDG_DESKTOP_DIR", "/Desktop");
        break;
    case CSIDL_APPDATA:
        folder = xdgBase("XDG_CONFIG_HOME", "/.config");
        break;
    case CSIDL_LOCAL_APPDATA:
        folder = xdgBase("XDG_DATA_HOME", "/.local/share");
        break;
    case CSIDL_COMMON_APPDATA:
        folder = "/etc/xdg";
        break;
    case CSIDL_WINDOWS:
        folder = "/etc";
        break;
    default:
        // An unknown number gives "" without the root being added.
        return {};
    }
    if (folder.empty())
        return {};
    return RootedPath(SystemPathToCp1252(folder));
}

std::string GetMyDocumentsDir() { return GetFolderPath(CSIDL_PERSONAL); }

std::string GetDesktopDir()
{
    std::string folder = GetFolderPath(CSIDL_DESKTOPDIRECTORY);
    // When home cannot be found, "/Desktop" under the root is used.
    return folder.empty() ? RootedPath("/Desktop") : folder;
}

std::string TempDir()
{
    std::error_code ec;
    std::string dir = SystemPathToCp1252(std::filesystem::temp_directory_path(ec).string());
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    // The limit applies to the converted text, where each escaped byte counts as three characters;
    // a failed lookup also gives "".
    if (ec || dir.size() > 256)
        return {};
    return dir;
}
