#include "app/mainwindow/AppMain.h"
#include "app/mainwindow/VynEnkelInst.h"

#include "base/ScopeGuard.h"
#include "framework/VynHoofdForm.h"
#include "platform/TwoPhase.h"
#include "tests/doubles/FakeMessageBox.h"
#include "tests/support/testsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDataStream>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <sstream>
#include <utility>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// A private runtime folder (0700, as the desktop's) per test.
class SingleInstanceTest : public ::testing::Test
{
protected:
    SingleInstanceTest()
    {
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    }
    [[nodiscard]] QString folder() const { return QString::fromStdString(runtime.string()); }

    testsupport::TempDir dir;
    fs::path runtime = dir.path() / "run";
};

// The framework's main window, recording what a hand-over opens.
class HandOverMain final : public TVynHoofdForm
{
public:
    explicit HandOverMain(const TwoPhaseKey& key) : TVynHoofdForm(key) { resize(400, 300); }
    bool OpenByName(const std::string& file) override
    {
        opened.push_back(file);
        return true;
    }
    void NotesDialog() override {}
    std::vector<std::string> opened;
};

bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }

// A later start on a thread of its own, so that this thread's loop answers it: whether it gave way.
bool gaveWay(const QString& folder, const QStringList& arguments)
{
    auto later = std::async(std::launch::async, [&] {
        TSingleInstance start(kSingleInstanceName, folder);
        return start.Check(arguments);
    });
    EXPECT_TRUE(waitFor([&] { return later.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    return !later.get();
}

} // namespace

TEST_F(SingleInstanceTest, SecondStartHandsItsArgumentsToTheFirstAndGivesWay)
{
    TSingleInstance first(kSingleInstanceName, folder());
    ASSERT_TRUE(first.Check({}));
    EXPECT_TRUE(first.IsFirst());
    EXPECT_TRUE(first.LockFileName().endsWith(QStringLiteral("/Paldrim_Desktop_Quilvaart_2022.lock")));

    QWidget window;
    window.resize(200, 100);
    window.show();
    window.showMinimized();
    ASSERT_TRUE(waitFor([&] { return window.isMinimized(); }));
    first.SetWindow(&window);
    std::vector<QStringList> received;
    first.OnHandOver = [&](const QStringList& arguments) {
        EXPECT_FALSE(window.isMinimized()) << "restored before the hand-over is handled";
        received.push_back(arguments);
    };

    EXPECT_TRUE(gaveWay(folder(), {QStringLiteral("/home/jan/Jansen en Co.S22V"), QStringLiteral("/g")}));

    ASSERT_TRUE(waitFor([&] { return !received.empty(); }));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (QStringList{QStringLiteral("/home/jan/Jansen en Co.S22V"), QStringLiteral("/g")}));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());

    // A third start with no arguments still brings the first to the front.
    window.showMinimized();
    EXPECT_TRUE(gaveWay(folder(), {}));
    ASSERT_TRUE(waitFor([&] { return received.size() == 2; }));
    EXPECT_TRUE(received[1].isEmpty());
    EXPECT_FALSE(window.isMinimized());
}

