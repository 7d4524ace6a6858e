// The bookmark files: any pair of texts (the input split at its first NUL byte into the tree file and the
// targets file) is read or refused; nodes read are written and read back to the same nodes.

#include "app/dialogs/BookmarkFiles.h"
#include "fuzz/FuzzSupport.h"

#include <string>
#include <string_view>

namespace {

// Feeds any pair of texts to the bookmark parser. A refused pair must give no nodes and must have
// unequal line counts. In the accepted nodes, each level may be at most one deeper than the one
// before. Formatting those nodes and parsing them again must give the same nodes.
constexpr const char* kHarness = "bookmarks";

bool sameNodes(const std::vector<BookmarkLine>& a, const std::vector<BookmarkLine>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Nodes count as equal only when level, caption, folder flag and path all match.
        if (a[i].Level != b[i].Level || a[i].Caption != b[i].Caption || a[i].Folder != b[i].Folder ||
            a[i].Path != b[i].Path)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // With no NUL, the whole input is the tree and the targets are empty. For example, "a\0b\0c"
    // gives tree "a" and targets "b\0c".
    const std::size_t split = input.find('\0');
    const std::string_view tree = input.substr(0, split);
    const std::string_view targets = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

    const std::vector<std::string> treeLines = SplitBookmarkLines(tree);
    const std::vector<std::string> targetLines = SplitBookmarkLines(targets);
    std::vector<BookmarkLine> nodes;
    if (!ParseBookmarkLines(treeLines, targetLines, nodes)) {
        FUZZ_CHECK(kHarness, nodes.empty(), "a refused pair gave nodes");
        FUZZ_CHECK(kHarness, treeLines.size() != targetLines.size(), "a pair of equal counts was refused");
        return 0;
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // The first node must be at level 0. After a node at level 2, the next may be at level 0
        // through 3.
        const int limit = i == 0 ? 0 : nodes[i - 1].Level + 1;
        FUZZ_CHECK(kHarness, nodes[i].Level >= 0 && nodes[i].Level <= limit, "a node lies too deep");
    }
    std::string treeText;
    std::string targetText;
    FormatBookmarkLines(nodes, treeText, targetText);
    std::vector<BookmarkLine> again;
    FUZZ_CHECK(kHarness, ParseBookmarkLines(SplitBookmarkLines(treeText), SplitBookmarkLines(targetText), again),
               "written files are refused");
    FUZZ_CHECK(kHarness, sameNodes(nodes, again), "written files read back to other nodes");
    return 0;
}
