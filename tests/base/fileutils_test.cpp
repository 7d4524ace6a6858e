#include "base/FileUtils.h"
#include "base/MessageBox.h"
#include "base/ScopeGuard.h"
#include "base/ScopedOverride.h"
#include "base/Shell.h"
#include "base/VynSHFolder.h"
#include "base/cp1252.h"
#include "base/wtAlg32.h"
#include "base/wtAlg32Settings.h"
#include "tests/support/testsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <thread>

using ::testing::HasSubstr;

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& p, std::string_view bytes)
{
    fs::create_directories(p.parent_path());
    ASSERT_TRUE(WriteFileAtomically(p.string(), bytes));
}

std::string readFile(const fs::path& p)
{
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(p.string(), bytes));
    return bytes;
}

std::set<std::string> listing(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

// Records what the program asks of the shell.
class FakeShell final : public Shell
{
public:
    struct Log
    {
        std::vector<std::string> opened;
        std::vector<std::string> started;
        OpenFileRequest lastRequest;
        std::string answer;
    };
    explicit FakeShell(Log& log) : m_log(log) {}
    int OpenDocument(std::string_view target) override
    {
        m_log.opened.emplace_back(target);
        return 0;
    }
    int StartProgram(std::string_view program, const std::vector<std::string>& /*arguments*/) override
    {
        m_log.started.emplace_back(program);
        return 0;
    }
    std::string ChooseOpenFile(const OpenFileRequest& request) override
    {
        m_log.lastRequest = request;
        return m_log.answer;
    }

private:
    Log& m_log;
};

class RecordedBoxes
{
public:
    RecordedBoxes()
        : m_installed(SetMessageBoxHandler, [this](const MessageBoxRequest& r) {
              texts.push_back(r.text);
              return DefaultModalResult(r.buttons);
          })
    {}
    std::vector<std::string> texts;

private:
    ScopedOverride<MessageBoxHandler> m_installed;
};

} // namespace