// A hand-over the running copy does not take is answered so: the later start then runs on its own and opens its
// document itself, instead of ending as if it had been taken.
TEST_F(SingleInstanceTest, AStartTheRunningCopyDoesNotTakeRunsOnItsOwn)
{
    TSingleInstance first(kSingleInstanceName, folder());
    ASSERT_TRUE(first.Check({}));
    const QStringList document{QStringLiteral("/home/jan/Jansen.S22V")};
    // Before there is a window, hand-overs are held up to a limit.
    for (int i = 0; i < TSingleInstance::kMaxHeld; ++i)
        ASSERT_TRUE(gaveWay(folder(), document)) << i;
    EXPECT_FALSE(gaveWay(folder(), document));
    std::vector<QStringList> received;
    first.OnHandOver = [&](const QStringList& arguments) { received.push_back(arguments); };
    first.DeliverHeld();
    EXPECT_EQ(received.size(), static_cast<std::size_t>(TSingleInstance::kMaxHeld));

    // The window takes them until it no longer does (it is closing).
    received.clear();
    bool taking = true;
    first.TakingHandOvers = [&] { return taking; };
    EXPECT_TRUE(gaveWay(folder(), document));
    taking = false;
    EXPECT_FALSE(gaveWay(folder(), document));
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(SingleInstanceTest, AStartWhoseRunningCopyEndsBeforeAnsweringRunsOnItsOwn)
{
    auto first = std::make_unique<TSingleInstance>(kSingleInstanceName, folder());
    ASSERT_TRUE(first->Check({}));
    auto later = std::async(std::launch::async, [f = folder()] {
        TSingleInstance start(kSingleInstanceName, f);
        return start.Check({QStringLiteral("/home/jan/Jansen.S22V")});
    });
    // The running copy ends before its loop gets to the connection.
    QThread::msleep(300);
    first.reset();
    EXPECT_TRUE(later.get());
}

TEST_F(SingleInstanceTest, FirstRunsAgainOnceTheLockIsReleased)
{
    {
        TSingleInstance first(kSingleInstanceName, folder());
        ASSERT_TRUE(first.Check({}));
    }
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("/Paldrim_Desktop_Quilvaart_2022.lock")));
    TSingleInstance next(kSingleInstanceName, folder());
    EXPECT_TRUE(next.Check({}));
    EXPECT_TRUE(next.IsFirst());
}

TEST_F(SingleInstanceTest, LockAndSocketLeftByACrashAreTakenOver)
{
    TSingleInstance probe(kSingleInstanceName, folder());
    // A lock of a process that no longer runs (a pid above any pid the kernel hands out), and its dead socket.
    {
        std::ofstream lock(probe.LockFileName().toStdString(), std::ios::binary);
        lock << "2147483000\nZorpa2022\n\n";
        std::ofstream socket(probe.ServerName().toStdString(), std::ios::binary);
        socket << "stale";
    }
    EXPECT_TRUE(probe.Check({}));
    ASSERT_TRUE(probe.IsFirst());

    std::vector<QStringList> received;
    probe.OnHandOver = [&](const QStringList& arguments) { received.push_back(arguments); };
    EXPECT_TRUE(gaveWay(folder(), {QStringLiteral("x")}));
    EXPECT_TRUE(waitFor([&] { return received.size() == 1; }));
}

TEST_F(SingleInstanceTest, GarbageOnTheSocketIsIgnored)
{
    TSingleInstance first(kSingleInstanceName, folder());
    ASSERT_TRUE(first.Check({}));
    int handOvers = 0;
    first.OnHandOver = [&](const QStringList&) { ++handOvers; };
    QLocalSocket socket;
    socket.connectToServer(first.ServerName());
    ASSERT_TRUE(socket.waitForConnected(2000));
    socket.write(QByteArray(100, 'x'));
    socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
    QTest::qWait(200);
    EXPECT_EQ(handOvers, 0);
}

TEST(HandOverMessage, CountsAndLengthsAreCheckedBeforeUse)
{
    const auto message = [](quint32 magic, quint32 count, const std::vector<QByteArray>& texts, int extra = 0) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << magic << count;
        for (const QByteArray& t : texts)
            out.writeBytes(t.constData(), static_cast<uint>(t.size()));
        bytes.append(extra, 'x');
        return bytes;
    };
    constexpr quint32 kMagic = 0x5A4F5250;
    QStringList arguments;
    ASSERT_TRUE(ParseHandOver(message(kMagic, 2, {"/s", "/tmp/J\xC3\xABnsen.S22V"}), arguments));
    EXPECT_EQ(arguments, (QStringList{QStringLiteral("/s"), QString::fromUtf8("/tmp/J\xC3\xABnsen.S22V")}));
    struct Case
    {
        const char* what;
        QByteArray bytes;
    };
    QByteArray longLength = message(kMagic, 1, {});
    {
        QDataStream out(&longLength, QIODevice::Append);
        out << quint32(0xFFFFFFF0u);
    }
    const Case refused[] = {
        {"other magic", message(0x78787878, 1, {"a"})},
        {"count past the limit", message(kMagic, 0xFFFFFFFFu, {"a"})},
        {"fewer texts than counted", message(kMagic, 3, {"a"})},
        {"length past the end", longLength},
        {"bytes after the texts", message(kMagic, 1, {"a"}, 3)},
        {"empty", QByteArray()},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(ParseHandOver(c.bytes, arguments)) << c.what;
        EXPECT_TRUE(arguments.isEmpty()) << c.what;
    }
}

