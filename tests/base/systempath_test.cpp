// File names that cp1252 cannot hold: characters outside it and bytes that are no UTF-8 reach the file system
// exactly as the system gave them, and every other name stays the cp1252 text it always was.
#include "base/FileUtils.h"
#include "base/cp1252.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

TEST(SystemPath, NamesOutsideCp1252SurviveTheWayToTheFileSystem)
{
    struct Case
    {
        std::string system; // bytes as the system gives them
        std::string text; // the program's path text
    };
    const Case cases[] = {
        {"/home/jan/caf\xC3\xA9 \xE2\x82\xAC.S22V", "/home/jan/caf\xE9 \x80.S22V"}, // all in cp1252: unchanged
        {"/tmp/\xCE\xA9mega.S22V", "/tmp/\x8D"
                                   "CE\x8D"
                                   "A9mega.S22V"},
        {"/tmp/\xFF.S22V", "/tmp/\x8D"
                           "FF.S22V"}, // no UTF-8
        {"/tmp/\xC2\x8D", "/tmp/\x8D"
                          "C2\x8D"
                          "8D"}, // the escape's own character is escaped too
        {"/tmp/\xC0\xAF", "/tmp/\x8D"
                          "C0\x8D"
                          "AF"}, // an overlong "/" is no character
        {"/tmp/\xE6\x96", "/tmp/\x8D"
                          "E6\x8D"
                          "96"}, // cut short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SystemPathToCp1252(c.system), c.text);
        EXPECT_EQ(Cp1252PathToSystem(c.text), c.system);
    }
    // A lone escape byte that no hex digits follow is the cp1252 byte it always was.
    EXPECT_EQ(Cp1252PathToSystem("a\x8Dz"), cp1252ToUtf8("a\x8Dz"));

    std::mt19937 random(36);
    for (int i = 0; i < 2000; ++i) {
        std::string bytes(static_cast<std::size_t>(random() % 12), '\0');
        for (char& b : bytes)
            b = static_cast<char>(random() % 256);
        ASSERT_EQ(Cp1252PathToSystem(SystemPathToCp1252(bytes)), bytes);
    }
}

TEST(SystemPath, FilesWithSuchNamesAreFoundReadAndWritten)
{
    testsupport::TempDir tmp;
    for (const std::string name : {"\xCE\xA9mega \xE6\x96\x87\xE4\xBB\xB6.S22V", "oud\xFF.S22V", "caf\xC3\xA9.S22V"}) {
        SCOPED_TRACE(name);
        const fs::path onDisk = tmp.path() / name;
        std::ofstream(onDisk, std::ios::binary) << "inhoud";
        const std::string path = FromFsPath(onDisk);
        EXPECT_TRUE(FileExists(path));
        EXPECT_EQ(ExtractDirPart(path), FromFsPath(tmp.path()) + "/");
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(path, bytes));
        EXPECT_EQ(bytes, "inhoud");
        ASSERT_TRUE(WriteFileAtomically(path, "nieuw"));
        std::ifstream in(onDisk, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "nieuw");
        EXPECT_EQ(FsPath(path), onDisk);
    }
}

} // namespace