TEST(PathText, SplittingAndExtensions)
{
    struct Case
    {
        const char* path;
        const char* dir;
        const char* name;
        const char* ext;
        const char* noExt;
    };
    const Case cases[] = {
        {"/data/case.S22V", "/data/", "case.S22V", "S22V", "/data/case"},
        {"a.b/c", "a.b/", "c", "", "a.b/c"},
        {"x.", "", "x.", "", "x"},
        {"geen", "", "geen", "", "geen"},
        {"/map/", "/map/", "", "", "/map/"},
        {"/a/archief.tar.gz", "/a/", "archief.tar.gz", "gz", "/a/archief.tar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ExtractDirPart(c.path), c.dir);
        EXPECT_EQ(ExtractNamePart(c.path), c.name);
        EXPECT_EQ(FileExtWithoutDot(c.path), c.ext);
        EXPECT_EQ(RemoveExt(c.path), c.noExt);
    }
    EXPECT_EQ(ExtractNamePart("/" + std::string(300, 'n')).size(), 255u);
    // A name outside cp1252 keeps the 255 characters of its own: 85 Chinese characters are 255 bytes on disk.
    std::string chinese;
    for (int i = 0; i < 85; ++i)
        chinese += "\u6587";
    const std::string escaped = SystemPathToCp1252(chinese);
    EXPECT_EQ(ExtractNamePart("/map/" + escaped), escaped);
    EXPECT_EQ(ExtractNamePart("/map/" + escaped + "\u6587"), escaped);
    EXPECT_EQ(RemoveGivenExt("case.S22V", "S22"), "case");
    EXPECT_EQ(RemoveGivenExt("case.S22V", ".s22v"), "case");
    EXPECT_EQ(RemoveGivenExt("case.S22V", ".txt"), "case.S22V");
    EXPECT_EQ(RemoveGivenExt("map.v/case", "v"), "map.v/case");
}

TEST(PathText, FoldersAndValidity)
{
    EXPECT_EQ(NormalizeDirPath("temp"), "/temp/");
    EXPECT_EQ(NormalizeDirPath("/x"), "/x/");
    EXPECT_EQ(NormalizeDirPath("/x/"), "/x/");
    EXPECT_EQ(NormalizeDirPath(""), "");
    EXPECT_EQ(IncludeTrailingSlash("/x"), "/x/");
    EXPECT_EQ(IncludeTrailingSlash(""), "");
    EXPECT_EQ(RemoveTrailingBackslash("/x/"), "/x");
    EXPECT_EQ(RemoveTrailingBackslash("/"), "/");

    struct Case
    {
        std::string path;
        bool valid;
    };
    const Case cases[] = {
        {"/home/jan/Dossiers 2022", true},
        {"//server/share", true},
        {"relatief/map", true},
        {"/caf\xE9/\xE0", true},
        {"", false},
        {"/a//b", false},
        {"/a\\b", false},
        {"/a*", false},
        {"/a?", false},
        {"/a|b", false},
        {"/\"a\"", false},
        {"/a<b>", false},
        {std::string("/a\tb"), false},
        {std::string("/a\x7F"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsValidPathChars(c.path), c.valid);
    }
}

TEST(FolderForms, FullFormAndSamePath)
{
    testsupport::TempDir tmp;
    const std::string d = tmp.path().string();
    EXPECT_EQ(ToUNCPath("  " + d + "/a/./b/../c  "), d + "/a/c");
    EXPECT_EQ(ToUNCPath(d + "/a/"), d + "/a/");
    EXPECT_EQ(ToUNCPath(d + "/a//b"), d + "/a//b"); // not a valid path: left as it is
    EXPECT_EQ(ToUNCPath("rel"), CurrentDirectory() + "/rel");
    EXPECT_EQ(UNCPathNoSlash(d + "/a/"), d + "/a");
    EXPECT_EQ(DisplayPath(d), d);
    EXPECT_EQ(UNCToDrivePath("//srv/data/x"), "//srv/data/x");

    fs::create_directories(tmp.path() / "echt");
    fs::create_directory_symlink(tmp.path() / "echt", tmp.path() / "link");
    EXPECT_TRUE(SamePath(d + "/echt/", d + "/echt"));
    EXPECT_TRUE(SamePath(d + "/link", d + "/echt"));
    EXPECT_FALSE(SamePath(d + "/Echt", d + "/echt"));
    EXPECT_FALSE(SamePath("", d));
    EXPECT_FALSE(SamePath(d, ""));
}

TEST(EnsureDirTest, CreatesProvesAndLeavesTheUsersFilesAlone)
{
    testsupport::TempDir tmp;
    const fs::path dir = tmp.path() / "nieuw" / "diep";
    std::string message = "oud";
    EXPECT_TRUE(EnsureDir(dir.string(), &message));
    EXPECT_EQ(message, "");
    EXPECT_TRUE(fs::is_empty(dir));

    // Files that look like test files are neither replaced nor deleted.
    for (int i = 0; i < 20; ++i)
        writeFile(dir / ("test" + std::to_string(i) + ".txt"), "van de gebruiker");
    const auto before = listing(dir);
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(EnsureDirQuiet(dir.string()));
    EXPECT_EQ(listing(dir), before);

    writeFile(tmp.path() / "bestand", "x");
    const std::string blocked = (tmp.path() / "bestand" / "sub").string();
    EXPECT_FALSE(EnsureDir(blocked, &message));
    EXPECT_THAT(message, HasSubstr("Kon opslaggebied niet maken:\r\n" + blocked + "\r\n"));
    EXPECT_FALSE(EnsureDir("", &message));
}

TEST(HiddenPath, AnyHiddenParent)
{
    testsupport::TempDir tmp;
    fs::create_directories(tmp.path() / ".verborgen" / "map");
    fs::create_directories(tmp.path() / "zichtbaar");
    EXPECT_TRUE(IsHiddenPath((tmp.path() / ".verborgen" / "map").string() + "/"));
    EXPECT_FALSE(IsHiddenPath((tmp.path() / "zichtbaar").string()));
    EXPECT_FALSE(IsHiddenPath((tmp.path() / ".ontbreekt").string()));
    EXPECT_FALSE(IsHiddenPath(""));
}

TEST(Files, CopyKeepsDateAndReplacesInOneStep)
{
    testsupport::TempDir tmp;
    const fs::path src = tmp.path() / "bron.chm";
    const fs::path dst = tmp.path() / "doel" / "bron.chm";
    writeFile(src, std::string("inhoud\0\xFF", 8));
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
    fs::last_write_time(src, old);
    fs::create_directories(dst.parent_path());

    EXPECT_TRUE(CopyFileKeepDate(src.string(), dst.string(), true));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(dst.string(), bytes));
    EXPECT_EQ(bytes, std::string("inhoud\0\xFF", 8));
    EXPECT_EQ(fs::last_write_time(dst), old);
    EXPECT_FALSE(CopyFileKeepDate(src.string(), dst.string(), true)); // exists
    EXPECT_EQ(listing(dst.parent_path()).size(), 1u); // no temporary file left

    RecordedBoxes boxes;
    EXPECT_FALSE(CopyFileKeepDate(src.string(), (tmp.path() / "ontbreekt" / "x").string(), false));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_THAT(boxes.texts[0], HasSubstr("Fout bij kopi\xEBren bestand:\r\n" + src.string() + "\r\n"));
}

TEST(Files, CopyIfNewer)
{
    testsupport::TempDir tmp;
    const fs::path src = tmp.path() / "help.chm";
    const fs::path folder = tmp.path() / "Help";
    writeFile(src, "nieuw");
    const std::string target = (folder / "help.chm").string();
    EXPECT_EQ(CopyIfNewer(src.string(), folder.string()), target);
    EXPECT_TRUE(fs::exists(target));

    // A newer copy stays as it is, and the target is still given.
    writeFile(target, "eigen");
    fs::last_write_time(src, fs::last_write_time(target) - std::chrono::hours(1));
    EXPECT_EQ(CopyIfNewer(src.string(), folder.string() + "/"), target);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(target, bytes));
    EXPECT_EQ(bytes, "eigen");
    EXPECT_EQ(CopyIfNewer((tmp.path() / "weg.chm").string(), folder.string()), "");
    EXPECT_TRUE(IsNewerFile(src.string(), (tmp.path() / "weg").string()));
    EXPECT_FALSE(IsNewerFile((tmp.path() / "weg").string(), src.string()));
}

