// Reading files that are not what they claim to be: FIFOs, devices, folders and huge files are refused at once,
// without reading them; settings files get a limit of their own; failures are said in Dutch.
#include "base/FileUtils.h"
#include "base/IniFile.h"
#include "tests/support/testsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>

using ::testing::HasSubstr;

namespace fs = std::filesystem;

namespace {

// A sparse file of the given size: no disk space and no memory, as a hostile file may be.
void makeSparse(const fs::path& p, off_t size)
{
    {
        std::ofstream(p, std::ios::binary) << 'x';
    }
    ASSERT_EQ(::truncate(p.c_str(), size), 0);
}

// The messages the file helpers report, collected while alive.
class RecordedReports
{
public:
    RecordedReports() : m_previous(SetFileErrorReporter([this](std::string_view m) { texts.emplace_back(m); })) {}
    ~RecordedReports() { SetFileErrorReporter(std::move(m_previous)); }
    RecordedReports(const RecordedReports&) = delete;
    RecordedReports& operator=(const RecordedReports&) = delete;
    std::vector<std::string> texts;

private:
    FileErrorReporter m_previous;
};

TEST(BoundedRead, RefusesWhatIsNotARegularFileWithoutReadingIt)
{
    testsupport::TempDir tmp;
    const fs::path fifo = tmp.path() / "pijp.S22V";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case
    {
        std::string path;
        std::string message;
    };
    // No writer ever opens the FIFO: a blocking open would hang here.
    const Case cases[] = {{fifo.string(), "Dit is geen gewoon bestand"},
                          {"/dev/zero", "Dit is geen gewoon bestand"},
                          {"/dev/null", "Dit is geen gewoon bestand"},
                          {tmp.path().string(), "Dit is een map, geen bestand"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string bytes = "oud";
        std::string error;
        EXPECT_EQ(ReadFileLimited(c.path, 1024, bytes, &error), ReadFileResult::NotRegularFile);
        EXPECT_THAT(error, HasSubstr(c.message));
        EXPECT_TRUE(bytes.empty());
        EXPECT_FALSE(ReadWholeFile(c.path, bytes));
        EXPECT_FALSE(IsRegularFile(c.path));
    }
    EXPECT_FALSE(IsRegularFile(""));
}

TEST(BoundedRead, SizeIsCheckedBeforeReading)
{
    testsupport::TempDir tmp;
    const fs::path huge = tmp.path() / "groot.S22V";
    makeSparse(huge, off_t{1} << 30);
    std::string bytes;
    std::string error;
    EXPECT_EQ(ReadFileLimited(huge.string(), 64 * 1024, bytes, &error), ReadFileResult::TooLarge);
    EXPECT_EQ(error, "Het bestand is te groot (meer dan 64 kB)");
    EXPECT_TRUE(bytes.empty());
    EXPECT_LT(bytes.capacity(), 1024u * 1024u);
    EXPECT_TRUE(IsRegularFile(huge.string()));

    // The default limit of a plain read holds too.
    EXPECT_FALSE(ReadWholeFile(huge.string(), bytes, &error));
    EXPECT_EQ(error, "Het bestand is te groot (meer dan 64 MB)");

    // Exactly at the limit is read; one byte more is not.
    const fs::path edge = tmp.path() / "rand";
    {
        std::ofstream(edge, std::ios::binary) << std::string(100, 'a');
    }
    EXPECT_EQ(ReadFileLimited(edge.string(), 100, bytes, &error), ReadFileResult::Ok);
    EXPECT_EQ(bytes, std::string(100, 'a'));
    EXPECT_EQ(ReadFileLimited(edge.string(), 99, bytes, &error), ReadFileResult::TooLarge);
    EXPECT_EQ(error, "Het bestand is te groot (meer dan 99 bytes)");

    EXPECT_EQ(ReadFileLimited((tmp.path() / "weg").string(), 99, bytes, &error), ReadFileResult::Failed);
    EXPECT_EQ(error, "Het bestand of de map bestaat niet");
}

TEST(BoundedRead, SystemErrorsAreSaidInDutch)
{
    struct Case
    {
        int code;
        const char* text;
    };
    const Case cases[] = {{EACCES, "Geen toegang: onvoldoende rechten"},
                          {ENOSPC, "De schijf is vol"},
                          {EROFS, "Het bestandssysteem is alleen-lezen"},
                          {ENOENT, "Het bestand of de map bestaat niet"},
                          {EISDIR, "Dit is een map, geen bestand"},
                          {ENAMETOOLONG, "De naam is te lang"},
                          {EDQUOT, "De schijfruimte die u mag gebruiken (quotum) is op"},
                          {EMFILE, "Er zijn te veel bestanden tegelijk geopend"},
                          {EIO, "Lees- of schrijffout op het apparaat"}};
    for (const Case& c : cases)
        EXPECT_EQ(SysErrorMessage(c.code), c.text);
    // An error without a text of its own keeps its number and the system's words.
    EXPECT_THAT(SysErrorMessage(EPROTO), HasSubstr("Systeemfout " + std::to_string(EPROTO) + " ("));
}

TEST(BoundedRead, HugeOrStrangeSettingsFileIsReportedOnceAndReadsAsEmpty)
{
    testsupport::TempDir tmp;
    const fs::path ini = tmp.path() / "Instellingen.ini";
    makeSparse(ini, off_t{190} << 20);
    RecordedReports reports;
    IniFile file(ini.string());
    EXPECT_EQ(file.ReadString("Algemeen", "Taal", "nl"), "nl");
    EXPECT_EQ(file.ReadInteger("Algemeen", "Getal", 7), 7);
    EXPECT_EQ(IniFile(ini.string()).ReadString("Algemeen", "Taal", "nl"), "nl"); // another reader: no second message
    ASSERT_EQ(reports.texts.size(), 1u);
    EXPECT_EQ(reports.texts[0], "Het instellingenbestand " + ini.string() +
                                    " wordt niet gelezen:\r\nHet bestand is te groot (meer dan 1 MB)");
    // A write never replaces what it could not read.
    EXPECT_THROW(file.WriteString("Algemeen", "Taal", "en"), IniFileError);
    EXPECT_EQ(fs::file_size(ini), std::uintmax_t{190} << 20);

    const fs::path fifo = tmp.path() / "pijp.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    IniFile pipe(fifo.string());
    EXPECT_EQ(pipe.ReadString("S", "k", "d"), "d");
    ASSERT_EQ(reports.texts.size(), 2u);
    EXPECT_THAT(reports.texts[1], HasSubstr("Het instellingenbestand " + fifo.string() + " wordt niet gelezen"));
}

TEST(BoundedRead, ValueWithALoneCarriageReturnSurvivesARoundTrip)
{
    testsupport::TempDir tmp;
    const fs::path ini = tmp.path() / "printer.prs";
    {
        std::ofstream(ini, std::ios::binary) << "[Printer]\nRKopIB=Toelichting\rinkomen\r\nRKopVB=\rVermogen\r\r\n";
    }
    IniFile file(ini.string());
    const std::string heading = file.ReadString("Printer", "RKopIB", "");
    const std::string assets = file.ReadString("Printer", "RKopVB", "");
    EXPECT_EQ(heading, "Toelichting inkomen");
    EXPECT_EQ(assets, "Vermogen");
    file.WriteString("Printer", "RKopIB", heading);
    file.WriteString("Printer", "RKopVB", assets);
    IniFile again(ini.string());
    EXPECT_EQ(again.ReadString("Printer", "RKopIB", ""), heading);
    EXPECT_EQ(again.ReadString("Printer", "RKopVB", ""), assets);
}

// A save killed between creating its temporary file and the rename leaves the file behind; the next save of the
// same file clears it (a fresh one may belong to a save running right now and stays).
TEST(BoundedRead, NextSaveRemovesStaleTemporaryFiles)
{
    testsupport::TempDir tmp;
    const fs::path target = tmp.path() / "Jansen.S22V";
    const fs::path stale = tmp.path() / ".Jansen.S22V.a1B2c3";
    const fs::path fresh = tmp.path() / ".Jansen.S22V.Zz9yY8";
    const fs::path other = tmp.path() / ".Pietersen.S22V.a1B2c3";
    for (const fs::path& p : {stale, fresh, other})
        std::ofstream(p, std::ios::binary) << "half";
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(stale, old);
    fs::last_write_time(other, old);

    ASSERT_TRUE(WriteFileAtomically(target.string(), "nieuw"));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(other));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(target.string(), bytes));
    EXPECT_EQ(bytes, "nieuw");
}

