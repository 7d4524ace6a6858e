// The checked loading of the program's own modules, with a test plugin built twice: this test program carries the
// digest of build "a" (as the program carries its chart module's), build "b" stands for another build's module.
#include "platform/CheckedPlugin.h"

#include "tests/gui/checkedplugin/TestPluginInterface.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <link.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr std::string_view kModule = "checked_plugin_a.so";

std::string fileBytes(const QString& path)
{
    std::ifstream in(QFile::encodeName(path).toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const QString& path, const std::string& bytes)
{
    std::ofstream(QFile::encodeName(path).toStdString(), std::ios::binary | std::ios::trunc) << bytes;
}

std::string sha256Hex(const std::string& bytes)
{
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                    QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

const std::string& buildA()
{
    static const std::string bytes = fileBytes(QString::fromUtf8(ZORPA_CHECKED_PLUGIN_A));
    return bytes;
}

const std::string& buildB()
{
    static const std::string bytes = fileBytes(QString::fromUtf8(ZORPA_CHECKED_PLUGIN_B));
    return bytes;
}

// The names of the libraries loaded that contain `part`.
std::vector<std::string> loadedNames(std::string_view part)
{
    struct Search
    {
        std::string_view part;
        std::vector<std::string> names;
    } search{part, {}};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name != nullptr && std::string_view(info->dlpi_name).find(s->part) != std::string_view::npos)
                s->names.emplace_back(info->dlpi_name);
            return 0;
        },
        &search);
    return search.names;
}

const char* buildOf(QObject* plugin)
{
    auto* loaded = qobject_cast<CheckedTestInterface*>(plugin);
    return loaded != nullptr ? loaded->Build() : "";
}

class CheckedPluginTest : public ::testing::Test
{
protected:
    ~CheckedPluginTest() override { SetCheckedPluginHooks({}); }

    // The module's place in a folder of its own, with `bytes` there.
    QString Plant(const std::string& bytes, std::string_view name = kModule)
    {
        const QString path = QDir(folder.path()).filePath(QString::fromLatin1(name.data(), qsizetype(name.size())));
        writeFile(path, bytes);
        return path;
    }

    static std::string Carried() { return CarriedModuleDigest(kModule); }

    static QObject* Load(const QString& path, std::string& error, std::string_view iid = ZORPA_CHECKED_TEST_IID)
    {
        error.clear();
        return LoadCheckedPlugin(path, Carried(), iid, error);
    }

    QTemporaryDir folder;
};

