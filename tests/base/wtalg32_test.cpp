/*
 * Tests the settings code. This covers finding the data folder through an optional network
 * settings file named in one of several candidate files, and the TKorvadinINI object that reads
 * local, common and legacy files as layers. It also covers the error log and the checks on storage
 * folders. SettingsEnv builds a fake file tree under ZORPA_ROOT with a fixed HOME, program name,
 * clock and version text, and records message boxes instead of showing them. Data-folder discovery
 * is cached, so tests that change candidate files reset it before reading again.
 */
#include "base/FileUtils.h"
#include "base/MessageBox.h"
#include "base/VynSHFolder.h"
#include "base/wtAlg32.h"
#include "tests/support/testsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <vector>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace fs = std::filesystem;

namespace {

// Returns "<missing>" when the file cannot be read, so a content expectation also reports a
// missing file.
std::string readAll(const std::string& p)
{
    std::string bytes;
    if (!ReadWholeFile(p, bytes))
        return "<missing>";
    return bytes;
}

void writeFile(const std::string& p, std::string_view bytes)
{
    // Parent folders are made first because the test root starts empty; WriteFileAtomically does
    // the write.
    fs::create_directories(fs::path(p).parent_path());
    ASSERT_TRUE(WriteFileAtomically(p, bytes));
}

// The whole special-folder tree under a temporary ZORPA_ROOT, the program in <root>/opt/zorpa, a fixed clock,
// and message boxes recorded instead of shown.
class SettingsEnv : public ::testing::Test
{
protected:
    // The fixed clock and the version hook make log headers predictable.
    SettingsEnv() : clock(testsupport::defaultTestMoment())
    {
        root = tmp.path().string();
        // Every special folder lies under the temporary root. HOME is fixed and the XDG variables
        // are unset, so the paths are the HOME-based ones listed below.
        env.set("ZORPA_ROOT", root);
        env.set("HOME", "/home/tester");
        for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            env.unset(v);
        // The program sits in opt/zorpa under the root, and its own settings file is expected
        // beside it with the .ini extension.
        SetProgramFileName(root + "/opt/zorpa/Zorpa2022");
        fs::create_directories(root + "/opt/zorpa");
        // The reset makes discovery run against this fake tree rather than return an earlier
        // cached result.
        ResetDataDirDiscovery();
        // Boxes are recorded with their type, buttons and help context, and answered with the
        // default result for their buttons.
        previousBox = SetMessageBoxHandler([this](const MessageBoxRequest& r) {
            boxes.push_back(r);
            return DefaultModalResult(r.buttons);
        });
        previousHook = SetProgramVersionTextHook([] { return std::string("22.0.3"); });
    }
    // Undoes the constructor in reverse order, resetting discovery so no other test sees this
    // root.
    ~SettingsEnv() override
    {
        SetProgramVersionTextHook(previousHook);
        SetMessageBoxHandler(previousBox);
        ResetDataDirDiscovery();
        SetProgramFileName("");
    }

    // Expected locations: local settings inside the data folder, the common and legacy files under
    // etc, the program's file beside the program, and network files in srv/<name>.
    std::string dataDir() const { return root + "/home/tester/.local/share/Korvadin/"; }
    std::string localIni() const { return dataDir() + "Instellingen/KorvadinLokaal.ini"; }
    std::string commonIni() const { return root + "/etc/xdg/Korvadin/Korvadin.ini"; }
    std::string windowsIni() const { return root + "/etc/Korvadin.ini"; }
    std::string programIni() const { return root + "/opt/zorpa/Zorpa2022.ini"; }
    std::string netIni(const std::string& name = "net") const { return root + "/srv/" + name + "/KorvadinNetwerk.ini"; }

    testsupport::TempDir tmp;
    std::string root;
    testsupport::ScopedEnv env;
    ScopedClock clock;
    std::vector<MessageBoxRequest> boxes;
    MessageBoxHandler previousBox;
    VersionTextHook previousHook;
};

} // namespace

// --- Data folder and the network settings file ---

