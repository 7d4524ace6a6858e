#include "app/dialogs/BookmarkFiles.h"

#include "app/TmMainLink.h"
#include "base/FileUtils.h"
#include "base/wtAlg32.h"
#include "base/wtAlg32Settings.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

BookmarkFileNames namesIn(const std::string& folder)
{
    const std::string base = IncludeTrailingSlash(folder) + RemoveExt(ExtractNamePart(ProgramFileName()));
    return {base + "_1.blz", base + "_2.blz"};
}

bool readLines(const std::string& file, std::vector<std::string>& lines)
{
    std::string text;
    if (!FileExists(file) || !ReadWholeFile(file, text))
        return false;
    lines = SplitBookmarkLines(text);
    return true;
}

// A save writes "_1.blz.tmp" and then "_2.blz.tmp" in full, then renames the first and then the second. A kill
// in between leaves one of two states, told apart by the temporaries: "_1.blz.tmp" still there means nothing
// was renamed (the old pair holds and the temporaries go); only "_2.blz.tmp" left means the new tree is in
// place and its targets wait beside it, so that rename is finished now. Returns the targets file to read.
std::string finishInterruptedSave(const BookmarkFileNames& files)
{
    const std::string treeTemp = files.Tree + ".tmp";
    const std::string targetTemp = files.Targets + ".tmp";
    std::error_code ec;
    // Looked at as the names themselves: a link planted there is neither followed nor taken for a save's file.
    const auto present = [](const std::string& file) {
        struct stat st
        {};
        return ::lstat(FsPath(file).c_str(), &st) == 0;
    };
    if (present(treeTemp)) {
        fs::remove(FsPath(treeTemp), ec);
        fs::remove(FsPath(targetTemp), ec);
        return files.Targets;
    }
    if (!present(targetTemp))
        return files.Targets;
    // Only a regular file of the user's own is a save's temporary; anything else at its name goes.
    struct stat st
    {};
    if (::lstat(FsPath(targetTemp).c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        fs::remove(FsPath(targetTemp), ec);
        return files.Targets;
    }
    if (!fs::exists(FsPath(files.Tree), ec))
        return files.Targets;
    fs::rename(FsPath(targetTemp), FsPath(files.Targets), ec);
    // A folder that cannot be written to: the new targets are read where they are.
    return ec ? targetTemp : files.Targets;
}

bool writeSynced(const std::string& file, const std::string& text)
{
    // A new file of our own: whatever holds the name (a link planted there, a FIFO) goes, and is never followed.
    const fs::path path = FsPath(file);
    (void)::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = true;
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    // On disk before any rename: the renames are what makes the pair current.
    ok = ::fsync(fd) == 0 && ok;
    return ::close(fd) == 0 && ok;
}

} // namespace

std::string CleanBookmarkCaption(std::string_view caption)
{
    std::string out(caption);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    out.erase(0, out.find_first_not_of(' ') == std::string::npos ? out.size() : out.find_first_not_of(' '));
    return out;
}

std::vector<std::string> SplitBookmarkLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else
            line.push_back(c);
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

bool ParseBookmarkLines(const std::vector<std::string>& treeLines, const std::vector<std::string>& targetLines,
                        std::vector<BookmarkLine>& nodes)
{
    nodes.clear();
    if (treeLines.size() != targetLines.size())
        return false;
    int previous = -1;
    for (std::size_t i = 0; i < treeLines.size(); ++i) {
        const std::string& line = treeLines[i];
        const std::size_t indent = std::min(line.find_first_not_of(" \t"), line.size());
        BookmarkLine node;
        // The first line is the top; a jump of more than one level is read one level below the line before.
        node.Level = std::min(static_cast<int>(std::min<std::size_t>(indent, 1000)), previous + 1);
        // Only the first line is the top: the root folder holds everything else.
        if (i > 0)
            node.Level = std::max(node.Level, 1);
        // A tab inside a caption is written as a blank: read it as one, so that a save keeps what was read.
        node.Caption = CleanBookmarkCaption(line.substr(indent));
        node.Folder = !targetLines[i].empty() && targetLines[i][0] == 'F';
        node.Path = targetLines[i].empty() ? std::string() : targetLines[i].substr(1);
        previous = node.Level;
        nodes.push_back(std::move(node));
    }
    return true;
}

