/*
 * Works out where the tree view's rows lie and moves them. A node has a row when it and all its
 * ancestors are Shown and the ancestors are Expanded. Rows are laid out downward from the
 * effective top item, in pre-order over the whole forest of roots, so scrolling only has to change
 * m_topItem. Selecting, expanding and scrolling each run inside ChangeRows, which compares the row
 * looks before and after, and most of them end in RowsChanged so that the button states follow. In
 * the collapse style, ShowNodePath rewrites Shown and Expanded of every node so that only the path
 * to one node stays open, with one list beside it.
 */
#include "framework/VynTreeView.h"

// Where rows are: which nodes have a row, their rectangles, hit testing, and the accordion and scrolling that
// move them.

namespace {

// The next node in pre-order; into the children only with `descend`.
TVynTreeNode* nextPreorder(TVynTreeNode* node, bool descend)
{
    // Without descend a node's subtree is skipped: for a root A with children A1 and A2 and a next
    // root B, nextPreorder(A, false) gives B while nextPreorder(A, true) gives A1.
    if (descend && node->FirstChild != nullptr)
        return node->FirstChild;
    // Climbs until an ancestor has a next sibling; roots are linked as siblings, so after the last
    // node under a root this reaches the next root, and after the last root it gives null.
    while (node != nullptr && node->NextSibling == nullptr)
        node = node->Parent;
    return node != nullptr ? node->NextSibling : nullptr;
}

// Every node of the tree, pre-order.
template <typename F>
void forAllNodes(TVynTree& tree, F f)
{
    // Starts at the tree's first root and always descends, so collapsed and hidden nodes are
    // visited too.
    for (TVynTreeNode* n = tree.Root; n != nullptr; n = nextPreorder(n, true))
        f(n);
}

} // namespace

// --- geometry ---

bool TVynTreeView::IsNodeShown(const TVynTreeNode* node) const
{
    // A node needs its own Shown and, for each ancestor, Shown and Expanded; a node without view
    // data never has a row.
    const TVynTreeViewNodeData* d = DataOf(node);
    if (d == nullptr || !d->Shown)
        return false;
    for (const TVynTreeNode* p = node->Parent; p != nullptr; p = p->Parent) {
        const TVynTreeViewNodeData* pd = DataOf(p);
        if (pd == nullptr || !pd->Shown || !pd->Expanded)
            return false;
    }
    return true;
}

// A null m_topItem stands for the first root, which is also where ScrollUp leaves it once no
// earlier shown node exists.
TVynTreeNode* TVynTreeView::EffectiveTopItem() const { return m_topItem != nullptr ? m_topItem : m_items->Root; }

void TVynTreeView::ForEachRow(const RowCallback& callback)
{
    int y = RowAreaTop();
    const int end = RowAreaBottom();
    // Descends only into expanded nodes, so a collapsed node's children are not even visited;
    // nodes that fail IsNodeShown take no height.
    for (TVynTreeNode* n = EffectiveTopItem(); n != nullptr; n = nextPreorder(n, DataOf(n)->Expanded)) {
        if (!IsNodeShown(n))
            continue;
        const int h = DataOf(n)->RowHeight();
        if (!callback(n, QRect(0, y, width(), h)))
            return;
        y += h;
        // The test comes after the row is passed on, so a last, partly cut-off row is still
        // reported: with a row area from 20 to 100 and rows 30 high, rows start at 20, 50 and 80,
        // and the walk stops when y reaches 110.
        if (y > end)
            return;
    }
}

bool TVynTreeView::GetRowRect(TVynTreeNode* node, QRect& rect)
{
    // Only rows walked from the current top item count, so false means the node lies above the top
    // item, is hidden or lies below the row area; Select relies on this to decide whether to
    // scroll.
    rect = QRect();
    bool found = false;
    ForEachRow([&](TVynTreeNode* n, const QRect& row) {
        if (n != node)
            return true;
        rect = row;
        found = true;
        return false;
    });
    return found;
}

TVynTreeNode* TVynTreeView::NodeAt(int x, int y)
{
    TVynTreeNode* hit = nullptr;
    ForEachRow([&](TVynTreeNode* n, const QRect& row) {
        const TVynTreeViewNodeData* d = DataOf(n);
        // The hit band leaves out the row's top and bottom margins and the indent strip left of
        // NodeIndent, so a click there finds no node.
        const int top = row.top() + d->ItemTopMargin;
        const int bottom = row.top() + row.height() - d->ItemBottomMargin;
        if (x >= d->NodeIndent && x <= width() && y >= top && y <= bottom) {
            hit = n;
            return false;
        }
        return true;
    });
    return hit;
}

