/*
 * Keeps a tree of nodes linked by parent, first-child and sibling pointers. It builds and finds
 * nodes by backslash paths, walks them with pre and post callbacks, and swaps and deletes them. It
 * also writes and reads the tree as a binary stream: a 16-byte header of magic, two int32 values
 * set to 1 and the total size, then one record per node in pre-order. Each record holds next and
 * child offsets, two attributes and three NUL-ended strings. Saving writes every record twice,
 * first with zero links and then with the real offsets once its subtree is written. Loading takes
 * the nesting from which links are zero and rebuilds the tree with AppendChild and AppendSibling.
 */
#include "framework/VynTree.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <new>
#include <ostream>
#include <sstream>

namespace {

// LoadFromStream rejects a stream whose first four bytes differ from these.
constexpr char kMagic[4] = {'V', 'Y', 'T', 'R'};
constexpr std::int32_t kHeaderSize = 16;

// Writes little-endian: byte i holds bits 8i to 8i+7, so 0x01020304 is written as 04 03 02 01
// whatever the host byte order.
void putInt32(std::ostream& out, std::int32_t value)
{
    const auto u = static_cast<std::uint32_t>(value);
    char bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>(static_cast<unsigned char>(u >> (8 * i)));
    out.write(bytes, 4);
}

// The reverse of putInt32. Bytes are widened as unsigned so high bytes do not sign-extend.
std::int32_t getInt32(const char* p)
{
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<std::uint32_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    return static_cast<std::int32_t>(u);
}

// The bytes up to the next NUL; false when the stream ends first.
bool readNul(std::istream& in, std::string& text)
{
    text.clear();
    char c = 0;
    while (in.get(c)) {
        if (c == '\0')
            return true;
        text += c;
    }
    return false;
}

// The NUL ends the string on reading, so a string holding a NUL reads back cut at it.
void writeNul(std::ostream& out, const std::string& text)
{
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.put('\0');
}

// Splits at every backslash and keeps empty segments: two backslashes in a row give an empty
// segment between them, and an empty string gives one empty segment.
std::vector<std::string> splitPath(std::string path)
{
    std::vector<std::string> segments;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = path.find('\\', from);
        if (at == std::string::npos) {
            segments.push_back(path.substr(from));
            return segments;
        }
        segments.push_back(path.substr(from, at - from));
        from = at + 1;
    }
}

// Strips every byte at or below space, so tabs, CR and LF go too.
std::string trimmed(const std::string& text)
{
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ')
        --e;
    return text.substr(b, e - b);
}

} // namespace

// --- TVynTreeNode ---

TVynTreeNode::TVynTreeNode(TVynTree* tree, TVynTreeNode* parent, TVynTreeNode* firstChild, TVynTreeNode* nextSibling,
                           TVynTreeNode* prevSibling)
    : FirstChild(firstChild), NextSibling(nextSibling), Parent(parent), PrevSibling(prevSibling), Tree(tree)
{}

// The link pointers are copied too, so this node points at the other node's neighbours while those
// neighbours still point at the other node.
void TVynTreeNode::Assign(const TVynTreeNode& other)
{
    FirstChild = other.FirstChild;
    NextSibling = other.NextSibling;
    Parent = other.Parent;
    PrevSibling = other.PrevSibling;
    Tree = other.Tree;
    Caption = other.Caption;
    Key = other.Key;
    Hint = other.Hint;
    Attr1 = other.Attr1;
    Attr2 = other.Attr2;
    Attr3 = other.Attr3;
}

std::int32_t TVynTreeNode::RecordSize() const
{
    // 16 fixed bytes plus the three strings and their NULs. Caption "A", key "\A" and an empty
    // hint give 16+1+2+0+3 = 22, the bytes SaveRecord writes.
    return static_cast<std::int32_t>(16 + Caption.size() + Key.size() + Hint.size() + 3);
}

bool TVynTreeNode::LoadRecord(std::istream& in, std::int32_t& childValue, std::int32_t& nextValue)
{
    char fixed[16];
    in.read(fixed, 16);
    // Fails on a short fixed part or on a string the stream ends inside. Fields read before the
    // failure stay changed.
    if (in.gcount() != 16)
        return false;
    nextValue = getInt32(fixed);
    childValue = getInt32(fixed + 4);
    Attr1 = getInt32(fixed + 8);
    Attr2 = getInt32(fixed + 12);
    return readNul(in, Caption) && readNul(in, Key) && readNul(in, Hint);
}

