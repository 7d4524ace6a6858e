/*
 * Checks TRSSReader, which runs the download program "QvsRssReader", reads the RSS it prints and
 * reports a title with a result code through a callback. The fixture points ZORPA_ROOT and the
 * program file name at a temporary folder and writes the feed file there. It also resets the
 * announced version, which is global state shared between tests. writeProgram then puts a shell
 * script in the download program's place, so each test picks the program's output, exit code or
 * hang. A check runs on a worker, and waitForEnd blocks on the CheckEnded signal.
 */
#include "app/feed/VynRSSReader.h"

#include "base/FileUtils.h"
#include "base/wtAlg32.h"
#include "tests/doubles/FakeMessageBox.h"
#include "tests/support/testsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Two items, of which only the second carries "quilvaart 2022" in its title. That title also holds
// the version 22.1.4 and has the date 05-03-2022, which the reader rewrites to "05 maa 2022".
const char* const kFeed = "<?xml version=\"1.0\" encoding=\"utf-8\"?><rss><channel>"
                          "<item><title>Algemeen nieuws</title><link>https://x.nl/1</link></item>"
                          "<item><title>update 22.1.4 quilvaart 2022</title><link>https://x.nl/2</link>"
                          "<pubDate>05-03-2022</pubDate></item>"
                          "</channel></rss>";

std::string readText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // Reads the whole file as bytes. A missing file gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FeedReader : public ::testing::Test
{
protected:
    void SetUp() override
    {
        env.set("ZORPA_ROOT", dir.path().string());
        // The reader looks for the download program beside this file name, as the missing-program
        // message shows.
        SetProgramFileName(dir.path().string() + "/Zorpa2022");
        fs::create_directories(GetInstellingenDir());
        std::ofstream(dir.path() / "feed.xml", std::ios::binary) << kFeed;
        ResetAnnouncedVersion();
    }
    void TearDown() override
    {
        SetProgramFileName("");
        ResetAnnouncedVersion();
    }

    // The download program as a shell script of the test.
    void writeProgram(const std::string& body)
    {
        const fs::path program = dir.path() / "QvsRssReader";
        std::ofstream(program, std::ios::binary) << "#!/bin/sh\n" << body << "\n";
        // Without the execute bit, the script could not be run.
        fs::permissions(program, fs::perms::owner_all);
    }

    std::string feedFile() const { return (dir.path() / "feed.xml").string(); }

    std::unique_ptr<TRSSReader> makeReader()
    {
        // The callback checks that the owner passed to the reader comes back unchanged. It records
        // each title and code, so tests can assert on the calls made and their order.
        return std::make_unique<TRSSReader>(
            &stopFlag,
            [this](QObject* owner, const std::string& title, TRssResultCode code) {
                EXPECT_EQ(owner, &owner_);
                calls.emplace_back(title, code);
            },
            &owner_);
    }

    // Waits for the running check to end.
    static bool waitForEnd(TRSSReader& reader)
    {
        // A check that has already ended will not emit CheckEnded again, so waiting for the signal
        // would only time out.
        if (!reader.Busy())
            return true;
        QSignalSpy ended(&reader, &TRSSReader::CheckEnded);
        return ended.wait(20000);
    }

    testsupport::TempDir dir;
    testsupport::ScopedEnv env;
    FakeMessageBox boxes;
    // The reader holds a pointer to this flag. Once it is set, results are kept from the callback.
    std::atomic<bool> stopFlag{false};
    QObject owner_;
    std::vector<std::pair<std::string, TRssResultCode>> calls;
};

} // namespace

