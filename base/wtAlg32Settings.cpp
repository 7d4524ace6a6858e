/*
 * Finds the data folder and the network settings file, and provides the layered settings object.
 * GetDataDir and GetKorvadinNetwerkIniNaam run the discovery on first use under s_discoveryMutex.
 * The discovery takes the network file's path from the program's own settings file or, failing
 * that, from the local, common, legacy and sibling files; the CSIDL key of that network file then
 * picks the special folder of the data folder. s_csidlSetting == -1 and s_netwerkIniNaam == "*"
 * mean "not discovered yet", and ResetDataDirDiscovery restores both. TKorvadinINI reads through
 * its local, common and legacy files in turn, writes to the local one, and reports a write failure
 * in a box only the first time for a file and in the error log afterwards.
 */
#include "base/wtAlg32Settings.h"

#include "base/FileUtils.h"
#include "base/VynSHFolder.h"
#include "base/wtAlg32.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

bool StoreFoldersAsUNC = true;

namespace {

// The program never runs as a library here; the discovery writes into the program's own file when it can.
constexpr bool kRunsAsLibrary = false;

constexpr std::string_view kAlgemeen = "Algemeen";
constexpr std::string_view kNetwerkKey = "KorvadinNetwerk.ini";

// Recursive because the discovery calls GetLokaalIniName, which goes through GetDataDir, and also
// calls ReadCsidlSetting; both lock this mutex again on the same thread.
std::recursive_mutex s_discoveryMutex;
int s_csidlSetting = -1;
std::string s_netwerkIniNaam = "*";

// Folds only A to Z, so cp1252 letters above ASCII compare exactly as they are.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

bool lessText(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Compares bytes as unsigned, so bytes of 0x80 and above sort after all ASCII text.
        return static_cast<unsigned char>(lowerAscii(x)) < static_cast<unsigned char>(lowerAscii(y));
    });
}

// Names of the layers merged: sorted without regard to case, the first layer's spelling of a name kept.
std::vector<std::string> mergeNames(const std::vector<std::vector<std::string>>& layers)
{
    // Layers arrive local first, so the earliest spelling of a name is kept. Example: layers
    // {"b","A"} and {"a","C"} collect b, A, C ("a" matches "A" and is skipped), and the stable
    // sort gives "A", "b", "C".
    std::vector<std::string> merged;
    for (const auto& layer : layers) {
        for (const std::string& name : layer) {
            const bool seen =
                std::any_of(merged.begin(), merged.end(), [&](const std::string& m) { return sameText(m, name); });
            if (!seen)
                merged.push_back(name);
        }
    }
    std::stable_sort(merged.begin(), merged.end(), lessText);
    return merged;
}

// Runs with s_discoveryMutex held.
void discoverNetwerkIni()
{
    // Emptied rather than left "*", so when nothing is found GetKorvadinNetwerkIniNaam returns ""
    // and does not run the discovery again.
    s_netwerkIniNaam.clear();
    // Set before any settings file name is built. GetLokaalIniName re-enters GetDataDir, which
    // would start the discovery again while s_csidlSetting were still -1. Those names therefore
    // use the default special folder until a network file is read.
    s_csidlSetting = CSIDL_LOCAL_APPDATA;
    std::string path;
    // The program's own file wins. Because ReadCsidlSetting runs before the writes, the local file
    // written is the one under the data folder the network file chose.
    if (!kRunsAsLibrary && ReadIniNetwerk(GetProgramIniName(), path)) {
        s_netwerkIniNaam = path;
        ReadCsidlSetting();
        WriteNetwerkIniPath(GetLokaalIniName(), path);
        WriteNetwerkIniPath(GetCommonIniName(), path);
        WriteNetwerkIniPath(GetWindowsIniName(), path);
        return;
    }
    // An empty name, when there is no machine-wide or system folder or no sibling program, is
    // skipped by ReadIniNetwerk's own check.
    const std::string candidates[] = {GetLokaalIniName(), GetCommonIniName(), GetWindowsIniName(), SiblingIniName()};
    for (const std::string& candidate : candidates) {
        if (ReadIniNetwerk(candidate, path)) {
            s_netwerkIniNaam = path;
            ReadCsidlSetting();
            if (!kRunsAsLibrary)
                WriteNetwerkIniPath(GetProgramIniName(), path);
            return;
        }
    }
}