TEST(Files, RemoveAndReadOnly)
{
    testsupport::TempDir tmp;
    const fs::path file = tmp.path() / "alleen-lezen.txt";
    writeFile(file, "x");
    fs::permissions(file, fs::perms::owner_read);
    EXPECT_TRUE(IsReadOnlyFile(file.string()));
    std::string error;
    EXPECT_TRUE(RemoveFile(file.string(), &error));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(RemoveFile(file.string(), &error)); // already gone
    EXPECT_FALSE(IsReadOnlyFile(file.string()));
}

TEST(Files, AttributesSetAndCleared)
{
    testsupport::TempDir tmp;
    testsupport::ScopedEnv env;
    env.set("ZORPA_ROOT", tmp.path().string()); // the error log stays inside the test folder
    ResetDataDirDiscovery();
    const fs::path file = tmp.path() / "kenmerk.txt";
    writeFile(file, "x");
    const auto writable = fs::status(file).permissions();

    EXPECT_TRUE(PlaatsBestandsKenmerken(file.string(), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(fs::status(file).permissions(), writable);
    EXPECT_TRUE(PlaatsBestandsKenmerken(file.string(), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(IsReadOnlyFile(file.string()));
    EXPECT_TRUE(VerwijderBestandsKenmerken(file.string(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(IsReadOnlyFile(file.string()));

    RecordedBoxes boxes;
    const std::string missing = (tmp.path() / "weg.txt").string();
    EXPECT_FALSE(PlaatsBestandsKenmerken(missing, FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(VerwijderBestandsKenmerken(missing, FILE_ATTRIBUTE_READONLY));
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_THAT(boxes.texts[0],
                HasSubstr("PlaatsBestandsKenmerken(" + missing + ")\r\nKon bestandseigenschappen niet plaatsen\r\n" +
                          SysErrorMessage(ENOENT)));
    EXPECT_THAT(boxes.texts[1],
                HasSubstr("VerwijderBestandsKenmerken(" + missing +
                          ")\r\nKon bestandseigenschappen niet verwijderen:\r\n" + SysErrorMessage(ENOENT)));
    ResetDataDirDiscovery();
}

TEST(Files, AtomicWriteKeepsPermissionsWhenEverItIsFlushed)
{
    for (const FlushToDisk flush : {FlushToDisk::BeforeReturn, FlushToDisk::InBackground}) {
        SCOPED_TRACE(flush == FlushToDisk::BeforeReturn ? "before return" : "in background");
        testsupport::TempDir tmp;
        const fs::path file = tmp.path() / "a.ini";
        writeFile(file, "een");
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        ASSERT_TRUE(WriteFileAtomically(file.string(), "twee", nullptr, flush));
        // Whole for every reader at once, the temporary file gone, also while the flush may still run.
        EXPECT_EQ(readFile(file), "twee");
        EXPECT_EQ(listing(tmp.path()), std::set<std::string>{"a.ini"});
        EXPECT_EQ(fs::status(file).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        std::string error;
        EXPECT_FALSE(WriteFileAtomically((tmp.path() / "geen" / "a.ini").string(), "x", &error, flush));
        EXPECT_FALSE(error.empty());
        FinishBackgroundFlushes();
        EXPECT_EQ(readFile(file), "twee");
    }
}

TEST(Files, ABackgroundFlushFlushesTheFileItWroteNotWhatTheNameHoldsLater)
{
    // The name gets a FIFO straight after the write, while the flush may not have started; a flush that opened the
    // name would wait for a writer that never comes, and so would the end of the program.
    testsupport::TempDir tmp;
    const fs::path file = tmp.path() / "a.ini";
    const fs::path fifo = tmp.path() / "fifo";
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(WriteFileAtomically(file.string(), "een", nullptr, FlushToDisk::InBackground));
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        fs::rename(fifo, file);
        auto finished = std::async(std::launch::async, [] { FinishBackgroundFlushes(); });
        const bool done = finished.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        if (!done) {
            // A writer lets a flush stuck on the FIFO go, so the failure ends the test instead of hanging it.
            const int writer = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            finished.wait();
            ::close(writer);
        }
        ASSERT_TRUE(done) << "round " << round;
        fs::remove(file);
    }
}

// A file reached through the user's own symbolic link in a folder of the user's (a case kept elsewhere, a link of a
// link) is written where the link leads; the link stays a link.
TEST(Files, AWriteThroughTheUsersOwnLinkReplacesWhereItLeadsAndKeepsTheLink)
{
    testsupport::TempDir tmp;
    fs::permissions(tmp.path(), fs::perms::owner_all, fs::perm_options::replace);
    writeFile(tmp.path() / "echt" / "Jansen.S22V", "oud");
    fs::create_symlink("echt/Jansen.S22V", tmp.path() / "Jansen.S22V");
    fs::create_symlink(tmp.path() / "Jansen.S22V", tmp.path() / "Keten.S22V");
    for (const char* link : {"Jansen.S22V", "Keten.S22V"}) {
        SCOPED_TRACE(link);
        const WriteTarget target = ResolveWriteTarget((tmp.path() / link).string());
        EXPECT_EQ(target.path, (tmp.path() / "echt" / "Jansen.S22V").string());
        EXPECT_EQ(target.refused, "");
        ASSERT_TRUE(WriteFileAtomically((tmp.path() / link).string(), link));
        EXPECT_TRUE(fs::is_symlink(tmp.path() / link));
        EXPECT_EQ(readFile(tmp.path() / "echt" / "Jansen.S22V"), link);
    }
    EXPECT_EQ(listing(tmp.path() / "echt"), (std::set<std::string>{"Jansen.S22V"}));
    // A link to a device or a folder is never followed: the name gets a file of its own.
    fs::create_symlink("/dev/null", tmp.path() / "Nul.S22V");
    fs::create_symlink("echt", tmp.path() / "Map.S22V");
    for (const char* link : {"Nul.S22V", "Map.S22V"}) {
        SCOPED_TRACE(link);
        ASSERT_TRUE(WriteFileAtomically((tmp.path() / link).string(), link));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(tmp.path() / link)));
        EXPECT_EQ(readFile(tmp.path() / link), link);
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// No file is made through a link: a link that leads to no file (of its own or at the end of links of links) is
// refused with a message naming the link and where it leads, by every writer, and nothing appears anywhere.
TEST(Files, ALinkThatLeadsToNoFileIsRefusedAndNothingIsMade)
{
    testsupport::TempDir tmp;
    fs::create_directories(tmp.path() / "elders");
    const fs::path nowhere = tmp.path() / "elders" / "nieuw.pdf";
    fs::create_symlink(nowhere, tmp.path() / "Jansen.S22V");
    fs::create_symlink(tmp.path() / "Jansen.S22V", tmp.path() / "Keten.S22V");
    writeFile(tmp.path() / "bron.txt", "bron");
    for (const char* link : {"Jansen.S22V", "Keten.S22V"}) {
        SCOPED_TRACE(link);
        const std::string name = (tmp.path() / link).string();
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(name, "nieuw", &error));
        EXPECT_THAT(error, HasSubstr(name));
        EXPECT_THAT(error, HasSubstr(nowhere.string()));
        EXPECT_THAT(error, HasSubstr("geen nieuw bestand"));
        EXPECT_EQ(ResolveWriteTarget(name).refused, error);
        std::vector<std::string> reported;
        const ScopedOverride<FileErrorReporter> reporter(
            SetFileErrorReporter, FileErrorReporter([&](std::string_view message) { reported.emplace_back(message); }));
        EXPECT_FALSE(CopyFileKeepDate((tmp.path() / "bron.txt").string(), name, false));
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_THAT(reported.front(), HasSubstr(nowhere.string()));
        TLogFile log(name, false);
        log.WriteText("regel");
        EXPECT_FALSE(log.Close());
        EXPECT_EQ(log.ErrorText(), error);
        EXPECT_TRUE(fs::is_symlink(name));
    }
    EXPECT_TRUE(fs::is_empty(tmp.path() / "elders"));
    EXPECT_EQ(listing(tmp.path()), (std::set<std::string>{"elders", "Jansen.S22V", "Keten.S22V", "bron.txt"}));
}

// Another local user plants a link in a folder everyone may write (the shared texts folder, mode 1777) at the name
// of a report or case, leading to a file of ours: nothing is written there, the link is not replaced either, and the
// message names both paths. Only root can give a link to another user.
TEST(Files, ALinkPlantedByAnotherUserIsNeverWrittenThrough)
{
    testsupport::TempDir tmp;
    const fs::path shared = tmp.path() / "gedeeld";
    fs::create_directories(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit, fs::perm_options::replace);
    const fs::path victim = tmp.path() / "Eigen.S22V";
    writeFile(victim, "van mij");
    const fs::path planted = shared / "Jansen Samenvatting.pdf";
    fs::create_symlink(victim, planted);
    if (::lchown(planted.c_str(), 4242, 4242) != 0)
        GTEST_SKIP() << "a link of another user needs root to change its owner";
    // Through a link of the user's own to the planted one as well.
    fs::create_symlink(planted, tmp.path() / "Via.pdf");
    for (const fs::path& name : {planted, tmp.path() / "Via.pdf"}) {
        SCOPED_TRACE(name.string());
        const WriteTarget target = ResolveWriteTarget(name.string());
        EXPECT_THAT(target.refused, HasSubstr(planted.string()));
        EXPECT_THAT(target.refused, HasSubstr(victim.string()));
        EXPECT_THAT(target.refused, HasSubstr("andere gebruiker"));
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(name.string(), "%PDF-", &error));
        EXPECT_EQ(error, target.refused);
    }
    EXPECT_EQ(readFile(victim), "van mij");
    EXPECT_TRUE(fs::is_symlink(planted));
    EXPECT_EQ(listing(shared), (std::set<std::string>{"Jansen Samenvatting.pdf"}));
    // A link of root's in a folder no one else may write is followed.
    ASSERT_EQ(::lchown(planted.c_str(), 0, 0), 0);
    fs::permissions(shared, fs::perms::owner_all, fs::perm_options::replace);
    EXPECT_EQ(ResolveWriteTarget(planted.string()).path, victim.string());
}

// What a question about replacing a file named is what the write replaces: a link put at the name after the
// question (the plain file asked about, or the user's own link re-pointed) is not followed, and the question's text
// names where the user's own link leads.
TEST(Files, AWriteDecidedBeforeAQuestionIsNotRedirectedByALinkPutThereAfterIt)
{
    testsupport::TempDir tmp;
    const fs::path victim = tmp.path() / "Eigen.S22V";
    writeFile(victim, "van mij");
    const fs::path plain = tmp.path() / "Jansen.S22V";
    writeFile(plain, "oud");
    writeFile(tmp.path() / "echt" / "Kees.S22V", "oud");
    const fs::path link = tmp.path() / "Kees.S22V";
    fs::create_symlink("echt/Kees.S22V", link);

    const WriteTarget plainTarget = ResolveWriteTarget(plain.string());
    EXPECT_EQ(WriteTargetName(plainTarget, plain.string()), plain.string());
    const WriteTarget linkTarget = ResolveWriteTarget(link.string());
    EXPECT_EQ(WriteTargetName(linkTarget, link.string()),
              (tmp.path() / "echt" / "Kees.S22V").string() + " (via de koppeling " + link.string() + ")");
    {
        const DecidedWriteTarget decided(plain.string(), plainTarget);
        fs::remove(plain);
        fs::create_symlink(victim, plain);
        ASSERT_TRUE(WriteFileAtomically(plain.string(), "nieuw"));
    }
    EXPECT_EQ(readFile(victim), "van mij");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(plain)));
    EXPECT_EQ(readFile(plain), "nieuw");
    {
        const DecidedWriteTarget decided(link.string(), linkTarget);
        fs::remove(link);
        fs::create_symlink(victim, link);
        ASSERT_TRUE(WriteFileAtomically(link.string(), "nieuw"));
    }
    EXPECT_EQ(readFile(victim), "van mij");
    EXPECT_EQ(readFile(tmp.path() / "echt" / "Kees.S22V"), "nieuw");
    // Once the decision is gone the name is looked up again: the user's own link is followed.
    ASSERT_TRUE(WriteFileAtomically(link.string(), "later"));
    EXPECT_EQ(readFile(victim), "later");
}

// A file written piece by piece (the PDF and RTF reports) replaces the name itself in one step: a link at the name
// is replaced and never written through, an existing file keeps its permissions, a cancelled write leaves the old
// file and no temporary.
TEST(Files, AFileReplacementNeverWritesThroughALinkAtItsName)
{
    testsupport::TempDir tmp;
    const fs::path victim = tmp.path() / "Eigen.S22V";
    writeFile(victim, "van mij");
    const fs::path side = tmp.path() / ".Jansen.pdf.~zorpa-abcdef";
    fs::create_symlink(victim, side);
    FileReplacement file;
    ASSERT_TRUE(file.Open(side.string()));
    ASSERT_TRUE(::write(file.Descriptor(), "%PDF-", 5) == 5);
    // Swapped again while it is written.
    fs::remove(side);
    fs::create_symlink(victim, side);
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(readFile(victim), "van mij");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(side)));
    EXPECT_EQ(readFile(side), "%PDF-");

    const fs::path kept = tmp.path() / "Jansen.rtf";
    writeFile(kept, "oud");
    fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                    fs::perm_options::replace);
    ASSERT_TRUE(file.Open(kept.string()));
    ASSERT_TRUE(::write(file.Descriptor(), "{\\rtf1}", 7) == 7);
    file.Cancel();
    EXPECT_EQ(readFile(kept), "oud");
    ASSERT_TRUE(file.Open(kept.string()));
    ASSERT_TRUE(::write(file.Descriptor(), "{\\rtf1}", 7) == 7);
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(readFile(kept), "{\\rtf1}");
    EXPECT_EQ(fs::status(kept).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(listing(tmp.path()), (std::set<std::string>{"Eigen.S22V", ".Jansen.pdf.~zorpa-abcdef", "Jansen.rtf"}));
}

// Every name the system takes (up to 255 bytes) can be replaced: the temporary beside it is cut to the limit, at a
// whole character.
TEST(Files, NamesUpToTheSystemsLimitAreWritten)
{
    testsupport::TempDir tmp;
    const std::string umlauts = "a" + std::string(124, '\xEB'); // 249 bytes on disk
    for (const std::string& stem : {std::string(235, 'a'), std::string(236, 'a'), std::string(250, 'a'), umlauts}) {
        const std::string name = stem + ".S22V"; // cp1252
        SCOPED_TRACE(FsPath(name).native().size());
        const std::string path = FromFsPath(tmp.path()) + "/" + name;
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(path, "een", &error)) << error;
        ASSERT_TRUE(WriteFileAtomically(path, "twee", &error)) << error;
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(path, bytes));
        EXPECT_EQ(bytes, "twee");
        EXPECT_EQ(listing(tmp.path()), std::set<std::string>{FsPath(name).native()});
        const fs::path temp = FsPath(TempFileBeside(path));
        EXPECT_LE(temp.filename().native().size(), 255u);
        EXPECT_EQ(temp.parent_path(), tmp.path());
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        EXPECT_GE(fd, 0) << temp;
        ::close(fd);
        fs::remove(temp);
        fs::remove(FsPath(path));
    }
}

TEST(ProgramVersion, FromTheBuild)
{
    EXPECT_EQ(FormatFileVersion(5, 2, 0), "5.2");
    EXPECT_EQ(FormatFileVersion(5, 2, 3), "5.2.3");
    EXPECT_EQ(GetFileVersion(), "22.0"); // CMake project version 22.0.0
    EXPECT_EQ(GetFileVersion(ProgramFileName()), "22.0");
    EXPECT_THAT(GetFileVersion("/bin/sh"), HasSubstr("/bin/sh"));
}

TEST(DesktopShell, OpensThroughTheInstalledShell)
{
    FakeShell::Log log;
    ScopedShell shell(std::make_unique<FakeShell>(log));
    EXPECT_FALSE(RunProgram("a.tx"));
    EXPECT_TRUE(log.opened.empty());
    EXPECT_TRUE(RunProgram("https://www.example.nl/update"));
    EXPECT_TRUE(RunProgram("/bin/sh"));
    EXPECT_EQ(log.opened, std::vector<std::string>{"https://www.example.nl/update"});
    EXPECT_EQ(log.started, std::vector<std::string>{"/bin/sh"});
    EXPECT_EQ(ShellOpenNoUI("/tmp/a.rtf"), 0);
    EXPECT_EQ(ShellOpenNoUI(std::string(256, 'x')), ENAMETOOLONG);
    EXPECT_EQ(log.opened.size(), 2u);
}

TEST(DesktopShell, ChooseFileWithFixedName)
{
    FakeShell::Log log;
    ScopedShell shell(std::make_unique<FakeShell>(log));
    RecordedBoxes boxes;
    log.answer = "/opt/help/zorpa2022.CHM";
    EXPECT_EQ(ChooseFile("Zorpa2022.chm", "Helpbestand", ".chm", 0, "/opt"), "/opt/help/zorpa2022.CHM");
    EXPECT_EQ(log.lastRequest.pattern, "Zorpa2022.chm");
    EXPECT_EQ(log.lastRequest.defaultExt, "chm");
    EXPECT_EQ(log.lastRequest.initialDir, "/opt");

    log.answer = "/opt/help/ander.chm";
    EXPECT_EQ(ChooseFile("Zorpa2022.chm", "Helpbestand", "chm", 0, "/opt"), "");
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "U kunt hier alleen het bestand Zorpa2022.chm selecteren.");

    EXPECT_EQ(ChooseFile("", "Zorpa bestanden", "S22V", 12, "/d"), "/opt/help/ander.chm");
    EXPECT_EQ(log.lastRequest.pattern, "*.S22V");
    EXPECT_EQ(log.lastRequest.helpContext, 12);
    log.answer = "";
    EXPECT_EQ(ChooseFile("Zorpa2022.chm", "Helpbestand", "chm", 0, "/opt"), "");
    EXPECT_EQ(boxes.texts.size(), 1u);
}

