#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A tree of captioned nodes linked first-child / next-sibling, with path lookup by captions ("\Bezit\Vermogen
// ouder 1"), a pre-order walk, node exchange and a stream form; and a fixed-capacity stack of 32-bit integers.
// Plain C++: the navigation tree view derives its item tree from it. Tested in tests/framework/vyntree_test.cpp.

class TVynTree;

class TVynTreeNode
{
public:
    TVynTreeNode(TVynTree* tree, TVynTreeNode* parent, TVynTreeNode* firstChild, TVynTreeNode* nextSibling,
                 TVynTreeNode* prevSibling);
    virtual ~TVynTreeNode() = default;
    TVynTreeNode(const TVynTreeNode&) = delete;
    TVynTreeNode& operator=(const TVynTreeNode&) = delete;

    TVynTreeNode* FirstChild = nullptr;
    TVynTreeNode* NextSibling = nullptr;
    TVynTreeNode* Parent = nullptr;
    TVynTreeNode* PrevSibling = nullptr;
    TVynTree* Tree = nullptr;
    std::string Caption;
    std::string Key; // the contents nodes carry their page path here
    std::string Hint;
    std::int32_t Attr1 = 0; // stored in streams
    std::int32_t Attr2 = 0; // stored in streams
    std::int32_t Attr3 = 0; // copied by Assign only

    // Copies every field of the other node, links included.
    virtual void Assign(const TVynTreeNode& other);
    // Bytes of the stream record: 16 plus the three texts, each with its NUL.
    [[nodiscard]] virtual std::int32_t RecordSize() const;
    // Reads the record; false when its 16 fixed bytes or one of its texts could not be read whole.
    virtual bool LoadRecord(std::istream& in, std::int32_t& childValue, std::int32_t& nextValue);
    virtual void SaveRecord(std::ostream& out, std::int32_t childValue, std::int32_t nextValue) const;
};

// Base of per-node data objects of a derived tree; holds only its owning node.
class TVynTreeNodeData
{
public:
    explicit TVynTreeNodeData(TVynTreeNode* owner) : Owner(owner) {}
    virtual ~TVynTreeNodeData() = default;
    TVynTreeNodeData(const TVynTreeNodeData&) = delete;
    TVynTreeNodeData& operator=(const TVynTreeNodeData&) = delete;

    TVynTreeNode* Owner;
};

class TVynTree
{
public:
    // A walk step: the node (a step may replace it; the walk goes on from the replacement) and its depth;
    // false ends the walk.
    using NodeCallback = std::function<bool(TVynTreeNode*& node, int depth)>;
    // A path step: the path so far ("\a\b") and the segment ("b"); false ends the walk.
    using PathStep = std::function<bool(const std::string& pathSoFar, const std::string& segment)>;

    static constexpr int kForEachFromStart = 1; // start at the root ancestor, callbacks from the start node on
    static constexpr int kForEachSubtreeOnly = 2; // the start node and its subtree, not its following siblings
    // Deepest nesting the stream holds (the writer's stack has 1024 places).
    static constexpr int kMaxStreamDepth = 1024;

    TVynTree() = default;
    virtual ~TVynTree();
    TVynTree(const TVynTree&) = delete;
    TVynTree& operator=(const TVynTree&) = delete;

    TVynTreeNode* Root = nullptr; // the first root node; the roots are siblings