TVynTreeNode* TVynTreeView::NextShownNode(TVynTreeNode* node) const
{
    if (node == nullptr)
        return nullptr;
    // Always descends but skips, through IsNodeShown, every node with a hidden or collapsed
    // ancestor, so the result is the next row the view would draw.
    for (TVynTreeNode* n = nextPreorder(node, true); n != nullptr; n = nextPreorder(n, true))
        if (IsNodeShown(n))
            return n;
    return nullptr;
}

TVynTreeNode* TVynTreeView::PrevShownNode(TVynTreeNode* node) const
{
    if (node == nullptr)
        return nullptr;
    TVynTreeNode* subtree = nullptr;
    // For a node under a root only that root's subtree is searched, forward from the root, keeping
    // the last shown node before the given one; for a root the search takes the nearest earlier
    // shown root and the last shown node of its whole subtree. Example: roots A (expanded,
    // children A1, A2) and B give PrevShownNode(B) = A2 and PrevShownNode(A2) = A1.
    if (node->Parent != nullptr) {
        subtree = TVynTree::RootAncestor(node);
    } else {
        subtree = node->PrevSibling;
        while (subtree != nullptr && !IsNodeShown(subtree))
            subtree = subtree->PrevSibling;
    }
    // The first root, or a root with no shown root before it, has no previous node.
    if (subtree == nullptr)
        return nullptr;
    TVynTreeNode* last = nullptr;
    // Pre-order through the subtree only, up to the node.
    for (TVynTreeNode* n = subtree; n != nullptr && n != node;) {
        if (IsNodeShown(n))
            last = n;
        if (n->FirstChild != nullptr) {
            n = n->FirstChild;
            continue;
        }
        // The climb stops at subtree, so the walk never leaves it; reaching subtree again ends the
        // loop.
        while (n != subtree && n->NextSibling == nullptr)
            n = n->Parent;
        n = n == subtree ? nullptr : n->NextSibling;
    }
    return last;
}

// --- accordion, selection, scrolling ---

void TVynTreeView::ShowNodePath(TVynTreeNode* node, bool expandSelf)
{
    // In the collapse style every node is first collapsed and, unless KeepVisible, hidden; then
    // only the path to the node and one list beside it are shown again. The normal style only
    // expands the ancestors and leaves Shown alone.
    const bool collapse = Style == TTreeStyle::tsCollapse;
    if (collapse)
        forAllNodes(*m_items, [](TVynTreeNode* n) {
            TVynTreeViewNodeData* d = DataOf(n);
            d->Expanded = false;
            if (!d->KeepVisible)
                d->Shown = false;
        });
    for (TVynTreeNode* p = node->Parent; p != nullptr; p = p->Parent) {
        TVynTreeViewNodeData* d = DataOf(p);
        d->Expanded = true;
        if (collapse && !d->NeverShown)
            d->Shown = true;
    }
    if (!collapse)
        return;
    TVynTreeViewNodeData* own = DataOf(node);
    if (!own->NeverShown)
        own->Shown = true;
    TVynTreeNode* list = nullptr;
    // The list made shown is the node's children when it has some and expandSelf asks for them,
    // else its siblings from the first one on; NeverShown nodes stay hidden either way.
    if (node->FirstChild != nullptr && expandSelf) {
        own->Expanded = true;
        list = node->FirstChild;
    } else {
        list = TVynTree::FirstSibling(node);
    }
    for (TVynTreeNode* n = list; n != nullptr; n = n->NextSibling)
        if (!DataOf(n)->NeverShown)
            DataOf(n)->Shown = true;
}

void TVynTreeView::SetNodeExpanded(TVynTreeNode* node, bool expand)
{
    TVynTreeViewNodeData* d = DataOf(node);
    if (d == nullptr)
        return;
    ChangeRows([&] {
        if (expand) {
            ShowNodePath(node, true);
            // Set after ShowNodePath because the collapse style's reset clears Expanded, and
            // ShowNodePath expands the node itself only when it has children.
            d->Expanded = true;
        } else {
            // Collapsing in the collapse style rebuilds the path with the node's siblings in view
            // instead of its children.
            if (Style == TTreeStyle::tsCollapse)
                ShowNodePath(node, false);
            d->Expanded = false;
            if (ScrollToSelection)
                ScrollToNode(node);
        }
        RowsChanged();
    });
}

void TVynTreeView::ToggleNode(TVynTreeNode* node)
{
    if (const TVynTreeViewNodeData* d = DataOf(node))
        SetNodeExpanded(node, !d->Expanded);
}