// The program's own temporary files of any name in a folder (a case save, a settings save or a PDF report killed
// half-way) go at the next save there or when RemoveStaleTempFiles runs at the start; nothing else goes.
TEST(BoundedRead, StaleTemporaryFilesOfTheFolderGoAtTheNextSaveOrStart)
{
    testsupport::TempDir tmp;
    const std::string folder = tmp.path().string() + "/";
    const std::string pdfSide = TempFileBeside(folder + "Jansen WetVerdel.pdf");
    EXPECT_EQ(ExtractDirPart(pdfSide), folder);
    const std::vector<std::string> own = {pdfSide, folder + ".Pietersen.S22V.~zorpa-a1B2c3"};
    const std::vector<std::string> kept = {folder + ".bashrc.backup", folder + "Jansen.pdf.~zorpa-a1B2c3",
                                           folder + ".x.~zorpa-a1B2", folder + ".Jansen.S22V.~zorpa-vers"};
    const std::string fresh = folder + ".Klaassen.S22V.~zorpa-Zz9yY8";
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (int road = 0; road < 2; ++road) {
        SCOPED_TRACE(road == 0 ? "save" : "start");
        for (const std::vector<std::string>& group : {own, kept})
            for (const std::string& path : group) {
                std::ofstream(FsPath(path), std::ios::binary) << "half";
                fs::last_write_time(FsPath(path), old);
            }
        std::ofstream(FsPath(fresh), std::ios::binary) << "half";
        if (road == 0)
            ASSERT_TRUE(WriteFileAtomically(folder + "Ander.S22V", "nieuw"));
        else
            RemoveStaleTempFiles(folder);
        for (const std::string& path : own)
            EXPECT_FALSE(fs::exists(FsPath(path))) << path;
        for (const std::string& path : kept)
            EXPECT_TRUE(fs::exists(FsPath(path))) << path;
        EXPECT_TRUE(fs::exists(FsPath(fresh)));
    }
}

