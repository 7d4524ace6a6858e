/*
 * Finds the almanac links of the program. TVynAlmanak reads each ".qmt" link file in the program
 * folder into a TQMTInfo, keyed by its lower-case name. It then swaps in a newer link file from
 * the almanac's installation folder, which is found in the registry, and marks the first link
 * whose almanac has PDF data present. Each TQMTInfo rereads its file and rechecks its library
 * whenever its link file is set and read again.
 */
#include "app/dialogs/VynAlmanak.h"

#include "app/TmMainLink.h"
#include "app/dialogs/VynPdfReader.h"
#include "base/FileUtils.h"
#include "base/StrTypes.h"
#include "base/wtAlg32.h"
#include "platform/RegistryStore.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kDefaultServerPath = "Z:\\Almanak link server";
constexpr const char* kDefaultXmlInhoudName = "inhoud7.xml";

bool nfoPathHasSubKeys()
{
    // True only when the almanacs' registry key exists and has at least one subkey.
    return RegistryKeyExists(TVynAlmanak::kNfoPathKey) && !RegistrySubKeys(TVynAlmanak::kNfoPathKey).empty();
}

// The modification time of a file, or nothing when it does not exist.
bool modificationTime(const std::string& file, fs::file_time_type& time)
{
    std::error_code error;
    // The error_code form does not throw; a missing or unreadable file gives false.
    time = fs::last_write_time(FsPath(file), error);
    return !error;
}

} // namespace