TEST_F(FeedReader, ACheckOfAllItemsHandsTheItemsToTheCallbackOnTheGuiThread)
{
    writeProgram("cat '" + feedFile() + "'");
    auto reader = makeReader();
    // The callback gets the first item's title with rssItems, and both items are kept in Items().
    ASSERT_TRUE(reader->StartForProgram(1, false, " Quilvaart 2022 ", "", ""));
    EXPECT_TRUE(reader->Busy());
    ASSERT_TRUE(waitForEnd(*reader));
    EXPECT_THAT(calls, ElementsAre(std::make_pair(std::string("Algemeen nieuws"), rssItems)));
    ASSERT_EQ(reader->Items().size(), 2u);
    EXPECT_EQ(reader->Items()[1].date, "05 maa 2022");
    EXPECT_EQ(AnnouncedVersion(), "22.1.4");
    EXPECT_FALSE(FeedWorkerRunning());
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(FeedReader, OnlyNewChecksReportANewTitleOnly)
{
    writeProgram("cat '" + feedFile() + "'");
    auto reader = makeReader();
    // The filter lists titles between semicolons. The first call's last-seen title is already the
    // newest, which gives rssNothing. The second call passes an older title, which gives
    // rssNewItem with the newest title.
    ASSERT_TRUE(reader->StartFiltered(2, true, ";quilvaart 2022;Dolvak2022;", "update 22.1.4 quilvaart 2022"));
    ASSERT_TRUE(waitForEnd(*reader));
    ASSERT_TRUE(reader->StartFiltered(2, true, ";quilvaart 2022;Dolvak2022;", "update 22.1.3 quilvaart 2022"));
    ASSERT_TRUE(waitForEnd(*reader));
    EXPECT_THAT(calls, ElementsAre(std::make_pair(std::string("update 22.1.4 quilvaart 2022"), rssNothing),
                                   std::make_pair(std::string("update 22.1.4 quilvaart 2022"), rssNewItem)));
}

TEST_F(FeedReader, AMissingProgramIsSaidOnDemandOnly)
{
    auto reader = makeReader();
    // Start with 0, true stays silent about the missing program. Start with 1, false shows the
    // message with the full path and the default feed address.
    EXPECT_FALSE(reader->Start(0, true, ""));
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_FALSE(reader->Start(1, false, ""));
    EXPECT_THAT(boxes.Texts(), ElementsAre("QvsRssReader (" + dir.path().string() +
                                           "/QvsRssReader) niet gevonden "
                                           "\r\ntbv de RSS van " +
                                           kDefaultFeedAddress));
    EXPECT_TRUE(calls.empty());
}

TEST_F(FeedReader, TheAddressIsOneArgumentAndTheProgramRunsInTheRootFolder)
{
    // The script writes each argument followed by "|" and then the working folder. An address
    // holding spaces, a semicolon, quotes and $HOME must come back as one unchanged argument,
    // giving address + "|", and the folder must be "/".
    writeProgram("for a in \"$@\"; do printf '%s|' \"$a\" >> '" + (dir.path() / "args").string() +
                 "'; done\n"
                 "pwd > '" +
                 (dir.path() / "cwd").string() + "'\ncat '" + feedFile() + "'");
    auto reader = makeReader();
    const std::string address = "https://x.nl/rss feed;rm -rf \"$HOME\" 'a'";
    reader->SetFeedAddress(address);
    ASSERT_TRUE(reader->Start(1, false, ""));
    ASSERT_TRUE(waitForEnd(*reader));
    EXPECT_EQ(readText(dir.path() / "args"), address + "|");
    EXPECT_EQ(readText(dir.path() / "cwd"), "/\n");
}

TEST_F(FeedReader, DownloadFailuresAreSaidOnceAndSkipTheCallback)
{
    // By default the limits are 2 MiB and 30 s.
    EXPECT_EQ(TRSSDownloadLimits().maxBytes, 2 * 1024 * 1024);
    EXPECT_EQ(TRSSDownloadLimits().timeoutMs, 30000);
    const struct
    {
        const char* name;
        const char* script;
        const char* message;
    } cases[] = {
        {"5 MiB", "head -c 5242880 /dev/zero | tr '\\0' a", "Fout bij ophalen RSS: meer dan 2 MiB ontvangen"},
        {"a hang", "exec sleep 60", "Fout bij ophalen RSS: geen antwoord binnen 1 seconden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the message boxes are cleared per case. The calls must stay empty across both
        // cases.
        boxes.Clear();
        writeProgram(c.script);
        auto reader = makeReader();
        reader->SetDownloadLimits({kMaxFeedBytes, 1000});
        ASSERT_TRUE(reader->Start(1, true, ""));
        ASSERT_TRUE(waitForEnd(*reader));
        EXPECT_THAT(boxes.Texts(), ElementsAre(c.message));
        EXPECT_TRUE(calls.empty());
    }
}

TEST_F(FeedReader, AnErrorExitIsNoFeedAndOnlyLogged)
{
    // A non-zero exit with text on stderr reports the previous title with rssNothing. It shows no
    // box and only writes the exit code and the stderr text to the log.
    writeProgram("echo 'geen verbinding' >&2\nexit 1");
    auto reader = makeReader();
    ASSERT_TRUE(reader->Start(0, true, "vorige"));
    ASSERT_TRUE(waitForEnd(*reader));
    EXPECT_THAT(calls, ElementsAre(std::make_pair(std::string("vorige"), rssNothing)));
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_THAT(readText(GetLogFileName()), HasSubstr("QvsRssReader gaf geen RSS (code 1): geen verbinding"));
}

TEST_F(FeedReader, ASecondStartWhileACheckRunsIsRefused)
{
    writeProgram("exec sleep 60");
    auto reader = makeReader();
    ASSERT_TRUE(reader->Start(1, false, ""));
    // While a check runs, each further Start fails. Only the call with 1, false shows the message.
    EXPECT_FALSE(reader->Start(0, true, ""));
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_FALSE(reader->Start(1, false, ""));
    EXPECT_THAT(boxes.Texts(), ElementsAre("De berichten worden nog opgehaald."));
}

TEST_F(FeedReader, DestroyingTheReaderEndsTheCheckWithoutCallback)
{
    writeProgram("exec sleep 60");
    auto reader = makeReader();
    ASSERT_TRUE(reader->Start(1, false, ""));
    // Waiting until the worker runs makes the reset below stop a check that is actually in
    // progress.
    QTRY_VERIFY_WITH_TIMEOUT(FeedWorkerRunning(), 5000);
    reader.reset();
    EXPECT_FALSE(FeedWorkerRunning());
    // Any queued callback would be delivered here. None may come.
    QCoreApplication::processEvents();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(boxes.Count(), 0);

    // The owner's stop flag alone also keeps the result from the callback.
    writeProgram("cat '" + feedFile() + "'");
    reader = makeReader();
    // The flag is set before the start. The check runs to its end, but it hands nothing to the
    // callback and keeps no items.
    stopFlag = true;
    ASSERT_TRUE(reader->Start(1, false, ""));
    ASSERT_TRUE(waitForEnd(*reader));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(reader->Items().empty());
}
