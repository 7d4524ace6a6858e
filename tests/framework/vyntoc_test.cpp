/*
 * Tests TVynToc, the table of contents built from ApplicationTocTables, together with a TVynTree.
 * It covers the paths and tree nodes derived from each record's Level, lookups by path text, by
 * form, page and sub-key, and by description, and the back and forward histories. Contents adds
 * every record of each table, using the table's position as its form index. Screen stands in for
 * the page forms: it calls SyncTocPosition after each showing, so the toc records the move in its
 * history.
 */
#include "TocTables.h"

#include "framework/VynToc.h"
#include "framework/VynTree.h"

#include <gtest/gtest.h>

using namespace fwtest;

namespace {

// The four tables added in registry order, with a tree.
struct Contents
{
    Contents()
    {
        // Tables count from 0 in registry order, so the second table's records get PageFormIndex
        // 1, as TocList[5] shows.
        int formIndex = 0;
        for (const auto& [name, recs] : ApplicationTocTables()) {
            for (const TTocRec& rec : recs)
                toc.AddTocRec(rec, formIndex, &tree, [&](TVynTreeNode*) { ++nodesAdded; });
            ++formIndex;
        }
    }
    TVynTree tree;
    TVynToc toc;
    int nodesAdded = 0;
};

} // namespace

TEST(VynToc, TheFourTablesGivePathsAndNodes)
{
    Contents c;
    // 25 records each added a node, but only 21 got a path. The "Bezit" caption, for example, has
    // an empty path.
    EXPECT_EQ(c.toc.Count(), 25);
    EXPECT_EQ(c.nodesAdded, 25);
    int paths = 0;
    for (const TTocRec& e : c.toc.TocList)
        paths += e.TocPath.empty() ? 0 : 1;
    EXPECT_EQ(paths, 21);
    struct Case
    {
        const char* caption;
        const char* path;
    };
    const Case cases[] = {
        {"Personen", "\\Personalia\\Personen"},
        {"Ouderlijke boedelverd. (kindsdeel)", "\\Testament\\Ouderlijke boedelverd. (kindsdeel)"},
        {"Resultaten", "\\Scenarios\\Resultaten"},
        {"Bezit", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.caption);
        int found = -1;
        for (int i = 0; i < c.toc.Count(); ++i)
            if (c.toc.TocList[i].Caption == k.caption)
                found = i;
        ASSERT_GE(found, 0);
        EXPECT_EQ(c.toc.TocList[found].TocPath, k.path);
    }
    // Headings: roots without a key; pages: children keyed by their path.
    TVynTreeNode* bezit = c.tree.FindByPath("\\Bezit");
    ASSERT_NE(bezit, nullptr);
    EXPECT_EQ(bezit->Key, "");
    ASSERT_NE(c.tree.FindByPath("\\Bezit\\Vermogen ouder 1"), nullptr);
    EXPECT_EQ(c.tree.FindByPath("\\Bezit\\Vermogen ouder 1")->Key, "\\Bezit\\Vermogen ouder 1");
    EXPECT_EQ(c.toc.TocList[5].PageFormIndex, 1);
}