std::string folderWithSlash(int csidl)
{
    // Gives "" rather than "/" when the special folder is unknown, so callers can test for empty.
    const std::string folder = GetFolderPath(csidl);
    return folder.empty() ? std::string() : IncludeTrailingSlash(folder);
}

} // namespace

int CsidlSetting()
{
    std::lock_guard lock(s_discoveryMutex);
    return s_csidlSetting;
}

std::string FixedDriveRoot() { return ZorpaRoot(); }

void ResetDataDirDiscovery()
{
    std::lock_guard lock(s_discoveryMutex);
    s_csidlSetting = -1;
    s_netwerkIniNaam = "*";
}

std::string GetDataDir()
{
    std::lock_guard lock(s_discoveryMutex);
    if (s_csidlSetting == -1)
        discoverNetwerkIni();
    const std::string folder = GetFolderPath(s_csidlSetting);
    if (!folder.empty())
        return IncludeTrailingSlash(folder) + "Korvadin/";
    // Used when the chosen special folder cannot be found.
    return FixedDriveRoot() + "/Korvadin/";
}

std::string GetHelpDir() { return GetDataDir() + "Help/"; }

std::string GetInstellingenDir() { return GetDataDir() + "Instellingen/"; }

std::string GetLokaalIniName() { return GetInstellingenDir() + "KorvadinLokaal.ini"; }

std::string GetCommonIniName()
{
    const std::string folder = folderWithSlash(CSIDL_COMMON_APPDATA);
    return folder.empty() ? std::string() : folder + "Korvadin/Korvadin.ini";
}

std::string GetWindowsIniName()
{
    const std::string folder = folderWithSlash(CSIDL_WINDOWS);
    return folder.empty() ? std::string() : folder + "Korvadin.ini";
}

std::string GetProgramIniName()
{
    const std::string program = ProgramFileName();
    if (program.empty())
        return {};
    return ExtractDirPart(program) + RemoveExt(ExtractNamePart(program)) + ".ini";
}

bool ReadSiblingProgram(std::string_view section, std::string& programName, std::string& version)
{
    const std::string files[] = {GetCommonIniName(), GetLokaalIniName(), GetWindowsIniName()};
    for (const std::string& file : files) {
        try {
            if (file.empty() || !FileExists(file))
                continue;
            IniFile ini(file);
            const std::string name = ini.ReadString(section, "Programma_naam", "");
            // A name counts only when that file exists; otherwise the next file is tried, so a
            // stale entry in the common file does not hide a valid one in the local file.
            if (!name.empty() && FileExists(name)) {
                programName = name;
                version = ini.ReadString(section, "Versie", "");
                return true;
            }
        } catch (const std::exception&) {
            // An unreadable candidate names no program.
        }
    }
    return false;
}

std::string SiblingIniName()
{
    std::string program;
    std::string version;
    if (!ReadSiblingProgram("Ploxan", program, version))
        return {};
    return ExtractDirPart(program) + RemoveExt(ExtractNamePart(program)) + ".ini";
}

// --- Network settings file ---

std::string GetKorvadinNetwerkIniNaam()
{
    std::lock_guard lock(s_discoveryMutex);
    // Only "*" starts the discovery; an empty result stays empty until ResetDataDirDiscovery is
    // called.
    if (s_netwerkIniNaam == "*")
        discoverNetwerkIni();
    return s_netwerkIniNaam;
}