void TVynTreeView::Select(TVynTreeNode* node)
{
    ChangeRows([&] {
        if (OnNodeSelect) {
            bool cancel = false;
            OnNodeSelect(node, cancel);
            // A cancelled selection changes nothing, not even the previous node's IsSelected.
            if (cancel)
                return;
        }
        TVynTreeNode* previous = m_selected;
        if (node != nullptr)
            DataOf(node)->IsSelected = true;
        // With MultiSelect the previous node keeps IsSelected and only m_selected moves.
        if (!MultiSelect && previous != nullptr && previous != node)
            DataOf(previous)->IsSelected = false;
        m_selected = node;
        // A null node clears m_selected without touching which rows are shown.
        if (node == nullptr)
            return;
        if (Style == TTreeStyle::tsCollapse) {
            // The node's current Expanded decides whether its children or its siblings stay in
            // view.
            ShowNodePath(node, DataOf(node)->Expanded);
            QRect last;
            // When the last sibling's row reaches past the top of the bottom button, the rows
            // restart at the node's root so the branch begins at the top.
            if (GetRowRect(m_items->LastSibling(node), last) &&
                last.top() + last.height() > height() - m_bottomVSBHeight)
                m_topItem = TVynTree::RootAncestor(node);
            RowsChanged();
        }
        QRect row;
        // GetRowRect fails only for a node outside the drawn rows, so a selection already in view
        // is not scrolled to.
        if (ScrollToSelection && !GetRowRect(node, row))
            ScrollToNode(node);
    });
}

void TVynTreeView::SelectTreeNodeByPath(const std::string& path)
{
    if (path.empty())
        return;
    if (TVynTreeNode* node = m_items->FindByPath(path))
        Select(node);
}

void TVynTreeView::ScrollUp()
{
    ChangeRows([&] {
        // At the first root PrevShownNode gives null, which EffectiveTopItem reads as the first
        // root, so scrolling up there leaves the rows in place.
        m_topItem = PrevShownNode(EffectiveTopItem());
        RowsChanged();
    });
}

void TVynTreeView::ScrollDown()
{
    // m_atEnd comes from the last working out of the button states, so once the last row is in
    // view scrolling down does nothing.
    if (m_atEnd)
        return;
    ChangeRows([&] {
        // With no later shown node the top item stays.
        if (TVynTreeNode* next = NextShownNode(EffectiveTopItem()))
            m_topItem = next;
        RowsChanged();
    });
}

void TVynTreeView::ScrollToNode(TVynTreeNode* node)
{
    if (node == nullptr)
        return;
    ChangeRows([&] {
        // Walks backward from the node, taking rows while they still fit, so the node ends as the
        // lowest whole row. Example: with 100 pixels of room and rows 30 high, 70, 40 and 10
        // remain, the next row would give -20, so the top is two rows above the node. A node
        // taller than the room stays the top itself.
        int room = height() - m_topVSBHeight - m_bottomVSBHeight;
        m_topItem = node;
        for (TVynTreeNode* n = node; n != nullptr; n = PrevShownNode(n)) {
            room -= DataOf(n)->RowHeight();
            if (room < 0)
                break;
            m_topItem = n;
        }
        RowsChanged();
    });
}

// --- hit testing of the expand image ---

const QPixmap* TVynTreeView::ImageFor(TVynTreeNode* node) const
{
    const TVynTreeViewNodeData* d = DataOf(node);
    // A leaf without ShowButton, or a node without an image list, draws no image.
    if (d->ImageList == nullptr || (node->FirstChild == nullptr && !d->ShowButton))
        return nullptr;
    // The over variant is used only while UseButtonOver is set and the mouse is on this node's
    // button.
    const bool over = d->UseButtonOver && node == m_hotNode && m_overButton;
    int index = -1;
    if (!d->Expanded && d->UseCollapsedImage)
        index = over ? d->CollapsedOverImage : d->CollapsedImage;
    else if (d->Expanded && d->UseExpandedImage)
        index = over ? d->ExpandedOverImage : d->ExpandedImage;
    // A style flag that is off leaves the index at -1, and an index outside the list also gives no
    // image.
    if (index < 0 || index >= static_cast<int>(d->ImageList->size()))
        return nullptr;
    return &(*d->ImageList)[static_cast<std::size_t>(index)];
}

bool TVynTreeView::ImageHit(TVynTreeNode* node, int x) const
{
    const TVynTreeViewNodeData* d = DataOf(node);
    // Every node's button is taken to be as wide as the first image of its list; the hit lies
    // strictly between the indent and that width, so a node with an empty list never hits.
    const int imageWidth = d->ImageList != nullptr && !d->ImageList->empty() ? d->ImageList->front().width() : 0;
    return x > d->NodeIndent && x < d->NodeIndent + imageWidth;
}
