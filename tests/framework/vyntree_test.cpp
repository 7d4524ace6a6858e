/*
 * Tests TVynTree's path building and lookup, deletion, exchange, ForEach traversal and WalkPath,
 * along with TVynStack limits and the binary stream format. A fixed sample tree is built from
 * paths, and results are compared as pre-order "caption plus depth" strings. After each change, a
 * recursive check confirms that every Parent and PrevSibling link matches the FirstChild and
 * NextSibling links. The stream tests save, reload and compare, and they confirm that damaged
 * input is refused without touching the target tree.
 */
#include "framework/VynTree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

using ::testing::HasSubstr;

namespace {

// "\a\a1", "\a\a2\x", "\b", "\c" built by paths.
void buildSample(TVynTree& tree)
{
    // AddPath creates any missing level, so the second call reuses root a and only adds a2 and x
    // under it.
    tree.AddPath("\\a\\a1");
    tree.AddPath("\\a\\a2\\x");
    tree.AddPath("\\b");
    tree.AddPath("\\c");
}

// Pre-order captions with their depth, e.g. "a0 a11 a21 x2 b0 c0".
std::string shape(TVynTree& tree)
{
    std::string out;
    // Arguments: start at the first root, descend into children, no flags, pre-order callback
    // only. Returning true keeps the walk going, and depth is 0 for roots.
    tree.ForEach(
        nullptr, true, 0,
        [&](TVynTreeNode*& n, int depth) {
            // The space goes in only between entries, and the depth is appended to the caption, so
            // "a11" means caption a1 at depth 1.
            out += (out.empty() ? "" : " ") + n->Caption + std::to_string(depth);
            return true;
        },
        nullptr);
    return out;
}

// Every back link agrees with the forward links.
void expectConsistent(const TVynTree& tree)
{
    // The lambda is held in std::function so it can call itself for each child list.
    std::function<void(TVynTreeNode*, TVynTreeNode*)> check = [&](TVynTreeNode* first, TVynTreeNode* parent) {
        TVynTreeNode* prev = nullptr;
        for (TVynTreeNode* n = first; n != nullptr; n = n->NextSibling) {
            EXPECT_EQ(n->Parent, parent) << n->Caption;
            // prev starts null, so the first node of every sibling list must have a null
            // PrevSibling.
            EXPECT_EQ(n->PrevSibling, prev) << n->Caption;
            check(n->FirstChild, n);
            prev = n;
        }
    };
    // Root heads the root sibling list, and roots must have a null Parent.
    check(tree.Root, nullptr);
}

} // namespace

TEST(VynTree, FindByPath)
{
    TVynTree tree;
    buildSample(tree);
    struct Case
    {
        const char* path;
        const char* expected; // caption, or nullptr for none
    };
    // Surrounding spaces and a trailing separator are ignored, "*" matches the first sibling at
    // its level, captions match case-sensitively, and a path that runs past a leaf finds nothing.
    const Case cases[] = {
        {"\\a\\a2\\x", "x"}, {"  \\a\\a2\\  ", "a2"}, {"\\", nullptr},  {"", "a"},           {"a\\a1", "a"},
        {"\\*\\a1", "a1"},   {"\\*\\*", "a1"},        {"\\A", nullptr}, {"\\b\\x", nullptr}, {"\\a\\a1\\b", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TVynTreeNode* found = tree.FindByPath(c.path);
        if (c.expected == nullptr) {
            EXPECT_EQ(found, nullptr);
        } else {
            // ASSERT ends the test here, so a null result is never dereferenced on the next line.
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->Caption, c.expected);
        }
    }
    // "\" finds a root with an empty caption.
    tree.AddSibling(nullptr, "");
    ASSERT_NE(tree.FindByPath("\\"), nullptr);
    EXPECT_EQ(tree.FindByPath("\\")->Caption, "");
}