TEST(HandOverDocument, ArgumentsBeforeTheFirstSwitchJoined)
{
    EXPECT_EQ(HandOverDocument({}), "");
    EXPECT_EQ(HandOverDocument({"/home/jan/Jansen", "en", "Co.S22V"}), "/home/jan/Jansen en Co.S22V");
    EXPECT_EQ(HandOverDocument({" /tmp/a.S22V ", "/g", "b"}), "/tmp/a.S22V");
    EXPECT_EQ(HandOverDocument({"/s", "/tmp/a.S22V"}), "");
    // A path is never taken for a switch.
    EXPECT_EQ(HandOverDocument({"/a"}), "");
    EXPECT_EQ(HandOverDocument({"/ab"}), "/ab");
}

TEST_F(SingleInstanceTest, HandOverOpensTheDocumentInTheMainWindow)
{
    FakeMessageBox boxes;
    auto* main = CreateTwoPhase<HandOverMain>();
    TSingleInstance first(kSingleInstanceName, folder());
    ASSERT_TRUE(first.Check({}));
    ConnectHandOver(first, *main);
    main->show();
    main->showMinimized();

    const std::string file = (dir.path() / "Jansen en Co.S22V").string();
    std::ofstream(file) << "x";
    EXPECT_TRUE(gaveWay(folder(), {QString::fromStdString(file)}));
    ASSERT_TRUE(waitFor([&] { return !main->opened.empty(); }));
    EXPECT_THAT(main->opened, ElementsAre((dir.path() / "Jansen en Co").string()));
    EXPECT_FALSE(main->isMinimized());

    // A name that leads nowhere is reported and opens nothing, so the open case stays.
    EXPECT_TRUE(gaveWay(folder(), {QStringLiteral("/nergens/Piet.S22V")}));
    ASSERT_TRUE(waitFor([&] { return boxes.Count() == 1; }));
    EXPECT_THAT(boxes.Texts().front(), HasSubstr("/nergens/Piet.S22V"));
    EXPECT_EQ(main->opened.size(), 1u);

    // While a question is open nothing is opened behind its back.
    {
        QDialog question(main);
        question.setModal(true);
        question.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &question);
        EXPECT_TRUE(gaveWay(folder(), {QString::fromStdString(file)}));
        QTest::qWait(300);
        EXPECT_EQ(main->opened.size(), 1u);
        // Once it has closed, the case handed over meanwhile is opened.
        question.close();
        ASSERT_TRUE(waitFor([&] { return main->opened.size() == 2; }));
        EXPECT_EQ(main->opened.back(), (dir.path() / "Jansen en Co").string());
    }
    DestroyTwoPhase(main);
}

#ifdef ZORPA_PROGRAM
// The real program started while a first copy runs: it hands over and ends with 0 before it builds anything, so it
// writes no settings (nothing appears under its root) and shows no window.
TEST_F(SingleInstanceTest, ProgramStartedTwiceEndsWithZeroAndTouchesNothing)
{
    TSingleInstance first(kSingleInstanceName, folder());
    ASSERT_TRUE(first.Check({}));
    std::vector<QStringList> received;
    first.OnHandOver = [&](const QStringList& arguments) { received.push_back(arguments); };

    const fs::path root = dir.path() / "root";
    fs::create_directories(root);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder());
    env.insert(QStringLiteral("ZORPA_ROOT"), QString::fromStdString(root.string()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ZORPA_PROGRAM), {QStringLiteral("/tmp/Jansen.S22V")});
    ASSERT_TRUE(program.waitForStarted(5000));
    // Keep the event loop running so the first copy takes the hand-over while the program waits on it.
    ASSERT_TRUE(waitFor([&] { return program.state() == QProcess::NotRunning; }));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    ASSERT_TRUE(waitFor([&] { return received.size() == 1; }));
    EXPECT_EQ(received[0], QStringList{QStringLiteral("/tmp/Jansen.S22V")});
    EXPECT_TRUE(fs::is_empty(root));
}
#endif