void TVynTreeNode::SaveRecord(std::ostream& out, std::int32_t childValue, std::int32_t nextValue) const
{
    putInt32(out, nextValue);
    putInt32(out, childValue);
    putInt32(out, Attr1);
    putInt32(out, Attr2);
    writeNul(out, Caption);
    writeNul(out, Key);
    writeNul(out, Hint);
}

// --- TVynTree ---

TVynTree::~TVynTree() { ClearNodes(); }

TVynTreeNode* TVynTree::CreateNode(TVynTreeNode* prevSibling, TVynTreeNode* parent)
{
    // A new node has no children and no next sibling. The callers link it in, and ClearNodes frees
    // it in the destructor.
    return new TVynTreeNode(this, parent, nullptr, nullptr, prevSibling);
}

void TVynTree::FreeNode(TVynTreeNode* node) { delete node; }

TVynTreeNode* TVynTree::AppendSibling(TVynTreeNode* node, const std::string& caption)
{
    // A null node means the root list. On an empty tree, last is null and the new node becomes
    // Root.
    TVynTreeNode* last = LastSibling(node);
    TVynTreeNode* added = CreateNode(last, last != nullptr ? last->Parent : nullptr);
    added->Caption = caption;
    if (last == nullptr)
        Root = added;
    else
        last->NextSibling = added;
    return added;
}

TVynTreeNode* TVynTree::AppendChild(TVynTreeNode* parent, const std::string& caption)
{
    if (parent == nullptr)
        return nullptr;
    // A parent that already has children gets the new node after its last child.
    if (parent->FirstChild != nullptr)
        return AppendSibling(parent->FirstChild, caption);
    TVynTreeNode* added = CreateNode(nullptr, parent);
    added->Caption = caption;
    parent->FirstChild = added;
    return added;
}

TVynTreeNode* TVynTree::AddSibling(TVynTreeNode* node, const std::string& caption)
{
    return AppendSibling(node, caption);
}

TVynTreeNode* TVynTree::AddChild(TVynTreeNode* parent, const std::string& caption)
{
    return AppendChild(parent, caption);
}

TVynTreeNode* TVynTree::AddNode(TVynTreeNode* node, const std::string& caption, bool asChild, const std::string& hint,
                                const std::string& key, std::int32_t attr2, std::int32_t attr1)
{
    // With asChild but a null node, the new node goes to the root list.
    TVynTreeNode* added = asChild && node != nullptr ? AddChild(node, caption) : AddSibling(node, caption);
    added->Attr1 = attr1;
    added->Attr2 = attr2;
    added->Key = key;
    added->Hint = hint;
    return added;
}

TVynTreeNode* TVynTree::AddPath(const std::string& path)
{
    // An existing path returns null. Otherwise the walk reuses each segment already present and
    // creates the first missing one and all after it.
    if (FindByPath(path) != nullptr)
        return nullptr;
    TVynTreeNode* parent = nullptr;
    TVynTreeNode* list = Root;
    TVynTreeNode* last = nullptr;
    WalkPath(path, [&](const std::string&, const std::string& segment) {
        TVynTreeNode* node = nullptr;
        // At root level, or where the parent already has children, the segment is looked up in
        // that list and appended if absent. A parent without children gets it as its first child.
        if (list != nullptr || parent == nullptr) {
            node = list != nullptr ? FindSibling(list, segment) : nullptr;
            if (node == nullptr)
                node = AddSibling(list, segment);
        } else {
            node = AddChild(parent, segment);
        }
        parent = node;
        // The next segment is searched among this node's children.
        list = node->FirstChild;
        last = node;
        return true;
    });
    return last;
}

TVynTreeNode* TVynTree::LastSibling(TVynTreeNode* node) const
{
    if (node == nullptr)
        node = Root;
    while (node != nullptr && node->NextSibling != nullptr)
        node = node->NextSibling;
    return node;
}

TVynTreeNode* TVynTree::FirstSibling(TVynTreeNode* node)
{
    while (node != nullptr && node->PrevSibling != nullptr)
        node = node->PrevSibling;
    return node;
}

TVynTreeNode* TVynTree::RootAncestor(TVynTreeNode* node)
{
    while (node != nullptr && node->Parent != nullptr)
        node = node->Parent;
    return node;
}

int TVynTree::Level(const TVynTreeNode* node)
{
    // Top-level nodes are level 0 and their children level 1. Null gives -1.
    if (node == nullptr)
        return -1;
    int level = 0;
    for (const TVynTreeNode* p = node->Parent; p != nullptr; p = p->Parent)
        ++level;
    return level;
}

