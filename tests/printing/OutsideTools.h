#pragma once

// The outside programs the round-trip tests read their output with: LibreOffice and poppler.

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>

namespace prtest {

// The program, or a failure naming the Debian package that brings it.
inline QString Tool(const char* name, const char* package)
{
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (path.isEmpty())
        ADD_FAILURE() << name << " not found: install the Debian package " << package;
    return path;
}

// Runs a program and gives its standard output; the test fails when it does not end well.
inline QString RunTool(const QString& program, const QStringList& arguments, int timeoutMs = 60000)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " did not finish";
        return {};
    }
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": "
                                     << QString::fromLocal8Bit(process.readAllStandardError()).toStdString();
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// Converts an RTF file to PDF beside it with LibreOffice and gives the PDF's path. Each caller names its own
// profile folder under the build tree: two LibreOffice instances never share one.
inline std::filesystem::path ConvertRtfToPdf(const QString& soffice, const std::filesystem::path& rtf,
                                             const char* profileName)
{
    const std::filesystem::path profile = std::filesystem::path(ZORPA_PRINTING_WORK_DIR) / profileName;
    RunTool(soffice,
            {QStringLiteral("-env:UserInstallation=file://") + QString::fromStdString(profile.string()),
             QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
             QStringLiteral("--outdir"), QString::fromStdString(rtf.parent_path().string()),
             QString::fromStdString(rtf.string())},
            480000);
    return std::filesystem::path(rtf).replace_extension(".pdf");
}

} // namespace prtest