#ifdef ZORPA_PROGRAM
// A copy ended from outside (SIGTERM as at logging out, SIGKILL) leaves its lock and socket; the next start takes
// them over.
TEST_F(SingleInstanceTest, TheLockOfACopyThatWasEndedIsTakenOver)
{
    for (const bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "SIGKILL" : "SIGTERM");
        const fs::path root = dir.path() / (hard ? "root-kill" : "root-term");
        fs::create_directories(root);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder());
        env.insert(QStringLiteral("ZORPA_ROOT"), QString::fromStdString(root.string()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(ZORPA_PROGRAM), {});
        ASSERT_TRUE(program.waitForStarted(5000));
        const fs::path lock = runtime / "Paldrim_Desktop_Quilvaart_2022.lock";
        ASSERT_TRUE(waitFor([&] { return fs::exists(lock); }));
        if (hard)
            program.kill();
        else
            program.terminate();
        ASSERT_TRUE(program.waitForFinished(10000));
        TSingleInstance next(kSingleInstanceName, folder());
        EXPECT_TRUE(next.Check({}));
        EXPECT_TRUE(next.IsFirst());
    }
}
#endif

namespace {

// Another local user: a folder handed to uid 4242 (only root can; elsewhere the test is skipped).
constexpr uid_t kOtherUser = 4242;

bool giveToOtherUser(const fs::path& path) { return ::lchown(path.c_str(), kOtherUser, kOtherUser) == 0; }

} // namespace

