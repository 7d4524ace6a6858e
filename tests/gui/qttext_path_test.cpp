// Paths from Qt (file dialogs, the command line) keep the characters cp1252 lacks, and show as the name.
#include "base/FileUtils.h"
#include "platform/QtText.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(QtTextPath, ANameOutsideCp1252OpensAndShowsAsItself)
{
    testsupport::TempDir tmp;
    const QString name = QString::fromUtf8("\xCE\xA9mega \xE6\x96\x87\xE4\xBB\xB6.S22V");
    const QString full = QString::fromStdString(tmp.path().string()) + QLatin1Char('/') + name;
    std::ofstream(std::filesystem::path(full.toStdString()), std::ios::binary) << "x";

    const std::string path = Cp1252PathFromQt(full);
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(QtFromCp1252(path), full);
    EXPECT_EQ(QtFromCp1252(ExtractNamePart(path)), name);
    // Typed text is no path: what cp1252 lacks stays unmappable there.
    EXPECT_EQ(Cp1252FromQt(name).substr(0, 1), "\x81");
    EXPECT_EQ(Cp1252PathFromQt(QStringLiteral("/tmp/caf\u00e9")), "/tmp/caf\xE9");
}

} // namespace
