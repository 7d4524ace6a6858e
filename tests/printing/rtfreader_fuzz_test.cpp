// Replays the RTF reader's fuzz corpus through its harness (tests/printing/fuzz).
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(RtfReaderFuzz, ReplaysTheCorpus)
{
    const auto corpus = std::filesystem::path(ZORPA_SOURCE_DIR) / "tests" / "printing" / "fuzz" / "corpus";
    EXPECT_GE(testsupport::ReplayFuzzCorpus(corpus, LLVMFuzzerTestOneInput), 5);
}