TEST_F(SingleInstanceTest, OnlyAFolderOfTheUserClosedToOthersHoldsTheLockAndSocket)
{
    const fs::path other = dir.path() / "anderen";
    const fs::path open = dir.path() / "open";
    const fs::path link = dir.path() / "koppeling";
    const fs::path fresh = dir.path() / "cache" / "Zorpa2022-run";
    fs::create_directories(other);
    fs::permissions(other, fs::perms::owner_all, fs::perm_options::replace);
    fs::create_directories(open);
    fs::permissions(open,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                        fs::perms::others_exec,
                    fs::perm_options::replace);
    fs::create_directory_symlink(runtime, link);
    const auto q = [](const fs::path& p) { return QString::fromStdString(p.string()); };

    EXPECT_EQ(ChooseSingleInstanceFolder({q(open), q(link), folder()}), folder());
    EXPECT_EQ(ChooseSingleInstanceFolder({QString(), q(fresh)}), q(fresh));
    EXPECT_EQ(fs::status(fresh).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(ChooseSingleInstanceFolder({q(open)}), QString());
    // No usable folder: no check, and the start runs.
    TSingleInstance unchecked(kSingleInstanceName, q(open));
    EXPECT_TRUE(unchecked.Check({}));
    EXPECT_FALSE(unchecked.IsFirst());
    EXPECT_TRUE(fs::is_empty(open));

    if (!giveToOtherUser(other))
        GTEST_SKIP() << "a folder of another user needs root";
    EXPECT_EQ(ChooseSingleInstanceFolder({q(other), folder()}), folder());
}

// The runtime folder counts only as the user's own, closed to others and no link; every other start meets the
// others in the cache folder's "Zorpa2022-run", and nothing of the runtime folder is made or changed.
TEST_F(SingleInstanceTest, TheRuntimeFolderOnlyWhenPrivateElseTheCacheFolder)
{
    const fs::path cache = dir.path() / "cache";
    const fs::path fallback = cache / "Zorpa2022-run";
    const fs::path open = dir.path() / "open";
    const fs::path link = dir.path() / "koppeling";
    const fs::path other = dir.path() / "anderen";
    const fs::path missing = dir.path() / "weg";
    fs::create_directories(open);
    fs::permissions(open, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec,
                    fs::perm_options::replace);
    fs::create_directory_symlink(runtime, link);
    fs::create_directories(other);
    fs::permissions(other, fs::perms::owner_all, fs::perm_options::replace);
    const bool otherUser = giveToOtherUser(other);
    testsupport::ScopedEnv env;
    env.set("XDG_CACHE_HOME", cache.string());
    struct Case
    {
        const char* name;
        const fs::path* runtimeDir; // nullptr: not set
        const fs::path& expected;
    };
    const fs::path relative = "run";
    const Case cases[] = {{"private", &runtime, runtime},
                          {"open to the group", &open, fallback},
                          {"a link", &link, fallback},
                          {"missing", &missing, fallback},
                          {"relative", &relative, fallback},
                          {"not set", nullptr, fallback},
                          {"another user's", &other, otherUser ? fallback : other}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.runtimeDir != nullptr)
            env.set("XDG_RUNTIME_DIR", c.runtimeDir->string());
        else
            env.unset("XDG_RUNTIME_DIR");
        EXPECT_EQ(SingleInstanceFolder(), QString::fromStdString(c.expected.string()));
    }
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(fs::status(open).permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    EXPECT_EQ(fs::status(fallback).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(SingleInstanceTest, NeitherEndTrustsAPeerOfAnotherUser)
{
    TSingleInstance first(kSingleInstanceName, folder());
    ASSERT_TRUE(first.Check({}));
    int handOvers = 0;
    first.OnHandOver = [&](const QStringList&) { ++handOvers; };

    // The copy holding the socket runs as someone else: this start keeps its file names and runs.
    TSingleInstance victim(kSingleInstanceName, folder());
    victim.PeerUserId = [](qintptr) { return static_cast<long>(kOtherUser); };
    EXPECT_TRUE(victim.Check({QStringLiteral("/home/jan/Geheim.S22V")}));
    QTest::qWait(200);
    EXPECT_EQ(handOvers, 0);

    // A start of someone else reaches the socket: its hand-over is dropped unread.
    first.PeerUserId = [](qintptr) { return static_cast<long>(kOtherUser); };
    (void)gaveWay(folder(), {QStringLiteral("/tmp/x.S22V")});
    QTest::qWait(300);
    EXPECT_EQ(handOvers, 0);

    // The real credentials of a socket of this process are this user's.
    first.PeerUserId = TSingleInstance(kSingleInstanceName, folder()).PeerUserId;
    EXPECT_TRUE(gaveWay(folder(), {}));
    EXPECT_TRUE(waitFor([&] { return handOvers == 1; }));
}

TEST_F(SingleInstanceTest, AConnectionThatNeverEndsIsClosed)
{
    TSingleInstance first(kSingleInstanceName, folder());
    ASSERT_TRUE(first.Check({}));
    int handOvers = 0;
    first.OnHandOver = [&](const QStringList&) { ++handOvers; };
    QLocalSocket socket;
    socket.connectToServer(first.ServerName());
    ASSERT_TRUE(socket.waitForConnected(2000));
    socket.write(QByteArray::fromHex("5A4F5250"));
    socket.flush();
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; },
                                TSingleInstance::kIdleCloseMs + 3000));
    EXPECT_GE(clock.elapsed(), TSingleInstance::kIdleCloseMs - 500);
    EXPECT_EQ(handOvers, 0);
}