TEST_F(SettingsEnv, WithoutNetworkFileDataFolderIsLocalAppDataAndDiscoveryRunsOnce)
{
    // With no network file anywhere, the data folder is the local default and the setting is 28.
    EXPECT_EQ(GetDataDir(), dataDir());
    EXPECT_EQ(GetHelpDir(), dataDir() + "Help/");
    EXPECT_EQ(GetLokaalIniName(), localIni());
    EXPECT_EQ(GetKorvadinNetwerkIniNaam(), "");
    EXPECT_EQ(CsidlSetting(), 28);
    // A network file that appears later is not looked for again.
    writeFile(netIni(), "[Algemeen]\r\nCSIDL=5\r\n");
    writeFile(localIni(), "[Algemeen]\r\nKorvadinNetwerk.ini=" + netIni() + "\r\n");
    EXPECT_EQ(GetKorvadinNetwerkIniNaam(), "");
    EXPECT_EQ(GetDataDir(), dataDir());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SettingsEnv, NetworkFileChoosesTheDataFolder)
{
    struct Case
    {
        const char* csidl;
        std::string expected;
    };
    // The CSIDL value in the network file picks the data folder: 5 gives Documents, 26 gives
    // .config and 28 gives .local/share; any other value keeps 28.
    const Case cases[] = {
        {"5", "/home/tester/Documents/Korvadin/"},
        {"26", "/home/tester/.config/Korvadin/"},
        {"35", "/home/tester/.local/share/Korvadin/"}, // not a data-folder choice: 28 stays
        {"x", "/home/tester/.local/share/Korvadin/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.csidl);
        // Removing etc drops the previous row's common file, and the reset makes discovery read
        // the new one.
        fs::remove_all(root + "/etc");
        ResetDataDirDiscovery();
        writeFile(netIni(), std::string("[Algemeen]\r\nCSIDL=") + c.csidl + "\r\n");
        writeFile(commonIni(), "[Algemeen]\r\nKorvadinNetwerk.ini=" + netIni() + "\r\n");
        EXPECT_EQ(GetDataDir(), root + c.expected);
        EXPECT_EQ(GetKorvadinNetwerkIniNaam(), netIni());
    }
}

TEST_F(SettingsEnv, ProgramSettingsFileWinsAndThePathIsPropagated)
{
    writeFile(netIni("a"), "[Algemeen]\r\n");
    writeFile(netIni("b"), "[Algemeen]\r\n");
    // The program's file and the local file name different network files, and the program's file
    // wins.
    writeFile(programIni(), "[Algemeen]\r\nKorvadinNetwerk.ini=" + netIni("a") + "\r\n");
    writeFile(localIni(), "[Algemeen]\r\nKorvadinNetwerk.ini=" + netIni("b") + "\r\n");
    writeFile(commonIni(), "; gedeeld\r\n");
    EXPECT_EQ(GetKorvadinNetwerkIniNaam(), netIni("a"));
    // After discovery, the found path is written into the local and common files; the common one
    // held only a comment before.
    for (const std::string& f : {localIni(), commonIni()}) {
        IniFile ini(f);
        SCOPED_TRACE(f);
        EXPECT_EQ(ini.ReadString("Algemeen", "KorvadinNetwerk.ini", ""), netIni("a"));
    }
    // The legacy file's folder exists (the common one lies below it), so it gets the path too.
    EXPECT_EQ(IniFile(windowsIni()).ReadString("Algemeen", "KorvadinNetwerk.ini", ""), netIni("a"));
}

TEST_F(SettingsEnv, CandidateNamingAMissingFileIsSkipped)
{
    writeFile(netIni("echt"), "[Algemeen]\r\n");
    writeFile(localIni(), "[Algemeen]\r\nKorvadinNetwerk.ini=" + netIni("weg") + "\r\n");
    // The local file names a network file that does not exist, so the search moves on to the
    // legacy file.
    writeFile(windowsIni(), "[Algemeen]\r\nKorvadinNetwerk.ini=" + netIni("echt") + "\r\n");
    EXPECT_EQ(GetKorvadinNetwerkIniNaam(), netIni("echt"));
    // Found outside the program's file: the program's file learns it.
    EXPECT_EQ(IniFile(programIni()).ReadString("Algemeen", "KorvadinNetwerk.ini", ""), netIni("echt"));
}

TEST_F(SettingsEnv, SiblingProgramsFileIsTheLastCandidate)
{
    const std::string sibling = root + "/opt/ploxan/Ploxan2022";
    // The sibling program only needs to exist as a file; the common file registers it with its
    // path and version.
    writeFile(sibling, "programma");
    writeFile(netIni(), "[Algemeen]\r\n");
    writeFile(commonIni(), "[Ploxan]\r\nProgramma_naam=" + sibling + "\r\nVersie=3.1\r\n");
    // The sibling's own settings file, beside its program, is the only file that names a network
    // file.
    writeFile(root + "/opt/ploxan/Ploxan2022.ini", "[Algemeen]\r\nKorvadinNetwerk.ini=" + netIni() + "\r\n");
    std::string program;
    std::string version;
    ASSERT_TRUE(ReadSiblingProgram("Ploxan", program, version));
    EXPECT_EQ(version, "3.1");
    // SiblingIniName derives the sibling's settings file from the registered program path.
    EXPECT_EQ(SiblingIniName(), root + "/opt/ploxan/Ploxan2022.ini");
    EXPECT_EQ(GetKorvadinNetwerkIniNaam(), netIni());
}

TEST_F(SettingsEnv, SetNetworkFileMovesTheDataFolder)
{
    writeFile(localIni(), "[Algemeen]\r\n");
    EXPECT_EQ(GetKorvadinNetwerkIniNaam(), "");
    const std::string net = root + "/srv/nieuw/KorvadinNetwerk.ini"; // folder does not exist yet
    // A new name returns true and is stored in the local file even though its folder does not
    // exist yet; the same name again returns false.
    EXPECT_TRUE(SetKorvadinNetwerkIniNaam(net));
    EXPECT_EQ(GetKorvadinNetwerkIniNaam(), net);
    EXPECT_EQ(IniFile(localIni()).ReadString("Algemeen", "KorvadinNetwerk.ini", ""), net);
    EXPECT_FALSE(SetKorvadinNetwerkIniNaam(net)); // already current
    // A folder whose name differs only in case is another folder: every file learns the new path.
    const std::string other = root + "/srv/Nieuw/KorvadinNetwerk.ini";
    EXPECT_TRUE(SetKorvadinNetwerkIniNaam(other));
    EXPECT_EQ(IniFile(localIni()).ReadString("Algemeen", "KorvadinNetwerk.ini", ""), other);
    EXPECT_EQ(IniFile(programIni()).ReadString("Algemeen", "KorvadinNetwerk.ini", ""), other);
    // A folder that cannot exist is refused and changes nothing.
    writeFile(root + "/bestand", "x");
    // A regular file stands where a folder would have to be, so this path can never exist.
    EXPECT_FALSE(SetKorvadinNetwerkIniNaam(root + "/bestand/sub/KorvadinNetwerk.ini"));
    EXPECT_EQ(GetKorvadinNetwerkIniNaam(), other);
}

// --- The layered settings object ---

TEST_F(SettingsEnv, LayeredReads)
{
    // Three layers (common, legacy and local) with overlapping sections and keys.
    writeFile(commonIni(), "[b]\r\nk=gedeeld\r\nleeg=x\r\n[C]\r\n");
    writeFile(windowsIni(), "[Oud]\r\nk=oud\r\nalleen=hier\r\n[b]\r\nw=1\r\n");
    writeFile(localIni(), "[A]\r\n[b]\r\nleeg=\r\nk=lokaal\r\n");
    TKorvadinINI ini;
    ASSERT_NE(ini.CommonLayer(), nullptr);
    ASSERT_NE(ini.WindowsLayer(), nullptr);
    // The sections of all layers come in one list: local first, then common, then legacy, with B
    // merged into b.
    EXPECT_THAT(ini.ReadSections(), ElementsAre("A", "b", "C", "Oud"));
    // ReadSection finds b without regard to case and joins its keys from all layers.
    EXPECT_THAT(ini.ReadSection("B"), ElementsAre("k", "leeg", "w"));
    // The local value wins over the common one.
    EXPECT_EQ(ini.ReadString("b", "k", "d"), "lokaal");
    EXPECT_EQ(ini.ReadString("b", "leeg", "d"), "x"); // empty counts as absent
    EXPECT_EQ(ini.ReadString("Oud", "alleen", "d"), "hier");
    EXPECT_EQ(ini.ReadString("Oud", "nergens", "d"), "d");
    // Key lookup also ignores case.
    EXPECT_TRUE(ini.ValueExists("b", "W"));
    EXPECT_EQ(ini.ReadInteger("b", "w", 0), 1);
}

TEST_F(SettingsEnv, SectionsOfLocalAndCommonMergeWithoutCase)
{
    writeFile(localIni(), "[A]\r\n[b]\r\n");
    writeFile(commonIni(), "[B]\r\n[C]\r\n");
    TKorvadinINI ini;
    EXPECT_THAT(ini.ReadSections(), ElementsAre("A", "b", "C"));
}

TEST_F(SettingsEnv, LegacyFileWithoutSectionsIsNoLayer)
{
    // A legacy file with only a comment gives no layer; with no common file, that layer is absent
    // too.
    writeFile(windowsIni(), "; leeg\r\n");
    TKorvadinINI ini;
    EXPECT_EQ(ini.WindowsLayer(), nullptr);
    EXPECT_EQ(ini.CommonLayer(), nullptr);
    // Constructing the object creates the local settings folder.
    EXPECT_TRUE(fs::is_directory(dataDir() + "Instellingen"));
}

TEST_F(SettingsEnv, WriteEqualToCommonDeletesTheLocalKey)
{
    writeFile(commonIni(), "[Zorpa2022]\r\nRSS Productservice mode=Aan\r\n");
    writeFile(localIni(), "; eigen\r\n[Zorpa2022]\r\nRSS Productservice mode=uit\r\nAnders=\xE9\xE8\r\n");
    TKorvadinINI ini;
    // "aan" matches the common value apart from case, so the local key is deleted rather than
    // written. The comment line and the other key stay byte for byte.
    ini.WriteString("Zorpa2022", "RSS Productservice mode", "aan");
    EXPECT_EQ(readAll(localIni()), "; eigen\r\n[Zorpa2022]\r\nAnders=\xE9\xE8\r\n");
    EXPECT_EQ(ini.ReadString("Zorpa2022", "RSS Productservice mode", ""), "Aan");
    // A value that differs from the common one goes into the local file, and the common file is
    // left as it was.
    ini.WriteString("Zorpa2022", "RSS Productservice mode", "0");
    EXPECT_EQ(ini.ReadString("Zorpa2022", "RSS Productservice mode", ""), "0");
    EXPECT_EQ(IniFile(commonIni()).ReadString("Zorpa2022", "RSS Productservice mode", ""), "Aan");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SettingsEnv, FailedWriteIsReportedAndLogged)
{
    TKorvadinINI ini;
    fs::remove(localIni());
    // A folder now stands at the local file's path, so the write must fail.
    fs::create_directory(localIni()); // the settings file cannot be written now
    ini.WriteString("S", "k", "waarde");
    // One error box names the value and the file, and the same text goes to the log.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(boxes[0].text, StartsWith("Kon \"waarde\" niet schrijven naar "
                                          "instellingenbestand:\r\n" +
                                          localIni() + "\r\n"));
    EXPECT_EQ(boxes[0].type, TMsgDlgType::mtError);
    EXPECT_THAT(readAll(GetLogFileName()), HasSubstr("niet schrijven naar instellingenbestand:"));
}