bool ReadIniNetwerk(IniFile& file, std::string& networkPath)
{
    try {
        const std::string value = file.ReadString(kAlgemeen, kNetwerkKey, "");
        if (value.empty())
            return false;
        // networkPath is set even when the file is missing; only the return value tells the two
        // cases apart.
        networkPath = ToUNCPath(value);
        return FileExists(networkPath);
    } catch (const std::exception& e) {
        ShowErrorMessage(std::string("Kon het netwerkinstellingenbestand niet lezen:\r\n") + e.what(), false);
        return false;
    }
}

bool ReadIniNetwerk(std::string_view fileName, std::string& networkPath)
{
    if (fileName.empty() || !FileExists(fileName))
        return false;
    try {
        IniFile file{std::string(fileName)};
        return ReadIniNetwerk(file, networkPath);
    } catch (const std::exception& e) {
        ShowErrorMessage(std::string("Kon het netwerkinstellingenbestand niet openen:\r\n") + e.what(), false);
        return false;
    }
}

void ReadCsidlSetting()
{
    std::lock_guard lock(s_discoveryMutex);
    // Reset first, so a missing network file, a missing key or any value other than the three
    // accepted constants all leave CSIDL_LOCAL_APPDATA.
    s_csidlSetting = CSIDL_LOCAL_APPDATA;
    if (s_netwerkIniNaam.empty() || s_netwerkIniNaam == "*" || !FileExists(s_netwerkIniNaam))
        return;
    IniFile net(s_netwerkIniNaam);
    const int value = net.ReadInteger(kAlgemeen, "CSIDL", CSIDL_LOCAL_APPDATA);
    if (value == CSIDL_PERSONAL || value == CSIDL_APPDATA || value == CSIDL_LOCAL_APPDATA)
        s_csidlSetting = value;
}

void WriteNetwerkIniPath(std::string_view fileName, std::string_view path)
{
    // The folder is not created: a file whose folder is missing is skipped silently.
    if (fileName.empty() || !DirectoryExists(ExtractDirPart(fileName)))
        return;
    try {
        IniFile file{std::string(fileName)};
        // Compared exactly: names that differ only in case are different files here.
        if (file.ReadString(kAlgemeen, kNetwerkKey, "") != path)
            file.WriteString(kAlgemeen, kNetwerkKey, path);
    } catch (const std::exception&) {
        // Not reported: the location is written again on the next start.
    }
}

bool SetKorvadinNetwerkIniNaam(std::string_view path)
{
    try {
        const std::string unc = ToUNCPath(path);
        {
            std::lock_guard lock(s_discoveryMutex);
            // The same path, compared exactly after ToUNCPath, returns false without writing
            // anything. The lock is released before the folder check and possible creation, then
            // taken again to set the name.
            if (unc == s_netwerkIniNaam)
                return false;
        }
        if (!IsUsableDir(ExtractDirPart(unc), true))
            return false;
        {
            std::lock_guard lock(s_discoveryMutex);
            // The name is set before ReadCsidlSetting, which reads the CSIDL key from this new
            // file; the local file written next is the one under the data folder that key chose.
            s_netwerkIniNaam = unc;
            ReadCsidlSetting();
        }
        WriteNetwerkIniPath(GetLokaalIniName(), unc);
        WriteNetwerkIniPath(GetCommonIniName(), unc);
        WriteNetwerkIniPath(GetWindowsIniName(), unc);
        if (!kRunsAsLibrary)
            WriteNetwerkIniPath(GetProgramIniName(), unc);
        return true;
    } catch (const std::exception& e) {
        ShowErrorMessage(std::string("Kon het netwerkinstellingenbestand niet instellen:\r\n") + e.what(), false);
        return false;
    }
}

