#pragma once

#include "base/FileUtils.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A settings file in INI form: "[section]" lines and "key=value" lines, cp1252 bytes. Section and key names are
// compared without regard to case, names and values are trimmed, and the file's order, unknown lines and
// comments (";") are kept. A new key is appended to its section, a new section to the file.
//
// Every read sees the file as it is on disk (re-read when it changed). Every write re-reads the file, changes it
// and replaces it in one step (temporary file in the same folder, flushed, renamed), so a failed write leaves the
// old file whole. Between BeginHold and EndHold the writes are kept in memory (reads of this object see them) and
// the outermost EndHold writes them all in one such step, replayed on the file as it then is. Reads and writes of
// all settings files in the process are serialised.
//
// The four virtual operations are the ones a layered settings object overrides; every other read or write is
// built on them.

// A settings file larger than this is refused with a message naming it (it would only stall the program).
inline constexpr std::size_t kMaxIniFileSize = std::size_t{1} << 20;

// A write that failed; the message names the file and the reason.
class IniFileError final : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class IniFile
{
public:
    explicit IniFile(std::string fileName);
    virtual ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    [[nodiscard]] const std::string& FileName() const { return m_fileName; }

    // The trimmed value, or the default when the section or key is absent (an unreadable file counts as empty).
    [[nodiscard]] virtual std::string ReadString(std::string_view section, std::string_view key,
                                                 std::string_view defaultValue);
    // Throws IniFileError when the file cannot be written, or for a section or key name that cannot be stored
    // (empty, starting with ";" or "[", or holding CR, LF, "]" in a section, "=" in a key). CR and LF in a value
    // become blanks.
    virtual void WriteString(std::string_view section, std::string_view key, std::string_view value);
    // Key names of a section, or section names, in file order.
    [[nodiscard]] virtual std::vector<std::string> ReadSection(std::string_view section);
    [[nodiscard]] virtual std::vector<std::string> ReadSections();

    // Decimal or "0x" hexadecimal; the default for anything else.
    [[nodiscard]] std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    // An integer other than 0 is true; written as "1" or "0".
    [[nodiscard]] bool ReadBool(std::string_view section, std::string_view key, bool defaultValue);
    void WriteBool(std::string_view section, std::string_view key, bool value);
    [[nodiscard]] bool SectionExists(std::string_view section);
    [[nodiscard]] bool ValueExists(std::string_view section, std::string_view key);
    // key/value pairs of a section.
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> ReadSectionValues(std::string_view section);

    // These act on this file only. Throw IniFileError when it cannot be written.
    void DeleteKey(std::string_view section, std::string_view key);
    void EraseSection(std::string_view section);
    // Writes are immediate, or held until EndHold; nothing to flush.
    void UpdateFile() {}

    // Holds the writes of this object in memory; holds nest. The outermost EndHold writes the file once when
    // anything changed, and throws IniFileError when that fails (the changes then live on in this object only).
    void BeginHold();
    void EndHold();
    // Writes what is held so far in one step now and goes on holding what follows (for a marker that must be in
    // the file at once). Throws IniFileError as EndHold does; without a hold it does nothing.
    void WriteHeld(FlushToDisk flush = FlushToDisk::BeforeReturn);
    [[nodiscard]] bool Holding() const { return m_holdDepth > 0; }

    // From now on the writes of this object reach the file from one writer thread of the process, in order, each
    // written whole as above; writes that come while one is on its way go in the next one. The reads of this
    // object see its writes at once. A write that fails stays in memory and goes along with the next write;
    // `failureKnown` is then called on the writer thread (it must not touch settings; TakeWriteFailure says why).
    // WriteHeld with FlushToDisk::InBackground still writes the file before it returns. Other objects of the
    // process that read or write the file wait for the writes on their way, and so does the end of this object.
    void WriteBehind(std::function<void()> failureKnown);
    // Waits until the writes handed to the writer thread are done (written, or failed).
    void FinishWrites();
    // Why the last write behind failed, once; "" when none failed since the last call.
    [[nodiscard]] std::string TakeWriteFailure();

    struct Content;
    struct HeldChanges;
    struct WrittenBehind;

private:
    void writeHeldChanges(FlushToDisk flush = FlushToDisk::BeforeReturn);
    // For an object that does not write behind: waits for the writes on their way to this file.
    void waitForWritesBehind() const;

    std::string m_fileName;
    std::unique_ptr<Content> m_cache;
    std::unique_ptr<HeldChanges> m_held;
    int m_holdDepth = 0;
    WrittenBehind* m_behind = nullptr;
};

// Notes a problem met with a settings file: true the first time in this process for that file. Whoever reports
// a problem shows the first and only logs the later ones, so a broken file costs the user one message.
[[nodiscard]] bool FirstSettingsFileProblem(const std::string& fileName);