TEST_F(SettingsEnv, AnUnusableSettingsFileCostsOneMessageAndTheRestIsLogged)
{
    fs::create_directories(dataDir() + "Instellingen");
    // A named pipe stands at the local path, so the file exists but cannot serve as settings.
    ASSERT_EQ(::mkfifo(localIni().c_str(), 0600), 0);
    TKorvadinINI ini;
    // Reads fall back to the given default.
    EXPECT_EQ(ini.ReadString("S", "k", "standaard"), "standaard");
    {
        // The batch's writes are stored when it goes out of scope. That failure is logged as
        // failing to write the settings as a whole.
        const TKorvadinINI::WriteBatch batch(ini);
        ini.WriteString("S", "k", "in een reeks");
    }
    // Forty more failing writes are all logged but add no box, so the single box in total comes
    // from the first failure.
    for (int i = 0; i < 20; ++i) {
        ini.WriteInteger("S", "getal", i);
        ini.WriteDirectory("S", "map", root);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(boxes[0].text, HasSubstr(localIni()));
    // The program goes on with its defaults.
    EXPECT_EQ(ini.ReadInteger("S", "getal", 7), 7);
    const std::string log = readAll(GetLogFileName());
    EXPECT_THAT(log, HasSubstr("Kon de instellingen niet schrijven naar instellingenbestand:"));
    EXPECT_THAT(log, HasSubstr("Kon \"19\" niet schrijven naar instellingenbestand:"));
    EXPECT_THAT(log, HasSubstr("Kon opslaggebied niet schrijven naar instellingenbestand:"));
    // The pipe is still there: failed writes do not replace it with a regular file.
    EXPECT_EQ(fs::status(localIni()).type(), fs::file_type::fifo);
}

TEST_F(SettingsEnv, ReadAndWriteDirectory)
{
    const std::string shared = root + "/srv/dossiers";
    const std::string own = root + "/home/tester/mijn dossiers";
    fs::create_directories(shared);
    fs::create_directories(own);
    writeFile(commonIni(), "[Directories]\r\nDir_DitJaar=" + shared + "\r\n");
    writeFile(localIni(), "[Directories]\r\nDir_DitJaar=" + root + "/bestaat/niet\r\n");
    TKorvadinINI ini;
    // The local folder does not exist, so the common one applies, with "/" at the end.
    EXPECT_EQ(ini.ReadDirectory("Directories", "Dir_DitJaar"), shared + "/");
    EXPECT_EQ(ini.ReadDirectory("Directories", "Onbekend"), "");

    // The path is normalized before storing: the "." and "sub/.." steps fall away and a "/" is
    // appended.
    ini.WriteDirectory("Directories", "Dir_DitJaar", own + "/./sub/..");
    EXPECT_EQ(IniFile(localIni()).ReadString("Directories", "Dir_DitJaar", ""), own + "/");
    EXPECT_EQ(ini.ReadDirectory("Directories", "Dir_DitJaar"), own + "/");

    // Writing the folder the common file already holds removes the local key, and an empty folder
    // removes it too.
    ini.WriteDirectory("Directories", "Dir_DitJaar", shared + "/"); // the common folder again
    EXPECT_FALSE(IniFile(localIni()).ValueExists("Directories", "Dir_DitJaar"));
    ini.WriteDirectory("Directories", "Ander", own);
    ini.WriteDirectory("Directories", "Ander", "");
    EXPECT_FALSE(IniFile(localIni()).ValueExists("Directories", "Ander"));
}

TEST_F(SettingsEnv, CanWriteToIniFile)
{
    const std::string missing = root + "/tmp/nieuw.ini";
    fs::create_directories(root + "/tmp");
    // The probe reports a missing file as writable without creating it, and leaves an existing
    // file's bytes untouched.
    EXPECT_TRUE(CanWriteToIniFile(missing));
    EXPECT_FALSE(fs::exists(missing));

    const std::string existing = root + "/tmp/oud.ini";
    writeFile(existing, "[S]\r\nk=\xE9\r\n");
    EXPECT_TRUE(CanWriteToIniFile(existing));
    EXPECT_EQ(readAll(existing), "[S]\r\nk=\xE9\r\n");

    writeFile(root + "/bestand", "x");
    // The probe gives false when the folder cannot exist and when the file is read-only.
    EXPECT_FALSE(CanWriteToIniFile(root + "/bestand/sub.ini"));
    fs::permissions(existing, fs::perms::owner_read);
    EXPECT_FALSE(CanWriteToIniFile(existing));
}

// --- Error log ---

TEST_F(SettingsEnv, LogEntryFormat)
{
    fs::create_directories(GetInstellingenDir());
    EXPECT_EQ(GetLogFileName(), dataDir() + "Instellingen/Zorpa2022.log");
    // The header holds the time from the fixed clock, the program name and the version text.
    EXPECT_EQ(LogHeaderLine(), "12-12-2022 10:30:00 Zorpa2022 22.0.3");

    // Each line is trimmed, the tab and the two accented bytes are dropped and blank lines vanish,
    // so "regel\ttwee \xE9\xE8n" becomes "regeltwee n". The call returns 1, and with the second
    // argument true it shows no box.
    EXPECT_EQ(ShowErrorMessage("Fout in X:\r\n  regel\ttwee \xE9\xE8n  \n\n   \nlaatste", true), 1);
    EXPECT_TRUE(boxes.empty());
    // A message of blanks logs only the header, followed by the empty line that ends every entry.
    EXPECT_EQ(ShowErrorMessage(" \r\n  \n", true), 1);
    EXPECT_EQ(readAll(GetLogFileName()), "12-12-2022 10:30:00 Zorpa2022 22.0.3\r\n"
                                         "Fout in X:\r\n"
                                         "regeltwee n\r\n"
                                         "laatste\r\n"
                                         "\r\n"
                                         "12-12-2022 10:30:00 Zorpa2022 22.0.3\r\n"
                                         "\r\n");
}

TEST_F(SettingsEnv, BoxShowsTheMessageUnfiltered)
{
    fs::create_directories(GetInstellingenDir());
    // With Yes and No buttons the recorded box answers mrYes, which ErrorMessage returns. The box
    // keeps the accented byte that the log drops.
    const int result = ErrorMessage("Caf\xE9 sluit?", TMsgDlgType::mtConfirmation, mbYes | mbNo, false, 17);
    EXPECT_EQ(result, mrYes);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Caf\xE9 sluit?");
    EXPECT_EQ(boxes[0].type, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(boxes[0].helpContext, 17);
    EXPECT_THAT(readAll(GetLogFileName()), HasSubstr("\r\nCaf sluit?\r\n\r\n"));
}

TEST_F(SettingsEnv, UnwritableLogStillShowsTheMessageOnce)
{
    // No settings folder: the log cannot be opened.
    for (bool logOnly : {true, false}) {
        // Without a settings folder the log cannot be opened. Even a log-only message then shows
        // one error box with an OK button, adding the log failure and the log file's name.
        SCOPED_TRACE(logOnly);
        boxes.clear();
        EXPECT_EQ(ShowErrorMessage("Fout bij opstarten:\r\nstuk", logOnly), 1);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_THAT(boxes[0].text, StartsWith("Fout bij opstarten:\r\nstuk\r\n"
                                              "Fout bij schrijven Logbestand\r\n"));
        EXPECT_THAT(boxes[0].text, HasSubstr("Zorpa2022.log"));
        EXPECT_EQ(boxes[0].type, TMsgDlgType::mtError);
        EXPECT_EQ(boxes[0].buttons, static_cast<TMsgDlgButtons>(mbOK));
    }
}

TEST_F(SettingsEnv, LogThatFailsWhileWritingShowsTheFailureInsteadOfTheBox)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    fs::create_directories(GetInstellingenDir());
    // /dev/full opens but rejects every write. The write failure therefore replaces the box that
    // was asked for, and the call returns 1 instead of a Yes/No answer.
    fs::create_symlink("/dev/full", GetLogFileName()); // opens, but every write fails
    EXPECT_EQ(ErrorMessage("Fout bij opslaan", TMsgDlgType::mtWarning, mbYes | mbNo, false, 0), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(boxes[0].text, StartsWith("Fout bij opslaan\r\n"
                                          "Fout bij schrijven Logbestand\r\n"));

    // After a failed write the log disables itself and keeps an error text, and Close reports
    // failure.
    TLogFile log("/dev/full", false);
    EXPECT_TRUE(log.IsOpen());
    log.WriteText("regel");
    EXPECT_TRUE(log.Disabled());
    EXPECT_FALSE(log.ErrorText().empty());
    EXPECT_FALSE(log.Close());
}

TEST_F(SettingsEnv, LogFileRewriteStartsEmpty)
{
    const std::string name = root + "/los.log";
    writeFile(name, "oud\r\n");
    {
        // Without the rewrite flag the file is appended to, with each text ending in CRLF. With
        // the flag the file starts empty, and even an empty text writes a line end.
        TLogFile log(name, false);
        log.WriteText("erbij");
        EXPECT_TRUE(log.Close());
    }
    EXPECT_EQ(readAll(name), "oud\r\nerbij\r\n");
    {
        TLogFile log(name, true);
        log.WriteText("");
    }
    EXPECT_EQ(readAll(name), "\r\n");
    // A folder that does not exist leaves the log disabled from the start.
    TLogFile missing(root + "/geen/map.log", false);
    EXPECT_TRUE(missing.Disabled());
    EXPECT_FALSE(missing.Close());
}

TEST_F(SettingsEnv, EntriesFromManyThreadsStayWhole)
{
    fs::create_directories(GetInstellingenDir());
    constexpr int kThreads = 4;
    constexpr int kEach = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread writes 25 two-line messages while the others do the same, so the lines would
        // interleave if entries were not written whole.
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i)
                ShowErrorMessage("draad " + std::to_string(t) + "\nbericht " + std::to_string(i), true);
        });
    }
    for (std::thread& th : threads)
        th.join();
    const std::string log = readAll(GetLogFileName());
    // Every entry is header, two message lines and the empty line, never mixed with another.
    std::size_t entries = 0;
    std::size_t pos = 0;
    // Entries are split on the blank line that ends each one, and each must be a header plus the
    // two lines of one message.
    while (pos < log.size()) {
        const std::size_t end = log.find("\r\n\r\n", pos);
        ASSERT_NE(end, std::string::npos);
        const std::string entry = log.substr(pos, end - pos);
        EXPECT_THAT(entry, ::testing::MatchesRegex("12-12-2022 10:30:00 Zorpa2022 22\\.0\\.3\r\n"
                                                   "draad [0-9]\r\nbericht [0-9]+"));
        ++entries;
        pos = end + 4;
    }
    // 4 threads times 25 messages give 100 entries, so none was lost or merged.
    EXPECT_EQ(entries, static_cast<std::size_t>(kThreads * kEach));
}

