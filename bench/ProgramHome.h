#pragma once

#include "base/FileUtils.h"
#include "base/wtAlg32Settings.h"

#include <QString>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>

// A program folder and a home of the benchmark's own, made before the QApplication: the real main window finds its
// help file, settings and data folders there and never touches the user's. Removed when it goes.
class BenchProgramHome
{
public:
    BenchProgramHome()
    {
        qputenv("ZORPA_ROOT", m_root.path().toLocal8Bit());
        qputenv("HOME", (m_root.path() + QStringLiteral("/home")).toLocal8Bit());
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
        const std::string programDir = m_root.path().toStdString() + "/opt/zorpa/";
        std::filesystem::create_directories(programDir + "help/Zorpa2022");
        std::ofstream(programDir + "Zorpa2022.chm") << "help";
        SetProgramFileName(programDir + "Zorpa2022");
        ResetDataDirDiscovery();
    }
    BenchProgramHome(const BenchProgramHome&) = delete;
    BenchProgramHome& operator=(const BenchProgramHome&) = delete;

private:
    QTemporaryDir m_root;
};