// For a name part "Tmx22.exe", cutting at the first "." gives "Tmx22", cutting before the first
// digit gives "Tmx", and the result is "tmx". A name that starts with a digit gives "".
std::string ProgramCodeOf(const std::string& programFile)
{
    std::string name = ExtractNamePart(programFile);
    name = name.substr(0, name.find('.'));
    const auto digit = std::find_if(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
    name.erase(digit, name.end());
    return LowerCaseAscii(name);
}

// --- TQMTInfo ---

std::string TQMTInfo::LinkFile() const
{
    // With no stored file the default lies in the program folder, named after the almanac code
    // last read.
    return m_linkFile.empty() ? ProgramFolder() + m_data.AlmanacCode + ".qmt" : m_linkFile;
}

std::string TQMTInfo::AlmanakFolder() const
{
    // Without any subkey under the almanacs' key, no candidate key is tried.
    if (!nfoPathHasSubKeys())
        return {};
    const std::string base = std::string(TVynAlmanak::kNfoPathKey) + "\\";
    const std::string& code = m_data.AlmanacCode;
    // Candidates are tried in this order: "NET_" plus the code, the bare code, and, for codes
    // containing "qel", "jup" plus the code's first run of digits. For example, "qel34x" gives
    // "jup34", and a code with no digits gives just "jup". The first key that exists supplies its
    // default value.
    std::vector<std::string> candidates{base + "NET_" + code, base + code};
    if (code.find("qel") != std::string::npos) {
        const auto first = std::find_if(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
        const auto last = std::find_if(first, code.end(), [](char c) { return c < '0' || c > '9'; });
        candidates.push_back(base + "jup" + std::string(first, last));
    }
    for (const std::string& key : candidates)
        if (RegistryKeyExists(key))
            return RegistryDefaultValue(key);
    return {};
}

bool TQMTInfo::ReadLinkFile()
{
    // Cleared first, so a failed read leaves the link with no data and no topics.
    m_data = QmtLinkData{};
    const std::string file = LinkFile();
    std::error_code error;
    const auto size = fs::file_size(FsPath(file), error);
    std::string bytes;
    QmtReadResult result = QmtReadResult::Malformed;
    // A file that is missing, larger than kMaxQmtFileSize or unreadable counts as malformed and is
    // logged. Other results that are not Ok fail without a message.
    if (!error && size <= kMaxQmtFileSize && ReadWholeFile(file, bytes))
        result = ParseQmt(bytes, m_data);
    if (result == QmtReadResult::Malformed)
        ShowErrorMessage("Almanakkoppeling " + file + " is onleesbaar en wordt overgeslagen.", true);
    if (result != QmtReadResult::Ok)
        return false;
    LoadAlmanakLibrary();
    return true;
}

bool TQMTInfo::LoadAlmanakLibrary()
{
    m_libraryFound = false;
    const std::string folder = AlmanakFolder();
    if (folder.empty())
        return false;
    // Only the existence of "<code>.dll" in the folder is recorded.
    m_libraryFound = FileExists(IncludeTrailingSlash(folder) + m_data.AlmanacCode + ".dll");
    return m_libraryFound;
}

// --- TVynAlmanak ---

TVynAlmanak::TVynAlmanak(QObject* owner, const std::string& programFile)
    : QObject(owner), m_ownProgramCode(ProgramCodeOf(programFile)), m_serverPath(kDefaultServerPath),
      m_xmlInhoudName(kDefaultXmlInhoudName)
{
    // Order matters: CheckNewerLinkFiles and PdfAvailable walk the links that ScanLinkFiles has
    // just built.
    ScanLinkFiles();
    CheckNewerLinkFiles();
    PdfAvailable();
}

TVynAlmanak::~TVynAlmanak() = default;

// An empty path restores the default server path; SetXMLInhoudName does the same with the default
// contents name.
void TVynAlmanak::SetServerPath(const std::string& path) { m_serverPath = path.empty() ? kDefaultServerPath : path; }

void TVynAlmanak::SetXMLInhoudName(const std::string& name)
{
    m_xmlInhoudName = name.empty() ? kDefaultXmlInhoudName : name;
}

void TVynAlmanak::ScanLinkFiles()
{
    // A rescan discards the earlier links; a folder that cannot be listed leaves none.
    m_links.clear();
    const std::string folder = NormalizeDirPath(ProgramFolder());
    std::error_code error;
    fs::directory_iterator it(FsPath(folder), error);
    if (error)
        return;
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : it) {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError))
            continue;
        const std::string name = FromFsPath(entry.path().filename());
        if (LowerCaseAscii(FileExtWithoutDot(name)) == "qmt")
            names.push_back(name);
    }
    // The directory's own order differs between file systems; a stable order makes the first PDF answer stable.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        auto link = std::make_unique<TQMTInfo>(*this);
        link->SetLinkFile(folder + name);
        link->ReadLinkFile();
        link->PdfFlag = false;
        // The key is the file name without extension, trimmed and in lower case, so "Abc.QMT" is
        // stored as "abc".
        m_links.emplace_back(LowerCaseAscii(Trim(RemoveExt(name))), std::move(link));
    }
}

void TVynAlmanak::CheckNewerLinkFiles()
{
    if (!nfoPathHasSubKeys())
        return;
    for (auto& [key, link] : m_links) {
        const std::string folder = link->AlmanakFolder();
        if (folder.empty())
            continue;
        const std::string candidate = IncludeTrailingSlash(folder) + link->Data().AlmanacCode + ".qmt";
        fs::file_time_type candidateTime;
        if (!modificationTime(candidate, candidateTime))
            continue;
        fs::file_time_type ownTime;
        // The almanac's copy replaces the link when the link's own file has no readable time or is
        // older. The replacement is then read, so a bad copy leaves the link with no data.
        if (!modificationTime(link->LinkFile(), ownTime) || ownTime < candidateTime) {
            link->SetLinkFile(candidate);
            link->ReadLinkFile();
        }
    }
}

bool TVynAlmanak::PdfAvailable()
{
    // Stops at the first link whose almanac has PDF data; only that link's PdfFlag is set, and the
    // flags of the links after it stay false.
    for (auto& [key, link] : m_links)
        if (PdfDataAvailable(link->Data().AlmanacCode)) {
            link->PdfFlag = true;
            return true;
        }
    return false;
}
