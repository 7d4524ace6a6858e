/*
 * Builds the table of contents one entry at a time. Each entry gets a backslash path and a tree
 * node from the latest entry kept at each level, and entries can be found by page position, path
 * or description. SyncTocPosition keeps TocNr on the entry of the page on screen and records each
 * change in the back history. GoBack and GoForward move through that history with the caller's
 * GotoEntry callback. They change the deques only after the callback succeeds.
 */
#include "framework/VynToc.h"

#include "base/ScopeGuard.h"
#include "framework/VynTree.h"

int TVynToc::AddTocRec(const TTocRec& rec, int pageFormIndex, TVynTree* tree, const NodeAdded& nodeAdded)
{
    TTocRec entry = rec;
    entry.PageFormIndex = pageFormIndex;
    entry.TocPath.clear();
    const int level = rec.Level;
    // An entry needs an entry of the level above since the last shallower one; else it gets no node or path.
    if (level >= 1 && level <= kMaxLevel && (level == 1 || m_levelSet[static_cast<std::size_t>(level - 2)])) {
        const auto at = static_cast<std::size_t>(level - 1);
        // Example: level 1 "A" then level 2 "B" leave m_levelText as "\A" and "\B", so a page of B
        // gets the path "\A\B".
        m_levelText[at] = "\\" + rec.Caption;
        m_levelSet[at] = true;
        TVynTreeNode* node = nullptr;
        if (tree != nullptr)
            node =
                level == 1 ? tree->AddSibling(nullptr, rec.Caption) : tree->AddChild(m_levelNode[at - 1], rec.Caption);
        m_levelNode[at] = node;
        // Clearing the deeper levels makes each deeper entry need a fresh parent: after levels 1,
        // 2 and 3, a new level 2 resets level 3, so a following level 4 gets neither path nor
        // node.
        for (std::size_t deeper = at + 1; deeper < kMaxLevel; ++deeper) {
            m_levelText[deeper].clear();
            m_levelNode[deeper] = nullptr;
            m_levelSet[deeper] = false;
        }
        // Headings (Page -1) keep an empty path, so the path searches never match them.
        if (rec.Page >= 0)
            for (std::size_t i = 0; i <= at; ++i)
                entry.TocPath += m_levelText[i];
        if (node != nullptr) {
            // The callback sees the node before its Key and Hint are set.
            if (nodeAdded)
                nodeAdded(node);
            node->Key = entry.TocPath;
            node->Hint = rec.Hint;
        }
    }
    // Entries that fail the level check are still appended, so every call returns a fresh index.
    TocList.AddCopy(entry);
    return TocList.Count() - 1;
}

const TTocRec* TVynToc::Entry(int index) const
{
    return index >= 0 && index < TocList.Count() ? &TocList[index] : nullptr;
}

int TVynToc::FindTocEntry(int pageFormIndex, int page, int subKey) const
{
    for (int i = 0; i < TocList.Count(); ++i) {
        const TTocRec& e = TocList[i];
        if (e.PageFormIndex == pageFormIndex && e.Page == page && e.SubKey == subKey)
            return i;
    }
    return -1;
}

int TVynToc::FindTocByPathText(const std::string& text) const
{
    if (text.empty())
        return -1;
    for (int i = 0; i < TocList.Count(); ++i)
        if (TocList[i].TocPath.find(text) != std::string::npos)
            return i;
    return -1;
}

int TVynToc::FindTocByDescription(const std::string& text) const
{
    if (text.empty())
        return -1;
    for (int i = 0; i < TocList.Count(); ++i)
        if (TocList[i].Description.find(text) != std::string::npos)
            return i;
    return -1;
}

int TVynToc::SyncTocPosition(int pageFormIndex, int page, int subKey,
                             const std::function<void(const std::string& path)>& selectPath)
{
    // An entry that is already current calls no callback and adds no history, so syncing the same
    // page repeatedly does not grow the back history.
    if (const TTocRec* current = Entry(TocNr); current != nullptr && current->PageFormIndex == pageFormIndex &&
                                               current->Page == page && current->SubKey == subKey)
        return TocNr;
    const int found = FindTocEntry(pageFormIndex, page, subKey);
    if (found < 0)
        return -1;
    TocNr = found;
    if (selectPath)
        selectPath(TocList[found].TocPath);
    visit(found);
    return found;
}

void TVynToc::visit(int index)
{
    // While GoBack's gotoEntry runs, the page it lands on is only noted. GoBack records it after
    // moving the histories.
    if (m_goingBack) {
        m_landed = index;
        return;
    }
    // A repeat of the newest entry is skipped. Past 25 entries the oldest are dropped.
    if (!m_back.empty() && m_back.front() == index)
        return;
    m_back.push_front(index);
    if (m_back.size() > kBackHistoryMax)
        m_back.resize(kBackHistoryMax);
}

bool TVynToc::GoBack(const GotoEntry& gotoEntry)
{
    if (m_back.size() < 2)
        return false;
    // m_back[0] is the entry on screen. Example: back [7,3,9] goes to 3; on success, 7 goes to the
    // front of the forward history and back becomes [3,9].
    const int current = m_back[0];
    const int target = m_back[1];
    // The histories move only once the page change has succeeded: a refused leave keeps them in step with the
    // page still on screen.
    m_landed = -1;
    bool ok = false;
    {
        m_goingBack = true;
        ScopeExit done([this] { m_goingBack = false; });
        ok = gotoEntry(target);
    }
    if (!ok)
        return false;
    m_forward.push_front(current);
    if (m_forward.size() > kForwardHistoryMax)
        m_forward.resize(kForwardHistoryMax);
    m_back.pop_front();
    // If the callback showed a page other than the target, that page is recorded as the newest
    // entry.
    if (m_landed >= 0 && m_landed != target)
        visit(m_landed);
    return true;
}

bool TVynToc::GoForward(const GotoEntry& gotoEntry)
{
    if (m_forward.empty())
        return false;
    const int target = m_forward.front();
    if (!gotoEntry(target))
        return false;
    // Re-checked because gotoEntry may have changed the forward history, for instance through
    // ClearHistory.
    if (!m_forward.empty() && m_forward.front() == target)
        m_forward.pop_front();
    return true;
}

void TVynToc::ClearHistory()
{
    m_back.clear();
    m_forward.clear();
}