TEST(SpecialFolders, MappedUnderTheRoot)
{
    testsupport::TempDir tmp;
    const std::string root = tmp.path().string();
    testsupport::ScopedEnv env;
    env.set("ZORPA_ROOT", root + "/");
    env.set("HOME", "/home/jan");
    env.unset("XDG_DATA_HOME");
    env.set("XDG_CONFIG_HOME", "/cfg");
    writeFile(tmp.path() / "cfg" / "user-dirs.dirs",
              "# xdg\nXDG_DESKTOP_DIR=\"$HOME/Bureaublad\"\nXDG_DOCUMENTS_DIR=\"/data/Documenten\"\n");
    struct Case
    {
        int csidl;
        std::string expected;
    };
    const Case cases[] = {
        {CSIDL_PERSONAL, root + "/data/Documenten"},
        {CSIDL_DESKTOPDIRECTORY, root + "/home/jan/Bureaublad"},
        {CSIDL_APPDATA, root + "/cfg"},
        {CSIDL_LOCAL_APPDATA, root + "/home/jan/.local/share"},
        {CSIDL_COMMON_APPDATA, root + "/etc/xdg"},
        {CSIDL_WINDOWS, root + "/etc"},
        {0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.csidl);
        EXPECT_EQ(GetFolderPath(c.csidl), c.expected);
    }
    env.set("XDG_CONFIG_HOME", "relatief"); // not absolute: ignored
    EXPECT_EQ(GetFolderPath(CSIDL_APPDATA), root + "/home/jan/.config");
    EXPECT_EQ(GetMyDocumentsDir(), root + "/home/jan/Documents");
    EXPECT_EQ(GetDesktopDir(), root + "/home/jan/Desktop");
}

