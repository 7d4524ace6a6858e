// The contents tree's stream form: any input is loaded or refused; a refused stream leaves the tree as it was,
// and a loaded one saves to a stream that loads again to the same tree and saves to the same bytes.

#include "framework/VynTree.h"
#include "fuzz/FuzzSupport.h"

#include <sstream>
#include <string>

namespace {

constexpr const char* kHarness = "contents_tree";

std::string saved(const TVynTree& tree)
{
    std::stringstream out(std::ios::in | std::ios::out | std::ios::binary);
    tree.SaveToStream(out);
    return out.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    TVynTree tree;
    TVynTreeNode* a = tree.AddSibling(nullptr, "Bezit");
    tree.AddChild(a, "Vermogen ouder 1");
    const std::string before = saved(tree);

    std::stringstream in(input, std::ios::in | std::ios::binary);
    if (!tree.LoadFromStream(in)) {
        FUZZ_CHECK(kHarness, saved(tree) == before, "a refused stream changed the tree");
        return 0;
    }
    const std::string first = saved(tree);
    TVynTree again;
    std::stringstream in2(first, std::ios::in | std::ios::binary);
    FUZZ_CHECK(kHarness, again.LoadFromStream(in2), "a saved tree is refused");
    FUZZ_CHECK(kHarness, saved(again) == first, "a saved tree loads to another tree");
    return 0;
}
