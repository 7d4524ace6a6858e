/*
 * Answers registry questions from an INI file whose section names are key paths. Paths are
 * compared after trimming leading and trailing backslashes, and for existence and subkeys also in
 * lower ASCII case. Each call opens its own IniFile.
 */
#include "platform/RegistryStore.h"

#include "base/IniFile.h"
#include "base/StrTypes.h"
#include "base/wtAlg32Settings.h"

namespace {

std::string normalised(std::string_view keyPath)
{
    // "\Software\X\" becomes "Software\X"; a lone "\" becomes empty.
    while (!keyPath.empty() && keyPath.front() == '\\')
        keyPath.remove_prefix(1);
    while (!keyPath.empty() && keyPath.back() == '\\')
        keyPath.remove_suffix(1);
    return std::string(keyPath);
}

} // namespace

std::string RegistryStoreFileName() { return GetDataDir() + "Registry.ini"; }

// A key with a subkey exists even without a section of its own, as in the registry.
bool RegistryKeyExists(std::string_view keyPath)
{
    const std::string path = LowerCaseAscii(normalised(keyPath));
    IniFile file(RegistryStoreFileName());
    for (const std::string& section : file.ReadSections()) {
        const std::string name = LowerCaseAscii(normalised(section));
        // A whole match, or a prefix followed by a backslash: "A\B" matches section "A\B\C" but
        // not "A\BC".
        if (name == path ||
            (name.size() > path.size() && name.compare(0, path.size(), path) == 0 && name[path.size()] == '\\'))
            return true;
    }
    return false;
}

std::vector<std::string> RegistrySubKeys(std::string_view keyPath)
{
    const std::string prefix = LowerCaseAscii(normalised(keyPath)) + "\\";
    IniFile file(RegistryStoreFileName());
    std::vector<std::string> names;
    for (const std::string& section : file.ReadSections()) {
        const std::string path = normalised(section);
        // The backslash on the prefix keeps "A\BC" out of the subkeys of "A\B".
        if (path.size() <= prefix.size() || LowerCaseAscii(path.substr(0, prefix.size())) != prefix)
            continue;
        const std::string rest = path.substr(prefix.size());
        // Only one level deeper counts; a section "A\B\C" under "A" adds no name, and names keep
        // their case from the file.
        if (rest.find('\\') == std::string::npos)
            names.push_back(rest);
    }
    return names;
}

std::string RegistryDefaultValue(std::string_view keyPath)
{
    IniFile file(RegistryStoreFileName());
    // The path is trimmed but not lowered, so case here is left to IniFile.
    return file.ReadString(normalised(keyPath), "@", "");
}