bool CanWriteToIniFile(std::string_view fileName)
{
    try {
        if (fileName.empty() || IsReadOnlyFile(fileName))
            return false;
        // Taken before the test write, so a file the test itself created is removed again, while a
        // file that was already there stays with only the test section erased.
        const bool existed = FileExists(fileName);
        {
            // The scope ends the IniFile before the existence check and the removal.
            IniFile file{std::string(fileName)};
            file.WriteString("CanWriteToINiFileTestSection", "TestIdent", "TestValue");
            file.EraseSection("CanWriteToINiFileTestSection");
        }
        if (!existed && FileExists(fileName))
            RemoveFile(fileName);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// --- TKorvadinINI ---

TKorvadinINI::TKorvadinINI() : TVynIniFile(GetLokaalIniName())
{
    // Errors from creating the settings folder are ignored here.
    std::error_code ec;
    std::filesystem::create_directories(FsPath(GetInstellingenDir()), ec);
    const std::string common = GetCommonIniName();
    // The common layer exists only when its file does.
    if (!common.empty() && FileExists(common))
        m_common = std::make_unique<IniFile>(common);
    const std::string legacy = GetWindowsIniName();
    if (!legacy.empty()) {
        auto windows = std::make_unique<IniFile>(legacy);
        // The legacy layer is kept only when it has at least one section, so a missing or empty
        // file adds no layer.
        if (!windows->ReadSections().empty())
            m_windows = std::move(windows);
    }
}

TKorvadinINI::~TKorvadinINI() = default;

std::string TKorvadinINI::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue)
{
    try {
        // Each layer is asked with "" as the default so that an empty value falls through to the
        // next layer; the caller's default applies only when every layer is empty.
        std::string value = IniFile::ReadString(section, key, "");
        if (value.empty() && m_common)
            value = m_common->ReadString(section, key, "");
        if (value.empty() && m_windows)
            value = m_windows->ReadString(section, key, "");
        return value.empty() ? std::string(defaultValue) : value;
    } catch (const std::exception& e) {
        ShowMessageBox("Kon instelling \"" + std::string(key) + "\" (sectie \"" + std::string(section) +
                           "\") niet lezen; de standaardwaarde \"" + std::string(defaultValue) + "\" geldt:\r\n" +
                           e.what(),
                       TMsgDlgType::mtError, mbOK, 0);
        return std::string(defaultValue);
    }
}

void TKorvadinINI::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    try {
        // Example: the common file holds "Ja" and "ja" is written. sameText ignores ASCII case, so
        // the local key is deleted, the common value applies again, and the new spelling is not
        // stored.
        if (m_common && sameText(m_common->ReadString(section, key, ""), value))
            DeleteKey(section, key);
        else
            IniFile::WriteString(section, key, value);
    } catch (const std::exception& e) {
        const std::string what = value.empty() ? std::string("een instelling") : "\"" + std::string(value) + "\"";
        reportWriteFailure("Kon " + what + " niet schrijven naar instellingenbestand:\r\n" + FileName() + "\r\n" +
                           e.what());
    }
}

void TKorvadinINI::reportWriteFailure(const std::string& message)
{
    // A file that cannot be written fails every write of the session: the user hears of it once.
    if (FirstSettingsFileProblem(FileName())) {
        ShowErrorMessage(message, false);
        return;
    }
    // The later ones go to the log only. The log lives in the same folder as the file, so it often fails too: the
    // user has been told already, and a box per write would say the same thing again.
    (void)AppendToErrorLog(message);
}

void TKorvadinINI::BeginWriteBatch() { BeginHold(); }

void TKorvadinINI::EndWriteBatch()
{
    try {
        EndHold();
    } catch (const std::exception& e) {
        reportWriteFailure("Kon de instellingen niet schrijven naar instellingenbestand:\r\n" + FileName() + "\r\n" +
                           e.what());
    }
}

void TKorvadinINI::WriteBatchNow()
{
    try {
        WriteHeld(FlushToDisk::InBackground);
    } catch (const std::exception& e) {
        reportWriteFailure("Kon de instellingen niet schrijven naar instellingenbestand:\r\n" + FileName() + "\r\n" +
                           e.what());
    }
}

