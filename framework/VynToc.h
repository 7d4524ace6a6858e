#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class TVynTree;
class TVynTreeNode;

// One entry of the table of contents: a level-1 heading of a page form (page -1) or a page of it.
struct TTocRec
{
    std::string Caption;
    std::string Description;
    int Level = 1; // 1 .. 5
    int Page = -1; // -1: a heading
    int PageFormIndex = -1;
    int SubKey = 0; // position inside the page; 0: none
    int WarningLevel = 0;
    int PersistentWarningLevel = 0;
    std::string SearchText;
    std::string Hint;
    std::string TocPath; // "\Personalia\Personen"

    [[nodiscard]] bool IsHeading() const { return Page < 0; }
};

// A contents entry of a page form: its caption, level and page (-1 for a heading).
[[nodiscard]] inline TTocRec TocEntry(const char* caption, int level, int page)
{
    TTocRec rec;
    rec.Caption = caption;
    rec.Level = level;
    rec.Page = page;
    return rec;
}

// A list of entries that holds its own copies.
class TTocList
{
public:
    void AddCopy(const TTocRec& rec) { m_entries.push_back(rec); }
    void Clear() { m_entries.clear(); }
    [[nodiscard]] int Count() const { return static_cast<int>(m_entries.size()); }
    [[nodiscard]] const TTocRec& operator[](int index) const { return m_entries.at(static_cast<std::size_t>(index)); }
    [[nodiscard]] TTocRec& operator[](int index) { return m_entries.at(static_cast<std::size_t>(index)); }
    [[nodiscard]] auto begin() const { return m_entries.begin(); }
    [[nodiscard]] auto end() const { return m_entries.end(); }

private:
    std::vector<TTocRec> m_entries;
};

// The main window's table of contents and navigation history, apart from the window: entries with their page
// paths and tree nodes, the current entry TocNr, and the back and forward histories (entry indices, newest
// first). Tested in tests/framework/vyntoc_test.cpp.
class TVynToc
{
public:
    static constexpr int kMaxLevel = 5;
    static constexpr std::size_t kBackHistoryMax = 25;
    static constexpr std::size_t kForwardHistoryMax = 20;

    // Called for every tree node AddTocRec adds.
    using NodeAdded = std::function<void(TVynTreeNode* node)>;
    // Brings an entry on screen; false when the page could not be shown (a refused leave, no page).
    using GotoEntry = std::function<bool(int index)>;

    TTocList TocList;
    int TocNr = -1;

    // Appends a copy of the entry with its PageFormIndex and, for levels 1 to 5 below an entry of the level
    // above, its path ("\Heading\Page") and a node in `tree` (when given) whose key is the path of a page; a
    // heading gets no path. An entry of another level, or one with no entry of the level above, gets neither.
    // The index of the new entry.
    int AddTocRec(const TTocRec& rec, int pageFormIndex, TVynTree* tree, const NodeAdded& nodeAdded = {});
    [[nodiscard]] int Count() const { return TocList.Count(); }
    [[nodiscard]] const TTocRec* Entry(int index) const;
    // The first entry of the page form, page and sub-key; -1 when none.
    [[nodiscard]] int FindTocEntry(int pageFormIndex, int page, int subKey) const;
    // The first entry whose path (description) holds the text, case-sensitive; -1 when none or the text is empty.
    [[nodiscard]] int FindTocByPathText(const std::string& text) const;
    [[nodiscard]] int FindTocByDescription(const std::string& text) const;

    // After the page on screen changed: TocNr follows it and the entry goes to the front of the back history.
    // The index found, or -1 when no entry has these values (TocNr then stays). `selectPath` is called with the
    // path of a newly current entry.
    int SyncTocPosition(int pageFormIndex, int page, int subKey,
                        const std::function<void(const std::string& path)>& selectPath = {});
    // Back to the entry before the current one; the histories change only when `gotoEntry` succeeded.
    bool GoBack(const GotoEntry& gotoEntry);
    // To the entry GoBack left last; the forward history changes only when `gotoEntry` succeeded.
    bool GoForward(const GotoEntry& gotoEntry);
    void ClearHistory();
    [[nodiscard]] const std::deque<int>& BackHistory() const { return m_back; }
    [[nodiscard]] const std::deque<int>& ForwardHistory() const { return m_forward; }

private:
    void visit(int index);

    std::array<std::string, kMaxLevel> m_levelText;
    std::array<TVynTreeNode*, kMaxLevel> m_levelNode{};
    std::array<bool, kMaxLevel> m_levelSet{};
    std::deque<int> m_back;
    std::deque<int> m_forward;
    bool m_goingBack = false;
    int m_landed = -1;
};