    // New node at the end of node's sibling list (node null: of the root list).
    virtual TVynTreeNode* AddSibling(TVynTreeNode* node, const std::string& caption);
    // New last child of parent; null when parent is null.
    virtual TVynTreeNode* AddChild(TVynTreeNode* parent, const std::string& caption);
    // Creates the missing nodes of "\a\b\c"; the last node of the path, or null when the whole path exists.
    TVynTreeNode* AddPath(const std::string& path);
    // AddChild of node when asChild and node is set, else AddSibling; then the texts and attributes.
    TVynTreeNode* AddNode(TVynTreeNode* node, const std::string& caption, bool asChild, const std::string& hint,
                          const std::string& key, std::int32_t attr2, std::int32_t attr1);
    virtual void Clear();
    // False when the node has children (or is null); otherwise unlinks and frees it.
    virtual bool DeleteNode(TVynTreeNode* node);
    // Swaps the places of two nodes with their subtrees; false when either is null or one holds the other.
    virtual bool Exchange(TVynTreeNode* node1, TVynTreeNode* node2);
    // Writes the stream form at the stream's position; the stream must be seekable. Throws EVynStack
    // "Stack overflow" for a tree nested deeper than 1024 levels.
    virtual void SaveToStream(std::ostream& stream) const;
    // Replaces the nodes with those of the stream form. False, with the tree unchanged, when the header is
    // wrong, its size or a link lies beyond the stream's end, a record is cut short or the nesting is too deep.
    virtual bool LoadFromStream(std::istream& stream);

    // The node, or Root when null, and its following siblings to the last.
    [[nodiscard]] TVynTreeNode* LastSibling(TVynTreeNode* node) const;
    [[nodiscard]] static TVynTreeNode* FirstSibling(TVynTreeNode* node);
    [[nodiscard]] static TVynTreeNode* RootAncestor(TVynTreeNode* node);
    // Number of ancestors; -1 for null.
    [[nodiscard]] static int Level(const TVynTreeNode* node);
    // From node (or Root) along the siblings: the first with exactly this caption; "*" with none: the start.
    [[nodiscard]] TVynTreeNode* FindSibling(TVynTreeNode* node, const std::string& caption) const;
    // The node of "\a\b"; Root for a path that does not begin with "\" (also the empty one).
    [[nodiscard]] TVynTreeNode* FindByPath(const std::string& path) const;
    // -1 for a path that does not begin with "\", 1 when a step stopped the walk, else 0.
    static int WalkPath(const std::string& path, const PathStep& step);
    // Pre-order walk over the start node's (or Root's) sibling list; 1 when a callback ended it, else 0.
    int ForEach(TVynTreeNode* start, bool descend, int flags, const NodeCallback& pre, const NodeCallback& post);
    // Deletes the node and its subtree.
    void DeleteSubtree(TVynTreeNode* node);
    [[nodiscard]] std::int32_t StreamSize() const;

protected:
    // The node factory used by every addition; derived trees create their own node class.
    virtual TVynTreeNode* CreateNode(TVynTreeNode* prevSibling, TVynTreeNode* parent);
    virtual void FreeNode(TVynTreeNode* node);

    // The additions without the derived trees' refresh.
    TVynTreeNode* AppendSibling(TVynTreeNode* node, const std::string& caption);
    TVynTreeNode* AppendChild(TVynTreeNode* parent, const std::string& caption);
    void ClearNodes();
    bool ExchangeNodes(TVynTreeNode* node1, TVynTreeNode* node2);

private:
    void relink(TVynTreeNode* parent, const std::vector<TVynTreeNode*>& list);
};

// A stack error: "Stack overflow", "Stack underflow", "Invalid index (n)", "Not enough memory to create stack".
class EVynStack final : public std::runtime_error
{
public:
    explicit EVynStack(const std::string& message) : std::runtime_error(message) {}
};

// A stack of 32-bit integers in a fixed buffer of `capacity` bytes (capacity/4 entries).
class TVynStack
{
public:
    explicit TVynStack(std::int32_t capacity);

    void Push(std::int32_t value);
    std::int32_t Pop();
    [[nodiscard]] std::int32_t Top() const { return Get(Count() - 1); }
    [[nodiscard]] std::int32_t Get(int index) const;
    void Clear() { m_count = 0; }
    [[nodiscard]] int Count() const { return m_count; }
    [[nodiscard]] std::int32_t Capacity() const { return m_capacity; }

private:
    std::int32_t m_capacity;
    int m_count = 0;
    std::vector<std::int32_t> m_buffer;
};
