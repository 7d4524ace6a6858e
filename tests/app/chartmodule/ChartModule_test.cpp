// The chart module as the program loads it: this test program is linked as the program is, without the charts.
#include "app/charts/ChartModule.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <elf.h>
#include <link.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool libraryLoaded(std::string_view name)
{
    struct Search
    {
        std::string_view name;
        bool found = false;
    } search{name};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name != nullptr && std::string_view(info->dlpi_name).find(s->name) != std::string_view::npos)
                s->found = true;
            return 0;
        },
        &search);
    return search.found;
}

std::string moduleBytes()
{
    std::ifstream in(std::string(ZORPA_CHART_MODULE_DIR) + "/" + std::string(kChartModuleFile), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder holding the module's bytes, changed by `damage`.
template <class Damage>
void plantModule(const QTemporaryDir& folder, Damage damage)
{
    std::string bytes = moduleBytes();
    ASSERT_GT(bytes.size(), std::size_t{200} << 10);
    damage(bytes);
    std::ofstream(QDir(folder.path()).filePath(QString::fromLatin1(kChartModuleFile.data())).toStdString(),
                  std::ios::binary)
        << bytes;
}

// One test, in order: the module is loaded once per process.
TEST(ChartModuleTest, QtChartsIsLoadedWithTheModuleOnlyAndAMissingOrDamagedModuleIsRefusedBeforeItIsLoaded)
{
    ASSERT_FALSE(libraryLoaded("libQt6Charts")) << "a program without the charts must not load Qt Charts at its start";

    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    std::string error;
    EXPECT_EQ(LoadChartModule(empty.path(), error), nullptr);
    EXPECT_NE(error.find(kChartModuleFile), std::string::npos) << error;
    EXPECT_FALSE(libraryLoaded("libQt6Charts"));

    // A module cut short (the loader would map pages past its end: SIGBUS at the first chart), a FIFO in its place
    // (opening it would wait for a writer for good), one of another processor, one of another build: each is
    // refused with its reason before the system's loader sees it.
    const auto cutTo = [](std::size_t size) { return [size](std::string& bytes) { bytes.resize(size); }; };
    const auto otherMachine = [](std::string& bytes) {
        const std::uint16_t machine = EM_AARCH64;
        std::memcpy(bytes.data() + offsetof(Elf64_Ehdr, e_machine), &machine, sizeof machine);
    };
    const auto otherBuild = [](std::string& bytes) {
        // The GNU build id note: namesz 4, descsz 20, type 3, "GNU"; one byte of the id changed.
        const std::string note("\x04\0\0\0\x14\0\0\0\x03\0\0\0GNU\0", 16);
        const std::size_t at = bytes.find(note);
        ASSERT_NE(at, std::string::npos);
        bytes[at + note.size()] = static_cast<char>(bytes[at + note.size()] ^ 0x5A);
    };
    const struct
    {
        const char* name;
        std::function<void(std::string&)> damage;
        const char* reason;
    } damaged[] = {{"4 KB", cutTo(4096), "onvolledig"},
                   {"100 KB", cutTo(100 << 10), "onvolledig"},
                   {"not an ELF file", cutTo(3), "geen programmaonderdeel"},
                   {"another processor", otherMachine, "ander soort processor"},
                   {"another build", otherBuild, "andere uitgave"}};
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.name);
        QTemporaryDir folder;
        plantModule(folder, d.damage);
        error.clear();
        EXPECT_EQ(LoadChartModule(folder.path(), error), nullptr);
        EXPECT_NE(error.find(d.reason), std::string::npos) << error;
        EXPECT_NE(error.find(kChartModuleFile), std::string::npos) << error;
        EXPECT_FALSE(libraryLoaded("libQt6Charts"));
    }
    {
        SCOPED_TRACE("FIFO");
        QTemporaryDir folder;
        const QString fifo = QDir(folder.path()).filePath(QString::fromLatin1(kChartModuleFile.data()));
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        error.clear();
        EXPECT_EQ(LoadChartModule(folder.path(), error), nullptr);
        EXPECT_NE(error.find("geen gewoon bestand"), std::string::npos) << error;
    }

    // The next click tries again, and a sound module is loaded.
    error.clear();
    const TChartModule* module = LoadChartModule(QString::fromUtf8(ZORPA_CHART_MODULE_DIR), error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_NE(module->testament, nullptr);
    EXPECT_NE(module->scenario, nullptr);
    EXPECT_NE(module->interest, nullptr);
    EXPECT_TRUE(libraryLoaded("libQt6Charts"));
    EXPECT_EQ(LoadChartModule(empty.path(), error), module) << "loaded once, kept for the run";
}

} // namespace
