#pragma once

#include "base/IniFile.h"

#include <memory>
#include <string>
#include <string_view>

// The data folder, the layered settings object and the network settings file.
//
// Settings files by role:
//   local    data folder + "Instellingen/KorvadinLokaal.ini" (per user; every write of the settings object)
//   common   machine-wide folder (/etc/xdg) + "Korvadin/Korvadin.ini"
//   legacy   "Korvadin.ini" in the system folder (/etc)
//   program  the program file + ".ini", and a sibling program's ".ini": only read to find the network file
//   network  any path, named by key "KorvadinNetwerk.ini" of section "Algemeen" in the files above

// --- Data folder ---

// The special folder of the data folder: -1 before the first request, then 28, 26 or 5.
[[nodiscard]] int CsidlSetting();
// The drive root used when the special folder cannot be found: the file-system root (under ZORPA_ROOT).
[[nodiscard]] std::string FixedDriveRoot();
// Whether the main window converts a folder to its full form before storing it.
extern bool StoreFoldersAsUNC;

// Forgets the discovery, as at start-up (tests, and after ZORPA_ROOT moved).
void ResetDataDirDiscovery();

// Each folder ends in "/". None is created here.
[[nodiscard]] std::string GetDataDir();
[[nodiscard]] std::string GetHelpDir();
// Copies the file into the folder ("" = the help folder, created when missing) when the copy there is missing or
// older. The target path, also when nothing was copied; "" when the file does not exist.
std::string CopyIfNewer(std::string_view fileName, std::string_view folder);
[[nodiscard]] std::string GetInstellingenDir();
[[nodiscard]] std::string GetLokaalIniName();
// The common settings file name, or "" when the machine-wide folder cannot be found.
[[nodiscard]] std::string GetCommonIniName();
// "Korvadin.ini" in the system folder.
[[nodiscard]] std::string GetWindowsIniName();
[[nodiscard]] std::string GetProgramIniName();
// The sibling program's settings file (section "Ploxan"), or "".
[[nodiscard]] std::string SiblingIniName();
// "Programma_naam" and "Versie" of the section from the common, local and legacy file in this order: true for
// the first file whose "Programma_naam" names an existing file.
[[nodiscard]] bool ReadSiblingProgram(std::string_view section, std::string& programName, std::string& version);

// --- Network settings file ---

// The network settings file (discovered on first use), or "".
[[nodiscard]] std::string GetKorvadinNetwerkIniNaam();
// Makes a new network settings file current when its folder is usable and writable, and writes its location
// into the local, common, legacy and program settings files. True when it became current.
bool SetKorvadinNetwerkIniNaam(std::string_view path);
// Key "KorvadinNetwerk.ini" of section "Algemeen": true when it names an existing file; the value (full form) is
// given back either way.
[[nodiscard]] bool ReadIniNetwerk(std::string_view fileName, std::string& networkPath);
[[nodiscard]] bool ReadIniNetwerk(IniFile& file, std::string& networkPath);
// Sets the data folder's special folder from key "CSIDL" of the network file (5, 26 or 28; else 28).
void ReadCsidlSetting();
// Stores the path in the file when its folder exists and the stored value differs; failures are ignored.
void WriteNetwerkIniPath(std::string_view fileName, std::string_view path);

// Whether the program can write that settings file: a test key is written and removed again, and a file that
// did not exist before is deleted.
[[nodiscard]] bool CanWriteToIniFile(std::string_view fileName);

// --- Settings objects ---

// A settings file that also carries the program's constants (filled by the main window right after creation).
class TVynIniFile : public IniFile
{
public:
    using IniFile::IniFile;

    std::string DocExtensie; // document extension without dot, "S22V"
    std::string KorteNaam; // short program name
    std::string Toepassing; // the program's own section, "Zorpa2022"
    std::string VolledigeNaam; // full program name with the edition year
    std::string VorigeToepassing; // the previous edition's section, "Zorpa2021"
    std::string pc_Versienummer; // version text, at most 20 characters
};

// The program's settings: reads go through the local, the common and the legacy file (the first non-empty value
// wins; an empty value counts as absent), writes go to the local file, and a local value equal to the common one
// is deleted so the common value applies again. DeleteKey, EraseSection and UpdateFile act on the local file.
class TKorvadinINI final : public TVynIniFile
{
public:
    // Creates the settings folder when missing and opens the three layers.
    TKorvadinINI();
    ~TKorvadinINI() override;

    [[nodiscard]] std::string ReadString(std::string_view section, std::string_view key,
                                         std::string_view defaultValue) override;
    void WriteString(std::string_view section, std::string_view key, std::string_view value) override;
    // Names of all layers merged, sorted without regard to case, without duplicates (the earlier layer's
    // spelling stays).
    [[nodiscard]] std::vector<std::string> ReadSection(std::string_view section) override;
    [[nodiscard]] std::vector<std::string> ReadSections() override;

    // The first layer's value that is a usable folder, with trailing "/"; or "".
    [[nodiscard]] std::string ReadDirectory(std::string_view section, std::string_view key);
    // Stores a folder in full form; an empty folder, or the common layer's folder, deletes the local key.
    void WriteDirectory(std::string_view section, std::string_view key, std::string_view folder);

    [[nodiscard]] IniFile* CommonLayer() const { return m_common.get(); }
    [[nodiscard]] IniFile* WindowsLayer() const { return m_windows.get(); }

    // The writes between these two reach the local file in one write, at the outermost end. A failure is
    // reported as every write failure is: the first one of the file in a message, later ones in the error log.
    void BeginWriteBatch();
    void EndWriteBatch();
    // Writes the batch so far into the file now, in one write, and goes on batching; the file reaches the disk from
    // a background thread, so a start does not wait for the disk before its window shows.
    void WriteBatchNow();

    // On the window's thread: tells of a write behind (IniFile::WriteBehind) that failed, as of every write failure.
    void ReportWriteFailure();
    // Waits for the writes on their way to the file and tells of a failure among them.
    void WaitForWrites();

    // One batch for a scope.
    class WriteBatch
    {
    public:
        explicit WriteBatch(TKorvadinINI& ini) : m_ini(ini) { m_ini.BeginWriteBatch(); }
        ~WriteBatch() { m_ini.EndWriteBatch(); }
        WriteBatch(const WriteBatch&) = delete;
        WriteBatch& operator=(const WriteBatch&) = delete;

    private:
        TKorvadinINI& m_ini;
    };

private:
    void reportWriteFailure(const std::string& message);

    std::unique_ptr<IniFile> m_common;
    std::unique_ptr<IniFile> m_windows;
};