TVynTreeNode* TVynTree::FindSibling(TVynTreeNode* node, const std::string& caption) const
{
    // A null node searches the root list. A caption "*" that matches no node returns the node the
    // search began at.
    TVynTreeNode* start = node != nullptr ? node : Root;
    for (TVynTreeNode* n = start; n != nullptr; n = n->NextSibling) {
        if (n->Caption == caption)
            return n;
    }
    return caption == "*" ? start : nullptr;
}

int TVynTree::WalkPath(const std::string& path, const PathStep& step)
{
    // Example: "\A\B\" calls step("\A","A") and then step("\A\B","B"), and "\" alone gives one
    // step with an empty segment. Returns -1 with no steps for an empty or non-backslash path, 1
    // when a step returns false, and 0 otherwise.
    std::string text = trimmed(path);
    if (text.empty() || text.front() != '\\')
        return -1;
    if (text.back() == '\\')
        text.pop_back();
    if (!text.empty() && text.front() == '\\')
        text.erase(0, 1);
    std::string soFar;
    for (const std::string& segment : splitPath(text)) {
        soFar += '\\';
        soFar += segment;
        if (!step(soFar, segment))
            return 1;
    }
    return 0;
}

TVynTreeNode* TVynTree::FindByPath(const std::string& path) const
{
    // The answer starts at Root, so a path WalkPath rejects runs no step and yields Root.
    TVynTreeNode* answer = Root;
    TVynTreeNode* list = Root;
    WalkPath(path, [&](const std::string&, const std::string& segment) {
        // An empty list holds nothing: the walk does not fall back to the root list.
        answer = list != nullptr ? FindSibling(list, segment) : nullptr;
        if (answer == nullptr)
            return false;
        list = answer->FirstChild;
        return true;
    });
    return answer;
}

int TVynTree::ForEach(TVynTreeNode* start, bool descend, int flags, const NodeCallback& pre, const NodeCallback& post)
{
    if (start == nullptr)
        start = Root;
    if (start == nullptr)
        return 0;
    TVynTreeNode* from = start;
    bool active = true;
    // Subtree-only walks start and its descendants without its later siblings. Without that flag,
    // the walk also covers the siblings after start.
    const bool single = (flags & kForEachSubtreeOnly) != 0;
    if ((flags & kForEachFromStart) != 0 && !single) {
        // From-start begins at the top-level ancestor but keeps the callbacks off until start is
        // reached, so earlier nodes are walked without being reported.
        from = RootAncestor(start);
        active = from == start;
    }
    std::function<bool(TVynTreeNode*, int, bool)> walk = [&](TVynTreeNode* node, int depth, bool one) {
        while (node != nullptr) {
            if (!active && node == start)
                active = true;
            if (active && pre && !pre(node, depth))
                return false;
            // Children are walked even while the callbacks are off, so a start inside a subtree is
            // still reached.
            if (node != nullptr && descend && node->FirstChild != nullptr && !walk(node->FirstChild, depth + 1, false))
                return false;
            if (active && post && node != nullptr && !post(node, depth))
                return false;
            // Only the first call can be one-node, so descendants of start still walk their full
            // sibling lists.
            if (one || node == nullptr)
                break;
            node = node->NextSibling;
        }
        return true;
    };
    // Depths start at the real level of the first node, so callbacks get absolute depths. Returns
    // 0 when the walk completes and 1 when a callback stopped it.
    return walk(from, Level(from), single) ? 0 : 1;
}

void TVynTree::DeleteSubtree(TVynTreeNode* node)
{
    if (node == nullptr)
        return;
    // DeleteNode refuses a node with children, so the children go first, last sibling each time,
    // until the node is a leaf.
    while (node->FirstChild != nullptr)
        DeleteSubtree(LastSibling(node->FirstChild));
    DeleteNode(node);
}

void TVynTree::ClearNodes()
{
    // Removes the root list from its end, one whole subtree at a time, until Root is null.
    while (Root != nullptr)
        DeleteSubtree(LastSibling(Root));
}

void TVynTree::Clear() { ClearNodes(); }

bool TVynTree::DeleteNode(TVynTreeNode* node)
{
    if (node == nullptr || node->FirstChild != nullptr)
        return false;
    // A parent's first child hands FirstChild to its next sibling.
    if (node->PrevSibling != nullptr)
        node->PrevSibling->NextSibling = node->NextSibling;
    else if (node->Parent != nullptr)
        node->Parent->FirstChild = node->NextSibling;
    if (node->NextSibling != nullptr)
        node->NextSibling->PrevSibling = node->PrevSibling;
    // The first root node hands Root to its next sibling.
    if (Root == node)
        Root = node->NextSibling;
    FreeNode(node);
    return true;
}