TEST(HandOverArguments, TheDocumentIsSentAsAFullPath)
{
    const QString here = QStringLiteral("/home/jan/zaken");
    const struct
    {
        QStringList given;
        QStringList sent;
    } cases[] = {
        {{}, {}},
        {{QStringLiteral("Jansen.S22V")}, {QStringLiteral("/home/jan/zaken/Jansen.S22V")}},
        {{QStringLiteral("../oud/Jansen"), QStringLiteral("en"), QStringLiteral("Co.S22V"), QStringLiteral("/g")},
         {QStringLiteral("/home/jan/oud/Jansen en Co.S22V"), QStringLiteral("/g")}},
        {{QStringLiteral("/tmp/a.S22V")}, {QStringLiteral("/tmp/a.S22V")}},
        {{QStringLiteral("/s"), QStringLiteral("b.S22V")},
         {QStringLiteral("/s"), QStringLiteral("/home/jan/zaken/b.S22V")}},
        {{QStringLiteral("/S"), QStringLiteral("/g")}, {QStringLiteral("/S"), QStringLiteral("/g")}},
        {{QStringLiteral("/s")}, {QStringLiteral("/s")}},
        {{QStringLiteral("/g")}, {QStringLiteral("/g")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AbsoluteHandOverArguments(c.given, here), c.sent) << c.given.join(QLatin1Char('|')).toStdString();
}

#ifdef ZORPA_PROGRAM
// The runtime folder and the temporary folder's per-user fallback belong to another user, who also listens under
// the old fixed names in the temporary folder: the program neither hands its case to that listener nor gives way
// to it; it becomes the first copy in a folder of its own.
TEST_F(SingleInstanceTest, ProgramWithAnUnusableRuntimeFolderIgnoresAnotherUsersListener)
{
    const fs::path foreignRuntime = dir.path() / "run-ander";
    const fs::path temp = dir.path() / "tmp";
    const fs::path cache = dir.path() / "cache";
    for (const fs::path& p : {foreignRuntime, temp / "runtime-root", cache}) {
        fs::create_directories(p);
        fs::permissions(p, fs::perms::owner_all, fs::perm_options::replace);
    }
    if (::geteuid() != 0 || !giveToOtherUser(foreignRuntime) || !giveToOtherUser(temp / "runtime-root"))
        GTEST_SKIP() << "folders of another user need root";
    // The other user's listener under the names the shared temporary folder used to hold.
    TSingleInstance squatter(kSingleInstanceName, QString::fromStdString(temp.string()));
    ASSERT_TRUE(squatter.Check({}));
    std::vector<QStringList> stolen;
    squatter.OnHandOver = [&](const QStringList& arguments) { stolen.push_back(arguments); };

    const fs::path root = dir.path() / "root";
    fs::create_directories(root);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(foreignRuntime.string()));
    env.insert(QStringLiteral("TMPDIR"), QString::fromStdString(temp.string()));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), QString::fromStdString(cache.string()));
    env.insert(QStringLiteral("ZORPA_ROOT"), QString::fromStdString(root.string()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ZORPA_PROGRAM), {QStringLiteral("/home/jan/Geheim.S22V")});
    ASSERT_TRUE(program.waitForStarted(5000));
    const fs::path ownLock = cache / "Zorpa2022-run" / "Paldrim_Desktop_Quilvaart_2022.lock";
    EXPECT_TRUE(waitFor([&] { return fs::exists(ownLock); })) << "the program holds its own lock";
    QTest::qWait(500);
    EXPECT_EQ(program.state(), QProcess::Running) << "the start did not give way";
    EXPECT_TRUE(stolen.empty());
    program.kill();
    program.waitForFinished(5000);
}
#endif

#ifdef ZORPA_PROGRAM
namespace {

// Processor time the process has used so far, in clock ticks.
long processorTicks(qint64 pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command's closing parenthesis: state is the 3rd field, utime the 14th, stime the 15th.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long user = 0;
    long system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            user = std::stol(field);
        if (i == 15)
            system = std::stol(field);
    }
    return user + system;
}

} // namespace

