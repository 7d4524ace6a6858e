/*
 * Tests ColdCode with a copy of the test plugin. ObjectsLoadedBy reports the shared objects that a
 * callback loads, and PageOutCode is given those objects so their read-only pages leave memory.
 * The test measures the copy's resident read-only kilobytes from /proc/self/smaps before and
 * after. It then calls into the plugin to show that its code and tables still work. When
 * PageOutCode returns false, the system takes no such advice and the test is skipped.
 */
#include "platform/ColdCode.h"
#include "tests/gui/checkedplugin/TestPluginInterface.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPluginLoader>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// What of `file`'s read-only mappings is resident in this process, in KB.
long ResidentReadOnlyKb(const std::string& file)
{
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool counting = false;
    long kb = 0;
    // In smaps each mapping has a header line followed by its fields. The flag set by a header
    // applies to the Rss line that follows, until the next header.
    while (std::getline(smaps, line)) {
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first == "Rss:") {
            long value = 0;
            fields >> value;
            if (counting)
                kb += value;
        } else if (first.find('-') != std::string::npos && first.back() != ':') {
            std::string perms, offset, device, inode, path;
            fields >> perms >> offset >> device >> inode >> path;
            // perms[1] is the write flag, so "r-xp" is counted and "rw-p" is not.
            counting = path == file && perms.size() > 1 && perms[1] != 'w';
        }
    }
    return kb;
}

// A copy of the test module on disk (not in memory, as a tmpfs folder would be), written out so its pages are clean.
std::string CleanCopy(const QString& folder)
{
    QFile source(QString::fromUtf8(ZORPA_CHECKED_PLUGIN_A));
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = source.readAll();
    const std::string path = QDir(folder).absoluteFilePath(QStringLiteral("cold_module.so")).toStdString();
    // Writing through a descriptor and calling fsync puts the bytes on disk. Only then can dropped
    // pages be read back from the file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return {};
    const bool written =
        ::write(fd, bytes.constData(), static_cast<std::size_t>(bytes.size())) == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    // smaps shows resolved paths, so the canonical path is returned for the comparison in
    // ResidentReadOnlyKb. On any failure the result is empty.
    return written ? QFileInfo(QString::fromStdString(path)).canonicalFilePath().toStdString() : std::string();
}

} // namespace

TEST(ColdCode, AModulesCodeIsHandedBackAndRunsAgainFromItsFile)
{
    // The folder is placed beside the test program rather than in the default temporary folder,
    // which may live in memory.
    QTemporaryDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/cold-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    const std::string path = CleanCopy(folder.path());
    ASSERT_FALSE(path.empty());

    QPluginLoader loader(QString::fromStdString(path));
    QObject* instance = nullptr;
    const std::vector<std::string> objects = ObjectsLoadedBy([&] { instance = loader.instance(); });
    ASSERT_NE(instance, nullptr) << loader.errorString().toStdString();
    EXPECT_THAT(objects, ::testing::Contains(::testing::HasSubstr("cold_module.so")));

    const long before = ResidentReadOnlyKb(path);
    ASSERT_GT(before, 0);
    // A false result means the pages could not be dropped on this system, so the test is skipped
    // rather than failed.
    if (!PageOutCode(objects))
        GTEST_SKIP() << "this system takes no advice on cold pages";
    EXPECT_LT(ResidentReadOnlyKb(path), before);

    // Its relocated tables were left alone: the object still answers through its vtable.
    auto* module = qobject_cast<CheckedTestInterface*>(instance);
    ASSERT_NE(module, nullptr);
    EXPECT_STREQ(module->Build(), "a");
    // A path that names no loaded object still gives true.
    EXPECT_TRUE(PageOutCode({"/no/such/object.so"}));
}
