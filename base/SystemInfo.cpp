/*
 * Gathers host and system names as cp1252 text for reporting. The system name comes from the first
 * os-release file whose PRETTY_NAME can be read, else from uname's system name or plain "Linux",
 * and uname's release is appended when uname succeeds.
 */
#include "base/SystemInfo.h"

#include "base/FileUtils.h"
#include "base/VynSHFolder.h"
#include "base/cp1252.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <climits>

std::string ComputerName()
{
    char name[HOST_NAME_MAX + 1] = {};
    // The buffer is one byte larger than the size passed, so it keeps a final NUL even when the
    // name is cut; the converted name is then cut to 15 characters.
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return utf8ToCp1252(name).substr(0, 15);
}

std::string OsReleaseName(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        constexpr std::string_view key = "PRETTY_NAME=";
        // Only a line starting exactly with PRETTY_NAME= counts, and the first one found is used.
        if (line.substr(0, key.size()) != key)
            continue;
        line.remove_prefix(key.size());
        // One pair of matching single or double quotes around the value is removed; nothing inside
        // is unescaped.
        if (line.size() >= 2 && (line.front() == '"' || line.front() == '\'') && line.back() == line.front())
            line = line.substr(1, line.size() - 2);
        return utf8ToCp1252(line);
    }
    return {};
}

std::string WindowsVersionText()
{
    std::string name;
    // /etc/os-release is tried first and /usr/lib/os-release only when the first gives no name.
    for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::string bytes;
        if (ReadWholeFile(RootedPath(file), bytes)) {
            name = OsReleaseName(bytes);
            if (!name.empty())
                break;
        }
    }
    utsname info{};
    const bool haveUname = ::uname(&info) == 0;
    if (name.empty())
        name = haveUname ? utf8ToCp1252(info.sysname) : std::string("Linux");
    // The " build " suffix is added only when uname succeeded.
    return haveUname ? name + " build " + utf8ToCp1252(info.release) : name;
}

bool ProgramDirIsDesktop() { return SamePath(ProgramDir(), GetDesktopDir()); }