// A same-user program floods the running copy with connections while it has few descriptors left: it keeps only a
// bounded number open, does not spin when accept runs out of descriptors, and takes a real hand-over afterwards.
TEST_F(SingleInstanceTest, AFloodOfConnectionsNeitherHoldsDescriptorsNorSpins)
{
    const fs::path root = dir.path() / "root";
    fs::create_directories(root);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder());
    env.insert(QStringLiteral("ZORPA_ROOT"), QString::fromStdString(root.string()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("ulimit -n 96 && exec \"$0\""), QStringLiteral(ZORPA_PROGRAM)});
    ASSERT_TRUE(program.waitForStarted(5000));
    const QString socketName = folder() + QStringLiteral("/Paldrim_Desktop_Quilvaart_2022.socket");
    ASSERT_TRUE(waitFor([&] { return QFile::exists(socketName); }));
    QTest::qWait(1500);

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketName);
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    std::vector<int> flood;
    const ScopeExit closeAll([&] {
        for (const int fd : flood)
            ::close(fd);
    });
    for (int i = 0; i < 300; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        ASSERT_GE(fd, 0);
        flood.push_back(fd);
        (void)::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        if (i % 40 == 0)
            QTest::qWait(50);
    }
    QTest::qWait(300);
    const long before = processorTicks(program.processId());
    QTest::qWait(2000);
    const long used = processorTicks(program.processId()) - before;
    // Spinning takes the whole 2 s (about 200 ticks); an idle copy takes next to none.
    EXPECT_LT(used, ::sysconf(_SC_CLK_TCK) / 2) << "ticks used while the flood waited";
    // Past the cap the copy closes the connections unread: most see their end (a busy machine may take a while to
    // let it go through them all).
    const auto closedCount = [&flood] {
        int closed = 0;
        for (const int fd : flood) {
            char byte = 0;
            if (::recv(fd, &byte, 1, MSG_DONTWAIT) == 0)
                ++closed;
        }
        return closed;
    };
    constexpr int kAtLeastClosed = 300 - TSingleInstance::kMaxConnections - 60;
    waitFor([&] { return closedCount() >= kAtLeastClosed; });
    EXPECT_GE(closedCount(), kAtLeastClosed);

    for (const int fd : std::exchange(flood, {}))
        ::close(fd);
    QTest::qWait(TSingleInstance::kIdleCloseMs + 500);
    // The copy still takes a real hand-over: a later start gives way.
    EXPECT_TRUE(gaveWay(folder(), {}));
    EXPECT_EQ(program.state(), QProcess::Running);
    program.terminate();
    program.waitForFinished(10000);
}
#endif

#ifdef ZORPA_PROGRAM
// The running copy is busy (its loop blocked) for longer than a second when a later start of the real program hands
// over. Refused then, the later start runs on its own instead of ending as if the case had been taken; taken then,
// it ends with 0 and the case is opened once.
TEST_F(SingleInstanceTest, ALateAnswerIsWaitedFor)
{
    TSingleInstance first(kSingleInstanceName, folder());
    ASSERT_TRUE(first.Check({}));
    std::vector<QStringList> received;
    first.OnHandOver = [&](const QStringList& arguments) { received.push_back(arguments); };
    for (const bool taking : {false, true}) {
        SCOPED_TRACE(taking ? "taken late" : "refused late");
        received.clear();
        first.TakingHandOvers = [&] { return taking; };
        const fs::path root = dir.path() / (taking ? "root-taken" : "root-refused");
        fs::create_directories(root);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder());
        env.insert(QStringLiteral("ZORPA_ROOT"), QString::fromStdString(root.string()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(ZORPA_PROGRAM), {QStringLiteral("/tmp/Jansen.S22V")});
        ASSERT_TRUE(program.waitForStarted(5000));
        // Busy: the hand-over waits in the socket meanwhile.
        QThread::msleep(2500);
        if (taking) {
            ASSERT_TRUE(waitFor([&] { return program.state() == QProcess::NotRunning; }));
            EXPECT_EQ(program.exitCode(), 0);
            EXPECT_EQ(received.size(), 1u);
        } else {
            QTest::qWait(2000);
            EXPECT_EQ(program.state(), QProcess::Running) << "the refused start runs on its own";
            EXPECT_TRUE(received.empty());
            program.kill();
            program.waitForFinished(5000);
        }
    }
}
#endif

// A later start that stops waiting for the answer runs on its own; the running copy, answering after that, does
// not take the case as well: it is opened once.
TEST_F(SingleInstanceTest, AStartThatStoppedWaitingIsNotTakenAsWell)
{
    TSingleInstance first(kSingleInstanceName, folder());
    ASSERT_TRUE(first.Check({}));
    std::vector<QStringList> received;
    first.OnHandOver = [&](const QStringList& arguments) { received.push_back(arguments); };
    auto later = std::async(std::launch::async, [f = folder()] {
        TSingleInstance start(kSingleInstanceName, f);
        start.AnswerWaitMs = 300;
        return start.Check({QStringLiteral("/home/jan/Jansen.S22V")});
    });
    QThread::msleep(1000);
    ASSERT_TRUE(waitFor([&] { return later.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_TRUE(later.get()) << "runs on its own";
    QTest::qWait(300);
    EXPECT_TRUE(received.empty());
}