// A FIFO as the user-folders file is passed over: the start would wait for a writer that never comes.
TEST(SpecialFolders, AFifoAsTheUserFoldersFileIsPassedOver)
{
    testsupport::TempDir tmp;
    testsupport::ScopedEnv env;
    env.set("ZORPA_ROOT", tmp.path().string());
    env.set("HOME", "/home/jan");
    env.set("XDG_CONFIG_HOME", "/cfg");
    fs::create_directories(tmp.path() / "cfg");
    const fs::path fifo = tmp.path() / "cfg" / "user-dirs.dirs";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto found = std::async(std::launch::async, [] { return GetMyDocumentsDir(); });
    const bool done = found.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!done) {
        // A writer lets a read stuck on the FIFO go, so the failure ends the test instead of hanging it.
        ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        found.wait();
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(found.get(), tmp.path().string() + "/home/jan/Documents");
}

TEST(Files, FailuresTheHelpersCannotHandBackGoToTheInstalledReporter)
{
    std::vector<std::string> reports;
    ScopedOverride<FileErrorReporter> reporter(SetFileErrorReporter,
                                               [&](std::string_view message) { reports.emplace_back(message); });
    EXPECT_FALSE(PlaatsBestandsKenmerken("/zorpa-bestaat-niet/x.txt", FILE_ATTRIBUTE_READONLY));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_THAT(reports[0], HasSubstr("PlaatsBestandsKenmerken(/zorpa-bestaat-niet/x.txt)"));
}

