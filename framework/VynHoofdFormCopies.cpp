// The record of an unclean end of a copy that runs beside the one holding the single-instance lock.
#include "framework/VynHoofdForm.h"

#include "base/FileUtils.h"
#include "base/wtAlg32Settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

// A record is named prefix, process id, suffix, for example "Naastkopie-1234.ini".
constexpr std::string_view kRecordPrefix = "Naastkopie-";
constexpr std::string_view kRecordSuffix = ".ini";
constexpr std::string_view kDocumentKey = "Huidige_Bestand=";
constexpr std::string_view kLostKey = "Wijzigingen_niet_opgeslagen=1";

// At least one character must lie between prefix and suffix, and every one of them must be a
// digit. "Naastkopie-.ini" fails the size test. The file being made, ".Naastkopie-12.ini.nieuw",
// fails the prefix test, so a scan skips it.
bool isRecordName(std::string_view name)
{
    if (name.size() <= kRecordPrefix.size() + kRecordSuffix.size() || !name.starts_with(kRecordPrefix) ||
        !name.ends_with(kRecordSuffix))
        return false;
    const std::string_view number =
        name.substr(kRecordPrefix.size(), name.size() - kRecordPrefix.size() - kRecordSuffix.size());
    return number.find_first_not_of("0123456789") == std::string_view::npos;
}

// Loops over partial writes and retries after EINTR. Any other error, or a write of zero bytes,
// gives false.
bool writeAllTo(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

void TVynHoofdForm::openCopyRecord()
{
    // Runs at most once, and only with a settings file, whose folder holds the records.
    if (m_ini == nullptr || m_copyRecord >= 0)
        return;
    const std::string folder = ExtractDirPart(m_ini->FileName());
    const std::string name = std::string(kRecordPrefix) + std::to_string(::getpid()) + std::string(kRecordSuffix);
    // Made and locked under a name of its own first, so the start holding the lock never takes it for the record of
    // a copy that has gone.
    const std::string making = folder + "." + name + ".nieuw";
    // O_EXCL makes the open fail if the file already exists. The mode 0600 leaves the file to its
    // owner.
    const int fd = ::open(FsPath(making).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // The lock belongs to the open file, so it survives the rename. On any failure the file being
    // made is removed.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::rename(FsPath(making).c_str(), FsPath(folder + name).c_str()) != 0) {
        ::unlink(FsPath(making).c_str());
        ::close(fd);
        return;
    }
    // The descriptor stays open so the lock lasts as long as the process does. An unclean end
    // frees the lock but leaves the record on disk.
    m_copyRecord = fd;
    m_copyRecordName = folder + name;
}

void TVynHoofdForm::closeCopyRecord(bool lost)
{
    if (m_copyRecord < 0)
        return;
    // The document and the lost key replace the contents. If either the truncate or the write
    // fails, the record is removed instead of being left half written.
    if (lost) {
        const std::string record = std::string(kDocumentKey) + CurrentDocument() + "\n" + std::string(kLostKey) + "\n";
        if (::ftruncate(m_copyRecord, 0) != 0 || !writeAllTo(m_copyRecord, record))
            (void)::unlink(FsPath(m_copyRecordName).c_str());
        else
            (void)::fsync(m_copyRecord);
    } else {
        (void)::unlink(FsPath(m_copyRecordName).c_str());
    }
    ::close(m_copyRecord);
    // The next call returns at once.
    m_copyRecord = -1;
}

void TVynHoofdForm::readCopyRecords()
{
    // Both results start fresh on each scan.
    CopiesLostChanges.clear();
    OtherCopyRuns = false;
    if (m_ini == nullptr)
        return;
    const std::string folder = ExtractDirPart(m_ini->FileName());
    std::error_code ec;
    std::filesystem::directory_iterator it(FsPath(folder), ec);
    if (ec)
        return;
    for (const std::filesystem::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        if (!isRecordName(name))
            continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st
        {};
        // Only regular files owned by the same effective user are read.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
            ::close(fd);
            continue;
        }
        // Still locked: that copy runs.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            OtherCopyRuns = true;
            ::close(fd);
            continue;
        }
        std::string bytes;
        // Reads at most 64 KiB. A record without the lost key, such as the empty file a crashed
        // copy leaves, is only removed.
        if (ReadWholeFile(FromFsPath(entry.path()), bytes, nullptr, 64 * 1024) &&
            bytes.find(std::string(kLostKey) + "\n") != std::string::npos) {
            std::string document;
            // The name comes from the first line only. For "Huidige_Bestand=/d/Jansen\n…",
            // document is "/d/Jansen"; with no newline, the substring runs to the end.
            if (bytes.starts_with(kDocumentKey))
                document = bytes.substr(kDocumentKey.size(), bytes.find('\n') - kDocumentKey.size());
            // An empty name still counts as a copy that lost changes.
            CopiesLostChanges.push_back(document);
            // Temp files left beside the named document are removed.
            if (!document.empty())
                RemoveLeftTempFiles(document + "." + DocumentExtension());
        }
        (void)::unlink(entry.path().c_str());
        ::close(fd);
    }
}
