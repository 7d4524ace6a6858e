// The almanac link-file reader: whatever a file holds, the read ends (Ok, no signature or malformed) without
// reading past the end, a refused file leaves nothing behind, and what is read is no bigger than the file.

#include "app/dialogs/QmtFile.h"
#include "fuzz/FuzzSupport.h"

#include <string>

namespace {
constexpr const char* kHarness = "qmt";
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    QmtLinkData link;
    const QmtReadResult result = ParseQmt(bytes, link);
    if (result != QmtReadResult::Ok) {
        FUZZ_CHECK(kHarness, link.Topics.empty() && link.ProgramCodes.empty() && link.AlmanacCode.empty(),
                   "a refused file left values behind");
        return 0;
    }
    // Every topic and every text took at least one byte of the file.
    std::size_t texts = link.ProgramCodes.size();
    for (const TQmtRecord& topic : link.Topics)
        texts += 5 + topic.PageKeys.size();
    FUZZ_CHECK(kHarness, texts <= size, "more texts than bytes: " + std::to_string(texts));
    FUZZ_CHECK(kHarness, link.Topics.size() <= size, "more topics than bytes");
    return 0;
}
