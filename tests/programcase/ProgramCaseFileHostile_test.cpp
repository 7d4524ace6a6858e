// Case files that are no files: a FIFO, a device behind a link, a huge sparse file. Each is refused at once with
// a Dutch message, without being read, and the case stays as it was.
#include "base/FileUtils.h"
#include "casecalc/CaseFields.h"
#include "casecalc/ZulIO.h"
#include "programcase/ProgramCase.h"
#include "tests/support/testsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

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

// A case file the user may not read, in a folder the user may not write: refused with the system's reason, the
// case and the old file as they were; CheckCaseFile says the same and changes nothing either.
TEST(CaseFileHostile, UnreadableFileAndUnwritableFolder)
{
    testsupport::TempDir tmp;
    const fs::path closed = tmp.path() / "dicht";
    fs::create_directories(closed);
    Mvars.Str40[str40::NaamOuder1] = "oud";
    SaveCase((closed / "dossier").string(), "");
    SaveCase((tmp.path() / "geheim").string(), "");
    const std::string saved = CaseFileBytes(Mvars);
    fs::permissions(tmp.path() / "geheim.S22V", fs::perms::none, fs::perm_options::replace);
    fs::permissions(closed, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    ASSERT_TRUE(testsupport::RunWithoutRoot(tmp.path(), [&] {
        Mvars.Str40[str40::NaamOuder1] = "blijft";
        for (const bool load : {true, false}) {
            try {
                if (load)
                    LoadCase((tmp.path() / "geheim").string(), "", true);
                else
                    CheckCaseFile((tmp.path() / "geheim").string(), true);
                ADD_FAILURE() << "read";
            } catch (const CaseFileError& e) {
                EXPECT_EQ(std::string(e.what()), "Het bestand kon niet worden gelezen: " + SysErrorMessage(EACCES));
                EXPECT_FALSE(e.Damaged());
            }
        }
        EXPECT_THROW(SaveCase((closed / "dossier").string(), ""), CaseFileError);
        EXPECT_EQ(Mvars.Str40[str40::NaamOuder1].str(), "blijft");
    }));
    std::ifstream in(closed / "dossier.S22V", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), saved);
    EXPECT_EQ(std::distance(fs::directory_iterator(closed), fs::directory_iterator()), 1);
    Mvars.Str40[str40::NaamOuder1].clear();
}

} // namespace
