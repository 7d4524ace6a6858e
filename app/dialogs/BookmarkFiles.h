#pragma once

#include <string>
#include <string_view>
#include <vector>

// The two bookmark files: "_1.blz" holds the tree (one line per node in tree order, one tab per level below the
// top before the caption) and "_2.blz" the kind and target of each node ("F" or "B" followed by the page path).
// cp1252 text, CR LF line ends.

struct BookmarkLine
{
    int Level = 0; // 0 = the root
    std::string Caption;
    bool Folder = true;
    std::string Path;
};

// A caption as it is stored: leading blanks and tabs removed, tabs and line breaks made blanks, so it reads back
// as itself.
[[nodiscard]] std::string CleanBookmarkCaption(std::string_view caption);

// The lines of a text file (CR LF, LF or CR ends); a last empty line after the final break is not a line.
[[nodiscard]] std::vector<std::string> SplitBookmarkLines(std::string_view text);

// Reads the two files' lines into nodes. Every leading tab or blank counts as one level; a line more than one
// level deeper than the one before is read one level below it. False when the line counts differ; `nodes` is
// then empty.
[[nodiscard]] bool ParseBookmarkLines(const std::vector<std::string>& treeLines,
                                      const std::vector<std::string>& targetLines, std::vector<BookmarkLine>& nodes);

// The two files' texts for nodes in tree order.
void FormatBookmarkLines(const std::vector<BookmarkLine>& nodes, std::string& treeText, std::string& targetText);

// The file names: the data folder's pair and the pair next to the program, named after the program file.
struct BookmarkFileNames
{
    std::string Tree;
    std::string Targets;
};
[[nodiscard]] BookmarkFileNames DataFolderBookmarkFiles();
[[nodiscard]] BookmarkFileNames ProgramFolderBookmarkFiles();

// Reads the pair of the data folder, or the one next to the program when the data folder has neither file.
// A save that was killed half-way is first finished or undone, so the pair read is always one that was saved.
// A pair that is incomplete or whose line counts differ gives no nodes; a pair whose counts differ is first
// copied to ".bak" files (and logged), so the next save does not destroy it.
[[nodiscard]] std::vector<BookmarkLine> LoadBookmarkFiles();

// Writes both files of the data folder: both to temporary files first, then both renamed, the tree first; the
// next load completes a pair whose second rename did not happen. False (and the old files as they were) when a
// file cannot be written; the reason is in `error`.
bool SaveBookmarkFiles(const std::vector<BookmarkLine>& nodes, std::string* error = nullptr);
