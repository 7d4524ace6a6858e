// Case files that are no files: a FIFO, a device behind a link, a huge sparse file. Each is refused at once with
// a Dutch message, without being read, and the case stays as it was.
#include "casecalc/CaseFields.h"
#include "casecalc/TMvars.h"
#include "casecalc/ZulIO.h"
#include "tests/support/testsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using ::testing::HasSubstr;

namespace fs = std::filesystem;

namespace {

TEST(CaseFileHostile, FifoDeviceAndHugeFileAreRefusedAtOnce)
{
    testsupport::TempDir tmp;
    const fs::path fifo = tmp.path() / "pijp";
    ASSERT_EQ(::mkfifo((fifo.string() + ".S22V").c_str(), 0600), 0);
    const fs::path device = tmp.path() / "nul";
    fs::create_symlink("/dev/zero", device.string() + ".S22V");
    const fs::path huge = tmp.path() / "groot";
    {
        std::ofstream(huge.string() + ".S22V", std::ios::binary) << 'x';
    }
    ASSERT_EQ(::truncate((huge.string() + ".S22V").c_str(), off_t{1} << 30), 0);

    struct Case
    {
        fs::path base;
        const char* message;
    };
    const Case cases[] = {{fifo, "Het bestand kon niet worden gelezen: Dit is geen gewoon bestand"},
                          {device, "Het bestand kon niet worden gelezen: Dit is geen gewoon bestand"},
                          {huge, "Het bestand is te groot voor een dossier."}};
    Mvars.Str40[str40::NaamOuder1] = "blijft";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base.string());
        // Opening the FIFO for reading must not wait for a writer.
        EXPECT_EQ(FileExistsOnDrive("", c.base.string() + ".S22V"), 0);
        try {
            LoadCase(c.base.string(), "", true);
            ADD_FAILURE() << "loaded";
        } catch (const CaseFileError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
        EXPECT_EQ(Mvars.Str40[str40::NaamOuder1].str(), "blijft");
    }
    Mvars.Str40[str40::NaamOuder1].clear();
}

} // namespace