// A folder moved away while its file is written: the file is not put in place, and its temporary is removed where
// the folder went, not looked for where it was.
TEST(Files, AReplacementWhoseFolderMovedLeavesNoTemporaryBehind)
{
    testsupport::TempDir tmp;
    const fs::path folder = tmp.path() / "Dossiers";
    fs::create_directory(folder);
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "commit" : "cancel");
        FileReplacement file;
        ASSERT_TRUE(file.Open((folder / "Jansen.pdf").string()));
        ASSERT_TRUE(::write(file.Descriptor(), "%PDF-", 5) == 5);
        const fs::path moved = tmp.path() / "Verplaatst";
        fs::rename(folder, moved);
        if (commit) {
            std::string error;
            EXPECT_FALSE(file.Commit(&error));
            EXPECT_FALSE(error.empty());
        } else {
            file.Cancel();
        }
        EXPECT_EQ(listing(moved), std::set<std::string>{});
        EXPECT_FALSE(fs::exists(folder));
        fs::rename(moved, folder);
    }
}

namespace {

// A child process that starts a write into `folder` and is killed while the write waits half-way: `start` runs in
// the child and ends blocked. Returns once the child is gone, after it held a file open in the folder.
void KillHalfWay(const fs::path& folder, const std::function<void()>& start, const std::function<void()>& feed = {})
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        start();
        ::_exit(0);
    }
    if (feed)
        feed();
    // The write is under way once the child holds a file of the folder open (with or without a name).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool writing = false;
    while (!writing && std::chrono::steady_clock::now() < deadline) {
        std::error_code ec;
        for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(child) + "/fd", ec)) {
            std::error_code linkError;
            const std::string to = fs::read_symlink(fd.path(), linkError).string();
            writing = writing ||
                      (!linkError && to.starts_with(folder.string() + "/") && to.find("pijp") == std::string::npos);
        }
        if (!writing)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(writing) << "the child never began its write";
}

} // namespace