void TKorvadinINI::ReportWriteFailure()
{
    const std::string failure = TakeWriteFailure();
    if (!failure.empty())
        reportWriteFailure("Kon de instellingen niet schrijven naar instellingenbestand:\r\n" + FileName() + "\r\n" +
                           failure);
}

void TKorvadinINI::WaitForWrites()
{
    // FinishWrites comes first, so failures of writes still on their way are among those reported.
    FinishWrites();
    ReportWriteFailure();
}

std::vector<std::string> TKorvadinINI::ReadSection(std::string_view section)
{
    try {
        // Local, common, legacy: this order decides whose spelling mergeNames keeps.
        std::vector<std::vector<std::string>> layers{IniFile::ReadSection(section)};
        if (m_common)
            layers.push_back(m_common->ReadSection(section));
        if (m_windows)
            layers.push_back(m_windows->ReadSection(section));
        return mergeNames(layers);
    } catch (const std::exception& e) {
        ShowMessageBox("Kon sectie \"" + std::string(section) + "\" van de instellingen niet lezen:\r\n" + e.what(),
                       TMsgDlgType::mtError, mbOK, 0);
        return {};
    }
}

std::vector<std::string> TKorvadinINI::ReadSections()
{
    try {
        std::vector<std::vector<std::string>> layers{IniFile::ReadSections()};
        if (m_common)
            layers.push_back(m_common->ReadSections());
        if (m_windows)
            layers.push_back(m_windows->ReadSections());
        return mergeNames(layers);
    } catch (const std::exception& e) {
        ShowMessageBox(std::string("Kon de secties van de instellingen niet lezen:\r\n") + e.what(),
                       TMsgDlgType::mtError, mbOK, 0);
        return {};
    }
}

std::string TKorvadinINI::ReadDirectory(std::string_view section, std::string_view key)
{
    try {
        // Each layer's value must pass CheckedDir, so a value that is not a usable folder falls
        // through to the next layer, unlike ReadString, where any non-empty value wins.
        std::string folder = CheckedDir(IniFile::ReadString(section, key, ""));
        if (folder.empty() && m_common)
            folder = CheckedDir(m_common->ReadString(section, key, ""));
        if (folder.empty() && m_windows)
            folder = CheckedDir(m_windows->ReadString(section, key, ""));
        return folder;
    } catch (const std::exception& e) {
        ShowErrorMessage(std::string("Kon een map niet uit de instellingen lezen:\r\n") + e.what(), false);
        return {};
    }
}

void TKorvadinINI::WriteDirectory(std::string_view section, std::string_view key, std::string_view folder)
{
    try {
        // Deleting the local key, for an empty folder or one SamePath matches with the common
        // layer, lets the common value apply.
        if (folder.empty())
            DeleteKey(section, key);
        else if (m_common && SamePath(m_common->ReadString(section, key, ""), folder))
            DeleteKey(section, key);
        else
            IniFile::WriteString(section, key, ToUNCPath(folder));
    } catch (const std::exception& e) {
        reportWriteFailure("Kon opslaggebied niet schrijven naar instellingenbestand:\r\n" + FileName() + "\r\n" +
                           std::string(folder) + "\r\n" + e.what());
    }
}

std::string CopyIfNewer(std::string_view fileName, std::string_view folder)
{
    if (fileName.empty() || !FileExists(fileName))
        return {};
    // An empty folder means the help folder. Errors from creating the folder are ignored, and the
    // copy happens only when IsNewerFile says so; the target path is returned either way.
    std::string dir = folder.empty() ? GetHelpDir() : std::string(folder);
    std::error_code ec;
    std::filesystem::create_directories(FsPath(dir), ec);
    const std::string target = IncludeTrailingSlash(dir) + ExtractNamePart(fileName);
    if (IsNewerFile(fileName, target))
        CopyFileKeepDate(fileName, target, false);
    return target;
}
