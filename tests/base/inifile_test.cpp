/*
 * These tests run IniFile against real files in a fresh temporary directory. Section and key names
 * are matched regardless of case, and a write changes only the affected line, keeping every other
 * byte, the file's own line ends and the stored key spelling. Each write rereads the file before
 * replacing it, so separate IniFile objects or threads on one path lose nothing. Names that would
 * break the layout throw IniFileError, and line breaks in values are flattened. Nestable holds
 * gather writes in memory and store them in one replacement, replayed over whatever is then on
 * disk.
 */
#include "base/FileUtils.h"
#include "base/IniFile.h"
#include "tests/support/testsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <utility>
#include <vector>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// A failed read is only a non-fatal failure, so the caller's comparison fails as well rather than
// the test stopping here.
std::string readAll(const std::filesystem::path& p)
{
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(p.string(), bytes));
    return bytes;
}

// ASSERT_TRUE in a void helper returns from this helper only; the calling test goes on after a
// failed write.
void writeFile(const std::filesystem::path& p, std::string_view bytes)
{
    ASSERT_TRUE(WriteFileAtomically(p.string(), bytes));
}

// The file member is initialised after dir because dir is declared first, and its initialiser
// depends on that order.
class IniFileTest : public ::testing::Test
{
protected:
    testsupport::TempDir dir;
    std::filesystem::path file = dir.path() / "test.ini";
};

} // namespace

TEST_F(IniFileTest, WriteKeepsEverythingElseByteForByte)
{
    // Comments, unknown lines, blank lines, a key with blanks and accented cp1252 values survive a write.
    const std::string original = "; instellingen\r\n"
                                 "[Zorpa2022]\r\n"
                                 "RSS Productservice mode = 1\r\n"
                                 "Naam=Caf\xE9 \xAB\xEB\xBB\r\n"
                                 "geen sleutel hier\r\n"
                                 "\r\n"
                                 "[Directories]\r\n"
                                 "PrevDir0=/home/x\r\n";
    writeFile(file, original);
    IniFile ini(file.string());
    // Section and key match in any case, and a key with inner blanks is looked up whole.
    EXPECT_EQ(ini.ReadString("zorpa2022", "rss productservice MODE", "?"), "1");
    EXPECT_EQ(ini.ReadString("Zorpa2022", "Naam", ""), "Caf\xE9 \xAB\xEB\xBB");

    // The section is spelled differently here, yet only the value part of that one line changes;
    // the CRLF endings and raw cp1252 bytes such as 0x80 are kept.
    ini.WriteString("ZORPA2022", "Naam", "Ren\xE9\x80");
    std::string expected = original;
    const std::string oldLine = "Naam=Caf\xE9 \xAB\xEB\xBB";
    expected.replace(expected.find(oldLine), oldLine.size(), "Naam=Ren\xE9\x80");
    EXPECT_EQ(readAll(file), expected);

    // The same value again leaves the file alone, key spelling included.
    ini.WriteString("zorpa2022", "RSS PRODUCTSERVICE MODE", "1");
    EXPECT_EQ(readAll(file), expected);
}

TEST_F(IniFileTest, NewKeysJoinTheirSectionAndNewSectionsTheEnd)
{
    writeFile(file, "[A]\nx=1\n\n[B]\ny=2\n");
    IniFile ini(file.string());
    // "a" finds the existing [A], so the new key goes right after x=1, before the blank line; the
    // unknown section C is appended after the last line of the file.
    ini.WriteString("a", "RSS Productservice mode", "0");
    ini.WriteString("C", "z", "3");
    // The file's own line ends (LF) are kept.
    EXPECT_EQ(readAll(file), "[A]\nx=1\nRSS Productservice mode=0\n\n[B]\ny=2\n[C]\nz=3\n");
    EXPECT_THAT(ini.ReadSections(), ElementsAre("A", "B", "C"));
    // Key names come back in file order and with the spelling they were stored with.
    EXPECT_THAT(ini.ReadSection("a"), ElementsAre("x", "RSS Productservice mode"));
    EXPECT_TRUE(ini.ValueExists("A", "rss productservice mode"));
    EXPECT_FALSE(ini.ValueExists("A", "q"));
    EXPECT_TRUE(ini.SectionExists("b"));
    EXPECT_FALSE(ini.SectionExists("D"));
}

TEST_F(IniFileTest, NewFileIsWrittenWithCrLf)
{
    // The file does not exist yet: reads give the default, and the first write creates the file.
    IniFile ini((dir.path() / "nieuw.ini").string());
    EXPECT_EQ(ini.ReadString("S", "k", "standaard"), "standaard");
    ini.WriteString("S", "k", "v");
    EXPECT_EQ(readAll(dir.path() / "nieuw.ini"), "[S]\r\nk=v\r\n");
}

