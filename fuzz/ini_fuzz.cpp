// The settings-file reader: whatever a file holds, every key and value read from it, written into a new file
// and read back, comes back the same. Names that cannot be stored are refused with IniFileError.

#include "base/IniFile.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kHarness = "ini";
// Every write flushes a file: bound the writes per input so that an input stays quick.
constexpr int kMaxWrites = 64;

// The names WriteString takes: not empty, no line break, no "]" in a section or "=" in a key, and not
// starting with ";" (a comment) or "[" (a section header).
bool storableName(std::string_view name, char forbidden)
{
    const std::size_t first = name.find_first_not_of(" \t");
    const std::string breaks = std::string("\r\n") + forbidden;
    return first != std::string_view::npos && name.find_first_of(breaks) == std::string_view::npos &&
           name[first] != ';' && name[first] != '[';
}

bool storableSection(std::string_view s) { return storableName(s, ']'); }
bool storableKey(std::string_view k) { return storableName(k, '='); }

std::string lowerAscii(std::string s)
{
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

// A value as a read gives it back after a write: CR and LF become blanks, then blanks around it go.
std::string asWritten(std::string value)
{
    std::replace(value.begin(), value.end(), '\r', ' ');
    std::replace(value.begin(), value.end(), '\n', ' ');
    const std::size_t first = value.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return value.substr(first, value.find_last_not_of(" \t") - first + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSetUpOnce();
    const std::filesystem::path source = FuzzScratchDir() / "bron.ini";
    const std::filesystem::path copy = FuzzScratchDir() / "kopie.ini";
    FuzzWriteFile(source, std::string_view(reinterpret_cast<const char*>(data), size));
    std::error_code ec;
    std::filesystem::remove(copy, ec);

    IniFile in(source.string());
    struct Entry
    {
        std::string section, key, value;
    };
    std::vector<Entry> written;
    int writes = 0;
    {
        IniFile out(copy.string());
        for (const std::string& section : in.ReadSections()) {
            for (const auto& [key, listed] : in.ReadSectionValues(section)) {
                if (writes++ >= kMaxWrites)
                    break;
                // The value a read gives for the key: the first of its name in the first section of that name. A value
                // never holds a line break, so "\n" stands for absent.
                const std::string value = in.ReadString(section, key, "\n");
                FUZZ_CHECK(kHarness, value != "\n", "a listed key reads as absent: [" + section + "] " + key);
                try {
                    out.WriteString(section, key, value);
                    written.push_back({section, key, value});
                    FUZZ_CHECK(kHarness, storableSection(section) && storableKey(key),
                               "an unstorable name was written: [" + section + "] " + key);
                } catch (const IniFileError& e) {
                    FUZZ_CHECK(kHarness, !storableSection(section) || !storableKey(key),
                               std::string("a storable name was refused: ") + e.what());
                }
            }
        }
    }
    IniFile again(copy.string());
    for (const Entry& e : written) {
        const std::string back = again.ReadString(e.section, e.key, "\n");
        FUZZ_CHECK(kHarness, back == asWritten(e.value),
                   "[" + e.section + "] " + e.key + " = \"" + e.value + "\" reads back as \"" + back + "\"");
    }
    for (const std::string& section : again.ReadSections()) {
        for (const auto& pair : again.ReadSectionValues(section)) {
            const std::string& key = pair.first;
            const bool known = std::any_of(written.begin(), written.end(), [&](const Entry& e) {
                return lowerAscii(e.section) == lowerAscii(section) && lowerAscii(e.key) == lowerAscii(key);
            });
            FUZZ_CHECK(kHarness, known, "the copy holds a key that was never written: [" + section + "] " + key);
        }
    }
    return 0;
}
