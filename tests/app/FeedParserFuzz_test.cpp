// Replays the feed parser's fuzz corpus through its harness (tests/app/fuzz).
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(FeedParserFuzz, ReplaysTheCorpus)
{
    const auto corpus = std::filesystem::path(ZORPA_SOURCE_DIR) / "tests" / "app" / "fuzz" / "corpus";
    EXPECT_GE(testsupport::ReplayFuzzCorpus(corpus, LLVMFuzzerTestOneInput), 5);
}