TEST(VynTree, AddPathAndLevels)
{
    TVynTree tree;
    TVynTreeNode* child = tree.AddPath("\\a\\b");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Caption, "b");
    ASSERT_NE(tree.Root, nullptr);
    EXPECT_EQ(tree.Root->Caption, "a");
    EXPECT_EQ(tree.Root->FirstChild, child);
    // Adding a path that already exists returns nullptr and leaves the shape unchanged.
    EXPECT_EQ(tree.AddPath("\\a\\b"), nullptr);
    EXPECT_EQ(shape(tree), "a0 b1");
    EXPECT_EQ(tree.AddPath("\\a\\c")->Caption, "c");
    EXPECT_EQ(shape(tree), "a0 b1 c1");
    // Level counts ancestors: b under root a gives 1, and a null node gives -1.
    EXPECT_EQ(TVynTree::Level(child), 1);
    EXPECT_EQ(TVynTree::Level(nullptr), -1);
    EXPECT_EQ(TVynTree::RootAncestor(child), tree.Root);
    // AddChild refuses a null parent, unlike AddSibling, which adds a root for it.
    EXPECT_EQ(tree.AddChild(nullptr, "z"), nullptr);
    // The two trailing integers land crosswise: 7 goes to Attr2 and 8 to Attr1, as the checks
    // below show.
    TVynTreeNode* n = tree.AddNode(child, "d", true, "hint", "\\a\\b\\d", 7, 8);
    EXPECT_EQ(n->Parent, child);
    EXPECT_EQ(n->Hint, "hint");
    EXPECT_EQ(n->Key, "\\a\\b\\d");
    EXPECT_EQ(n->Attr2, 7);
    EXPECT_EQ(n->Attr1, 8);
    expectConsistent(tree);
}

TEST(VynTree, DeleteNodeAndClear)
{
    TVynTree tree;
    buildSample(tree);
    TVynTreeNode* a = tree.Root;
    // a still has children, so DeleteNode refuses it, and the shape stays as it was.
    EXPECT_FALSE(tree.DeleteNode(a));
    EXPECT_EQ(shape(tree), "a0 a11 a21 x2 b0 c0");
    EXPECT_TRUE(tree.DeleteNode(tree.FindByPath("\\a\\a1")));
    EXPECT_EQ(shape(tree), "a0 a21 x2 b0 c0");
    // DeleteSubtree removes a with all its descendants, and Root moves on to the next root, b.
    tree.DeleteSubtree(a);
    EXPECT_EQ(tree.Root->Caption, "b");
    EXPECT_EQ(shape(tree), "b0 c0");
    expectConsistent(tree);
    tree.Clear();
    EXPECT_EQ(tree.Root, nullptr);
}

TEST(VynTree, Exchange)
{
    TVynTree tree;
    buildSample(tree);
    // Neighbours swap their order.
    EXPECT_TRUE(tree.Exchange(tree.FindByPath("\\a\\a1"), tree.FindByPath("\\a\\a2")));
    // x stays under a2 when a2 moves ahead of a1.
    EXPECT_EQ(shape(tree), "a0 a21 x2 a11 b0 c0");
    expectConsistent(tree);
    // A root with a node elsewhere: Root moves to that node, the subtrees go along.
    TVynTreeNode* d1 = tree.AddPath("\\d\\d1");
    EXPECT_TRUE(tree.Exchange(tree.Root, d1));
    EXPECT_EQ(tree.Root, d1);
    // d is appended as a fourth root. a then takes d1's place under d at depth 1, with a1, a2 and
    // x one level deeper than before.
    EXPECT_EQ(shape(tree), "d10 b0 c0 d0 a1 a22 x3 a12");
    expectConsistent(tree);
    TVynTreeNode* x = tree.FindByPath("\\d\\a\\a2\\x");
    ASSERT_NE(x, nullptr);
    EXPECT_FALSE(tree.Exchange(nullptr, x));
    // A node cannot trade places with one of its own descendants.
    EXPECT_FALSE(tree.Exchange(tree.FindByPath("\\d"), x));
}