void TVynTree::relink(TVynTreeNode* parent, const std::vector<TVynTreeNode*>& list)
{
    // Rewrites all three links of every node, making the list the whole child list of the parent,
    // or the root list for null. An empty list empties it.
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i]->Parent = parent;
        list[i]->PrevSibling = i > 0 ? list[i - 1] : nullptr;
        list[i]->NextSibling = i + 1 < list.size() ? list[i + 1] : nullptr;
    }
    TVynTreeNode* first = list.empty() ? nullptr : list.front();
    if (parent != nullptr)
        parent->FirstChild = first;
    else
        Root = first;
}

bool TVynTree::ExchangeNodes(TVynTreeNode* node1, TVynTreeNode* node2)
{
    if (node1 == nullptr || node2 == nullptr)
        return false;
    if (node1 == node2)
        return true;
    // A node cannot trade places with a node of its own subtree.
    for (TVynTreeNode* p = node1->Parent; p != nullptr; p = p->Parent)
        if (p == node2)
            return false;
    for (TVynTreeNode* p = node2->Parent; p != nullptr; p = p->Parent)
        if (p == node1)
            return false;
    auto listOf = [](TVynTreeNode* node) {
        std::vector<TVynTreeNode*> list;
        // Collects a node's whole sibling list in order.
        for (TVynTreeNode* n = FirstSibling(node); n != nullptr; n = n->NextSibling)
            list.push_back(n);
        return list;
    };
    TVynTreeNode* parent1 = node1->Parent;
    TVynTreeNode* parent2 = node2->Parent;
    std::vector<TVynTreeNode*> list1 = listOf(node1);
    // With the same parent the two trade slots in one list: [a,b,c] with a and c becomes [c,b,a].
    if (parent1 == parent2) {
        std::iter_swap(std::find(list1.begin(), list1.end(), node1), std::find(list1.begin(), list1.end(), node2));
        relink(parent1, list1);
        return true;
    }
    // With different parents each takes the other's slot and moves there with its own subtree.
    std::vector<TVynTreeNode*> list2 = listOf(node2);
    *std::find(list1.begin(), list1.end(), node1) = node2;
    *std::find(list2.begin(), list2.end(), node2) = node1;
    relink(parent1, list1);
    relink(parent2, list2);
    return true;
}

bool TVynTree::Exchange(TVynTreeNode* node1, TVynTreeNode* node2) { return ExchangeNodes(node1, node2); }

std::int32_t TVynTree::StreamSize() const
{
    // Summed in 64 bits and clamped to INT32_MAX, because the header holds the size as an int32.
    std::int64_t size = kHeaderSize;
    std::function<void(const TVynTreeNode*)> add = [&](const TVynTreeNode* node) {
        for (; node != nullptr; node = node->NextSibling) {
            size += node->RecordSize();
            add(node->FirstChild);
        }
    };
    add(Root);
    return static_cast<std::int32_t>(std::min<std::int64_t>(size, INT32_MAX));
}

void TVynTree::SaveToStream(std::ostream& out) const
{
    out.write(kMagic, 4);
    // LoadFromStream checks only the first of these two values. It uses the size that follows to
    // bound the body.
    putInt32(out, 1);
    putInt32(out, 1);
    putInt32(out, StreamSize());
    // 4096 bytes hold 1024 positions. One is held per node on the current path, so nesting deeper
    // than 1024 levels throws EVynStack.
    TVynStack positions(4096);
    std::function<void(const TVynTreeNode*)> writeList = [&](const TVynTreeNode* node) {
        for (; node != nullptr; node = node->NextSibling) {
            const auto at = static_cast<std::int32_t>(out.tellp());
            positions.Push(at);
            // The placeholder has zero links, because the real offsets are known only after the
            // children are written.
            node->SaveRecord(out, 0, 0);
            writeList(node->FirstChild);
            const auto after = out.tellp();
            const std::int32_t pos = positions.Pop();
            // A child record directly follows its parent's record, and the next sibling starts
            // right after this node's subtree.
            const std::int32_t child = node->FirstChild != nullptr ? pos + node->RecordSize() : 0;
            const std::int32_t next = node->NextSibling != nullptr ? static_cast<std::int32_t>(after) : 0;
            // The record is overwritten in place at the same size, then writing resumes at the
            // end.
            out.seekp(pos);
            node->SaveRecord(out, child, next);
            out.seekp(after);
        }
    };
    writeList(Root);
}