TEST_F(IniFileTest, DeleteKeyAndEraseSection)
{
    writeFile(file, "[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n;opmerking\r\n[C]\r\nw=4\r\n");
    IniFile ini(file.string());
    // Deleting an unknown key is a no-op; erasing B also removes the comment line that sits inside
    // it.
    ini.DeleteKey("a", "X");
    ini.DeleteKey("A", "onbekend");
    ini.EraseSection("b");
    EXPECT_EQ(readAll(file), "[A]\r\ny=2\r\n[C]\r\nw=4\r\n");
    // Deleting from a missing file creates nothing.
    IniFile missing((dir.path() / "weg.ini").string());
    missing.DeleteKey("A", "y");
    missing.EraseSection("A");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "weg.ini"));
}

TEST_F(IniFileTest, IntegersAndBooleans)
{
    // " -42 " is trimmed and "0x1F" is read as hex (31). "12a", the empty value and 99999999999
    // (above 2147483647) all fall back to the default 7.
    writeFile(file, "[N]\r\ndec= -42 \r\nhex=0x1F\r\nfout=12a\r\nleeg=\r\ngroot=99999999999\r\nwaar=1\r\nnul=0\r\n");
    IniFile ini(file.string());
    struct Case
    {
        const char* key;
        std::int32_t expected;
    };
    const Case cases[] = {{"dec", -42}, {"hex", 31}, {"fout", 7}, {"leeg", 7}, {"groot", 7}, {"ontbreekt", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ini.ReadInteger("N", c.key, 7), c.expected);
    }
    EXPECT_TRUE(ini.ReadBool("N", "waar", false));
    EXPECT_FALSE(ini.ReadBool("N", "nul", true));
    EXPECT_TRUE(ini.ReadBool("N", "ontbreekt", true));
    // True is stored as "1", as the read of "nieuw" below shows.
    ini.WriteBool("N", "nieuw", true);
    ini.WriteInteger("N", "getal", -5);
    EXPECT_EQ(ini.ReadString("N", "nieuw", ""), "1");
    EXPECT_EQ(ini.ReadInteger("N", "getal", 0), -5);
}

TEST_F(IniFileTest, WritesRereadTheFileFirst)
{
    IniFile a(file.string());
    IniFile b(file.string());
    EXPECT_EQ(a.ReadString("S", "k1", ""), "");
    a.WriteString("S", "k1", "een");
    b.WriteString("S", "k2", "twee"); // b never read k1, and must not lose it
    // a sees k2 without being told, because each read reflects what is on disk.
    EXPECT_EQ(a.ReadString("S", "k2", ""), "twee");
    EXPECT_EQ(b.ReadString("S", "k1", ""), "een");
    // A change by someone else is seen by the next read.
    writeFile(file, "[S]\r\nk1=anders\r\n");
    // The file is replaced behind both objects' backs.
    EXPECT_EQ(a.ReadString("S", "k1", ""), "anders");
}

TEST_F(IniFileTest, ConcurrentWritersLoseNothing)
{
    // Six threads with 15 keys each make 90 distinct keys. Every thread has its own IniFile, so
    // only the reread before each write keeps the other threads' keys.
    constexpr int kThreads = 6;
    constexpr int kKeys = 15;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            IniFile ini(file.string());
            for (int k = 0; k < kKeys; ++k)
                ini.WriteString("S", "t" + std::to_string(t) + "k" + std::to_string(k), std::to_string(k));
        });
    }
    for (std::thread& th : threads)
        th.join();
    IniFile ini(file.string());
    EXPECT_EQ(ini.ReadSection("S").size(), static_cast<std::size_t>(kThreads * kKeys));
    // No temporary file is left behind.
    int files = 0;
    // Exactly one entry, test.ini itself, means no temporary file was left.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(IniFileTest, LineBreaksCannotInjectKeys)
{
    IniFile ini(file.string());
    // CR and LF each become one blank, so "\r\n" turns into two blanks and no [T] section appears.
    ini.WriteString("S", "k", "a\r\n[T]\r\nx=1");
    EXPECT_EQ(ini.ReadString("S", "k", ""), "a  [T]  x=1");
    EXPECT_THAT(ini.ReadSections(), ElementsAre("S"));
    try {
        ini.WriteString("S", "a=b", "1");
        FAIL() << "key with = accepted";
    } catch (const IniFileError& e) {
        EXPECT_THAT(e.what(), HasSubstr("a=b"));
    }
    // Each of these pairs is rejected: a bracket in the section name, an empty key, a key starting
    // with '[' or ';', and a line break in the section name.
    const std::pair<const char*, const char*> refused[] = {
        {"S]", "k"}, {"S", ""}, {"S", "[T]x"}, {"S", ";k"}, {"[S", "k"}, {"S\n", "k"},
    };
    for (const auto& [section, key] : refused) {
        SCOPED_TRACE(std::string(section) + " / " + key);
        EXPECT_THROW(ini.WriteString(section, key, "1"), IniFileError);
    }
    EXPECT_THAT(ini.ReadSections(), ElementsAre("S"));
    EXPECT_THAT(ini.ReadSection("S"), ElementsAre("k"));
}