// The start node, the descend flag and the flags together decide which part of the tree is walked.
// Depths stay absolute, so a2 still reports 1 when it is the start.
TEST(VynTree, ForEachFlagsAndStop)
{
    TVynTree tree;
    buildSample(tree);
    TVynTreeNode* a2 = tree.FindByPath("\\a\\a2");
    auto collect = [&](TVynTreeNode* start, bool descend, int flags) {
        std::string out;
        const int result = tree.ForEach(
            start, descend, flags,
            [&](TVynTreeNode*& n, int depth) {
                out += n->Caption + std::to_string(depth) + " ";
                return true;
            },
            nullptr);
        EXPECT_EQ(result, 0);
        return out;
    };
    EXPECT_EQ(collect(a2, true, 0), "a21 x2 ");
    EXPECT_EQ(collect(a2, true, TVynTree::kForEachFromStart), "a21 x2 b0 c0 ");
    EXPECT_EQ(collect(tree.Root, true, TVynTree::kForEachSubtreeOnly), "a0 a11 a21 x2 ");
    // Without descending, only the root sibling list is visited.
    EXPECT_EQ(collect(nullptr, false, 0), "a0 b0 c0 ");

    std::string post;
    // A post-order callback alone sees children before their parent: a1, then x, then a2.
    const int stopped = tree.ForEach(nullptr, true, 0, nullptr, [&](TVynTreeNode*& n, int) {
        post += n->Caption + " ";
        return n->Caption != "a2";
    });
    // A callback returning false stops the walk, and ForEach returns 1 instead of 0.
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(post, "a1 x a2 ");
}

TEST(VynTree, WalkPath)
{
    std::vector<std::string> steps;
    const auto record = [&](const std::string& soFar, const std::string& segment) {
        steps.push_back(soFar + "|" + segment);
        return segment != "stop";
    };
    // Each step gets the path so far and its last segment, and the trailing separator adds no
    // empty step.
    EXPECT_EQ(TVynTree::WalkPath("\\a\\b\\", record), 0);
    EXPECT_EQ(steps, (std::vector<std::string>{"\\a|a", "\\a\\b|b"}));
    steps.clear();
    // The callback refuses "stop" at the second step, so WalkPath returns 1 and c is never
    // visited.
    EXPECT_EQ(TVynTree::WalkPath("\\a\\stop\\c", record), 1);
    EXPECT_EQ(steps.size(), 2U);
    // A path without a leading backslash gives -1.
    EXPECT_EQ(TVynTree::WalkPath("a\\b", record), -1);
}

TEST(VynStack, LimitsAndMessages)
{
    // A capacity argument of 4096 holds exactly 1024 pushes. The 1025th push throws, and the top
    // stays 1023.
    TVynStack stack(4096);
    for (int i = 0; i < 1024; ++i)
        stack.Push(i);
    EXPECT_EQ(stack.Count(), 1024);
    try {
        stack.Push(1024);
        FAIL() << "1025th push accepted";
    } catch (const EVynStack& e) {
        EXPECT_STREQ(e.what(), "Stack overflow");
    }
    EXPECT_EQ(stack.Top(), 1023);
    EXPECT_EQ(stack.Pop(), 1023);

    TVynStack small(8);
    small.Push(1);
    small.Push(2);
    try {
        (void)small.Get(5);
        FAIL();
    } catch (const EVynStack& e) {
        EXPECT_STREQ(e.what(), "Invalid index (5)");
    }
    // Get indexes from the bottom, so index 0 is the first value pushed, 1.
    EXPECT_EQ(small.Get(0), 1);
    small.Clear();
    try {
        small.Pop();
        FAIL();
    } catch (const EVynStack& e) {
        EXPECT_STREQ(e.what(), "Stack underflow");
    }
}