// A save killed half-way, in a folder the program knows nothing of, leaves the old file and nothing else: the new
// bytes are in a file without a name until they are whole.
TEST(Files, AWriteKilledHalfWayLeavesNoTemporaryInAnyFolder)
{
    testsupport::TempDir tmp;
    const fs::path folder = tmp.path() / "Elders";
    fs::create_directory(folder);
    const fs::path target = folder / "x.rtf";
    writeFile(target, "oud");
    const fs::path pipe = folder / "pijp";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    int writer = -1;
    // A copy from a FIFO waits for its next bytes in the middle of the write.
    KillHalfWay(
        folder, [&] { (void)CopyFileKeepDate(pipe.string(), target.string(), false); },
        [&] {
            writer = ::open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
            ASSERT_GE(writer, 0);
            ASSERT_EQ(::write(writer, "{\\rtf1 half", 11), 11);
        });
    ::close(writer);
    EXPECT_EQ(listing(folder), (std::set<std::string>{"x.rtf", "pijp"}));
    EXPECT_EQ(readFile(target), "oud");

    // A report written piece by piece, killed before its commit.
    KillHalfWay(folder, [&] {
        FileReplacement file;
        if (!file.Open(target.string()) || ::write(file.Descriptor(), "{\\rtf1", 6) != 6)
            return;
        ::pause();
    });
    EXPECT_EQ(listing(folder), (std::set<std::string>{"x.rtf", "pijp"}));
    EXPECT_EQ(readFile(target), "oud");
}