// Files the user may not read or replace, as the user meets them: refused with the system's reason, and a refused
// write leaves the old file and no temporary file.
TEST(BoundedRead, UnreadableAndUnwritableFilesAreRefusedAndKeepTheOldFile)
{
    testsupport::TempDir tmp;
    const fs::path secret = tmp.path() / "geheim.txt";
    const fs::path readOnly = tmp.path() / "alleen-lezen.txt";
    const fs::path closed = tmp.path() / "dicht";
    fs::create_directories(closed);
    for (const fs::path& p : {secret, readOnly, closed / "oud.txt"})
        std::ofstream(p, std::ios::binary) << "oud";
    fs::permissions(secret, fs::perms::none, fs::perm_options::replace);
    fs::permissions(readOnly, fs::perms::owner_read, fs::perm_options::replace);
    fs::permissions(closed, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    ASSERT_TRUE(testsupport::RunWithoutRoot(tmp.path(), [&] {
        std::string bytes;
        std::string error;
        EXPECT_FALSE(ReadWholeFile(secret.string(), bytes, &error));
        EXPECT_EQ(error, SysErrorMessage(EACCES));
        for (const fs::path& target : {readOnly, closed / "oud.txt", closed / "nieuw.txt"}) {
            SCOPED_TRACE(target.string());
            error.clear();
            EXPECT_FALSE(WriteFileAtomically(target.string(), "nieuw", &error));
            EXPECT_EQ(error, SysErrorMessage(EACCES));
        }
    }));
    for (const fs::path& p : {readOnly, closed / "oud.txt"}) {
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(p.string(), bytes));
        EXPECT_EQ(bytes, "oud") << p;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(closed), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 3);
}

} // namespace