TEST(VynToc, Lookups)
{
    Contents c;
    struct Case
    {
        const char* text;
        const char* expected; // caption, nullptr: none
    };
    // "ouder 1" finds an entry by a fragment, and "\\Bezit" resolves to "Gezamenlijk vermogen". A
    // lower-case full path, the empty string and an unknown path give -1.
    const Case cases[] = {
        {"ouder 1", "Verwachtingen ouder 1"},
        {"\\Bezit", "Gezamenlijk vermogen"},
        {"\\personalia\\personen", nullptr},
        {"", nullptr},
        {"\\Onbekend", nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        const int i = c.toc.FindTocByPathText(k.text);
        if (k.expected == nullptr)
            EXPECT_EQ(i, -1);
        else
            EXPECT_EQ(c.toc.Entry(i)->Caption, k.expected);
    }
    // Form 2, page 3, sub-key 0 finds an entry, while sub-key 1 of the same page does not.
    EXPECT_EQ(c.toc.Entry(c.toc.FindTocEntry(2, 3, 0))->Caption, "Ouderlijke boedelverd. (kindsdeel)");
    EXPECT_EQ(c.toc.FindTocEntry(2, 3, 1), -1); // an unknown sub-key
    EXPECT_EQ(c.toc.FindTocByDescription("x"), -1);
}

TEST(VynToc, EntriesWithoutTheLevelAboveGetNoNodeOrPath)
{
    TVynTree tree;
    TVynToc toc;
    const auto rec = [](const char* caption, int level, int page) {
        TTocRec r;
        r.Caption = caption;
        r.Level = level;
        r.Page = page;
        return r;
    };
    // A level 2 record before any level 1 gets neither a path nor a node.
    toc.AddTocRec(rec("Los", 2, 0), 0, &tree); // no level 1 yet
    toc.AddTocRec(rec("Kop", 1, -1), 0, &tree);
    toc.AddTocRec(rec("Pagina", 2, 0), 0, &tree);
    // "Diep" sits under Kop and Pagina, so its path is "\\Kop\\Pagina\\Diep".
    toc.AddTocRec(rec("Diep", 3, 1), 0, &tree);
    toc.AddTocRec(rec("Kop2", 1, -1), 0, &tree);
    // After "Kop2" there is no level 2, so "Wees" stays without a path and Kop2 has no children.
    // "Zes" at level 6 fares the same.
    toc.AddTocRec(rec("Wees", 3, 2), 0, &tree); // level 2 of the new heading missing
    toc.AddTocRec(rec("Zes", 6, 3), 0, &tree);
    ASSERT_EQ(toc.Count(), 7);
    EXPECT_EQ(toc.TocList[0].TocPath, "");
    EXPECT_EQ(toc.TocList[3].TocPath, "\\Kop\\Pagina\\Diep");
    EXPECT_EQ(toc.TocList[5].TocPath, "");
    EXPECT_EQ(toc.TocList[6].TocPath, "");
    EXPECT_EQ(tree.FindByPath("\\Los"), nullptr);
    EXPECT_EQ(tree.FindByPath("\\Kop\\Pagina\\Wees"), nullptr);
    EXPECT_EQ(tree.FindByPath("\\Kop2")->FirstChild, nullptr);
}

namespace {

// A screen that shows one entry at a time and syncs the contents after each change, as the page forms do.
struct Screen
{
    explicit Screen(Contents& contents) : c(contents) {}
    bool Show(int index)
    {
        // A refusing page re-syncs to the page still shown and reports failure, as a page form
        // that will not be left does.
        if (refuse) {
            sync(shown); // the page base syncs to the page still on screen
            return false;
        }
        shown = index;
        sync(shown);
        return true;
    }
    void sync(int index)
    {
        const TTocRec* e = c.toc.Entry(index);
        c.toc.SyncTocPosition(e->PageFormIndex, e->Page, e->SubKey, [&](const std::string& p) { selected = p; });
    }
    TVynToc::GotoEntry Goto()
    {
        // Adapts Show to the GotoEntry callback that GoBack and GoForward use.
        return [this](int i) { return Show(i); };
    }
    Contents& c;
    int shown = -1;
    bool refuse = false;
    std::string selected;
};

// Indices of entries that are not headings, so every visit opens a real page.
std::vector<int> pageEntries(const TVynToc& toc)
{
    std::vector<int> pages;
    for (int i = 0; i < toc.Count(); ++i)
        if (!toc.TocList[i].IsHeading())
            pages.push_back(i);
    return pages;
}

} // namespace

TEST(VynTocHistory, ThirtyChangesAndTheLimits)
{
    Contents c;
    Screen s(c);
    const std::vector<int> pages = pageEntries(c.toc);
    std::vector<int> visited;
    // Thirty visits cycle through the pages. The back history keeps 25, newest first.
    for (int i = 0; i < 30; ++i) {
        visited.push_back(pages[static_cast<std::size_t>(i) % pages.size()]);
        s.Show(visited.back());
    }
    EXPECT_EQ(c.toc.BackHistory().size(), 25U);
    EXPECT_EQ(c.toc.BackHistory().front(), visited.back());
    EXPECT_EQ(s.selected, c.toc.TocList[visited.back()].TocPath);
    int backs = 0;
    while (c.toc.GoBack(s.Goto()))
        ++backs;
    // 25 entries allow 24 steps back, since the newest is the page on screen. The last entry kept
    // is visited[30 - 25] = visited[5].
    EXPECT_EQ(backs, 24);
    EXPECT_EQ(s.shown, visited[5]);
    // The forward history is capped at 20: visited[6] to visited[25], the page left last first.
    ASSERT_EQ(c.toc.ForwardHistory().size(), 20U);
    // The entries left most recently, newest first.
    for (std::size_t i = 0; i < 20; ++i)
        EXPECT_EQ(c.toc.ForwardHistory()[i], visited[6 + i]) << i;
}

TEST(VynTocHistory, BackOnceThenNothing)
{
    Contents c;
    Screen s(c);
    s.Show(1);
    // With one page shown there is nothing to go back to.
    EXPECT_FALSE(c.toc.GoBack(s.Goto()));
    s.Show(2);
    EXPECT_TRUE(c.toc.GoBack(s.Goto()));
    EXPECT_EQ(s.shown, 1);
    EXPECT_EQ(c.toc.TocNr, 1);
    EXPECT_FALSE(c.toc.GoBack(s.Goto()));
    EXPECT_EQ(s.shown, 1);
}

TEST(VynTocHistory, ForwardOpensTheEntryLeftByBack)
{
    Contents c;
    Screen s(c);
    s.Show(1);
    s.Show(2);
    ASSERT_TRUE(c.toc.GoBack(s.Goto()));
    s.Show(7); // a click on another page
    // A new click does not clear the forward history, so 2 can still be reached. Afterwards the
    // back history reads 2, 7, 1, newest first.
    ASSERT_TRUE(c.toc.GoForward(s.Goto()));
    EXPECT_EQ(s.shown, 2);
    EXPECT_TRUE(c.toc.ForwardHistory().empty());
    EXPECT_EQ(c.toc.BackHistory(), (std::deque<int>{2, 7, 1}));
    EXPECT_FALSE(c.toc.GoForward(s.Goto()));
}

TEST(VynTocHistory, RefusedLeaveKeepsTheHistories)
{
    Contents c;
    Screen s(c);
    s.Show(1);
    s.Show(2);
    s.Show(3);
    ASSERT_TRUE(c.toc.GoBack(s.Goto()));
    const std::deque<int> back = c.toc.BackHistory();
    const std::deque<int> forward = c.toc.ForwardHistory();
    s.refuse = true;
    // Both moves fail while the page refuses, and neither history nor TocNr changes.
    EXPECT_FALSE(c.toc.GoBack(s.Goto()));
    EXPECT_FALSE(c.toc.GoForward(s.Goto()));
    EXPECT_EQ(c.toc.BackHistory(), back);
    EXPECT_EQ(c.toc.ForwardHistory(), forward);
    EXPECT_EQ(s.shown, 2);
    EXPECT_EQ(c.toc.TocNr, 2);
    s.refuse = false;
    EXPECT_TRUE(c.toc.GoBack(s.Goto()));
    EXPECT_EQ(s.shown, 1);
}