TEST_F(IniFileTest, UnreadableFileIsNeverOverwritten)
{
    // Reads from a directory give the default. A write throws with the path in the message, and
    // the directory stays in place.
    std::filesystem::create_directory(file); // a folder where the file should be
    IniFile ini(file.string());
    EXPECT_EQ(ini.ReadString("S", "k", "d"), "d");
    try {
        ini.WriteString("S", "k", "v");
        FAIL() << "write into a folder succeeded";
    } catch (const IniFileError& e) {
        EXPECT_THAT(e.what(), HasSubstr(file.string()));
    }
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

TEST_F(IniFileTest, HeldWritesReachTheFileInOneReplacementOverWhatIsThenOnDisk)
{
    writeFile(file, "; eigen\r\n[S]\r\noud=1\r\nweg=2\r\n[T]\r\nx=1\r\n");
    // Every replacement of the file gives it a new inode.
    const auto inode = [this] {
        struct stat st
        {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    const auto before = inode();
    IniFile ini(file.string());
    ini.BeginHold();
    ini.WriteString("S", "nieuw", "a");
    ini.BeginHold(); // nested: only the outermost end writes
    ini.WriteInteger("S", "oud", 5);
    ini.DeleteKey("S", "weg");
    ini.EraseSection("T");
    ini.EndHold();
    // Closing the inner hold leaves the outer one open, so nothing has been stored yet.
    EXPECT_TRUE(ini.Holding());
    // The held values read back; the file is untouched.
    EXPECT_EQ(ini.ReadString("S", "nieuw", ""), "a");
    EXPECT_EQ(ini.ReadInteger("S", "oud", 0), 5);
    EXPECT_FALSE(ini.SectionExists("T"));
    // An unchanged inode shows that the file has not been replaced during the hold.
    EXPECT_EQ(inode(), before);
    // Someone else writes meanwhile: the held writes are replayed on that, and the other key stays.
    IniFile(file.string()).WriteString("S", "ander", "b");
    EXPECT_EQ(ini.ReadString("S", "ander", ""), "b");
    EXPECT_EQ(ini.ReadString("S", "nieuw", ""), "a");
    const auto afterOther = inode();
    ini.EndHold();
    EXPECT_FALSE(ini.Holding());
    EXPECT_NE(inode(), afterOther);
    // The held changes are replayed on the file as it is now. oud becomes 5 in place, weg and [T]
    // are gone, and nieuw, although written first, comes after ander as a key new to that file.
    EXPECT_EQ(readAll(file), "; eigen\r\n[S]\r\noud=5\r\nander=b\r\nnieuw=a\r\n");
    // Nothing changed in a hold: nothing written.
    const auto settled = inode();
    ini.BeginHold();
    // oud is already 5, so the hold has no change and EndHold replaces nothing.
    ini.WriteInteger("S", "oud", 5);
    ini.EndHold();
    EXPECT_EQ(inode(), settled);
}

TEST_F(IniFileTest, WriteHeldStoresWhatIsHeldSoFarInOneWriteAndHoldsWhatFollows)
{
    IniFile ini(file.string());
    // Without a hold there is nothing to store, and no file is created.
    ini.WriteHeld(); // no hold: nothing to write
    EXPECT_FALSE(std::filesystem::exists(file));
    ini.BeginHold();
    ini.WriteString("S", "a", "1");
    ini.WriteBool("S", "vlag", false);
    // Both held values are stored in one write. The hold stays open, so the later write below
    // reaches the file only at EndHold.
    ini.WriteHeld();
    EXPECT_TRUE(ini.Holding());
    EXPECT_EQ(readAll(file), "[S]\r\na=1\r\nvlag=0\r\n");
    ini.WriteString("S", "later", "2");
    EXPECT_EQ(readAll(file), "[S]\r\na=1\r\nvlag=0\r\n");
    EXPECT_EQ(ini.ReadString("S", "later", ""), "2");
    ini.EndHold();
    EXPECT_EQ(readAll(file), "[S]\r\na=1\r\nvlag=0\r\nlater=2\r\n");
}

TEST_F(IniFileTest, HeldWritesThatCannotBeStoredFailOnceAtTheEndAndStayReadable)
{
    std::filesystem::create_directory(file); // a folder where the file should be
    IniFile ini(file.string());
    ini.BeginHold();
    for (int i = 0; i < 10; ++i)
        ini.WriteInteger("S", "k" + std::to_string(i), i);
    // Ten writes fail once, together, at EndHold, and the held values remain readable from memory
    // afterwards.
    EXPECT_THROW(ini.EndHold(), IniFileError);
    EXPECT_EQ(ini.ReadInteger("S", "k9", 0), 9);
    EXPECT_TRUE(std::filesystem::is_directory(file));
}