TEST(VynTreeStream, RoundTripKeepsShapeTextsAndAttributes)
{
    TVynTree tree;
    buildSample(tree);
    TVynTreeNode* x = tree.FindByPath("\\a\\a2\\x");
    x->Key = "\\a\\a2\\x";
    x->Hint = "tip";
    x->Attr1 = -5;
    x->Attr2 = 70000;
    x->Attr3 = 9;
    std::stringstream stream;
    // SaveToStream writes from the current position, and seekg(3) below shows LoadFromStream reads
    // from the current position as well.
    stream << "pre"; // the tree need not start the stream
    tree.SaveToStream(stream);
    const std::string bytes = stream.str();
    // StreamSize predicts the exact number of bytes written.
    ASSERT_EQ(bytes.size(), 3U + static_cast<std::size_t>(tree.StreamSize()));
    EXPECT_EQ(bytes.substr(3, 4), "VYTR");

    TVynTree copy;
    // The old "\old" content must be replaced by the load, not merged with it.
    copy.AddPath("\\old");
    std::istringstream in(bytes);
    in.seekg(3);
    ASSERT_TRUE(copy.LoadFromStream(in));
    EXPECT_EQ(shape(copy), "a0 a11 a21 x2 b0 c0");
    expectConsistent(copy);
    TVynTreeNode* cx = copy.FindByPath("\\a\\a2\\x");
    ASSERT_NE(cx, nullptr);
    EXPECT_EQ(cx->Key, "\\a\\a2\\x");
    EXPECT_EQ(cx->Hint, "tip");
    EXPECT_EQ(cx->Attr1, -5);
    EXPECT_EQ(cx->Attr2, 70000);
    EXPECT_EQ(cx->Attr3, 0); // not stored

    // An empty tree is a header alone.
    TVynTree empty;
    std::stringstream emptyStream;
    empty.SaveToStream(emptyStream);
    // An empty tree writes 16 bytes, the header alone, and loading it leaves copy empty.
    EXPECT_EQ(emptyStream.str().size(), 16U);
    ASSERT_TRUE(copy.LoadFromStream(emptyStream));
    EXPECT_EQ(copy.Root, nullptr);
}

TEST(VynTreeStream, BadStreamsAreRefusedAndChangeNothing)
{
    TVynTree tree;
    buildSample(tree);
    std::stringstream stream;
    tree.SaveToStream(stream);
    const std::string good = stream.str();
    // Writes value as four little-endian bytes at offset at, for example 2 becomes bytes 2, 0, 0,
    // 0.
    const auto setInt = [](std::string bytes, std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
        return bytes;
    };
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    // Offsets follow the case names: 4 the version, 12 the total size, and 16 and 20 the links of
    // the first record. The last case cuts the stream after the header, 16 more bytes and 2 text
    // bytes, and sets the total size to those 34 bytes.
    const Case cases[] = {
        {"cut in the header", good.substr(0, 10)},
        {"cut in a record", good.substr(0, good.size() - 5)},
        {"wrong magic", "VYTX" + good.substr(4)},
        {"version 2", setInt(good, 4, 2)},
        {"total size beyond the end", setInt(good, 12, static_cast<std::uint32_t>(good.size()) + 1)},
        {"total size below the header", setInt(good, 12, 3)},
        {"negative total size", setInt(good, 12, 0x80000000U)},
        {"sibling link beyond the end", setInt(good, 16, 100000)},
        {"child link before the records", setInt(good, 20, 4)},
        {"text without its NUL", setInt(good.substr(0, 16 + 16 + 2), 12, 16 + 16 + 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVynTree target;
        target.AddPath("\\keep\\me");
        std::istringstream in(c.bytes);
        EXPECT_FALSE(target.LoadFromStream(in));
        // A refused load leaves the target exactly as it was.
        EXPECT_EQ(shape(target), "keep0 me1");
    }
}

TEST(VynTreeStream, NestingDeeperThanTheStackIsRefused)
{
    TVynTree tree;
    // One root plus 1100 nested children gives a chain 1101 deep, past the 1024 entries shown for
    // TVynStack above.
    TVynTreeNode* node = tree.AddSibling(nullptr, "n");
    for (int i = 0; i < 1100; ++i)
        node = tree.AddChild(node, "n");
    std::stringstream stream;
    try {
        tree.SaveToStream(stream);
        FAIL() << "a tree deeper than the stack was written";
    } catch (const EVynStack& e) {
        EXPECT_THAT(e.what(), HasSubstr("Stack overflow"));
    }
}