TEST(ErrorLogText, NormalizeModuleVersion)
{
    // In these cases only a major part of three digits loses its first digit: 922.1 becomes 22.1.
    EXPECT_EQ(NormalizeModuleVersion("922.1"), "22.1");
    EXPECT_EQ(NormalizeModuleVersion("9.1"), "9.1");
    EXPECT_EQ(NormalizeModuleVersion("9"), "9");
    EXPECT_EQ(NormalizeModuleVersion("22.0"), "22.0");
}

// --- Storage areas ---

TEST_F(SettingsEnv, OKdirMessages)
{
    writeFile(root + "/bestand", "x");
    const std::string blocked = root + "/bestand/map";
    struct Case
    {
        std::string folder;
        bool mustExist;
        bool test;
        std::string expected; // prefix of the message
    };
    // Each row gives the folder, mustExist, test mode and the start of the expected message. An
    // empty, illegal or double-slash name is invalid. A missing folder fails only when it must
    // exist. A folder under a regular file cannot be made, with different wording in test mode.
    const Case cases[] = {
        {"", false, false, "Het opslaggebied is niet opgegeven"},
        {root + "/a*b", false, false, "Het opslaggebied (" + root + "/a*b) is ongeldig"},
        {root + "/a//b", false, true, "Het opslaggebied (" + root + "/a//b) is ongeldig"},
        {root + "/ontbreekt", true, true, "Het opslaggebied (" + root + "/ontbreekt) bestaat niet"},
        {blocked, false, true, "Kon opslaggebied niet maken:\r\n" + blocked + "\r\n"},
        {blocked, false, false, "Het opslaggebied (" + blocked + ") kon niet worden aangemaakt: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        // The message starts non-empty to show that OKdir overwrites it.
        std::string message = "oud";
        EXPECT_FALSE(OKdir(c.folder, message, c.mustExist, c.test));
        EXPECT_THAT(message, StartsWith(c.expected));
        if (c.folder == blocked) {
            // For the blocked folder, a system error text must follow the fixed part.
            EXPECT_GT(message.size(), c.expected.size()) << "no system text";
        }
    }
    std::string message = "oud";
    // Test mode creates the folder, leaves it empty and clears the message; without test mode the
    // folder is made as well.
    EXPECT_TRUE(OKdir(root + "/nieuw/diep", message, false, true));
    EXPECT_EQ(message, "");
    EXPECT_TRUE(fs::is_empty(root + "/nieuw/diep"));
    EXPECT_TRUE(OKdir(root + "/nieuw2", message, false, false));
    EXPECT_TRUE(fs::is_directory(root + "/nieuw2"));
}

TEST_F(SettingsEnv, UsableAndCheckedDir)
{
    EXPECT_TRUE(IsUsableDir(root, false));
    EXPECT_EQ(CheckedDir(root), root + "/");
    EXPECT_EQ(CheckedDir(root + "/"), root + "/");
    EXPECT_FALSE(IsUsableDir(root + "/later", false));
    // The write test creates a missing folder, so it becomes usable. CheckedDir adds a trailing
    // "/" and gives empty text for an empty or invalid name.
    EXPECT_TRUE(IsUsableDir(root + "/later", true)); // the write test creates it
    EXPECT_EQ(CheckedDir(""), "");
    EXPECT_EQ(CheckedDir(root + "/a?"), "");
}