TEST_F(CheckedPluginTest, OnlyTheModuleBuiltWithTheProgramIsLoaded)
{
    ASSERT_EQ(Carried(), sha256Hex(buildA())) << "the build compiles the module's digest into the program";
    EXPECT_EQ(CarriedModuleDigest("checked_plugin_b.so"), "");
    ASSERT_NE(buildA(), buildB());

    const struct
    {
        const char* name;
        std::string bytes;
        std::string digestBeside; // as a build writes it next to its module; none when empty
        std::string carried;
        std::string reason;
    } refused[] = {
        {"another build with its own digest", buildB(), sha256Hex(buildB()) + "  checked_plugin_a.so\n", Carried(),
         "het hoort bij een andere build van het programma"},
        {"another build with the digest of this one", buildB(), sha256Hex(buildA()) + "  checked_plugin_a.so\n",
         Carried(), "het bestand is onvolledig of beschadigd"},
        {"another build alone", buildB(), "", Carried(), "het bestand is onvolledig of beschadigd"},
        {"cut short", buildA().substr(0, buildA().size() / 2), "", Carried(), "het bestand is onvolledig of beschadigd"},
        {"not a library", "#!/bin/sh\n", "", Carried(), "het is geen programmaonderdeel (geen ELF-bestand)"},
        {"a program that carries no digest", buildA(), "", "", "dit programma kent de controlesom van het onderdeel niet"},
        {"a digest that is none", buildA(), "", "0123", "dit programma kent de controlesom van het onderdeel niet"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        QTemporaryDir own;
        const QString path = QDir(own.path()).filePath(QString::fromLatin1(kModule.data()));
        writeFile(path, r.bytes);
        if (!r.digestBeside.empty())
            writeFile(path + QStringLiteral(".sha256"), r.digestBeside);
        const std::size_t before = loadedNames("/proc/self/fd/").size();
        std::string error;
        EXPECT_EQ(LoadCheckedPlugin(path, r.carried, ZORPA_CHECKED_TEST_IID, error), nullptr);
        EXPECT_NE(error.find(r.reason), std::string::npos) << error;
        EXPECT_EQ(loadedNames("/proc/self/fd/").size(), before) << "nothing of it is loaded";
        EXPECT_TRUE(loadedNames(own.path().toStdString()).empty());
    }

    std::string error;
    QObject* plugin = Load(Plant(buildA()), error);
    ASSERT_NE(plugin, nullptr) << error;
    EXPECT_STREQ(buildOf(plugin), "a");
}

// A file beside the module that a loader might try first, or the module's file replaced or written over after its
// check: what is loaded is the bytes checked, and no file in the module's folder is loaded by its name.
TEST_F(CheckedPluginTest, TheBytesLoadedAreTheBytesChecked)
{
    const struct
    {
        const char* name;
        std::function<void(const QString& path)> plantBeside;
        std::function<void(const QString& path)> betweenCheckAndLoad;
    } cases[] = {
        {"another build as <module>.avx2 beside it",
         [](const QString& path) { writeFile(path + QStringLiteral(".avx2"), buildB()); }, nullptr},
        {"another build renamed over it", nullptr,
         [](const QString& path) {
             writeFile(path + QStringLiteral(".new"), buildB());
             std::filesystem::rename(QFile::encodeName(path + QStringLiteral(".new")).toStdString(),
                                     QFile::encodeName(path).toStdString());
         }},
        {"another build written over it in place", nullptr, [](const QString& path) { writeFile(path, buildB()); }},
        {"removed", nullptr, [](const QString& path) { QFile::remove(path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir own;
        const QString path = QDir(own.path()).filePath(QString::fromLatin1(kModule.data()));
        writeFile(path, buildA());
        if (c.plantBeside)
            c.plantBeside(path);
        int between = 0;
        SetCheckedPluginHooks({nullptr, [&](const QString& loading) {
                                   EXPECT_EQ(loading, path);
                                   ++between;
                                   if (c.betweenCheckAndLoad)
                                       c.betweenCheckAndLoad(loading);
                               }});
        std::string error;
        QObject* plugin = Load(path, error);
        SetCheckedPluginHooks({});
        EXPECT_EQ(between, 1);
        ASSERT_NE(plugin, nullptr) << error;
        EXPECT_STREQ(buildOf(plugin), "a");
        EXPECT_TRUE(loadedNames(own.path().toStdString()).empty());
        EXPECT_EQ(Load(path, error), plugin) << "kept for the run";
    }
}

// The object is checked against the interface the program asks for: a module naming another is unloaded again,
// and the same file is not loaded again to be refused again.
TEST_F(CheckedPluginTest, AModuleOfAnotherInterfaceIsUnloadedAgain)
{
    const QString path = Plant(buildA());
    const std::size_t before = loadedNames("/proc/self/fd/").size();
    int checks = 0;
    SetCheckedPluginHooks({[&checks](const QString&) { ++checks; }, nullptr});
    for (int click = 0; click < 2; ++click) {
        std::string error;
        EXPECT_EQ(Load(path, error, "org.zorpa.test.Other/2"), nullptr);
        EXPECT_NE(error.find("het is een andere versie van het onderdeel (org.zorpa.test.CheckedPlugin/1, dit "
                             "programma vraagt org.zorpa.test.Other/2)"),
                  std::string::npos)
            << error;
        EXPECT_EQ(loadedNames("/proc/self/fd/").size(), before);
    }
    EXPECT_EQ(checks, 1);
}

// A large damaged module is read and hashed once per state of its file, on a thread of its own: the calling thread
// goes on meanwhile (and while it waits for the check, its events are handled).
TEST_F(CheckedPluginTest, AFileIsCheckedOncePerStateOnAThreadOfItsOwn)
{
    std::string damaged = buildA();
    damaged.resize(std::size_t{32} << 20, '\0');
    const QString path = Plant(damaged);

    std::mutex mutex;
    int checks = 0;
    std::vector<std::thread::id> threads;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> heldTooLong{false};
    SetCheckedPluginHooks({[&](const QString&) {
                               if (released.wait_for(std::chrono::seconds(20)) != std::future_status::ready)
                                   heldTooLong = true;
                               const std::lock_guard lock(mutex);
                               ++checks;
                               threads.push_back(std::this_thread::get_id());
                           },
                           nullptr});

    // Started, and held by the hook: the caller is not.
    StartPluginCheck(path, Carried());
    EXPECT_FALSE(PluginCheckDone(path, Carried()));
    StartPluginCheck(path, Carried());
    // Released by this thread's event loop only: loading waits for the check with the events handled.
    QTimer::singleShot(50, [&release] { release.set_value(); });
    std::string error;
    EXPECT_EQ(Load(path, error), nullptr);
    EXPECT_FALSE(heldTooLong);
    EXPECT_NE(error.find("het bestand is onvolledig of beschadigd"), std::string::npos) << error;
    EXPECT_TRUE(PluginCheckDone(path, Carried()));
    for (int click = 0; click < 3; ++click) {
        StartPluginCheck(path, Carried());
        EXPECT_EQ(Load(path, error), nullptr);
    }
    {
        const std::lock_guard lock(mutex);
        EXPECT_EQ(checks, 1);
        ASSERT_EQ(threads.size(), 1U);
        EXPECT_NE(threads.front(), std::this_thread::get_id());
    }

    // Each change of the file is a state of its own: written with the same bytes, given other rights, then the
    // module itself.
    const auto checked = [&] {
        const std::lock_guard lock(mutex);
        return checks;
    };
    writeFile(path, damaged);
    EXPECT_EQ(Load(path, error), nullptr);
    EXPECT_EQ(checked(), 2);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_EQ(Load(path, error), nullptr);
    EXPECT_EQ(checked(), 3);
    writeFile(path, buildA());
    QObject* plugin = Load(path, error);
    ASSERT_NE(plugin, nullptr) << error;
    EXPECT_EQ(checked(), 4);
    EXPECT_STREQ(buildOf(plugin), "a");
}

} // namespace