void FormatBookmarkLines(const std::vector<BookmarkLine>& nodes, std::string& treeText, std::string& targetText)
{
    treeText.clear();
    targetText.clear();
    for (const BookmarkLine& node : nodes) {
        treeText.append(static_cast<std::size_t>(std::max(0, node.Level)), '\t');
        treeText += CleanBookmarkCaption(node.Caption);
        treeText += "\r\n";
        targetText += node.Folder ? 'F' : 'B';
        targetText += node.Path;
        targetText += "\r\n";
    }
}

BookmarkFileNames DataFolderBookmarkFiles() { return namesIn(GetDataDir()); }

BookmarkFileNames ProgramFolderBookmarkFiles() { return namesIn(ProgramFolder()); }

std::vector<BookmarkLine> LoadBookmarkFiles()
{
    BookmarkFileNames files = DataFolderBookmarkFiles();
    files.Targets = finishInterruptedSave(files);
    if (!FileExists(files.Tree) && !FileExists(files.Targets))
        files = ProgramFolderBookmarkFiles();
    std::vector<std::string> treeLines;
    std::vector<std::string> targetLines;
    const bool haveTree = readLines(files.Tree, treeLines);
    const bool haveTargets = readLines(files.Targets, targetLines);
    std::vector<BookmarkLine> nodes;
    if (!haveTree || !haveTargets)
        return nodes;
    if (!ParseBookmarkLines(treeLines, targetLines, nodes)) {
        // Keep the refused pair: the next save would overwrite it with an empty tree.
        const bool kept = CopyFileKeepDate(files.Tree, files.Tree + ".bak", false) &&
                          CopyFileKeepDate(files.Targets, files.Targets + ".bak", false);
        ShowErrorMessage("Bladwijzerbestanden " + files.Tree + " en " + files.Targets +
                             " passen niet bij elkaar en zijn niet gelezen" +
                             (kept ? "; ze zijn bewaard als .bak." : "; ze konden niet worden bewaard."),
                         true);
    }
    return nodes;
}

bool SaveBookmarkFiles(const std::vector<BookmarkLine>& nodes, std::string* error)
{
    std::string treeText;
    std::string targetText;
    FormatBookmarkLines(nodes, treeText, targetText);
    const BookmarkFileNames files = DataFolderBookmarkFiles();
    std::error_code ec;
    fs::create_directories(FsPath(ExtractDirPart(files.Tree)), ec);
    const std::string treeTemp = files.Tree + ".tmp";
    const std::string targetTemp = files.Targets + ".tmp";
    // The order of the writes and renames is what the next load relies on after a kill.
    if (!writeSynced(treeTemp, treeText) || !writeSynced(targetTemp, targetText)) {
        fs::remove(FsPath(treeTemp), ec);
        fs::remove(FsPath(targetTemp), ec);
        if (error != nullptr)
            *error = "Kan " + files.Tree + " niet schrijven";
        return false;
    }
    fs::rename(FsPath(treeTemp), FsPath(files.Tree), ec);
    if (ec) {
        if (error != nullptr)
            *error = "Kan " + files.Tree + " niet vervangen: " + ec.message();
        fs::remove(FsPath(treeTemp), ec);
        fs::remove(FsPath(targetTemp), ec);
        return false;
    }
    fs::rename(FsPath(targetTemp), FsPath(files.Targets), ec);
    if (ec) {
        // The new tree is in place: its targets stay beside it for the next load, which reads them.
        if (error != nullptr)
            *error = "Kan " + files.Targets + " niet vervangen: " + ec.message();
        return false;
    }
    return true;
}