// A temporary that must have a name while it is written (a report's side file) is noted while it lives; what a
// killed copy noted goes at the next start, wherever it is. Notes of a copy still running, and files that are no
// temporaries of the program's own, are left alone.
TEST(Files, NotedTemporariesOfAKilledCopyGoAtTheNextStart)
{
    testsupport::TempDir tmp;
    const fs::path notes = tmp.path() / "Lopend";
    const fs::path folder = tmp.path() / "Elders";
    fs::create_directory(folder);
    const fs::path side = folder / ".x.pdf.~zorpa-Ab12Cd";
    const fs::path own = folder / "x.pdf";
    writeFile(own, "van de gebruiker");
    SetWritesInProgressFolder(notes.string());
    const ScopeExit forget([] { SetWritesInProgressFolder(""); });
    KillHalfWay(folder, [&] {
        const TempFileNote note(side.string());
        const TempFileNote notOurs(own.string()); // a note can only ever remove a temporary of the program's own
        const int fd = ::open(side.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 || ::write(fd, "%PDF-", 5) != 5)
            return;
        ::pause();
    });
    ASSERT_TRUE(fs::exists(side));
    const fs::path mine = folder / ".y.pdf.~zorpa-Ef34Gh";
    writeFile(mine, "%PDF-");
    {
        const TempFileNote running(mine.string()); // this copy's own, still being written
        EXPECT_EQ(listing(notes).size(), 3u);
        RemoveLeftNotedTempFiles();
        EXPECT_EQ(listing(folder), (std::set<std::string>{"x.pdf", ".y.pdf.~zorpa-Ef34Gh"}));
        EXPECT_EQ(listing(notes).size(), 1u);
    }
    EXPECT_EQ(listing(notes).size(), 0u);
    EXPECT_EQ(readFile(own), "van de gebruiker");
}