bool TVynTree::LoadFromStream(std::istream& in)
{
    // The whole stream is checked into scratch records first: a bad stream leaves the tree as it was.
    const std::streamoff start = in.tellg();
    if (start < 0)
        return false;
    char header[kHeaderSize];
    in.read(header, kHeaderSize);
    if (in.gcount() != kHeaderSize || std::memcmp(header, kMagic, 4) != 0 || getInt32(header + 4) != 1)
        return false;
    const std::int32_t total = getInt32(header + 12);
    in.seekg(0, std::ios::end);
    const std::streamoff streamEnd = in.tellg();
    // The size must cover the header and fit in what remains of the stream.
    if (total < kHeaderSize || streamEnd < 0 || total > streamEnd - start)
        return false;
    in.seekg(start + kHeaderSize);
    std::string body(static_cast<std::size_t>(total - kHeaderSize), '\0');
    in.read(body.data(), static_cast<std::streamsize>(body.size()));
    if (in.gcount() != static_cast<std::streamsize>(body.size()))
        return false;
    // Leaves the stream just after the tree, so the caller can read what follows.
    in.seekg(start + total);

    struct Record
    {
        std::string caption, key, hint;
        std::int32_t attr1, attr2;
        int depth;
    };
    std::vector<Record> records;
    std::istringstream recordStream(body);
    const auto linkOk = [&](std::int32_t value) {
        // A link is either 0 or a position inside the body after the first record. Beyond that
        // only zero or non-zero matters, because record order carries the structure.
        return value == 0 || (value > start + kHeaderSize && value < start + total);
    };
    std::function<bool(int)> readList = [&](int depth) {
        // Records come in pre-order: a non-zero child means the children follow at depth+1, and a
        // zero next ends the current sibling list.
        while (static_cast<std::size_t>(recordStream.tellg()) < body.size()) {
            TVynTreeNode scratch(nullptr, nullptr, nullptr, nullptr, nullptr);
            std::int32_t child = 0;
            std::int32_t next = 0;
            if (!scratch.LoadRecord(recordStream, child, next) || !linkOk(child) || !linkOk(next))
                return false;
            records.push_back({scratch.Caption, scratch.Key, scratch.Hint, scratch.Attr1, scratch.Attr2, depth});
            // kMaxStreamDepth bounds the recursion, so deeper nesting fails the load.
            if (child != 0 && (depth + 1 >= kMaxStreamDepth || !readList(depth + 1)))
                return false;
            if (next == 0)
                return true;
        }
        return true;
    };
    if (!readList(0))
        return false;

    // The tree is replaced only after every record has read correctly.
    Clear();
    // lastAt[d] holds the newest node at depth d. The resize drops deeper entries, and since a
    // record always follows its parent, lastAt[depth-1] is set when needed.
    std::vector<TVynTreeNode*> lastAt;
    for (const Record& r : records) {
        TVynTreeNode* parent = r.depth > 0 ? lastAt[static_cast<std::size_t>(r.depth - 1)] : nullptr;
        TVynTreeNode* node = parent != nullptr ? AppendChild(parent, r.caption) : AppendSibling(nullptr, r.caption);
        node->Key = r.key;
        node->Hint = r.hint;
        node->Attr1 = r.attr1;
        node->Attr2 = r.attr2;
        lastAt.resize(static_cast<std::size_t>(r.depth) + 1);
        lastAt.back() = node;
    }
    return true;
}

// --- TVynStack ---

TVynStack::TVynStack(std::int32_t capacity) : m_capacity(std::max<std::int32_t>(capacity, 0))
{
    try {
        // The capacity counts bytes at four per int32 slot, and a negative capacity becomes 0. A
        // failed allocation surfaces as EVynStack.
        m_buffer.assign(static_cast<std::size_t>(m_capacity / 4), 0);
    } catch (const std::bad_alloc&) {
        throw EVynStack("Not enough memory to create stack");
    }
}

void TVynStack::Push(std::int32_t value)
{
    // Checks that one more 4-byte value fits: with capacity 4096, count 1023 passes (4092 > 4092
    // is false) and count 1024 throws.
    if (static_cast<std::int64_t>(m_count) * 4 > static_cast<std::int64_t>(m_capacity) - 4)
        throw EVynStack("Stack overflow");
    m_buffer[static_cast<std::size_t>(m_count++)] = value;
}

std::int32_t TVynStack::Pop()
{
    if (m_count == 0)
        throw EVynStack("Stack underflow");
    return m_buffer[static_cast<std::size_t>(--m_count)];
}

std::int32_t TVynStack::Get(int index) const
{
    // Index 0 is the oldest value pushed. Any index outside the values held throws.
    if (index < 0 || index >= m_count)
        throw EVynStack("Invalid index (" + std::to_string(index) + ")");
    return m_buffer[static_cast<std::size_t>(index)];
}
